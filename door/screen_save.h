// The local screen saved to and loaded from a file in the BSAVE layout
// (as "HW40.BSV" around a shell): the byte 0xFD, then segment, offset and
// length as little-endian 16-bit words, then the 4000 screen bytes.
#ifndef BOARDFOLIO_DOOR_SCREEN_SAVE_H_
#define BOARDFOLIO_DOOR_SCREEN_SAVE_H_

#include <string>
#include <vector>

#include "door/local_screen.h"

namespace door {

inline constexpr char kScreenSaveName[] = "HW40.BSV";
inline constexpr int kColourSegment = 0xB800;
inline constexpr int kMonochromeSegment = 0xB000;

using ScreenCells = std::array<std::uint8_t, LocalScreen::kBytes>;

std::vector<std::uint8_t> BsaveImage(int segment, const ScreenCells& cells);
// False with a message when `image` is not a whole screen in that layout.
bool ReadBsaveImage(const std::vector<std::uint8_t>& image, ScreenCells* cells, std::string* error);

// The process's screen to and from `path`, a DOS name; the image's
// segment is the display's (kMonochromeSegment on a monochrome console).
bool SaveScreen(const std::string& path, std::string* error);
bool LoadScreen(const std::string& path, std::string* error);
// The same without the message.
bool SaveScreen(const std::string& path);
bool LoadScreen(const std::string& path);

}  // namespace door

#endif  // BOARDFOLIO_DOOR_SCREEN_SAVE_H_
