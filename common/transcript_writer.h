// A ScreenWriter for the unit tests: records every call as readable text.
//   Line      {c}text      (c = colour), then one "\n" per new line
//   Verbatim  <c>text      the same for caller-typed text
//   Text      text
//   NewLines  "\n" times count
//   Center    ^text^       CenterTyped  ^<text>^
//   Clear     [CLS]
#ifndef BOARDFOLIO_COMMON_TRANSCRIPT_WRITER_H_
#define BOARDFOLIO_COMMON_TRANSCRIPT_WRITER_H_

#include <string>
#include <string_view>

#include "common/screen_writer.h"

namespace bbs {

class TranscriptWriter : public ScreenWriter {
 public:
  void Line(std::string_view coded, int newLines, int colour) override {
    out += "{" + std::to_string(colour) + "}" + std::string(coded);
    NewLines(newLines);
  }
  void Verbatim(std::string_view typed, int newLines, int colour) override {
    out += "<" + std::to_string(colour) + ">" + std::string(typed);
    NewLines(newLines);
  }
  void Text(std::string_view coded, int newLines) override {
    out += coded;
    NewLines(newLines);
  }
  void NewLines(int count) override { out.append(count, '\n'); }
  void Center(std::string_view coded) override { out += "^" + std::string(coded) + "^"; }
  void CenterTyped(std::string_view typed) override { out += "^<" + std::string(typed) + ">^"; }
  void Clear() override { out += "[CLS]"; }

  std::string out;
};

}  // namespace bbs

#endif  // BOARDFOLIO_COMMON_TRANSCRIPT_WRITER_H_
