// bfolio-admin's command line, read as Unix tools read theirs: options
// before or after the operands, "--name value" and "--name=value", a short
// option's value after it or joined to it ("-o FILE", "-oFILE"), "--"
// ending the options, "-" an operand (standard input or output). The
// global options (-d/--dir DIR, -h/--help, --version) stand anywhere; the
// first operand names the subcommand, whose own options may only follow it.
#ifndef BOARDFOLIO_ADMIN_COMMAND_LINE_H_
#define BOARDFOLIO_ADMIN_COMMAND_LINE_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace admin {

struct OptionSpec {
  const char* longName;   // "--format"
  const char* shortName;  // "-o", or nullptr
  const char* value;      // what the help calls its value ("FILE"), nullptr for a flag
  const char* help;       // one line for the subcommand's --help
};

// A subcommand's options, nullptr for a name that is no subcommand.
using OptionsOf = const std::vector<OptionSpec>* (*)(std::string_view command);

struct CommandLine {
  std::string command;  // "" when none was given
  std::string dir;      // -d, "" when not given
  bool help = false;
  bool version = false;
  // Options by their long name, in the order given ("" for a flag).
  std::vector<std::pair<std::string, std::string>> options;
  std::vector<std::string> operands;  // after the subcommand's name

  // The last value given for an option, else `fallback`.
  std::string Value(std::string_view longName, const std::string& fallback) const;
  bool Has(std::string_view longName) const;
};

// -d/--dir, -h/--help and --version, for the tool's help.
const std::vector<OptionSpec>& GlobalOptions();

// False with *error naming the word that will not do, for example
//   Unknown option "--colour" for export
//   Option --format needs a value
bool ParseCommandLine(const std::vector<std::string>& args, OptionsOf optionsOf, CommandLine* line,
                      std::string* error);

}  // namespace admin

#endif  // BOARDFOLIO_ADMIN_COMMAND_LINE_H_
