// What each program says of itself on --help and --version, before it
// touches a file or the line.
#ifndef BOARDFOLIO_DOOR_PROGRAM_INFO_H_
#define BOARDFOLIO_DOOR_PROGRAM_INFO_H_

#include <string_view>

namespace door {

inline constexpr const char* kDoorUsage = "CONFIG [WORDS]";

struct ProgramInfo {
  const char* name;     // the command, "bfolio19"
  const char* version;  // "2.1a"
  const char* usage;    // the arguments, after the name
  const char* summary;  // what it does
  bool doorProgram;     // the door's words and how a host runs it follow
};

// With --help or --version as the only argument: prints the usage line and
// summary, or the name and version, on standard output and exits with 0.
// Any other command line returns.
// Either way the info's name becomes CommandName.
void AnswerHelpOrVersion(int argc, char** argv, const ProgramInfo& info);
// The running program's command ("bfolio19"), as its log lines begin;
// "door" before AnswerHelpOrVersion.
const char* CommandName();
// One line for the host's log on standard error: "<command>: <text>".
void LogLine(std::string_view text);

}  // namespace door

#endif  // BOARDFOLIO_DOOR_PROGRAM_INFO_H_
