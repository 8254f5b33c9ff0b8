/*
 * Matches against an upper-cased copy, so a name that differs keeps its own letter case.
 */
#include "common/name_alias.h"

namespace bbs {

void ApplyNameAlias(std::string* userName) {
  std::string upper = *userName;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (upper == "CARL BENSON") *userName = "LORD HALVAR";
}

}  // namespace bbs
