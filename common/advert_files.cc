// One reading of the door directory's advertisement files, and the plan of
// their removals and moves in a rebuild's journal.
#include "common/advert_files.h"

#include <dirent.h>

#include <memory>

#include "common/bbs_record.h"

namespace bbs {
namespace {

// The number of an advertisement file name; 0 for any other name.
long AdvertNumber(const char* name) {
  if ((name[0] | 0x20) != 'a' || (name[1] | 0x20) != 'd' || name[2] != '_') return 0;
  const char* digits = name + 3;
  if (*digits < '1' || *digits > '9') return 0;
  long n = 0;
  for (const char* c = digits; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9' || c - digits >= 9) return 0;
    n = n * 10 + (*c - '0');
  }
  return n;
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

AdvertFiles ReadAdvertFiles(long upTo) {
  AdvertFiles files;
  files.exact.assign(static_cast<std::size_t>(upTo) + 1, false);
  std::unique_ptr<DIR, DirCloser> dir(::opendir("."));
  if (!dir) return files;
  while (dirent* entry = ::readdir(dir.get())) {
    long n = AdvertNumber(entry->d_name);
    if (n == 0 || n > upTo) continue;
    if (entry->d_name[0] == 'A' && entry->d_name[1] == 'D')
      files.exact[n] = true;
    else
      files.others[n].push_back(entry->d_name);
  }
  return files;
}

void PlanAdverts(const ListMoves& walk, const AdvertFiles& files, RebuildJournal* journal) {
  std::size_t next = 0;  // the first moved record not yet passed
  for (long n = walk.firstDrop; n >= 1 && n <= walk.oldCount; ++n) {
    auto other = files.others.find(n);
    if (!files.exact[n] && other == files.others.end()) continue;
    std::vector<std::string> names;
    if (files.exact[n]) names.push_back(AdvertName(n));
    if (other != files.others.end())
      names.insert(names.end(), other->second.begin(), other->second.end());
    while (next < walk.movedFrom.size() && walk.movedFrom[next] < n) ++next;
    std::size_t keep = 0;  // how many names move: the first, when the record moved
    if (next < walk.movedFrom.size() && walk.movedFrom[next] == n) {
      keep = 1;
      long shift = n - walk.movedTo[next];
      std::vector<AdvertMove>& moves = journal->moves;
      if (files.exact[n] && !moves.empty() && moves.back().name.empty() &&
          moves.back().shift == shift && moves.back().from + moves.back().count == n)
        ++moves.back().count;
      else
        moves.push_back({n, 1, shift, files.exact[n] ? "" : names[0]});
    }
    for (std::size_t i = keep; i < names.size(); ++i) journal->removals.push_back(names[i]);
  }
}

}  // namespace bbs
