// Looking at a record's fixed-width fields eight bytes at a time, for the
// exports that read every field of every board: where a field's text lies
// and whether it may be copied out as it is.
#ifndef BOARDFOLIO_ADMIN_FIELD_TEXT_H_
#define BOARDFOLIO_ADMIN_FIELD_TEXT_H_

#include <cstddef>
#include <string_view>

namespace admin {

// A field's bytes up to its first zero byte, the blanks around them left
// off: a view into `data`.
std::string_view FieldText(const char* data, std::size_t width);

// Whether every byte of `text` is printable ASCII (32 to 126) other than
// `a` and `b`.
bool PrintableAsciiWithout(std::string_view text, char a, char b);

}  // namespace admin

#endif  // BOARDFOLIO_ADMIN_FIELD_TEXT_H_
