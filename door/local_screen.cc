// The local text screen: window writes, scrolling and the control
// characters, all on the 4000-byte cell array.
#include "door/local_screen.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "door/byte_scan.h"

namespace door {

namespace {

constexpr int kTabWidth = 8;
constexpr std::size_t kLongestSequence = 256;  // longer: not a sequence, dropped
constexpr std::uint8_t kEscape = 0x1B;
// Kept back no further than this; then what will scroll away unseen is
// folded away, or, short of line feeds, all of it laid out.
constexpr std::size_t kMostKept = 64 * 1024;
// Line feeds laid out in full when text is laid out: twice a window's
// height, so that every row left on the screen was scrolled in and written
// by them, wherever the cursor stood before.
constexpr long kFreshLines = 2 * 25;
constexpr std::size_t kSgrKept = 32;  // colour sequences whose effects are kept

// fg 16-31: the blinking form of fg - 16.
std::uint8_t AttributeOf(int fg, int bg) {
  int attribute = bg * 16 + (fg & 15);
  if (fg >= 16) attribute |= 0x80;
  return static_cast<std::uint8_t>(attribute & 0xFF);
}

// A colour sequence that begins with a reset ("ESC[m", "ESC[0;36m") leaves
// the same attribute whatever came before it.
bool Resets(std::string_view sequence) {
  return sequence == "\x1b[m" || sequence.starts_with("\x1b[0;") || sequence == "\x1b[0m";
}

// Where a cursor-forward sequence leaves the column, as the terminal moves
// it: to the last column at most; one that cannot move keeps a pending
// wrap.
int Forward(int col, int columns) {
  const int from = std::min(col, LocalScreen::kColumns);
  const int to = std::min(from + columns, LocalScreen::kColumns);
  return to == from ? col : to;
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
    keptColours_.push_back({kept_.size(), fg, bg});
    return;
  }
  Current().attribute = AttributeOf(fg, bg);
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
// whole colour and cursor-forward sequences.
bool LocalScreen::Keeps(std::string_view text) const {
  if (!lazy_ || current_ != 1 || bell_ || scrolledOff_ || sequence_.Open()) return false;
  return PlainText(text);
}

void LocalScreen::Keep(std::string_view text) {
  kept_.append(text);
  if (kept_.size() <= kMostKept) return;
  if (const std::size_t at = FoldPoint(); at != std::string::npos) return Fold(at);
  LayOut();
}

// Where the text that will scroll away unseen ends: after the line feed
// that leaves kFreshLines of them kept; npos when there are not so many.
std::size_t LocalScreen::FoldPoint() const {
  std::size_t end = kept_.size();
  for (long n = 0; n <= kFreshLines; ++n) {
    const void* feed = memrchr(kept_.data(), '\n', end);
    if (feed == nullptr) return std::string::npos;
    end = static_cast<std::size_t>(static_cast<const char*>(feed) - kept_.data());
  }
  return end + 1;
}

// Drops the kept text before `at`, which the line feeds after it scroll
// away unseen, keeping only the attribute and the column it leaves.
void LocalScreen::Fold(std::size_t at) {
  const std::string_view unseen(kept_.data(), at);
  const Window& w = windows_[0];
  std::uint8_t attribute = folded_ ? foldedAttribute_ : w.attribute;
  int col = folded_ ? foldedCol_ : w.col;
  // The last colour change in it sets the attribute whatever came before.
  auto fresh = std::find_if(keptColours_.begin(), keptColours_.end(),
                            [at](const KeptColour& c) { return c.at > at; });
  std::size_t from = 0;
  if (fresh != keptColours_.begin()) {
    const KeptColour& last = fresh[-1];
    attribute = AttributeOf(last.fg, last.bg);
    from = last.at;
  }
  foldedAttribute_ = FoldColours(unseen.substr(from), attribute);
  // The characters and cursor moves after its last CR move the column (a
  // wrap pending at 81).
  from = 0;
  if (const void* cr = memrchr(unseen.data(), '\r', unseen.size())) {
    col = 1;
    from = static_cast<std::size_t>(static_cast<const char*>(cr) - unseen.data()) + 1;
  }
  for (std::size_t i = from; i < unseen.size(); ++i) {
    if (unseen[i] == static_cast<char>(kEscape)) {
      int columns = 0;
      if (const std::size_t length = ForwardSequence(unseen.substr(i), &columns)) {
        col = Forward(col, columns);
        i += length - 1;
      } else {
        i += ColourSequence(unseen.substr(i)) - 1;
      }
    } else if (unseen[i] != '\n') {
      col = col > kColumns ? 2 : col + 1;
    }
  }
  foldedCol_ = col;
  folded_ = true;
  keptColours_.erase(keptColours_.begin(), fresh);
  for (KeptColour& c : keptColours_) c.at -= at;
  kept_.erase(0, at);
}

// The attribute that the colour sequences of `text` leave, from the last
// one that resets it on.
std::uint8_t LocalScreen::FoldColours(std::string_view text, std::uint8_t attribute) {
  std::size_t from = 0;
  for (std::size_t end = text.size(); end > 0;) {
    const void* escape = memrchr(text.data(), kEscape, end);
    if (escape == nullptr) break;
    end = static_cast<std::size_t>(static_cast<const char*>(escape) - text.data());
    if (Resets(text.substr(end, ColourSequence(text.substr(end))))) {
      from = end;
      break;
    }
  }
  for (std::size_t at = text.find(static_cast<char>(kEscape), from); at != std::string_view::npos;
       at = text.find(static_cast<char>(kEscape), at + 1)) {
    if (const std::size_t length = ColourSequence(text.substr(at)))
      attribute = SgrResult(attribute, text.substr(at, length));
  }
  return attribute;
}

void LocalScreen::DrawStatus(RowsDrawer draw) {
  statusDraw_ = draw;
  if (!lazy_) Settle();
}

// Lays out what was kept: what scrolls away unseen is folded first, the
// rest is written.
void LocalScreen::LayOut() {
  if (aside_) return;
  if (RowsDrawer draw = std::exchange(statusDraw_, nullptr)) draw(StatusRows());
  if (kept_.empty()) return;
  if (const std::size_t at = FoldPoint(); at != std::string::npos) Fold(at);
  std::string kept;
  kept.swap(kept_);
  std::vector<KeptColour> colours;
  colours.swap(keptColours_);
  const bool lazy = std::exchange(lazy_, false);
  if (std::exchange(folded_, false)) {
    // What follows scrolls every row it finds away: the row it starts on
    // does not matter, the column does.
    Window& w = windows_[0];
    w.attribute = foldedAttribute_;
    w.row = w.bottom - w.top + 1;
    w.col = foldedCol_;
  }
  std::size_t from = 0;
  for (const KeptColour& c : colours) {
    Write(std::string_view(kept).substr(from, c.at - from));
    from = c.at;
    SetAttribute(c.fg, c.bg);
  }
  Write(std::string_view(kept).substr(from));
  lazy_ = lazy;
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
    // Asked while text is still kept: it stays kept, as a colour sequence
    // touches no cell.
    const bool aside = std::exchange(aside_, true);
    ansi_->Apply(*this, sequence);
    aside_ = aside;
    known->to[attribute] = w.attribute;
    w = saved;
  }
  return static_cast<std::uint8_t>(known->to[attribute]);
}

}  // namespace door
