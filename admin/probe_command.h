// bfolio-admin probe: its options, the boards it probes (those with an
// internet address, in list order) and its report, one line per board:
//
//   text (the default)  "12  Starbase BBS  starbase.example.net:23  answers"
//   tsv                 a header line, then record, name, address, result
//                       ("answers" or "fails") and reason, split by tabs
//   json                an array of {"record", "name", "address",
//                       "answers", "reason"} objects
//
// Lines come in list order as soon as every board before them is done; the
// text says so when no board has an address.
#ifndef BOARDFOLIO_ADMIN_PROBE_COMMAND_H_
#define BOARDFOLIO_ADMIN_PROBE_COMMAND_H_

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "admin/command_line.h"
#include "admin/listed_board.h"
#include "admin/probe.h"
#include "common/bbs_record.h"

namespace admin {

enum class ProbeFormat { kText, kTsv, kJson };

struct ProbeRun {
  int parallel = kDefaultParallel;
  std::chrono::milliseconds timeout = kDefaultProbeTimeout;
  ProbeFormat format = ProbeFormat::kText;
};

// --parallel N, --timeout S and --format; false with *error naming the
// bad value.
bool ReadProbeOptions(const CommandLine& line, ProbeRun* run, std::string* error);

// One board's result, with its position in `boards`.
struct BoardProbe {
  std::size_t position;
  ProbeOutcome outcome;
  std::string when;  // when it was done, as the state file keeps times
};

// Probes the boards that have an address and reports them on `out`.
std::vector<BoardProbe> ProbeBoards(const std::vector<Listed>& boards, const ProbeRun& run,
                                    std::ostream& out);

}  // namespace admin

#endif  // BOARDFOLIO_ADMIN_PROBE_COMMAND_H_
