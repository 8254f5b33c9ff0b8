// DOS names on a case-sensitive file system: "List.dat", "LIST.DAT" and
// "list.Dat" reach one file. Every file operation on a DOS name resolves
// it here first.
#ifndef BOARDFOLIO_DOOR_DOS_NAME_H_
#define BOARDFOLIO_DOOR_DOS_NAME_H_

#include <string>
#include <string_view>

namespace door {

// The path to use for `name`: an existing entry whose last component equals
// the name's last component ignoring ASCII case, else `name` as given. A
// hand-off file's bare name first becomes this node's (door/node_env.h).
std::string ResolveName(std::string_view name);

}  // namespace door

#endif  // BOARDFOLIO_DOOR_DOS_NAME_H_
