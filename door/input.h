// Input from the caller's line and the sysop's keyboard: line input with
// echo and editing, single-key polling, the keyboard time-out and the
// carrier test.
#ifndef BOARDFOLIO_DOOR_INPUT_H_
#define BOARDFOLIO_DOOR_INPUT_H_

#include <string>
#include <string_view>

namespace door {

inline constexpr int kOneKey = -1;
inline constexpr int kChatOnly = 5;  // newLinesAfterPrompt that starts a chat

// Reads a line into Door().InputText. maxLen > 0 caps it, 0 is no cap,
// kOneKey takes one keystroke.
void InputLine(std::string_view prompt, int newLinesAfterPrompt, int maxLen, int colour);
// One key or "" (never waits: WaitKey in door/wait_key.h waits). A console
// function key is "\0" followed by its scan code. Also stored in InputText.
std::string GetKey();
// 1 while the carrier is present (always in local mode), else 0.
int PeekKey();
// PeekKey as a truth: the caller is still on the line.
bool CarrierPresent();

// Kit-internal pieces shared with the session code (chat, sysop keys).
std::string PollConsoleKey();  // "" when none
std::string PollCallerByte();  // "" when none or local; tests the carrier
// Waits up to `ms` milliseconds (at most 10) for a console key or a caller
// byte; WaitReady (door/wait_key.h) is the wait without that limit.
void IdleWait(int ms);

}  // namespace door

#endif  // BOARDFOLIO_DOOR_INPUT_H_
