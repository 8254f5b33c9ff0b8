// The advertisement screen filter: a walk over the bytes that copies text
// and the allowed escape sequences and drops the rest. Sequences are read
// the way a terminal reads them (ECMA-48, with ANSI.SYS's quoted strings in
// a key redefinition), so that nothing dropped leaves a half a terminal
// would still act on: a sequence broken by a control character or a byte
// that cannot be in it loses its introducer, and what follows is text.
#include "common/advert_screen.h"

#include "common/bbs_record.h"
#include "door/output.h"

namespace bbs {
namespace {

constexpr char kEsc = 0x1b;
constexpr char kBell = 0x07;
constexpr char kEndOfText = 0x1a;  // DOS text ends at Ctrl-Z

// Controls a screen never needs: ENQ (the terminal sends its answerback
// message) and the shifts to and from the G1 character set, which would
// leave the viewer's terminal drawing the wrong characters. The other C0
// controls are code page 437 characters to a BBS terminal, or nothing.
constexpr std::string_view kDroppedControls = "\x05\x0e\x0f";

// Final bytes of the CSI sequences kept: cursor movement (CUU, CUD, CUF,
// CUB, CNL, CPL, CHA, CUP, HVP, VPA), erasing (ED, EL), SGR, and the cursor
// save and restore of ANSI.SYS.
constexpr std::string_view kKeptCsiFinals = "ABCDEFGHfdJKmsu";
// Parameter bytes a kept CSI may hold: numbers and their separators, never
// a private marker (< = > ?).
constexpr std::string_view kKeptCsiParameters = "0123456789;:";
constexpr std::size_t kLongestKeptCsi = 64;

// Two-byte sequences kept: DEC cursor save and restore, index, next line
// and reverse index.
constexpr std::string_view kKeptEscFinals = "78DEM";
// ESC and one of these opens a control string (DCS, SOS, OSC, PM, APC) that
// runs to ST (ESC \) or BEL; it goes whole.
constexpr std::string_view kStringOpeners = "PX]^_";

bool In(std::string_view set, char c) {
  return set.find(c) != std::string_view::npos;
}

bool Between(char c, int low, int high) {
  auto u = static_cast<unsigned char>(c);
  return u >= low && u <= high;
}

struct Sequence {
  std::size_t end;  // index after the last byte read as part of it
  bool keep;
};

// raw[start] is the ESC of "ESC [".
Sequence ReadCsi(std::string_view raw, std::size_t start) {
  bool plain = true;  // only kept parameter bytes so far
  std::size_t i = start + 2;
  while (i < raw.size()) {
    char c = raw[i];
    if (c == '"' || c == '\'') {  // ANSI.SYS: a string inside the parameters
      std::size_t close = raw.find(c, i + 1);
      if (close == std::string_view::npos) return {raw.size(), false};
      plain = false;
      i = close + 1;
    } else if (Between(c, 0x30, 0x3f) || Between(c, 0x20, 0x2f)) {
      plain = plain && In(kKeptCsiParameters, c);
      ++i;
    } else if (Between(c, 0x40, 0x7e)) {
      bool keep = plain && In(kKeptCsiFinals, c) && i + 1 - start <= kLongestKeptCsi;
      return {i + 1, keep};
    } else {
      return {i, false};  // broken off: what follows is read afresh
    }
  }
  return {raw.size(), false};
}

Sequence ReadControlString(std::string_view raw, std::size_t start) {
  for (std::size_t i = start + 2; i < raw.size(); ++i) {
    if (raw[i] == kBell) return {i + 1, false};
    if (raw[i] == kEsc && i + 1 < raw.size() && raw[i + 1] == '\\') return {i + 2, false};
  }
  return {raw.size(), false};
}

// raw[start] is an ESC.
Sequence ReadEscape(std::string_view raw, std::size_t start) {
  if (start + 1 >= raw.size()) return {raw.size(), false};
  char next = raw[start + 1];
  if (next == '[') return ReadCsi(raw, start);
  if (In(kStringOpeners, next)) return ReadControlString(raw, start);
  if (Between(next, 0x20, 0x2f)) {  // intermediates, then one final byte
    std::size_t i = start + 1;
    while (i < raw.size() && Between(raw[i], 0x20, 0x2f)) ++i;
    if (i < raw.size() && Between(raw[i], 0x30, 0x7e)) ++i;
    return {i, false};
  }
  if (Between(next, 0x30, 0x7e)) return {start + 2, In(kKeptEscFinals, next)};
  return {start + 1, false};  // a lone ESC before a control or a high byte
}

}  // namespace

std::string SafeScreen(std::string_view raw) {
  raw = raw.substr(0, raw.find(kEndOfText));
  std::string out;
  out.reserve(raw.size());
  std::size_t i = 0;
  while (i < raw.size()) {
    char c = raw[i];
    if (c == kEsc) {
      Sequence sequence = ReadEscape(raw, i);
      if (sequence.keep) out.append(raw.substr(i, sequence.end - i));
      i = sequence.end;
      continue;
    }
    if (!In(kDroppedControls, c)) out += c;
    ++i;
  }
  return out;
}

void ShowAdvert(long position) {
  door::ShowFileFiltered(AdvertName(position), {.pause = true, .waitAtEnd = true}, SafeScreen);
}

}  // namespace bbs
