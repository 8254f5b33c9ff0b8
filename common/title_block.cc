/*
 * Builds the tools' colour-coded banner and draws any banner between two double rules;
 * DrawTitleBlock clears the screen before DrawBanner, which by itself leaves earlier output
 * standing.
 */
#include "common/title_block.h"

namespace bbs {

using enum door::Colour;

std::string ToolBanner() {
  return "@X04" +
         ShadeFrame({.light = 5, .medium = 5, .dark = 4, .full = 2},
                    "@X0B Boardfolio @X09(@X0FWide-Beta@X09) @X0BVer @X0F2.1 @X04") +
         "@X09";
}

void DrawBanner(ScreenWriter& out, std::string_view banner) {
  out.Line("@X09" + DoubleRule(), kLightBlue);
  out.Line(banner, kLightBlue);
  out.Line(DoubleRule(), kLightBlue);
}

void DrawTitleBlock(ScreenWriter& out, std::string_view banner) {
  out.Clear();
  DrawBanner(out, banner);
}

}  // namespace bbs
