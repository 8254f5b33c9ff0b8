// A ScreenWriter for the unit tests: records every call as readable text.
//   Line      {c}text      (c = colour), then one "\n" per new line
//   Verbatim  <c>text      the same for caller-typed text
//   Text      text
//   NewLines  "\n" times count
//   Center    ^text^       CenterTyped  ^<text>^
//   Clear     [CLS]
//   PauseOrLeave  @WAIT@, then the next of `pauseKeys` says whether the
//             caller leaves (Q or Esc); none left: the caller pages on
#ifndef BOARDFOLIO_COMMON_TRANSCRIPT_WRITER_H_
#define BOARDFOLIO_COMMON_TRANSCRIPT_WRITER_H_

#include <string>
#include <string_view>
#include <vector>

#include "common/screen_writer.h"

namespace bbs {

class TranscriptWriter : public ScreenWriter {
 public:
  using ScreenWriter::Line;
  using ScreenWriter::Verbatim;
  void Line(std::string_view coded, door::LineStyle style) override {
    out += "{" + std::to_string(door::ColourNumber(style.colour)) + "}" + std::string(coded);
    NewLines(style.newLines);
  }
  void Verbatim(std::string_view typed, door::LineStyle style) override {
    out += "<" + std::to_string(door::ColourNumber(style.colour)) + ">" + std::string(typed);
    NewLines(style.newLines);
  }
  void Text(std::string_view coded, int newLines) override {
    out += coded;
    NewLines(newLines);
  }
  void NewLines(int count) override { out.append(count, '\n'); }
  void Center(std::string_view coded) override { out += "^" + std::string(coded) + "^"; }
  void CenterTyped(std::string_view typed) override { out += "^<" + std::string(typed) + ">^"; }
  void Clear() override { out += "[CLS]"; }
  bool PauseOrLeave() override {
    out += "@WAIT@";
    if (pauseKeys.empty()) return false;
    const char key = pauseKeys.front();
    pauseKeys.erase(0, 1);
    return key == 'Q' || key == 'q' || key == '\x1b';
  }

  // The screen rows written so far, each without its [CLS] and its first
  // colour mark: what a row shows, colour codes aside.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    std::size_t start = 0;
    while (start < out.size()) {
      std::size_t end = out.find('\n', start);
      if (end == std::string::npos) end = out.size();
      std::string row = out.substr(start, end - start);
      if (row.rfind("[CLS]", 0) == 0) row.erase(0, 5);
      if (!row.empty() && (row[0] == '{' || row[0] == '<'))
        row.erase(0, row.find_first_of("}>") + 1);
      rows.push_back(row);
      start = end + 1;
    }
    return rows;
  }

  std::string out;
  std::string pauseKeys;  // the keys pressed at each PauseOrLeave, in turn
};

}  // namespace bbs

#endif  // BOARDFOLIO_COMMON_TRANSCRIPT_WRITER_H_
