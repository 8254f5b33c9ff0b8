/*
 * Checks ParseConfig on text held in memory, without touching a file. Both tests start from kGood:
 * one reads every field back, the other spoils one line at a time and compares the whole error
 * message.
 */
#include "share/ftn_config.h"

#include <gtest/gtest.h>

namespace share {
namespace {

const std::string kGood =
    "# made by setup.sh\n"
    "ftn_address=99:1/2.1\nhost_address=99:1/2\npacket_password=door2\n"
    "echo_tag=BFOLIO\ndoor_inbound=/ftn/sys2/outbound/00010002.pnt\n"
    "door_outbound=/ftn/sys2/inbound\nbinkp_port=24602\n";

TEST(FtnConfig, ReadsEveryValue) {
  FtnConfig c;
  std::string error;
  // One added line covers the blanks around name and value, the capital letter and the '\r' before
  // the line end.
  ASSERT_TRUE(ParseConfig(kGood + " Origin = The Second Board \r\n", &c, &error)) << error;
  EXPECT_EQ(c.address, (FtnAddress{99, 1, 2, 1}));
  EXPECT_EQ(c.host, (FtnAddress{99, 1, 2, 0}));
  EXPECT_EQ(c.password, "door2");
  EXPECT_EQ(c.echoTag, "BFOLIO");
  EXPECT_EQ(c.inbound, "/ftn/sys2/outbound/00010002.pnt");
  EXPECT_EQ(c.outbound, "/ftn/sys2/inbound");
  EXPECT_EQ(c.origin, "The Second Board");
  // The same config is used again: the default origin comes back only because ParseConfig resets
  // it first.
  ASSERT_TRUE(ParseConfig(kGood, &c, &error)) << error;
  EXPECT_EQ(c.origin, "Boardfolio");
}

TEST(FtnConfig, NamesTheLineOfABadValueAndAMissingName) {
  // Replaces the first match only; `from` has to occur in kGood, or replace throws.
  auto with = [](const std::string& from, const std::string& to) {
    std::string text = kGood;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    std::string text, error;
  } cases[] = {
      {with("host_address=99:1/2", "host_address=99:1"),
       "BFOLIO.FTN line 3: host_address \"99:1\" is not an FTN address (zone:net/node.point)"},
      {with("door2", "longerthan8"),
       "BFOLIO.FTN line 4: packet_password \"longerthan8\" is longer than 8 characters"},
      {with("echo_tag=BFOLIO", "echo_tag=TWO WORDS"),
       "BFOLIO.FTN line 5: echo_tag \"TWO WORDS\" is not an echo tag"},
      {with("door_outbound=/ftn/sys2/inbound", "door_outbound="),
       "BFOLIO.FTN line 7: door_outbound is empty"},
      {with("binkp_port=24602", "just words"),
       "BFOLIO.FTN line 8: \"just words\" is not name=value"},
      {with("echo_tag=BFOLIO\n", ""), "BFOLIO.FTN has no echo_tag line"},
      {with("ftn_address=99:1/2.1", "ftn_address=99:1/2"),
       "BFOLIO.FTN line 2: ftn_address is the host's own address; the door needs a point of its "
       "own"},
  };
  for (const Case& c : cases) {
    FtnConfig config;
    std::string error;
    EXPECT_FALSE(ParseConfig(c.text, &config, &error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace share
