// An echomail message's text as FidoNet-technology software frames it:
//
//   AREA:<echo tag>                     first line (FTS-0004)
//   ^AMSGID: <origin address> <serial>  kludges, ^A in front (FTS-0009)
//   ^ATZUTC: <offset>                   (FTS-4008)
//   ^ACHRS: CP437 2                     (FTS-5003)
//   <body lines>
//   --- <program>                       the tear line
//    * Origin: <text> (<address>)       the origin line
//   SEEN-BY: ... and ^APATH: ...        added by the tossers on the way
//
// Lines end in CR; a LF after a CR is dropped when reading, as is a soft
// CR (0x8D) that some editors leave.
#ifndef BOARDFOLIO_SHARE_ECHO_MESSAGE_H_
#define BOARDFOLIO_SHARE_ECHO_MESSAGE_H_

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "share/ftn_address.h"

namespace share {

inline constexpr const char* kTearLine = "--- Boardfolio";

struct EchoText {
  std::string area;
  std::string msgid;  // the MSGID kludge's value, "" for none
  std::string tzutc;
  std::string charset;  // CHRS's first word, upper-cased; "" for none
  std::vector<std::string> body;
  std::string originText;  // the origin line's text before its address
  std::string originAddress;
};

// The message's text for these body lines, from `from`: AREA, MSGID with
// `serial`, TZUTC for `now`, CHRS CP437, the body, the tear and origin lines
// (the origin's text cut so the line stays within 79 characters).
std::string FrameEcho(const std::string& area, const FtnAddress& from, unsigned serial,
                      std::time_t now, const std::vector<std::string>& body,
                      const std::string& originText);

// Splits a message's text; false when its first line is not an AREA line.
bool ReadEcho(std::string_view text, EchoText* echo);

// The address of the system a message comes from: the MSGID's address, else
// the origin line's; false when neither is an FTN address.
bool OriginOf(const EchoText& echo, FtnAddress* origin);

}  // namespace share

#endif  // BOARDFOLIO_SHARE_ECHO_MESSAGE_H_
