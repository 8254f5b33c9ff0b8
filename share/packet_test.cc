/*
 * Checks the packet code by writing a sample, altering its bytes at known offsets and reading it
 * back. The header test pins the byte layout on its own, since a round trip would not notice a
 * mistake made alike in writing and reading. The other packet tests cover type 2+ against plain
 * type 2, cut and damaged input, and the limits on text and fields. The last test covers the
 * address parser, whose results fill these headers.
 */
#include "share/packet.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace share {
namespace {

// A point writing to its own node: the two addresses differ only in the point. The offsets used in
// the damage test depend on the lengths of these names and texts.
Packet Sample() {
  Packet p;
  p.from = {21, 1, 100, 1};
  p.to = {21, 1, 100, 0};
  p.password = "door1";
  PacketMessage m;
  m.from = {21, 1, 100, 1};
  m.to = {21, 1, 100, 0};
  m.dateTime = "24 Dec 26  10:00:00";
  m.toName = "SBL";
  m.fromName = "John Smith";
  m.subject = "Starbase BBS";
  // The \x01 escape ends at the M because M is no hex digit; a letter from A to F there would
  // become part of the escape.
  m.text = "AREA:BFOLIO\r\x01MSGID: 21:1/100.1 12345678\rName: Starbase BBS\r";
  p.messages = {m, m};
  p.messages[1].subject = "Second";
  return p;
}

// Decodes separately from the code under test, so the layout check does not lean on the reader.
int At16(const std::string& b, std::size_t at) {
  return static_cast<std::uint8_t>(b[at]) | (static_cast<std::uint8_t>(b[at + 1]) << 8);
}

TEST(Packet, HeaderCarriesBothAddressesThePasswordAndTheTypeTwoPlusWords) {
  const std::string b = WritePacket(Sample(), 0);
  struct Field {
    std::size_t at;
    int value;
  } fields[] = {{0, 100},     {2, 100}, {18, 2},  {20, 1},  {22, 1}, {34, 21}, {36, 21},
                {40, 0x0100}, {44, 1},  {46, 21}, {48, 21}, {50, 1}, {52, 0}};
  for (const Field& f : fields) EXPECT_EQ(At16(b, f.at), f.value) << "offset " << f.at;
  // The length is given because the literal holds NULs and would otherwise end after "door1".
  EXPECT_EQ(b.substr(26, 8), std::string("door1\0\0\0", 8));
  EXPECT_EQ(b.substr(58, 2), std::string("\2\0", 2));
  EXPECT_EQ(b.substr(b.size() - 2), std::string(2, '\0'));
}

TEST(Packet, ReadsBackWhatItWrites) {
  Packet p;
  std::string error;
  ASSERT_TRUE(ReadPacket(WritePacket(Sample(), 0), &p, &error)) << error;
  EXPECT_EQ(p.from, (FtnAddress{21, 1, 100, 1}));
  EXPECT_EQ(p.to, (FtnAddress{21, 1, 100, 0}));
  EXPECT_EQ(p.password, "door1");
  ASSERT_EQ(p.messages.size(), 2u);
  const PacketMessage& m = p.messages[0];
  EXPECT_EQ(m.from, (FtnAddress{21, 1, 100, 1}));
  EXPECT_EQ(m.dateTime, "24 Dec 26  10:00:00");
  EXPECT_EQ(m.toName, "SBL");
  EXPECT_EQ(m.fromName, "John Smith");
  EXPECT_EQ(m.text, Sample().messages[0].text);
  EXPECT_EQ(p.messages[1].subject, "Second");
  EXPECT_TRUE(p.refused.empty());
}

TEST(Packet, TakesAPointsNetFromAuxNetAndAPlainTypeTwoHasNoPoints) {
  std::string b = WritePacket(Sample(), 0);
  // Both bytes at 0xFF read as 0xFFFF, the mark for "look in auxNet"; the 7 at offset 38 then
  // becomes the net.
  b[20] = b[21] = '\xFF';  // FSC-0048: origNet -1, the net in auxNet
  b[38] = 7;
  Packet p;
  std::string error;
  ASSERT_TRUE(ReadPacket(b, &p, &error)) << error;
  EXPECT_EQ(p.from, (FtnAddress{21, 7, 100, 1}));
  b = WritePacket(Sample(), 0);
  // The word is now 0 while its copy at 40 still says 0x0100, so the pair no longer matches and
  // the point 1 at offset 50 is disregarded.
  b[44] = 0;  // no capability word: plain type 2, zones from the QMail fields
  ASSERT_TRUE(ReadPacket(b, &p, &error)) << error;
  EXPECT_EQ(p.from, (FtnAddress{21, 1, 100, 0}));
}

TEST(Packet, RefusesCutAndMalformedPackets) {
  const std::string good = WritePacket(Sample(), 0);
  // Every cut of a good packet is refused, however it falls.
  for (std::size_t n = 0; n < good.size(); ++n) {
    Packet p;
    std::string error;
    EXPECT_FALSE(ReadPacket(good.substr(0, n), &p, &error)) << "cut at " << n;
    EXPECT_NE(error.find("truncated"), std::string::npos) << "cut at " << n << ": " << error;
  }
  struct Case {
    std::size_t at;
    std::string bytes, error;
  } cases[] = {
      {18, std::string("\3\0", 2), "packet type 3 is not 2"},
      {58, std::string("\1\0", 2), "message 1: message type 1 is not 2"},
      // The subject's NUL gone: it runs into the text, past 72 bytes.
      {58 + 34 + 4 + 11 + 12, "X", "message 1: a name or subject without its end"},
  };
  // The third offset is 58 + 34 = 92 for the names, plus 4 for "SBL" and 11 for "John Smith" with
  // their NULs, plus the 12 letters of the subject: 119, its NUL. The subject then runs 12 + 1 +
  // 59 = 72 bytes to the text's NUL, just too many. A sample text one byte shorter would make it
  // fit, and the case would no longer fail as expected.
  for (const Case& c : cases) {
    std::string bad = good;
    bad.replace(c.at, c.bytes.size(), c.bytes);
    Packet p;
    std::string error;
    EXPECT_FALSE(ReadPacket(bad, &p, &error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

TEST(Packet, LeavesOutAMessageOverSixteenKilobytesAndReadsTheRest) {
  Packet big = Sample();
  // One byte over the limit; a text of exactly 16,384 bytes is still taken.
  big.messages[0].text = std::string(kMaxMessageText + 1, 'x');
  Packet p;
  std::string error;
  ASSERT_TRUE(ReadPacket(WritePacket(big, 0), &p, &error)) << error;
  ASSERT_EQ(p.messages.size(), 1u);
  EXPECT_EQ(p.messages[0].subject, "Second");
  // The skipped message is named by its place in the packet, and the one after it must still be
  // found.
  EXPECT_EQ(p.refused, std::vector<std::string>{"message 1: longer than 16 KiB"});
}

TEST(Packet, FieldsAreCutToTheirRoomWhenWritten) {
  Packet p = Sample();
  p.password = "longerthaneight";
  p.messages[0].fromName = std::string(50, 'n');
  p.messages[0].subject = std::string(100, 's');
  Packet back;
  std::string error;
  ASSERT_TRUE(ReadPacket(WritePacket(p, 0), &back, &error)) << error;
  EXPECT_EQ(back.password, "longerth");
  // Room for 36 bytes leaves 35 for the name once its NUL is counted, and 72 leaves 71 for the
  // subject. The password needs no NUL and keeps 8.
  EXPECT_EQ(back.messages[0].fromName, std::string(35, 'n'));
  EXPECT_EQ(back.messages[0].subject, std::string(71, 's'));
}

TEST(FtnAddress, ReadsAndWritesTheUsualForms) {
  struct Case {
    const char* text;
    bool ok;
    FtnAddress address;
  } cases[] = {
      {"21:1/100", true, {21, 1, 100, 0}},
      {"21:1/100.1", true, {21, 1, 100, 1}},
      {"99:1/2.1@fidonet", true, {99, 1, 2, 1}},
      {"21:1", false, {}},
      {"21:1/", false, {}},
      {"0:1/1", false, {}},
      {"21:1/70000", false, {}},
      {"21:1/1.x", false, {}},
      {"21:1/1 ", false, {}},
  };
  // A domain after @ is accepted but left out of the address. Zone 0, a number beyond 16 bits and
  // trailing characters, even a blank, are refused.
  for (const Case& c : cases) {
    FtnAddress a;
    EXPECT_EQ(ParseAddress(c.text, &a), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(a, c.address) << c.text;
    }
  }
  EXPECT_EQ((FtnAddress{21, 1, 100, 1}).Text(), "21:1/100.1");
  // A point of 0 is the node itself and is not written out.
  EXPECT_EQ((FtnAddress{21, 1, 100, 0}).Text(), "21:1/100");
}

}  // namespace
}  // namespace share
