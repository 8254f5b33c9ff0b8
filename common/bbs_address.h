// A board's internet address: the text kept in the record's Address bytes,
// its check (host name or IP address, port 1-65535, an optional telnet://,
// ssh:// or rlogin:// in front) and the rule that two addresses name the
// same board (host without regard to case, same port).
#ifndef BOARDFOLIO_COMMON_BBS_ADDRESS_H_
#define BOARDFOLIO_COMMON_BBS_ADDRESS_H_

#include <string>
#include <string_view>

#include "common/bbs_record.h"

namespace bbs {

inline constexpr int kAddressWidth = 40;

// How a caller reaches the board; kNone is an address typed without a
// scheme, which callers reach by telnet.
enum class Scheme { kNone, kTelnet, kSsh, kRlogin };

struct InternetAddress {
  Scheme scheme = Scheme::kNone;
  std::string host;  // as typed; an IPv6 address without its brackets
  int port = 0;      // 0 when none was typed

  // The port typed, else the scheme's own: 23, 22 or 513.
  int EffectivePort() const;
};

// The address text of a record: its bytes up to the first NUL, trailing
// blanks removed. "" for no address (an old list's zero bytes).
std::string AddressText(const BbsRecord& record);
// The same as a view into the record.
std::string_view AddressView(const BbsRecord& record);
// Stores text NUL-padded (cut to the 40 bytes).
void SetAddress(BbsRecord& record, std::string_view text);
bool HasAddress(const BbsRecord& record);

// Checks text (blanks around it ignored). On failure *error names the bad
// value, for example
//   Port "70000" of "bbs.example.net:70000" is not from 1 to 65535
bool ParseAddress(std::string_view text, InternetAddress* address, std::string* error);
// The same without a copy of the host: *host views `typed`, and
// address->host is left as it was.
bool ParseAddressView(std::string_view typed, InternetAddress* address, std::string_view* host,
                      std::string* error);

// The same host (letter case ignored) and the same effective port.
bool SameAddress(const InternetAddress& a, const InternetAddress& b);
// Two address texts name the same board; an empty or unreadable text names
// none.
bool SameAddressText(std::string_view a, std::string_view b);

// "telnet", "ssh" or "rlogin".
const char* SchemeName(Scheme scheme);

}  // namespace bbs

#endif  // BOARDFOLIO_COMMON_BBS_ADDRESS_H_
