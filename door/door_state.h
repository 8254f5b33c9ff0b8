// The caller's record (CallerInfo, Door()) and the drop file's whole
// record (DoorState), made of the parts their owners keep: the caller's
// record here, the line's state in the caller's line, the time allowed in
// the door clock. The colours, line count and centring of the output are
// private to door/output.cc.
//
// Fixed-width text fields hold exactly their width (blank-filled on the
// right, cut when longer); assign them through SetFixed so that the width
// always holds. Numbers that are whole minutes or small codes are ints;
// the drop files' 16- and 32-bit values keep their widths.
#ifndef BOARDFOLIO_DOOR_DOOR_STATE_H_
#define BOARDFOLIO_DOOR_DOOR_STATE_H_

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

#include "door/door_clock.h"
#include "door/drop_kind.h"
#include "door/line/line_state.h"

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

// Who the caller is and what the host's files said: the drop file's
// caller fields, the configuration file and the command line, the
// sysop's toggles, the last input and what the programs set. The drop-file
// module reads it and writes it back (door/drop_file.h).
struct CallerInfo {
  CallerInfo();  // the zeroed record: numbers 0, strings empty, fixed fields blank

  // Start-up and configuration.
  std::string DropFilePath;
  std::string BoardName;
  std::string SysopFirstName;
  std::string SysopLastName;
  std::string SysopName;
  std::string CommandTail;
  DropKind DropType = DropKind::kNone;
  int NetworkMode = 0;
  bool Monochrome = false;  // the console shows no colour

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
  int Graphics = 0;  // 0 plain, 1 ANSI, 2 AVATAR (sent as ANSI)
  int Node = 0;
  int UserRecord = 0;

  // The host's toggles, which the sysop's keys change.
  bool DisplayOn = false;
  bool PrinterOn = false;
  bool PageBell = false;
  bool CallerAlarm = false;
  bool SysopNext = false;
  bool ExitToDos = false;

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

// The caller's record of the current session (door/session.h).
CallerInfo& Door();

// Everything a drop file says, as it is read and written back: the
// caller's record, the line's state (CallerLine) and the time allowed
// (the door clock). OpenDoor hands each part to its owner; WriteDropFile
// gathers them again.
struct DoorState : CallerInfo, LineState, TimeState {};

// The record as the owners hold it now, for writing it back.
DoorState GatherDoorState();

}  // namespace door

#endif  // BOARDFOLIO_DOOR_DOOR_STATE_H_
