/*
 * Pins the exact bytes and error texts of the hand-off files by writing them through the library
 * and reading them back from disk. The tests that touch files first make a ScratchDir and then use
 * bare names. Several count the entries of ".", so the working directory must start out empty and
 * must hold only what the test itself put there.
 */
#include "common/handoff.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/scratch_dir_for_test.h"

namespace bbs {
namespace {

namespace fs = std::filesystem;

// Compared byte for byte because the variants differ in small ways: kAdd has a blank after "goto
// End", kSearch spells End.dat in lower case, and kUpload has no End.Dat test at all.
TEST(HandoffTest, TempBatVariantsByteForByte) {
  struct Case {
    TempBat variant;
    door::DropKind drop;
    const char* bytes;
  } cases[] = {
      {TempBat::kAdd, door::DropKind::kDoorSys,
       "LISTEDIT.EXE BFOLIO.CFG DOORSYS\r\nIf Exist End.Dat goto End \r\nBFOLIO.BAT\r\n\r\n"
       ":End\r\n"},
      {TempBat::kModify, door::DropKind::kLocal,
       "LISTEDIT.EXE BFOLIO.CFG LOCAL\r\nIf Exist End.Dat goto End1\r\n"
       "If Exist Temp1.bat goto Temp\r\nGoto End\r\n\r\n:Temp\r\nTemp1.bat\r\n\r\n:End\r\n"
       "BFOLIO.BAT\r\n\r\n:End1\r\n"},
      {TempBat::kSearch, door::DropKind::kPcb14,
       "LISTSEEK.EXE BFOLIO.CFG PCB14\r\nIf Exist End.dat goto End\r\nBFOLIO.BAT\r\n\r\n"
       ":End\r\n"},
      {TempBat::kHandBack, door::DropKind::kLocal,
       "LISTEDIT.EXE BFOLIO.CFG LOCAL\r\nIf Exist End.Dat goto End\r\nBFOLIO.BAT\r\n\r\n:End\r\n"},
      {TempBat::kUpload, door::DropKind::kRbbs,
       "LISTEDIT.EXE BFOLIO.CFG RBBS\r\nTemp1.bat\r\nBFOLIO.BAT\r\n"},
  };
  ScratchDir dir;
  // One directory serves all the cases, so every write after the first must replace the Temp.bat
  // of the variant before it. The count after the loop covers those replacements too.
  for (const Case& c : cases) {
    std::string error;
    ASSERT_TRUE(WriteTempBat(c.variant, c.drop, &error)) << error;
    EXPECT_EQ(ScratchDir::Slurp("Temp.bat"), c.bytes) << static_cast<int>(c.variant);
  }
  // Only the temp file's rename happened: nothing else is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

TEST(HandoffTest, Temp1BatNamesTheProtocolsUploadFile) {
  ScratchDir dir;
  std::string error;
  // The lower-case z must come out as "Zu_modem.bat": the letter is taken in either case and
  // written in upper case.
  for (char p : {'X', 'Y', 'z'}) {
    ASSERT_TRUE(WriteTemp1Bat(p, &error)) << error;
    std::string want =
        std::string(1, static_cast<char>(std::toupper(p))) + "u_modem.bat\r\nTemp.bat\r\n";
    EXPECT_EQ(ScratchDir::Slurp("Temp1.bat"), want);
  }
  EXPECT_FALSE(WriteTemp1Bat('K', &error));
  EXPECT_EQ(error, "Unknown protocol \"K\"");
}

TEST(HandoffTest, NumberLinesCarryASignPositionAndATrailingBlank) {
  EXPECT_EQ(NumberLine(12), " 12 ");
  // Zero takes the leading blank of a positive number.
  EXPECT_EQ(NumberLine(0), " 0 ");
  EXPECT_EQ(NumberLine(-3), "-3 ");
}

TEST(HandoffTest, TempDatRoundTrip) {
  ScratchDir dir;
  std::string error;
  // The two flags differ on purpose, so that swapping their lines in the file or their fields in
  // the reader would show.
  UploadState state{12, true, false, "myad.ans"};
  ASSERT_TRUE(WriteTempDat(state, &error)) << error;
  EXPECT_EQ(ScratchDir::Slurp("Temp.dat"), " 12 \r\n 1 \r\n 0 \r\nMYAD.ANS\r\n");
  UploadState back;
  ASSERT_TRUE(ReadTempDat(&back, &error)) << error;
  EXPECT_EQ(back.position, 12);
  EXPECT_TRUE(back.editFlag);
  EXPECT_FALSE(back.addFlag);
  EXPECT_EQ(back.fileName, "MYAD.ANS");
  // A board of an imported list past 32,767 keeps its place, not a 16-bit wrap.
  ASSERT_TRUE(WriteTempDat({40000, false, true, "X.ANS"}, &error)) << error;
  ASSERT_TRUE(ReadTempDat(&back, &error)) << error;
  EXPECT_EQ(back.position, 40000);
}

TEST(HandoffTest, TempDatErrorsNameTheBadLine) {
  ScratchDir dir;
  // These lines end in a bare LF, which the reader must split as well. Digits alone are not
  // enough: 9999999999 is too large for the position, and 99999 for a flag. The message quotes the
  // line with its blanks.
  struct Case {
    const char* bytes;
    const char* error;
  } cases[] = {
      {" 12 \n 1 \n", "Temp.dat ends before line 3"},
      {" 12 \n one \n 0 \nA.B\n", "Bad number in Temp.dat line 2: \" one \""},
      {" 9999999999 \n 1 \n 0 \nA.B\n", "Bad number in Temp.dat line 1: \" 9999999999 \""},
      {" 12 \n 99999 \n 0 \nA.B\n", "Bad number in Temp.dat line 2: \" 99999 \""},
  };
  for (const Case& c : cases) {
    ScratchDir::Put("Temp.dat", c.bytes);
    UploadState state;
    std::string error;
    EXPECT_FALSE(ReadTempDat(&state, &error));
    EXPECT_EQ(error, c.error);
  }
  // A missing file must be an error, not a state filled with defaults.
  fs::remove("Temp.dat");
  UploadState state;
  std::string error;
  EXPECT_FALSE(ReadTempDat(&state, &error));
  EXPECT_EQ(error, "Cannot open Temp.dat: No such file or directory");
}

TEST(HandoffTest, ActiveWordIsTheFirstItemUpperCased) {
  ScratchDir dir;
  std::string error, word;
  ASSERT_TRUE(WriteActive("RETURN", &error)) << error;
  EXPECT_EQ(ScratchDir::Slurp("Active.dat"), "RETURN\r\n");
  // Leading and trailing blanks are dropped, a comma ends the item, and quotes around it are
  // removed. An empty file succeeds with an empty word, which a caller can tell from the false of
  // a missing file.
  struct Case {
    const char* bytes;
    const char* word;
  } cases[] = {
      {"RETURN\r\n", "RETURN"},
      {"  add, more\n", "ADD"},
      {"\"edit\"\r\n", "EDIT"},
      {"prot  ", "PROT"},
      {"", ""},
  };
  // The same word is passed each time, so the last case also shows that the reader clears the PROT
  // left from the case before it.
  for (const Case& c : cases) {
    ScratchDir::Put("Active.dat", c.bytes);
    ASSERT_TRUE(ReadActiveWord(&word, &error)) << error;
    EXPECT_EQ(word, c.word) << c.bytes;
  }
  fs::remove("Active.dat");
  EXPECT_FALSE(ReadActiveWord(&word, &error));
  EXPECT_EQ(error, "Cannot open Active.dat: No such file or directory");
}

TEST(HandoffTest, QuitPathLeavesOnlyEndDat) {
  ScratchDir dir;
  // List.dat is the bystander: the quit path must delete its own files by name and leave the rest
  // of the directory alone.
  for (const char* name : {"Active.dat", "Temp.bat", "Temp1.bat", "Temp.dat", "List.dat"})
    ScratchDir::Put(name, "x\r\n");
  std::string error;
  ASSERT_TRUE(QuitPathFiles(&error)) << error;
  for (const char* name : {"Active.dat", "Temp.bat", "Temp1.bat", "Temp.dat"})
    EXPECT_FALSE(fs::exists(name)) << name;
  EXPECT_EQ(ScratchDir::Slurp("End.Dat"), "END\r\n");
  EXPECT_TRUE(fs::exists("List.dat"));
}

// A hand-off file already holding what would be written is left as it is
// (the same inode, its own mode, under its own spelling); anything else is
// replaced whole, and a link in the file's place is still refused.
TEST(HandoffTest, AFileAlreadyHoldingTheBytesStaysAndAnyOtherIsReplaced) {
  ScratchDir dir;
  // Uses lstat so that a link would be seen itself and not its target; a missing file gives 0.
  auto inode = [](const char* name) {
    struct stat st;
    return ::lstat(name, &st) == 0 ? st.st_ino : 0;
  };
  ScratchDir::Put("END.DAT", "END\r\n");
  ::chmod("END.DAT", 0600);
  // One blank more than WriteActive writes, so the contents differ and the file must be replaced,
  // which shows as a new inode.
  ScratchDir::Put("Active.dat", "RETURN \r\n");
  const ino_t end = inode("END.DAT"), active = inode("Active.dat");
  std::string error;
  ASSERT_TRUE(WriteEndDat(&error)) << error;
  ASSERT_TRUE(WriteActive("RETURN", &error)) << error;
  EXPECT_EQ(inode("END.DAT"), end);
  EXPECT_EQ(fs::status("END.DAT").permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_NE(inode("Active.dat"), active);
  EXPECT_EQ(ScratchDir::Slurp("Active.dat"), "RETURN\r\n");
  // END.DAT and Active.dat. A third entry would mean that End.Dat had been made beside END.DAT, or
  // that a temporary file was left.
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2);

  fs::remove("END.DAT");
  // The target already holds the right bytes, so a comparison that followed the link would find
  // nothing to write and report success.
  ScratchDir::Put("target", "END\r\n");
  fs::create_symlink("target", "End.Dat");
  EXPECT_FALSE(WriteEndDat(&error));
  EXPECT_EQ(error, "Cannot write End.Dat: it is a symbolic link");
}

TEST(HandoffTest, WriteFailureSaysWhy) {
  ScratchDir dir;
  fs::create_directory("Temp.bat");  // a directory cannot be renamed over
  std::string error;
  EXPECT_FALSE(WriteTempBat(TempBat::kAdd, door::DropKind::kLocal, &error));
  EXPECT_EQ(error, "Cannot write Temp.bat: Is a directory");
  // The one entry is the directory itself: the temporary file must be gone after the failed
  // rename.
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace bbs
