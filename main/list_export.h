// The list as text, one 75-character line per board: the short-list file
// List.Txt and the download file DList.txt, which also gives a board's
// internet address on a line of its own under its number; and the
// caller's SyncTERM dialing directory, syncterm.lst, of the boards with an
// address. All are written while the list is walked, one record at a time.
#ifndef BOARDFOLIO_MAIN_LIST_EXPORT_H_
#define BOARDFOLIO_MAIN_LIST_EXPORT_H_

#include <functional>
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
// The short list's line (List.Txt): BoardLine, but a board with no
// telephone number shows its address in the number's column, cut to 30
// and blank-filled to 31, so the baud rate keeps its column.
std::string ShortListLine(const bbs::BbsRecord& record);
// The four lines DList.txt starts with, each ending in CR LF.
std::string DownloadHeading();
// A board's lines in DList.txt: BoardLine, then, for a board with an
// address, 37 blanks and the address; each line ends in CR LF.
std::string DownloadLines(const bbs::BbsRecord& record);

// Rewrites List.Txt, or Dlist.Txt with its heading, from List.dat.
bool WriteShortListFile(std::string* error);
bool WriteDownloadFile(std::string* error);
// Rewrites syncterm.lst from List.dat.
bool WriteSyncTermFile(std::string* error);
// The same from any list into any file (DOS names): the heading, then the
// text `boardText` gives for each board and its place in the list
// (ShortListLine and CR LF when none).
bool ExportList(const std::string& listName, const std::string& textName,
                const std::string& heading, std::string* error);
bool ExportList(const std::string& listName, const std::string& textName,
                const std::string& heading,
                const std::function<std::string(long position, const bbs::BbsRecord&)>& boardText,
                std::string* error);

}  // namespace bfmain

#endif  // BOARDFOLIO_MAIN_LIST_EXPORT_H_
