/*
 * Exports small board lists into a folder named site under a scratch directory and compares the
 * files on disk with the export's report and with pages rendered directly by BoardPage. Input
 * builds a list, Export writes it and fails the test on an error, and Files takes a snapshot of
 * bytes and modification times so that two exports can be compared. Several tests export more than
 * once into the same folder, so their steps depend on order: an export starts from the cache and
 * pages the previous one left. The last two tests cover the probe results read from the
 * board-state file and the text form of the cache.
 */
#include "admin/html_site.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <map>

#include "admin/site_cache.h"
#include "common/bbs_address.h"
#include "common/board_state.h"
#include "common/last_answered.h"
#include "common/scratch_dir_for_test.h"

namespace admin {
namespace {

using bbs::ScratchDir;
namespace fs = std::filesystem;

// The number n goes into the record number, telephone number and address alike: board 2 has
// (555)000-0002 and bbs2.example.net:2323. The advert flag only marks the record; a test that sets
// it must also put the AD_ file in place.
bbs::BbsRecord Board(int n, const std::string& name, bool advert = false) {
  bbs::BbsRecord r;
  r.Clear();
  r.RecordNumber = n;
  r.BbsName = name;
  r.BbsNumber = "(555)000-000" + std::to_string(n);
  r.Software = "Mystic";
  r.HasAdvert = advert ? 1 : 0;
  bbs::SetAddress(r, "bbs" + std::to_string(n) + ".example.net:2323");
  return r;
}

// Positions count from 1, so the board at index 1 has position 2 and its advertisement is the file
// AD_2. The states stay empty and probedAt 0, as for a list never probed.
SiteInput Input(std::vector<bbs::BbsRecord> boards) {
  SiteInput in;
  in.title = "Test BBS - BBS list";
  in.boards = std::move(boards);
  for (std::size_t i = 0; i < in.boards.size(); ++i)
    in.positions.push_back(static_cast<long>(i) + 1);
  in.downloads = {{"boards.json", "[\n]\n"}};
  return in;
}

// Every file of the site with its modification time.
std::map<std::string, std::pair<std::string, long>> Files() {
  // Directories are passed over, since the time of board/ moves whenever an entry in it is made or
  // replaced, even if the pages compared are the same.
  std::map<std::string, std::pair<std::string, long>> files;
  for (const auto& e : fs::recursive_directory_iterator("site")) {
    if (!e.is_regular_file()) continue;
    struct stat st;
    ::stat(e.path().c_str(), &st);
    // Seconds and nanoseconds make one number, so that a rewrite within the same second still
    // shows: 5 s and 20 ns give 5000000020.
    files[e.path().string()] = {ScratchDir::Slurp(e.path()),
                                st.st_mtim.tv_nsec + st.st_mtime * 1000000000L};
  }
  return files;
}

// The report starts from zero at each call, so its counts belong to one export. EXPECT_TRUE is
// used because gtest's ASSERT macros need a function returning void.
SiteReport Export(const SiteInput& in) {
  SiteReport report;
  std::string error;
  EXPECT_TRUE(WriteSite("site", in, &report, &error)) << error;
  return report;
}

// Bright yellow, then blink added to it, then a reset: one colour in two runs, which the page must
// show as f14 b0 and f14 b0 k.
constexpr const char* kAdvert = "\x1b[1;33mWelcome to \x1b[5mthe Pit\x1b[0m\r\n";

TEST(WriteSite, WritesTheIndexAPagePerBoardAndTheDownloads) {
  ScratchDir scratch;
  ScratchDir::Put("AD_2", kAdvert);
  const SiteInput in = Input({Board(1, "First <b>"), Board(2, "Second", true)});
  const SiteReport report = Export(in);
  EXPECT_EQ(report.pagesWritten, 2);
  EXPECT_EQ(report.advertsRendered, 1);
  const std::string index = ScratchDir::Slurp("site/index.html");
  EXPECT_NE(index.find("<td><a href=\"board/1.html\">First &lt;b&gt;</a></td>"
                       "<td><a href=\"telnet://bbs1.example.net:2323\">"),
            std::string::npos);
  EXPECT_NE(index.find("<a href=\"boards.json\" download>"), std::string::npos);
  EXPECT_EQ(ScratchDir::Slurp("site/boards.json"), "[\n]\n");
  const std::string page = ScratchDir::Slurp("site/board/2.html");
  // Pages are numbered from 1 and BoardPage's index from 0, so board/2.html is index 1.
  EXPECT_EQ(page, BoardPage(in, 1, kAdvert));
  EXPECT_NE(page.find("<span class=\"f14 b0\">Welcome to </span><span class=\"f14 b0 k\">the Pit"),
            std::string::npos);
  EXPECT_NE(page.find("\">SysOp Name    :</span>"), std::string::npos);  // the record screen
  EXPECT_TRUE(fs::exists("site/site.css") && fs::exists("site/sort.js"));
}

// The same list a second time: the same bytes, and not one file written.
TEST(WriteSite, TheSameListWritesNothingAgain) {
  ScratchDir scratch;
  ScratchDir::Put("AD_1", kAdvert);
  const SiteInput in = Input({Board(1, "One", true), Board(2, "Two")});
  Export(in);
  const auto before = Files();
  const SiteReport again = Export(in);
  EXPECT_EQ(again.pagesWritten, 0);
  EXPECT_EQ(again.advertsRendered, 0);
  auto after = Files();
  // The cache is left out of the comparison, so it may be written anew. For the rest, equal times
  // show that a file was not rewritten, and before.at throws if the second export made a file the
  // first did not.
  after.erase("site/" + std::string(kSiteCacheName));
  for (const auto& [name, file] : after) EXPECT_EQ(before.at(name), file) << name;
}

TEST(WriteSite, RendersAnAdvertisementOnlyWhenItsFileChanged) {
  ScratchDir scratch;
  ScratchDir::Put("AD_1", kAdvert);
  SiteInput in = Input({Board(1, "One", true), Board(2, "Two")});
  Export(in);

  in.boards[0].Software = "Synchronet";  // the record changes, the advertisement not
  SiteReport report = Export(in);
  EXPECT_EQ(report.pagesWritten, 1);
  EXPECT_EQ(report.advertsRendered, 0);
  // The page still holds the advertisement although none was rendered, so its earlier markup has
  // to be carried into the new page.
  EXPECT_EQ(ScratchDir::Slurp("site/board/1.html"), BoardPage(in, 0, kAdvert));

  // The new screen is 17 bytes against 35 before, so the stamp differs by size even where the
  // file's time is too coarse to tell the two writes apart.
  ScratchDir::Put("AD_1", "\x1b[31mNew screen\r\n");
  report = Export(in);
  EXPECT_EQ(report.advertsRendered, 1);
  EXPECT_NE(ScratchDir::Slurp("site/board/1.html").find("New screen"), std::string::npos);

  const auto before = Files();
  // Moving the time by hand changes the stamp without changing a byte and without waiting for the
  // clock.
  fs::last_write_time("AD_1", fs::last_write_time("AD_1") + std::chrono::seconds(5));
  report = Export(in);  // the same screen, a new stamp: rendered, the page left alone
  EXPECT_EQ(report.advertsRendered, 1);
  EXPECT_EQ(report.pagesWritten, 0);
  EXPECT_EQ(Files().at("site/board/1.html"), before.at("site/board/1.html"));
  EXPECT_EQ(Export(in).advertsRendered, 0);  // the cache has the new stamp

  ScratchDir::Put("site/board/1.html", "defaced");  // not as the export left it
  // The record and the advertisement file are as they were, so only the state of the page itself
  // can cause this write.
  report = Export(in);
  EXPECT_EQ(report.pagesWritten, 1);
  EXPECT_EQ(ScratchDir::Slurp("site/board/1.html"), BoardPage(in, 0, "\x1b[31mNew screen\r\n"));
}

// With no cache, nothing vouches for the pages on disk. Both count as written, board/2.html too,
// although its bytes were already right, and no temporary file may stay behind.
TEST(WriteSite, WithoutItsCacheMakesEveryPageAgainOverWhatIsThere) {
  ScratchDir scratch;
  const SiteInput in = Input({Board(1, "One"), Board(2, "Two")});
  Export(in);
  fs::remove("site/" + std::string(kSiteCacheName));
  ScratchDir::Put("site/board/1.html", "left by hand");
  EXPECT_EQ(Export(in).pagesWritten, 2);
  EXPECT_EQ(ScratchDir::Slurp("site/board/1.html"), BoardPage(in, 0, ""));
  EXPECT_FALSE(fs::exists("site/board/.1.html.tmp"));
}

TEST(WriteSite, PagesOfBoardsNoLongerListedGo) {
  ScratchDir scratch;
  Export(Input({Board(1, "One"), Board(2, "Two"), Board(3, "Three")}));
  const SiteReport report = Export(Input({Board(1, "One")}));
  EXPECT_EQ(report.pagesRemoved, 2);
  EXPECT_TRUE(fs::exists("site/board/1.html"));
  EXPECT_FALSE(fs::exists("site/board/2.html") || fs::exists("site/board/3.html"));
}

// Only the last folder of the path is made, so a missing parent is an error, and the message names
// the whole path with the system's reason.
TEST(WriteSite, NamesTheFolderItCannotMake) {
  ScratchDir scratch;
  SiteReport report;
  std::string error;
  EXPECT_FALSE(WriteSite("missing/site", Input({}), &report, &error));
  EXPECT_EQ(error, "Cannot make the folder missing/site: No such file or directory");
}

// The probe results reach the index's column and the record screen's
// row, which counts its days from the last probe, not from today.
TEST(ReadBoardStates, TakesEachBoardsLineAndTheLastProbesTime) {
  ScratchDir scratch;
  SiteInput in =
      Input({Board(1, "Probed"), Board(2, "Never"), Board(3, "Gone"), Board(4, "No line")});
  // The state lines say Ann Ode and PROBED where the records say ANN ODE and Probed, so the match
  // has to hold across letter case.
  for (auto& b : in.boards) b.Owner = "ANN ODE";
  const auto state = [](const char* name, const char* answered, const char* failed,
                        bbs::Standing standing) {
    bbs::BoardState s;
    s.name = name;
    s.creator = "Ann Ode";
    s.standing = standing;
    // A failure text goes with a failure time: an empty time gives an empty text.
    s.probe = bbs::ProbeResult{answered, failed, failed[0] ? "timed out" : "", 1, 0};
    return s;
  };
  std::string error;
  ASSERT_TRUE(bbs::WriteStates(
      "LIST.STA",
      {state("PROBED", "2026-12-20T11:00:00Z", "2026-12-24T11:00:00Z", bbs::Standing::kListed),
       state("Never", "", "2026-12-24T12:00:00Z", bbs::Standing::kListed),
       state("Gone", "2026-12-25T00:00:00Z", "", bbs::Standing::kDropped)},
      &error))
      << error;
  ASSERT_TRUE(ReadBoardStates("LIST.STA", &in, &error)) << error;
  ASSERT_EQ(in.states.size(), 4u);
  EXPECT_TRUE(in.states[0] && in.states[1] && !in.states[2] && !in.states[3]);
  // The expected time is a failed probe of the second board, an hour later than the first board's,
  // so failures count as well as answers. The dropped board's 25 December would be later still.
  std::time_t at = 0;
  ASSERT_TRUE(bbs::ParseIsoTime("2026-12-24T12:00:00Z", &at));
  EXPECT_EQ(in.probedAt, at);  // a dropped board's line does not count

  Export(in);
  EXPECT_NE(ScratchDir::Slurp("site/index.html")
                .find("<td><time datetime=\"2026-12-20T11:00:00Z\">2026-12-20 11:00 UTC</time>"),
            std::string::npos);
  const std::string page = ScratchDir::Slurp("site/board/1.html");
  // From 20 December 11:00 to the last probe on 24 December 12:00 is four days and one hour, shown
  // as 4 days.
  EXPECT_NE(page.find("Last Answered :</span><span class=\"f15 b0\"> "
                      "2026-12-20 (4 days ago)"),
            std::string::npos);
  EXPECT_EQ(page, BoardPage(in, 0, ""));

  // A missing file is a success, and it must also clear the states left by the earlier read.
  ASSERT_TRUE(ReadBoardStates("MISSING.STA", &in, &error));
  EXPECT_TRUE(in.states.empty());
}

TEST(SiteCache, ReadsWhatItWritesAndNothingOfAnotherRenderer) {
  SiteCache cache;
  cache.render = "00ff";
  cache.pages[1] = {0x1234, "-", 0xabcdef, 4096};
  cache.pages[30000] = {1, "812.1766739200.5.77", 2, 3};
  const std::string text = SiteCacheText(cache);
  EXPECT_EQ(ReadSiteCache(text, "00ff").pages, cache.pages);
  EXPECT_TRUE(ReadSiteCache(text, "00fe").pages.empty());
  // One added line has letters where a number belongs and the other stops short. Both are passed
  // over without losing the two good entries above them.
  EXPECT_EQ(ReadSiteCache(text + "7 zz - 1 1\n8 1 -\n", "00ff").pages.size(), 2u);
}

}  // namespace
}  // namespace admin
