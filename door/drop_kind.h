// The kinds of drop file the door reads and writes back, and the words that
// name them on the command line and in Temp.bat.
#ifndef BOARDFOLIO_DOOR_DROP_KIND_H_
#define BOARDFOLIO_DOOR_DROP_KIND_H_

#include <string_view>

namespace door {

enum class DropKind {
  kNone,     // before start-up
  kPcb14,    // PCBOARD.SYS 14.x
  kPcb121,   // PCBOARD.SYS 12.x, port COM1
  kPcb122,   // PCBOARD.SYS 12.x, port COM2
  kDoorSys,  // DOOR.SYS
  kDoor32,   // DOOR32.SYS
  kRbbs,     // DORINFO*.DEF
  kWildcat,  // CALLINFO.BBS
  kLocal,    // no drop file: the sysop at the console
};

// "PCB14", "PCB121", "PCB122", "DOORSYS", "DOOR32", "RBBS", "WILDCAT", "LOCAL"; "" for kNone.
std::string_view DropKindWord(DropKind kind);

}  // namespace door

#endif  // BOARDFOLIO_DOOR_DROP_KIND_H_
