// The title block and the menus' choice prompt.
#include "common/title_block.h"

namespace bbs {

std::string DoubleRule() {
  return std::string(79, '\xCD');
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
