#include "door/local_ansi.h"

extern "C" {
#include <vterm.h>
}

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "door/local_screen.h"

namespace door {

bool SequenceFramer::Take(unsigned char c) {
  bytes_ += static_cast<char>(c);
  switch (kind_) {
    case Kind::kStart:  // the ESC
      kind_ = Kind::kEscape;
      return false;
    case Kind::kEscape:
      if (c == '[') {
        kind_ = Kind::kCsi;
        return false;
      }
      if (c == ']' || c == 'P' || c == 'X' || c == '^' || c == '_') {
        kind_ = Kind::kString;
        return false;
      }
      return c >= 0x30;  // intermediates (0x20-0x2F) come before the final
    case Kind::kCsi:
      return c >= 0x40 && c <= 0x7E;
    case Kind::kString:
      if (c == 0x1B) kind_ = Kind::kStringEscape;
      return c == 0x07;
    case Kind::kStringEscape:
      kind_ = Kind::kString;
      return c == '\\';
  }
  return true;
}

void SequenceFramer::Clear() {
  kind_ = Kind::kStart;
  bytes_.clear();
}

namespace {

// ANSI colour index to PC colour number.
constexpr std::array<int, 8> kPcColour{0, 4, 2, 6, 1, 5, 3, 7};

// The pen as ANSI.SYS keeps it: taken from the window's attribute before a
// sequence and written back after it.
struct Pen {
  int fg = 7;  // 0-7
  int bg = 0;  // 0-7
  bool bold = false;
  bool blink = false;
  bool reverse = false;

  static Pen From(std::uint8_t attribute) {
    Pen p;
    p.fg = attribute & 7;
    p.bold = (attribute & 8) != 0;
    p.bg = (attribute >> 4) & 7;
    p.blink = (attribute & 0x80) != 0;
    return p;
  }
  std::uint8_t Attribute() const {
    int f = fg + (bold ? 8 : 0);
    int b = bg;
    if (reverse) std::swap(f, b);
    return static_cast<std::uint8_t>((blink ? 0x80 : 0) | (b & 7) << 4 | (f & 15));
  }
};

}  // namespace

struct LocalAnsi::State {
  VTerm* vt = nullptr;
  VTermState* vts = nullptr;
  LocalScreen* screen = nullptr;
  Pen pen;
  VTermPos cursor{0, 0};
  struct {
    int row = 1, col = 1;
  } saved;

  Window& W() { return screen->window(screen->CurrentWindow()); }
  int Rows() { return W().bottom - W().top + 1; }
  std::uint8_t* Cell(int row, int col) {  // 0-based within the window
    return screen->Cells().data() + ((W().top - 1 + row) * LocalScreen::kColumns + col) * 2;
  }

  static State& Of(void* user) { return *static_cast<State*>(user); }

  static int PutGlyph(VTermGlyphInfo* info, VTermPos pos, void* user) {
    State& s = Of(user);
    if (pos.row < 0 || pos.row >= s.Rows() || pos.col < 0 || pos.col >= LocalScreen::kColumns)
      return 1;
    std::uint8_t* cell = s.Cell(pos.row, pos.col);
    cell[0] = static_cast<std::uint8_t>(info->chars[0] & 0xFF);
    cell[1] = s.pen.Attribute();
    return 1;
  }
  static int MoveCursor(VTermPos pos, VTermPos, int, void* user) {
    Of(user).cursor = pos;
    return 1;
  }
  static int MoveRect(VTermRect dest, VTermRect src, void* user) {
    State& s = Of(user);
    const int width = (src.end_col - src.start_col) * 2;
    const int rows = src.end_row - src.start_row;
    // Overlapping rows: copy away from the direction of the move.
    for (int i = 0; i < rows; ++i) {
      int r = dest.start_row > src.start_row ? rows - 1 - i : i;
      std::copy_n(s.Cell(src.start_row + r, src.start_col), width,
                  s.Cell(dest.start_row + r, dest.start_col));
    }
    return 1;
  }
  static int Erase(VTermRect rect, int, void* user) {
    State& s = Of(user);
    const std::uint8_t attribute = s.pen.Attribute();
    for (int r = rect.start_row; r < rect.end_row; ++r)
      for (int c = rect.start_col; c < rect.end_col; ++c) {
        std::uint8_t* cell = s.Cell(r, c);
        cell[0] = ' ';
        cell[1] = attribute;
      }
    return 1;
  }
  static int SetPenAttr(VTermAttr attr, VTermValue* val, void* user) {
    Pen& p = Of(user).pen;
    switch (attr) {
      case VTERM_ATTR_BOLD:
        p.bold = val->boolean != 0;
        break;
      case VTERM_ATTR_BLINK:
        p.blink = val->boolean != 0;
        break;
      case VTERM_ATTR_REVERSE:
        p.reverse = val->boolean != 0;
        break;
      case VTERM_ATTR_FOREGROUND:
        if (VTERM_COLOR_IS_DEFAULT_FG(&val->color)) {
          p.fg = 7;
        } else if (VTERM_COLOR_IS_INDEXED(&val->color)) {
          const int index = val->color.indexed.idx;
          p.fg = kPcColour[index & 7];
          if (index >= 8 && index < 16) p.bold = true;  // 90-97: the bright forms
        }
        break;
      case VTERM_ATTR_BACKGROUND:
        if (VTERM_COLOR_IS_DEFAULT_BG(&val->color)) {
          p.bg = 0;
        } else if (VTERM_COLOR_IS_INDEXED(&val->color)) {
          p.bg = kPcColour[val->color.indexed.idx & 7];
        }
        break;
      default:
        break;
    }
    return 1;
  }
};

namespace {

// Answers to the caller's queries (a cursor report) go nowhere locally.
void DropOutput(const char*, std::size_t, void*) {}

}  // namespace

LocalAnsi::LocalAnsi() : state_(std::make_unique<State>()) {}

LocalAnsi::~LocalAnsi() {
  if (state_->vt) vterm_free(state_->vt);
}

void LocalAnsi::Apply(LocalScreen& screen, std::string_view sequence) {
  State& s = *state_;
  s.screen = &screen;
  const int rows = s.Rows();
  static const VTermStateCallbacks kCallbacks = {
      .putglyph = LocalAnsi::State::PutGlyph,
      .movecursor = LocalAnsi::State::MoveCursor,
      .scrollrect = nullptr,  // libvterm then moves and erases
      .moverect = LocalAnsi::State::MoveRect,
      .erase = LocalAnsi::State::Erase,
      .initpen = nullptr,
      .setpenattr = LocalAnsi::State::SetPenAttr,
      .settermprop = nullptr,
      .bell = nullptr,
      .resize = nullptr,
      .setlineinfo = nullptr,
  };
  if (!s.vt) {
    s.vt = vterm_new(rows, LocalScreen::kColumns);
    vterm_set_utf8(s.vt, 0);
    vterm_output_set_callback(s.vt, DropOutput, nullptr);
    s.vts = vterm_obtain_state(s.vt);
    vterm_state_reset(s.vts, 1);  // before the callbacks: it would erase the screen
    vterm_state_set_callbacks(s.vts, &kCallbacks, &s);
  }
  Window& w = s.W();
  // ANSI.SYS's save and restore of the cursor position, which this libvterm
  // does not know (its ESC 7 and ESC 8 would restore the colour as well).
  if (sequence == "\x1b[s") {
    s.saved = {w.row, w.col};
    return;
  }
  if (sequence == "\x1b[u") {
    w.row = std::clamp(s.saved.row, 1, rows);
    w.col = s.saved.col;
    return;
  }
  // libvterm starts where the window's cursor and attribute are.
  s.pen = Pen::From(w.attribute);
  const VTermPos placed{w.row - 1, std::min(w.col, LocalScreen::kColumns) - 1};
  const std::string place =
      "\x1b[" + std::to_string(placed.row + 1) + ";" + std::to_string(placed.col + 1) + "H";
  vterm_input_write(s.vt, place.data(), place.size());
  s.cursor = placed;
  vterm_input_write(s.vt, sequence.data(), sequence.size());
  // ANSI.SYS, and the BBS terminals that follow it, home the cursor on a
  // clear of the whole screen.
  if (sequence == "\x1b[2J") s.cursor = VTermPos{0, 0};
  w.attribute = s.pen.Attribute();
  // A sequence that leaves the cursor alone keeps a pending wrap.
  if (s.cursor.row == placed.row && s.cursor.col == placed.col) return;
  w.row = std::clamp(s.cursor.row + 1, 1, rows);
  w.col = std::clamp(s.cursor.col + 1, 1, LocalScreen::kColumns);
}

}  // namespace door
