// The subcommands' shared helpers.
#include "admin/command_context.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <utility>

#include "common/list_file.h"
#include "common/list_journal.h"
#include "common/list_lock.h"
#include "common/list_walk.h"
#include "door/config_file.h"
#include "door/cp437.h"
#include "door/dos_name.h"
#include "door/text.h"
#include "door/verbatim.h"

namespace admin {

// A file named on the command line is where the sysop started the tool,
// not in the door directory -d moved to; "-" is standard input or output.
std::string Given(const Context& c, const std::string& path) {
  if (path.empty() || path[0] == '/' || path == kStandardStream || c.startDir.empty()) return path;
  return c.startDir + "/" + path;
}

int Fail(Context& c, const std::string& message, int status) {
  c.err << "bfolio-admin: " << message << "\n";
  return status;
}

// Text from the list, the log or a drop file as the sysop's terminal shows
// it: as the door's screens show what callers typed, no control byte
// reaches the terminal as a control.
std::string Safe(std::string_view cp437) {
  return door::Cp437ToUtf8(door::VerbatimShown(cp437));
}

// A caller-typed field, trimmed.
std::string Shown(std::string_view cp437) {
  return Safe(door::TrimText(cp437));
}

std::string Padded(std::string_view cp437, std::size_t width) {
  std::string text = door::TrimText(cp437);
  text.resize(std::max(width, text.size()), ' ');
  return Safe(text);
}

// The list's lock, a rebuild cut short finished or undone first, as every
// program of the door does at its start: also one killed before it wrote
// its journal, which leaves only LIST.NEW or LIST.OLD behind. A List.dat
// that is no regular file is refused before anything waits on it.
bool LockList(door::LockKind kind, door::FileLock* lock, std::string* error) {
  return bbs::CheckListFile(bbs::kListName, error) && bbs::RecoverListAtStart(error) &&
         bbs::LockList(kind, lock, error);
}

// The boards as the door sees them: the whole list, empty slots passed over.
bool LoadBoards(std::vector<Listed>* boards, std::string* error) {
  bbs::ListFile list;
  if (!list.Open(error)) return false;
  return bbs::ForEachBoard(
      list,
      [boards](long position, const bbs::BbsRecord& r) {
        boards->push_back({position, r});
        return bbs::Walk::kGoOn;
      },
      error);
}

bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* error) {
  if (path == kStandardStream) {
    bytes->assign(std::istreambuf_iterator<char>(std::cin), {});
    if (std::cin.bad()) *error = std::string("Cannot read standard input: ") + std::strerror(errno);
    return !std::cin.bad();
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "Cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  std::ostringstream whole;  // one read of the file's buffer at a time
  whole << in.rdbuf();
  *bytes = std::move(whole).str();
  return true;
}

// The sysop's name: BFOLIO.CFG's third and fourth lines joined by a blank.
bool SysopName(std::string* name, std::string* error) {
  door::ConfigLines lines;
  const bool ok = door::OpenConfigFile(kConfigName, &lines, error);
  door::CloseConfig();
  if (!ok) return false;
  *name = door::TrimText(lines.sysopFirstName + " " + lines.sysopLastName);
  if (name->empty()) *error = std::string(kConfigName) + " names no sysop on its lines 3 and 4";
  return !name->empty();
}

// Commands that only read never make an empty List.dat where there is
// none (the list's lock would).
bool ListExists(std::string* error) {
  struct stat st;
  if (::stat(door::ResolveName(bbs::kListName).c_str(), &st) == 0) return true;
  char here[4096];
  *error = std::string("There is no list in ") + (::getcwd(here, sizeof here) ? here : ".") + ": " +
           bbs::kListName + " is missing";
  return false;
}

// The boards for a command that only reads, under the shared lock.
bool ReadBoards(std::vector<Listed>* boards, std::string* error) {
  door::FileLock lock;
  return ListExists(error) && LockList(door::LockKind::kShared, &lock, error) &&
         LoadBoards(boards, error);
}

// The -o FILE of an export, begun: only a regular file (or none) is
// replaced, never a device, a pipe or a directory; the sysop's own file,
// wherever his link leads. It is written aside and renamed into place
// without waiting for the disk: a reader finds the old file or the new one
// whole, and an export cut short by a stop of the machine is made again.
bool OpenOutput(Context& c, const std::string& file, door::FileReplacement* output,
                std::string* error) {
  const std::string path = Given(c, file);
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    *error = "Will not replace \"" + file + "\": it is not a regular file";
    return false;
  }
  return output->Open(path, error, door::Keep::kCall, door::Links::kFollow);
}

}  // namespace admin
