// The list as text, one 75-character line per board: the short-list file
// List.Txt and the download file DList.txt. Both are written while the
// list is walked, one record at a time.
#ifndef BOARDFOLIO_MAIN_LIST_EXPORT_H_
#define BOARDFOLIO_MAIN_LIST_EXPORT_H_

#include <string>

#include "common/bbs_record.h"
#include "main/failure_policy.h"

namespace bfmain {

inline constexpr const char* kShortListName = "List.Txt";
// Spelt as the download batch files are told it, since the Linux transfer
// programs they run look for exactly that name.
inline constexpr const char* kDownloadListName = "DList.txt";

// BbsName, 7 blanks, BbsNumber, 17 blanks, MaxBaud: 75 characters.
std::string BoardLine(const bbs::BbsRecord& record);
// The four lines DList.txt starts with, each ending in CR LF.
std::string DownloadHeading();

// Rewrites List.Txt, or Dlist.Txt with its heading, from List.dat.
bool WriteShortListFile(Fault* fault);
bool WriteDownloadFile(Fault* fault);
// The same from any list into any file (DOS names).
bool ExportList(const std::string& listName, const std::string& textName,
                const std::string& heading, Fault* fault);

}  // namespace bfmain

#endif  // BOARDFOLIO_MAIN_LIST_EXPORT_H_
