// The local text screen: window writes, scrolling and the control
// characters, all on the 4000-byte cell array.
#include "door/local_screen.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace door {

namespace {

constexpr int kTabWidth = 8;
constexpr std::size_t kLongestSequence = 256;  // longer: not a sequence, dropped
constexpr std::uint8_t kEscape = 0x1B;
// Kept back no further than this; then laid out.
constexpr std::size_t kMostKept = 64 * 1024;
// Line feeds laid out in full when text is laid out: twice a window's
// height, so that every row left on the screen was scrolled in and written
// by them, wherever the cursor stood before.
constexpr long kFreshLines = 2 * 25;
constexpr std::size_t kSgrKept = 32;  // colour sequences whose effects are kept

// The first byte from `at` on below 0x20 (a control character or ESC),
// text.size() when there is none; eight bytes at a time.
std::size_t NextControl(std::string_view text, std::size_t at) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, sizeof word);
    if (((word - kOnes * 0x20) & ~word & kHighs) != 0) break;  // a byte below 0x20
  }
  while (at < text.size() && static_cast<std::uint8_t>(text[at]) >= 0x20) ++at;
  return at;
}

// The length of a whole colour sequence (ESC [ digits and ; m) at the start
// of `text`, 0 when there is none.
std::size_t ColourSequence(std::string_view text) {
  if (text.size() < 3 || text[1] != '[') return 0;
  for (std::size_t i = 2; i < text.size(); ++i) {
    const char c = text[i];
    if (c == 'm') return i + 1;
    if ((c < '0' || c > '9') && c != ';') return 0;
  }
  return 0;
}

}  // namespace

LocalScreen::LocalScreen() {
  windows_[1].top = 24;
  windows_[1].bottom = 25;
  BlankRows(1, kRows);
}

void LocalScreen::SelectWindow(int n) {
  if (n != current_) Settle();
  if (n == 1 || n == 2) current_ = n;
}

void LocalScreen::SetAttribute(int fg, int bg) {
  if (fg < 0 || fg > 31 || bg < 0 || bg > 15) return;
  if (!kept_.empty()) {
    kept_.push_back({"", fg, bg});
    return;
  }
  int attribute = bg * 16 + (fg & 15);
  if (fg >= 16) attribute |= 0x80;
  Current().attribute = static_cast<std::uint8_t>(attribute & 0xFF);
}

void LocalScreen::Write(std::string_view text) {
  if (Keeps(text)) return Keep(text);
  Settle();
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
  Settle();
  Window& w = Current();
  BlankRows(w.top, w.bottom);
  w.row = 1;
  w.col = 1;
}

void LocalScreen::MoveCursor(int row, int col) {
  Settle();
  Window& w = Current();
  w.row = std::clamp(row, 1, w.bottom - w.top + 1);
  w.col = std::clamp(col, 1, kColumns);
}

void LocalScreen::SetLazy(bool lazy) {
  Settle();
  lazy_ = lazy;
}

// Text that can wait: window 1 while lazy with nobody told of bells or
// scrolled rows, and nothing in it but printable characters, CR, LF and
// whole colour sequences.
bool LocalScreen::Keeps(std::string_view text) const {
  if (!lazy_ || current_ != 1 || bell_ || scrolledOff_ || sequence_.Open()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    i = NextControl(text, i);
    if (i == text.size()) break;
    const auto c = static_cast<std::uint8_t>(text[i]);
    if (c >= 0x20 && c != kEscape) continue;
    if (c == '\r' || c == '\n') continue;
    if (c != kEscape) return false;
    const std::size_t length = ColourSequence(text.substr(i));
    if (length == 0) return false;
    i += length - 1;
  }
  return true;
}

void LocalScreen::Keep(std::string_view text) {
  if (kept_.empty() || kept_.back().fg != -1) kept_.push_back({});
  kept_.back().text.append(text);
  keptBytes_ += text.size();
  for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1))
    ++keptLines_;
  if (keptBytes_ > kMostKept) LayOut();
}

// Lays out what was kept: up to the last kFreshLines line feeds only the
// colours and the cursor's column are followed, the rest is written.
void LocalScreen::DrawStatus(RowsDrawer draw) {
  statusDraw_ = draw;
  if (!lazy_) Settle();
}

void LocalScreen::LayOut() {
  if (RowsDrawer draw = std::exchange(statusDraw_, nullptr)) draw(StatusRows());
  if (kept_.empty()) return;
  std::vector<Kept> kept;
  kept.swap(kept_);
  long unseen = keptLines_ - kFreshLines;
  keptBytes_ = 0;
  keptLines_ = 0;
  const bool lazy = std::exchange(lazy_, false);
  Window& w = windows_[0];
  int col = w.col;
  for (const Kept& k : kept) {
    if (k.fg != -1) {
      SetAttribute(k.fg, k.bg);
      continue;
    }
    std::string_view text = k.text;
    while (unseen > 0 && !text.empty()) {
      const std::size_t feed = text.find('\n');
      const std::size_t end = feed == std::string_view::npos ? text.size() : feed + 1;
      FollowUnseen(text.substr(0, end), &col);
      text.remove_prefix(end);
      if (feed != std::string_view::npos && --unseen == 0) {
        // What follows scrolls every row it finds away: the row it starts
        // on does not matter, the column does.
        w.row = w.bottom - w.top + 1;
        w.col = col;
      }
    }
    if (!text.empty()) Write(text);
  }
  lazy_ = lazy;
}

// Text that will scroll away unseen: its colour sequences set the
// attribute, and the characters after its last CR move the column (a wrap
// pending at 81).
void LocalScreen::FollowUnseen(std::string_view text, int* col) {
  Window& w = windows_[0];
  for (std::size_t at = text.find(static_cast<char>(kEscape)); at != std::string_view::npos;
       at = text.find(static_cast<char>(kEscape), at + 1)) {
    const std::size_t length = ColourSequence(text.substr(at));
    w.attribute = SgrResult(w.attribute, text.substr(at, length));
  }
  if (const std::size_t cr = text.rfind('\r'); cr != std::string_view::npos) {
    *col = 1;
    text.remove_prefix(cr + 1);
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == static_cast<char>(kEscape)) {
      i += ColourSequence(text.substr(i)) - 1;
    } else if (text[i] != '\n') {
      *col = *col > kColumns ? 2 : *col + 1;
    }
  }
}

// What a colour sequence makes of an attribute, as libvterm reads it; the
// answers are kept, as a shown file repeats a few sequences many times.
std::uint8_t LocalScreen::SgrResult(std::uint8_t attribute, std::string_view sequence) {
  auto known = std::find_if(sgrResults_.begin(), sgrResults_.end(),
                            [&](const SgrAnswers& a) { return a.sequence == sequence; });
  if (known == sgrResults_.end()) {
    if (sgrResults_.size() >= kSgrKept) sgrResults_.erase(sgrResults_.begin());
    known = sgrResults_.insert(sgrResults_.end(), SgrAnswers{std::string(sequence), {}});
    known->to.fill(-1);
  }
  if (known->to[attribute] < 0) {
    if (!ansi_) ansi_ = std::make_unique<LocalAnsi>();
    Window& w = windows_[0];
    const Window saved = w;
    w.attribute = attribute;
    ansi_->Apply(*this, sequence);
    known->to[attribute] = w.attribute;
    w = saved;
  }
  return static_cast<std::uint8_t>(known->to[attribute]);
}

}  // namespace door
