/*
 * Builds a start-up warning about the caller's name and prints it, in two separate steps. An empty
 * string from the first step means there is nothing to say, and the second then prints nothing.
 */
#include "door/startup_warning.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "door/text.h"

namespace door {
namespace {

// Testing a alone for blanks and emptiness is enough, because equal words have the same length and
// blanks. MARY ANN twice gives false.
bool SameWordIgnoringCase(const std::string& a, const std::string& b) {
  return !a.empty() && a.find(' ') == std::string::npos && SameIgnoringCase(a, b);
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether standard error is the caller's line, as DOOR_COMn names it.
bool StderrIsLine(const std::string& name) {
  struct stat err, line;
  if (name.empty() || ::fstat(2, &err) != 0) return false;
  int fd = -1;
  if (name == "stdio")
    fd = 1;
  else if (name.rfind("fd:", 0) == 0)
    fd = std::atoi(name.c_str() + 3);
  // A line known by number is looked up with fstat, otherwise the name is taken as a path.
  bool found = fd >= 0 ? ::fstat(fd, &line) == 0 : ::stat(name.c_str(), &line) == 0;
  return found && SameFile(err, line);
}

}  // namespace

std::string DorInfoNameWarning(const DoorState& d) {
  if (d.DropType != DropKind::kRbbs || !SameWordIgnoringCase(d.FirstName, d.LastName)) return "";
  return "Warning: " + d.DropFilePath + " names the caller " + d.FirstName + " " + d.LastName +
         ", the first name twice: callers who share a first name share their boards."
         " Let the host write DOOR.SYS instead.";
}

void ShowStartupWarning(const std::string& warning, const std::string& lineName) {
  if (warning.empty() || StderrIsLine(lineName)) return;
  std::fprintf(stderr, "%s\n", warning.c_str());
}

}  // namespace door
