// PCBOARD.SYS 14.x and 12.x: record 1 of 128 bytes, values at fixed
// offsets. A value whose bytes lie past the end of a short file is not read.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "door/drop_file_kinds.h"

namespace door::drop {
namespace {

constexpr std::size_t kRecordSize = 128;
// A toggle in the file: -1 on, 0 off.
constexpr int kOn = -1;
constexpr int kOff = 0;

// A view of the record's bytes, not a copy: the string behind it must outlive it and must not be
// resized meanwhile. Each reader gives nullopt when its value would pass the end, which lets
// callers keep the field they have.
struct Record {
  std::string_view bytes;
  std::optional<std::string> Text(std::size_t offset, std::size_t width) const {
    if (offset + width > bytes.size()) return std::nullopt;
    return std::string(bytes.substr(offset, width));
  }
  std::optional<std::int16_t> Integer(std::size_t offset) const {
    if (offset + 2 > bytes.size()) return std::nullopt;
    auto lo = static_cast<std::uint8_t>(bytes[offset]);
    auto hi = static_cast<std::uint8_t>(bytes[offset + 1]);
    // Low byte first, then read as signed: bytes 2C 01 give 300, and FF FF give -1.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | hi << 8));
  }
  std::optional<float> Single(std::size_t offset) const {
    if (offset + 4 > bytes.size()) return std::nullopt;
    float value;
    std::memcpy(&value, bytes.data() + offset, 4);  // little-endian IEEE, as on the PC
    return value;
  }
};

Record FirstRecord(const std::string& content) {
  return Record{std::string_view(content).substr(0, kRecordSize)};
}

std::string WithoutTrailingBlanks(std::string text) {
  // For text that is all blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the
  // result is empty.
  text.resize(text.find_last_not_of(' ') + 1);
  return text;
}

// Offsets 0, 2, 4 and 6 of both versions: "-1" or " 0".
void ReadToggles(const Record& record, DoorState* s) {
  bool* toggles[] = {&s->DisplayOn, &s->PrinterOn, &s->PageBell, &s->CallerAlarm};
  for (std::size_t i = 0; i < 4; ++i) {
    // Starts from the toggle's present value, so text that is absent or no number leaves it alone.
    // A number other than -1 turns it off.
    int value = *toggles[i] ? kOn : kOff;
    SetWhole(&value, record.Text(i * 2, 2));
    *toggles[i] = value == kOn;
  }
}

void ReadSysopFlag(const Record& record, DoorState* s) {
  std::optional<std::string> flag = record.Text(8, 1);
  if (Is(flag, "N")) s->SysopNext = true;
  if (Is(flag, "X")) s->ExitToDos = true;
}

// "-1" or "0 ": the number's text without its sign blank, in two places.
std::string ToggleText(bool toggle) {
  std::string text = WholeText(toggle ? kOn : kOff);
  if (text[0] == ' ') text.erase(0, 1);
  text.resize(2, ' ');
  return text;
}

std::string SysopFlagText(const DoorState& s) {
  // SysopNext wins when both flags are set, as the file has one byte for them.
  return s.SysopNext ? "N" : s.ExitToDos ? "X" : " ";
}

// Record 1 of the file as read, made whole so that it can be patched.
std::string PatchableCopy(const std::string& old) {
  std::string out = old;
  // Only a short file grows, by zero bytes; a longer one keeps what follows its first record.
  if (out.size() < kRecordSize) out.resize(kRecordSize, '\0');
  return out;
}

void WriteToggles(const DoorState& s, std::string* out) {
  const bool toggles[] = {s.DisplayOn, s.PrinterOn, s.PageBell, s.CallerAlarm};
  for (std::size_t i = 0; i < 4; ++i) out->replace(i * 2, 2, ToggleText(toggles[i]));
}

}  // namespace

bool Is(const std::optional<std::string>& value, std::string_view text) {
  return value && *value == text;
}

void ReadPcb14(const std::string& content, DoorState* s) {
  Record record = FirstRecord(content);
  ReadToggles(record, s);
  ReadSysopFlag(record, s);
  if (std::optional<std::string> graphics = record.Text(11, 1)) {
    s->Graphics = *graphics == "Y" ? 1 : 0;
    if (*graphics == "7") s->DataBits = 7;
  }
  std::int32_t portRate = 0, connectRate = 0;
  SetWhole(&portRate, record.Text(13, 5));
  std::optional<std::string> connect = record.Text(18, 5);
  // A rate that starts with "L" marks a local caller; it is not read as a number, so ConnectRate
  // becomes 0.
  bool localConnect = connect && !connect->empty() && (*connect)[0] == 'L';
  if (!localConnect) SetWhole(&connectRate, connect);
  // A file cut before the end of the connect rate leaves Local and both rates as they were, even
  // when the port rate could be read.
  if (record.Text(18, 5)) {
    if (localConnect) s->Local = true;
    // A port rate of 0 or one that cannot be read falls back to the connect rate: 0 and 2400 give
    // 2400.
    if (!localConnect) s->BaudRate = portRate != 0 ? portRate : connectRate;
    s->ConnectRate = connectRate;
  }
  if (auto v = record.Integer(23)) s->UserRecord = *v;
  SetFixedText(&s->Password, record.Text(40, 12), kPasswordWidth);
  if (auto v = record.Integer(63)) s->DownloadKLimit = *v;
  if (auto v = record.Text(84, 25)) s->UserName = WithoutTrailingBlanks(*v);
  if (auto v = record.Integer(109)) s->MinutesAllowed = *v;
  // The node is a raw byte, not a digit. The cast keeps values above 127 positive: byte C8 is node
  // 200.
  if (auto v = record.Text(111, 1)) s->Node = static_cast<std::uint8_t>((*v)[0]);
  if (auto v = record.Text(121, 4)) std::memcpy(s->MemorizedMessage.data(), v->data(), 4);
  if (auto digit = record.Text(125, 1)) {
    s->CommPortName = "COM" + *digit + ":";
    SetWhole(&s->PortNumber, digit);
    if (*digit == "0" || *digit == " ") s->Local = true;
  }
  // Must come after the port digit is read: a local connect rate with digit "1" would otherwise
  // leave port 1 on a local call.
  if (s->Local) s->PortNumber = 0;  // local mode has no port
}

void ReadPcb12(int port, const std::string& content, DoorState* s) {
  Record record = FirstRecord(content);
  ReadToggles(record, s);
  ReadSysopFlag(record, s);
  s->CommPortName = "COM" + std::to_string(port) + ":";
  s->PortNumber = port;
  if (std::optional<std::string> rate = record.Text(10, 4)) {
    if ((*rate)[0] == 'L') {
      s->Local = true;
      s->ConnectRate = 0;
      s->PortNumber = 0;
    } else {
      SetWhole(&s->BaudRate, rate);
      SetWhole(&s->ConnectRate, rate);
    }
  }
  if (auto v = record.Text(14, 27)) s->UserName = WithoutTrailingBlanks(*v);
  // Graphics is on with "Y" or with the -1 that the version writes.
  if (std::optional<std::string> graphics = record.Text(56, 2)) {
    int flag = 0;
    SetWhole(&flag, graphics);
    s->Graphics = (*graphics)[0] == 'Y' || flag == -1 ? 1 : 0;
  }
  if (auto v = record.Integer(70)) s->UserRecord = *v;
  // The file holds seconds and the state holds whole minutes, rounded down: 3599 seconds give 59.
  if (std::optional<float> seconds = record.Single(76)) {
    double minutes = std::floor(static_cast<double>(*seconds) / 60);
    // The four bytes can hold any float, NaN and infinity included, and converting one that does
    // not fit an int is undefined behaviour.
    if (std::isfinite(minutes) && std::fabs(minutes) < 1e9)
      s->MinutesAllowed = static_cast<int>(minutes);
  }
}

// The minutes left are not used here; the credit minutes are added to the number already stored at
// offset 78.
std::string WritePcb14(const std::string& old, const DoorState& s, int) {
  std::string out = PatchableCopy(old);
  WriteToggles(s, &out);
  out.replace(8, 1, SysopFlagText(s));
  Record record{out};
  // Integer cannot be empty here, because PatchableCopy made the record at least 128 bytes long.
  int credit = *record.Integer(78) + s.CreditMinutes;
  // Held to the 16-bit range so that the sum cannot wrap to the other sign: 32760 plus 10 is
  // stored as 32767.
  credit = std::max(-32768, std::min(32767, credit));
  out[78] = static_cast<char>(credit & 0xFF);
  out[79] = static_cast<char>((credit >> 8) & 0xFF);
  out.replace(121, 4, reinterpret_cast<const char*>(s.MemorizedMessage.data()), 4);
  std::string password = s.Password;
  // Exactly as wide as the bytes it replaces; another length would shift every later offset.
  password.resize(kPasswordWidth, ' ');
  out.replace(40, kPasswordWidth, password);
  return out;
}

std::string WritePcb12(const std::string& old, const DoorState& s, int minutesLeft) {
  std::string out = PatchableCopy(old);
  WriteToggles(s, &out);
  std::string flag = SysopFlagText(s) + " ";
  out.replace(8, 2, flag);
  // Time overrun counts as none left before the credit is added: -3 minutes with a credit of 2
  // gives 120 seconds.
  float seconds = static_cast<float>((std::max(minutesLeft, 0) + s.CreditMinutes) * 60.0);
  std::memcpy(out.data() + 76, &seconds, 4);
  return out;
}

}  // namespace door::drop
