// FTN addresses: zone:net/node.point, as FidoNet-technology networks write
// them ("21:1/100", "21:1/100.1"; a trailing "@domain" is read and ignored).
#ifndef BOARDFOLIO_SHARE_FTN_ADDRESS_H_
#define BOARDFOLIO_SHARE_FTN_ADDRESS_H_

#include <string>
#include <string_view>

namespace share {

struct FtnAddress {
  int zone = 0, net = 0, node = 0, point = 0;

  bool operator==(const FtnAddress&) const = default;
  // "21:1/100" or, for a point, "21:1/100.1".
  std::string Text() const;
  // The same system without its point: a point's boss.
  FtnAddress Boss() const { return {zone, net, node, 0}; }
};

// Every part a number 0-65535 (zone and net at least 1); false otherwise.
bool ParseAddress(std::string_view text, FtnAddress* address);

}  // namespace share

#endif  // BOARDFOLIO_SHARE_FTN_ADDRESS_H_
