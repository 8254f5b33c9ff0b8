// The search program's run: the search menu, the scan of the list and the
// matches, until the caller quits back to the main program.
#ifndef BOARDFOLIO_SEARCH_SEARCH_SESSION_H_
#define BOARDFOLIO_SEARCH_SEARCH_SESSION_H_

#include "common/list_file.h"

namespace search {

// The list file, open only while a scan reads it under the shared lock.
bbs::ListFile& SearchList();
// The search menu loop; ends the program through the return path.
[[noreturn]] void RunSearchMenu();

}  // namespace search

#endif  // BOARDFOLIO_SEARCH_SEARCH_SESSION_H_
