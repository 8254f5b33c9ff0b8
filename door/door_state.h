// The door kit's one program-wide record: who the caller is, how the line
// and the screen stand, and the text of the last input. OpenDoor fills it;
// every kit operation and the three programs read and change it.
//
// Fixed-width text fields hold exactly their width (blank-filled on the
// right, cut when longer); assign them through SetFixed so that the width
// always holds. Numbers that are whole minutes, toggles or small codes are
// ints; the drop files' 16- and 32-bit values keep their widths.
#ifndef BOARDFOLIO_DOOR_DOOR_STATE_H_
#define BOARDFOLIO_DOOR_DOOR_STATE_H_

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

#include "door/drop_kind.h"

namespace door {

// Widths of the fixed-width text fields.
inline constexpr int kCityWidth = 24;
inline constexpr int kPasswordWidth = 12;
inline constexpr int kPhoneWidth = 13;
inline constexpr int kLastDateOnWidth = 20;
inline constexpr int kLastTimeOnWidth = 5;
inline constexpr int kExpertModeWidth = 1;
inline constexpr int kProtocolWidth = 5;
inline constexpr int kCallInfoExtraWidth = 10;
inline constexpr int kExpirationDateWidth = 20;
inline constexpr int kExpirationDateShortWidth = 10;
inline constexpr int kConferencesWidth = 50;
inline constexpr int kCallInfoTimeWidth = 5;

// Stores `value` into `field` blank-filled or cut to `width`.
void SetFixed(std::string& field, std::string_view value, int width);

struct DoorState {
  DoorState();  // the zeroed record: numbers 0, strings empty, fixed fields blank

  // Start-up and configuration.
  std::string DropFilePath;
  std::string BoardName;
  std::string SysopFirstName;
  std::string SysopLastName;
  std::string SysopName;
  std::string CommandTail;
  DropKind DropType = DropKind::kNone;
  std::int32_t LockedRate = 0;
  int NetworkMode = 0;
  int IrqOption = 0;      // IRQ=n, 0 when absent
  int AddressOption = 0;  // ADDR=&Hhhh, 0 when absent
  int Ps2Table = 0;       // 1 with the PS2 word
  int VideoSegment = 0xB800;

  // The caller.
  std::string UserName;
  std::string FirstName;
  std::string LastName;
  std::string City;
  std::string Password;
  std::string DataPhone;
  std::string HomePhone;
  std::string LastDateOn;
  std::string LastTimeOn;
  std::string ExpertMode;
  std::string Protocol;
  std::string CallInfoExtra;
  std::int32_t SecurityLevel = 0;
  std::int16_t TimesOn = 0;
  std::int16_t PageLength = 0;
  std::int16_t Uploads = 0;
  std::int16_t Downloads = 0;
  double BytesLeft = 0;
  std::int16_t DailyCount = 0;
  std::string ExpirationDate;
  std::string ExpirationDateShort;
  std::string Conferences;
  std::int16_t Conference = 0;
  double DownloadKToday = 0;
  double DownloadKLimit = 0;
  double UploadBytes = 0;
  std::int16_t CallInfoCount = 0;
  double CallInfoValue = 0;
  std::int16_t CallInfoLast = 0;
  std::string CallInfoTime;
  std::string DoorStartTime;  // HH:MM
  std::array<std::uint8_t, 4> MemorizedMessage{};

  // The line.
  // The caller sits at the console: the drop file or the LOCAL word said
  // so (and a lost carrier, for the drop file written back). Ask the line,
  // door::IsLocal(), whether anything goes to the caller now.
  bool Local = false;
  std::int32_t BaudRate = 0;
  std::int32_t ConnectRate = 0;
  std::string CommPortName;  // "COM1:"
  int PortNumber = 0;        // 1 to 16; 0 local
  // The line the drop file hands over itself ("socket:N" or "fd:N" from a
  // DOOR32.SYS handle), used in place of DOOR_COMn; empty for the others.
  std::string HandedLine;
  int DataBits = 0;  // 8, or 7 with even parity

  // Time.
  int MinutesAllowed = 0;
  int LogoffMinute = 0;  // minute of the day the time runs out; may pass 1439
  int TimeLeft = 0;
  int CreditMinutes = 0;
  int WarningLevel = 0;  // 0, 5, 3, 1, or 99 after the end

  // Host toggles: -1 on, 0 off.
  int Graphics = 0;  // 0 plain, 1 ANSI, 2 AVATAR (sent as ANSI)
  int Node = 0;
  int UserRecord = 0;
  int DisplayOn = 0;
  int PrinterOn = 0;
  int PageBell = 0;
  int CallerAlarm = 0;
  int SysopNext = 0;
  int ExitToDos = 0;

  // Output.
  int CurrentFg = 7;
  int CurrentBg = 0;
  int InputColour = 11;
  int LineCount = 0;
  int PauseMode = 0;        // 0 none, 1 more-prompt, 2 press-any-key
  int CenterColumn = 0;     // pending centring column, 0 when none
  bool WarningGate = true;  // false: the next line skips the time check (a warning's own)
  int SkipNextNewLine = 0;
  std::string FileNotFoundText;

  // Input.
  std::string InputText;
  std::bitset<256> AllowedKeys;
  int KeyboardTimeout = 0;  // seconds

  // Set by the programs.
  std::string ProgramName;
  std::string ProgramVersion;
  std::string ExitText1;
  std::string ExitText2;
};

// The process-wide record.
DoorState& Door();

}  // namespace door

#endif  // BOARDFOLIO_DOOR_DOOR_STATE_H_
