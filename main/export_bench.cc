// With 30,000 boards: the short-list and download exports (time, and how
// far the process's peak memory rises while they run), and a delete's
// rebuild, each against copying the list file with cp in the same run; and
// a delete among 30,000 advertised boards against the same delete without
// advertisement files.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/list_file.h"
#include "main/delete_board.h"
#include "main/list_export.h"

namespace {

constexpr int kBoards = 30000;
namespace fs = std::filesystem;

// A door directory holding List.dat and its pristine copy Master.dat.
const fs::path& DoorDir() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("bf_bench_main_" + std::to_string(::getpid()));
    fs::create_directories(d);
    fs::current_path(d);
    bbs::ListFile list;
    std::string error;
    list.Open("Master.dat", &error);
    bbs::BbsRecord r;
    r.Clear();
    for (int n = 1; n <= kBoards; ++n) {
      r.RecordNumber = n;
      r.BbsName = "Board " + std::to_string(n);
      r.BbsNumber = "(555)555-0100";
      r.MaxBaud = "28800";
      list.Write(n, r, &error);
    }
    list.Close();
    fs::copy_file("Master.dat", "List.dat", fs::copy_options::overwrite_existing);
    return d;
  }();
  return dir;
}

// cp started directly, as a shell would, without a shell of its own.
bool CopyWithCp(const char* from, const char* to) {
  char cp[] = "cp";
  char* argv[] = {cp, const_cast<char*>(from), const_cast<char*>(to), nullptr};
  pid_t pid;
  if (::posix_spawnp(&pid, "cp", nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_CpBaseline(benchmark::State& state) {
  DoorDir();
  for (auto _ : state) {
    if (!CopyWithCp("List.dat", "Copy.dat")) state.SkipWithError("cp failed");
  }
}
BENCHMARK(BM_CpBaseline)->Unit(benchmark::kMillisecond);

long PeakKb() {
  rusage usage;
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void Export(benchmark::State& state, bool (*write)(std::string*)) {
  DoorDir();
  const long before = PeakKb();
  for (auto _ : state) {
    std::string error;
    if (!write(&error)) state.SkipWithError(error.c_str());
  }
  state.counters["peak_rise_kb"] = static_cast<double>(PeakKb() - before);
}

void BM_ShortListExport(benchmark::State& state) {
  Export(state, bfmain::WriteShortListFile);
}
void BM_DownloadExport(benchmark::State& state) {
  Export(state, bfmain::WriteDownloadFile);
}
BENCHMARK(BM_ShortListExport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DownloadExport)->Unit(benchmark::kMillisecond);

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Deletes the first board, so every later board is copied and renumbered.
// rebuild_vs_cp is the rebuild's time over cp's on the same file.
void BM_DeleteRebuildVsCp(benchmark::State& state) {
  DoorDir();
  double rebuild = 0, copy = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::copy_file("Master.dat", "List.dat", fs::copy_options::overwrite_existing);
    ::sync();  // a list long on the disk, as it is when a caller deletes
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    if (!CopyWithCp("List.dat", "Copy.dat")) state.SkipWithError("cp failed");
    copy += Seconds(start);
    start = std::chrono::steady_clock::now();
    std::string error;
    if (!bfmain::DeleteAt(1, &error)) state.SkipWithError(error.c_str());
    const double took = Seconds(start);
    rebuild += took;
    state.SetIterationTime(took);
  }
  state.counters["rebuild_vs_cp"] = rebuild / copy;
}
BENCHMARK(BM_DeleteRebuildVsCp)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same list in a directory of its own where every board has its
// advertisement file.
const fs::path& AdvertDir() {
  static const fs::path dir = [] {
    fs::path d = DoorDir() / "adverts";
    fs::create_directories(d);
    fs::copy_file(DoorDir() / "Master.dat", d / "List.dat", fs::copy_options::overwrite_existing);
    for (int n = 1; n <= kBoards; ++n) {
      std::string name = (d / ("AD_" + std::to_string(n))).string();
      std::FILE* f = std::fopen(name.c_str(), "wb");
      std::fprintf(f, "screen of board %d\r\n", n);
      std::fclose(f);
    }
    return d;
  }();
  return dir;
}

// Puts the advertisement files back where the delete of board 1 found
// them: the renames a delete makes, the other way round.
void MoveAdvertsBack() {
  for (int n = kBoards; n >= 2; --n) {
    std::string from = "AD_" + std::to_string(n - 1), to = "AD_" + std::to_string(n);
    std::rename(from.c_str(), to.c_str());
  }
  std::FILE* f = std::fopen("AD_1", "wb");
  std::fprintf(f, "screen of board 1\r\n");
  std::fclose(f);
}

// Deletes board 1 of 30,000 with every board advertised, and of the same
// list without advertisement files, in each iteration. The renames' own
// cost is measured by moving the files back; adverts_vs_plain is what the
// delete with files costs beyond those renames, over the plain delete.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

void BM_DeleteWithAdvertsVsPlain(benchmark::State& state) {
  AdvertDir();
  std::vector<double> plain, beyondRenames, renames;
  for (auto _ : state) {
    state.PauseTiming();
    fs::current_path(DoorDir());
    fs::copy_file("Master.dat", "List.dat", fs::copy_options::overwrite_existing);
    fs::copy_file("Master.dat", AdvertDir() / "List.dat", fs::copy_options::overwrite_existing);
    ::sync();
    state.ResumeTiming();
    std::string error;
    auto start = std::chrono::steady_clock::now();
    if (!bfmain::DeleteAt(1, &error)) state.SkipWithError(error.c_str());
    plain.push_back(Seconds(start));
    fs::current_path(AdvertDir());
    start = std::chrono::steady_clock::now();
    if (!bfmain::DeleteAt(1, &error)) state.SkipWithError(error.c_str());
    const double took = Seconds(start);
    state.SetIterationTime(took);
    start = std::chrono::steady_clock::now();
    MoveAdvertsBack();
    renames.push_back(Seconds(start));
    beyondRenames.push_back(took - renames.back());
  }
  fs::current_path(DoorDir());
  // Medians over the iterations: the renames vary by more than the rest.
  state.counters["adverts_vs_plain"] = Median(beyondRenames) / Median(plain);
  state.counters["renames_ms"] = Median(renames) * 1000;
  state.counters["plain_ms"] = Median(plain) * 1000;
}
BENCHMARK(BM_DeleteWithAdvertsVsPlain)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::current_path("/");
  fs::remove_all(DoorDir());
  return 0;
}
