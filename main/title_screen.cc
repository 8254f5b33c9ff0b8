// Title screen and notice panel.
#include "main/title_screen.h"

#include <string_view>

#include "common/frame.h"
#include "door/cp437.h"

namespace bfmain {
namespace {

using enum door::Colour;

using namespace door::glyph;

// The art in a legible stand-in alphabet: '#' full block, 'm' lower half,
// 'w' upper half, '[' left half, ']' right half.
constexpr std::string_view kArt[4] = {
    "    #####m m####m m####m #####m #####m ###### m####m ##     ]####[ m####m",
    "    ##mm#w ##  ## ##  ## ##  ## ##  ## ##     ##  ## ##      ]##[  ##  ##",
    "    ##ww#m ##  ## ###### #####w ##  ## ####   ##  ## ##      ]##[  ##  ##",
    "    #####w w####w ##  ## ##  ## #####w ##     w####w ###### ]####[ w####w",
};

// Turns one character into one byte, so an art line keeps its width; a space passes through
// unchanged.
char ArtByte(char c) {
  switch (c) {
    case '#':
      return kFullBlock;
    case 'm':
      return kLowerHalf;
    case 'w':
      return kUpperHalf;
    case '[':
      return kLeftHalf;
    case ']':
      return kRightHalf;
    default:
      return c;
  }
}

constexpr std::string_view kNotice[3] = {
    "  Boardfolio is a directory of bulletin boards, kept   ",
    "  by the callers who run them. Browse it, search it,   ",
    "  take it home, or add your own board for all to see.  ",
};

// The letter cells: a letter in a box, or a full block standing alone.
constexpr std::string_view kCells = "On-Line#BBS#List###";

// Builds one of the three rows of the cells: tops, letters, bottoms. The width is 79, like the
// bars above and below: 4 blocks, 14 letters of 5 columns and 5 single blocks.
std::string CellRow(int row) {
  std::string line = "@X1F" + bbs::Repeat(kFullBlock, 4);
  for (char c : kCells) {
    if (c == '#') {
      line += kFullBlock;
    } else if (row == 0) {
      line += kTopLeft + bbs::Repeat(kSingleLine, 3) + kTopRight;
    } else if (row == 1) {
      // Starts from a std::string, since adding two chars would add their codes as numbers.
      line += std::string(1, kSingleBar) + ' ' + c + ' ' + kSingleBar;
    } else {
      line += kBottomLeft + bbs::Repeat(kSingleLine, 3) + kBottomRight;
    }
  }
  if (row == 2) line += "@X03";
  return line;
}

}  // namespace

std::vector<std::string> BlockLetterLines() {
  std::vector<std::string> lines;
  for (std::string_view art : kArt) {
    std::string line;
    for (char c : art) line += ArtByte(c);
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> NoticeTexts() {
  // The two pointers form a range: a std::string cannot be made from a pointer to string_view, so
  // the vector takes its iterator constructor and copies the three texts.
  return {kNotice, kNotice + 3};
}

void DrawTitleScreen(bbs::ScreenWriter& out) {
  for (const std::string& line : BlockLetterLines()) out.Line(line, kLightRed);
  out.NewLines(1);
  out.Line(bbs::Repeat(kLowerHalf, 79), kWhite);
  for (int row = 0; row < 3; ++row) out.Line(CellRow(row), kBlue);
  out.Line(bbs::Repeat(kUpperHalf, 79), kWhite);
  out.NewLines(1);
}

void DrawNoticePanel(bbs::ScreenWriter& out) {
  constexpr door::Colour kColours[3] = {kLightGreen, kWhite, kWhite};
  const std::string margin(13, ' ');
  for (int i = 0; i < 3; ++i) {
    // The shadow at the side starts half a row down, hence the lower half block beside the first
    // text and full blocks beside the others.
    const char shadow = i == 0 ? kLowerHalf : kFullBlock;
    out.Line(margin + "@X2F" + std::string(kNotice[i]) + "@X08" + shadow, kColours[i]);
  }
  // The blank after the margin shifts this shadow one column right: its 55 half blocks, as wide as
  // the texts, end under the shadow at the side.
  out.Line(margin + "@X08 " + bbs::Repeat(kUpperHalf, 55), kDarkGray);
}

}  // namespace bfmain
