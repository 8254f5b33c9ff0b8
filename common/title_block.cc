// The title block and the menus' choice prompt.
#include "common/title_block.h"

namespace bbs {

std::string DoubleRule() {
  return std::string(79, '\xCD');
}

std::string ToolBanner() {
  const std::string left = std::string(5, '\xB0') + std::string(5, '\xB1') +
                           std::string(4, '\xB2') + std::string(2, '\xDB');
  return "@X04" + left + "@X0B Boardfolio @X09(@X0FWide-Beta@X09) @X0BVer @X0F2.1 @X04" +
         std::string(left.rbegin(), left.rend()) + "@X09";
}

void DrawTitleBlock(ScreenWriter& out, std::string_view banner) {
  out.Clear();
  out.Line("@X09" + DoubleRule(), 1, 9);
  out.Line(banner, 1, 9);
  out.Line(DoubleRule(), 1, 9);
}

std::string ChoicePrompt(int minutesLeft) {
  std::string minutes = std::to_string(minutesLeft);
  if (minutesLeft >= 0) minutes = " " + minutes;
  return "Choose thy Fate (@X09Time Left:@X0F" + minutes + "@X04)";
}

}  // namespace bbs
