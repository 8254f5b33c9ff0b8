// The sysop's 80 by 25 text screen, laid out like PC video memory: for each
// cell a code page 437 character byte then an attribute byte (background
// times 16 plus foreground, bit 7 blink), 4000 bytes in all. Window 1 (rows
// 1-23) carries program output, window 2 (rows 24-25) the status line; each
// has its own cursor and attribute.
//
// Wrapping is deferred as on an ANSI terminal: after a character lands in
// column 80 the cursor column reads 81 until the next character, which
// first moves to the start of the next row. A full last row therefore does
// not scroll, and a line of exactly 80 characters followed by CR LF leaves
// no blank line, just as the caller's terminal shows it.
#ifndef BOARDFOLIO_DOOR_LOCAL_SCREEN_H_
#define BOARDFOLIO_DOOR_LOCAL_SCREEN_H_

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "door/local_ansi.h"

namespace door {

// Rung for BEL (7) written into a window.
using BellHook = void (*)();
// Given the kColumns * 2 bytes of a row as it scrolls off the top of its
// window, before they are lost.
using ScrollHook = std::function<void(const std::uint8_t* row)>;

struct Window {
  int top = 1, bottom = 23;  // screen rows, 1-based
  int row = 1, col = 1;      // cursor, relative to the window, 1-based; col 81 = wrap pending
  std::uint8_t attribute = 0x07;
};

class LocalScreen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;
  static constexpr int kBytes = kColumns * kRows * 2;

  LocalScreen();

  void SelectWindow(int n);  // 1 or 2
  int CurrentWindow() const { return current_; }
  Window& window(int n) {
    Settle();
    return windows_[n - 1];
  }
  const Window& window(int n) const {
    Settle();
    return windows_[n - 1];
  }

  // fg 16-31 is the blinking form of fg - 16.
  void SetAttribute(int fg, int bg);
  // Writes into the current window: CR, LF (scrolls), BS, TAB, BEL, FF and
  // wrapping past column 80 as a PC text screen does; ANSI escape
  // sequences act as on the caller's terminal (door/local_ansi.h), also
  // when one is split over several writes.
  void Write(std::string_view text);
  void ClearWindow();
  void MoveCursor(int row, int col);  // within the current window, clamped to it
  int CursorRow() const { return window(current_).row; }
  int CursorColumn() const { return window(current_).col; }

  std::array<std::uint8_t, kBytes>& Cells() {
    Settle();
    return cells_;
  }
  const std::array<std::uint8_t, kBytes>& Cells() const {
    Settle();
    return cells_;
  }
  // Character and attribute at a 1-based screen position.
  std::uint8_t CharAt(int row, int col) const { return Cells()[Offset(row, col)]; }
  std::uint8_t AttributeAt(int row, int col) const { return Cells()[Offset(row, col) + 1]; }
  // Rows 24 and 25 (window 2, the status line), which writes to window 1
  // never touch: written without laying out text kept back.
  std::uint8_t* StatusRows() { return cells_.data() + Offset(24, 1); }
  // Draws the status rows with `draw`: at once, or while lazy when
  // something next looks at the screen.
  using RowsDrawer = void (*)(std::uint8_t* rows);
  void DrawStatus(RowsDrawer draw);

  // nullptr: BEL is silent.
  void SetBell(BellHook ring) {
    Settle();
    bell_ = ring;
  }
  // Empty: scrolled rows go unseen.
  void SetScrolledOff(ScrollHook hook) {
    Settle();
    scrolledOff_ = std::move(hook);
  }

  // While lazy (no console watches the screen being drawn), plain text for
  // window 1 (printable characters, CR, LF and whole colour and
  // cursor-forward sequences) and its colour changes are kept back, and
  // laid onto the cells only when something looks at the screen; then what
  // scrolled away unseen is never drawn, only its colours and column
  // followed. What the screen shows and tells is
  // always what writing every byte at once would have made.
  void SetLazy(bool lazy);

 private:
  static int Offset(int row, int col) { return ((row - 1) * kColumns + (col - 1)) * 2; }
  Window& Current() { return windows_[current_ - 1]; }
  void PutChar(std::uint8_t c);
  void LineFeed();
  void Tab();
  void ScrollUp();
  void BlankRows(int first, int last);
  bool Keeps(std::string_view text) const;
  void Keep(std::string_view text);
  void Settle() const { const_cast<LocalScreen*>(this)->LayOut(); }
  void LayOut();
  std::size_t FoldPoint() const;
  void Fold(std::size_t at);
  std::uint8_t FoldColours(std::string_view unseen, std::uint8_t attribute);
  std::uint8_t SgrResult(std::uint8_t attribute, std::string_view sequence);

  std::array<std::uint8_t, kBytes> cells_{};
  BellHook bell_ = nullptr;
  ScrollHook scrolledOff_;
  std::array<Window, 2> windows_;
  int current_ = 1;
  SequenceFramer sequence_;
  std::unique_ptr<LocalAnsi> ansi_;  // made at the first sequence
  // Kept back while lazy: text for window 1 and the colour changes made
  // between its bytes (before the byte at `at`); and, once text that
  // scrolls away unseen has been folded away, the attribute and column it
  // left, with the cursor on the window's last row.
  struct KeptColour {
    std::size_t at;
    int fg, bg;
  };
  bool lazy_ = false;
  RowsDrawer statusDraw_ = nullptr;  // waiting for a look
  std::string kept_;
  std::vector<KeptColour> keptColours_;
  bool folded_ = false;
  std::uint8_t foldedAttribute_ = 0x07;
  int foldedCol_ = 1;
  bool aside_ = false;  // working out a colour sequence's effect
  struct SgrAnswers {
    std::string sequence;
    std::array<std::int16_t, 256> to;  // by attribute before; -1 not known yet
  };
  std::vector<SgrAnswers> sgrResults_;
};

// The local screen of the current session (door/session.h).
LocalScreen& Screen();

}  // namespace door

#endif  // BOARDFOLIO_DOOR_LOCAL_SCREEN_H_
