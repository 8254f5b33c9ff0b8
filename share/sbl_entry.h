// The board as Synchronet's BBS list (SBL v4) shares it in a data echo: an
// entry is a message to "SBL", from the board's creator, with the board's
// name as its subject, whose body is
//
//   Name:          Starbase BBS        key lines, for readers of the old
//   Software:      Mystic              text form (column 15)
//   Sysop:         John Smith
//   Location:      Springfield, IL
//   Number:        (555)555-1234       a telephone number
//   Telnet:        bbs.example.net     and its Port: when not 23
//   Network:       FidoNet             then Address:, a pair per network
//   Address:       1:2/3
//   Desc:          a description line
//
//   json-begin
//   {"name":...,"entry":{"created":{"on":ISO,"by":creator,"at":address},
//    "updated":{...}},"sysop":[{"name":...}],"service":[{"protocol":"telnet",
//    "address":...,"port":23},{"protocol":"modem","address":...,"max_rate":N}],
//   "terminal":{"nodes":N,"types":[]},"network":[{"name":...,"address":...}],
//    "description":[...],"software":...,"location":...,
//    "boardfolio":{"cosysop":...,"hours":...,"access":1,"cost":1,"audience":1,
//                  "nodes":1,"max_rate":"28800"}}
//   json-end
//
// "boardfolio" holds what SBL has no field for (its readers keep it and
// ignore it); access, cost, audience and nodes are the record's numbers. A
// delete is a message to "SBL-Remove" whose body is "Name: <board>". A
// reader takes the JSON when there is some (its lines joined), else the key
// lines; the name in the body must be the subject's.
#ifndef BOARDFOLIO_SHARE_SBL_ENTRY_H_
#define BOARDFOLIO_SHARE_SBL_ENTRY_H_

#include <ctime>
#include <string>
#include <vector>

#include "common/bbs_record.h"
#include "share/ftn_address.h"
#include "share/packet.h"

namespace share {

enum class ChangeKind { kEntry, kRemove };

// What one message about a board says.
struct BoardChange {
  ChangeKind kind = ChangeKind::kEntry;
  std::string name, creator;  // code page 437, trimmed
  FtnAddress origin;
  std::string originText;          // the origin line's text
  std::string created, updated;    // ISO UTC (IsoTime)
  std::string sbl;                 // the entry's JSON, UTF-8
  bbs::BbsRecord record{};         // the board as a record holds it
  std::vector<std::string> notes;  // fields cut or cleaned on the way in
};

enum class Reading { kChange, kNotOurs, kBad };

// Reads a message of the echo `echoTag`. kNotOurs for other areas and other
// addressees (they are none of this program's business); kBad with *why for
// a message to SBL that cannot be taken.
Reading ReadChange(const PacketMessage& message, const std::string& echoTag, BoardChange* change,
                   std::string* why);

// What an outgoing message needs besides the board.
struct Sender {
  FtnAddress from, to;
  std::string echoTag, originText;
  std::time_t now = 0;
  unsigned serial = 0;  // the MSGID's serial; each message takes the next
};

// The entry message for a board made here, `creator` being its Owner.
PacketMessage EntryMessage(const bbs::BbsRecord& board, const std::string& created,
                           const std::string& updated, Sender* sender);
// The delete message.
PacketMessage RemoveMessage(const std::string& name, const std::string& creator, Sender* sender);

// The entry's JSON (UTF-8) for a board made here.
std::string EntryJson(const bbs::BbsRecord& board, const std::string& creator,
                      const std::string& origin, const std::string& created,
                      const std::string& updated);

}  // namespace share

#endif  // BOARDFOLIO_SHARE_SBL_ENTRY_H_
