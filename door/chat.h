// The sysop's chat with the caller: both sides type on one screen, each in its own colour, with
// word wrap; ESC at the console ends it, and its whole minutes are given back to the caller.
#ifndef BOARDFOLIO_DOOR_CHAT_H_
#define BOARDFOLIO_DOOR_CHAT_H_

#include <string>

namespace door {

inline constexpr int kCallerChatColour = 11;
inline constexpr int kSysopChatColour = 10;
inline constexpr int kChatWrapColumn = 79;

// The sysop chat; InputLine saves and restores its own state around it.
void Chat();

// Where a chat line that has reached the wrap column breaks: the partial
// word after the last blank moves to the next line. False when the line
// has no blank, or the word would not fit back on this row (then the
// screen wraps the line by itself).
bool ChatWrapWord(const std::string& line, int cursorColumn, std::string* word);

// Adds the whole minutes of a chat from `startSecond` to `endSecond`
// (seconds of the day) to LogoffMinute and CreditMinutes.
void CreditChatTime(int startSecond, int endSecond);

}  // namespace door

#endif  // BOARDFOLIO_DOOR_CHAT_H_
