// InputLine (declared in input.h): a line typed by the caller or the sysop,
// with echo, backspace, the keyboard time-out, the caller's time limit, the
// status line and the sysop's function keys served while it waits.
#include "door/chat.h"
#include "door/door_state.h"
#include "door/input.h"
#include "door/output.h"
#include "door/sysop_keys.h"
#include "door/wait_key.h"

namespace door {
namespace {

constexpr int kEnter = 13;
constexpr int kBackspace = 8;
constexpr int kChatKey = 68;  // F10

void ShowPrompt(std::string_view prompt, int newLinesAfterPrompt, int colour) {
  StartCountingLines();
  PrintLine(prompt, 0, 0, colour);
  if (newLinesAfterPrompt > 0) NewLines(newLinesAfterPrompt);
  SetInputColour();
  if (!Door().InputText.empty()) EchoTyped(Door().InputText);
}

// The chat borrows the input state; the line goes on as it was.
void ChatWithin() {
  CallerInfo& d = Door();
  std::string text = d.InputText;
  auto allowed = d.AllowedKeys;
  Chat();
  d.InputText = text;
  d.AllowedKeys = allowed;
}

bool IsFunctionKey(const std::string& key) {
  return key.size() == 2 && key[0] == '\0';
}

class LineReader {
 public:
  LineReader(std::string_view prompt, int newLinesAfterPrompt, int maxLen, int colour)
      : prompt_(prompt), newLines_(newLinesAfterPrompt), maxLen_(maxLen), colour_(colour) {}

  void Run() {
    Door().InputText.clear();
    ShowPrompt(prompt_, newLines_, colour_);
    RestartDeadline();
    while (!Step()) {
    }
    if (!TakeSkipNextNewLine()) NewLines(1);
  }

 private:
  void RestartDeadline() { watch_.RestartDeadline(); }

  void SysopKey(int scanCode) {
    if (scanCode != kChatKey) {
      if (HandleSysopKey(scanCode)) RestartDeadline();
      return;
    }
    ChatWithin();
    ShowPrompt(prompt_, newLines_, colour_);
    RestartDeadline();  // a long chat must not count as an idle keyboard
  }

  // One pass of the wait; true when the line has ended.
  bool Step() {
    watch_.Check();
    std::string key = PollConsoleKey();
    if (IsFunctionKey(key)) {
      SysopKey(static_cast<unsigned char>(key[1]));
      return false;
    }
    if (key.empty()) key = PollCallerByte();
    if (key.empty()) {
      watch_.Idle();
      return false;
    }
    return Typed(key.substr(0, 1));
  }

  bool Typed(const std::string& key) {
    CallerInfo& d = Door();
    unsigned char c = static_cast<unsigned char>(key[0]);
    if (c == kEnter) return true;
    if (c == kBackspace) {
      if (!d.InputText.empty()) {
        d.InputText.pop_back();
        WriteBoth("\b \b");
      }
      return false;
    }
    if (!d.AllowedKeys.test(c)) return false;
    if (maxLen_ == kOneKey) {
      d.InputText = key;
      EchoTyped(key);
      return true;
    }
    if (maxLen_ > 0 && d.InputText.size() >= static_cast<std::size_t>(maxLen_)) return false;
    d.InputText += key;
    EchoTyped(key);
    RestartDeadline();
    return false;
  }

  std::string_view prompt_;
  int newLines_;
  int maxLen_;
  int colour_;
  WaitWatch watch_;
};

}  // namespace

void InputLine(std::string_view prompt, int newLinesAfterPrompt, int maxLen, int colour) {
  if (newLinesAfterPrompt == kChatOnly) {
    Chat();
    return;
  }
  LineReader(prompt, newLinesAfterPrompt, maxLen, colour).Run();
}

}  // namespace door
