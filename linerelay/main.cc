// linerelay FD COMMAND [ARG ...]: runs COMMAND with its standard input and
// output relayed to the telnet line on descriptor FD, for the upload batch
// files, which run after the door program has ended (doordir/online.sh).
//
// linerelay --print-line DROPFILE: prints the name of the line the drop
// file reaches, as the door opens it (door/drop_file_line.h): a tty path,
// "stdio", "fd:N", "socket:N", "tcp:HOST:PORT", or "local" for a caller at
// the console.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "door/drop_file_line.h"
#include "door/line/telnet_relay.h"

namespace {

constexpr char kUsage[] =
    "usage: linerelay FD COMMAND [ARG ...]\n"
    "       linerelay --print-line DROPFILE\n";

int PrintLine(const char* dropFile) {
  std::string name, error;
  if (!door::DropFileLineName(dropFile, &name, &error)) {
    std::fprintf(stderr, "linerelay: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s\n", name.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "--print-line") {
    if (argc != 3) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    return PrintLine(argv[2]);
  }
  int fd = -1;
  std::string_view digits = argc > 1 ? argv[1] : "";
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), fd);
  if (argc < 3 || ec != std::errc() || end != digits.data() + digits.size() || fd < 0) {
    std::fputs(kUsage, stderr);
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
