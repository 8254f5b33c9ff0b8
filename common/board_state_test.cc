/*
 * Checks the state line's format, the file around it, the search by record and the record digest.
 * Two builders feed most of the tests: Board makes a record to look up or hash, and Received makes
 * a state with an origin, an entry and a probe. The tests that write the state file create a
 * ScratchDir before they touch it.
 */
#include "common/board_state.h"

#include <gtest/gtest.h>

#include "common/scratch_dir_for_test.h"

namespace bbs {
namespace {

BbsRecord Board(const char* name, const char* owner) {
  BbsRecord r;
  r.Clear();
  r.RecordNumber = 1;
  r.BbsName = name;
  r.Owner = owner;
  r.Location = "Springfield";
  return r;
}

BoardState Received() {
  BoardState s;
  // The bytes 82 and B0 are outside ASCII, so writing has to convert them: the line shows them as
  // C3 A9 and E2 96 91, and reading must give the single bytes back.
  s.name = "Caf\x82 \xB0 BBS";  // code page 437: é and a shade
  s.creator = "Jane Doe";
  s.origin = "21:1/200";
  s.originLine = "The Other Board";
  s.digest = "0123456789abcdef";
  s.created = "2026-12-24T10:00:00Z";
  s.updated = "2026-12-25T11:30:00Z";
  s.sbl = R"({"name":"Café ░ BBS","service":[{"protocol":"telnet","address":"x.org"}]})";
  s.probe = ProbeResult{"2026-12-25T12:00:00Z", "", "", 2, 1};
  return s;
}

TEST(BoardState, LineHasItsKeysInOrderAndReadsBackByteForByte) {
  const BoardState s = Received();
  const std::string line = StateLine(s);
  EXPECT_EQ(
      line,
      "{\"name\":\"Caf\xC3\xA9 \xE2\x96\x91 BBS\",\"creator\":\"Jane Doe\","
      "\"origin\":\"21:1/200\",\"origin_line\":\"The Other Board\",\"digest\":\"0123456789abcdef\","
      "\"created\":\"2026-12-24T10:00:00Z\",\"updated\":\"2026-12-25T11:30:00Z\","
      "\"state\":\"listed\",\"sbl\":{\"name\":\"Caf\xC3\xA9 \xE2\x96\x91 BBS\","
      "\"service\":[{\"protocol\":\"telnet\",\"address\":\"x.org\"}]},"
      "\"probe\":{\"last_answered\":\"2026-12-25T12:00:00Z\",\"last_failure\":null,"
      "\"failure_reason\":\"\",\"attempts\":2,\"successes\":1}}");
  BoardState back;
  std::string why;
  ASSERT_TRUE(ParseStateLine(line, &back, &why)) << why;
  // Comparing the rewritten line checks every written field at once, the times and the probe
  // included.
  EXPECT_EQ(StateLine(back), line);
  EXPECT_EQ(back.name, s.name);
  EXPECT_EQ(back.sbl, s.sbl);
  ASSERT_TRUE(back.probe);
  EXPECT_EQ(back.probe->attempts, 2);
  EXPECT_TRUE(IsReceived(back));

  // `back` still holds the first state's probe and entry here, so the checks below also show that
  // parsing clears what a line lacks.
  BoardState local;
  local.name = "Local";
  local.creator = "SYSOP";
  local.standing = Standing::kDropped;
  ASSERT_TRUE(ParseStateLine(StateLine(local), &back, &why)) << why;
  EXPECT_EQ(back.standing, Standing::kDropped);
  EXPECT_FALSE(back.probe);
  EXPECT_EQ(back.sbl, "");
  EXPECT_FALSE(IsReceived(back));
}

TEST(BoardState, RefusesLinesThatAreNotStates) {
  struct Case {
    const char* line;
    const char* why;
  } cases[] = {
      {"{\"name\":\"A\"", "expected ',' or '}' at byte 12"},
      {"[]", "not an object"},
      {"{\"creator\":\"B\",\"state\":\"listed\"}", "no name"},
      {"{\"name\":\"A\",\"creator\":\"B\",\"state\":\"gone\"}",
       "state \"gone\" is not listed, deleted or dropped"},
      {"{\"name\":\"\xE2\x82\xAC\",\"creator\":\"B\",\"state\":\"listed\"}",
       "name holds \"\xE2\x82\xAC\", not in code page 437"},
      {"{\"name\":\"A\",\"creator\":\"B\",\"state\":\"listed\",\"probe\":{\"attempts\":\"x\"}}",
       "probe counts are not numbers"},
  };
  // The reasons are compared whole. The first line is 11 bytes long, so its error at byte 12 is
  // one past the end, counted from 1.
  for (const Case& c : cases) {
    BoardState s;
    std::string why;
    EXPECT_FALSE(ParseStateLine(c.line, &s, &why)) << c.line;
    EXPECT_EQ(why, c.why) << c.line;
  }
}

TEST(BoardState, MissingFileHasNoStatesAndBadLinesAreSkippedAndNamed) {
  ScratchDir dir;
  std::vector<BoardState> states;
  std::vector<std::string> skipped;
  std::string error;
  ASSERT_TRUE(ReadStates(kStateName, &states, &error, &skipped)) << error;
  EXPECT_TRUE(states.empty());

  BoardState a = Received(), b = Received();
  b.name = "Second";
  ASSERT_TRUE(WriteStates(kStateName, {a, b}, &error)) << error;
  ScratchDir::Put(kStateName, StateLine(a) + "\ngarbage\n\n" + StateLine(b) + "\r\n");
  ASSERT_TRUE(ReadStates(kStateName, &states, &error, &skipped)) << error;
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[1].name, "Second");
  EXPECT_EQ(skipped, std::vector<std::string>{"LIST.STA line 2: expected a value at byte 1"});
}

TEST(BoardState, FindsTheListedLineOfTheRecordIgnoringCaseAndBlanks) {
  ScratchDir dir;
  BoardState dropped, other, mine;
  // Three lines share one name: the first fails on its standing, the second on its creator, and
  // the digest feed shows that the third was found.
  dropped.name = other.name = mine.name = "Star BBS";
  dropped.creator = mine.creator = "john smith";
  other.creator = "Someone Else";
  dropped.standing = Standing::kDropped;
  mine.digest = "feed";
  std::string error;
  ASSERT_TRUE(WriteStates(kStateName, {dropped, other, mine}, &error)) << error;

  BoardState found;
  bool there = false;
  ASSERT_TRUE(FindState(kStateName, Board("STAR bbs", "JOHN SMITH"), &found, &there, &error));
  EXPECT_TRUE(there);
  EXPECT_EQ(found.digest, "feed");
  // The name passes the quick test, but no creator matches, so the walk runs to the end of the
  // file.
  ASSERT_TRUE(FindState(kStateName, Board("Star BBS", "Nobody"), &found, &there, &error));
  EXPECT_FALSE(there);
  // A name the line has to escape is found too.
  BoardState quoted;
  // Its quotes are written with backslashes, where MayBeNamed stops comparing and lets the line be
  // parsed.
  quoted.name = "Say \"Hi\" \x82";
  quoted.creator = "Ann";
  ASSERT_TRUE(WriteStates(kStateName, {mine, quoted}, &error)) << error;
  ASSERT_TRUE(FindState(kStateName, Board("SAY \"HI\" \x82", "ann"), &found, &there, &error));
  EXPECT_TRUE(there);
  ASSERT_TRUE(FindState(kStateName, Board("Star BBS", "John Smith"), &found, &there, &error));
  EXPECT_TRUE(there);
}

TEST(BoardState, DigestIgnoresPositionAndAdvertButNotTheBoard) {
  BbsRecord a = Board("Star", "Owner");
  const std::string digest = RecordDigest(a);
  EXPECT_EQ(digest.size(), 16u);
  // Both fields lie outside the hashed range; Location, changed below, lies inside it.
  a.RecordNumber = 9;
  a.HasAdvert = 1;
  EXPECT_EQ(RecordDigest(a), digest);
  a.Location = "Shelbyville";
  EXPECT_NE(RecordDigest(a), digest);
}

}  // namespace
}  // namespace bbs
