// Page header and title banner.
#include "main/page_header.h"

#include "common/frame.h"
#include "common/title_block.h"

namespace bfmain {

// The shade runs differ left (5-5-3-2) and right (2-4-4-5) on purpose: the
// banner has always looked this way.
std::string TitleBanner() {
  return "@X04" +
         bbs::ShadeFrame({.light = 5, .medium = 5, .dark = 3, .full = 2},
                         "@X0B Boardfolio  @X09(@X0FWide-Beta@X09) @X0BVer @X0F2.1a @X04",
                         {.light = 5, .medium = 4, .dark = 4, .full = 2}) +
         "@X09";
}

void DrawPageHeader(bbs::ScreenWriter& out) {
  bbs::DrawTitleBlock(out, TitleBanner());
  out.NewLines(1);
}

}  // namespace bfmain
