// ShowFile against showing the same text line by line (each line written
// with its codes, then a new line that does not count): the same bytes to
// the caller, on a telnet line escaped, and the same local screen,
// whatever the lines end with and wherever the file's reads fall. The
// line-by-line screen is written at once; ShowFile's keeps its text back,
// as it does with no console open.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "door/door_clock.h"
#include "door/door_state.h"
#include "door/line/caller_line.h"
#include "door/line/telnet_codec.h"
#include "door/output.h"
#include "door/session.h"

namespace door {
namespace {

struct Seen {
  std::string sent;
  std::array<std::uint8_t, LocalScreen::kBytes> cells;
  Window window;
  int linesCounted;
};

// What `show` sends and leaves on the screen, in a fresh session on a
// socket line whose other end is read as it goes.
Seen Run(const std::function<void()>& show, bool lazy, bool telnet) {
  StartFreshSession();
  int fds[2];
  EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  const std::string name = (telnet ? "socket:" : "fd:") + std::to_string(fds[0]);
  setenv("DOOR_COM1", name.c_str(), 1);
  std::string shown, reason;
  EXPECT_EQ(Line().Open({.BaudRate = 38400, .PortNumber = 1}, &shown, &reason),
            LineOpenResult::kOpen)
      << reason;
  Door().Graphics = 1;
  Door().UserName = "JOHN O'BRIEN";
  Time().LogoffMinute = 100000;  // no time warnings
  ForgetCallerColour();
  Screen().SetLazy(lazy);
  Seen seen;
  std::atomic<bool> done = false;
  std::thread reader([&] {
    char buffer[65536];
    for (pollfd fd{fds[1], POLLIN, 0}; poll(&fd, 1, done ? 0 : 20) > 0 || !done;) {
      if ((fd.revents & POLLIN) == 0) continue;
      const ssize_t n = read(fds[1], buffer, sizeof buffer);
      if (n <= 0) break;
      seen.sent.append(buffer, static_cast<std::size_t>(n));
    }
  });
  show();
  FlushCaller();
  while (Line().HasQueuedOutput()) poll(nullptr, 0, 5);
  done = true;
  reader.join();
  seen.cells = Screen().Cells();
  seen.window = Screen().window(1);
  seen.linesCounted = LinesCounted();
  Line().Close();
  close(fds[1]);
  unsetenv("DOOR_COM1");
  StartFreshSession();
  return seen;
}

void ShowLineByLine(std::string_view text) {
  while (!text.empty()) {
    const std::size_t feed = text.find('\n');
    std::string line(text.substr(0, feed));
    text.remove_prefix(feed == std::string_view::npos ? text.size() : feed + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t end = line.find('\x1a');
    if (end != std::string::npos) line.resize(end);
    if (end == std::string::npos || !line.empty()) {
      WriteCoded(line);
      UncountLine();
      NewLines(1);
    }
    if (end != std::string::npos) return;
  }
}

void ExpectSameScreen(const Seen& got, const Seen& expected) {
  EXPECT_TRUE(got.cells == expected.cells);
  EXPECT_EQ(got.window.row, expected.window.row);
  EXPECT_EQ(got.window.col, expected.window.col);
  EXPECT_EQ(got.window.attribute, expected.window.attribute);
  EXPECT_EQ(got.linesCounted, expected.linesCounted);
}

// On a telnet line the same bytes go out after the door's opening, with
// every 0xFF doubled.
void ExpectSame(const std::string& text) {
  const std::string path = testing::TempDir() + "bf_show_file_test.txt";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
  const Seen expected = Run([&] { ShowLineByLine(text); }, false, false);
  const Seen got = Run([&] { ShowFile(path, 0, 0, 0); }, true, false);
  const Seen telnet = Run([&] { ShowFile(path, 0, 0, 0); }, true, true);
  std::remove(path.c_str());
  ASSERT_EQ(got.sent.size(), expected.sent.size());
  ASSERT_TRUE(got.sent == expected.sent);
  ExpectSameScreen(got, expected);
  const std::string onTelnet = telnet::Codec().Opening() + telnet::Codec::Escape(expected.sent);
  ASSERT_EQ(telnet.sent.size(), onTelnet.size());
  ASSERT_TRUE(telnet.sent == onTelnet);
  ExpectSameScreen(telnet, expected);
}

TEST(ShowFile, ShowsWhatShowingLineByLineShows) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"no line end", "first\r\nsecond\r\nlast"},
      {"bare line feeds", "one\ntwo\r\nthree\n\nfour\r\r\n"},
      {"ctrl-z ends it", "a\r\nb@X1Fc\x1a ignored\r\nnot shown\r\n"},
      {"ctrl-z at a line's start", "a\r\n\x1azzz\r\n"},
      {"codes", "@X1FHi @USER@@X07 mail@@home a@bc\r\nplain\r\n@X0E\r\n"},
      {"0xFF", "\xff\xff x \xff\r\n\xdb\xff\r\n"},
      {"a line longer than a read", std::string(70000, 'y') + "\r\n" + std::string(200, 'z')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSame(c.text);
  }
}

// Long random texts: reads of the file and the screen's folds fall in
// the middle of sequences, codes, CR LF and runs of 0xFF.
TEST(ShowFile, ShowsRandomTextsAsLineByLine) {
  std::mt19937 random(11);
  const std::string pieces[] = {"The quick brown fox ",
                                "\r\n",
                                "\r\n",
                                "\r\n",
                                "\n",
                                "\x1b[1;33;44m",
                                "\x1b[0;36m",
                                "\r",
                                "\x1b[5C",
                                "\t",
                                "@X1F",
                                "@USER@",
                                "@@",
                                "\xff\xdb",
                                std::string(120, 'w')};
  for (int run = 0; run < 6; ++run) {
    std::string text;
    const int plainUpTo = run % 2 == 0 ? 7 : 15;  // half the runs: plain lines and colours only
    while (text.size() < 150000) text += pieces[random() % static_cast<unsigned>(plainUpTo)];
    SCOPED_TRACE("run " + std::to_string(run));
    ExpectSame(text);
  }
}

}  // namespace
}  // namespace door
