/*
 * Converts the local screen to a BSAVE image and back in memory, with file versions built on top.
 * Saving hands the finished image to ReplaceFile, whose defaults refuse a symbolic link and swap
 * the file whole. Loading reads the entire file and checks it before any cell changes, so a
 * refused image leaves the screen as it was.
 */
#include "door/screen_save.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "door/door_state.h"
#include "door/dos_name.h"
#include "door/replace_file.h"

namespace door {
namespace {

constexpr std::uint8_t kBsaveMark = 0xFD;
// One mark byte and three two-byte words.
constexpr std::size_t kHeaderBytes = 7;

// Low byte first: 0xB800 goes out as 0x00, 0xB8.
void PutWord(std::vector<std::uint8_t>& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}
// Reads two bytes without a bounds check, so the caller must first know that at + 1 lies inside
// the image.
int WordAt(const std::vector<std::uint8_t>& in, std::size_t at) {
  return in[at] | (in[at + 1] << 8);
}

}  // namespace

std::vector<std::uint8_t> BsaveImage(int segment, const ScreenCells& cells) {
  std::vector<std::uint8_t> out{kBsaveMark};
  PutWord(out, segment);
  PutWord(out, 0);
  PutWord(out, LocalScreen::kBytes);
  out.insert(out.end(), cells.begin(), cells.end());
  return out;
}

bool ReadBsaveImage(const std::vector<std::uint8_t>& image, ScreenCells* cells,
                    std::string* error) {
  if (image.size() < kHeaderBytes || image[0] != kBsaveMark) {
    *error = "not a screen image";
    return false;
  }
  // The length word starts at 5, after the mark, segment and offset (1 + 2 + 2). Segment and
  // offset are not looked at, so an image saved on either kind of display loads on the other.
  int length = WordAt(image, 5);
  // The length word must match exactly, but bytes after the screen are accepted and ignored.
  if (length != LocalScreen::kBytes || image.size() < kHeaderBytes + length) {
    *error = "screen image of " + std::to_string(image.size() - kHeaderBytes) +
             " bytes, length word " + std::to_string(length);
    return false;
  }
  std::copy_n(image.begin() + kHeaderBytes, LocalScreen::kBytes, cells->begin());
  return true;
}

bool SaveScreen(const std::string& path, std::string* error) {
  std::vector<std::uint8_t> image =
      BsaveImage(Door().Monochrome ? kMonochromeSegment : kColourSegment, Screen().Cells());
  const std::string bytes(image.begin(), image.end());
  return ReplaceFile(ResolveName(path), bytes, error);
}

bool LoadScreen(const std::string& path, std::string* error) {
  std::string name = ResolveName(path);
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    *error = name + ": " + std::strerror(errno);
    return false;
  }
  std::vector<std::uint8_t> image((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  // The session's cells can be passed directly because ReadBsaveImage copies only after its checks
  // pass.
  if (!ReadBsaveImage(image, &Screen().Cells(), error)) {
    *error = name + ": " + *error;
    return false;
  }
  return true;
}

bool SaveScreen(const std::string& path) {
  std::string error;
  return SaveScreen(path, &error);
}
bool LoadScreen(const std::string& path) {
  std::string error;
  return LoadScreen(path, &error);
}

}  // namespace door
