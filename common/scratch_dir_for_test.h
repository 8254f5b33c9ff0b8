// Tests only: a fresh directory that becomes the current directory for the
// test's lifetime (the programs work on DOS names in the current directory)
// and is removed afterwards.
#ifndef BOARDFOLIO_COMMON_SCRATCH_DIR_FOR_TEST_H_
#define BOARDFOLIO_COMMON_SCRATCH_DIR_FOR_TEST_H_

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace bbs {

class ScratchDir {
 public:
  ScratchDir() {
    old_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "bfXXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
    std::filesystem::current_path(path_);
  }
  ~ScratchDir() {
    std::filesystem::current_path(old_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

  static std::string Slurp(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Put(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }

 private:
  std::filesystem::path old_;
  std::filesystem::path path_;
};

}  // namespace bbs

#endif  // BOARDFOLIO_COMMON_SCRATCH_DIR_FOR_TEST_H_
