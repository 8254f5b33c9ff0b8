// The ANSI escape sequences that shown files and advertisements carry, as
// they reach the sysop's local screen: libvterm's terminal state reads each
// sequence (colours, cursor moves and saves, erases, scrolling, inserts and
// deletes) and its callbacks act on the window's cells, cursor and
// attribute, so that the sysop sees what an ANSI caller sees. Text itself
// never passes through here: code page 437 characters and the control
// characters keep the local screen's own rules.
#ifndef BOARDFOLIO_DOOR_LOCAL_ANSI_H_
#define BOARDFOLIO_DOOR_LOCAL_ANSI_H_

#include <memory>
#include <string>
#include <string_view>

namespace door {

class LocalScreen;

// Where an escape sequence ends (ECMA-48 framing only); the interpretation
// is libvterm's.
class SequenceFramer {
 public:
  // Takes one byte of a sequence begun with ESC (the ESC included); true
  // when it ended the sequence.
  bool Take(unsigned char c);
  bool Open() const { return !bytes_.empty(); }
  const std::string& Bytes() const { return bytes_; }
  void Clear();

 private:
  enum class Kind { kStart, kEscape, kCsi, kString, kStringEscape };
  Kind kind_ = Kind::kStart;
  std::string bytes_;
};

class LocalAnsi {
 public:
  LocalAnsi();
  ~LocalAnsi();
  LocalAnsi(const LocalAnsi&) = delete;
  LocalAnsi& operator=(const LocalAnsi&) = delete;

  // Acts on `screen`'s current window with one whole sequence.
  void Apply(LocalScreen& screen, std::string_view sequence);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace door

#endif  // BOARDFOLIO_DOOR_LOCAL_ANSI_H_
