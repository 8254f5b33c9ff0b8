// The search program's screens: the title block, the search menu, the
// questions of each search, and the end-of-scan and empty-list messages.
#ifndef BOARDFOLIO_SEARCH_SEARCH_SCREENS_H_
#define BOARDFOLIO_SEARCH_SEARCH_SCREENS_H_

#include <string_view>

#include "search/search_kinds.h"

namespace search {

void TitleBlock();
void DrawSearchMenu();
// Asks what the search looks for. False when the caller gave an empty answer.
bool AskCriterion(const SearchKind& kind, Criterion* criterion);
void EndMessage(const SearchKind& kind);
void EmptyListMessage();

}  // namespace search

#endif  // BOARDFOLIO_SEARCH_SEARCH_SCREENS_H_
