// For the unit tests: a fresh door directory that is the current directory
// while the object lives, with helpers for boards and files.
#ifndef BOARDFOLIO_MAIN_TEMP_DOOR_DIR_H_
#define BOARDFOLIO_MAIN_TEMP_DOOR_DIR_H_

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/bbs_record.h"

namespace bfmain {

// The current directory belongs to the whole process, so two objects may nest but must not
// otherwise overlap.
class TempDoorDir {
 public:
  TempDoorDir() {
    // An array, not a pointer to a literal: mkdtemp writes the final name over the X's.
    char tmpl[] = "/tmp/bfolio-test-XXXXXX";
    path_ = ::mkdtemp(tmpl);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~TempDoorDir() {
    // Leave first, so that the process does not stand in a directory that has been removed.
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(path_);
  }

  static bbs::BbsRecord Board(int number, std::string_view name,
                              std::string_view owner = "JOHN SMITH") {
    bbs::BbsRecord r;
    r.Clear();
    r.RecordNumber = number;
    r.Owner = owner;
    r.BbsName = name;
    // Board 1 gets (555)000-1001; the 1000 keeps the last part at four digits up to number 8999.
    r.BbsNumber = "(555)000-" + std::to_string(1000 + number);
    r.MaxBaud = "28800";
    return r;
  }

  static void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  // A missing file reads as an empty string, the same as an empty one; Exists tells them apart.
  static std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static bool Exists(const std::string& name) { return std::filesystem::exists(name); }

 private:
  std::filesystem::path path_;
  std::filesystem::path old_;
};

}  // namespace bfmain

#endif  // BOARDFOLIO_MAIN_TEMP_DOOR_DIR_H_
