// Placeholder until the resolver lands.
#include "door/dos_name.h"

namespace door {

std::string ResolveName(std::string_view name) {
  return std::string(name);
}

}  // namespace door
