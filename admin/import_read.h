// What bfolio-admin import reads: a syncterm.lst, CSV or JSON file, told
// apart by its first bytes (JSON opens with "[" and then "{" or "]"; CSV's
// first line names its columns, "name" among them; syncterm.lst has
// "[section]" lines). Anything else is refused, saying what was seen: an
// empty file, binary bytes, or text that is none of the three.
#ifndef BOARDFOLIO_ADMIN_IMPORT_READ_H_
#define BOARDFOLIO_ADMIN_IMPORT_READ_H_

#include <string>
#include <string_view>

#include "admin/board_table_read.h"

namespace admin {

// The boards of `text`; false with *error, for example
//   holds binary data (byte 0x00 at offset 4), not a syncterm.lst, CSV or JSON file
bool ReadImport(std::string_view text, TableRead* read, std::string* error);

}  // namespace admin

#endif  // BOARDFOLIO_ADMIN_IMPORT_READ_H_
