// Forwards the screen calls to the door kit.
#include "common/screen_writer.h"

#include "door/door_state.h"
#include "door/output.h"

namespace bbs {
namespace {

// Overriding Line and Verbatim would hide the base class's overloads that take a colour, so the
// using declarations bring them back.
class DoorKitWriter : public ScreenWriter {
 public:
  using ScreenWriter::Line;
  using ScreenWriter::Verbatim;
  void Line(std::string_view coded, door::LineStyle style) override {
    door::PrintLine(coded, style);
  }
  void Verbatim(std::string_view typed, door::LineStyle style) override {
    door::PrintVerbatim(typed, style);
  }
  void Text(std::string_view coded, int newLines) override { door::PrintText(coded, newLines); }
  void NewLines(int count) override { door::NewLines(count); }
  void Center(std::string_view coded) override { door::CenterText(coded); }
  void CenterTyped(std::string_view typed) override { door::CenterVerbatim(typed); }
  void Clear() override { door::ClearScreen(); }
  // The key is read from the door's shared input text, so it must be read straight after the
  // pause, before other input replaces it.
  bool PauseOrLeave() override {
    door::PrintText("@WAIT@", 0);
    const std::string& key = door::Door().InputText;
    return key == "Q" || key == "q" || key == "\x1b";
  }
};

}  // namespace

// Built on the first call and shared by all callers.
ScreenWriter& DoorWriter() {
  static DoorKitWriter writer;
  return writer;
}

}  // namespace bbs
