// The journal is a short text file, one step a line:
//   BFOLIO REBUILD 1
//   list <List.dat's target>
//   new <device> <inode> <path of the new list>
//   deleted <old position>      (0 for a rebuild that deletes no board)
//   remove <file name>          (any number)
//   move <first number> <count> <shift> [<file name>]   (sources ascending)
//   statefile <LIST.STA's target>          (only when the state file moves too)
//   state <device> <inode> <path of the new state file>
//   end
#include "common/list_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <fstream>
#include <sstream>

#include "common/bbs_record.h"
#include "common/board_state.h"
#include "common/list_file.h"
#include "common/list_lock.h"
#include "door/dos_name.h"
#include "door/file_lock.h"
#include "door/hangup.h"
#include "door/replace_file.h"

namespace bbs {
namespace {

constexpr const char* kHeader = "BFOLIO REBUILD 1";
// A hang-up is looked for before every 256th move, so a run that is stopped has still made 255
// moves or more, and repeated stops get to the end.
constexpr long kMovesBetweenHangupTests = 256;

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

bool Fail(const std::string& what, std::string* error) {
  *error = what + ": " + std::strerror(errno);
  return false;
}

bool RemoveFile(const std::string& path, std::string* error) {
  // A file already gone counts as deleted, which lets the steps be repeated after an interruption.
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  return Fail("Cannot delete " + path, error);
}

// Step 6: the old list, now LIST.OLD, gets the mark and becomes LIST.BAK
// (`backup`, as the directory spells it).
bool MarkBackup(long deleted, const std::string& backup, std::string* error) {
  std::string aside = std::string(kBackupAsideName);
  if (deleted == 0 || !Exists(aside)) return true;  // none to make, or done before
  ListFile old;
  BbsRecord record;
  if (!old.Open(aside, error) || !old.Read(deleted, &record, error)) return false;
  record.BbsName = "DELETED RECORD";
  if (!old.Write(deleted, record, error) || !old.FlushBuffer(error)) return false;
  old.Close();
  // The mark goes in first, so the list is already marked when it takes the backup's name. Stopped
  // between the two, the next run finds LIST.OLD still there and marks it again with the same
  // result.
  if (::rename(aside.c_str(), backup.c_str()) != 0)
    return Fail("Cannot rename " + aside + " to " + backup, error);
  return true;
}

struct Step {
  std::size_t run = 0;
  long index = 0;
};

// The first move not made: the one after the last whose source is gone.
Step FirstNotDone(const std::vector<AdvertMove>& moves) {
  // Looks from the end, because a later move can fill an earlier source again. With moves 5 to 4,
  // 6 to 5, 7 to 6 and 8 to 7 stopped after two, files 4, 5, 7 and 8 exist: 8 and 7 are passed
  // over, 6 is missing at i = 1, and the answer is index 2, the move of 7.
  for (std::size_t run = moves.size(); run-- > 0;) {
    for (long i = moves[run].count; i-- > 0;) {
      if (Exists(moves[run].Source(i))) continue;
      // A missing last source means its run is complete, so work goes on at the start of the next
      // run, if there is one.
      return i + 1 < moves[run].count ? Step{run, i + 1} : Step{run + 1, 0};
    }
  }
  return {};
}

bool MoveAdverts(const RebuildJournal& journal, bool justCommitted, Finish* finish,
                 std::string* error) {
  // Right after the commit nothing has moved, so a missing source is then an error from rename and
  // not a sign of a move already made.
  Step step = justCommitted ? Step{} : FirstNotDone(journal.moves);
  // Removals are done only while no move has been made. Once files move, a removed name may have
  // been taken by a moved advert, and deleting it again would lose that one.
  if (step.run == 0 && step.index == 0) {
    for (const std::string& name : journal.removals) {
      if (!RemoveFile(name, error)) return false;
    }
  }
  long made = 0;
  for (std::size_t run = step.run; run < journal.moves.size(); ++run) {
    const AdvertMove& move = journal.moves[run];
    for (long i = run == step.run ? step.index : 0; i < move.count; ++i) {
      if (++made % kMovesBetweenHangupTests == 0 && door::HangupSignalled()) {
        *finish = Finish::kStopped;
        return true;
      }
      std::string from = move.Source(i), to = move.Target(i);
      if (::rename(from.c_str(), to.c_str()) != 0)
        return Fail("Cannot rename " + from + " to " + to, error);
    }
  }
  return true;
}

bool Malformed(const std::string& line, std::string* error) {
  *error = std::string(kJournalName) + " is not a rebuild journal (at \"" + line + "\")";
  return false;
}

bool ParseLine(const std::string& line, RebuildJournal* journal, bool* ended) {
  std::istringstream in(line);
  std::string word;
  in >> word;
  auto rest = [&in] {
    std::string text;
    std::getline(in >> std::ws, text);
    return text;
  };
  if (word == "list") {
    journal->listPath = rest();
    return !journal->listPath.empty();
  }
  if (word == "new") {
    unsigned long long device = 0, inode = 0;
    if (!(in >> device >> inode)) return false;
    journal->newDevice = static_cast<dev_t>(device);
    journal->newInode = static_cast<ino_t>(inode);
    journal->newPath = rest();
    return !journal->newPath.empty();
  }
  if (word == "deleted") return static_cast<bool>(in >> journal->deleted) && journal->deleted >= 0;
  if (word == "remove") {
    journal->removals.push_back(rest());
    return !journal->removals.back().empty();
  }
  if (word == "move") {
    AdvertMove move;
    if (!(in >> move.from >> move.count >> move.shift)) return false;
    move.name = rest();
    journal->moves.push_back(move);
    // The first target, from - shift, must be 1 or more and lie below its source: "move 5 3 1"
    // passes, with 4 as the first target, and "move 1 1 1" is refused because it would give 0. A
    // named file is a single move, since a name cannot be counted up.
    return move.from > move.shift && move.shift > 0 && move.count > 0 &&
           (move.name.empty() || move.count == 1);
  }
  if (word == "statefile") {
    journal->statePath = rest();
    return !journal->statePath.empty();
  }
  if (word == "state") {
    unsigned long long device = 0, inode = 0;
    if (!(in >> device >> inode)) return false;
    journal->stateDevice = static_cast<dev_t>(device);
    journal->stateInode = static_cast<ino_t>(inode);
    journal->stateNewPath = rest();
    return !journal->stateNewPath.empty();
  }
  if (word == "end") *ended = true;
  return *ended;
}

std::string JournalText(const RebuildJournal& journal) {
  std::string text = std::string(kHeader) + "\n";
  text += "list " + journal.listPath + "\n";
  text += "new " + std::to_string(static_cast<unsigned long long>(journal.newDevice)) + " " +
          std::to_string(static_cast<unsigned long long>(journal.newInode)) + " " +
          journal.newPath + "\n";
  text += "deleted " + std::to_string(journal.deleted) + "\n";
  for (const std::string& name : journal.removals) text += "remove " + name + "\n";
  for (const AdvertMove& move : journal.moves) {
    text += "move " + std::to_string(move.from) + " " + std::to_string(move.count) + " " +
            std::to_string(move.shift);
    text += (move.name.empty() ? "" : " " + move.name) + "\n";
  }
  if (!journal.stateNewPath.empty()) {
    text += "statefile " + journal.statePath + "\n";
    text += "state " + std::to_string(static_cast<unsigned long long>(journal.stateDevice)) + " " +
            std::to_string(static_cast<unsigned long long>(journal.stateInode)) + " " +
            journal.stateNewPath + "\n";
  }
  // The last line shows that the text is whole: ReadJournal refuses a journal that stops before
  // it.
  text += "end\n";
  return text;
}

bool Identify(RebuildJournal* journal, std::string* error) {
  struct stat st;
  if (::stat(journal->newPath.c_str(), &st) != 0)
    return Fail("Cannot read " + journal->newPath, error);
  // A rename keeps device and inode, so these still identify the new list once it has become
  // List.dat. RecoverRebuild compares them to tell whether the commit took place.
  journal->newDevice = st.st_dev;
  journal->newInode = st.st_ino;
  return true;
}

bool IsFile(const std::string& path, dev_t device, ino_t inode) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && st.st_ino == inode && st.st_dev == device;
}

// Step 5a: the staged state file goes into place, unless that was done.
bool InstallState(const RebuildJournal& journal, std::string* error) {
  // Once renamed, the state file no longer has its staged name, so a second run finds nothing to
  // do. Another file under that name is not installed either.
  if (journal.stateNewPath.empty() ||
      !IsFile(journal.stateNewPath, journal.stateDevice, journal.stateInode))
    return true;
  if (::rename(journal.stateNewPath.c_str(), journal.statePath.c_str()) != 0)
    return Fail("Cannot rename " + journal.stateNewPath + " to " + journal.statePath, error);
  return true;
}

std::string Beside(const std::string& target, const char* name) {
  // For "/data/LIST.STA" the slash is at 5, so the first 6 characters, "/data/", are kept. Without
  // a slash the name stands alone, in the current directory.
  std::size_t slash = target.rfind('/');
  if (slash == std::string::npos) return name;
  return target.substr(0, slash + 1) + name;
}

// Steps 5a to 8.
bool FinishSteps(const RebuildJournal& journal, bool justCommitted, const std::string& backup,
                 Finish* finish, std::string* error) {
  *finish = Finish::kDone;
  if (!InstallState(journal, error) || !MarkBackup(journal.deleted, backup, error) ||
      !MoveAdverts(journal, justCommitted, finish, error))
    return false;
  // The journal stays, so that RecoverRebuild can go on with the remaining moves. It is deleted
  // only when no step is left.
  if (*finish == Finish::kStopped) return true;
  return RemoveFile(std::string(kJournalName), error);
}

Commit Unchanged(const RebuildJournal& journal) {
  ::unlink(journal.newPath.c_str());  // ours: the lock has been held since it was made
  AbandonRebuild(journal);
  return Commit::kUnchanged;
}

}  // namespace

bool StartRebuild(RebuildJournal* journal, std::string* error) {
  journal->listPath = ListTarget();
  journal->newPath = NewListPath();
  // Emptied so that a rebuild which stages no state file writes no state lines.
  journal->statePath.clear();
  journal->stateNewPath.clear();
  for (const std::string& stale : {std::string(kJournalAsideName), journal->newPath,
                                   std::string(kBackupAsideName), NewStatePath()}) {
    if (!RemoveFile(stale, error)) return false;
  }
  return true;
}

bool CommitRebuildOrSay(RebuildJournal* journal, const std::string& pending, std::string* error) {
  // Both failures return false, but the words differ: kListUnchanged goes before the reason when
  // the old list is still in place, and the caller's text when the new list is in and only later
  // steps remain.
  switch (CommitRebuild(journal, error)) {
    case Commit::kUnchanged:
      *error = kListUnchanged + *error;
      return false;
    case Commit::kFilesPending:
      *error = pending + *error;
      return false;
    case Commit::kDone:
      break;
  }
  return true;
}

StagedCommit::~StagedCommit() {
  // The lock goes first, so nobody waits while the descriptors are closed, which may free the
  // space of files that have lost their last name.
  newLock_.Release();
  for (int fd : {superseded_, journal_}) {
    if (fd >= 0) ::close(fd);
  }
}

bool StagedCommit::Stage(RebuildJournal* journal, std::string* error) {
  // The new list is locked before it becomes List.dat, so that a node
  // arriving after the rename waits until the files have moved.
  if (!Identify(journal, error) ||
      !newLock_.Acquire(journal->newPath, door::LockKind::kExclusive, error,
                        std::chrono::milliseconds{0}) ||
      !door::ReplaceFile(std::string(kJournalAsideName), JournalText(*journal), error)) {
    newLock_.Release();
    return false;
  }
  // Held open so that the file outlives the removal of its name: its space is given back when the
  // destructor closes it, not while the list is locked. superseded_ does the same for the old
  // backup that MarkBackup renames over.
  journal_ = ::open(kJournalAsideName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (journal->deleted != 0) {
    backup_ = door::ResolveName(kBackupName);
    superseded_ = ::open(backup_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);  // -1: none yet
  }
  staged_ = true;
  return true;
}

Commit CommitRebuild(RebuildJournal* journal, StagedCommit* staged, std::string* error) {
  if (!staged->Staged() && !staged->Stage(journal, error)) return Unchanged(*journal);
  if (door::HangupSignalled()) {
    *error = "the line was hung up";
    return Unchanged(*journal);
  }
  // The journal takes its name before the new list does. Stopped between the two renames,
  // RecoverRebuild finds a journal whose new list is not in place and abandons it. The other way
  // round, a new list could stand with no record of the moves still to make.
  if (::rename(kJournalAsideName, kJournalName) != 0) {
    Fail(std::string("Cannot rename ") + kJournalAsideName + " to " + kJournalName, error);
    return Unchanged(*journal);
  }
  // This rename is the commit: before it the old list stands, after it the steps are carried
  // forward and not undone.
  if (::rename(journal->newPath.c_str(), journal->listPath.c_str()) != 0) {
    Fail("Cannot rename " + journal->newPath, error);
    return Unchanged(*journal);
  }
  Finish finish;  // stopped by a hang-up: the next start finishes the moves
  const bool finished =
      FinishSteps(*journal, /*justCommitted=*/true, staged->backup_, &finish, error);
  staged->newLock_.Release();
  return finished ? Commit::kDone : Commit::kFilesPending;
}

Commit CommitRebuild(RebuildJournal* journal, std::string* error) {
  StagedCommit staged;
  return CommitRebuild(journal, &staged, error);
}

std::string StateTarget() {
  std::string named = kStateName;
  char resolved[PATH_MAX];
  struct stat st;
  // Only a link is resolved: renaming onto a link would replace the link and leave the file it
  // leads to as it was. A link whose target is missing cannot be resolved, so the plain name is
  // used.
  if (::lstat(named.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) ||
      ::realpath(named.c_str(), resolved) == nullptr)
    return named;
  return resolved;
}

std::string NewStatePath() {
  // Next to the target, because rename does not work from one file system to another.
  return Beside(StateTarget(), kStateRebuildName);
}

bool StageStateFile(RebuildJournal* journal, const std::string& text, std::string* error) {
  return StageStateFile(
      journal,
      [&text](door::FileReplacement& file, std::string* why) { return file.Write(text, why); },
      error);
}

bool StageStateFile(
    RebuildJournal* journal,
    const std::function<bool(door::FileReplacement& file, std::string* error)>& write,
    std::string* error) {
  const std::string target = StateTarget(), aside = NewStatePath();
  door::FileReplacement file;
  struct stat st;
  if (!file.Open(aside, error) || !write(file, error) || !file.Commit(error) ||
      ::stat(aside.c_str(), &st) != 0) {
    ::unlink(aside.c_str());
    return false;
  }
  // Filled in only after every step has worked, so a failed staging adds no state lines to the
  // journal.
  journal->statePath = target;
  journal->stateNewPath = aside;
  journal->stateDevice = st.st_dev;
  journal->stateInode = st.st_ino;
  return true;
}

std::string AdvertMove::Source(long i) const {
  // For from 5, count 3 and shift 1 the sources are numbered 5, 6 and 7 and the targets 4, 5 and
  // 6. A named source stands for itself, whatever i is.
  return name.empty() ? AdvertName(static_cast<int>(from + i)) : name;
}

std::string AdvertMove::Target(long i) const {
  return AdvertName(static_cast<int>(from + i - shift));
}

bool WriteJournal(const RebuildJournal& journal, std::string* error) {
  return door::ReplaceFile(std::string(kJournalName), JournalText(journal), error);
}

bool ReadJournal(RebuildJournal* journal, std::string* error) {
  // Moves and removals are added to what *journal already holds, so it must come in empty.
  std::ifstream in(std::string(kJournalName), std::ios::binary);
  std::string line;
  if (!in || !std::getline(in, line))
    return Fail(std::string("Cannot read ") + kJournalName, error);
  if (line != kHeader) return Malformed(line, error);
  journal->deleted = -1;  // a journal without its line is not whole
  bool ended = false;
  while (!ended && std::getline(in, line)) {
    if (!ParseLine(line, journal, &ended)) return Malformed(line, error);
  }
  if (!ended || journal->listPath.empty() || journal->newPath.empty() || journal->deleted < 0 ||
      journal->statePath.empty() != journal->stateNewPath.empty())
    return Malformed("end", error);
  return true;
}

bool FinishRebuild(const RebuildJournal& journal, bool justCommitted, Finish* finish,
                   std::string* error) {
  return FinishSteps(journal, justCommitted, door::ResolveName(kBackupName), finish, error);
}

void AbandonRebuild(const RebuildJournal& journal) {
  std::string ignored;
  RemoveFile(std::string(kJournalAsideName), &ignored);  // first: never left without LIST.NEW
  struct stat st;
  // Only the new list this journal made: the name may be a newer file.
  if (::lstat(journal.newPath.c_str(), &st) == 0 && st.st_ino == journal.newInode &&
      st.st_dev == journal.newDevice)
    RemoveFile(journal.newPath, &ignored);
  if (!journal.stateNewPath.empty() &&
      IsFile(journal.stateNewPath, journal.stateDevice, journal.stateInode))
    RemoveFile(journal.stateNewPath, &ignored);
  RemoveFile(std::string(kBackupAsideName), &ignored);
  // Removed after the rest, so that a cleanup cut short is found and repeated by RecoverRebuild.
  RemoveFile(std::string(kJournalName), &ignored);
}

bool RecoverRebuild(std::string* error) {
  if (!Exists(std::string(kJournalName))) return true;
  RebuildJournal journal;
  if (!ReadJournal(&journal, error)) return false;
  struct stat st;
  // The list has the new file's device and inode only if the rename onto it took place. That
  // decides between carrying the rebuild on and throwing it away.
  bool committed = ::stat(journal.listPath.c_str(), &st) == 0 && st.st_ino == journal.newInode &&
                   st.st_dev == journal.newDevice;
  if (!committed) {
    AbandonRebuild(journal);
    return true;
  }
  Finish finish;
  return FinishRebuild(journal, /*justCommitted=*/false, &finish, error);
}

}  // namespace bbs
