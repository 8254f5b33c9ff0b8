/*
 * Exercises ListFile on real files: creation, round trips, changes between reading and writing, a
 * partial last record and refusals. Each test makes a ScratchDir before it touches a file and then
 * works by bare names. Numbered builds records that can be told apart, and AllZero recognises the
 * blank ones that reads past the end give.
 */
#include "common/list_file.h"

#include <gtest/gtest.h>

#include "common/scratch_dir_for_test.h"

namespace bbs {
namespace {

BbsRecord Numbered(int n) {
  BbsRecord r;
  r.Clear();
  r.RecordNumber = n;
  r.BbsName = "Board " + std::to_string(n);
  r.Address[0] = '\xAA';  // kept as read
  return r;
}

bool AllZero(const BbsRecord& r) {
  const auto* p = reinterpret_cast<const unsigned char*>(&r);
  for (int i = 0; i < kRecordSize; ++i)
    if (p[i] != 0) return false;
  return true;
}

TEST(ListFileTest, MissingFileIsCreatedEmpty) {
  ScratchDir dir;
  ListFile list;
  std::string error;
  ASSERT_TRUE(list.Open(&error)) << error;
  EXPECT_EQ(list.RecordCount(), 0);
  // Starts out filled, so the zeros checked below must come from Read.
  BbsRecord r = Numbered(9);
  ASSERT_TRUE(list.Read(1, &r, &error)) << error;
  EXPECT_TRUE(AllZero(r));
  list.Close();
  EXPECT_TRUE(std::filesystem::exists("List.dat"));
  EXPECT_EQ(std::filesystem::file_size("List.dat"), 0u);
}

TEST(ListFileTest, RecordsRoundTripAndReadsPastTheEndAreZero) {
  ScratchDir dir;
  std::string error;
  {
    // The list is closed at the end of this block, which writes out the buffer before the file's
    // size is looked at.
    ListFile list;
    ASSERT_TRUE(list.Open(&error)) << error;
    for (int n = 1; n <= 3; ++n) ASSERT_TRUE(list.Write(n, Numbered(n), &error)) << error;
    EXPECT_EQ(list.RecordCount(), 3);  // counted before any flush
  }
  EXPECT_EQ(std::filesystem::file_size("List.dat"), 3u * kRecordSize);
  ListFile list;
  ASSERT_TRUE(list.Open(&error)) << error;
  BbsRecord r;
  for (int n : {2, 1, 3}) {  // out of order, so reads seek
    ASSERT_TRUE(list.Read(n, &r, &error)) << error;
    BbsRecord want = Numbered(n);
    EXPECT_EQ(0, std::memcmp(&r, &want, kRecordSize)) << n;
  }
  // Asks for 4 again after two reads past the end, which must not leave the stream unable to read.
  for (int n : {4, 8, 4}) {
    ASSERT_TRUE(list.Read(n, &r, &error)) << error;
    EXPECT_TRUE(AllZero(r)) << n;
  }
}

TEST(ListFileTest, ReadThenRewriteInPlaceThenReadOn) {
  ScratchDir dir;
  std::string error;
  ListFile list;
  ASSERT_TRUE(list.Open(&error)) << error;
  for (int n = 1; n <= 3; ++n) ASSERT_TRUE(list.Write(n, Numbered(n), &error));
  BbsRecord r;
  // Reading record 1 leaves the stream at record 2, where the write goes, so only the change of
  // direction calls for a seek.
  ASSERT_TRUE(list.Read(1, &r, &error));
  BbsRecord changed = Numbered(2);
  changed.BbsName = "Changed";
  ASSERT_TRUE(list.Write(2, changed, &error)) << error;
  ASSERT_TRUE(list.Read(3, &r, &error)) << error;
  EXPECT_EQ(r.RecordNumber, 3);
  ASSERT_TRUE(list.Read(2, &r, &error)) << error;
  EXPECT_EQ(r.BbsName.str(), changed.BbsName.str());
  // A write far past the end lengthens the file; the gap reads as zeros.
  ASSERT_TRUE(list.Write(6, Numbered(6), &error)) << error;
  EXPECT_EQ(list.RecordCount(), 6);
  ASSERT_TRUE(list.Read(5, &r, &error));
  EXPECT_TRUE(AllZero(r));
}

TEST(ListFileTest, PartialTrailingRecordIsPaddedWithZeros) {
  ScratchDir dir;
  BbsRecord one = Numbered(1);
  std::string bytes(reinterpret_cast<const char*>(&one), kRecordSize);
  // The length is given because the bytes contain a zero, at which a plain C string would end.
  // Bytes 02 00 are record number 2, low byte first, and Owner follows them.
  bytes += std::string(
      "\x02\x00"
      "Tail",
      6);
  ScratchDir::Put("LIST.DAT", bytes);
  ListFile list;
  std::string error;
  ASSERT_TRUE(list.Open("LIST.DAT", &error)) << error;
  EXPECT_DOUBLE_EQ(list.RecordCount(), 752.0 / 746.0);
  BbsRecord r;
  ASSERT_TRUE(list.Read(2, &r, &error)) << error;
  EXPECT_EQ(r.RecordNumber, 2);
  // Owner is 40 bytes: the 4 of "Tail" and 36 zeros that the file does not hold.
  EXPECT_EQ(r.Owner.str(), std::string("Tail") + std::string(36, '\0'));
  EXPECT_EQ(r.HasAdvert, 0);
}

TEST(ListFileTest, RecordNumbersBelowOneAreErrors) {
  ScratchDir dir;
  ListFile list;
  std::string error;
  ASSERT_TRUE(list.Open(&error)) << error;
  BbsRecord r = Numbered(1);
  EXPECT_FALSE(list.Read(0, &r, &error));
  EXPECT_EQ(error, "Bad record number 0");
  EXPECT_FALSE(list.Write(-4, r, &error));
  EXPECT_EQ(error, "Bad record number -4");
  EXPECT_EQ(list.RecordCount(), 0);
}

TEST(ListFileTest, OpenFailureNamesTheFile) {
  ScratchDir dir;
  std::filesystem::create_directory("sub");
  ListFile list;
  std::string error;
  // CheckListFile lets a directory through, so the message comes from the failing open call.
  EXPECT_FALSE(list.Open("sub", &error));
  EXPECT_EQ(error, "Cannot open sub: Is a directory");
  EXPECT_FALSE(list.IsOpen());
}

}  // namespace
}  // namespace bbs
