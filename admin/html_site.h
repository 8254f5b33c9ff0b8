// The directory as a static web site in a folder of its own, made by
// `bfolio-admin export --format html -o DIR` and served by any web server
// (or read from the disk) with no program behind it:
//
//   index.html      every board in one table: its name (a link to its page),
//                   internet address (a telnet://, ssh:// or rlogin://
//                   link), telephone number, software, location, nodes and
//                   when it last answered; sort.js sorts it by any column,
//                   and it reads whole without script
//   board/N.html    the N-th board of the list: its record screen as the
//                   door draws it, and its advertisement as the caller's
//                   terminal shows it (common/cell_screen.h)
//   site.css, sort.js
//   the downloads   written beside index.html and linked from its download
//                   box (syncterm.lst, boards.csv, boards.json)
//   .bfolio-site    what this export wrote (admin/site_cache.h), also the
//                   lock that keeps two exports into DIR apart
//
// The same list gives the same bytes, and a file whose bytes would stay the
// same is not written again, so its modification time stays and a copy by
// rsync passes it by. An advertisement is rendered again only when its
// file's stamp (size, modification time) has changed since the last export,
// or the page it went into is not as that export left it. Pages of boards no
// longer listed go. Every page forbids, by its Content-Security-Policy,
// any script or style but the site's own files and any request elsewhere.
#ifndef BOARDFOLIO_ADMIN_HTML_SITE_H_
#define BOARDFOLIO_ADMIN_HTML_SITE_H_

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/bbs_record.h"
#include "common/board_state.h"

namespace admin {

struct SiteFile {
  std::string name;  // a plain file name
  std::string bytes;
  // When given, makes the bytes, on the thread that writes the file.
  std::function<std::string()> make = nullptr;
};

struct SiteInput {
  std::string title;  // the page titles' first part: the list's name
  std::vector<bbs::BbsRecord> boards;
  std::vector<long> positions;  // per board, its place in List.dat: its AD_ file
  // Per board, its line of the board-state file, if it has one; empty when
  // the file has none. probedAt is the time of the last probe it records:
  // the record screens' "days ago" count from it, so that the pages stay
  // the same from one day to the next.
  std::vector<std::optional<bbs::BoardState>> states;
  std::time_t probedAt = 0;
  std::vector<SiteFile> downloads;
};

struct SiteReport {
  int pagesWritten = 0;     // board pages whose bytes changed
  int advertsRendered = 0;  // advertisements rendered afresh
  int pagesRemoved = 0;
};

// Writes the site into `dir` (made when missing; its parent must exist).
// Advertisement files are read as the door's DOS names, from the current
// directory. False with a message naming the file when one cannot be
// written; the cache then still vouches only for pages as they are.
bool WriteSite(const std::string& dir, const SiteInput& in, SiteReport* report, std::string* error);

// Fills in->states and in->probedAt for in->boards from the board-state
// file at `statePath` (a board's line as bbs::StateMatches finds it). A
// missing file has no state; false with *error when it cannot be read.
bool ReadBoardStates(const std::string& statePath, SiteInput* in, std::string* error);

// The page of one board (for the tests and the benchmark): `advert` is the
// advertisement file's bytes, "" for none.
std::string BoardPage(const SiteInput& in, std::size_t index, const std::string& advert);

}  // namespace admin

#endif  // BOARDFOLIO_ADMIN_HTML_SITE_H_
