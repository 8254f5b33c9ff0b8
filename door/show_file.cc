// ShowFile (declared in output.h): a text file with its codes, paged every
// 24 lines, stopped by a blank, Ctrl-K or Ctrl-X from either keyboard.
// ShowFileFiltered reads the text whole, filters it and pages it the same
// way from memory.
#include <time.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "door/byte_scan.h"
#include "door/console.h"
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

// The file's text in blocks of whole lines, read kReadBuffer at a time; a
// line longer than that is read whole.
class LineBlocks {
 public:
  explicit LineBlocks(std::FILE* file)
      : file_(file), text_(std::make_unique_for_overwrite<char[]>(kReadBuffer)) {}
  // The whole lines waiting (each with its LF), or at the end of the file
  // its last line without one; empty at the end.
  std::string_view Lines() {
    for (;;) {
      const std::string_view held(text_.get() + start_, size_ - start_);
      if (const void* feed = memrchr(held.data(), '\n', held.size()))
        return held.substr(0, static_cast<const char*>(feed) - held.data() + 1);
      if (ended_) return held;
      Read();
    }
  }
  void Consume(std::size_t bytes) { start_ += bytes; }
  // The bytes of Lines() before its first "@" or Ctrl-Z: the plain text.
  std::size_t BeforeCode() { return std::min(Next(&at_, '@'), Next(&end_, kEndOfText)) - start_; }

 private:
  static constexpr std::size_t kUnknown = std::string::npos;
  // The first `c` from the start on, remembered until passed.
  std::size_t Next(std::size_t* found, char c) {
    if (*found == kUnknown || *found < start_) {
      const void* at = std::memchr(text_.get() + start_, c, size_ - start_);
      *found = at ? static_cast<std::size_t>(static_cast<const char*>(at) - text_.get()) : size_;
    }
    return *found;
  }
  // Moves what is left to the front and reads after it, with room for a
  // whole read.
  void Read() {
    at_ = end_ = kUnknown;
    const std::size_t held = size_ - start_;
    if (capacity_ - held < kReadBuffer) {
      capacity_ = std::max(2 * capacity_, held + kReadBuffer);
      auto larger = std::make_unique_for_overwrite<char[]>(capacity_);
      std::memcpy(larger.get(), text_.get() + start_, held);
      text_ = std::move(larger);
    } else {
      std::memmove(text_.get(), text_.get() + start_, held);
    }
    start_ = 0;
    size_ = held;
    const std::size_t n = std::fread(text_.get() + size_, 1, kReadBuffer, file_);
    size_ += n;
    ended_ = n == 0;
  }

  std::FILE* file_;
  std::unique_ptr<char[]> text_;
  std::size_t capacity_ = kReadBuffer;
  std::size_t size_ = 0;
  std::size_t start_ = 0;
  bool ended_ = false;
  std::size_t at_ = kUnknown, end_ = kUnknown;  // where the next "@" and Ctrl-Z are
};

// A line as shown: without its LF and one CR before it, and cut at a
// Ctrl-Z, which ends the text (*ended).
std::string_view TextLine(std::string_view line, bool* ended) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (std::size_t end = line.find(kEndOfText); end != std::string_view::npos) {
    *ended = true;
    line = line.substr(0, end);
  }
  return line;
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
  // True when the next line is to be followed by a look.
  bool Due() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    now_ = static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    return now_ - last_ >= kEveryMs;
  }
  // After the lines that Due was asked before: true when a key stops them.
  bool Stopped() {
    if (now_ - last_ < kEveryMs) return false;
    last_ = now_;
    if (!InputWaiting()) return false;
    std::string caller = PollCallerByte();
    std::string console = PollConsoleKey();
    return IsStopKey(caller) || IsStopKey(console);
  }

 private:
  static constexpr std::int64_t kEveryMs = 1;
  std::int64_t last_ = 0;
  std::int64_t now_ = 0;
};

// The whole lines at the start of `plain`, at most `most` of them: their
// bytes and count; *crlf false when one ends in a bare LF.
std::size_t WholeLines(std::string_view plain, int most, int* count, bool* crlf) {
  if (most == INT_MAX) {
    const void* last = memrchr(plain.data(), '\n', plain.size());
    if (last == nullptr) return 0;
    const std::size_t end =
        static_cast<std::size_t>(static_cast<const char*>(last) - plain.data()) + 1;
    const LineFeeds feeds = CountLineFeeds(plain.substr(0, end));
    *count = static_cast<int>(feeds.count);
    *crlf = feeds.allAfterCr;
    return end;
  }
  std::size_t end = 0;
  *count = 0;
  *crlf = true;
  while (*count < most) {
    const void* feed = std::memchr(plain.data() + end, '\n', plain.size() - end);
    if (feed == nullptr) break;
    const std::size_t at = static_cast<const char*>(feed) - plain.data();
    if (at == 0 || plain[at - 1] != '\r') *crlf = false;
    end = at + 1;
    ++*count;
  }
  return end;
}

// The lines with every bare LF as CR LF, as the caller is sent them.
std::string WithCrLf(std::string_view lines) {
  std::string sent;
  sent.reserve(lines.size() + lines.size() / 16);
  for (std::size_t at = 0; at < lines.size();) {
    std::size_t feed = lines.find('\n', at);
    sent.append(lines.substr(at, feed - at));
    if (feed == at || lines[feed - 1] != '\r') sent += '\r';
    sent += '\n';
    at = feed + 1;
  }
  return sent;
}

class Pager {
 public:
  explicit Pager(int pause) : pause_(pause) {}
  // Lines that may go before the next look or prompt.
  int Room(Glance& glance) {
    if (glance.Due()) return 1;
    return pause_ != 0 && page_ < kPageLines ? kPageLines - page_ : INT_MAX;
  }
  // After `count` lines: false when a key or the answer to the prompt
  // stops the display.
  bool Shown(Glance& glance, int count) {
    if (glance.Stopped()) return false;
    if (page_ > kPageLines) return true;  // no more prompts
    if ((page_ += count) != kPageLines) return true;
    if (pause_ == 0) {
      page_ = kNoMorePrompts;
      return true;
    }
    MorePrompt();
    if (Door().InputText == "N") return false;
    page_ = Door().InputText == "C" ? kNoMorePrompts : 0;
    return true;
  }

 private:
  int pause_;
  int page_ = 0;
};

void ShowLines(std::FILE* file, int pause) {
  // With a console open each line is painted as it comes.
  const bool inBulk = TheConsole() == nullptr;
  LineBlocks blocks(file);
  Glance glance;
  Pager pager(pause);
  bool ended = false;
  while (!ended) {
    const std::string_view lines = blocks.Lines();
    if (lines.empty()) return;
    int count = 0;
    bool crlf = true;
    std::size_t plain =
        inBulk ? WholeLines(lines.substr(0, blocks.BeforeCode()), pager.Room(glance), &count, &crlf)
               : 0;
    if (plain > 0) {
      WritePlainLines(crlf ? lines.substr(0, plain) : WithCrLf(lines.substr(0, plain)), count);
    } else {
      if (!inBulk) pager.Room(glance);
      const std::size_t feed = lines.find('\n');
      plain = feed == std::string_view::npos ? lines.size() : feed + 1;
      count = 1;
      const std::string_view line = TextLine(lines.substr(0, plain), &ended);
      if (ended && line.empty()) return;
      WriteCoded(line);
      UncountLine();
      NewLines(1);
    }
    blocks.Consume(plain);
    if (!pager.Shown(glance, count)) return;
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
