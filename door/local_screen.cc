// The local text screen: window writes, scrolling and the control
// characters, all on the 4000-byte cell array.
#include "door/local_screen.h"

#include <algorithm>
#include <cstring>

namespace door {

namespace {

constexpr int kTabWidth = 8;
constexpr std::size_t kLongestSequence = 256;  // longer: not a sequence, dropped
constexpr std::uint8_t kEscape = 0x1B;

}  // namespace

LocalScreen::LocalScreen() {
  windows_[1].top = 24;
  windows_[1].bottom = 25;
  BlankRows(1, kRows);
}

void LocalScreen::SelectWindow(int n) {
  if (n == 1 || n == 2) current_ = n;
}

void LocalScreen::SetAttribute(int fg, int bg) {
  if (fg < 0 || fg > 31 || bg < 0 || bg > 15) return;
  int attribute = bg * 16 + (fg & 15);
  if (fg >= 16) attribute |= 0x80;
  Current().attribute = static_cast<std::uint8_t>(attribute & 0xFF);
}

void LocalScreen::Write(std::string_view text) {
  for (char ch : text) {
    auto c = static_cast<std::uint8_t>(ch);
    if (sequence_.Open() || c == kEscape) {
      if (sequence_.Take(c)) {
        if (!ansi_) ansi_ = std::make_unique<LocalAnsi>();
        ansi_->Apply(*this, sequence_.Bytes());
        sequence_.Clear();
      } else if (sequence_.Bytes().size() > kLongestSequence) {
        sequence_.Clear();
      }
      continue;
    }
    Window& w = Current();
    switch (c) {
      case '\r':
        w.col = 1;
        break;
      case '\n':
        LineFeed();
        break;
      case '\b':
        w.col = std::max(1, std::min(w.col, kColumns) - 1);
        break;
      case '\t':
        Tab();
        break;
      case '\a':
        if (bell_) bell_();
        break;
      case '\f':
        ClearWindow();
        break;
      default:
        PutChar(c);
    }
  }
}

void LocalScreen::PutChar(std::uint8_t c) {
  Window& w = Current();
  if (w.col > kColumns) {
    w.col = 1;
    LineFeed();
  }
  int at = Offset(w.top + w.row - 1, w.col);
  cells_[at] = c;
  cells_[at + 1] = w.attribute;
  ++w.col;
}

void LocalScreen::LineFeed() {
  Window& w = Current();
  if (w.top + w.row - 1 < w.bottom) {
    ++w.row;
  } else {
    ScrollUp();
  }
}

void LocalScreen::Tab() {
  Window& w = Current();
  int next = ((w.col - 1) / kTabWidth + 1) * kTabWidth + 1;
  if (next > kColumns) {
    w.col = 1;
    LineFeed();
  } else {
    w.col = next;
  }
}

void LocalScreen::ScrollUp() {
  const Window& w = Current();
  std::uint8_t* base = cells_.data();
  if (scrolledOff_) scrolledOff_(base + Offset(w.top, 1));
  std::memmove(base + Offset(w.top, 1), base + Offset(w.top + 1, 1),
               static_cast<std::size_t>(Offset(w.bottom, 1) - Offset(w.top, 1)));
  BlankRows(w.bottom, w.bottom);
}

// Blanks take the current window's attribute, as a PC scroll or clear does.
void LocalScreen::BlankRows(int first, int last) {
  std::uint8_t attribute = Current().attribute;
  for (int at = Offset(first, 1); at < Offset(last + 1, 1); at += 2) {
    cells_[at] = ' ';
    cells_[at + 1] = attribute;
  }
}

void LocalScreen::ClearWindow() {
  Window& w = Current();
  BlankRows(w.top, w.bottom);
  w.row = 1;
  w.col = 1;
}

void LocalScreen::MoveCursor(int row, int col) {
  Window& w = Current();
  w.row = std::clamp(row, 1, w.bottom - w.top + 1);
  w.col = std::clamp(col, 1, kColumns);
}

}  // namespace door
