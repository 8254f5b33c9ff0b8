/*
 * Runs the replacing writer, the in-place opener and the content check against real files, because
 * links, permission bits and leftover temporaries show only on a file system. The fixture gives
 * each test a fresh directory and removes it afterwards; some tests also count its entries, which
 * exposes a temporary file left behind. Error texts are compared whole, so rewording a message
 * breaks these tests.
 */
#include "door/replace_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "gtest/gtest.h"

namespace door {
namespace {

namespace fs = std::filesystem;

class ReplaceFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place, so the pattern must be a writable string, not a
    // literal.
    std::string pattern = (fs::temp_directory_path() / "bf_replace_XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string In(const std::string& name) const { return (dir_ / name).string(); }
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The iterator skips "." and ".." but counts other dotted names, so a leftover ".NAME.<pid>.tmp"
  // raises the number.
  int Entries() const { return static_cast<int>(std::distance(fs::directory_iterator(dir_), {})); }
  fs::path dir_;
};

TEST_F(ReplaceFileTest, ReplacesThroughALinkWhenToldKeepingTheModeAndLeavingNoTemporary) {
  // The unnamed stream closes at the end of the statement, so the bytes are in the file before the
  // next step. The old text is longer than the new, so a write over it without truncation would
  // leave a tail.
  std::ofstream(In("real.sys")) << "old content that is longer";
  ::chmod(In("real.sys").c_str(), 0640);
  // The relative target is resolved from the link's own directory, not the working directory.
  fs::create_symlink("real.sys", In("DOOR.SYS"));
  std::string error;
  ASSERT_TRUE(ReplaceFile(In("DOOR.SYS"), "new\r\n", &error, Keep::kDisk, Links::kFollow)) << error;
  EXPECT_TRUE(fs::is_symlink(In("DOOR.SYS")));
  EXPECT_EQ(Slurp(In("real.sys")), "new\r\n");
  struct stat st;
  ASSERT_EQ(::stat(In("real.sys").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // The file and its link; a third entry would be the temporary.
  EXPECT_EQ(Entries(), 2);
}

// A link in the place of one of the door's own files, to a file or to
// nothing yet, is refused by both writers; what it names stays as it was.
TEST_F(ReplaceFileTest, APlantedLinkIsRefusedAndItsTargetLeftAlone) {
  std::ofstream(In("victim")) << "keep";
  fs::create_symlink("victim", In("Temp.bat"));
  // A dangling link: O_CREAT without O_NOFOLLOW would create the file it names, which the exists
  // check below would catch.
  fs::create_symlink("nothing-yet", In("BFOLIO.LOG"));
  std::string error;
  EXPECT_FALSE(ReplaceFile(In("Temp.bat"), "x", &error));
  EXPECT_EQ(error, "Cannot write " + In("Temp.bat") + ": it is a symbolic link");
  EXPECT_EQ(OpenOwnFile(In("BFOLIO.LOG"), O_WRONLY | O_CREAT | O_APPEND, &error), -1);
  EXPECT_EQ(error, "Cannot write " + In("BFOLIO.LOG") + ": it is a symbolic link");
  EXPECT_EQ(Slurp(In("victim")), "keep");
  EXPECT_FALSE(fs::exists(In("nothing-yet")));
  EXPECT_EQ(Entries(), 3);
}

TEST_F(ReplaceFileTest, ANewFileTakesTheUmask) {
  // The umask belongs to the whole process, so the old one is put back before any assertion can
  // leave the test. 0666 less 022 gives the 0644 expected.
  mode_t old = ::umask(022);
  std::string error;
  EXPECT_TRUE(ReplaceFile(In("Temp.bat"), "", &error)) << error;
  ::umask(old);
  struct stat st;
  ASSERT_EQ(::stat(In("Temp.bat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  EXPECT_EQ(Slurp(In("Temp.bat")), "");
}

TEST_F(ReplaceFileTest, AFailedStepNamesThePathAndLeavesWhatWasThere) {
  // With a directory in the way, the temporary opens and fills normally and only the rename fails,
  // so this covers cleaning up after the last step. The missing parent below fails at the first
  // step instead, when the temporary is created.
  fs::create_directory(In("Temp.bat"));
  std::string error;
  EXPECT_FALSE(ReplaceFile(In("Temp.bat"), "x", &error));
  EXPECT_EQ(error, "Cannot write " + In("Temp.bat") + ": Is a directory");
  EXPECT_TRUE(fs::is_directory(In("Temp.bat")));
  EXPECT_FALSE(ReplaceFile(In("gone/Temp.bat"), "x", &error));
  EXPECT_EQ(error, "Cannot write " + In("gone/Temp.bat") + ": No such file or directory");
  EXPECT_EQ(Entries(), 1);
}

// Only a regular file of exactly these bytes counts; a FIFO answers at
// once rather than waiting for a writer.
TEST_F(ReplaceFileTest, FileHoldsOnlyARegularFileOfExactlyTheBytes) {
  std::ofstream(In("same")) << "END\r\n";
  std::ofstream(In("longer")) << "END\r\nx";
  std::ofstream(In("shorter")) << "END\r";
  // The same five-byte length as the wanted text, so only the comparison of contents can reject
  // it; the longer and shorter files already fail on size.
  std::ofstream(In("other")) << "EnD\r\n";
  fs::create_symlink("same", In("link"));
  fs::create_directory(In("dir"));
  ASSERT_EQ(::mkfifo(In("fifo").c_str(), 0600), 0);
  struct Case {
    const char* name;
    bool holds;
  } cases[] = {{"same", true},  {"longer", false}, {"shorter", false}, {"other", false},
               {"link", false}, {"dir", false},    {"fifo", false},    {"missing", false}};
  for (const Case& c : cases) EXPECT_EQ(FileHolds(In(c.name), "END\r\n"), c.holds) << c.name;
  std::ofstream(In("empty")).close();
  EXPECT_TRUE(FileHolds(In("empty"), ""));
}

}  // namespace
}  // namespace door
