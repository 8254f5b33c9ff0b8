// The caller name every program of the door uses: a drop-file name of
// "CARL BENSON" (any letter case) is known as "LORD HALVAR" for the whole
// run, so that Owner fields and the ownership test always agree.
#ifndef BOARDFOLIO_COMMON_NAME_ALIAS_H_
#define BOARDFOLIO_COMMON_NAME_ALIAS_H_

#include <string>

namespace bbs {

// Replaces *userName when it is the aliased name.
void ApplyNameAlias(std::string* userName);

}  // namespace bbs

#endif  // BOARDFOLIO_COMMON_NAME_ALIAS_H_
