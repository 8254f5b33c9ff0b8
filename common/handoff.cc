// The hand-off files, written whole to a temporary file and renamed into
// place so that the batch runner, which reopens Temp.bat for every line,
// never reads a half-written file. They matter only while the call lasts,
// so no hand-off waits for the disk (door::Keep::kCall). A file that
// already holds what would be written stays as it is: End.Dat left by the
// last program or the last call, Active.dat "RETURN" again.
#include "common/handoff.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "door/dos_name.h"
#include "door/replace_file.h"
#include "door/text.h"

namespace bbs {
namespace {

struct TempBatLayout {
  TempBat variant;
  const char* program;
  std::vector<const char*> rest;  // lines 2 onwards
};

const std::vector<TempBatLayout>& TempBatLayouts() {
  static const std::vector<TempBatLayout> layouts = {
      {TempBat::kAdd, "LISTEDIT.EXE", {"If Exist End.Dat goto End ", "BFOLIO.BAT", "", ":End"}},
      {TempBat::kModify,
       "LISTEDIT.EXE",
       {"If Exist End.Dat goto End1", "If Exist Temp1.bat goto Temp", "Goto End", "", ":Temp",
        "Temp1.bat", "", ":End", "BFOLIO.BAT", "", ":End1"}},
      {TempBat::kSearch, "LISTSEEK.EXE", {"If Exist End.dat goto End", "BFOLIO.BAT", "", ":End"}},
      {TempBat::kHandBack, "LISTEDIT.EXE", {"If Exist End.Dat goto End", "BFOLIO.BAT", "", ":End"}},
      {TempBat::kUpload, "LISTEDIT.EXE", {"Temp1.bat", "BFOLIO.BAT"}},
  };
  return layouts;
}

bool Fail(const std::string& what, const std::string& path, std::string* error) {
  *error = "Cannot " + what + " " + path + ": " + std::strerror(errno);
  return false;
}

template <typename Lines>
bool WriteLineRange(std::string_view dosName, const Lines& lines, std::string* error) {
  std::string bytes;
  for (std::string_view line : lines) {
    bytes.append(line);
    bytes.append("\r\n");
  }
  const std::string path = door::ResolveName(dosName);
  if (door::FileHolds(path, bytes)) return true;
  return door::ReplaceFile(path, bytes, error, door::Keep::kCall);
}

// The file's lines without their CR LF or LF; false when it cannot be read.
bool ReadLines(std::string_view dosName, std::vector<std::string>* lines, std::string* error) {
  std::string path = door::ResolveName(dosName);
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail("open", path, error);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines->push_back(line);
  }
  return true;
}

// The furthest a board's place in the list reaches.
constexpr long kMostPosition = 2147483647;

// A line written by NumberLine, read the way BASIC's INPUT # reads a
// number, from -32,768 up to `most`.
template <typename Number>
bool ParseNumber(const std::string& line, int lineNumber, Number* value, std::string* error,
                 long most = 32767) {
  const char* start = line.c_str();
  char* end = nullptr;
  errno = 0;
  long n = std::strtol(start, &end, 10);
  while (*end == ' ') ++end;
  if (end == start || *end != '\0' || errno != 0 || n < -32768 || n > most) {
    *error = "Bad number in Temp.dat line " + std::to_string(lineNumber) + ": \"" + line + "\"";
    return false;
  }
  *value = static_cast<Number>(n);
  return true;
}

// The first item of a line as INPUT # takes it: leading blanks skipped, a
// quoted string to its closing quote, else up to a comma, trailing blanks
// dropped.
std::string FirstItem(std::string_view line) {
  std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return "";
  line.remove_prefix(start);
  if (line.front() == '"') {
    line.remove_prefix(1);
    return std::string(line.substr(0, line.find('"')));
  }
  line = line.substr(0, line.find(','));
  std::size_t end = line.find_last_not_of(" \t");
  return std::string(line.substr(0, end + 1));
}

}  // namespace

std::string NumberLine(long value) {
  return (value < 0 ? "" : " ") + std::to_string(value) + " ";
}

bool WriteLines(std::string_view dosName, std::initializer_list<std::string_view> lines,
                std::string* error) {
  return WriteLineRange(dosName, lines, error);
}

void DeleteIfExists(std::string_view dosName) {
  // More than one spelling may exist side by side; none may survive.
  for (int i = 0; i < 16; ++i)
    if (::unlink(door::ResolveName(dosName).c_str()) != 0) return;
}

bool WriteTempBat(TempBat variant, door::DropKind dropType, std::string* error) {
  for (const TempBatLayout& layout : TempBatLayouts()) {
    if (layout.variant != variant) continue;
    std::vector<std::string> lines;
    lines.push_back(std::string(layout.program) + " BFOLIO.CFG " +
                    std::string(door::DropKindWord(dropType)));
    lines.insert(lines.end(), layout.rest.begin(), layout.rest.end());
    return WriteLineRange("Temp.bat", lines, error);
  }
  *error = "Unknown Temp.bat variant " + std::to_string(static_cast<int>(variant));
  return false;
}

bool WriteTemp1Bat(char protocol, std::string* error) {
  char p = door::UpperChar(protocol);
  if (p != 'X' && p != 'Y' && p != 'Z') {
    *error = std::string("Unknown protocol \"") + protocol + "\"";
    return false;
  }
  std::string upload = std::string(1, p) + "u_modem.bat";
  return WriteLines("Temp1.bat", {upload, "Temp.bat"}, error);
}

bool WriteActive(std::string_view word, std::string* error) {
  return WriteLines("Active.dat", {word}, error);
}

bool ReadActiveWord(std::string* word, std::string* error) {
  std::vector<std::string> lines;
  if (!ReadLines("Active.dat", &lines, error)) return false;
  *word = door::Upper(lines.empty() ? "" : FirstItem(lines[0]));
  return true;
}

bool WriteEndDat(std::string* error) {
  return WriteLines("End.Dat", {"END"}, error);
}

bool WriteTempDat(const UploadState& state, std::string* error) {
  return WriteLines("Temp.dat",
                    {NumberLine(state.position), NumberLine(state.editFlag ? 1 : 0),
                     NumberLine(state.addFlag ? 1 : 0), door::Upper(state.fileName)},
                    error);
}

bool ReadTempDat(UploadState* state, std::string* error) {
  std::vector<std::string> lines;
  if (!ReadLines("Temp.dat", &lines, error)) return false;
  if (lines.size() < 4) {
    *error = "Temp.dat ends before line " + std::to_string(lines.size() + 1);
    return false;
  }
  UploadState read;
  int editing = 0;
  int adding = 0;
  if (!ParseNumber(lines[0], 1, &read.position, error, kMostPosition) ||
      !ParseNumber(lines[1], 2, &editing, error) || !ParseNumber(lines[2], 3, &adding, error))
    return false;
  read.editFlag = editing == 1;
  read.addFlag = adding == 1;
  read.fileName = lines[3];
  *state = read;
  return true;
}

bool EndCallFiles(std::string* error) {
  for (const char* name : {"Active.dat", "Temp1.bat", "Temp.dat"}) DeleteIfExists(name);
  return WriteEndDat(error);
}

bool FirstProgramOfCall() {
  const char* chain = std::getenv("BFOLIO_CHAIN");
  return chain != nullptr && std::string_view(chain) == "first";
}

bool QuitPathFiles(std::string* error) {
  for (const char* name : {"Active.dat", "Temp.bat", "Temp1.bat", "Temp.dat", "Active.dat"})
    DeleteIfExists(name);
  return WriteEndDat(error);
}

}  // namespace bbs
