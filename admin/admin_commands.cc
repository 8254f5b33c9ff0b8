// The subcommands of bfolio-admin.
#include "admin/admin_commands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <utility>

#include "admin/board_export.h"
#include "admin/board_formats.h"
#include "admin/command_line.h"
#include "admin/html_site.h"
#include "admin/import_plan.h"
#include "admin/import_read.h"
#include "admin/list_append.h"
#include "admin/list_check.h"
#include "admin/listed_board.h"
#include "admin/probe_command.h"
#include "admin/probe_store.h"
#include "admin/prune.h"
#include "admin/stale_boards.h"
#include "common/bbs_address.h"
#include "common/bbs_record.h"
#include "common/board_choices.h"
#include "common/board_state.h"
#include "common/change_log.h"
#include "common/last_answered.h"
#include "common/list_file.h"
#include "common/list_lock.h"
#include "common/list_walk.h"
#include "common/syncterm_list.h"
#include "door/config_file.h"
#include "door/cp437.h"
#include "door/dos_name.h"
#include "door/file_lock.h"
#include "door/replace_file.h"
#include "door/text.h"
#include "door/verbatim.h"
#include "share/exchange.h"
#include "share/ftn_config.h"

namespace admin {
namespace {

constexpr const char* kConfigName = "BFOLIO.CFG";
constexpr const char* kVersion = "2.1a";
constexpr const char* kStandardStream = "-";

struct Context {
  const CommandLine& line;
  const std::vector<std::string>& args;  // the operands after the subcommand's name
  std::ostream& out;
  std::ostream& err;
  std::string startDir;  // where the tool was started, before -d
};

// A file named on the command line is where the sysop started the tool,
// not in the door directory -d moved to; "-" is standard input or output.
std::string Given(const Context& c, const std::string& path) {
  if (path.empty() || path[0] == '/' || path == kStandardStream || c.startDir.empty()) return path;
  return c.startDir + "/" + path;
}

int Fail(Context& c, const std::string& message, int status = kExitFailed) {
  c.err << "bfolio-admin: " << message << "\n";
  return status;
}

// Text from the list, the log or a drop file as the sysop's terminal shows
// it: as the door's screens show what callers typed, no control byte
// reaches the terminal as a control.
std::string Safe(std::string_view cp437) {
  return door::Cp437ToUtf8(door::VerbatimShown(cp437));
}

// A caller-typed field, trimmed.
std::string Shown(std::string_view cp437) {
  return Safe(door::TrimText(cp437));
}

std::string Padded(std::string_view cp437, std::size_t width) {
  std::string text = door::TrimText(cp437);
  text.resize(std::max(width, text.size()), ' ');
  return Safe(text);
}

// The list's lock, a rebuild cut short finished or undone first, as every
// program of the door does at its start: also one killed before it wrote
// its journal, which leaves only LIST.NEW or LIST.OLD behind. A List.dat
// that is no regular file is refused before anything waits on it.
bool LockList(door::LockKind kind, door::FileLock* lock, std::string* error) {
  return bbs::CheckListFile(bbs::kListName, error) && bbs::RecoverListAtStart(error) &&
         bbs::LockList(kind, lock, error);
}

// The boards as the door sees them: the whole list, empty slots passed over.
bool LoadBoards(std::vector<Listed>* boards, std::string* error) {
  bbs::ListFile list;
  if (!list.Open(error)) return false;
  return bbs::ForEachBoard(
      list,
      [boards](long position, const bbs::BbsRecord& r) {
        boards->push_back({position, r});
        return bbs::Walk::kGoOn;
      },
      error);
}

bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* error) {
  if (path == kStandardStream) {
    bytes->assign(std::istreambuf_iterator<char>(std::cin), {});
    if (std::cin.bad()) *error = std::string("Cannot read standard input: ") + std::strerror(errno);
    return !std::cin.bad();
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "Cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  std::ostringstream whole;  // one read of the file's buffer at a time
  whole << in.rdbuf();
  *bytes = std::move(whole).str();
  return true;
}

// The sysop's name: BFOLIO.CFG's third and fourth lines joined by a blank.
bool SysopName(std::string* name, std::string* error) {
  door::ConfigLines lines;
  const bool ok = door::OpenConfigFile(kConfigName, &lines, error);
  door::CloseConfig();
  if (!ok) return false;
  *name = door::TrimText(lines.sysopFirstName + " " + lines.sysopLastName);
  if (name->empty()) *error = std::string(kConfigName) + " names no sysop on its lines 3 and 4";
  return !name->empty();
}

// Commands that only read never make an empty List.dat where there is
// none (the list's lock would).
bool ListExists(std::string* error) {
  struct stat st;
  if (::stat(door::ResolveName(bbs::kListName).c_str(), &st) == 0) return true;
  char here[4096];
  *error = std::string("There is no list in ") + (::getcwd(here, sizeof here) ? here : ".") + ": " +
           bbs::kListName + " is missing";
  return false;
}

// The boards for a command that only reads, under the shared lock.
bool ReadBoards(std::vector<Listed>* boards, std::string* error) {
  door::FileLock lock;
  return ListExists(error) && LockList(door::LockKind::kShared, &lock, error) &&
         LoadBoards(boards, error);
}

// The -o FILE of an export, begun: only a regular file (or none) is
// replaced, never a device, a pipe or a directory; the sysop's own file,
// wherever his link leads. It is written aside and renamed into place
// without waiting for the disk: a reader finds the old file or the new one
// whole, and an export cut short by a stop of the machine is made again.
bool OpenOutput(Context& c, const std::string& file, door::FileReplacement* output,
                std::string* error) {
  const std::string path = Given(c, file);
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    *error = "Will not replace \"" + file + "\": it is not a regular file";
    return false;
  }
  return output->Open(path, error, door::Keep::kCall, door::Links::kFollow);
}

// list ---------------------------------------------------------------------

int List(Context& c) {
  if (!c.args.empty()) return Fail(c, "list takes no arguments: \"" + c.args[0] + "\"", kExitUsage);
  std::vector<Listed> boards;
  std::string error;
  if (!ReadBoards(&boards, &error)) return Fail(c, error);
  if (c.line.Has("--stale")) {
    int days = 0;
    std::vector<StaleBoard> stale;
    if (!ReadStaleDays(c.line.Value("--stale", ""), &days, &error))
      return Fail(c, error, kExitUsage);
    if (!FindStaleBoards(boards, days, std::time(nullptr), &stale, &error)) return Fail(c, error);
    for (const StaleBoard& b : stale) c.out << b.line << "\n";
    if (stale.empty()) c.out << "No board is stale.\n";
    return kExitOk;
  }
  for (const auto& [position, r] : boards) {
    std::string n = std::to_string(position);
    c.out << std::string(n.size() < 5 ? 5 - n.size() : 0, ' ') << n << "  "
          << Padded(r.BbsName.view(), 30) << "  " << Padded(r.BbsNumber.view(), 14) << "  "
          << Safe(bbs::AddressText(r)) << "\n";
  }
  if (boards.empty()) c.out << "No boards are listed.\n";
  return kExitOk;
}

// show N -------------------------------------------------------------------

int Show(Context& c) {
  if (c.args.size() != 1) return Fail(c, "show needs one record number", kExitUsage);
  const std::string& typed = c.args[0];
  long n = 0;
  bool digits = !typed.empty() && typed.size() < 10;
  for (char ch : typed) digits = digits && ch >= '0' && ch <= '9';
  if (digits) n = std::stol(typed);
  if (!digits || n < 1) return Fail(c, "\"" + typed + "\" is not a record number");
  std::vector<Listed> boards;
  std::string error;
  if (!ReadBoards(&boards, &error)) return Fail(c, error);
  const auto at =
      std::find_if(boards.begin(), boards.end(), [n](const Listed& b) { return b.position == n; });
  if (at == boards.end())
    return Fail(
        c, "No record " + typed + ": the list holds " + std::to_string(boards.size()) + " boards");
  const bbs::BbsRecord& r = at->record;
  const auto row = [&](const char* label, const std::string& value) {
    c.out << label << std::string(14 - std::strlen(label), ' ') << ": " << value << "\n";
  };
  row("Record", std::to_string(n));
  row("Name", Shown(r.BbsName.view()));
  row("Number", Shown(r.BbsNumber.view()));
  row("Address", Safe(bbs::AddressText(r)));
  row("SysOp", Shown(r.BbsSysop.view()));
  row("Co-SysOp", Shown(r.BbsCoSysop.view()));
  row("Location", Shown(r.Location.view()));
  row("Max baud", Shown(r.MaxBaud.view()));
  row("Software", Shown(r.Software.view()));
  row("Hours", Shown(r.Hours.view()));
  row("Flags", "access " + std::to_string(static_cast<int>(r.AccessKind)) + ", cost " +
                   std::to_string(static_cast<int>(r.CostKind)) + ", audience " +
                   std::to_string(static_cast<int>(r.AudienceKind)) + ", nodes " +
                   std::to_string(static_cast<int>(r.NodeKind)));
  for (int k = 0; k < bbs::kNetworkSlots && !bbs::NetworkSlotEmpty(r, k); ++k)
    row(("Network " + std::to_string(k + 1)).c_str(),
        Shown(r.NetworkName[k].view()) + "  " + Shown(r.NodeNumber[k].view()));
  for (const auto& line : r.Description) row("Description", Shown(line.view()));
  row("Owner", Shown(r.Owner.view()));
  row("Advertisement", r.HasAdvert == 1 ? bbs::AdvertName(at->position) : "none");
  bbs::BoardState state;
  bool found = false;
  if (!bbs::FindState(bbs::kStateName, r, &state, &found, &error)) return Fail(c, error);
  if (found && bbs::IsReceived(state))
    row("Listed by",
        Shown(state.originLine) + " (" + state.origin + "), last change " + state.updated);
  ProbeResults probes;
  if (!ReadProbeResults({*at}, &probes, &error)) return Fail(c, error);
  if (probes[0] && bbs::HasAddress(r))
    row("Last answered", bbs::LastAnsweredText(*probes[0], std::time(nullptr)));
  return kExitOk;
}

// export -------------------------------------------------------------------

// The web site in `dir`, with the other formats beside it to download.
int ExportSite(Context& c, const std::vector<Listed>& boards, const std::string& dir) {
  if (dir.empty())
    return Fail(c, "export --format html needs -o DIR, the site's folder", kExitUsage);
  SiteInput in;
  door::ConfigLines lines;
  std::string error;
  if (door::OpenConfigFile(kConfigName, &lines, &error)) in.title = door::TrimText(lines.boardName);
  door::CloseConfig();
  in.title = in.title.empty() ? "BBS list" : in.title + " - BBS list";
  ProbeResults probes;
  if (!ReadProbeResults(boards, &probes, &error)) return Fail(c, error);
  const auto text = [&boards, &probes](const char* format) {
    return [&boards, &probes, format] { return ExportText(format, boards, probes); };
  };
  in.downloads = {{bbs::kSyncTermListName, "", text("syncterm")},
                  {"boards.csv", "", text("csv")},
                  {"boards.json", "", text("json")}};
  for (const Listed& b : boards) {
    in.boards.push_back(b.record);
    in.positions.push_back(b.position);
  }
  if (!ReadBoardStates(bbs::kStateName, &in, &error)) return Fail(c, error);
  SiteReport report;
  if (!WriteSite(Given(c, dir), in, &report, &error)) return Fail(c, error);
  return kExitOk;
}

int Export(Context& c) {
  if (!c.args.empty()) return Fail(c, "export takes no \"" + c.args[0] + "\"", kExitUsage);
  const std::string format = c.line.Value("--format", "syncterm");
  if (format != "syncterm" && format != "csv" && format != "json" && format != "html")
    return Fail(c, "Unknown format \"" + format + "\": syncterm, csv, json or html", kExitUsage);
  std::string error;
  if (format == "html") {
    std::vector<Listed> boards;
    if (!ReadBoards(&boards, &error)) return Fail(c, error);
    return ExportSite(c, boards, c.line.Value("--output", ""));
  }
  // -o FILE is written as the list is read; standard output (- or no -o)
  // gets the text once the lock is let go, so that no reader of the pipe
  // holds up the door's writers.
  const std::string file = c.line.Value("--output", "");
  const bool toFile = !file.empty() && file != kStandardStream;
  std::string text;
  door::FileReplacement output;
  bool opened = false;
  const TextSink sink = [&](std::string_view part, std::string* why) {
    if (!toFile) return text += part, true;
    if (!opened && !(opened = OpenOutput(c, file, &output, why))) return false;
    return output.Write(part, why);
  };
  {
    door::FileLock lock;
    if (!ListExists(&error) || !LockList(door::LockKind::kShared, &lock, &error) ||
        !ExportList(format, sink, &error))
      return Fail(c, error);
  }
  if (!toFile) c.out << text;
  if (toFile && !output.Commit(&error)) return Fail(c, error);
  return kExitOk;
}

// import FILE --------------------------------------------------------------

int Import(Context& c) {
  if (c.args.size() != 1) return Fail(c, "import needs one file", kExitUsage);
  const std::string& file = c.args[0];
  std::string text, error, sysop;
  if (!ReadWholeFile(Given(c, file), &text, &error) || !SysopName(&sysop, &error))
    return Fail(c, error);
  TableRead read;
  if (!ReadImport(text, &read, &error)) return Fail(c, file + " " + error);

  door::FileLock lock;
  if (!LockList(door::LockKind::kExclusive, &lock, &error)) return Fail(c, error);
  std::vector<std::string> findings;
  std::vector<Listed> listed;  // read by the same walk as the check
  if (!VerifyList(&findings, &error, &listed)) return Fail(c, error);
  if (!findings.empty())
    return Fail(
        c, "List.dat is not sound (" + findings[0] + "): run bfolio-admin repair before an import");
  const bool update = c.line.Has("--update");
  ImportPlan plan;
  PlanImport(&read, listed, update, sysop, &plan);
  const std::size_t added = plan.added.size();
  if (!ChangeAndAppendBoards(plan.changed, std::move(plan.added), &error)) return Fail(c, error);
  lock.Release();
  for (const std::string& line : plan.skipped) c.out << "skipped " << Safe(line) << "\n";
  c.out << added << " added, " << (update ? std::to_string(plan.changed.size()) + " updated, " : "")
        << plan.skipped.size() << " skipped\n";
  bbs::Log({bbs::Change::kImport, sysop, 0,
            std::to_string(added) + " boards from " + file +
                (update ? ", " + std::to_string(plan.changed.size()) + " updated" : ""),
            bbs::kAdminNode});
  return kExitOk;
}

// verify, repair -----------------------------------------------------------

int Verify(Context& c) {
  if (!c.args.empty()) return Fail(c, "verify takes no \"" + c.args[0] + "\"", kExitUsage);
  door::FileLock lock;
  std::vector<std::string> findings;
  std::string error;
  if (!ListExists(&error) || !LockList(door::LockKind::kShared, &lock, &error) ||
      !VerifyList(&findings, &error))
    return Fail(c, error);
  for (const std::string& f : findings) c.out << Safe(f) << "\n";
  if (findings.empty()) c.out << "List.dat is sound.\n";
  return findings.empty() ? kExitOk : kExitFailed;
}

int Repair(Context& c) {
  if (!c.args.empty()) return Fail(c, "repair takes no \"" + c.args[0] + "\"", kExitUsage);
  std::string sysop, error;
  if (!SysopName(&sysop, &error)) sysop = "sysop";  // the repair needs no owner
  door::FileLock lock;
  std::vector<std::string> done;
  if (!LockList(door::LockKind::kExclusive, &lock, &error)) return Fail(c, error);
  const bool ok = RepairList(std::time(nullptr), &done, &error);
  for (const std::string& line : done) c.out << Safe(line) << "\n";
  if (!ok) return Fail(c, error);
  if (done.empty()) {
    c.out << "List.dat is sound: nothing to repair.\n";
    return kExitOk;
  }
  lock.Release();
  bbs::Log(
      {bbs::Change::kRepair, sysop, 0, std::to_string(done.size()) + " mends", bbs::kAdminNode});
  return kExitOk;
}

// log ----------------------------------------------------------------------

int ShowLog(Context& c) {
  if (!c.args.empty()) return Fail(c, "log takes no \"" + c.args[0] + "\"", kExitUsage);
  const std::string path = door::ResolveName(bbs::kLogName);
  if (access(path.c_str(), F_OK) != 0) {
    c.out << "No changes are logged yet (" << bbs::kLogName << " is missing).\n";
    return kExitOk;
  }
  std::string text, error;
  if (!ReadWholeFile(path, &text, &error)) return Fail(c, error);
  // Line by line and field by field: the tabs between the fields and the
  // line ends are the log's own; anything else that is a control is not.
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const bool ended = end != std::string::npos;
    if (!ended) end = text.size();
    std::string_view line(text.data() + start, end - start);
    for (std::size_t tab; (tab = line.find('\t')) != std::string_view::npos;) {
      c.out << Safe(line.substr(0, tab)) << '\t';
      line.remove_prefix(tab + 1);
    }
    c.out << Safe(line) << (ended ? "\n" : "");
    start = end + 1;
  }
  return kExitOk;
}

// prune --stale DAYS [--yes] ------------------------------------------------

int Prune(Context& c) {
  if (!c.args.empty()) return Fail(c, "prune takes no \"" + c.args[0] + "\"", kExitUsage);
  if (!c.line.Has("--stale")) return Fail(c, "prune needs --stale DAYS", kExitUsage);
  int days = 0;
  std::string error, sysop;
  if (!ReadStaleDays(c.line.Value("--stale", ""), &days, &error)) return Fail(c, error, kExitUsage);
  const bool yes = c.line.Has("--yes");
  if (yes && !SysopName(&sysop, &error)) sysop = "sysop";
  door::FileLock lock;
  std::vector<Listed> boards;
  std::vector<StaleBoard> stale;
  if (!ListExists(&error) ||
      !LockList(yes ? door::LockKind::kExclusive : door::LockKind::kShared, &lock, &error) ||
      !LoadBoards(&boards, &error) ||
      !FindStaleBoards(boards, days, std::time(nullptr), &stale, &error))
    return Fail(c, error);
  for (const StaleBoard& b : stale) c.out << (yes ? "deleted " : "would delete ") << b.line << "\n";
  if (!yes) {
    c.out << stale.size() << " stale boards; prune --yes deletes them\n";
    return kExitOk;
  }
  std::vector<long> doomed;
  for (const StaleBoard& b : stale) doomed.push_back(boards[b.index].position);
  if (!PruneBoards(doomed, &error)) return Fail(c, error);
  lock.Release();
  for (const StaleBoard& b : stale)
    bbs::Log({bbs::Change::kDelete, sysop, static_cast<int>(boards[b.index].position),
              door::TrimText(boards[b.index].record.BbsName.view()) + " (pruned: stale for " +
                  std::to_string(days) + " days)",
              bbs::kAdminNode});
  c.out << stale.size() << " boards deleted\n";
  return kExitOk;
}

// probe --------------------------------------------------------------------

int Probe(Context& c) {
  std::string error;
  if (!c.args.empty()) return Fail(c, "probe takes no \"" + c.args[0] + "\"", kExitUsage);
  ProbeRun run;
  if (!ReadProbeOptions(c.line, &run, &error)) return Fail(c, error, kExitUsage);
  std::vector<Listed> boards;
  if (!ReadBoards(&boards, &error)) return Fail(c, error);
  const std::vector<BoardProbe> probes = ProbeBoards(boards, run, c.out);
  if (!StoreProbeResults(boards, probes, &error)) return Fail(c, error);
  bool allAnswer = true;
  for (const BoardProbe& p : probes)
    allAnswer = allAnswer && p.outcome.result == ProbeResult::kAnswers;
  return allAnswer ? kExitOk : kExitFailed;
}

// share ----------------------------------------------------------------------

int Share(Context& c) {
  if (!c.args.empty()) return Fail(c, "share takes no \"" + c.args[0] + "\"", kExitUsage);
  share::FtnConfig config;
  share::ExchangeReport report;
  std::string error;
  if (!share::ReadConfig(&config, &error)) return Fail(c, error);
  const bool done = share::Exchange(config, std::time(nullptr), &report, &error);
  for (const std::string& line : report.lines) c.out << Safe(line) << "\n";
  c.out << report.sent << " sent; " << report.packets << " packet(s) taken: " << report.added
        << " added, " << report.changed << " changed, " << report.removed << " removed, "
        << report.refused << " refused (see BFOLIO.LOG), " << report.badPackets
        << " packet(s) kept in bad/; " << report.dropped << " dropped here\n";
  return done ? kExitOk : Fail(c, error);
}

// the command line ---------------------------------------------------------

struct Command {
  const char* name;
  const char* operands;  // after the name and options in the usage line
  const char* summary;   // at most 56 columns, for the command table
  std::vector<OptionSpec> options;
  int (*run)(Context&);
};

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"list",
       "",
       "one line per board: number, name, telephone, address",
       {{"--stale", nullptr, "DAYS", "only the boards that have not answered for DAYS"}},
       List},
      {"show", "N", "every field of board N", {}, Show},
      {"export",
       "",
       "the list as syncterm.lst (the default), CSV, JSON or a web site",
       {{"--format", nullptr, "FORMAT", "syncterm (the default), csv, json or html"},
        {"--output", "-o", "PATH", "write PATH (- stdout); for html the site's folder"}},
       Export},
      {"import",
       "FILE",
       "adds the boards of a syncterm.lst, CSV or JSON file (- stdin)",
       {{"--update", nullptr, nullptr, "change the boards already listed, not skip them"}},
       Import},
      {"verify", "", "checks numbers, empty and partial records, adverts", {}, Verify},
      {"repair", "", "mends what verify finds, after a dated backup", {}, Repair},
      {"log", "", "shows BFOLIO.LOG, who changed what", {}, ShowLog},
      {"probe",
       "",
       "which boards answer at their internet address",
       {{"--timeout", nullptr, "S", "seconds each board has to answer (5)"},
        {"--parallel", nullptr, "N", "boards probed at once (32)"},
        {"--format", nullptr, "FORMAT", "text (the default), tsv or json"}},
       Probe},
      {"prune",
       "",
       "deletes the boards that have not answered for DAYS",
       {{"--stale", nullptr, "DAYS", "the boards to delete: not answered for DAYS"},
        {"--yes", nullptr, nullptr, "delete them; without it, only list them"}},
       Prune},
      {"share", "", "one exchange of the shared directory (BFOLIO.FTN)", {}, Share},
      {"help", "[COMMAND]", "this help, or a command's", {}, nullptr},
  };
  return commands;
}

const Command* FindCommand(std::string_view name) {
  for (const Command& k : Commands())
    if (name == k.name) return &k;
  return nullptr;
}

const std::vector<OptionSpec>* OptionsOfCommand(std::string_view name) {
  const Command* k = FindCommand(name);
  return k ? &k->options : nullptr;
}

// "  -o, --output FILE   what it does", the help column at 26.
std::string OptionLine(const OptionSpec& o) {
  std::string left = std::string("  ") + (o.shortName ? std::string(o.shortName) + ", " : "    ") +
                     o.longName + (o.value ? std::string(" ") + o.value : "");
  left.resize(std::max<std::size_t>(left.size() + 2, 26), ' ');
  return left + o.help + "\n";
}

// "export [--format FORMAT] [-o FILE]", or "[OPTIONS]" where they would
// not fit the line.
std::string UsageOf(const Command& k) {
  std::string usage = k.name;
  for (const OptionSpec& o : k.options)
    usage += std::string(" [") + (o.shortName ? o.shortName : o.longName) +
             (o.value ? std::string(" ") + o.value : "") + "]";
  if (usage.size() + std::strlen(k.operands) > 48) usage = k.name + std::string(" [OPTIONS]");
  return *k.operands ? usage + " " + k.operands : usage;
}

std::string Help() {
  std::string text =
      "Usage: bfolio-admin [-d DIR] COMMAND [OPTIONS] [ARGUMENTS]\n"
      "The sysop's tool for a Boardfolio door directory (DIR, else the current one).\n\n"
      "Commands:\n";
  for (const Command& k : Commands()) {
    std::string name = std::string("  ") + k.name;
    name.resize(12, ' ');
    text += name + k.summary + "\n";
  }
  text += "\nOptions:\n";
  for (const OptionSpec& o : GlobalOptions()) text += OptionLine(o);
  return text +
         "\n\"bfolio-admin COMMAND --help\" tells a command's options. Options and\n"
         "arguments go in any order; \"--\" ends the options. import and repair hold\n"
         "the list's lock; every error names the bad value.\n"
         "Exit status: 0 done, 1 an error or a finding, 2 a bad command line.\n";
}

std::string CommandHelp(const Command& k) {
  std::string text = "Usage: bfolio-admin [-d DIR] " + UsageOf(k) + "\n";
  text += std::string(1, door::UpperChar(k.summary[0])) + (k.summary + 1) + ".\n";
  if (!k.options.empty()) text += "\nOptions:\n";
  for (const OptionSpec& o : k.options) text += OptionLine(o);
  return text;
}

// help [COMMAND]: the tool's help or a command's.
int HelpCommand(const CommandLine& line, std::ostream& out, std::ostream& err) {
  if (line.operands.empty()) {
    out << Help();
    return kExitOk;
  }
  const Command* k = FindCommand(line.operands[0]);
  if (!k) {
    err << "bfolio-admin: Unknown command \"" << line.operands[0]
        << "\"; see bfolio-admin --help\n";
    return kExitUsage;
  }
  out << CommandHelp(*k);
  return kExitOk;
}

}  // namespace

int RunAdmin(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CommandLine line;
  std::string error;
  if (!ParseCommandLine(args, OptionsOfCommand, &line, &error)) {
    err << "bfolio-admin: " << error << "\n";
    return kExitUsage;
  }
  if (line.version) {
    out << "bfolio-admin (Boardfolio) " << kVersion << "\n";
    return kExitOk;
  }
  const Command* command = line.command.empty() ? nullptr : FindCommand(line.command);
  if (line.help || (command && !command->run)) {
    if (line.help && command && command->run) {
      out << CommandHelp(*command);
      return kExitOk;
    }
    return HelpCommand(line, out, err);
  }
  if (!command) {
    err << Help();
    return kExitUsage;
  }
  Context c{line, line.operands, out, err, ""};
  if (!line.dir.empty()) {
    char here[4096];
    if (::getcwd(here, sizeof here)) c.startDir = here;
  }
  if (!line.dir.empty() && ::chdir(line.dir.c_str()) != 0)
    return Fail(c, "Cannot use the door directory \"" + line.dir + "\": " + std::strerror(errno));
  const int status = command->run(c);
  if (!c.startDir.empty() && ::chdir(c.startDir.c_str()) != 0) c.startDir.clear();
  return status;
}

}  // namespace admin
