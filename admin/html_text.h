// The pieces of the directory's web pages that carry board data: text
// escaped for HTML, address links, and a screen of cells as HTML. Nothing a
// caller typed, and no byte of a screen, reaches a page but as escaped
// text, so no name, address or advertisement can add markup, script or a
// link; the only links made from board data are telnet://, ssh:// and
// rlogin:// links built from an address that parses (bbs::ParseAddress).
//
// A screen is one <pre class="screen">, a line per row; each run of cells
// with one attribute is a <span class="fF bB"> (foreground F 0-15,
// background B 0-7) with class "k" added when it blinks. Blanks on black at
// the end of a row are left out. The stylesheet (kSiteCss) gives the 16 PC
// colours and the blink.
#ifndef BOARDFOLIO_ADMIN_HTML_TEXT_H_
#define BOARDFOLIO_ADMIN_HTML_TEXT_H_

#include <string>
#include <string_view>
#include <vector>

#include "common/bbs_record.h"
#include "common/cell_screen.h"

namespace admin {

// UTF-8 text with & < > " ' as character references.
std::string Escaped(std::string_view utf8);
// A field a caller typed, as the door shows it (controls as "?"), trimmed,
// as UTF-8, escaped.
std::string FieldHtml(std::string_view cp437);

// The board's address as a link ("" without an address; the escaped text
// alone when it does not parse).
std::string AddressHtml(const bbs::BbsRecord& record);

std::string ScreenHtml(const std::vector<bbs::CellRow>& rows);

// The site's stylesheet and its table-sorting script, written beside
// index.html as site.css and sort.js.
extern const std::string_view kSiteCss;
extern const std::string_view kSortScript;

}  // namespace admin

#endif  // BOARDFOLIO_ADMIN_HTML_TEXT_H_
