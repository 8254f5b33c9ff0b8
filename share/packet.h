// FTN packets (type 2+: FTS-0001 with the FSC-0048/FSC-0039 header fields),
// read and written whole in memory.
//
// Header, 58 bytes, 16-bit fields little-endian:
//   0 origNode   2 destNode   4 year   6 month (0-11)   8 day   10 hour
//  12 minute    14 second    16 baud  18 type (2)      20 origNet  22 destNet
//  24 product code (low)     25 revision (major)       26 password (8, NUL-padded)
//  34 origZone (QMail)       36 destZone (QMail)       38 auxNet
//  40 capability word, bytes swapped (0x0100)          42 product code (high)
//  43 revision (minor)       44 capability word (0x0001: type 2+)
//  46 origZone  48 destZone  50 origPoint  52 destPoint  54 product data (4)
// Then packed messages, each:
//   0 type (2)   2 origNode   4 destNode   6 origNet   8 destNet
//  10 attribute 12 cost      14 date and time, 20 bytes ("26 Dec 26  06:34:22", NUL)
//  34 to name (up to 36 bytes with its NUL), from name (36), subject (72),
//     text (NUL-terminated, lines ending in CR)
// and a 16-bit 0 after the last. A reader of a point's packet takes net
// from origNet, or from auxNet when origNet is 0xFFFF (FSC-0048); this
// writer puts the net in origNet, which both kinds of reader take.
#ifndef BOARDFOLIO_SHARE_PACKET_H_
#define BOARDFOLIO_SHARE_PACKET_H_

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "share/ftn_address.h"

namespace share {

// A message's text above this is refused.
inline constexpr std::size_t kMaxMessageText = 16 * 1024;
inline constexpr std::size_t kMaxPassword = 8;

struct PacketMessage {
  FtnAddress from, to;  // zone and point come from the packet's header
  int attributes = 0;
  std::string dateTime;  // as sent, "26 Dec 26  06:34:22"
  std::string toName, fromName, subject;
  std::string text;  // lines ending in CR, kludges (^A) included
};

struct Packet {
  FtnAddress from, to;
  std::string password;
  std::vector<PacketMessage> messages;
  // Messages the reader left out, a line each ("message 3: ...").
  std::vector<std::string> refused;
};

// The packet's bytes; the header's time is `now` in local time.
std::string WritePacket(const Packet& packet, std::time_t now);

// Reads a whole packet. False with *error when it is not one: too short,
// not type 2, a field without its end, no end of packet ("truncated").
// A message whose text is longer than kMaxMessageText is left out and
// named in packet->refused.
bool ReadPacket(std::string_view bytes, Packet* packet, std::string* error);

// ReadPacket for a reader that takes each message as it comes: Open checks
// the whole packet first (a packet ReadPacket refuses is refused before any
// message is handed on) and fills in everything but the messages; Next
// then gives them one by one into the same PacketMessage, so that a packet
// of thousands of messages is never copied whole. `bytes` must outlive it.
class PacketReader {
 public:
  bool Open(std::string_view bytes, Packet* header, std::string* error);
  // The next message that is not refused; false after the last.
  bool Next(PacketMessage* message);
  // How many messages Next gives.
  std::size_t Count() const { return count_; }

 private:
  std::string_view bytes_;
  FtnAddress from_, to_;
  std::size_t at_ = 0, count_ = 0;
};

// FTN's message date: "26 Dec 26  06:34:22" for `when` in local time.
std::string MessageDate(std::time_t when);

}  // namespace share

#endif  // BOARDFOLIO_SHARE_PACKET_H_
