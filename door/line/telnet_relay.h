// A program on a telnet line: file-transfer programs (lrzsz) must see the
// caller's bytes as the caller sent them and send any byte themselves, so
// they run on one end of a socket pair while the door relays between the
// other end and the line, taking the caller's telnet commands out on the
// way in and doubling 0xFF on the way out. The line is taken as binary both
// ways, as the door negotiates it.
#ifndef BOARDFOLIO_DOOR_LINE_TELNET_RELAY_H_
#define BOARDFOLIO_DOOR_LINE_TELNET_RELAY_H_

#include <string>
#include <vector>

namespace door {

// Runs argv (as RunChild does) with its standard input and output relayed
// to the telnet line `line`, a blocking socket, and waits for it. Returns
// its exit status, or -1 with a message. Relaying stops reading the line
// when the program has ended, so what the caller types next stays there.
int RunOverTelnet(const std::vector<std::string>& argv, int line, std::string* error);

}  // namespace door

#endif  // BOARDFOLIO_DOOR_LINE_TELNET_RELAY_H_
