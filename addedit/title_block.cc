/*
 * Draws the tool banner, alone or within the title block, on the door's screen writer unless the
 * caller passes another for the banner.
 */
#include "addedit/title_block.h"

#include "common/screen_writer.h"
#include "common/title_block.h"

namespace addedit {

void BannerLines() {
  BannerLines(bbs::DoorWriter());
}

void BannerLines(bbs::ScreenWriter& out) {
  bbs::DrawBanner(out, bbs::ToolBanner());
}

void TitleBlock() {
  bbs::DrawTitleBlock(bbs::DoorWriter(), bbs::ToolBanner());
  bbs::DoorWriter().NewLines(1);
}

}  // namespace addedit
