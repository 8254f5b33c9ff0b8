/*
 * Splits host text into lines or fields by moving one position through a string held in memory.
 * Line() and Field() share that position, so a caller can mix them in whatever order a format
 * needs. ReadWholeFile() stands apart and loads such a string from disk.
 */
#include "door/drop_file_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace door {
namespace {

// Position of `c` in [from, end), else end.
std::size_t FindOnLine(const std::string& text, char c, std::size_t from, std::size_t end) {
  if (from >= end) return end;
  std::size_t at = std::string_view(text).substr(from, end - from).find(c);
  return at == std::string_view::npos ? end : from + at;
}

}  // namespace

DropText::DropText(std::string content) : text_(std::move(content)) {
  // Cuts at the first Ctrl-Z, even in the middle of a line.
  std::size_t eof = text_.find('\x1a');
  if (eof != std::string::npos) text_.resize(eof);
}

std::size_t DropText::LineEnd() const {
  std::size_t lf = text_.find('\n', pos_);
  std::size_t end = lf == std::string::npos ? text_.size() : lf;
  // Comparing with pos_ keeps an empty line from looking back into the one before.
  if (end > pos_ && text_[end - 1] == '\r') --end;
  return end;
}

void DropText::SkipLineEnd(std::size_t at) {
  if (at < text_.size() && text_[at] == '\r') ++at;
  if (at < text_.size() && text_[at] == '\n') ++at;
  pos_ = at;
}

std::optional<std::string> DropText::Line() {
  if (AtEnd()) return std::nullopt;
  std::size_t end = LineEnd();
  std::string line = text_.substr(pos_, end - pos_);
  SkipLineEnd(end);
  return line;
}

std::optional<std::string> DropText::Field() {
  if (AtEnd()) return std::nullopt;
  std::size_t end = LineEnd();
  while (pos_ < end && text_[pos_] == ' ') ++pos_;
  bool quoted = pos_ < end && text_[pos_] == '"';
  std::string value;
  if (quoted) {
    std::size_t close = FindOnLine(text_, '"', pos_ + 1, end);
    value = text_.substr(pos_ + 1, close - pos_ - 1);
    pos_ = close < end ? close + 1 : end;  // what follows the quote is skipped
  }
  std::size_t stop = FindOnLine(text_, ',', pos_, end);
  if (!quoted) {
    value = text_.substr(pos_, stop - pos_);
    value.resize(value.find_last_not_of(' ') + 1);  // npos + 1 is 0
  }
  // After a comma the rest of the line is left for the next call, so "1,2" takes two fields.
  if (stop < end) {
    pos_ = stop + 1;
  } else {
    SkipLineEnd(end);
  }
  return value;
}

bool ReadWholeFile(const std::string& path, std::string* content) {
  content->clear();
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  // A directory can be opened for reading, so it is refused here.
  bool ok = fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
  char buffer[8192];
  while (ok) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) ok = false;
    if (n <= 0) break;
    content->append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  // A read error halfway must not hand the caller part of a file.
  if (!ok) content->clear();
  return ok;
}

}  // namespace door
