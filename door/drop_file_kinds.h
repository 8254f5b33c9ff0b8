// The readers and writers of each drop-file kind, and the value conversions
// they share. Used by drop_file.cc's dispatch tables.
#ifndef BOARDFOLIO_DOOR_DROP_FILE_KINDS_H_
#define BOARDFOLIO_DOOR_DROP_FILE_KINDS_H_

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "door/door_state.h"
#include "door/number_text.h"

namespace door::drop {

void ReadPcb14(const std::string& content, DoorState* state);
void ReadPcb12(int port, const std::string& content, DoorState* state);
void ReadDoorSys(const std::string& content, DoorState* state);
void ReadDorInfo(const std::string& content, DoorState* state);
void ReadCallInfo(const std::string& content, DoorState* state);
void ReadDoor32(const std::string& content, DoorState* state);

std::string WritePcb14(const std::string& old, const DoorState& state, int minutesLeft);
std::string WritePcb12(const std::string& old, const DoorState& state, int minutesLeft);
std::string WriteDoorSys(const std::string& old, const DoorState& state, int minutesLeft);
std::string WriteDorInfo(const std::string& old, const DoorState& state, int minutesLeft);
std::string WriteCallInfo(const std::string& old, const DoorState& state, int minutesLeft);
std::string WriteDoor32(const std::string& old, const DoorState& state, int minutesLeft);

// Stores the number in `text` when it reads and fits T; else keeps *field.
template <typename T>
void SetWhole(T* field, const std::optional<std::string>& text) {
  if (!text) return;
  std::optional<std::int64_t> value =
      ReadWhole(*text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
  if (value) *field = static_cast<T>(*value);
}

inline void SetDouble(double* field, const std::optional<std::string>& text) {
  if (!text) return;
  if (std::optional<double> value = ReadNumber(*text)) *field = *value;
}

inline void SetText(std::string* field, const std::optional<std::string>& text) {
  if (text) *field = *text;
}

inline void SetFixedText(std::string* field, const std::optional<std::string>& text, int width) {
  if (text) SetFixed(*field, *text, width);
}

bool Is(const std::optional<std::string>& value, std::string_view text);

// The port number after "COM" in a port name such as "COM2:", if any.
std::optional<int> PortAfterCom(const std::string& name);

// A text line of a written drop file.
inline void AddLine(std::string* out, const std::string& line) {
  out->append(line);
  out->append("\r\n");
}

}  // namespace door::drop

#endif  // BOARDFOLIO_DOOR_DROP_FILE_KINDS_H_
