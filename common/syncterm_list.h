// SyncTERM's dialing directory, syncterm.lst: an INI file with a section
// per board, named by the board, holding ConnectionType (Telnet, SSH,
// RLogin, ...), Address (the host) and Port. SyncTERM reads keys without
// regard to case and the blanks around them; it writes each key after a
// tab, padded to 15 characters. This module writes the boards of the list
// that have an internet address and reads a directory back, for instance
// the one the Telnet BBS Guide publishes, into addresses this list keeps.
// It reads as SyncTERM does: "Key=value" or "Key: value" (a quoted value
// unquoted), the first of '=' and ':' ending the key; a ConnectionType
// given by name, a name it starts alike with, or its number in SyncTERM's
// table; none at all (or one it cannot read) is SSH, with SSH's port.
// Types without an internet address (Shell, Serial, NoRTS) and protocols
// the list has no scheme for (Raw, TelnetS, ...) are skipped, saying so.
#ifndef BOARDFOLIO_COMMON_SYNCTERM_LIST_H_
#define BOARDFOLIO_COMMON_SYNCTERM_LIST_H_

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "common/bbs_record.h"
#include "common/key_table.h"

namespace bbs {

inline constexpr const char* kSyncTermListName = "syncterm.lst";

// Writes the directory entries of boards with an address. A section name
// is the board's name as SyncTERM reads it back as one name: "[" and "]"
// become "(" and ")", "|" (which SyncTERM reads as between two names)
// becomes "!", control characters show as "?", and it is cut to SyncTERM's
// 30 characters. A name that an earlier entry already took, after those
// changes, gets " (2)", " (3)" ... within the 30 characters, so that no
// entry hides another. Lines end in CR LF.
class SyncTermWriter {
 public:
  // The entry of one board, "" for a board without a usable address; a
  // board without a name is "Board <position>", its place in List.dat.
  // lastConnected (0 for none) becomes SyncTERM's LastConnected key, in
  // its own form: local time, "Dec 20 2026 10:00:00".
  std::string Entry(const BbsRecord& record, long position, std::time_t lastConnected = 0);
  // The same appended to *out, as a directory of many boards is written.
  void AppendEntry(const BbsRecord& record, long position, std::time_t lastConnected,
                   std::string* out);
  int Written() const { return written_; }
  // Room for the names of `boards` entries, made ahead.
  void Reserve(std::size_t boards) { names_.Reserve(boards); }

 private:
  KeyTable names_;                         // those taken, in capitals
  KeyTable nextSuffix_;                    // by base name, in capitals
  std::string base_, name_, key_, lines_;  // one entry's, kept for their room
  int written_ = 0;
};

// One entry read from a directory.
struct DirectoryEntry {
  std::string name;
  std::string address;  // as the list keeps it ("" for a modem entry)
  std::string number;   // a modem entry's telephone number
  std::string comment;
};

// The entries a directory gives and, one line each, the entries it skips
// and why (no address, a connection type the list does not keep, an
// address that does not fit).
struct DirectoryRead {
  std::vector<DirectoryEntry> entries;
  std::vector<std::string> skipped;
};
DirectoryRead ReadSyncTermList(std::string_view text);

// The address text this list keeps for a host, port and SyncTERM
// connection type: "host[:port]" for telnet, "ssh://" or "rlogin://" in
// front otherwise, the port left out where it is the type's own. "" with
// *error for a type without an address form or an address that does not
// check or fit.
std::string AddressForConnection(std::string_view type, std::string_view host, int port,
                                 std::string* error);

}  // namespace bbs

#endif  // BOARDFOLIO_COMMON_SYNCTERM_LIST_H_
