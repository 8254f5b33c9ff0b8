/*
 * Draws boards into a TranscriptWriter and compares the recorded text, so colours, centring and
 * line ends are checked along with the words. Board() supplies a record without networks or
 * address, and each test changes only the fields it is about. Draws that take no RecordState look
 * the board up in the state file of the current directory, so tests that write one first create a
 * ScratchDir. Several tests count rows, because optional lines must fill rows that are otherwise
 * empty.
 */
#include "common/record_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "common/bbs_address.h"
#include "common/board_state.h"
#include "common/scratch_dir_for_test.h"
#include "common/transcript_writer.h"

namespace bbs {
namespace {

// The drawing code calls its carrier check unconditionally, so the tests need a real function
// here, not a null pointer.
void NoCarrierCheck() {}

// All network names are left blank, so drawing this record also changes it: the blank slots become
// "No Network". Owner stays as Clear() leaves it; tests that write a state line set it themselves.
BbsRecord Board(std::string_view name) {
  BbsRecord r;
  r.Clear();
  r.RecordNumber = 1;
  r.BbsName = name;
  r.BbsSysop = "Ann Ode";
  r.BbsNumber = "(555)123-4567";
  r.BbsCoSysop = "Bo Ode";
  r.Location = "Dayton, OH";
  r.AccessKind = 1;
  r.CostKind = 2;
  r.AudienceKind = 3;
  r.NodeKind = 1;
  r.MaxBaud = "14400";
  r.Software = "Renegade";
  r.Description[0] = "Line one";
  r.Description[1] = "";
  r.Description[2] = "Line three";
  r.Hours = "24 hours";
  for (auto& n : r.NetworkName) n = "";
  return r;
}

// Fixed-width fields go out with their trailing blanks, so the expected text must carry them too.
// A text longer than width would be cut.
std::string Pad(std::string_view s, std::size_t width) {
  std::string out(s);
  out.resize(width, ' ');
  return out;
}

// The stored name is padded to 30 characters, which is where the blanks come from. "The Pit" stops
// after 7 + 4 characters, while the 27-character name has only three blanks left and so is taken
// whole.
TEST(RecordHeading, TakesNameUpToFourBlanksInARow) {
  struct Case {
    std::string_view name;
    std::string heading;
  } cases[] = {
      {"The Pit", "The Pit    "},
      {"A    B", "A    "},
      {"Exactly thirty characters long", "Exactly thirty characters long"},
      {"Twenty-seven characters ok.", "Twenty-seven characters ok.   "},
      {"", "    "},
  };
  for (const Case& c : cases) EXPECT_EQ(RecordHeading(Board(c.name)), c.heading) << c.name;
}

TEST(RecordScreen, DrawsWholeScreenWithTypedValuesVerbatim) {
  BbsRecord r = Board("@X0C@USER@ Pit");
  r.NetworkName[0] = "FidoNet";
  r.NodeNumber[0] = "1:234/5";
  TranscriptWriter out;
  DrawRecordScreen(&r, NoCarrierCheck, out);

  const std::string rule = "@X09" + std::string(79, '\xCD');
  const std::string single29(29, '\xC4');
  // In the transcript "^...^" is centring, "{n}" the colour of program text and "<n>" the colour
  // of typed text. The one network takes a row and is followed by four fill rows, making five; the
  // next empty row is the one for "Last Answered", and the one after the description rule is for
  // "Listed by".
  const std::string expected =
      "[CLS]^<@X0C@USER@ Pit    >^<14>@X0C@USER@ Pit    \n"
      "{9}" +
      rule +
      "\n"
      "^@X01[@X0BPublic BBS@X01]  @X01[@X0BPay Board@X01]  @X01[@X0BAdults Only@X01]  "
      "@X01[@X0BSingle Node@X01]^"
      "{1}@X01[@X0BPublic BBS@X01]  @X01[@X0BPay Board@X01]  @X01[@X0BAdults Only@X01]  "
      "@X01[@X0BSingle Node@X01]\n"
      "\n"
      "{9}SysOp Name    :<15>" +
      Pad("Ann Ode", 30) +
      "{10} BBS Number    :<15>(555)123-4567 \n"
      "{11}Co-SysOp Name :<15>" +
      Pad("Bo Ode", 30) + "{12} BBS Hours     :<15>" + Pad("24 hours", 17) +
      "\n"
      "{13}BBS Software  :<15>" +
      Pad("Renegade", 30) +
      "{14} Max Baud Rate :<15>14400  \n"
      "{10}BBS Location  :<15>" +
      Pad("Dayton, OH", 20) +
      "\n"
      "{9}@X01" +
      single29 + "@X07[@X0BNetwork Information@X07]@X01" + single29 +
      "\n"
      "{9}Network  #1   :<15>" +
      Pad("FidoNet", 30) + "{9} Node Number  :<15>" + Pad("1:234/5", 19) +
      "\n"
      "\n\n\n\n"
      "\n"
      "{9}@X01" +
      single29 + "@X07[@X0BDescription of BBS@X07]@X01" + std::string(30, '\xC4') +
      "\n"
      "\n"
      "{11}@X0B1@X09><11>" +
      Pad("Line one", 77) +
      "\n"
      "{11}@X0B2@X09><11>" +
      Pad("", 77) +
      "\n"
      "{11}@X0B3@X09><11>" +
      Pad("Line three", 77) + "\n";
  EXPECT_EQ(out.out, expected);
  // The blank slot 2 and every later one read "No Network" in memory.
  for (int k = 1; k < kNetworkSlots; ++k) EXPECT_EQ(r.NetworkName[k].str(), Pad("No Network", 30));
  EXPECT_EQ(r.NetworkName[0].str(), Pad("FidoNet", 30));
}

// Everything between the network rule and the description rule.
std::string NetworkPart(const std::string& screen) {
  // Starts after the title's own line end and stops at the next rule. A network row can also begin
  // with "{9}", so the search needs the "@X01" that only the rule has behind it. The part
  // therefore includes the "Last Answered" row.
  std::size_t from = screen.find("Network Information");
  from = screen.find('\n', from) + 1;
  std::size_t to = screen.find("{9}@X01", from);
  return screen.substr(from, to - from);
}

TEST(RecordScreen, KeepsDescriptionRowWhateverTheNumberOfNetworks) {
  for (int used = 0; used <= kNetworkSlots; ++used) {
    BbsRecord r = Board("Net Board");
    for (int k = 0; k < used; ++k) r.NetworkName[k] = "Net" + std::to_string(k + 1);
    // Here the end of the list is a stored "No Network", with the slots after it still blank. With
    // all five slots in use there is no slot to mark.
    if (used < kNetworkSlots) r.NetworkName[used] = "No Network";
    TranscriptWriter out;
    DrawRecordScreen(&r, NoCarrierCheck, out);
    const std::string part = NetworkPart(out.out);
    std::size_t lines = 0;
    for (char c : part) lines += c == '\n';
    // With no network the message takes 2 + 1 + 2 line ends; with two networks it is 2 rows and 3
    // fill rows; five networks need no fill.
    EXPECT_EQ(lines, 6u) << used << " networks:\n" << part;  // five rows, then one empty line
    EXPECT_EQ(part.find("No Message Networks Available") != std::string::npos, used == 0);
  }
}

TEST(RecordScreen, StopsAtFirstEmptySlotAndDropsUnlabelledFlags) {
  BbsRecord r = Board("Gap Board");
  r.NetworkName[0] = "One";
  r.NetworkName[1] = "No Network";
  r.NetworkName[2] = "Three";  // after the gap: never shown
  // Flag values outside 1 to 3 give an empty label, so 7 and 0 leave just the cost and audience
  // labels.
  r.AccessKind = 7;
  r.NodeKind = 0;
  TranscriptWriter out;
  DrawRecordScreen(&r, NoCarrierCheck, out);
  EXPECT_EQ(out.out.find("Three"), std::string::npos);
  EXPECT_NE(out.out.find("^@X01[@X0BPay Board@X01]  @X01[@X0BAdults Only@X01]  ^"),
            std::string::npos);
}

// The rows of a screen: its line ends.
std::size_t Rows(const std::string& screen) {
  std::size_t rows = 0;
  for (char c : screen) rows += c == '\n';
  return rows;
}

TEST(RecordScreen, AddressAndLastAnsweredTakeRowsThatAreEmptyWithoutThem) {
  // Must exist before the first draw, so that the baseline screen is made without a state file.
  ScratchDir dir;
  BbsRecord r = Board("Net Board");
  r.Owner = "ANN ODE";
  TranscriptWriter without;
  DrawRecordScreen(&r, NoCarrierCheck, without);
  SetAddress(r, "telnet://bbs.example.net:2323");
  TranscriptWriter with;
  DrawRecordScreen(&r, NoCarrierCheck, with);
  EXPECT_NE(with.out.find("@X0BSingle Node@X01]\n{12}Internet Addr :<15>telnet://"
                          "bbs.example.net:2323\n{9}SysOp Name"),
            std::string::npos)
      << with.out;
  // The address replaces an empty row, so nothing below it moves.
  EXPECT_EQ(Rows(with.out), Rows(without.out));

  BoardState state;
  state.name = "Net Board";
  // Differs from Owner in letter case only, and the line is still expected to be found.
  state.creator = "Ann Ode";
  // The expected text shows "never", the reason and just the date part of this time. It holds no
  // count of days, so the result does not depend on the clock.
  state.probe = ProbeResult{"", "2026-12-24T10:00:00Z", "connection refused", 2, 0};
  std::string error;
  ASSERT_TRUE(WriteStates(kStateName, {state}, &error)) << error;
  TranscriptWriter probed;
  DrawRecordScreen(&r, NoCarrierCheck, probed);
  EXPECT_NE(probed.out.find("\n{10}Last Answered :<15> never (connection refused, 2026-12-24)\n"
                            "{9}@X01" +
                            std::string(29, '\xC4') + "@X07[@X0BDescription"),
            std::string::npos)
      << probed.out;
  EXPECT_EQ(Rows(probed.out), Rows(without.out));
  // Without an address the state is not even looked at: the screen is as before.
  SetAddress(r, "");
  TranscriptWriter noAddress;
  DrawRecordScreen(&r, NoCarrierCheck, noAddress);
  EXPECT_EQ(noAddress.out, without.out);
}

TEST(RecordScreen, AReceivedBoardSaysWhichSystemListedItAndALocalOneIsAsBefore) {
  ScratchDir dir;
  BbsRecord theirs = Board("Far Board"), mine = Board("Near Board");
  theirs.Owner = "Jane Doe";
  mine.Owner = "Sam";
  TranscriptWriter before;
  // Drawn before any state file exists, to compare with the draw that finds a line for this board.
  DrawRecordScreen(&mine, NoCarrierCheck, before);
  BoardState far, near;
  far.name = "Far Board";
  far.creator = "JANE DOE";
  far.origin = "21:1/200.1";
  far.originLine = "The Far Side";
  // This line has no origin, so the board is found in the file but does not count as received.
  near.name = "Near Board";
  near.creator = "Sam";
  std::string error;
  ASSERT_TRUE(WriteStates(kStateName, {near, far}, &error)) << error;
  TranscriptWriter local, received;
  DrawRecordScreen(&mine, NoCarrierCheck, local);
  DrawRecordScreen(&theirs, NoCarrierCheck, received);
  EXPECT_EQ(local.out, before.out);
  // The row must stand directly between the description rule and the first description line, with
  // the origin in brackets after its origin line.
  const std::string row = "@X07[@X0BDescription of BBS@X07]@X01" + std::string(30, '\xC4') +
                          "\n{11}Listed by     :<15> The Far Side (21:1/200.1)\n{11}@X0B1";
  EXPECT_NE(received.out.find(row), std::string::npos) << received.out;
}

// Under the screen the record view puts a blank row and its navigation line,
// and the cursor then stands on the row after: all within the 23 rows above
// the status line, so the board's name never scrolls off.
TEST(RecordScreen, FitsAboveTheStatusLineWithAddressReceivedAndProbedInAnyMix) {
  constexpr std::size_t kRowsBelowScreen = 3, kRowsAboveStatusLine = 23;
  for (int mix = 0; mix < 8; ++mix) {
    // The three bits of mix switch the options separately: mix 5, for example, is an address and a
    // probe but not received.
    const bool address = mix & 1, received = mix & 2, probed = mix & 4;
    ScratchDir dir;
    BbsRecord r = Board("Mixed Board");
    r.Owner = "Jane Doe";
    // With all slots in use the networks fill their five rows themselves.
    for (int k = 0; k < kNetworkSlots; ++k) r.NetworkName[k] = "Net" + std::to_string(k + 1);
    if (address) SetAddress(r, "telnet://bbs.example.net:2323");
    BoardState state;
    state.name = "Mixed Board";
    state.creator = "JANE DOE";
    if (received) state.origin = "21:1/200.1", state.originLine = "The Far Side";
    if (probed) state.probe = ProbeResult{"", "2026-12-24T10:00:00Z", "connection refused", 2, 0};
    std::string error;
    // Written for mix 0 as well, so a line that has neither origin nor probe is covered.
    ASSERT_TRUE(WriteStates(kStateName, {state}, &error)) << error;
    TranscriptWriter out;
    DrawRecordScreen(&r, NoCarrierCheck, out);
    const std::string why = "address " + std::to_string(address) + ", received " +
                            std::to_string(received) + ", probed " + std::to_string(probed) +
                            ":\n" + out.out;
    // The screen takes 20 rows in every mix: 4 down to the address row, 4 of fields, 6 for the
    // network rule and its rows, and 6 from "Last Answered" to the last description line. With the
    // 3 below that is exactly 23, so one more row anywhere fails.
    EXPECT_LE(Rows(out.out) + kRowsBelowScreen, kRowsAboveStatusLine) << why;
    EXPECT_EQ(out.out.rfind("[CLS]^<Mixed Board    >^<14>Mixed Board    \n", 0), 0u) << why;
    EXPECT_EQ(out.out.find("Listed by") != std::string::npos, received) << why;
    // A probe result alone is not enough: a board without an address leaves the row empty.
    EXPECT_EQ(out.out.find("Last Answered") != std::string::npos, address && probed) << why;
  }
}

}  // namespace
}  // namespace bbs
