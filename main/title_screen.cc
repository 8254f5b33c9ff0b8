// Title screen and notice panel.
#include "main/title_screen.h"

#include <string_view>

namespace bfmain {
namespace {

// The art in a legible stand-in alphabet: '#' full block, 'm' lower half,
// 'w' upper half, '[' left half, ']' right half.
constexpr std::string_view kArt[4] = {
    "    #####m m####m m####m #####m #####m ###### m####m ##     ]####[ m####m",
    "    ##mm#w ##  ## ##  ## ##  ## ##  ## ##     ##  ## ##      ]##[  ##  ##",
    "    ##ww#m ##  ## ###### #####w ##  ## ####   ##  ## ##      ]##[  ##  ##",
    "    #####w w####w ##  ## ##  ## #####w ##     w####w ###### ]####[ w####w",
};

char ArtByte(char c) {
  switch (c) {
    case '#':
      return '\xDB';
    case 'm':
      return '\xDC';
    case 'w':
      return '\xDF';
    case '[':
      return '\xDD';
    case ']':
      return '\xDE';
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

std::string CellRow(int row) {
  std::string line = "@X1F" + std::string(4, '\xDB');
  for (char c : kCells) {
    if (c == '#') {
      line += '\xDB';
    } else if (row == 0) {
      line += "\xDA\xC4\xC4\xC4\xBF";
    } else if (row == 1) {
      line += std::string("\xB3 ") + c + " \xB3";
    } else {
      line += "\xC0\xC4\xC4\xC4\xD9";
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
  return {kNotice, kNotice + 3};
}

void DrawTitleScreen(bbs::ScreenWriter& out) {
  for (const std::string& line : BlockLetterLines()) out.Line(line, 1, 12);
  out.NewLines(1);
  out.Line(std::string(79, '\xDC'), 1, 15);
  for (int row = 0; row < 3; ++row) out.Line(CellRow(row), 1, 1);
  out.Line(std::string(79, '\xDF'), 1, 15);
  out.NewLines(1);
}

void DrawNoticePanel(bbs::ScreenWriter& out) {
  constexpr int kColours[3] = {10, 15, 15};
  const std::string margin(13, ' ');
  for (int i = 0; i < 3; ++i) {
    const char shadow = i == 0 ? '\xDC' : '\xDB';
    out.Line(margin + "@X2F" + std::string(kNotice[i]) + "@X08" + shadow, 1, kColours[i]);
  }
  out.Line(margin + "@X08 " + std::string(55, '\xDF'), 1, 8);
}

}  // namespace bfmain
