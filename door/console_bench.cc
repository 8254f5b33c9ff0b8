// What painting the console costs against copying the screen once, all in
// one run: with nothing changed (the common case, as the kit paints after
// every write), with one changed cell, and with every cell of window 1 changed. The
// console paints on a pseudo-terminal drained by a thread.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "door/console_ncurses.h"
#include "door/local_screen.h"

namespace {

class PtyConsole {
 public:
  PtyConsole() {
    setenv("TERM", "xterm-256color", 1);
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) std::abort();
    out_ = fdopen(slave_, "w");
    in_ = fdopen(dup(slave_), "r");
    drain_ = std::thread([this] { Drain(); });
    console_ = door::OpenNcursesConsole(out_, in_);
    if (!console_) std::abort();
  }
  ~PtyConsole() {
    console_.reset();
    stop_ = true;
    drain_.join();
    std::fclose(out_);
    std::fclose(in_);
    close(master_);
  }
  door::Console& console() { return *console_; }

 private:
  void Drain() {
    char buffer[65536];
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 10) > 0 && read(master_, buffer, sizeof buffer) <= 0) return;
    }
  }

  int master_ = -1, slave_ = -1;
  std::FILE* out_ = nullptr;
  std::FILE* in_ = nullptr;
  std::atomic<bool> stop_{false};
  std::thread drain_;
  std::unique_ptr<door::Console> console_;
};

void BM_CopyScreenBaseline(benchmark::State& state) {
  door::LocalScreen screen;
  std::array<std::uint8_t, door::LocalScreen::kBytes> copy{};
  for (auto _ : state) {
    std::memcpy(copy.data(), screen.Cells().data(), copy.size());
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyScreenBaseline);

void BM_PaintUnchanged(benchmark::State& state) {
  PtyConsole pty;
  door::LocalScreen screen;
  screen.Write("Some text on the screen");
  pty.console().Paint(screen);
  for (auto _ : state) pty.console().Paint(screen);
}
BENCHMARK(BM_PaintUnchanged);

void BM_PaintOneCell(benchmark::State& state) {
  PtyConsole pty;
  door::LocalScreen screen;
  char c = 'a';
  for (auto _ : state) {
    screen.MoveCursor(1, 1);
    screen.Write(std::string_view(&c, 1));
    c = c == 'z' ? 'a' : static_cast<char>(c + 1);
    pty.console().Paint(screen);
  }
}
BENCHMARK(BM_PaintOneCell);

void BM_PaintWholeWindow(benchmark::State& state) {
  PtyConsole pty;
  door::LocalScreen screen;
  int attribute = 0;
  for (auto _ : state) {
    screen.SetAttribute(attribute % 16, attribute / 16 % 8);
    ++attribute;
    screen.ClearWindow();
    pty.console().Paint(screen);
  }
}
BENCHMARK(BM_PaintWholeWindow);

}  // namespace

BENCHMARK_MAIN();
