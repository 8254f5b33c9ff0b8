// BFOLIO.FTN, the door directory's link to the host's FTN tosser: lines of
// name=value (blank lines and lines starting with '#' or ';' are skipped,
// blanks around names and values too, names in any letter case):
//
//   ftn_address=21:1/100.1       the door's own address, a point of the host
//   host_address=21:1/100        the host's tosser
//   packet_password=secret       the link's packet password, up to 8 characters
//   echo_tag=BFOLIO              the echo that carries the directory
//   door_inbound=/sbbs/fido/outbound/00010064.pnt   the point's BSO folder
//   door_outbound=/sbbs/fido/inbound                the tosser's inbound
//   origin=Starbase BBS Door     optional, the origin line's text
//
// Other names are left for other programs (the file may be a copy of a
// setup script's list).
#ifndef BOARDFOLIO_SHARE_FTN_CONFIG_H_
#define BOARDFOLIO_SHARE_FTN_CONFIG_H_

#include <string>

#include "share/ftn_address.h"

namespace share {

inline constexpr const char* kConfigName = "BFOLIO.FTN";

struct FtnConfig {
  FtnAddress address, host;
  std::string password, echoTag, inbound, outbound;
  std::string origin = "Boardfolio";
};

// Reads the text of BFOLIO.FTN. False with *error naming the line and the
// value ("BFOLIO.FTN line 2: host_address \"21:1\" is not an FTN address"),
// or the missing name ("BFOLIO.FTN has no echo_tag line").
bool ParseConfig(const std::string& text, FtnConfig* config, std::string* error);
// Reads the file from the door directory.
bool ReadConfig(FtnConfig* config, std::string* error);

}  // namespace share

#endif  // BOARDFOLIO_SHARE_FTN_CONFIG_H_
