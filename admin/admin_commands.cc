// The command table of bfolio-admin, its help, and the run of one command.
#include "admin/admin_commands.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "admin/command_context.h"
#include "admin/command_line.h"
#include "admin/upkeep_commands.h"
#include "admin/view_commands.h"
#include "door/text.h"

namespace admin {
namespace {

constexpr const char* kVersion = "2.1a";

// the command line ---------------------------------------------------------

struct Command {
  const char* name;
  const char* operands;  // after the name and options in the usage line
  const char* summary;   // at most 56 columns, for the command table
  std::vector<OptionSpec> options;
  // Null for help alone. RunAdmin tests for it and turns to HelpCommand, so the call through this
  // pointer is not reached with null.
  int (*run)(Context&);
};

// Built on the first call and kept until the program ends, so the pointers FindCommand and
// OptionsOfCommand give out stay valid. The order here is the order in the help.
const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"list",
       "",
       "one line per board: number, name, telephone, address",
       {{"--stale", nullptr, "DAYS", "only the boards that have not answered for DAYS"}},
       List},
      {"show", "N", "every field of board N", {}, Show},
      {"export",
       "",
       "the list as syncterm.lst (the default), CSV, JSON or a web site",
       {{"--format", nullptr, "FORMAT", "syncterm (the default), csv, json or html"},
        {"--output", "-o", "PATH", "write PATH (- stdout); for html the site's folder"}},
       Export},
      {"import",
       "FILE",
       "adds the boards of a syncterm.lst, CSV or JSON file (- stdin)",
       {{"--update", nullptr, nullptr, "change the boards already listed, not skip them"}},
       Import},
      {"verify", "", "checks numbers, empty and partial records, adverts", {}, Verify},
      {"repair", "", "mends what verify finds, after a dated backup", {}, Repair},
      {"log", "", "shows BFOLIO.LOG, who changed what", {}, ShowLog},
      {"probe",
       "",
       "which boards answer at their internet address",
       {{"--timeout", nullptr, "S", "seconds each board has to answer (5)"},
        {"--parallel", nullptr, "N", "boards probed at once (32)"},
        {"--format", nullptr, "FORMAT", "text (the default), tsv or json"}},
       Probe},
      {"prune",
       "",
       "deletes the boards that have not answered for DAYS",
       {{"--stale", nullptr, "DAYS", "the boards to delete: not answered for DAYS"},
        {"--yes", nullptr, nullptr, "delete them; without it, only list them"}},
       Prune},
      {"share", "", "one exchange of the shared directory (BFOLIO.FTN)", {}, Share},
      {"help", "[COMMAND]", "this help, or a command's", {}, nullptr},
  };
  return commands;
}

const Command* FindCommand(std::string_view name) {
  for (const Command& k : Commands())
    if (name == k.name) return &k;
  return nullptr;
}

// Handed to ParseCommandLine as a function, so that the options accepted depend on the command
// named. Null means there is no such command; a command without options gives an empty list
// instead.
const std::vector<OptionSpec>* OptionsOfCommand(std::string_view name) {
  const Command* k = FindCommand(name);
  return k ? &k->options : nullptr;
}

// "  -o, --output FILE   what it does", the help column at 26.
std::string OptionLine(const OptionSpec& o) {
  // An option without a short name gets four blanks in its place, so the long names line up. "
  // -o, --output PATH" is 19 characters and is padded to 26; a left part over 24 pushes the help
  // text right, still two blanks away.
  std::string left = std::string("  ") + (o.shortName ? std::string(o.shortName) + ", " : "    ") +
                     o.longName + (o.value ? std::string(" ") + o.value : "");
  left.resize(std::max<std::size_t>(left.size() + 2, 26), ' ');
  return left + o.help + "\n";
}

// "export [--format FORMAT] [-o FILE]", or "[OPTIONS]" where they would
// not fit the line.
std::string UsageOf(const Command& k) {
  std::string usage = k.name;
  for (const OptionSpec& o : k.options)
    usage += std::string(" [") + (o.shortName ? o.shortName : o.longName) +
             (o.value ? std::string(" ") + o.value : "") + "]";
  // For probe the three options bring the line to 52 characters, over the 48, so it becomes "probe
  // [OPTIONS]"; export's two make 34 and are written out.
  if (usage.size() + std::strlen(k.operands) > 48) usage = k.name + std::string(" [OPTIONS]");
  return *k.operands ? usage + " " + k.operands : usage;
}

std::string Help() {
  std::string text =
      "Usage: bfolio-admin [-d DIR] COMMAND [OPTIONS] [ARGUMENTS]\n"
      "The sysop's tool for a Boardfolio door directory (DIR, else the current one).\n\n"
      "Commands:\n";
  for (const Command& k : Commands()) {
    std::string name = std::string("  ") + k.name;
    // resize cuts as well as pads: a command name of more than ten letters would lose its end
    // here.
    name.resize(12, ' ');
    text += name + k.summary + "\n";
  }
  text += "\nOptions:\n";
  for (const OptionSpec& o : GlobalOptions()) text += OptionLine(o);
  return text +
         "\n\"bfolio-admin COMMAND --help\" tells a command's options. Options and\n"
         "arguments go in any order; \"--\" ends the options. import and repair hold\n"
         "the list's lock; every error names the bad value.\n"
         "Exit status: 0 done, 1 an error or a finding, 2 a bad command line.\n";
}

std::string CommandHelp(const Command& k) {
  std::string text = "Usage: bfolio-admin [-d DIR] " + UsageOf(k) + "\n";
  // The table's summary becomes a sentence: its first letter is raised and a full stop added. It
  // must not be empty, as summary + 1 steps over that letter.
  text += std::string(1, door::UpperChar(k.summary[0])) + (k.summary + 1) + ".\n";
  if (!k.options.empty()) text += "\nOptions:\n";
  for (const OptionSpec& o : k.options) text += OptionLine(o);
  return text;
}

// help [COMMAND]: the tool's help or a command's.
int HelpCommand(const CommandLine& line, std::ostream& out, std::ostream& err) {
  if (line.operands.empty()) {
    out << Help();
    return kExitOk;
  }
  const Command* k = FindCommand(line.operands[0]);
  if (!k) {
    err << "bfolio-admin: Unknown command \"" << line.operands[0]
        << "\"; see bfolio-admin --help\n";
    return kExitUsage;
  }
  out << CommandHelp(*k);
  return kExitOk;
}

}  // namespace

int RunAdmin(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CommandLine line;
  std::string error;
  if (!ParseCommandLine(args, OptionsOfCommand, &line, &error)) {
    err << "bfolio-admin: " << error << "\n";
    return kExitUsage;
  }
  if (line.version) {
    out << "bfolio-admin (Boardfolio) " << kVersion << "\n";
    return kExitOk;
  }
  const Command* command = line.command.empty() ? nullptr : FindCommand(line.command);
  // "list --help" shows the help of list. "help list" and a bare "--help" both go to HelpCommand,
  // which finds the operand list in the first case and none in the second, and so prints the whole
  // help.
  if (line.help || (command && !command->run)) {
    if (line.help && command && command->run) {
      out << CommandHelp(*command);
      return kExitOk;
    }
    return HelpCommand(line, out, err);
  }
  if (!command) {
    // With no command at all the help goes to the error stream with status 2, unlike a requested
    // help, which is output with status 0.
    err << Help();
    return kExitUsage;
  }
  Context c{line, line.operands, out, err, ""};
  if (!line.dir.empty()) {
    // Taken before the chdir below, since afterwards the starting directory could no longer be
    // asked for. If getcwd fails, startDir stays empty and the way back is skipped.
    char here[4096];
    if (::getcwd(here, sizeof here)) c.startDir = here;
  }
  if (!line.dir.empty() && ::chdir(line.dir.c_str()) != 0)
    return Fail(c, "Cannot use the door directory \"" + line.dir + "\": " + std::strerror(errno));
  const int status = command->run(c);
  // The working directory belongs to the whole process, so a caller that runs several commands in
  // turn, as the tests do, needs it put back. The command's status is returned whether or not that
  // succeeds.
  if (!c.startDir.empty() && ::chdir(c.startDir.c_str()) != 0) c.startDir.clear();
  return status;
}

}  // namespace admin
