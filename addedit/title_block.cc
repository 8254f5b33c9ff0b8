// The title block and the shade runs of the menu headings.
#include "addedit/title_block.h"

#include "door/output.h"

namespace addedit {
namespace {

constexpr char kDoubleRule = '\xCD';
constexpr char kLightShade = '\xB0';
constexpr char kMediumShade = '\xB1';
constexpr char kDarkShade = '\xB2';
constexpr char kFullBlock = '\xDB';

}  // namespace

std::string RuleLine() {
  return std::string(79, kDoubleRule);
}

std::string BannerLine() {
  std::string left = std::string(5, kLightShade) + std::string(5, kMediumShade) +
                     std::string(4, kDarkShade) + std::string(2, kFullBlock);
  std::string right(left.rbegin(), left.rend());
  return "@X04" + left + "@X0B Boardfolio @X09(@X0FWide-Beta@X09) @X0BVer @X0F2.1 " + "@X04" +
         right + "@X09";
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
