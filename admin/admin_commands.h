// bfolio-admin, the sysop's tool for the door directory: its command line,
// the subcommands and their output. Run in the door directory or given
// -d DIR. Subcommands that change the list (import, repair) hold the list's
// exclusive lock throughout; those that read it hold it shared. Every error
// is one line on standard error naming the bad value; the exit status is 0
// when all went well, 1 for an error (or, for verify and probe, a finding)
// and 2 for a command line that cannot be understood.
#ifndef BOARDFOLIO_ADMIN_ADMIN_COMMANDS_H_
#define BOARDFOLIO_ADMIN_ADMIN_COMMANDS_H_

#include <ostream>
#include <string>
#include <vector>

namespace admin {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// args without the program name.
int RunAdmin(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace admin

#endif  // BOARDFOLIO_ADMIN_ADMIN_COMMANDS_H_
