// The ncurses console: paints the changed cells of the local screen, reads
// keys in keypad mode without waiting, and hands the terminal back and forth
// around child programs. The terminal's state belongs to this object: it is
// restored when the object goes.
#include "door/console_ncurses.h"

#include <curses.h>
#include <langinfo.h>
#include <term.h>

#include <array>
#include <clocale>
#include <cstring>
#include <cwchar>

#include "door/console_keys.h"
#include "door/console_style.h"
#include "door/cp437.h"

namespace door {

namespace {

// Long enough for a terminal's own key sequences to arrive whole, short
// enough that a lone ESC (ending a chat) is not noticed as slow.
constexpr int kEscapeDelayMs = 25;

// The terminal must be able to show code page 437's glyphs.
void UseUtf8Characters() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// Looks TERM up before newterm, which leaves memory behind when it fails.
bool TerminalKnown(int fd) {
  int status = 0;
  if (setupterm(nullptr, fd, &status) != OK) return false;
  del_curterm(cur_term);
  return true;
}

bool CanPlaceCursor() {
  const char* cup = tigetstr("cup");
  return cup != nullptr && cup != reinterpret_cast<const char*>(-1);
}

class NcursesConsole : public Console {
 public:
  NcursesConsole(SCREEN* term, std::FILE* out, int inFd) : term_(term), out_(out), inFd_(inFd) {
    SetUpColours();
    for (int b = 0; b < 256; ++b) {
      char32_t g = Cp437ToUnicode(static_cast<std::uint8_t>(b));
      // A glyph the terminal would draw wider or not at all would shift the row.
      glyphs_[b] = wcwidth(static_cast<wchar_t>(g)) == 1 ? static_cast<wchar_t>(g) : L'?';
    }
  }

  ~NcursesConsole() override {
    if (!suspended_) GiveBack();
    delscreen(term_);
  }

  void Paint(const LocalScreen& screen) override {
    last_ = &screen;
    if (suspended_) return;
    bool changed = PaintCells(screen);
    const Window& w = screen.window(screen.CurrentWindow());
    int row = w.top + w.row - 2;
    int col = std::min(w.col, LocalScreen::kColumns) - 1;
    if (!changed && row == cursorRow_ && col == cursorCol_) return;
    cursorRow_ = row;
    cursorCol_ = col;
    wmove(stdscr, row, col);
    wrefresh(stdscr);
  }

  std::string ReadKey() override {
    if (suspended_) return "";
    wint_t key = 0;
    int status = wget_wch(stdscr, &key);
    if (status == ERR) return "";
    if (status == KEY_CODE_YES && key == KEY_RESIZE) {
      Repaint();
      return "";
    }
    if (status == OK && key == 0x1B) return AfterEscape();
    return TranslateKey(status == KEY_CODE_YES, key);
  }

  int Descriptor() const override { return inFd_; }

  void Bell() override {
    if (!suspended_) beep();
  }

  bool Monochrome() const override { return mode_ == ColourMode::kMonochrome; }

  void Suspend() override {
    if (suspended_) return;
    GiveBack();
    suspended_ = true;
  }

  void Resume(const LocalScreen& screen) override {
    suspended_ = false;
    last_ = &screen;
    Repaint();
  }

 private:
  // The terminal's own screen comes back with curses' end; the door's last
  // lines go onto it, for the sysop's shell and after the door has ended.
  void GiveBack() {
    endwin();
    if (last_ == nullptr) return;
    std::fputs(LastLinesAsText(*last_, !Monochrome()).c_str(), out_);
    std::fflush(out_);
  }

  // COLORS and COLOR_PAIRS are known only once colour is started.
  void SetUpColours() {
    if (!has_colors() || start_color() == ERR) return;
    mode_ = ModeFor(true, COLORS, COLOR_PAIRS);
    if (mode_ == ColourMode::kMonochrome) return;
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    for (short p = 1; p < PairCount(mode_); ++p) {
      PairColours c = ColoursOfPair(p, mode_);
      init_pair(p, c.fg, c.bg);
    }
  }

  // Alt arrives as ESC and the letter together; ESC with nothing behind it
  // is the ESC key itself.
  std::string AfterEscape() {
    wint_t next = 0;
    int status = wget_wch(stdscr, &next);
    if (status == ERR) return "\x1b";
    if (status == OK) {
      std::string alt = AltKey(next);
      if (!alt.empty()) return alt;
    }
    if (status == KEY_CODE_YES) {
      ungetch(static_cast<int>(next));
    } else {
      unget_wch(static_cast<wchar_t>(next));
    }
    return "\x1b";
  }

  // Draws the cells that differ from what was painted last; true when any did.
  bool PaintCells(const LocalScreen& screen) {
    const auto& cells = screen.Cells();
    bool any = false;
    for (int row = 0; row < LocalScreen::kRows; ++row) {
      int base = row * LocalScreen::kColumns * 2;
      if (painted_ && std::memcmp(&cells[base], &shown_[base], LocalScreen::kColumns * 2) == 0) {
        continue;
      }
      for (int col = 0; col < LocalScreen::kColumns; ++col) {
        int at = base + col * 2;
        if (painted_ && cells[at] == shown_[at] && cells[at + 1] == shown_[at + 1]) continue;
        DrawCell(row, col, cells[at], cells[at + 1]);
        any = true;
      }
    }
    std::memcpy(shown_.data(), cells.data(), shown_.size());
    painted_ = true;
    return any;
  }

  void DrawCell(int row, int col, std::uint8_t ch, std::uint8_t attribute) {
    if (row >= LINES || col >= COLS) return;
    CellStyle style = StyleOf(attribute, mode_);
    wchar_t text[2] = {glyphs_[ch], L'\0'};
    cchar_t cell;
    setcchar(&cell, text, style.attrs, style.pair, nullptr);
    // Writing the bottom-right cell reports ERR yet draws it.
    mvwadd_wch(stdscr, row, col, &cell);
  }

  void Repaint() {
    painted_ = false;
    cursorRow_ = -1;
    clearok(curscr, TRUE);
    if (last_) Paint(*last_);
  }

  SCREEN* term_;
  std::FILE* out_;
  int inFd_;
  ColourMode mode_ = ColourMode::kMonochrome;
  std::array<wchar_t, 256> glyphs_{};
  std::array<std::uint8_t, LocalScreen::kBytes> shown_{};
  bool painted_ = false;
  bool suspended_ = false;
  int cursorRow_ = -1, cursorCol_ = -1;
  const LocalScreen* last_ = nullptr;
};

}  // namespace

std::unique_ptr<Console> OpenNcursesConsole(std::FILE* out, std::FILE* in) {
  UseUtf8Characters();
  if (!TerminalKnown(fileno(out))) return nullptr;
  SCREEN* term = newterm(nullptr, out, in);
  if (term == nullptr) return nullptr;
  if (!CanPlaceCursor()) {
    endwin();
    delscreen(term);
    return nullptr;
  }
  set_escdelay(kEscapeDelayMs);
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  scrollok(stdscr, FALSE);
  curs_set(1);
  return std::make_unique<NcursesConsole>(term, out, fileno(in));
}

}  // namespace door
