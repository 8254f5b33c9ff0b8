// Output to the caller and the local screen: colour codes ("@X1F"),
// macros ("@USER@"), centring, paging prompts and text-file display. Every
// byte for the caller leaves through SendToCaller.
#ifndef BOARDFOLIO_DOOR_OUTPUT_H_
#define BOARDFOLIO_DOOR_OUTPUT_H_

#include <string>
#include <string_view>

#include "door/colour.h"

namespace door {

inline constexpr int kKeepColour = -5;

// Sets the colour, centres a pending CenterText, runs the time check, writes
// `text` with its codes, rings the bell when beep is 1, then NewLines.
void PrintLine(std::string_view text, int beep, int newLines, int colour);
// The same with the style named: PrintLine(text, {.colour = kLightRed, .bell = true}).
void PrintLine(std::string_view text, LineStyle style);
// Pending centring and the text with its codes; no colour, bell or time check.
void PrintText(std::string_view text, int newLines);
// Writes caller-typed text exactly as typed: no codes or macros are read,
// and control characters (0-31, 127) are shown as a placeholder instead of
// reaching any terminal. Colour as PrintLine's (kKeepColour keeps it).
void PrintVerbatim(std::string_view text, int newLines, int colour);
// The same in a style, as PrintLine's: PrintVerbatim(name, {.colour = kWhite}).
void PrintVerbatim(std::string_view text, LineStyle style);
void NewLines(int count);
// Sets CenterColumn from the visible length of a colour-coded text.
void CenterText(std::string_view text);
// The same for caller-typed text, counted as PrintVerbatim shows it.
void CenterVerbatim(std::string_view text);
void ClearScreen();
void ShowFile(const std::string& fileName, int tryGraphics, int pause, int waitAtEnd);
// ShowFile for a file the door did not write, such as one a caller sent:
// its text (its first 4 MiB) passes whole through `filter` before any of it
// is shown. ShowFile itself streams the file.
using ShownTextFilter = std::string (*)(std::string_view);
// How ShowFileFiltered shows a file, named as LineStyle names a line's:
// ShowFileFiltered(name, {.pause = true, .waitAtEnd = true}, filter).
struct FileStyle {
  bool tryGraphics = false;  // NAMEG. in place of NAME for an ANSI caller, when there is one
  bool pause = false;        // the more-prompt after each page
  bool waitAtEnd = false;    // "press any key" after the file
};
void ShowFileFiltered(const std::string& fileName, FileStyle style, ShownTextFilter filter);

// Sets the local attribute and sends the ANSI sequence to an ANSI caller.
void SetColour(int fg, int bg);
// The ANSI sequence for a colour ("\x1b[1;37;44m" for 15 on 1).
std::string AnsiColour(int fg, int bg);
// Visible length of a colour-coded text (the strip rule).
int VisibleLength(std::string_view text);
// Expansion of one macro name such as "@USER@"; "" for unknown names.
std::string ExpandMacro(std::string_view name);
// Name case: "O'BRIEN" becomes "O'Brien".
std::string NameCase(std::string_view name);
void Bell();
void MorePrompt();
void PressAnyKeyPrompt();

// The one path to the caller (nothing in local mode): tests the carrier,
// waits while the text and the bytes already queued exceed the transmit
// buffer, then queues it. A text longer than the buffer goes in pieces.
void SendToCaller(std::string_view bytes);

// Kit-internal pieces shared with input, chat and the child processes.
// A text with its codes: status line redrawn, no centring or new lines.
void WriteCoded(std::string_view text);
// Whole lines of a shown file without codes, each ending in CR LF, shown
// as WriteCoded, UncountLine and NewLines(1) for each of the `count` would
// show them.
void WritePlainLines(std::string_view lines, int count);
// Bytes written locally and sent to the caller as they are (BS, CR LF).
void WriteBoth(std::string_view bytes);
// Characters a caller or the sysop typed, shown as PrintVerbatim shows them.
void EchoTyped(std::string_view typed);
// Hands the bytes that output operations have gathered to the caller.
void FlushCaller();
// Something else wrote to the line (a child process): the next colour is
// sent again even when it has not changed.
void ForgetCallerColour();

// The output's own state, which only output.cc keeps.
// The current colour on the local screen only; the caller's terminal is
// told with the next colour change.
void SetLocalColour(int fg, int bg);
// SetColour with the input colour on the current background.
void SetInputColour();
// The line count for the paging prompts: back to 0, or one line less (a
// line that does not count towards a pause).
void StartCountingLines();
void UncountLine();
int LinesCounted();
// The column a CenterText or CenterVerbatim left pending, 0 when none.
int PendingCentreColumn();
// True once after a one-key prompt: the new line after its key is skipped.
bool TakeSkipNextNewLine();
// The next line skips the time check (a warning's own line); NextLineChecksTime
// is false until that line has gone.
void SkipNextTimeCheck();
bool NextLineChecksTime();
// The line ShowFile shows for a file that is not there.
const std::string& FileNotFoundText();
// Back to the output state a session starts with (StartFreshSession).
void ResetOutputState();

}  // namespace door

#endif  // BOARDFOLIO_DOOR_OUTPUT_H_
