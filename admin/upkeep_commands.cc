// import, verify, repair, prune, probe and share.
#include "admin/upkeep_commands.h"

#include <ctime>
#include <utility>

#include "admin/import_plan.h"
#include "admin/import_read.h"
#include "admin/list_append.h"
#include "admin/list_check.h"
#include "admin/probe_command.h"
#include "admin/probe_store.h"
#include "admin/prune.h"
#include "admin/stale_boards.h"
#include "common/change_log.h"
#include "door/text.h"
#include "share/exchange.h"
#include "share/ftn_config.h"

namespace admin {

// import FILE --------------------------------------------------------------

int Import(Context& c) {
  if (c.args.size() != 1) return Fail(c, "import needs one file", kExitUsage);
  const std::string& file = c.args[0];
  std::string text, error, sysop;
  // The file is read and parsed before the lock is taken, so a long or faulty file keeps nobody
  // from the list.
  if (!ReadWholeFile(Given(c, file), &text, &error) || !SysopName(&sysop, &error))
    return Fail(c, error);
  TableRead read;
  if (!ReadImport(text, &read, &error)) return Fail(c, file + " " + error);

  door::FileLock lock;
  if (!LockList(door::LockKind::kExclusive, &lock, &error)) return Fail(c, error);
  std::vector<std::string> findings;
  std::vector<Listed> listed;  // read by the same walk as the check
  // The plan is made from the boards this walk read, under the same exclusive lock the write uses,
  // so no board can change in between.
  if (!VerifyList(&findings, &error, &listed)) return Fail(c, error);
  if (!findings.empty())
    return Fail(
        c, "List.dat is not sound (" + findings[0] + "): run bfolio-admin repair before an import");
  const bool update = c.line.Has("--update");
  ImportPlan plan;
  PlanImport(&read, listed, update, sysop, &plan);
  // Counted now, because the vector is moved away in the next call and its size means nothing
  // after that.
  const std::size_t added = plan.added.size();
  if (!ChangeAndAppendBoards(plan.changed, std::move(plan.added), &error)) return Fail(c, error);
  // The list is written, so others need not wait for the output and the log.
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
  // The steps run in this order and stop at the first that fails, whose error is the one shown. A
  // shared lock is enough, as the check only reads.
  if (!ListExists(&error) || !LockList(door::LockKind::kShared, &lock, &error) ||
      !VerifyList(&findings, &error))
    return Fail(c, error);
  for (const std::string& f : findings) c.out << Safe(f) << "\n";
  if (findings.empty()) c.out << "List.dat is sound.\n";
  // Findings give the failed status, so a script can tell an unsound list without reading the
  // output.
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
  // Printed before the result is looked at, so that mends made before a failure are still
  // reported.
  for (const std::string& line : done) c.out << Safe(line) << "\n";
  if (!ok) return Fail(c, error);
  if (done.empty()) {
    c.out << "List.dat is sound: nothing to repair.\n";
    return kExitOk;
  }
  // Only a repair that changed something gets this far and is logged.
  lock.Release();
  bbs::Log(
      {bbs::Change::kRepair, sysop, 0, std::to_string(done.size()) + " mends", bbs::kAdminNode});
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
  // The name is only for the log, so a dry run does not ask for it, and a prune goes on with a
  // plain "sysop" when it cannot be had.
  if (yes && !SysopName(&sysop, &error)) sysop = "sysop";
  door::FileLock lock;
  std::vector<Listed> boards;
  std::vector<StaleBoard> stale;
  // The lock comes before the boards are loaded and is held until the prune is done, so the
  // positions found here still mean the same boards when PruneBoards uses them. A dry run only
  // reads and takes the shared lock.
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
  // FindStaleBoards keeps the order of `boards`, which gives PruneBoards the ascending positions
  // it needs.
  for (const StaleBoard& b : stale) doomed.push_back(boards[b.index].position);
  // With no stale board this succeeds without touching the list, and the count below is 0.
  if (!PruneBoards(doomed, &error)) return Fail(c, error);
  lock.Release();
  // `boards` was loaded before the prune, so the log gets the old numbers and the names of boards
  // no longer in the list.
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
  // This function holds no lock while the boards are probed; StoreProbeResults takes its own
  // afterwards. It must get this same `boards`, because each probe names its board by its place in
  // it.
  const std::vector<BoardProbe> probes = ProbeBoards(boards, run, c.out);
  // Stored before the status is worked out, so failed probes are kept as well. A store that fails
  // ends the command with its own error, whatever the boards answered.
  if (!StoreProbeResults(boards, probes, &error)) return Fail(c, error);
  // Stays true when no board was probed, and the command then succeeds.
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
  // The report is printed even when the exchange failed, so that whatever it holds by then is seen
  // before the error.
  for (const std::string& line : report.lines) c.out << Safe(line) << "\n";
  c.out << report.sent << " sent; " << report.packets << " packet(s) taken: " << report.added
        << " added, " << report.changed << " changed, " << report.removed << " removed, "
        << report.refused << " refused (see BFOLIO.LOG), " << report.badPackets
        << " packet(s) kept in bad/; " << report.dropped << " dropped here\n";
  return done ? kExitOk : Fail(c, error);
}

}  // namespace admin
