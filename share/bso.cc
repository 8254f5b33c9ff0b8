/*
 * Guards a point's folder with a busy flag, reads what was left there, clears it once merged, and
 * places new packets in an inbound folder. The calls belong in the order Acquire, ListInbound,
 * FinishInbound, Release; listing changes nothing, so a run stopped before FinishInbound finds the
 * same files again. Flags and packets are written under an aside name and then linked to their
 * final one, so that other programs see them complete.
 */
#include "share/bso.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>

#include "door/replace_file.h"
#include "door/text.h"

namespace share {
namespace {

// In seconds, 10800. Age is tested before the pid, so a flag lapses after this time even if its
// process still runs.
constexpr std::time_t kStaleAfter = 3 * 60 * 60;

// Reads errno, so no other system call may come between the failure and this. The false it returns
// lets callers fail in one statement.
bool Fail(const std::string& what, std::string* error) {
  *error = what + ": " + std::strerror(errno);
  return false;
}

// Point 200 gives "000000c8".
std::string Base(int point) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", point);
  return text;
}

// A flag of a stopped program: its pid is no process, or it is old.
bool Stale(const std::string& path) {
  struct stat st;
  // A flag that has just vanished is not called stale; the next link attempt settles the matter.
  if (::stat(path.c_str(), &st) != 0) return false;
  if (std::time(nullptr) - st.st_mtime > kStaleAfter) return true;
  std::ifstream in(path);
  long pid = 0;
  // Without a usable pid only age counts. Zero and negative numbers are turned away because kill()
  // takes them for process groups.
  if (!(in >> pid) || pid <= 0) return false;
  // Signal 0 sends nothing and only asks whether the process exists. Failing with EPERM means it
  // does, under another user, so only ESRCH counts as gone.
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// ".flo" -> 'l', ".out" -> 'u', anything else 0.
char KindOf(const std::string& name, const std::string& base) {
  // The exact length guarantees a dot and three letters after the base, which the indexing below
  // relies on. For base "00000001" the name "00000001.HUT" passes and yields 'u'.
  if (name.size() != base.size() + 4 ||
      !door::SameIgnoringCase(name.substr(0, base.size()), base) || name[base.size()] != '.')
    return 0;
  const std::string ext = door::Lower(name.substr(base.size() + 1));
  if (!std::strchr("cdfho", ext[0])) return 0;
  if (ext.substr(1) == "lo") return 'l';
  if (ext.substr(1) == "ut") return 'u';
  return 0;
}

void ReadList(const std::string& path, Inbound* in) {
  std::ifstream list(path, std::ios::binary);
  std::string line;
  while (std::getline(list, line)) {
    // getline splits at LF, so a CR LF line still carries its CR.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '~') continue;
    const char mark = line[0];
    // Only the two marks that ask for an action are cut off: "^/x/a.pkt" becomes "/x/a.pkt", and
    // an unmarked line is a path as it stands.
    const std::string file = mark == '^' || mark == '#' ? line.substr(1) : line;
    if (file.empty()) continue;
    in->packets.push_back(file);
    if (mark == '^') in->removals.push_back(file);
    if (mark == '#') in->truncations.push_back(file);
  }
  // The list goes after the files it names, so if a removal fails partway the list is still there
  // to name the rest.
  in->removals.push_back(path);
}

// Removes what a killed run of ours left aside: ".bfolio-<pid>-*.tmp" of a
// pid that is no process.
void RemoveLeftAside(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* e = ::readdir(dir)) {
    long pid = 0;
    char rest[64];
    // ".bfolio-123-bsy.tmp" gives pid 123 and the rest "bsy.tmp"; the width 63 leaves room for the
    // terminating null in rest.
    if (std::sscanf(e->d_name, ".bfolio-%ld-%63s", &pid, rest) != 2 || pid <= 0) continue;
    // The files of a living pid stay, since that process may still be writing them.
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
      ::unlink((folder + "/" + e->d_name).c_str());
  }
  ::closedir(dir);
}

}  // namespace

bool BusyFlag::Acquire(const std::string& folder, int point, bool* busy, std::string* error) {
  *busy = false;
  const std::string path = folder + "/" + Base(point) + ".bsy";
  // The flag appears with its pid in it (written aside, then linked, which
  // is as exclusive as O_EXCL), so a run killed at any moment leaves a flag
  // the next run can tell is stale.
  RemoveLeftAside(folder);
  const std::string aside = folder + "/.bfolio-" + std::to_string(::getpid()) + "-bsy.tmp";
  if (!door::ReplaceFile(aside, std::to_string(::getpid()) + "\n", error)) return false;
  // The second attempt is for the case where the first met a stale flag and removed it. If another
  // program links its own flag in between, this attempt fails too and the folder counts as busy.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (::link(aside.c_str(), path.c_str()) == 0) {
      ::unlink(aside.c_str());
      // Set only on success, so a BusyFlag that was refused never removes the holder's file.
      path_ = path;
      return true;
    }
    if (errno != EEXIST) {
      Fail("Cannot make the busy flag " + path, error);
      ::unlink(aside.c_str());
      return false;
    }
    if (attempt == 0 && Stale(path)) ::unlink(path.c_str());
  }
  ::unlink(aside.c_str());
  *busy = true;
  *error = path + " is held by another program";
  return false;
}

void BusyFlag::Release() {
  if (!path_.empty()) ::unlink(path_.c_str());
  // Clearing the path makes a second call, such as the destructor's after an explicit Release, do
  // nothing, so it cannot remove a flag made since by another program.
  path_.clear();
}

bool ListInbound(const std::string& folder, int point, Inbound* in, std::string* error) {
  *in = Inbound{};
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return errno == ENOENT ? true : Fail("Cannot read " + folder, error);
  const std::string base = Base(point);
  std::vector<std::string> lists, packets;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    const char kind = KindOf(name, base);
    if (kind == 'l') lists.push_back(folder + "/" + name);
    if (kind == 'u') packets.push_back(folder + "/" + name);
  }
  ::closedir(dir);
  // readdir promises no order, so sorting makes the merge order repeatable: files named by the
  // lists first, then the loose packets.
  std::sort(lists.begin(), lists.end());
  std::sort(packets.begin(), packets.end());
  for (const std::string& list : lists) ReadList(list, in);
  for (const std::string& packet : packets) {
    in->packets.push_back(packet);
    in->removals.push_back(packet);
  }
  return true;
}

// Stops at the first failure. Truncations come first, while the lists that ask for them still
// exist, and a file already gone is no error, so the call can be repeated.
bool FinishInbound(const Inbound& in, std::string* error) {
  for (const std::string& file : in.truncations)
    if (::truncate(file.c_str(), 0) != 0 && errno != ENOENT)
      return Fail("Cannot truncate " + file, error);
  for (const std::string& file : in.removals)
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) return Fail("Cannot remove " + file, error);
  return true;
}

bool LeavePacket(const std::string& folder, const std::string& bytes, std::string* name,
                 std::string* error) {
  RemoveLeftAside(folder);
  static unsigned counter = 0;
  // Time and pid set runs apart; the static counter sets packets of one run apart even within the
  // same second.
  const unsigned seed = static_cast<unsigned>(std::time(nullptr)) ^ (::getpid() << 16);
  for (int attempt = 0; attempt < 100; ++attempt) {
    char stem[16];
    std::snprintf(stem, sizeof stem, "%08x", seed + ++counter * 0x9E3779B1u);
    const std::string aside =
                          folder + "/.bfolio-" + std::to_string(::getpid()) + "-" + stem + ".tmp",
                      final = folder + "/" + stem + ".pkt";
    const int fd = ::open(aside.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return Fail("Cannot write " + aside, error);
    // Synced before the link, so the .pkt name does not appear ahead of data that is still only in
    // memory.
    const bool written = door::WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
      Fail("Cannot write " + aside, error);
      ::unlink(aside.c_str());
      return false;
    }
    // link() refuses a name that is there, so no packet is ever replaced.
    const bool placed = ::link(aside.c_str(), final.c_str()) == 0;
    // unlink may change errno, so the link's own error is kept here and put back before Fail reads
    // it. A taken name only leads to another stem.
    const int why = errno;
    ::unlink(aside.c_str());
    if (placed) return *name = final, true;
    if (why != EEXIST) return errno = why, Fail("Cannot write " + final, error);
  }
  *error = "Cannot find a free packet name in " + folder;
  return false;
}

}  // namespace share
