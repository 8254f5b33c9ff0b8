// The title block and the shade runs of the menu headings.
#include "addedit/title_block.h"

#include "common/title_block.h"
#include "door/output.h"

namespace addedit {
namespace {

constexpr char kDoubleRule = '\xCD';
constexpr char kLightShade = '\xB0';
constexpr char kMediumShade = '\xB1';
constexpr char kDarkShade = '\xB2';

}  // namespace

std::string RuleLine() {
  return std::string(79, kDoubleRule);
}

std::string BannerLine() {
  return bbs::ToolBanner();
}

std::string ShadeFrame(int light, int medium, int dark, const std::string& middle) {
  std::string left = std::string(light, kLightShade) + std::string(medium, kMediumShade) +
                     std::string(dark, kDarkShade);
  return left + middle + std::string(left.rbegin(), left.rend());
}

void BannerLines() {
  door::PrintLine("@X09" + RuleLine(), 0, 1, 9);
  door::PrintLine(BannerLine(), 0, 1, 9);
  door::PrintLine(RuleLine(), 0, 1, 9);
}

void TitleBlock() {
  door::ClearScreen();
  BannerLines();
  door::NewLines(1);
}

}  // namespace addedit
