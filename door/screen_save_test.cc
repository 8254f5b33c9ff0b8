/*
 * Checks the image layout byte by byte, the refusal messages for malformed images, and a save and
 * load through a real file. The round trip works on the current session's display flag and screen,
 * and leaves both changed.
 */
#include "door/screen_save.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "door/door_state.h"

namespace door {
namespace {

// Since 7 is odd, any 256 neighbouring cells all differ, so a screen copied a few bytes off would
// not match. Values wrap at a byte: cell 37 holds 259 - 256 = 3.
ScreenCells Pattern() {
  ScreenCells cells;
  for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<std::uint8_t>(i * 7);
  return cells;
}

TEST(ScreenSaveTest, ImageHasTheBsaveHeaderThenTheScreen) {
  struct Case {
    int segment;
    std::uint8_t low, high;
  } cases[] = {{0xB800, 0x00, 0xB8}, {0xB000, 0x00, 0xB0}};
  for (const Case& c : cases) {
    std::vector<std::uint8_t> image = BsaveImage(c.segment, Pattern());
    ASSERT_EQ(image.size(), 4007u);
    std::vector<std::uint8_t> header(image.begin(), image.begin() + 7);
    // The last two bytes are the length 4000, 0x0FA0, low byte first.
    EXPECT_EQ(header, (std::vector<std::uint8_t>{0xFD, c.low, c.high, 0, 0, 0xA0, 0x0F}));
    EXPECT_TRUE(std::equal(image.begin() + 7, image.end(), Pattern().begin()));
  }
}

TEST(ScreenSaveTest, RefusesWhatIsNotAWholeScreen) {
  std::vector<std::uint8_t> good = BsaveImage(0xB800, Pattern());
  std::vector<std::uint8_t> badMark = good;
  badMark[0] = 0xFE;
  // One screen byte short: 4006 in all, 3999 after the header, while the length word still says
  // 4000.
  std::vector<std::uint8_t> shortImage(good.begin(), good.end() - 1);
  std::vector<std::uint8_t> badLength = good;
  // Turns the length word from 0x0FA0 into 0x0F9F, 3999, with all 4000 screen bytes still present.
  badLength[5] = 0x9F;
  struct Case {
    std::vector<std::uint8_t> image;
    std::string error;
  } cases[] = {
      {{}, "not a screen image"},
      {badMark, "not a screen image"},
      {shortImage, "screen image of 3999 bytes, length word 4000"},
      {badLength, "screen image of 4000 bytes, length word 3999"},
  };
  for (const Case& c : cases) {
    ScreenCells cells = Pattern();
    std::string error;
    EXPECT_FALSE(ReadBsaveImage(c.image, &cells, &error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(cells, Pattern()) << "a refused image must leave the screen alone";
  }
}

TEST(ScreenSaveTest, ScreenSurvivesAFileRoundTrip) {
  // The process id keeps test runs going on at the same time out of each other's directory.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("screen_save_test." + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string path = (dir / kScreenSaveName).string();
  Door().Monochrome = false;
  Screen().Cells() = Pattern();
  std::string error;
  ASSERT_TRUE(SaveScreen(path, &error)) << error;
  EXPECT_EQ(std::filesystem::file_size(path), 4007u);
  // Wiped so that the pattern can come back only from the file.
  Screen().Cells().fill(0);
  ASSERT_TRUE(LoadScreen(path, &error)) << error;
  EXPECT_EQ(Screen().Cells(), Pattern());

  std::string missing = (dir / "NONE.BSV").string();
  EXPECT_FALSE(LoadScreen(missing, &error));
  // Expects the path exactly as given, so ResolveName must leave this existing directory's path
  // unchanged.
  EXPECT_EQ(error, missing + ": No such file or directory");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace door
