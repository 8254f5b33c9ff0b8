// The ten searches: which record field each one scans and how it tests a
// record, and the end-of-scan messages.
#ifndef BOARDFOLIO_SEARCH_SEARCH_KINDS_H_
#define BOARDFOLIO_SEARCH_SEARCH_KINDS_H_

#include <string>
#include <string_view>

#include "common/bbs_record.h"

namespace search {

enum class Ask {
  kTyped,     // a typed text
  kSoftware,  // the software menu, or a typed text after "Other"
  kBaudRate,  // the baud-rate menu
  kStats,     // the stats menu and its question
};

struct SearchKind {
  char key;
  Ask ask;
  const char* prompt;  // the InputLine prompt of a typed search
  int offset;          // the field in the record
  int width;
  const char* endMessage;
};

// The search of a menu key (upper case), nullptr for another key.
const SearchKind* FindSearch(char key);

// What the running search looks for.
struct Criterion {
  const SearchKind* kind = nullptr;
  std::string text;    // contains-searches: at most 30 characters
  int statOffset = 0;  // stats search: AccessKind, CostKind, AudienceKind or NodeKind
  int statValue = 0;
};

// The whole field, trailing blanks included, upper-cased (a-z only)
// contains the text upper-cased.
bool Contains(std::string_view field, std::string_view text);
bool Matches(const Criterion& criterion, const bbs::BbsRecord& record);

}  // namespace search

#endif  // BOARDFOLIO_SEARCH_SEARCH_KINDS_H_
