// The door's command line: the configuration file name, then option words
// (IRQ=n, ADDR=&Hhhh, PS2, LOCKED:rate, a drop-file type word, NETWORK).
#ifndef BOARDFOLIO_DOOR_COMMAND_LINE_H_
#define BOARDFOLIO_DOOR_COMMAND_LINE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "door/drop_kind.h"

namespace door {

struct CommandLine {
  std::string configFile;               // as typed (a Linux path keeps its case)
  std::string configFileUpper;          // as the messages show it
  std::string tail;                     // upper-cased, option words removed, trimmed
  DropKind dropType = DropKind::kNone;  // the last type word found
  int irq = 0;
  int address = 0;
  bool ps2 = false;
  std::int32_t lockedRate = 0;
  bool network = false;
};

// Parses the whole command line. The line is taken upper-cased with leading
// blanks removed; its first word is the configuration file name and each
// option word is searched in the rest (as a substring, in a fixed order) and
// removed with its trailing blank. False, with the start-up message in
// *error, when no configuration file name is given or it is only LOCAL.
bool ParseCommandLine(std::string_view line, CommandLine* parsed, std::string* error);

}  // namespace door

#endif  // BOARDFOLIO_DOOR_COMMAND_LINE_H_
