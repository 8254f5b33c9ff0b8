// The macro table: "@USER@" and its kin, each a name with either a text
// expansion built from the door record or an action (bell, clear, the two
// prompts) that expands to nothing.
#ifndef BOARDFOLIO_DOOR_MACRO_TABLE_H_
#define BOARDFOLIO_DOOR_MACRO_TABLE_H_

#include <string>
#include <string_view>

namespace door {

// Runs the action of an action macro ("@CLS@"); false for any other name.
bool RunMacroAction(std::string_view name);
// A number as the host writes it: a leading blank unless negative.
std::string HostNumber(double value);

}  // namespace door

#endif  // BOARDFOLIO_DOOR_MACRO_TABLE_H_
