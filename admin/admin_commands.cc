// The subcommands of bfolio-admin.
#include "admin/admin_commands.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>

#include "admin/board_formats.h"
#include "admin/html_site.h"
#include "admin/list_append.h"
#include "admin/list_check.h"
#include "admin/probe.h"
#include "common/bbs_address.h"
#include "common/bbs_record.h"
#include "common/board_choices.h"
#include "common/board_state.h"
#include "common/change_log.h"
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

struct Context {
  std::vector<std::string> args;  // after the subcommand's name
  std::ostream& out;
  std::ostream& err;
  std::string startDir;  // where the tool was started, before -d
};

// A file named on the command line is where the sysop started the tool,
// not in the door directory -d moved to.
std::string Given(const Context& c, const std::string& path) {
  if (path.empty() || path[0] == '/' || c.startDir.empty()) return path;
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
// its journal, which leaves only LIST.NEW or LIST.OLD behind.
bool LockList(door::LockKind kind, door::FileLock* lock, std::string* error) {
  return bbs::RecoverListAtStart(error) && bbs::LockList(kind, lock, error);
}

// A board of the list and where it stands.
struct Listed {
  long position;
  bbs::BbsRecord record;
};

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
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "Cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  bytes->assign(std::istreambuf_iterator<char>(in), {});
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

// Options of the form "--name value" (or "-o value"); the rest in *plain.
bool TakeOptions(Context& c, const std::vector<std::string>& known,
                 std::vector<std::pair<std::string, std::string>>* options,
                 std::vector<std::string>* plain, std::string* error) {
  for (std::size_t i = 0; i < c.args.size(); ++i) {
    const std::string& a = c.args[i];
    if (a.size() < 2 || a[0] != '-') {
      plain->push_back(a);
      continue;
    }
    bool isKnown = false;
    for (const std::string& k : known) isKnown = isKnown || k == a;
    if (!isKnown) {
      *error = "Unknown option \"" + a + "\"";
      return false;
    }
    if (i + 1 >= c.args.size()) {
      *error = "Option " + a + " needs a value";
      return false;
    }
    options->emplace_back(a, c.args[++i]);
  }
  return true;
}

std::string Option(const std::vector<std::pair<std::string, std::string>>& options,
                   std::initializer_list<const char*> names, const std::string& fallback) {
  std::string value = fallback;
  for (const auto& [name, v] : options)
    for (const char* n : names)
      if (name == n) value = v;
  return value;
}

// list ---------------------------------------------------------------------

int List(Context& c) {
  if (!c.args.empty()) return Fail(c, "list takes no arguments: \"" + c.args[0] + "\"", kExitUsage);
  door::FileLock lock;
  std::vector<Listed> boards;
  std::string error;
  if (!LockList(door::LockKind::kShared, &lock, &error) || !LoadBoards(&boards, &error))
    return Fail(c, error);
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
  door::FileLock lock;
  std::vector<Listed> boards;
  std::string error;
  if (!LockList(door::LockKind::kShared, &lock, &error) || !LoadBoards(&boards, &error))
    return Fail(c, error);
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
  row("Advertisement", r.HasAdvert == 1 ? bbs::AdvertName(r.RecordNumber) : "none");
  return kExitOk;
}

// export -------------------------------------------------------------------

std::string ExportText(const std::string& format, const std::vector<Listed>& boards) {
  std::string text;
  if (format == "syncterm") {
    bbs::SyncTermWriter writer;
    for (const auto& b : boards) text += writer.Entry(b.record);
  } else if (format == "csv") {
    text = CsvHeader();
    for (const auto& b : boards) text += CsvRow(b.record);
  } else {
    text = "[\n";
    for (std::size_t i = 0; i < boards.size(); ++i)
      text += JsonObject(boards[i].record) + (i + 1 < boards.size() ? ",\n" : "\n");
    text += "]\n";
  }
  return text;
}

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
  in.downloads = {{bbs::kSyncTermListName, ExportText("syncterm", boards)},
                  {"boards.csv", ExportText("csv", boards)},
                  {"boards.json", ExportText("json", boards)}};
  for (const Listed& b : boards) in.boards.push_back(b.record);
  if (!ReadLastAnswered(door::ResolveName(bbs::kStateName), in.boards, &in.lastAnswered, &error))
    return Fail(c, error);
  SiteReport report;
  if (!WriteSite(Given(c, dir), in, &report, &error)) return Fail(c, error);
  return kExitOk;
}

int Export(Context& c) {
  std::vector<std::pair<std::string, std::string>> options;
  std::vector<std::string> plain;
  std::string error;
  if (!TakeOptions(c, {"--format", "-o", "--output"}, &options, &plain, &error))
    return Fail(c, error, kExitUsage);
  if (!plain.empty()) return Fail(c, "export takes no \"" + plain[0] + "\"", kExitUsage);
  const std::string format = Option(options, {"--format"}, "syncterm");
  if (format != "syncterm" && format != "csv" && format != "json" && format != "html")
    return Fail(c, "Unknown format \"" + format + "\": syncterm, csv, json or html", kExitUsage);
  door::FileLock lock;
  std::vector<Listed> boards;
  if (!LockList(door::LockKind::kShared, &lock, &error) || !LoadBoards(&boards, &error))
    return Fail(c, error);
  lock.Release();
  const std::string file = Option(options, {"-o", "--output"}, "");
  if (format == "html") return ExportSite(c, boards, file);
  const std::string text = ExportText(format, boards);
  if (file.empty()) {
    c.out << text;
    return kExitOk;
  }
  // The sysop's own file, wherever his link leads.
  if (!door::ReplaceFile(Given(c, file), text, &error, door::Links::kFollow)) return Fail(c, error);
  return kExitOk;
}

// import FILE --------------------------------------------------------------

enum class Format { kSyncTerm, kCsv, kJson };

// JSON starts with "[" and then "{" or "]"; CSV's first line names its
// columns, "name" among them; anything else is read as syncterm.lst.
Format Detect(std::string_view text) {
  std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first != std::string_view::npos && text[first] == '[') {
    std::size_t next = text.find_first_not_of(" \t\r\n", first + 1);
    if (next != std::string_view::npos && (text[next] == '{' || text[next] == ']'))
      return Format::kJson;
  }
  std::string_view line = text.substr(0, text.find('\n'));
  if (line.find(',') != std::string_view::npos && door::ContainsIgnoringCase(line, "name"))
    return Format::kCsv;
  return Format::kSyncTerm;
}

bool ReadImport(std::string_view text, TableRead* read, std::string* error) {
  switch (Detect(text)) {
    case Format::kCsv:
      return ReadCsv(text, read, error);
    case Format::kJson:
      return ReadJson(text, read, error);
    case Format::kSyncTerm:
      break;
  }
  bbs::DirectoryRead directory = bbs::ReadSyncTermList(text);
  read->skipped = directory.skipped;
  for (const bbs::DirectoryEntry& e : directory.entries) {
    bbs::BbsRecord r = BlankBoard();
    r.BbsName = e.name;
    r.BbsNumber = e.number;
    bbs::SetAddress(r, e.address);
    // A short comment is where the directory writes the location; a longer
    // one describes the board.
    if (e.comment.size() <= 20)
      r.Location = e.comment;
    else
      r.Description[0] = e.comment;
    // A board reached over the internet only has no modem speed.
    r.MaxBaud = e.address.empty() ? "" : bbs::kInternetBaud;
    read->boards.push_back(r);
  }
  return true;
}

// Why `board` duplicates `listed`, "" when it does not: the same telephone
// number, the same name (letter case and trailing blanks ignored) or the
// same address (host without regard to case, same port).
std::string SameAs(const bbs::BbsRecord& board, const bbs::BbsRecord& listed) {
  const std::string number = door::TrimText(board.BbsNumber.view());
  if (!number.empty() && number == door::TrimText(listed.BbsNumber.view())) return "number";
  if (door::SameIgnoringCase(door::TrimText(board.BbsName.view()),
                             door::TrimText(listed.BbsName.view())))
    return "name";
  const std::string address = bbs::AddressText(board);
  if (!address.empty() && bbs::SameAddressText(address, bbs::AddressText(listed))) return "address";
  return "";
}

int Import(Context& c) {
  if (c.args.size() != 1) return Fail(c, "import needs one file", kExitUsage);
  const std::string& file = c.args[0];
  std::string text, error, sysop;
  if (!ReadWholeFile(Given(c, file), &text, &error) || !SysopName(&sysop, &error))
    return Fail(c, error);
  TableRead read;
  if (!ReadImport(text, &read, &error)) return Fail(c, file + ": " + error);

  door::FileLock lock;
  if (!LockList(door::LockKind::kExclusive, &lock, &error)) return Fail(c, error);
  std::vector<std::string> findings;
  if (!VerifyList(&findings, &error)) return Fail(c, error);
  if (!findings.empty())
    return Fail(
        c, "List.dat is not sound (" + findings[0] + "): run bfolio-admin repair before an import");
  std::vector<Listed> listed;
  if (!LoadBoards(&listed, &error)) return Fail(c, error);
  std::vector<bbs::BbsRecord> added;
  std::vector<std::string> skipped = read.skipped;
  for (bbs::BbsRecord board : read.boards) {
    std::string why;
    for (std::size_t k = 0; k < listed.size() && why.empty(); ++k)
      if (std::string same = SameAs(board, listed[k].record); !same.empty())
        why = std::string(door::TrimText(board.BbsName.view())) + ": same " + same + " as record " +
              std::to_string(listed[k].position) + " (" +
              door::TrimText(listed[k].record.BbsName.view()) + ")";
    if (!why.empty()) {
      skipped.push_back(why);
      continue;
    }
    board.Owner = sysop;
    board.RecordNumber = 0;  // numbered by its place when it is written
    added.push_back(board);
    listed.push_back({(listed.empty() ? 0 : listed.back().position) + 1, board});
  }
  if (!AppendBoards(added, &error)) return Fail(c, error);
  lock.Release();
  for (const std::string& line : skipped) c.out << "skipped " << Safe(line) << "\n";
  c.out << added.size() << " added, " << skipped.size() << " skipped\n";
  bbs::Log({bbs::Change::kImport, sysop, 0, std::to_string(added.size()) + " boards from " + file,
            bbs::kAdminNode});
  return kExitOk;
}

// verify, repair -----------------------------------------------------------

int Verify(Context& c) {
  if (!c.args.empty()) return Fail(c, "verify takes no \"" + c.args[0] + "\"", kExitUsage);
  door::FileLock lock;
  std::vector<std::string> findings;
  std::string error;
  if (!LockList(door::LockKind::kShared, &lock, &error) || !VerifyList(&findings, &error))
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

// probe --------------------------------------------------------------------

int Probe(Context& c) {
  std::vector<std::pair<std::string, std::string>> options;
  std::vector<std::string> plain;
  std::string error;
  if (!TakeOptions(c, {"--timeout"}, &options, &plain, &error)) return Fail(c, error, kExitUsage);
  if (!plain.empty()) return Fail(c, "probe takes no \"" + plain[0] + "\"", kExitUsage);
  const std::string typed = Option(options, {"--timeout"}, "5");
  char* end = nullptr;
  const double seconds = std::strtod(typed.c_str(), &end);
  if (typed.empty() || *end != '\0' || !(seconds > 0) || seconds > 300)
    return Fail(c, "Timeout \"" + typed + "\" is not a number of seconds from 0 to 300",
                kExitUsage);
  const auto timeout = std::chrono::milliseconds(static_cast<long>(seconds * 1000 + 0.5));
  door::FileLock lock;
  std::vector<Listed> boards;
  if (!LockList(door::LockKind::kShared, &lock, &error) || !LoadBoards(&boards, &error))
    return Fail(c, error);
  lock.Release();
  int silent = 0;
  for (const auto& [position, r] : boards) {
    bbs::InternetAddress address;
    if (!bbs::ParseAddress(bbs::AddressText(r), &address, &error)) continue;
    std::string why;
    const bool answers = ProbeAddress(address.host, address.EffectivePort(), timeout, &why);
    silent += answers ? 0 : 1;
    c.out << std::to_string(position) << "  " << Shown(r.BbsName.view()) << "  " << address.host
          << ":" << address.EffectivePort() << "  " << (answers ? "answers" : why) << "\n";
  }
  return silent == 0 ? kExitOk : kExitFailed;
}

// share ----------------------------------------------------------------------

int Share(Context& c) {
  if (!c.args.empty()) return Fail(c, "share takes no \"" + c.args[0] + "\"", kExitUsage);
  share::FtnConfig config;
  share::ExchangeReport report;
  std::string error;
  if (!share::ReadConfig(&config, &error)) return Fail(c, error);
  const bool done = share::Exchange(config, std::time(nullptr), &report, &error);
  for (const std::string& line : report.lines) c.out << door::Cp437ToUtf8(line) << "\n";
  c.out << report.sent << " sent; " << report.packets << " packet(s) taken: " << report.added
        << " added, " << report.changed << " changed, " << report.removed << " removed, "
        << report.refused << " refused (see BFOLIO.LOG), " << report.badPackets
        << " packet(s) kept in bad/; " << report.dropped << " dropped here\n";
  return done ? kExitOk : Fail(c, error);
}

// the command line ---------------------------------------------------------

struct Command {
  const char* name;
  const char* usage;
  const char* summary;
  int (*run)(Context&);
};

const Command kCommands[] = {
    {"list", "list", "one line per board: number, name, telephone, address", List},
    {"show", "show N", "every field of board N", Show},
    {"export", "export [--format syncterm|csv|json|html] [-o FILE]",
     "the list as SyncTERM's directory (the default), CSV or JSON; to standard output; "
     "html: a web site in the folder -o names",
     Export},
    {"import", "import FILE",
     "adds the boards of a syncterm.lst, CSV or JSON file that are not listed yet", Import},
    {"verify", "verify", "checks record numbers, empty and partial records, advertisements",
     Verify},
    {"repair", "repair", "mends what verify finds, after a dated backup", Repair},
    {"log", "log", "shows BFOLIO.LOG, who changed what", ShowLog},
    {"probe", "probe [--timeout S]", "tries a TCP connection to every board's address", Probe},
    {"share", "share", "one exchange of the shared directory with the FTN tosser (BFOLIO.FTN)",
     Share},
};

std::string Help() {
  std::string text =
      "Usage: bfolio-admin [-d DIR] COMMAND [ARGUMENTS]\n"
      "The sysop's tool for a Boardfolio door directory (DIR, else the current one).\n\n"
      "Commands:\n";
  for (const Command& c : kCommands) {
    std::string usage = c.usage;
    usage.resize(std::max<std::size_t>(usage.size() + 2, 50), ' ');
    text += "  " + usage + c.summary + "\n";
  }
  return text +
         "\nimport and repair hold the list's lock; every error names the bad value.\n"
         "Exit status: 0 done, 1 an error or a finding, 2 a bad command line.\n";
}

}  // namespace

int RunAdmin(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Context c{{}, out, err, ""};
  std::string dir;
  const Command* command = nullptr;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (command) {
      c.args.push_back(a);
    } else if (a == "--help" || a == "-h" || a == "help") {
      out << Help();
      return kExitOk;
    } else if (a == "-d") {
      if (i + 1 >= args.size()) return Fail(c, "-d needs a directory", kExitUsage);
      dir = args[++i];
    } else {
      for (const Command& k : kCommands)
        if (a == k.name) command = &k;
      if (!command)
        return Fail(c, "Unknown command \"" + a + "\"; see bfolio-admin --help", kExitUsage);
    }
  }
  if (!command) {
    err << Help();
    return kExitUsage;
  }
  if (!dir.empty()) {
    char here[4096];
    if (::getcwd(here, sizeof here)) c.startDir = here;
  }
  if (!dir.empty() && ::chdir(dir.c_str()) != 0)
    return Fail(c, "Cannot use the door directory \"" + dir + "\": " + std::strerror(errno));
  const int status = command->run(c);
  if (!c.startDir.empty() && ::chdir(c.startDir.c_str()) != 0) c.startDir.clear();
  return status;
}

}  // namespace admin
