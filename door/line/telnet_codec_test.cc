/*
 * Feeds the codec hand-built byte sequences and compares the data, the replies and the option
 * state that come out. Each case gets its own codec, because parser position and negotiation state
 * last as long as the object. No socket is involved: the codec works on strings alone.
 */
#include "door/line/telnet_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace door::telnet {
namespace {

// Takes numbers so that zero bytes and values above 127 can be written plainly; a string built
// from a literal would end at the first NUL.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out.push_back(static_cast<char>(b));
  return out;
}

TEST(TelnetCodecTest, OpensWithWhatTheDoorNeeds) {
  Codec codec;
  EXPECT_EQ(codec.Opening(), Bytes({kIac, kWill, kEcho, kIac, kWill, kSuppressGoAhead, kIac, kDo,
                                    kSuppressGoAhead, kIac, kWill, kBinary, kIac, kDo, kBinary}));
}

// The caller's data with commands taken out, fed one byte at a time as well
// as whole, since a command may be cut between two reads.
TEST(TelnetCodecTest, InputLosesCommandsAndKeepsData) {
  const std::pair<std::string, std::string> cases[] = {
      {"abc", "abc"},
      {Bytes({'a', kIac, kIac, 'b'}), Bytes({'a', 0xFF, 'b'})},
      {Bytes({'a', kIac, 241, 'b', kIac, 249, kIac, 246}), "ab"},               // NOP, GA, AYT
      {Bytes({kIac, kSb, 31, 0, 80, kIac, kIac, 0, 25, kIac, kSe, 'x'}), "x"},  // NAWS with a 255
      {"A\r\nB\r", "A\rB\r"},
      {Bytes({'A', '\r', 0, 'B'}), "A\rB"},
      {"\r\r\n", "\r\r"},
      {Bytes({'\r', kIac, kIac}), Bytes({'\r', 0xFF})},
      {Bytes({0xE2, 0x94, 0x80}), Bytes({0xE2, 0x94, 0x80})},  // UTF-8 passes as it is
  };
  for (const auto& [raw, want] : cases) {
    Codec whole, bytewise;
    std::string data, replies, data2;
    whole.Receive(raw, &data, &replies);
    // Each byte is a separate call, so every command and every CR pair in the table is also tested
    // split at each possible point.
    for (char c : raw) bytewise.Receive(std::string_view(&c, 1), &data2, &replies);
    EXPECT_EQ(data, want);
    EXPECT_EQ(data2, want);
  }
  // In keep mode CR NUL and CR LF pass untouched, while the doubled 255 still becomes one.
  Codec transfer(Enter::kKeep);
  std::string data, replies;
  transfer.Receive(Bytes({'\r', 0, '\r', '\n', kIac, kIac}), &data, &replies);
  EXPECT_EQ(data, Bytes({'\r', 0, '\r', '\n', 0xFF}));
}

TEST(TelnetCodecTest, NegotiationAnswersOnlyChanges) {
  struct Case {
    const char* what;
    std::string in;
    std::string replies;
  };
  const Case cases[] = {
      {"agreement to what was asked", Bytes({kIac, kDo, kEcho, kIac, kWill, kBinary}), ""},
      {"asked again once in force", Bytes({kIac, kDo, kEcho, kIac, kDo, kEcho}), ""},
      {"an option the door does not do", Bytes({kIac, kDo, 24}), Bytes({kIac, kWont, 24})},
      {"the caller offers to echo", Bytes({kIac, kWill, kEcho}), Bytes({kIac, kDont, kEcho})},
      {"the caller offers NAWS", Bytes({kIac, kWill, 31}), Bytes({kIac, kDont, 31})},
      {"refusal of what was asked", Bytes({kIac, kDont, kBinary, kIac, kWont, kBinary}), ""},
      {"switched off once in force",
       Bytes({kIac, kDo, kSuppressGoAhead, kIac, kDont, kSuppressGoAhead}),
       Bytes({kIac, kWont, kSuppressGoAhead})},
  };
  for (const Case& c : cases) {
    Codec codec;
    // Every case starts with the door's requests outstanding, which is why a first DO ECHO counts
    // as agreement and gets no reply. In the last case DO only puts the option in force, and the
    // DONT after it is the change that needs WONT.
    codec.Opening();
    std::string data, replies;
    codec.Receive(c.in, &data, &replies);
    EXPECT_EQ(replies, c.replies) << c.what;
    // No part of a negotiation may leak into the caller's data.
    EXPECT_EQ(data, "") << c.what;
  }
  Codec fresh;  // without an opening, a request is granted once
  std::string data, replies;
  fresh.Receive(Bytes({kIac, kDo, kEcho, kIac, kDo, kEcho, kIac, kWill, kBinary}), &data, &replies);
  // Three requests give two answers, because the second DO ECHO finds the option already in force.
  EXPECT_EQ(replies, Bytes({kIac, kWill, kEcho, kIac, kDo, kBinary}));
  EXPECT_TRUE(fresh.WeDo(kEcho));
  EXPECT_TRUE(fresh.TheyDo(kBinary));
}

TEST(TelnetCodecTest, OutputDoublesIac) {
  // Two 255s become four, while the neighbouring value 254 is left single.
  EXPECT_EQ(Codec::Escape(Bytes({'a', 0xFF, 0xFF, 'b', 0xFE})),
            Bytes({'a', 0xFF, 0xFF, 0xFF, 0xFF, 'b', 0xFE}));
  EXPECT_EQ(Codec::Escape(""), "");
}

}  // namespace
}  // namespace door::telnet
