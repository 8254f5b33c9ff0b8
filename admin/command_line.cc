// One pass over the words, options looked up in the global table and then
// the subcommand's.
#include "admin/command_line.h"

namespace admin {
namespace {

const std::vector<OptionSpec> kGlobal = {
    {"--dir", "-d", "DIR", "the door directory (else the current one)"},
    {"--help", "-h", nullptr, "this help"},
    {"--version", nullptr, nullptr, "the program's name and version"},
};

// Accepts a null `specs`, which is what the parser passes until a subcommand is named; a
// subcommand's own option placed before it is therefore unknown.
const OptionSpec* Find(const std::vector<OptionSpec>* specs, std::string_view name) {
  if (!specs) return nullptr;
  for (const OptionSpec& s : *specs)
    if (name == s.longName || (s.shortName && name == s.shortName)) return &s;
  return nullptr;
}

// Goes by the long name, so "-d" and "--dir" end in the same place. A repeated --dir overwrites,
// while a subcommand's options pile up in order for Value to search.
void Store(const OptionSpec& known, const std::string& value, CommandLine* line) {
  const std::string_view name = known.longName;
  if (name == "--dir")
    line->dir = value;
  else if (name == "--help")
    line->help = true;
  else if (name == "--version")
    line->version = true;
  else
    line->options.emplace_back(known.longName, value);
}

}  // namespace

const std::vector<OptionSpec>& GlobalOptions() {
  return kGlobal;
}

std::string CommandLine::Value(std::string_view longName, const std::string& fallback) const {
  std::string value = fallback;
  // No early exit: a later match overwrites an earlier one.
  for (const auto& [name, v] : options)
    if (name == longName) value = v;
  return value;
}

bool CommandLine::Has(std::string_view longName) const {
  for (const auto& option : options)
    if (option.first == longName) return true;
  return false;
}

bool ParseCommandLine(const std::vector<std::string>& args, OptionsOf optionsOf, CommandLine* line,
                      std::string* error) {
  *line = CommandLine{};
  const std::vector<OptionSpec>* own = nullptr;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    // The empty test must come before word[0] is looked at. After "--" even "-x" is an operand, or
    // the subcommand if none is named yet.
    if (optionsEnded || word == "-" || word.empty() || word[0] != '-') {
      if (!line->command.empty()) {
        line->operands.push_back(word);
        continue;
      }
      own = optionsOf(word);
      if (!own) {
        *error = "Unknown command \"" + word + "\"; see bfolio-admin --help";
        return false;
      }
      line->command = word;
      continue;
    }
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    // "--name=value", "-xVALUE" or a bare name.
    const bool isLong = word.compare(0, 2, "--") == 0;
    // "--format=csv" is cut at 8. Without "=" the cut is npos, so the name is the whole word and
    // nothing is joined. "-oFILE" is cut at 2, while "-o" ends there and has no joined value.
    const std::size_t cut = isLong ? word.find('=') : 2;
    const std::string name = word.substr(0, cut);
    const bool joined = cut < word.size();
    // The global table comes first, so a subcommand cannot give "-d" or "-h" another meaning.
    const OptionSpec* known = Find(&kGlobal, name);
    if (!known) known = Find(own, name);
    if (!known) {
      *error = "Unknown option \"" + word + "\"" +
               (line->command.empty() ? "" : " for " + line->command) + "; see bfolio-admin " +
               (line->command.empty() ? "" : line->command + " ") + "--help";
      return false;
    }
    std::string value;
    if (known->value && joined) {
      // "--name=" counts as joined and gives an empty value instead of taking the next word.
      value = word.substr(isLong ? cut + 1 : cut);
    } else if (known->value) {
      if (i + 1 >= args.size()) {
        *error = "Option " + name + " needs " + known->value;
        return false;
      }
      // The next word is taken whatever it looks like, so "-o -" and even "-o --" give a value.
      value = args[++i];
    } else if (joined) {
      *error = "Option " + name + " takes no value: \"" + word + "\"";
      return false;
    }
    Store(*known, value, line);
  }
  // Naming no subcommand is no error here: `command` stays empty, as with "--help" alone.
  return true;
}

}  // namespace admin
