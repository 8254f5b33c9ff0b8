/*
 * Tests the address parser with good texts, whose scheme, host and port must come out as listed,
 * and with bad texts, whose whole error message must match. A change of wording in the parser
 * therefore needs the same change here. The other tests cover when two texts name the same board
 * and how an address lies in the record's bytes.
 */
#include "common/bbs_address.h"

#include <gtest/gtest.h>

#include <cstring>

namespace bbs {
namespace {

// A text that must parse and what must come out of it. The host is compared exactly, which shows
// that its letter case is kept while blanks, scheme and brackets are gone.
struct Good {
  const char* text;
  Scheme scheme;
  const char* host;
  int port;  // effective
};

TEST(BbsAddressTest, AcceptsHostNamesAndIpAddressesWithOrWithoutPortAndScheme) {
  const Good cases[] = {
      {"bbs.example.net:2323", Scheme::kNone, "bbs.example.net", 2323},
      {"  bbs.example.net  ", Scheme::kNone, "bbs.example.net", 23},
      {"telnet://Bbs.Example.NET", Scheme::kTelnet, "Bbs.Example.NET", 23},
      {"SSH://bbs.example.net", Scheme::kSsh, "bbs.example.net", 22},
      {"rlogin://10.0.0.7:1513", Scheme::kRlogin, "10.0.0.7", 1513},
      {"localhost:65535", Scheme::kNone, "localhost", 65535},
      {"telnet://[2001:db8::1]:23", Scheme::kTelnet, "2001:db8::1", 23},
      {"xn--bcher-kva.example", Scheme::kNone, "xn--bcher-kva.example", 23},
  };
  for (const Good& c : cases) {
    InternetAddress a;
    std::string error;
    // An ASSERT, since the fields say nothing after a failed parse; it ends the test and prints
    // the parser's message.
    ASSERT_TRUE(ParseAddress(c.text, &a, &error)) << c.text << ": " << error;
    EXPECT_EQ(a.scheme, c.scheme) << c.text;
    EXPECT_EQ(a.host, c.host) << c.text;
    EXPECT_EQ(a.EffectivePort(), c.port) << c.text;
  }
}

// The rows stop at different checks. "23a" fails at its letter and 70000 at the range, though both
// get the same wording. The telephone number has no colon, so all of it is taken as the host and
// fails at the parenthesis. The long name has 45 characters.
TEST(BbsAddressTest, ErrorsNameTheBadValue) {
  const std::pair<const char*, const char*> cases[] = {
      {"bbs.example.net:70000",
       "Port \"70000\" of \"bbs.example.net:70000\" is not from 1 to 65535"},
      {"bbs.example.net:0", "Port \"0\" of \"bbs.example.net:0\" is not from 1 to 65535"},
      {"bbs.example.net:23a", "Port \"23a\" of \"bbs.example.net:23a\" is not from 1 to 65535"},
      {"bbs.example.net:", "No port after the colon in \"bbs.example.net:\""},
      {"bbs_example.net",
       "\"bbs_example.net\" in \"bbs_example.net\" is not a host name or IP address"},
      {"999.1.2.3", "\"999.1.2.3\" in \"999.1.2.3\" is not a host name or IP address"},
      {"-bbs.example.net",
       "\"-bbs.example.net\" in \"-bbs.example.net\" is not a host name or IP address"},
      {"bbs..net", "\"bbs..net\" in \"bbs..net\" is not a host name or IP address"},
      {"(312)555-0142", "\"(312)555-0142\" in \"(312)555-0142\" is not a host name or IP address"},
      {"user@bbs.example.net",
       "\"user@bbs.example.net\" in \"user@bbs.example.net\" is not a host name or IP address"},
      {"http://bbs.example.net",
       "Unknown scheme \"http://\" in \"http://bbs.example.net\": telnet://, ssh:// or rlogin:// "
       "only"},
      {"telnet://:23", "No host name in \"telnet://:23\""},
      {"[::1", "No closing ] in \"[::1\""},
      {"   ", "No internet address given"},
      {"a-very-long-host-name-for-a-board.example.net",
       "Internet address \"a-very-long-host-name-for-a-board.example.net\" is longer than 40 "
       "characters"},
  };
  for (const auto& [text, message] : cases) {
    InternetAddress a;
    std::string error;
    EXPECT_FALSE(ParseAddress(text, &a, &error)) << text;
    EXPECT_EQ(error, message);
  }
}

TEST(BbsAddressTest, SameBoardIsSameHostIgnoringCaseAndSamePort) {
  // Both sides come to port 23 here, one by default and one as typed; in the next pair both come
  // to 22. The third pair differs only in 2323 against the default 23.
  EXPECT_TRUE(SameAddressText("BBS.Example.net", "telnet://bbs.example.NET:23"));
  EXPECT_TRUE(SameAddressText("ssh://bbs.example.net", "bbs.example.net:22"));
  EXPECT_FALSE(SameAddressText("bbs.example.net:2323", "bbs.example.net"));
  EXPECT_FALSE(SameAddressText("bbs.example.net", "bbs2.example.net"));
  EXPECT_FALSE(SameAddressText("", ""));  // no address is never a duplicate
}

TEST(BbsAddressTest, StoredNulPaddedAndZeroBytesReadAsNone) {
  BbsRecord r;
  r.Clear();
  EXPECT_EQ(AddressText(r), "");
  EXPECT_FALSE(HasAddress(r));
  // Filling the field with x first shows that SetAddress clears the bytes after its text: 20
  // characters, then 20 NULs.
  std::memset(r.Address, 'x', sizeof r.Address);
  SetAddress(r, "bbs.example.net:2323");
  EXPECT_EQ(std::string(r.Address, sizeof r.Address),
            "bbs.example.net:2323" + std::string(20, '\0'));
  EXPECT_EQ(AddressText(r), "bbs.example.net:2323");
  // The neighbours keep their bytes.
  const auto* bytes = reinterpret_cast<const unsigned char*>(&r);
  // Address takes bytes 42 to 81, so 41 is the last byte of Owner and 82 the first of BbsSysop.
  // Clear left both at zero, and a write over either edge would show.
  EXPECT_EQ(bytes[41], 0);
  EXPECT_EQ(bytes[82], 0);
}

}  // namespace
}  // namespace bbs
