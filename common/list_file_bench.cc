// A walk of 30,000 records against cat of the same file (started directly,
// output to /dev/null), and against reading it whole in large blocks
// inside the process, which shows what cat's own start costs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "common/list_file.h"

namespace {

constexpr int kBoards = 30000;

// The file is made once, by the first call, and its name is shared by the benchmarks here. The
// process id in it keeps two runs apart.
const std::string& ListPath() {
  static const std::string path = [] {
    std::string p = (std::filesystem::temp_directory_path() /
                     ("bf_bench_list_" + std::to_string(::getpid()) + ".dat"))
                        .string();
    bbs::ListFile list;
    std::string error;
    list.Open(p, &error);
    bbs::BbsRecord r;
    r.Clear();
    // Numbers start at 1 and none is 0, which is what BM_WalkList relies on to stop.
    for (int n = 1; n <= kBoards; ++n) {
      r.RecordNumber = n;
      r.BbsName = "Board " + std::to_string(n);
      list.Write(n, r, &error);
    }
    list.Close();
    return p;
  }();
  return path;
}

void BM_ReadWhole(benchmark::State& state) {
  std::string buffer(128 * 1024, '\0');
  for (auto _ : state) {
    int fd = ::open(ListPath().c_str(), O_RDONLY);
    long total = 0;
    ssize_t got;
    while ((got = ::read(fd, buffer.data(), buffer.size())) > 0) total += got;
    ::close(fd);
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_ReadWhole)->Unit(benchmark::kMillisecond);

void BM_CatBaseline(benchmark::State& state) {
  // The child opens /dev/null as its descriptor 1 before cat starts, so no shell is needed to
  // redirect the output.
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  char cat[] = "cat";
  char* argv[] = {cat, const_cast<char*>(ListPath().c_str()), nullptr};
  for (auto _ : state) {
    pid_t pid;
    int status = 0;
    // status is 0 only for a normal exit with code 0, so a cat killed by a signal fails too.
    if (::posix_spawnp(&pid, "cat", &actions, nullptr, argv, environ) != 0 ||
        ::waitpid(pid, &status, 0) != pid || status != 0)
      state.SkipWithError("cat failed");
  }
  ::posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(BM_CatBaseline)->Unit(benchmark::kMillisecond);

void BM_WalkList(benchmark::State& state) {
  for (auto _ : state) {
    // Opening and closing the list are part of each timed round. Record 30,001 lies past the end
    // and reads as zeros without an error, so the loop ends on its RecordNumber of 0 with n at
    // 30001.
    bbs::ListFile list;
    std::string error;
    list.Open(ListPath(), &error);
    bbs::BbsRecord r;
    long n = 1;
    while (list.Read(n, &r, &error) && r.RecordNumber != 0) ++n;
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_WalkList)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::remove(ListPath().c_str());
  return 0;
}
