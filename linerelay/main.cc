// linerelay FD COMMAND [ARG ...]: runs COMMAND with its standard input and
// output relayed to the telnet line on descriptor FD, for the upload batch
// files, which run after the door program has ended (doordir/online.sh).
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "door/line/telnet_relay.h"

int main(int argc, char** argv) {
  int fd = -1;
  std::string_view digits = argc > 1 ? argv[1] : "";
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), fd);
  if (argc < 3 || ec != std::errc() || end != digits.data() + digits.size() || fd < 0) {
    std::fputs("usage: linerelay FD COMMAND [ARG ...]\n", stderr);
    return 2;
  }
  std::string error;
  int status = door::RunOverTelnet(std::vector<std::string>(argv + 2, argv + argc), fd, &error);
  if (status < 0) {
    std::fprintf(stderr, "linerelay: %s\n", error.c_str());
    return 127;
  }
  return status;
}
