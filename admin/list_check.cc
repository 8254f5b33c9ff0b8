// verify and repair.
#include "admin/list_check.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <unordered_map>

#include "common/bbs_record.h"
#include "common/list_file.h"
#include "common/list_journal.h"
#include "common/list_walk.h"
#include "door/dos_name.h"
#include "door/replace_file.h"
#include "door/text.h"

namespace admin {
namespace {

struct Slot {
  long position = 0;
  bbs::BbsRecord record{};
  bool walked = false;   // a board, by the walk's rule (common/list_walk.h)
  bool empty = false;    // no board: the walk's empty slots, and a nameless partial one
  bool partial = false;  // the bytes of a cut-off last record, zero-filled
  long sameAs = 0;       // the earlier position of the same board, 0 for none
  std::string file;      // the board's AD_ file as named on disk, "" for none
};

struct Scan {
  std::vector<Slot> slots;
  long partialBytes = 0;
  std::vector<std::string> orphans;  // AD_ files of no board, as named on disk
};

bool ReadList(std::string* bytes, std::string* error) {
  const std::string path = door::ResolveName(bbs::kListName);
  if (!bbs::CheckListFile(path, error)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) return bytes->clear(), true;
    *error = "Cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  bytes->assign(std::istreambuf_iterator<char>(in), {});
  return true;
}

bool IsZero(const bbs::BbsRecord& r) {
  static const bbs::BbsRecord kZero{};
  return std::memcmp(&r, &kZero, sizeof r) == 0;
}

// "AD_" and digits, any letter case: the number, else -1.
long AdvertNumber(const std::string& name) {
  if (name.size() < 4 || (name[0] | 32) != 'a' || (name[1] | 32) != 'd' || name[2] != '_')
    return -1;
  long n = 0;
  for (std::size_t i = 3; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9' || n > 1000000) return -1;
    n = n * 10 + (name[i] - '0');
  }
  return n;
}

// The AD_ files by the number their name spells without a leading zero,
// from one reading of the directory (a look-up for each board would read
// it once a board); any other AD_ name goes to *others.
bool ReadAdvertNames(std::map<long, std::vector<std::string>>* byNumber,
                     std::vector<std::string>* others, std::string* error) {
  DIR* dir = ::opendir(".");
  if (!dir) {
    *error = std::string("Cannot read the door directory: ") + std::strerror(errno);
    return false;
  }
  while (dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    const long n = AdvertNumber(name);
    if (n < 0) continue;
    if (n >= 1 && name.substr(3) == std::to_string(n))
      (*byNumber)[n].push_back(name);
    else
      others->push_back(name);
  }
  ::closedir(dir);
  return true;
}

// A board's file is AD_<n> itself when it is there, else the first other
// spelling; further spellings belong to no board.
std::string TakeBoardFile(long position, std::vector<std::string>* names,
                          std::vector<std::string>* orphans) {
  auto exact = std::find(names->begin(), names->end(), bbs::AdvertName(position));
  if (exact != names->end()) std::iter_swap(names->begin(), exact);
  orphans->insert(orphans->end(), names->begin() + 1, names->end());
  return names->front();
}

// The same board twice: the same name (letter case and trailing blanks
// aside) and the same telephone number.
std::string BoardKey(const bbs::BbsRecord& r) {
  std::string key = door::TrimText(r.BbsName.view());
  if (key.empty()) return key;
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key + '\n' + door::TrimText(r.BbsNumber.view());
}

// A record's name up to its first zero byte, trimmed.
std::string NameOf(const bbs::BbsRecord& r) {
  std::string name(r.BbsName.view());
  return door::TrimText(name.substr(0, name.find('\0')));
}

// Every record by the walk every reader makes, the empty slots too.
bool ReadSlots(Scan* scan, std::string* error) {
  bbs::ListFile list;
  if (!bbs::CheckListFile(bbs::kListName, error) || !list.Open(error)) return false;
  const double count = list.RecordCount();
  const long last = static_cast<long>(std::ceil(count));
  scan->partialBytes =
      static_cast<long>(std::lround((count - std::floor(count)) * bbs::kRecordSize));
  std::unordered_map<std::string, long> first;
  const auto visit = [&](bool empty) {
    return [&, empty](long position, const bbs::BbsRecord& r) {
      Slot slot;
      slot.position = position;
      slot.record = r;
      slot.walked = !empty;
      slot.empty = empty;
      slot.partial = position == last && scan->partialBytes != 0;
      // A cut-off last record with no name holds no board a caller could
      // pick: kept, it would be a board of zero bytes.
      if (slot.partial && NameOf(r).empty()) slot.empty = true;
      if (const std::string key = empty ? "" : BoardKey(r); !key.empty())
        slot.sameAs = first.emplace(key, position).first->second;
      if (slot.sameAs == position) slot.sameAs = 0;
      scan->slots.push_back(slot);
      return bbs::Walk::kGoOn;
    };
  };
  const bbs::RecordVisit hole = visit(true);
  return bbs::ForEachBoard(list, visit(false), {.empty = &hole}, error);
}

bool ScanDirectory(Scan* scan, std::string* error) {
  std::map<long, std::vector<std::string>> names;
  if (!ReadSlots(scan, error) || !ReadAdvertNames(&names, &scan->orphans, error)) return false;
  for (Slot& slot : scan->slots) {
    auto found = names.find(slot.position);
    if (found != names.end() && !slot.empty) {
      slot.file = TakeBoardFile(slot.position, &found->second, &scan->orphans);
      names.erase(found);
    }
  }
  for (const auto& [number, spellings] : names)
    scan->orphans.insert(scan->orphans.end(), spellings.begin(), spellings.end());
  std::sort(scan->orphans.begin(), scan->orphans.end());
  return true;
}

std::string Board(const Slot& s) {
  return "record " + std::to_string(s.position) + " (" + NameOf(s.record) + ")";
}

void Findings(const Scan& scan, std::vector<std::string>* out) {
  for (const Slot& s : scan.slots) {
    if (s.partial) {
      out->push_back("List.dat ends in a partial record: " + std::to_string(scan.partialBytes) +
                     " bytes after record " + std::to_string(s.position - 1));
      if (s.empty) continue;
    }
    if (s.empty) {
      out->push_back("record " + std::to_string(s.position) + " is an empty slot (" +
                     (IsZero(s.record) ? "zero bytes" : "RecordNumber 0") +
                     "): the door passes over it");
      continue;
    }
    if (s.sameAs != 0) {
      out->push_back(Board(s) + ": the same board as record " + std::to_string(s.sameAs) +
                     " (the same name and number)");
      continue;
    }
    const int number = s.record.RecordNumber;
    const int flag = s.record.HasAdvert;
    const std::string advert = bbs::AdvertName(s.position);
    if (!bbs::NumberFits(s.record, s.position))
      out->push_back(Board(s) + ": RecordNumber is " + std::to_string(number));
    if (flag != 0 && flag != 1)
      out->push_back(Board(s) + ": HasAdvert is " + std::to_string(flag));
    else if (flag == 1 && s.file.empty())
      out->push_back(Board(s) + ": HasAdvert is 1 but " + advert + " is missing");
    else if (flag == 0 && !s.file.empty())
      out->push_back(Board(s) + ": " + s.file + " is there but HasAdvert is 0");
  }
  for (const std::string& name : scan.orphans) out->push_back(name + " belongs to no board");
}

std::string BackupName(std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  char name[32];
  std::strftime(name, sizeof name, "BACKUP-%Y%m%d-%H%M%S", &local);
  return name;
}

bool MakeBackupDir(std::time_t now, std::string* dir, std::string* error) {
  const std::string base = BackupName(now);
  for (int n = 1; n < 100; ++n) {
    *dir = n == 1 ? base : base + "-" + std::to_string(n);
    if (::mkdir(dir->c_str(), 0755) == 0) return true;
    if (errno != EEXIST) break;
  }
  *error = "Cannot make the backup directory " + *dir + ": " + std::strerror(errno);
  return false;
}

bool Move(const std::string& from, const std::string& to, std::string* error) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  *error = "Cannot move " + from + " to " + to + ": " + std::strerror(errno);
  return false;
}

// What a repair changes before the new list goes into place: the backup
// directory, the old list's copy in it and the files moved into it. Undone
// whole when the list stays as it was, so that a repair that changed
// nothing leaves nothing behind.
struct Backup {
  std::string dir;
  std::vector<std::string> moved;  // file names, now in dir

  void Undo() {
    std::string ignored;
    for (const std::string& name : moved) Move(dir + "/" + name, name, &ignored);
    moved.clear();
    ::unlink((dir + "/" + bbs::kListName).c_str());
    ::rmdir(dir.c_str());
  }
};

// The new list's records and, in the journal, the moves of the files of
// the boards that move: in list order, so sources ascend and each target
// lies below its source, and kept as runs where numbers follow on. A board
// listed a second time is dropped and its file goes into the backup with
// the files of no board (*aside).
std::string Renumber(const Scan& scan, bbs::RebuildJournal* journal,
                     std::vector<std::string>* planned, std::vector<std::string>* aside) {
  std::string rebuilt;
  long q = 0;
  for (const Slot& s : scan.slots) {
    if (s.empty) {
      planned->push_back(
          "record " + std::to_string(s.position) +
          (s.partial ? " (a partial record with no name) dropped" : " (an empty slot) dropped"));
      continue;
    }
    if (s.sameAs != 0) {
      planned->push_back(Board(s) + " dropped: the same board as record " +
                         std::to_string(s.sameAs));
      if (!s.file.empty()) aside->push_back(s.file);
      continue;
    }
    bbs::BbsRecord r = s.record;
    ++q;
    if (!bbs::NumberFits(r, q))
      planned->push_back(Board(s) + " is now record " + std::to_string(q));
    r.RecordNumber = static_cast<int>(q);
    const int flag = s.file.empty() ? 0 : 1;
    if (r.HasAdvert != flag)
      planned->push_back(Board(s) + ": HasAdvert " + std::to_string(r.HasAdvert) + " set to " +
                         std::to_string(flag));
    r.HasAdvert = flag;
    rebuilt.append(reinterpret_cast<const char*>(&r), sizeof r);
    if (s.file.empty() || s.position == q) continue;
    const long shift = s.position - q;
    const bool exact = s.file == bbs::AdvertName(s.position);
    std::vector<bbs::AdvertMove>& moves = journal->moves;
    if (exact && !moves.empty() && moves.back().name.empty() && moves.back().shift == shift &&
        moves.back().from + moves.back().count == s.position)
      ++moves.back().count;
    else
      moves.push_back({s.position, 1, shift, exact ? "" : s.file});
  }
  return rebuilt;
}

// The backup directory with the old list in it, then the files of no
// board moved there: out of the way before the new list goes into place,
// as a file of no board in the old list may carry the number of a board in
// the new one.
bool MakeBackup(std::time_t now, const std::vector<std::string>& aside,
                const std::vector<std::string>& orphans, Backup* backup,
                std::vector<std::string>* lines, std::string* error) {
  std::string listBytes;
  if (!ReadList(&listBytes, error) || !MakeBackupDir(now, &backup->dir, error)) return false;
  if (!door::ReplaceFile(backup->dir + "/" + bbs::kListName, listBytes, error)) {
    backup->Undo();
    return false;
  }
  lines->push_back("List.dat copied to " + backup->dir + "/List.dat");
  for (const std::string& name : aside) {
    if (!Move(name, backup->dir + "/" + name, error)) {
      backup->Undo();
      return false;
    }
    backup->moved.push_back(name);
    lines->push_back(name +
                     (std::find(orphans.begin(), orphans.end(), name) != orphans.end()
                          ? " belonged to no board: moved to "
                          : " moved to ") +
                     backup->dir + "/" + name);
  }
  return true;
}

}  // namespace

bool VerifyList(std::vector<std::string>* findings, std::string* error,
                std::vector<Listed>* boards) {
  Scan scan;
  if (!ScanDirectory(&scan, error)) return false;
  Findings(scan, findings);
  if (boards)
    for (const Slot& slot : scan.slots)
      if (slot.walked) boards->push_back({slot.position, slot.record});
  return true;
}

bool RepairList(std::time_t now, std::vector<std::string>* done, std::string* error) {
  Scan scan;
  if (!ScanDirectory(&scan, error)) return false;
  std::vector<std::string> findings;
  Findings(scan, &findings);
  if (findings.empty()) return true;

  // The new list goes into place, and the files move, through the rebuild
  // journal (common/list_journal.h): a repair stopped at any moment leaves
  // the old list with every file where it was, or the new one with every
  // file moved once the next program has started. Nothing is reported done
  // until it is.
  bbs::RebuildJournal journal;
  journal.deleted = 0;
  std::vector<std::string> planned, aside = scan.orphans, lines;
  const std::string rebuilt = Renumber(scan, &journal, &planned, &aside);
  Backup backup;
  if (!MakeBackup(now, aside, scan.orphans, &backup, &lines, error)) return false;
  if (!bbs::StartRebuild(&journal, error) || !door::ReplaceFile(journal.newPath, rebuilt, error)) {
    ::unlink(journal.newPath.c_str());
    backup.Undo();
    *error = bbs::kListUnchanged + *error;
    return false;
  }
  switch (bbs::CommitRebuild(&journal, error)) {
    case bbs::Commit::kUnchanged:
      backup.Undo();
      *error = bbs::kListUnchanged + *error;
      return false;
    case bbs::Commit::kFilesPending:
      done->insert(done->end(), lines.begin(), lines.end());
      done->insert(done->end(), planned.begin(), planned.end());
      *error = "List.dat was repaired; its AD_ files move at the next start: " + *error;
      return false;
    case bbs::Commit::kDone:
      break;
  }
  done->insert(done->end(), lines.begin(), lines.end());
  done->insert(done->end(), planned.begin(), planned.end());
  for (const bbs::AdvertMove& move : journal.moves)
    for (long i = 0; i < move.count; ++i)
      done->push_back(move.Source(i) + " moved to " + move.Target(i));
  return true;
}

}  // namespace admin
