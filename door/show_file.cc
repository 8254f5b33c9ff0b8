// ShowFile (declared in output.h): a text file with its codes, paged every
// 24 lines, stopped by a blank, Ctrl-K or Ctrl-X from either keyboard.
// ShowFileFiltered reads the text whole, filters it and pages it the same
// way from memory.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "door/door_state.h"
#include "door/dos_name.h"
#include "door/file_exists.h"
#include "door/input.h"
#include "door/output.h"
#include "door/wait_key.h"

namespace door {
namespace {

using enum door::Colour;

constexpr int kPageLines = 24;
constexpr int kNoMorePrompts = 25;
constexpr char kEndOfText = 0x1a;  // DOS text files end at Ctrl-Z
constexpr std::size_t kMostFilteredBytes = 4 * 1024 * 1024;

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

bool IsStopKey(const std::string& key) {
  return key == " " || key == "\x0b" || key == "\x18";
}

// One line without its CR LF or LF; false at the end of the text.
bool ReadTextLine(std::FILE* file, std::string& line, bool& ended) {
  if (ended) return false;
  line.clear();
  int c;
  while ((c = getc_unlocked(file)) != EOF && c != '\n') line += static_cast<char>(c);
  if (c == EOF && line.empty()) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (std::size_t end = line.find(kEndOfText); end != std::string::npos) {
    ended = true;
    line.resize(end);
    return !line.empty();
  }
  return true;
}

// The graphics form of "NAME" is "NAMEG." in DOS terms, a file NAMEG.
std::string ChooseName(const std::string& fileName, int tryGraphics) {
  if (tryGraphics != 1 || Door().Graphics != 1) return fileName;
  std::string graphics = fileName + "G";
  return FileFound(graphics) ? graphics : fileName;
}

// A look at the keyboards after every line would cost a system call a
// line; a key can only have come since the last look, so one look a
// millisecond stops the display as promptly.
class Glance {
 public:
  bool KeyMayWait() {
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < kEvery) return false;
    last_ = now;
    return InputWaiting();
  }

 private:
  static constexpr auto kEvery = std::chrono::milliseconds(1);
  std::chrono::steady_clock::time_point last_{};
};

void ShowLines(std::FILE* file, int pause) {
  CallerInfo& d = Door();
  int page = 0;
  bool ended = false;
  std::string line;
  Glance glance;
  while (ReadTextLine(file, line, ended)) {
    WriteCoded(line);
    UncountLine();
    NewLines(1);
    if (glance.KeyMayWait()) {
      std::string caller = PollCallerByte();
      std::string console = PollConsoleKey();
      if (IsStopKey(caller) || IsStopKey(console)) return;
    }
    if (++page != kPageLines) continue;
    if (pause == 0) {
      page = kNoMorePrompts;
      continue;
    }
    MorePrompt();
    if (d.InputText == "N") return;
    page = d.InputText == "C" ? kNoMorePrompts : 0;
  }
}

// The file's first kMostFilteredBytes, filtered, as a stream to page.
File Filtered(std::FILE* file, ShownTextFilter filter, std::string* text) {
  std::string raw;
  char buffer[8192];
  std::size_t n;
  while (raw.size() < kMostFilteredBytes && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    raw.append(buffer, n);
  if (raw.size() > kMostFilteredBytes) raw.resize(kMostFilteredBytes);
  *text = filter(raw);
  if (text->empty()) return File(nullptr, std::fclose);
  return File(fmemopen(text->data(), text->size(), "rb"), std::fclose);
}

void Show(const std::string& fileName, int tryGraphics, int pause, int waitAtEnd,
          ShownTextFilter filter) {
  std::string name = ResolveName(ChooseName(fileName, tryGraphics));
  File file(std::fopen(name.c_str(), "rb"), std::fclose);
  if (!file) {
    PrintLine(FileNotFoundText(), {.colour = kLightRed, .bell = true});
  } else if (filter == nullptr) {
    ShowLines(file.get(), pause);
  } else {
    std::string text;
    File shown = Filtered(file.get(), filter, &text);
    file.reset();
    if (shown) ShowLines(shown.get(), pause);
  }
  file.reset();
  if (waitAtEnd == 1) PressAnyKeyPrompt();
}

}  // namespace

void ShowFile(const std::string& fileName, int tryGraphics, int pause, int waitAtEnd) {
  Show(fileName, tryGraphics, pause, waitAtEnd, nullptr);
}

void ShowFileFiltered(const std::string& fileName, FileStyle style, ShownTextFilter filter) {
  Show(fileName, style.tryGraphics ? 1 : 0, style.pause ? 1 : 0, style.waitAtEnd ? 1 : 0, filter);
}

}  // namespace door
