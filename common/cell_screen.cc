// The cell screen: the door's output rules (colour, centring, verbatim
// text, new lines) applied to a LocalScreen of its own.
#include "common/cell_screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "common/advert_screen.h"
#include "door/code_walker.h"
#include "door/output.h"
#include "door/verbatim.h"

namespace bbs {
namespace {

constexpr int kColumns = door::LocalScreen::kColumns;
// Rows kept of a screen that scrolls on and on; later ones are dropped.
constexpr std::size_t kMostRows = 1000;

// A row of the screen's cells, which hold a character byte and an
// attribute byte each, as Cell does.
static_assert(sizeof(CellRow) == kColumns * 2);
// The caller must have a whole row at `bytes`. The copy stays valid when the screen is drawn over
// later.
CellRow RowAt(const std::uint8_t* bytes) {
  CellRow row;
  std::memcpy(row.data(), bytes, sizeof row);
  return row;
}

// The mask 0x70 picks the background bits, so the foreground and blink do not count: a space with
// 0x07 is blank, one with 0x17 is not.
bool IsBlank(const CellRow& row) {
  return std::all_of(row.begin(), row.end(), [](const Cell& c) {
    return (c.glyph == ' ' || c.glyph == 0) && (c.attribute & 0x70) == 0;
  });
}

// Passes what door::WalkCodes finds on to the screen. It holds only a reference and lives for one
// WriteCoded call.
class CodedText : public door::CodeSink {
 public:
  explicit CodedText(CellScreen& screen) : screen_(screen) {}
  void Text(std::string_view text) override { screen_.Write(text); }
  void Colour(int fg, int bg) override { screen_.SetColour(fg, bg); }
  void Style(door::LocalStyle) override {}
  void Macro(std::string_view name) override {
    if (name == "@CLS@") screen_.Clear();
  }

 private:
  CellScreen& screen_;
};

}  // namespace

CellScreen::CellScreen() {
  door::Window& w = screen_.window(1);
  w.top = 1;
  w.bottom = kRows;
  screen_.SelectWindow(1);
  // The callback captures `this`, so the object must stay where it is; a copied screen would still
  // add its rows to the first one.
  screen_.SetScrolledOff([this](const std::uint8_t* row) {
    if (gone_.size() < kMostRows) gone_.push_back(RowAt(row));
  });
}

// As the caller receives it: door::AnsiColour's reading of the numbers.
void CellScreen::SetColour(int fg, int bg) {
  // Returns before background_ is touched, so a kept colour keeps the remembered background too.
  if (fg == door::kKeepColour) return;
  background_ = bg;
  // Adding the modulus brings negative numbers into range: foreground -1 becomes 15, and
  // background 9 becomes 1.
  screen_.SetAttribute(((fg % 16) + 16) % 16, ((bg % 8) + 8) % 8);
}

// The pending column is used once and cleared even when the cursor is already at or past it, in
// which case no blanks are written.
void CellScreen::ApplyCentring() {
  const int blanks = centreColumn_ - screen_.CursorColumn();
  centreColumn_ = 0;
  if (blanks > 0) Write(std::string(static_cast<std::size_t>(blanks), ' '));
}

void CellScreen::Line(std::string_view coded, door::LineStyle style) {
  // The style brings only a foreground; the background is the last one set. The colour comes
  // before the centring so that the padding blanks take it.
  SetColour(door::ColourNumber(style.colour), background_);
  ApplyCentring();
  WriteCoded(coded);
  NewLines(style.newLines);
}

void CellScreen::Verbatim(std::string_view typed, door::LineStyle style) {
  SetColour(door::ColourNumber(style.colour), background_);
  ApplyCentring();
  Write(door::VerbatimShown(typed));
  NewLines(style.newLines);
}

void CellScreen::Text(std::string_view coded, int newLines) {
  ApplyCentring();
  WriteCoded(coded);
  NewLines(newLines);
}

void CellScreen::NewLines(int count) {
  for (int i = 0; i < count; ++i) Write("\r\n");
}

void CellScreen::Center(std::string_view coded) {
  // Codes take no room on the screen, so only the visible length counts: 35 visible characters on
  // 80 columns give (80 - 35) / 2 = 22.5, so 22 blanks. Text wider than the screen gives a
  // negative column, which adds none.
  centreColumn_ = static_cast<int>(std::floor((kColumns - door::VisibleLength(coded)) / 2.0));
}

void CellScreen::CenterTyped(std::string_view typed) {
  // Typed text is shown as it is, so each byte counts, codes included.
  centreColumn_ = static_cast<int>(std::floor((kColumns - static_cast<int>(typed.size())) / 2.0));
}

void CellScreen::Clear() {
  screen_.ClearWindow();
  centreColumn_ = 0;
}

void CellScreen::Write(std::string_view bytes) {
  screen_.Write(bytes);
}

void CellScreen::WriteCoded(std::string_view coded) {
  CodedText sink(*this);
  door::WalkCodes(coded, sink);
}

std::vector<CellRow> CellScreen::Rows() const {
  std::vector<CellRow> rows = gone_;
  // Rows count from 1 and take two bytes a cell, so row 2 starts at byte 160. The trimming that
  // follows can reach back into the scrolled rows, and a blank screen gives no rows at all.
  for (int r = 1; r <= kRows; ++r)
    rows.push_back(RowAt(screen_.Cells().data() + (r - 1) * kColumns * 2));
  while (!rows.empty() && IsBlank(rows.back())) rows.pop_back();
  return rows;
}

std::vector<CellRow> AdvertRows(std::string_view raw) {
  // The cut comes first, so SafeScreen has at most kMaxAdvertBytes to work through.
  const std::string safe = SafeScreen(raw.substr(0, kMaxAdvertBytes));
  CellScreen screen;
  std::string_view rest = safe;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // After the last LF nothing remains, so a final line end does not add an empty line.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    // NewLines writes its own CR LF, so "one\n" and "one\r\n" give the same row.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    screen.WriteCoded(line);
    screen.NewLines(1);
  }
  return screen.Rows();
}

}  // namespace bbs
