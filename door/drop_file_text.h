// Reading a drop or configuration file the way BASIC's sequential input
// does: as a "line" (the whole line) or as a "field" (leading blanks
// skipped; ends at a comma or the end of the line; a value that begins with
// a double quote ends at the next double quote). Lines end with CR LF or a
// bare LF; a DOS end-of-file mark (Ctrl-Z) ends the text.
#ifndef BOARDFOLIO_DOOR_DROP_FILE_TEXT_H_
#define BOARDFOLIO_DOOR_DROP_FILE_TEXT_H_

#include <optional>
#include <string>
#include <string_view>

namespace door {

class DropText {
 public:
  explicit DropText(std::string content);

  // Nothing once the text is used up.
  std::optional<std::string> Line();
  std::optional<std::string> Field();
  bool AtEnd() const { return pos_ >= text_.size(); }

 private:
  // End of the current line's content (before its CR LF or LF).
  std::size_t LineEnd() const;
  // Moves past the line end at `at` (CR LF, LF, or the end of the text).
  void SkipLineEnd(std::size_t at);

  std::string text_;
  std::size_t pos_ = 0;
};

// The whole file, "" with false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string* content);

}  // namespace door

#endif  // BOARDFOLIO_DOOR_DROP_FILE_TEXT_H_
