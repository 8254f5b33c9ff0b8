// Output operations: colour, centring, paging, the coded-text writer and the
// caller chokepoint. Each operation gathers its caller bytes; an operation
// run from inside another (a time warning, a prompt) adds after what is
// gathered, so the order holds. The line gets them in batches (a write per
// line of text costs a caller on a fast link most of his throughput), and
// always before anything that waits for the caller, hands the line over or
// ends the door.
#include "door/output.h"

#include <time.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "door/close_door.h"
#include "door/code_walker.h"
#include "door/console.h"
#include "door/door_clock.h"
#include "door/door_state.h"
#include "door/input.h"
#include "door/line/caller_line.h"
#include "door/local_screen.h"
#include "door/macro_table.h"
#include "door/status_line.h"
#include "door/time_limit.h"
#include "door/verbatim.h"

namespace door {
namespace {

constexpr int kWidth = 80;
constexpr int kMoreColour = 14;
constexpr std::string_view kMoreText = "More [@X0CY@X0E]es, [@X0CN@X0E]o, [@X0CC@X0E]ontinous? ";
constexpr std::string_view kAnyKeyText =
    "                         Press [@X0CANY KEY@X0E] to continue:";
constexpr std::array<int, 8> kAnsiIndex{0, 4, 2, 6, 1, 5, 3, 7};

// The colours, line count and centring of the output.
struct OutputState {
  int CurrentFg = 7;
  int CurrentBg = 0;
  int InputColour = 11;
  int LineCount = 0;
  int PauseMode = 0;        // 0 none, 1 more-prompt, 2 press-any-key
  int CenterColumn = 0;     // pending centring column, 0 when none
  bool WarningGate = true;  // false: the next line skips the time check (a warning's own)
  bool SkipNextNewLine = false;
  std::string FileNotFoundText = "File not found - Please report to sysop!";
};

OutputState& Out() {
  static OutputState state;
  return state;
}

std::string pending;  // caller bytes gathered, not yet handed to the line
// An operation that ends with fewer bytes than this gathered leaves them
// for the next, unless they have waited kBatchAgeMs already; no more than
// kMostGathered wait. Large batches are few writes: a shown file goes to a
// fast line at the speed of cat.
constexpr std::size_t kBatchBytes = 32 * 1024;
constexpr std::size_t kMostGathered = 64 * 1024;
constexpr std::int64_t kBatchAgeMs = 20;
std::int64_t pendingSince = 0;

// Milliseconds of a clock that is cheap to read once per line of output
// (its ticks are a few milliseconds apart, fine for the batch's age).
std::int64_t CoarseMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}
// The colour the caller's terminal shows, when known.
bool callerColourKnown = false;
int callerFg = 0;
int callerBg = 0;

void Queue(std::string_view bytes) {
  if (IsLocal()) return;
  if (pending.empty()) pendingSince = CoarseMs();
  pending.append(bytes);
  if (pending.size() >= kMostGathered) FlushCaller();
}

void Local(std::string_view text) {
  Screen().SelectWindow(1);
  Screen().Write(text);
}

void Both(std::string_view text) {
  Local(text);
  Queue(text);
}

// The end of an operation.
void Finish() {
  if (pending.size() >= kBatchBytes ||
      (!pending.empty() && CoarseMs() - pendingSince >= kBatchAgeMs))
    FlushCaller();
  PaintConsole();
}

void ApplyColour(int fg, int bg) {
  if (fg == kKeepColour) return;
  Screen().SetAttribute(fg, bg);
  if (Door().Graphics != 0 && !IsLocal() &&
      (!callerColourKnown || fg != callerFg || bg != callerBg)) {
    Queue(AnsiColour(fg, bg));
    callerColourKnown = true;
    callerFg = fg;
    callerBg = bg;
  }
  Out().CurrentFg = fg;
  Out().CurrentBg = bg;
}

// BASIC's INT: towards minus infinity.
int FloorHalf(int n) {
  return static_cast<int>(std::floor(n / 2.0));
}

void ApplyCentring() {
  OutputState& d = Out();
  if (d.CenterColumn == 0) return;
  int blanks = d.CenterColumn - Screen().window(1).col;
  d.CenterColumn = 0;
  if (blanks > 0) Both(std::string(static_cast<std::size_t>(blanks), ' '));
}

void TimeCheck() {
  OutputState& d = Out();
  if (!d.WarningGate) {
    d.WarningGate = true;
    return;
  }
  Time().TimeLeft = MinutesLeft();
  TimeLimitCheck();
}

void LocalStyleAttribute(LocalStyle style) {
  const OutputState& d = Out();
  int fg = d.CurrentFg % 16;
  switch (style) {
    case LocalStyle::kBlink:
      Screen().SetAttribute(fg + 16, d.CurrentBg);
      break;
    case LocalStyle::kInverse:
      Screen().SetAttribute(d.CurrentBg, fg);
      break;
    case LocalStyle::kNormal:
      Screen().SetAttribute(d.CurrentFg, d.CurrentBg);
      break;
  }
}

class Writer : public CodeSink {
 public:
  void Text(std::string_view text) override {
    // Raw sequences (ANSI screens) leave the caller's colour unknown.
    if (text.find('\x1b') != std::string_view::npos) callerColourKnown = false;
    Both(text);
  }
  void Colour(int fg, int bg) override { ApplyColour(fg, bg); }
  void Style(LocalStyle style) override { LocalStyleAttribute(style); }
  void Macro(std::string_view name) override {
    std::string expansion = ExpandMacro(name);
    if (expansion.empty()) {
      PaintConsole();  // an action may prompt, wait or clear
      RunMacroAction(name);
      return;
    }
    Both(VerbatimShown(expansion));
  }
};

class Counter : public CodeSink {
 public:
  int count = 0;
  void Text(std::string_view text) override { count += static_cast<int>(text.size()); }
  void Colour(int, int) override {}
  void Style(LocalStyle) override {}
  void Macro(std::string_view name) override {
    count += static_cast<int>(ExpandMacro(name).size());
  }
};

}  // namespace

void WriteCoded(std::string_view text) {
  RedrawStatusLine();
  Writer writer;
  WalkCodes(text, writer);
  // The carrier test after the walk; with bytes waiting, handing them over
  // at the end of the operation tests it.
  if (!IsLocal() && pending.empty() && !CarrierPresent()) CloseDoor(Ending::kCarrierLost);
  PaintConsole();
}

void WritePlainLines(std::string_view lines, int count) {
  RedrawStatusLine();
  if (lines.find('\x1b') != std::string_view::npos) callerColourKnown = false;
  Local(lines);
  if (!IsLocal() && lines.size() >= kBatchBytes) {
    // A batch of its own: to the line after what is gathered, not copied
    // into the gathering.
    FlushCaller();
    if (!CarrierPresent()) CloseDoor(Ending::kCarrierLost);
    if (!Line().Send(lines)) CloseDoor(Ending::kCarrierLost);
  } else {
    Queue(lines);
    if (!IsLocal() && pending.empty() && !CarrierPresent()) CloseDoor(Ending::kCarrierLost);
  }
  OutputState& d = Out();
  for (int i = 0; i < count; ++i) {
    d.LineCount -= 1;
    if (d.LineCount > 23) d.LineCount = 0;
    d.LineCount += 1;
  }
  Finish();
}

namespace {

void QueueBell() {
  if (Door().PageBell && TheConsole()) TheConsole()->Bell();
  Queue("\a");
}

void ErasePromptLine() {
  std::string erase;
  for (int col = Screen().window(1).col; col > 1; --col) erase += "\b \b";
  WriteBoth(erase);
}

}  // namespace

void SendToCaller(std::string_view bytes) {
  Queue(bytes);
  FlushCaller();
}

void FlushCaller() {
  if (IsLocal()) {
    pending.clear();
    return;
  }
  if (pending.empty()) return;
  if (!CarrierPresent()) CloseDoor(Ending::kCarrierLost);
  // The gathered bytes keep their room for the next batch.
  const bool sent = Line().Send(pending);
  pending.clear();
  if (!sent) CloseDoor(Ending::kCarrierLost);
}

void ForgetCallerColour() {
  callerColourKnown = false;
}

void WriteBoth(std::string_view bytes) {
  Both(bytes);
  Finish();
}

void EchoTyped(std::string_view typed) {
  WriteBoth(VerbatimShown(typed));
}

std::string AnsiColour(int fg, int bg) {
  int f = ((fg % 16) + 16) % 16;  // blinking forms show their colour
  int b = ((bg % 8) + 8) % 8;     // backgrounds 8-15: their dim form
  int bold = f > 7 ? 1 : 0;
  if (bold) f -= 8;
  return "\x1b[" + std::to_string(bold) + ";" + std::to_string(30 + kAnsiIndex[f]) + ";" +
         std::to_string(40 + kAnsiIndex[b]) + "m";
}

void SetColour(int fg, int bg) {
  ApplyColour(fg, bg);
  FlushCaller();
}

namespace {

// The time check comes before the line: a warning stands on lines of its
// own, and the line's colour and pending centring apply after it. The
// colour for the line is returned (kKeepColour keeps what was current
// before a warning).
int WarningFirst(int colour) {
  OutputState& d = Out();
  const int keptFg = d.CurrentFg;
  const int level = Time().WarningLevel;
  const int centre = std::exchange(d.CenterColumn, 0);
  TimeCheck();  // its warnings and closing lines go out after what is gathered
  d.CenterColumn = centre;
  return colour == kKeepColour && Time().WarningLevel != level ? keptFg : colour;
}

void WriteVerbatim(std::string_view text, bool bell, int newLines, int colour) {
  ApplyColour(WarningFirst(colour), Out().CurrentBg);
  ApplyCentring();
  RedrawStatusLine();
  Both(VerbatimShown(text));
  if (bell) QueueBell();
  if (newLines > 0) NewLines(newLines);
  Finish();
}

}  // namespace

void PrintLine(std::string_view text, int beep, int newLines, int colour) {
  ApplyColour(WarningFirst(colour), Out().CurrentBg);
  ApplyCentring();
  WriteCoded(text);
  if (beep == 1) QueueBell();
  if (newLines > 0) NewLines(newLines);
  Finish();
}

void PrintLine(std::string_view text, LineStyle style) {
  PrintLine(text, style.bell ? 1 : 0, style.newLines, ColourNumber(style.colour));
}

void PrintText(std::string_view text, int newLines) {
  ApplyCentring();
  WriteCoded(text);
  if (newLines > 0) NewLines(newLines);
  Finish();
}

void PrintVerbatim(std::string_view text, int newLines, int colour) {
  WriteVerbatim(text, false, newLines, colour);
}

void PrintVerbatim(std::string_view text, LineStyle style) {
  WriteVerbatim(text, style.bell, style.newLines, ColourNumber(style.colour));
}

void NewLines(int count) {
  OutputState& d = Out();
  if (d.LineCount > 23) {
    if (d.PauseMode == 1) {
      MorePrompt();
    } else if (d.PauseMode == 2) {
      PressAnyKeyPrompt();
    } else {
      d.LineCount = 0;
    }
  }
  for (int i = 0; i < count; ++i) Both("\r\n");
  d.LineCount += count;
  Finish();
}

int VisibleLength(std::string_view text) {
  Counter counter;
  WalkCodes(text, counter);
  return counter.count;
}

void CenterText(std::string_view text) {
  Out().CenterColumn = FloorHalf(kWidth - VisibleLength(text));
}

void CenterVerbatim(std::string_view text) {
  Out().CenterColumn = FloorHalf(kWidth - static_cast<int>(text.size()));
}

void ClearScreen() {
  Screen().SelectWindow(1);
  Out().LineCount = 0;
  Screen().ClearWindow();
  // A BBS terminal clears on the form feed alone; a VT-style one (PuTTY,
  // xterm) needs the sequence, which a plain-text caller is not sent.
  Queue(Door().Graphics != 0 ? "\f\x1b[2J\x1b[H" : "\f");
  FlushCaller();
  RedrawStatusLine();
  PaintConsole();
}

void Bell() {
  QueueBell();
  Finish();
}

namespace {

// Shows a one-key prompt and takes the key into InputText; the caller
// erases the prompt line once it has looked at the answer.
void AskOneKey(std::string_view prompt) {
  OutputState& d = Out();
  d.LineCount = 0;
  d.SkipNextNewLine = true;
  PrintLine(prompt, 0, 0, kMoreColour);
  InputLine("", 0, kOneKey, kMoreColour);
}

}  // namespace

void MorePrompt() {
  AskOneKey(kMoreText);
  std::string& answer = Door().InputText;
  if (answer.size() == 1 && answer[0] >= 'a' && answer[0] <= 'z') answer[0] -= 'a' - 'A';
  if (answer != "Y" && answer != "N" && answer != "C") answer = "Y";
  ErasePromptLine();
}

void SetLocalColour(int fg, int bg) {
  Screen().SetAttribute(fg, bg);
  Out().CurrentFg = fg;
  Out().CurrentBg = bg;
}

void SetInputColour() {
  SetColour(Out().InputColour, Out().CurrentBg);
}

void StartCountingLines() {
  Out().LineCount = 0;
}

void UncountLine() {
  Out().LineCount -= 1;
}

int LinesCounted() {
  return Out().LineCount;
}

int PendingCentreColumn() {
  return Out().CenterColumn;
}

bool TakeSkipNextNewLine() {
  return std::exchange(Out().SkipNextNewLine, false);
}

void SkipNextTimeCheck() {
  Out().WarningGate = false;
}

bool NextLineChecksTime() {
  return Out().WarningGate;
}

const std::string& FileNotFoundText() {
  return Out().FileNotFoundText;
}

void ResetOutputState() {
  Out() = OutputState();
  pending.clear();
}

void PressAnyKeyPrompt() {
  AskOneKey(kAnyKeyText);
  ErasePromptLine();
}

}  // namespace door
