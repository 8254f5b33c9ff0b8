// A record and the SBL entry's JSON object (see sbl_entry.h), both ways,
// and the body's key lines. Text in the JSON is UTF-8, in the record code
// page 437.
#ifndef BOARDFOLIO_SHARE_SBL_RECORD_H_
#define BOARDFOLIO_SHARE_SBL_RECORD_H_

#include <string>
#include <vector>

#include "common/bbs_record.h"
#include "common/json.h"

namespace share {

bbs::json::Value BoardJson(const bbs::BbsRecord& board, const std::string& creator,
                           const std::string& origin, const std::string& created,
                           const std::string& updated);

// The board an entry describes, owned by `creator` (code page 437). A text
// that does not fit its field is cut, control characters are dropped and
// characters code page 437 lacks become '?': each such change is named in
// *notes ("Location cut to 20 characters"). False with *why when the entry
// has no telnet, ssh, rlogin or modem service, since every board needs an
// address or a number.
bool BoardFromJson(const bbs::json::Value& entry, const std::string& creator, bbs::BbsRecord* board,
                   std::vector<std::string>* notes, std::string* why);

// The key lines of the body, without the JSON.
std::vector<std::string> KeyLines(const bbs::BbsRecord& board);
// The old text form read into an entry's JSON: Name, Software, Sysop,
// Location, Number, MaxRate, Telnet, Port, Network, Address, Desc.
bbs::json::Value JsonFromKeyLines(const std::vector<std::string>& lines);

}  // namespace share

#endif  // BOARDFOLIO_SHARE_SBL_RECORD_H_
