// The search program's screens: the title block, the search menu, the
// questions of each search, and the end-of-scan and empty-list messages.
#ifndef BOARDFOLIO_SEARCH_SEARCH_SCREENS_H_
#define BOARDFOLIO_SEARCH_SEARCH_SCREENS_H_

#include <string_view>

#include "common/screen_writer.h"
#include "search/search_kinds.h"

namespace search {

// The screens draw through a ScreenWriter, the program's bbs::DoorWriter()
// or a transcript in the tests.
void TitleBlock();  // on the door's writer
void TitleBlock(bbs::ScreenWriter& out);
void DrawSearchMenu(bbs::ScreenWriter& out, int minutesLeft);
// Asks what the search looks for. False when the caller gave an empty answer.
bool AskCriterion(const SearchKind& kind, Criterion* criterion);
void EndMessage(bbs::ScreenWriter& out, const SearchKind& kind);
void EmptyListMessage(bbs::ScreenWriter& out);

}  // namespace search

#endif  // BOARDFOLIO_SEARCH_SEARCH_SCREENS_H_
