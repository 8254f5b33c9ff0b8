// ShowFile (declared in output.h): a text file with its codes, paged every
// 24 lines, stopped by a blank, Ctrl-K or Ctrl-X from either keyboard.
// ShowFileFiltered reads the text whole, filters it and pages it the same
// way from memory.
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
constexpr std::size_t kReadBuffer = 64 * 1024;

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

bool IsStopKey(const std::string& key) {
  return key == " " || key == "\x0b" || key == "\x18";
}

// Reads lines whole (getdelim), not a byte at a time.
class LineReader {
 public:
  ~LineReader() { std::free(buffer_); }
  // The next line with its LF, if it has one; false at the end.
  bool Next(std::FILE* file, std::string_view* line) {
    ssize_t n = getdelim(&buffer_, &capacity_, '\n', file);
    if (n <= 0) return false;
    *line = std::string_view(buffer_, static_cast<std::size_t>(n));
    return true;
  }

 private:
  char* buffer_ = nullptr;
  std::size_t capacity_ = 0;
};

// One line without its CR LF or LF; false at the end of the text.
bool ReadTextLine(std::FILE* file, LineReader& reader, std::string& line, bool& ended) {
  if (ended) return false;
  std::string_view read;
  if (!reader.Next(file, &read)) return false;
  if (read.back() == '\n') read.remove_suffix(1);
  line.assign(read);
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
// The clock read is the coarse one: a line costs less than reading the
// precise clock, and its ticks (a few milliseconds) are prompt enough.
class Glance {
 public:
  bool KeyMayWait() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    const std::int64_t ms = static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    if (ms - last_ < kEveryMs) return false;
    last_ = ms;
    return InputWaiting();
  }

 private:
  static constexpr std::int64_t kEveryMs = 1;
  std::int64_t last_ = 0;
};

void ShowLines(std::FILE* file, int pause) {
  CallerInfo& d = Door();
  int page = 0;
  bool ended = false;
  std::string line;
  LineReader reader;
  Glance glance;
  while (ReadTextLine(file, reader, line, ended)) {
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
  auto buffer = std::make_unique<char[]>(kReadBuffer);  // outlives the stream
  File file(std::fopen(name.c_str(), "rb"), std::fclose);
  if (file) std::setvbuf(file.get(), buffer.get(), _IOFBF, kReadBuffer);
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
