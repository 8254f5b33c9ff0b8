// The BinkleyTerm-style outbound (BSO, FTS-5005) of the door's point, as
// every tosser keeps it for its links: in the point's folder the tosser
// leaves "<point, 8 hex digits>.?lo" lists (a line per file to send: "^"
// in front means delete it once sent, "#" truncate it, "~" skip it) and
// "<point>.?ut" packets (? the flavour: c, d, f or o, h). Whoever touches
// the folder first creates "<point>.bsy" (create-exclusive, holding its
// pid) and removes it after; a mailer does the same.
//
// The door's packets go the other way, into the tosser's inbound: written
// as .bfolio-<pid>-<8 hex digits>.tmp, synced, then given their .pkt name,
// so that a toss never reads half a packet; what a killed run left aside
// is removed by the next.
#ifndef BOARDFOLIO_SHARE_BSO_H_
#define BOARDFOLIO_SHARE_BSO_H_

#include <string>
#include <vector>

namespace share {

// The busy flag of one point's folder.
class BusyFlag {
 public:
  BusyFlag() = default;
  ~BusyFlag() { Release(); }
  BusyFlag(const BusyFlag&) = delete;
  BusyFlag& operator=(const BusyFlag&) = delete;

  // Creates the flag. False with *busy when another holds it (a flag whose
  // pid is no process here, or older than three hours, was left by a
  // program that stopped, and is taken over), false with *error when it
  // cannot be made.
  bool Acquire(const std::string& folder, int point, bool* busy, std::string* error);
  void Release();

 private:
  std::string path_;
};

// What the tosser left: packets to read, and what to do once they are in.
struct Inbound {
  std::vector<std::string> packets;      // paths, in the order found
  std::vector<std::string> removals;     // lists, .?ut packets, "^" files
  std::vector<std::string> truncations;  // "#" files
};

// Reads the point's folder (the flag held). A missing folder has nothing.
bool ListInbound(const std::string& folder, int point, Inbound* inbound, std::string* error);
// Once the packets are merged: removes and truncates as the lists said.
bool FinishInbound(const Inbound& inbound, std::string* error);

// Leaves a packet in the tosser's inbound; *name is the .pkt's path.
bool LeavePacket(const std::string& folder, const std::string& bytes, std::string* name,
                 std::string* error);

}  // namespace share

#endif  // BOARDFOLIO_SHARE_BSO_H_
