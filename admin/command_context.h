// What every subcommand of bfolio-admin shares: the command line it runs
// with and its streams, its one way to fail, how text from the list reaches
// the sysop's terminal, and the list's lock, boards and files as the
// subcommands read them.
#ifndef BOARDFOLIO_ADMIN_COMMAND_CONTEXT_H_
#define BOARDFOLIO_ADMIN_COMMAND_CONTEXT_H_

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "admin/admin_commands.h"
#include "admin/command_line.h"
#include "admin/listed_board.h"
#include "door/file_lock.h"
#include "door/replace_file.h"

namespace admin {

inline constexpr const char* kConfigName = "BFOLIO.CFG";
inline constexpr const char* kStandardStream = "-";

struct Context {
  const CommandLine& line;
  const std::vector<std::string>& args;  // the operands after the subcommand's name
  std::ostream& out;
  std::ostream& err;
  std::string startDir;  // where the tool was started, before -d
};

// A file named on the command line is where the sysop started the tool,
// not in the door directory -d moved to; "-" is standard input or output.
std::string Given(const Context& c, const std::string& path);
// "bfolio-admin: " and the message on standard error; returns `status`.
int Fail(Context& c, const std::string& message, int status = kExitFailed);

// Text from the list, the log or a drop file as the sysop's terminal shows
// it: as the door's screens show what callers typed, no control byte
// reaches the terminal as a control.
std::string Safe(std::string_view cp437);
// A caller-typed field, trimmed.
std::string Shown(std::string_view cp437);
// The same, blank-filled to `width`.
std::string Padded(std::string_view cp437, std::size_t width);

// The list's lock, a rebuild cut short finished or undone first, as every
// program of the door does at its start.
bool LockList(door::LockKind kind, door::FileLock* lock, std::string* error);
// The boards as the door sees them: the whole list, empty slots passed over.
bool LoadBoards(std::vector<Listed>* boards, std::string* error);
// A file's bytes, or standard input's for "-".
bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* error);
// The sysop's name: BFOLIO.CFG's third and fourth lines joined by a blank.
bool SysopName(std::string* name, std::string* error);
// Commands that only read never make an empty List.dat where there is
// none (the list's lock would).
bool ListExists(std::string* error);
// The boards for a command that only reads, under the shared lock.
bool ReadBoards(std::vector<Listed>* boards, std::string* error);
// The -o FILE of an export, begun (only a regular file, or none, is
// replaced).
bool OpenOutput(Context& c, const std::string& file, door::FileReplacement* output,
                std::string* error);

}  // namespace admin

#endif  // BOARDFOLIO_ADMIN_COMMAND_CONTEXT_H_
