// The probe's options and report.
#include "admin/probe_command.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "admin/board_formats.h"
#include "common/bbs_address.h"
#include "common/board_state.h"
#include "door/cp437.h"
#include "door/text.h"

namespace admin {
namespace {

// Checks the probe's options, turns the listed boards into targets and reports their outcomes.
// ReadProbeOptions fills the ProbeRun that ProbeBoards works from. Outcomes arrive in whatever
// order the probes finish, so ProbeBoards holds each one back until those before it are in, then
// hands it to Report and adds it to the results.
constexpr double kMostSeconds = 300;

// A board's name for a line a script splits at tabs: no control
// characters.
std::string PlainName(const bbs::BbsRecord& r) {
  std::string name = door::Cp437ToUtf8(door::TrimText(r.BbsName.view()));
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  return name;
}

// An IPv6 host goes in brackets to keep its colons apart from the port's: "::1" with port 23 gives
// "[::1]:23".
std::string AddressOf(const bbs::InternetAddress& a) {
  const bool v6 = a.host.find(':') != std::string::npos;
  return (v6 ? "[" + a.host + "]" : a.host) + ":" + std::to_string(a.EffectivePort());
}

// The constructor writes what precedes the lines and the destructor what follows them, so the
// stream must outlive the Report. JSON without a line comes out as "[]".
class Report {
 public:
  Report(ProbeFormat format, std::ostream& out) : format_(format), out_(out) {
    if (format_ == ProbeFormat::kTsv) out_ << "record\tname\taddress\tresult\treason\n";
    if (format_ == ProbeFormat::kJson) out_ << "[";
  }
  ~Report() {
    if (format_ == ProbeFormat::kJson) out_ << (lines_ ? "\n]\n" : "]\n");
  }

  void Line(const Listed& board, const std::string& address, const ProbeOutcome& o) {
    const bbs::BbsRecord& r = board.record;
    const std::string record = std::to_string(board.position);
    const bool answers = o.result == ProbeResult::kAnswers;
    switch (format_) {
      case ProbeFormat::kText:
        out_ << record << "  " << PlainName(r) << "  " << address << "  "
             << (answers ? "answers" : o.reason) << "\n";
        break;
      case ProbeFormat::kTsv:
        out_ << record << "\t" << PlainName(r) << "\t" << address << "\t"
             << (answers ? "answers" : "fails") << "\t" << o.reason << "\n";
        break;
      case ProbeFormat::kJson:
        // The comma goes before each object but the first, so the last one has none after it.
        out_ << (lines_ ? ",\n" : "\n") << "  {\"record\": " << record
             << ", \"name\": " << JsonString(PlainName(r))
             << ", \"address\": " << JsonString(address)
             << ", \"answers\": " << (answers ? "true" : "false")
             << ", \"reason\": " << (answers ? "null" : JsonString(o.reason)) << "}";
        break;
    }
    ++lines_;
  }

 private:
  ProbeFormat format_;
  std::ostream& out_;
  int lines_ = 0;
};

}  // namespace

// The options are stored as they pass, so on false *run may already hold the ones read before the
// bad value.
bool ReadProbeOptions(const CommandLine& line, ProbeRun* run, std::string* error) {
  const std::string seconds = line.Value("--timeout", "5");
  char* end = nullptr;
  const double s = std::strtod(seconds.c_str(), &end);
  // An empty value leaves *end at '\0' and needs its own test; "5s" stops at the s. Written as !(s
  // > 0), the check also turns away NaN.
  if (seconds.empty() || *end != '\0' || !(s > 0) || s > kMostSeconds) {
    *error = "Timeout \"" + seconds + "\" is not a number of seconds from 0 to 300";
    return false;
  }
  run->timeout = std::chrono::milliseconds(std::lround(s * 1000));
  const std::string parallel = line.Value("--parallel", std::to_string(kDefaultParallel));
  const long n = std::strtol(parallel.c_str(), &end, 10);
  // strtol gives LONG_MAX or LONG_MIN on overflow, and the range check refuses both.
  if (parallel.empty() || *end != '\0' || n < 1 || n > kMostParallel) {
    *error = "--parallel \"" + parallel + "\" is not a number of connections from 1 to " +
             std::to_string(kMostParallel);
    return false;
  }
  run->parallel = static_cast<int>(n);
  const std::string format = line.Value("--format", "text");
  const std::pair<const char*, ProbeFormat> formats[] = {
      {"text", ProbeFormat::kText}, {"tsv", ProbeFormat::kTsv}, {"json", ProbeFormat::kJson}};
  for (const auto& [name, f] : formats)
    if (format == name) {
      run->format = f;
      return true;
    }
  *error = "Unknown format \"" + format + "\": text, tsv or json";
  return false;
}

std::vector<BoardProbe> ProbeBoards(const std::vector<Listed>& boards, const ProbeRun& run,
                                    std::ostream& out) {
  std::vector<ProbeTarget> targets;
  std::vector<std::size_t> positions;
  std::vector<std::string> addresses;
  for (std::size_t k = 0; k < boards.size(); ++k) {
    bbs::InternetAddress a;
    std::string ignored;
    // Boards without a usable address are skipped, so the three vectors share an index of their
    // own: if the second of three boards has none, positions is {0, 2}.
    if (!bbs::ParseAddress(bbs::AddressText(boards[k].record), &a, &ignored)) continue;
    targets.push_back({a.host, a.EffectivePort()});
    positions.push_back(k);
    addresses.push_back(AddressOf(a));
  }
  std::vector<std::optional<ProbeOutcome>> outcomes(targets.size());
  std::vector<std::string> times(targets.size());
  std::vector<BoardProbe> results;
  Report report(run.format, out);
  if (targets.empty() && run.format == ProbeFormat::kText)
    out << "No board has an internet address to probe.\n";
  std::size_t told = 0;
  ProbeAll(targets, run.parallel, run.timeout, [&](std::size_t i, const ProbeOutcome& o) {
    outcomes[i] = o;
    times[i] = bbs::IsoNow();
    // If target 2 finishes first, told stays at 0 and nothing is printed; once 0 and 1 are in, the
    // loop goes on through 2. times keeps the moment each one finished, not when it was told.
    for (; told < outcomes.size() && outcomes[told]; ++told) {
      report.Line(boards[positions[told]], addresses[told], *outcomes[told]);
      // This position counts from 0 within boards, unlike the 1-based Listed::position that the
      // report prints.
      results.push_back({positions[told], *outcomes[told], times[told]});
    }
    out.flush();
  });
  return results;
}

}  // namespace admin
