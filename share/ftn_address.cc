/*
 * Reads and writes network addresses as text. ParseAddress cuts the text at the first '@', then
 * lets Number eat one part at a time from the front, each with the separator that has to follow
 * it. The caller's address is set only once the whole text has passed.
 */
#include "share/ftn_address.h"

namespace share {
namespace {

// Digits up to `stop` (or the end); false when there are none or too many.
bool Number(std::string_view* text, char stop, int* out) {
  std::size_t i = 0;
  long value = 0;
  // Six digits are enough to go past 65535 and still fit a long. A seventh digit stays in the
  // text, so the check for the separator or the end fails.
  while (i < text->size() && (*text)[i] >= '0' && (*text)[i] <= '9' && i < 6)
    value = value * 10 + ((*text)[i++] - '0');
  if (i == 0 || value > 65535) return false;
  text->remove_prefix(i);
  if (stop != '\0') {
    if (text->empty() || text->front() != stop) return false;
    text->remove_prefix(1);
  }
  *out = static_cast<int>(value);
  return true;
}

}  // namespace

std::string FtnAddress::Text() const {
  std::string text = std::to_string(zone) + ":" + std::to_string(net) + "/" + std::to_string(node);
  return point ? text + "." + std::to_string(point) : text;
}

bool ParseAddress(std::string_view text, FtnAddress* address) {
  if (std::size_t at = text.find('@'); at != std::string_view::npos) text = text.substr(0, at);
  FtnAddress a;
  if (!Number(&text, ':', &a.zone) || !Number(&text, '/', &a.net) || !Number(&text, '\0', &a.node))
    return false;
  if (!text.empty()) {
    if (text.front() != '.') return false;
    text.remove_prefix(1);
    if (!Number(&text, '\0', &a.point)) return false;
  }
  if (!text.empty() || a.zone == 0 || a.net == 0) return false;
  *address = a;
  return true;
}

}  // namespace share
