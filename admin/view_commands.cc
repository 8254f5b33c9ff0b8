// list, show, export and log.
#include "admin/view_commands.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>

#include "admin/board_export.h"
#include "admin/html_site.h"
#include "admin/probe_store.h"
#include "admin/stale_boards.h"
#include "common/bbs_address.h"
#include "common/bbs_record.h"
#include "common/board_state.h"
#include "common/change_log.h"
#include "common/last_answered.h"
#include "common/list_file.h"
#include "common/syncterm_list.h"
#include "door/config_file.h"
#include "door/dos_name.h"
#include "door/text.h"

namespace admin {
namespace {

// export -------------------------------------------------------------------

// The web site in `dir`, with the other formats beside it to download.
int ExportSite(Context& c, const std::vector<Listed>& boards, const std::string& dir) {
  // Export passes an empty string when --output is absent, so that case is refused here as a usage
  // error.
  if (dir.empty())
    return Fail(c, "export --format html needs -o DIR, the site's folder", kExitUsage);
  SiteInput in;
  door::ConfigLines lines;
  std::string error;
  // The configuration is wanted for the title alone, so a failed open is not an error: in.title
  // stays empty and becomes "BBS list", while a board named X gives "X - BBS list".
  if (door::OpenConfigFile(kConfigName, &lines, &error)) in.title = door::TrimText(lines.boardName);
  door::CloseConfig();
  in.title = in.title.empty() ? "BBS list" : in.title + " - BBS list";
  ProbeResults probes;
  if (!ReadProbeResults(boards, &probes, &error)) return Fail(c, error);
  // Makes a function that builds its download's text when it is called. It holds boards and probes
  // by reference and format as a bare pointer, so it must not outlive this function, and format
  // has to point at a literal or something that lives as long.
  const auto text = [&boards, &probes](const char* format) {
    return [&boards, &probes, format] { return ExportText(format, boards, probes); };
  };
  in.downloads = {{bbs::kSyncTermListName, "", text("syncterm")},
                  {"boards.csv", "", text("csv")},
                  {"boards.json", "", text("json")}};
  // The two vectors are filled in step: boards[i] and positions[i] belong to the same board.
  for (const Listed& b : boards) {
    in.boards.push_back(b.record);
    in.positions.push_back(b.position);
  }
  if (!ReadBoardStates(bbs::kStateName, &in, &error)) return Fail(c, error);
  SiteReport report;
  if (!WriteSite(Given(c, dir), in, &report, &error)) return Fail(c, error);
  return kExitOk;
}

}  // namespace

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
    // Right-aligns the position in five columns: 42 gets three blanks. The size is tested first
    // because the subtraction is unsigned and would wrap for six digits or more.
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
  // At most nine digits get through, so the largest value is 999999999, which fits a 32-bit long,
  // and std::stol cannot throw.
  bool digits = !typed.empty() && typed.size() < 10;
  for (char ch : typed) digits = digits && ch >= '0' && ch <= '9';
  if (digits) n = std::stol(typed);
  // Signs, blanks and letters fail the digit test and 0 fails n < 1; "007" passes as record 7.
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
  // Pads the label to 14 columns: "Name" gets ten blanks and "Advertisement" one. A label must not
  // be longer than 14 characters, as the unsigned subtraction would wrap.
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
  // Slots are shown up to the first empty one, so a filled slot after a gap does not appear. k
  // counts from 0, the label from 1.
  for (int k = 0; k < bbs::kNetworkSlots && !bbs::NetworkSlotEmpty(r, k); ++k)
    row(("Network " + std::to_string(k + 1)).c_str(),
        Shown(r.NetworkName[k].view()) + "  " + Shown(r.NodeNumber[k].view()));
  for (const auto& line : r.Description) row("Description", Shown(line.view()));
  row("Owner", Shown(r.Owner.view()));
  // Only the value 1 counts as having an advertisement; the name shown is made from the record's
  // position.
  row("Advertisement", r.HasAdvert == 1 ? bbs::AdvertName(at->position) : "none");
  bbs::BoardState state;
  bool found = false;
  if (!bbs::FindState(bbs::kStateName, r, &state, &found, &error)) return Fail(c, error);
  if (found && bbs::IsReceived(state))
    row("Listed by",
        Shown(state.originLine) + " (" + state.origin + "), last change " + state.updated);
  ProbeResults probes;
  // The braces make a list of just this board, so its result is the one at index 0. It is tested
  // before it is dereferenced because it may hold nothing.
  if (!ReadProbeResults({*at}, &probes, &error)) return Fail(c, error);
  if (probes[0] && bbs::HasAddress(r))
    row("Last answered", bbs::LastAnsweredText(*probes[0], std::time(nullptr)));
  return kExitOk;
}

// Takes one of two ways: html hands the whole board list to ExportSite, the other formats stream
// through one sink under the shared lock.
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
  // The output file is opened at the first part, so a missing list or a refused lock ends the
  // command before any output is touched. For standard output the comma expression appends to text
  // and yields true.
  const TextSink sink = [&](std::string_view part, std::string* why) {
    if (!toFile) return text += part, true;
    if (!opened && !(opened = OpenOutput(c, file, &output, why))) return false;
    return output.Write(part, why);
  };
  {
    door::FileLock lock;
    // The order matters: the list must exist before it is locked and be locked before it is read.
    // The first failure skips the rest.
    if (!ListExists(&error) || !LockList(door::LockKind::kShared, &lock, &error) ||
        !ExportList(format, sink, &error))
      return Fail(c, error);
  }
  if (!toFile) c.out << text;
  // Reached only when ExportList has succeeded; the failure return above leaves the replacement
  // uncommitted.
  if (toFile && !output.Commit(&error)) return Fail(c, error);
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
    // Safe gets each field without its tab, and the tab is put back by hand: "a\tb" goes out as
    // Safe("a"), a tab, then Safe("b") after the loop.
    for (std::size_t tab; (tab = line.find('\t')) != std::string_view::npos;) {
      c.out << Safe(line.substr(0, tab)) << '\t';
      line.remove_prefix(tab + 1);
    }
    // A last line without a line end is printed without one as well. end is then text.size(), so
    // start passes it and the loop stops.
    c.out << Safe(line) << (ended ? "\n" : "");
    start = end + 1;
  }
  return kExitOk;
}

}  // namespace admin
