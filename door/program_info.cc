/*
 * Answers a lone --help or --version on standard output and ends the program, and prefixes log
 * lines on standard error with the program's name.
 */
#include "door/program_info.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace door {
namespace {

constexpr const char* kDoorWords =
    "CONFIG is the door configuration file (BFOLIO.CFG); WORDS are option words\n"
    "such as a drop-file type (DOORSYS, PCB121, PCB122, RBBS, WILDCAT, LOCAL),\n"
    "NETWORK, IRQ=n, ADDR=&Hhhh, PS2 or LOCKED:rate. The host runs the door\n"
    "through \"batrun BFOLIO.BAT\" in the door directory.\n";

// Holds the pointer from ProgramInfo, not a copy, so that name must outlive every later use.
const char* commandName = "door";

}  // namespace

const char* CommandName() {
  return commandName;
}

void LogLine(std::string_view text) {
  // The precision bounds the read, since a string_view need not end in NUL.
  std::fprintf(stderr, "%s: %.*s\n", commandName, static_cast<int>(text.size()), text.data());
}

void AnswerHelpOrVersion(int argc, char** argv, const ProgramInfo& info) {
  commandName = info.name;
  // With more arguments, even --help is left to the caller.
  if (argc != 2) return;
  const std::string_view word = argv[1];
  if (word == "--version") {
    std::printf("%s (Boardfolio) %s\n", info.name, info.version);
  } else if (word == "--help") {
    std::printf("usage: %s %s\n\n%s\n%s", info.name, info.usage, info.summary,
                info.doorProgram ? kDoorWords : "");
  } else {
    return;
  }
  std::fflush(stdout);
  std::exit(0);
}

}  // namespace door
