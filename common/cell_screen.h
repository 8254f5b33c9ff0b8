// Screens drawn away from any caller, into cells: the record screen through
// the ScreenWriter interface, and an advertisement as a caller's terminal
// shows it. Both go onto a door::LocalScreen of their own, so that each
// cell is what the sysop's console shows for the same bytes: the same
// control characters, the same wrapping, and libvterm's reading of every
// ANSI sequence. The screen is kColumns wide and kRows high, like the
// caller's terminal; rows that scroll off its top are kept, so a screen
// longer than the terminal comes out whole.
//
// Colour codes ("@X1F") come out as the caller receives them: the
// background 8-15 as its dim form and no blink (door::AnsiColour); the
// local-only styles ("@Xb", "@Xi", "@Xn") do nothing. Macros name a caller
// and there is none: "@CLS@" clears, every other macro shows as nothing.
#ifndef BOARDFOLIO_COMMON_CELL_SCREEN_H_
#define BOARDFOLIO_COMMON_CELL_SCREEN_H_

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/screen_writer.h"
#include "door/local_screen.h"

namespace bbs {

struct Cell {
  std::uint8_t glyph = ' ';       // code page 437
  std::uint8_t attribute = 0x07;  // background * 16 + foreground, bit 7 blink
  bool operator==(const Cell&) const = default;
};
using CellRow = std::array<Cell, door::LocalScreen::kColumns>;

class CellScreen : public ScreenWriter {
 public:
  static constexpr int kRows = door::LocalScreen::kRows;

  CellScreen();
  CellScreen(const CellScreen&) = delete;
  CellScreen& operator=(const CellScreen&) = delete;

  using ScreenWriter::Line;
  using ScreenWriter::Verbatim;
  void Line(std::string_view coded, door::LineStyle style) override;
  void Verbatim(std::string_view typed, door::LineStyle style) override;
  void Text(std::string_view coded, int newLines) override;
  void NewLines(int count) override;
  void Center(std::string_view coded) override;
  void CenterTyped(std::string_view typed) override;
  void Clear() override;

  // Terminal bytes as they are: text, control characters, ANSI sequences.
  void Write(std::string_view bytes);
  // Text with colour codes and macros (see above).
  void WriteCoded(std::string_view coded);
  void SetColour(int fg, int bg);

  // Every row drawn, those scrolled away first; blank rows at the end
  // (blanks on black) are left out.
  std::vector<CellRow> Rows() const;

 private:
  void ApplyCentring();

  door::LocalScreen screen_;
  std::vector<CellRow> gone_;
  int centreColumn_ = 0;  // 0: no centring pending
  int background_ = 0;
};

// An advertisement file's bytes as the door shows them to a caller: made
// safe (SafeScreen), then line by line with its colour codes, each line
// ended by CR LF, without the paging prompts.
std::vector<CellRow> AdvertRows(std::string_view raw);

}  // namespace bbs

#endif  // BOARDFOLIO_COMMON_CELL_SCREEN_H_
