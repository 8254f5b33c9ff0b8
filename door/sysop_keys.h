// The sysop's console function keys while a line is read: the toggles on
// the status line, the shell, sending the caller back, and chat.
#ifndef BOARDFOLIO_DOOR_SYSOP_KEYS_H_
#define BOARDFOLIO_DOOR_SYSOP_KEYS_H_

namespace door {

inline constexpr int kScanF3 = 61;
inline constexpr int kScanF4 = 62;
inline constexpr int kScanF5 = 63;
inline constexpr int kScanF7 = 65;
inline constexpr int kScanF8 = 66;
inline constexpr int kScanF10 = 68;
inline constexpr int kScanAltX = 45;
inline constexpr int kScanAltN = 49;

// A console function key (the scan code after the 0). Returns true when the
// keyboard deadline of the running InputLine must start again.
bool HandleSysopKey(int scanCode);

}  // namespace door

#endif  // BOARDFOLIO_DOOR_SYSOP_KEYS_H_
