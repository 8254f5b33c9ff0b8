// Benchmarks of the caller's side of the kit: PrintLine's rate to a
// pseudo-terminal against cat of the same bytes to the same terminal, taken
// in the same run, and the processor share and key latency of a door idling
// at the kit's wait.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

#include "door/door_clock.h"
#include "door/door_state.h"
#include "door/input.h"
#include "door/line/caller_line.h"
#include "door/output.h"
#include "door/wait_key.h"

namespace door {
namespace {

using enum door::Colour;

using Clock = std::chrono::steady_clock;

constexpr std::string_view kLine = "@X0EThe quick brown fox jumps over the lazy dog @X0B0123456789";
constexpr int kLines = 2000;

// The caller's end: a thread reads the master side as fast as it can.
class Caller {
 public:
  Caller() {
    char name[64];
    openpty(&master_, &slave_, name, nullptr, nullptr);
    path_ = name;
    reader_ = std::thread([this] { Drain(); });
  }
  ~Caller() {
    stop_ = true;
    reader_.join();
    close(master_);
    close(slave_);
  }
  const std::string& path() const { return path_; }
  int slave() const { return slave_; }
  int master() const { return master_; }
  long received() const { return received_; }
  // Waits until the caller has read `total` bytes in all.
  void WaitFor(long total) const {
    while (received_ < total) std::this_thread::yield();
  }

 private:
  void Drain() {
    char buf[65536];
    while (!stop_) {
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, 20) <= 0) continue;
      ssize_t n = read(master_, buf, sizeof buf);
      if (n > 0) received_ += n;
    }
  }
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
  std::thread reader_;
  std::atomic<bool> stop_{false};
  std::atomic<long> received_{0};
};

void OpenRemote(const Caller& caller) {
  setenv("DOOR_COM1", caller.path().c_str(), 1);
  std::string shown, reason;
  Line().Open({.BaudRate = 38400, .PortNumber = 1}, &shown, &reason);
  CallerInfo& d = Door();
  d.Graphics = 1;
  Time().LogoffMinute = StartDoorClock() + 100000;
  for (int c = 1; c < 256; ++c) d.AllowedKeys.set(static_cast<std::size_t>(c));
  d.KeyboardTimeout = 300;
}

// The bytes PrintLine sends for kLines lines, written to a file for cat.
std::string CatFile() {
  std::string path = "/tmp/bf_output_bench_" + std::to_string(getpid()) + ".txt";
  std::string line =
      "\x1b[1;33;40mThe quick brown fox jumps over the lazy dog "
      "\x1b[1;36;40m0123456789\r\n";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  for (int i = 0; i < kLines; ++i) std::fwrite(line.data(), 1, line.size(), file);
  std::fclose(file);
  return path;
}

double CatSeconds(const Caller& caller, const std::string& file, long size) {
  long before = caller.received();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, caller.slave(), 1);
  char cat[] = "cat";
  std::string name = file;
  char* argv[] = {cat, name.data(), nullptr};
  auto start = Clock::now();
  pid_t pid;
  posix_spawnp(&pid, "cat", &actions, nullptr, argv, environ);
  int status;
  waitpid(pid, &status, 0);
  caller.WaitFor(before + size);
  posix_spawn_file_actions_destroy(&actions);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double PrintLineSeconds(const Caller& caller, long size) {
  long before = caller.received();
  auto start = Clock::now();
  for (int i = 0; i < kLines; ++i) {
    ForgetCallerColour();  // every line sends its colours, as in the cat file
    PrintLine(kLine, {.colour = kYellow});
  }
  while (Line().HasQueuedOutput()) IdleWait(1);
  caller.WaitFor(before + size);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Manual time is the kit's; "vs_cat" is its rate over cat's in this run
// (at least 0.5 is required).
void BM_PrintLineToPtyVsCat(benchmark::State& state) {
  Caller caller;
  OpenRemote(caller);
  std::string file = CatFile();
  long size = 0;
  {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    std::fseek(f, 0, SEEK_END);
    size = std::ftell(f);
    std::fclose(f);
  }
  double kit = 0, cat = 0;
  for (auto _ : state) {
    cat += CatSeconds(caller, file, size);
    double seconds = PrintLineSeconds(caller, size);
    kit += seconds;
    state.SetIterationTime(seconds);
  }
  std::remove(file.c_str());
  Line().Close();
  state.SetBytesProcessed(state.iterations() * size);
  state.counters["cat_MB/s"] = static_cast<double>(size * state.iterations()) / cat / 1e6;
  state.counters["kit_MB/s"] = static_cast<double>(size * state.iterations()) / kit / 1e6;
  state.counters["vs_cat"] = cat / kit;
}
BENCHMARK(BM_PrintLineToPtyVsCat)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

double CpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// A caller sitting at a key prompt, the kit's wait between looks: the
// door's processor share while it waits, and how long a key takes to come
// through, the worst of the keys sent.
void BM_IdleAtWait(benchmark::State& state) {
  Caller caller;
  OpenRemote(caller);
  double idleCpu = 0, idleWall = 0, worstKeyMs = 0;
  for (auto _ : state) {
    double cpu = CpuSeconds();
    auto start = Clock::now();
    for (auto left = std::chrono::milliseconds(500); left.count() > 0;
         left = std::chrono::milliseconds(500) -
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start)) {
      WaitReady(static_cast<int>(left.count()));
      if (!GetKey().empty()) state.SkipWithError("a key arrived while idle");
    }
    idleCpu += CpuSeconds() - cpu;
    idleWall += std::chrono::duration<double>(Clock::now() - start).count();
    auto sent = Clock::now();
    (void)!write(caller.master(), "k", 1);
    while (GetKey() != "k") WaitReady(-1);
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
    if (ms > worstKeyMs) worstKeyMs = ms;
  }
  Line().Close();
  state.counters["cpu_%"] = 100 * idleCpu / idleWall;
  state.counters["worst_key_ms"] = worstKeyMs;
}
BENCHMARK(BM_IdleAtWait)->Iterations(6)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace door

BENCHMARK_MAIN();
