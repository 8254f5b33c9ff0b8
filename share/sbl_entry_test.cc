/*
 * Checks the messages that carry board entries and removals between systems, in both directions.
 * Board() and Here() supply a record and a sender for EntryMessage and RemoveMessage, while
 * Posted() imitates mail from another system for ReadChange. One test sends a board out and reads
 * it back; the others feed ReadChange foreign JSON, old key lines, text that does not fit and mail
 * it must refuse. Each test builds its own values, so they can run in any order.
 */
#include "share/sbl_entry.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/bbs_address.h"
#include "common/json.h"

namespace share {
namespace {

// A board as the add dialogue leaves it.
bbs::BbsRecord Board() {
  bbs::BbsRecord r;
  r.Clear();
  r.RecordNumber = 4;
  r.Owner = "John Smith";
  // Byte 0x82 is é in code page 437. Being outside ASCII, it makes the round trip test the
  // conversion to UTF-8 and back as well.
  r.BbsName = "Caf\x82 Starbase";
  r.BbsSysop = "John Smith";
  r.BbsCoSysop = "Unknown";
  r.BbsNumber = "(555)555-1234";
  bbs::SetAddress(r, "bbs.example.net:2323");
  r.Location = "Springfield, IL";
  r.AccessKind = 2;
  r.CostKind = 1;
  r.AudienceKind = 3;
  r.NodeKind = 2;
  r.MaxBaud = "28800";
  r.Software = "Mystic";
  r.Description[0] = "The best board";
  // A blank line between two filled ones: the key lines leave it out, but the JSON must keep its
  // place, or "in town" would come back as the second line.
  r.Description[1] = "";
  r.Description[2] = "in town";
  r.Hours = "24 Hours";
  // Unused slots hold these words, not blanks, because reading an entry fills them so and the two
  // records are compared as bytes.
  for (auto& n : r.NetworkName) n = "No Network";
  r.NetworkName[0] = "FidoNet";
  r.NodeNumber[0] = "1:2/3";
  return r;
}

Sender Here() {
  Sender s;
  // Zone, net, node and point, written 21:1/100.1 in the message.
  s.from = {21, 1, 100, 1};
  s.to = {21, 1, 100, 0};
  s.echoTag = "BFOLIO";
  s.originText = "Starbase Door";
  s.now = 1798106400;  // 2026-12-24T10:00:00Z
  s.serial = 7;
  return s;
}

PacketMessage Posted(const std::string& to, const std::string& subject, const std::string& body,
                     const std::string& kludges = "\x01MSGID: 1:103/705 5f0e1a2b\r") {
  // `body` has to end in a carriage return, or the tear line would run on from its last line. The
  // default kludges hold a MSGID but no TZUTC.
  PacketMessage m;
  m.toName = to;
  m.fromName = "Digital Man";
  m.subject = subject;
  m.dateTime = "24 Dec 26  02:00:00";
  m.text = "AREA:BFOLIO\r" + kludges + body + "--- SBBSecho\r * Origin: Vertrauen (1:103/705)\r";
  return m;
}

TEST(SblEntry, ABoardMadeHereTravelsAndComesBackByteForByte) {
  Sender s = Here();
  const PacketMessage m = EntryMessage(Board(), "2026-12-01T08:00:00Z", "2026-12-24T10:00:00Z", &s);
  EXPECT_EQ(m.toName, "SBL");
  EXPECT_EQ(m.fromName, "John Smith");
  EXPECT_EQ(m.subject, "Caf\x82 Starbase");
  // The message used serial 7 for its MSGID and moved the sender on, so the next message gets
  // another id.
  EXPECT_EQ(s.serial, 8u);
  const std::string& t = m.text;
  // rfind from position 0 can match only at the start, so this is a prefix test: the area, MSGID
  // and TZUTC lines come first, in that order.
  EXPECT_EQ(t.rfind("AREA:BFOLIO\r\x01MSGID: 21:1/100.1 00000007\r\x01TZUTC: ", 0), 0u) << t;
  // The CHRS literal is split after \x01 because a hex escape swallows the hex digits that follow
  // it, and C is one.
  for (const char* part :
       {"\x01"
        "CHRS: CP437 2\r",
        "\rName:          Caf\x82 Starbase\r",
        "\rTelnet:        bbs.example.net\rPort:          2323\r",
        "\rNumber:        (555)555-1234\r", "\rNetwork:       FidoNet\rAddress:       1:2/3\r",
        "\rDesc:          The best board\rDesc:          in "
        "town\r\rjson-begin\r{\"name\":\"Caf\x82 Starbase\"",
        "\"entry\":{\"created\":{\"on\":\"2026-12-01T08:00:00Z\",\"by\":\"John "
        "Smith\",\"at\":\"21:1/100.1\"}",
        "\"service\":[{\"protocol\":\"telnet\",\"address\":\"bbs.example.net\",\"port\":2323},"
        "{\"protocol\":\"modem\",\"address\":\"(555)555-1234\",\"max_rate\":28800}]",
        "}\rjson-end\r--- Boardfolio\r * Origin: Starbase Door (21:1/100.1)\r"})
    EXPECT_NE(t.find(part), std::string::npos) << part;

  BoardChange c;
  std::string why;
  // The tag is given in lower case while the message says BFOLIO: areas match whatever their case.
  ASSERT_EQ(ReadChange(m, "bfolio", &c, &why), Reading::kChange) << why;
  EXPECT_EQ(c.kind, ChangeKind::kEntry);
  EXPECT_EQ(c.name, "Caf\x82 Starbase");
  EXPECT_EQ(c.creator, "John Smith");
  EXPECT_EQ(c.origin, (FtnAddress{21, 1, 100, 1}));
  EXPECT_EQ(c.originText, "Starbase Door");
  EXPECT_EQ(c.created, "2026-12-01T08:00:00Z");
  EXPECT_EQ(c.updated, "2026-12-24T10:00:00Z");
  EXPECT_TRUE(c.notes.empty());
  bbs::BbsRecord expected = Board();
  // An entry carries no record number, so the reader leaves 0 there. The remaining bytes must
  // match, blank padding included.
  expected.RecordNumber = 0;
  EXPECT_EQ(std::memcmp(&c.record, &expected, sizeof expected), 0);
}

TEST(SblEntry, ReadsASynchronetEntryKeepingWhatTheRecordCannotHold) {
  const std::string body =
      "Name:          Vertrauen\r\rjson-begin\r{\r \"name\": \"Vertrauen\",\r"
      " \"sysop\": [{\"name\": \"Digital Man\"}, {\"name\": \"Deuce\"}],\r"
      " \"service\": [{\"protocol\": \"http\", \"address\": \"vert.synchro.net\"},\r"
      "  {\"protocol\": \"ssh\", \"address\": \"vert.synchro.net\", \"port\": 2222},\r"
      "  {\"protocol\": \"telnet\", \"address\": \"second.example.net\"}],\r"
      " \"terminal\": {\"nodes\": 8, \"types\": [\"ANSI\"]},\r"
      " \"location\": \"Southern California\", \"software\": \"Synchronet\",\r"
      " \"description\": [\"one\", \"two\", \"three\", \"four\"]\r}\rjson-end\r";
  BoardChange c;
  std::string why;
  ASSERT_EQ(
      ReadChange(Posted("SBL", "Vertrauen", body, "\x01MSGID: 1:103/705 1\r\x01TZUTC: -0800\r"),
                 "BFOLIO", &c, &why),
      Reading::kChange)
      << why;
  EXPECT_EQ(c.origin, (FtnAddress{1, 103, 705, 0}));
  EXPECT_EQ(c.updated, "2026-12-24T10:00:00Z");  // the message's date, at UTC-8
  EXPECT_EQ(c.created, c.updated);
  // The http service is passed over, ssh is the first usable one and takes the address, and the
  // later telnet one finds it filled. Port 2222 stays in the text because ssh's standard port is
  // 22.
  EXPECT_EQ(bbs::AddressText(c.record), "ssh://vert.synchro.net:2222");
  EXPECT_TRUE(c.record.BbsNumber.IsBlank());
  EXPECT_EQ(c.record.MaxBaud.str(), "TCP/IP ");
  // Eight nodes become kind 2, the same kind that is sent out as a count of 2.
  EXPECT_EQ(c.record.NodeKind, 2);
  EXPECT_EQ(c.record.BbsCoSysop.str().substr(0, 6), "Deuce ");
  EXPECT_EQ(c.record.Owner.str().substr(0, 12), "Digital Man ");
  EXPECT_EQ(c.record.Description[2].str().substr(0, 6), "three ");
  EXPECT_EQ(c.record.NetworkName[0].str().substr(0, 10), "No Network");
  bbs::json::Value kept;
  ASSERT_TRUE(bbs::json::Parse(c.sbl, &kept, &why)) << why;
  // The record has room for one internet address, but the JSON kept beside it still lists all
  // three services.
  EXPECT_EQ(kept.Find("service")->items.size(), 3u);
}

TEST(SblEntry, ReadsTheOldKeyLinesAndARemove) {
  BoardChange c;
  std::string why;
  ASSERT_EQ(ReadChange(Posted("SBL", "Old Timer",
                              "Name: Old Timer\rSysop: Joe\rNumber: 555-1234\r"
                              "MaxRate: 14400\rDesc: vintage\r"),
                       "BFOLIO", &c, &why),
            Reading::kChange)
      << why;
  EXPECT_EQ(c.record.BbsNumber.str(), "555-1234      ");
  EXPECT_EQ(c.record.MaxBaud.str(), "14400  ");
  EXPECT_EQ(c.record.BbsSysop.str().substr(0, 4), "Joe ");
  // Without a TZUTC line the message's 02:00 is taken as UTC.
  EXPECT_EQ(c.updated, "2026-12-24T02:00:00Z");

  ASSERT_EQ(ReadChange(Posted("sbl-remove", "Old Timer", "Name:          Old Timer\r"), "BFOLIO",
                       &c, &why),
            Reading::kChange)
      << why;
  EXPECT_EQ(c.kind, ChangeKind::kRemove);
  EXPECT_EQ(c.name, "Old Timer");
  EXPECT_EQ(c.creator, "Digital Man");

  Sender s = Here();
  const PacketMessage m = RemoveMessage("Gone BBS", "John Smith", &s);
  EXPECT_EQ(m.toName, "SBL-Remove");
  // A removal has the tear line straight after its Name line, with no JSON block between them.
  EXPECT_NE(m.text.find("\rName:          Gone BBS\r--- Boardfolio\r"), std::string::npos);
}

TEST(SblEntry, FitsFieldsAndSaysWhatItChanged) {
  const std::string body =
      "json-begin\r{\"name\":\"Fit\",\"location\":\"A place far longer than twenty\","
      "\"software\":\"Bad\\u0007Soft\",\"sysop\":[{\"name\":\"\xE2\x82\xAC uro\"}],"
      "\"service\":[{\"protocol\":\"modem\",\"address\":\"+1 (555) 555-1234 x99\"}]}\rjson-end\r";
  BoardChange c;
  std::string why;
  // The CHRS line declares the body UTF-8, so the three bytes of the euro sign count as one
  // character and become a single '?'.
  ASSERT_EQ(ReadChange(Posted("SBL", "Fit", body,
                              "\x01MSGID: 1:1/1 1\r\x01"
                              "CHRS: UTF-8 4\r"),
                       "BFOLIO", &c, &why),
            Reading::kChange)
      << why;
  EXPECT_EQ(c.record.Location.str(), "A place far longer t");
  EXPECT_EQ(c.record.Software.str().substr(0, 8), "BadSoft ");
  EXPECT_EQ(c.record.BbsSysop.str().substr(0, 5), "? uro");
  EXPECT_EQ(c.record.BbsNumber.str(), "+1 (555) 555-1");
  // Notes follow the order in which BoardFromJson fills the fields. The number comes last because
  // services are read after the plain texts.
  EXPECT_EQ(c.notes,
            (std::vector<std::string>{
                "Sysop: characters code page 437 lacks became ?", "Location cut to 20 characters",
                "Software: control characters dropped", "Number cut to 14 characters"}));
}

TEST(SblEntry, RefusesWhatItCannotTakeAndIgnoresOtherMail) {
  // The entry named "Y" also lacks a service, yet the name is what gets reported, so that check
  // comes first. In the broken JSON, {"name": takes 8 bytes and the line break one more, which
  // puts the missing value at byte 9.
  struct Case {
    PacketMessage m;
    Reading reading;
    std::string why;
  } cases[] = {
      {Posted("SBL", "X", "json-begin\r{\"name\":\"X\"}\rjson-end\r"), Reading::kBad,
       "no telnet, ssh, rlogin or modem service"},
      {Posted("SBL", "X", "json-begin\r{\"name\":\"Y\",\"service\":[]}\rjson-end\r"), Reading::kBad,
       "its body names \"Y\", not its subject"},
      {Posted("SBL", "X", "json-begin\r{\"name\":\r"), Reading::kBad,
       "its JSON: expected a value at byte 9"},
      {Posted("SBL", "X", "Name: X\r", ""), Reading::kNotOurs, ""},
      {Posted("SBL", "", "Name: X\r"), Reading::kBad, "no board name in its subject"},
      {Posted("All", "X", "Name: X\r"), Reading::kNotOurs, ""},
  };
  // The first 12 characters are "AREA:BFOLIO" and its carriage return; swapping them moves the
  // message to another area.
  cases[3].m.text = "AREA:OTHER\r" + cases[3].m.text.substr(12);
  for (const Case& c : cases) {
    BoardChange change;
    std::string why;
    EXPECT_EQ(ReadChange(c.m, "BFOLIO", &change, &why), c.reading) << c.why;
    // Mail that is not ours leaves `why` empty, as it is no error.
    EXPECT_EQ(why, c.why);
  }
  // With neither a MSGID nor an Origin line, nothing in the text tells which system sent the
  // entry.
  PacketMessage noOrigin = Posted("SBL", "X", "Name: X\rTelnet: x.org\r", "");
  noOrigin.text = noOrigin.text.substr(0, noOrigin.text.find(" * Origin"));
  BoardChange change;
  std::string why;
  EXPECT_EQ(ReadChange(noOrigin, "BFOLIO", &change, &why), Reading::kBad);
  EXPECT_EQ(why, "no origin address");
}

}  // namespace
}  // namespace share
