#include "addedit/advert_upload.h"

#include <gtest/gtest.h>

#include "common/transcript_writer.h"
#include "door/output.h"

namespace addedit {
namespace {

// The menu offers each key its choice takes, once, within the screen, and
// leaves the cursor after its prompt.
TEST(ProtocolMenuTest, OffersEachProtocolOnceAndEndsOnThePrompt) {
  bbs::TranscriptWriter out;
  DrawProtocolMenu(out);
  ASSERT_EQ(out.out.rfind("[CLS]", 0), 0u);
  for (char key : std::string("XYZQ")) {
    const std::string label = std::string("[") + key + "]";
    const std::size_t at = out.out.find(label);
    ASSERT_NE(at, std::string::npos) << label;
    EXPECT_EQ(out.out.find(label, at + 1), std::string::npos) << label;
  }
  const std::vector<std::string> rows = out.Rows();
  for (const std::string& row : rows) EXPECT_LE(door::VisibleLength(row), 79) << row;
  EXPECT_LE(rows.size(), 23u);
  EXPECT_EQ(rows.back(), "                          Choose a Transfer Protocal..");
  EXPECT_NE(out.out.back(), '\n');
}

}  // namespace
}  // namespace addedit
