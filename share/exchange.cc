/*
 * Carries one exchange through from loading the board list to clearing the inbound folder.
 * Exchange calls the helpers in a fixed order over a single Directory, while Run carries the
 * configuration, the report and the gathered log entries between them. Until Commit, merged boards
 * and sent marks exist only in memory, so an error return before it leaves the packets to be taken
 * again. Messages are decoded on worker threads, but the Directory is changed on the calling
 * thread alone. A refused message or packet does not stop the run: its file is put aside once the
 * list is committed.
 */
#include "share/exchange.h"

#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "common/board_state.h"
#include "common/change_log.h"
#include "common/list_file.h"
#include "common/list_journal.h"
#include "common/list_lock.h"
#include "common/list_walk.h"
#include "door/dos_name.h"
#include "door/file_lock.h"
#include "door/replace_file.h"
#include "door/text.h"
#include "share/bso.h"
#include "share/merge.h"
#include "share/packet.h"

namespace share {
namespace {

using bbs::Change;

// What the steps of one exchange share. `config` is held by reference and must outlive the run.
// The log entries gather here and are appended at the end of Exchange, so a run that returns early
// writes none of them.
struct Run {
  const FtnConfig& config;
  std::time_t now;
  ExchangeReport* report;
  std::vector<bbs::LogEntry> log;

  void Note(Change what, const std::string& who, int record, const std::string& board) {
    log.push_back({what, who, record, board, bbs::kAdminNode});
  }
};

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// The boards up to the first empty slot, by the walk every reader makes
// (common/list_walk.h); *sound when that is the whole file (a list with
// boards past a hole is repaired before it is merged into).
bool LoadList(std::vector<bbs::BbsRecord>* boards, bool* sound, std::string* error) {
  bbs::ListFile list;
  if (!list.Open(error)) return false;
  bool hole = false;
  // An empty slot ends the walk and is remembered, because the boards read so far are then not
  // known to be the whole list.
  const bbs::RecordVisit stop = [&hole](long, const bbs::BbsRecord&) {
    hole = true;
    return bbs::Walk::kStop;
  };
  const auto take = [boards](long, const bbs::BbsRecord& r) {
    boards->push_back(r);
    return bbs::Walk::kGoOn;
  };
  if (!bbs::ForEachBoard(list, take, {.empty = &stop}, error)) return false;
  *sound = !hole && list.RecordCount() == static_cast<double>(boards->size());
  return true;
}

// Sends the local changes as one packet. The changes are marked as sent in memory only after the
// packet has been left in the outbound folder, and that mark reaches the disk in Commit. A failure
// before then therefore repeats a change rather than losing it.
void Send(Directory* d, Run* run) {
  const std::vector<Outgoing> out = d->LocalChanges(run->now);
  if (out.empty()) return;
  Packet packet;
  packet.from = run->config.address;
  packet.to = run->config.host;
  packet.password = run->config.password;
  // The last field seeds the serials. Unsigned arithmetic wraps, and the product is taken before
  // the XOR, so runs one second apart start 64 apart before the process id is mixed in.
  Sender s{run->config.address,
           run->config.host,
           run->config.echoTag,
           run->config.origin,
           run->now,
           static_cast<unsigned>(run->now) * 64u ^ static_cast<unsigned>(::getpid())};
  for (const Outgoing& o : out)
    packet.messages.push_back(
        o.kind == ChangeKind::kEntry
            ? EntryMessage(d->BoardAt(o.board).record, o.created, o.updated, &s)
            : RemoveMessage(o.name, o.creator, &s));
  std::string name, error;
  // A folder that cannot be written is reported but is no error for the exchange: nothing is
  // marked, and taking and merging still go ahead.
  if (!LeavePacket(run->config.outbound, WritePacket(packet, run->now), &name, &error)) {
    run->report->lines.push_back("not sent (queued for the next run): " + error);
    return;
  }
  d->MarkSent(out);
  run->report->sent = static_cast<int>(out.size());
  run->report->lines.push_back("sent " + std::to_string(out.size()) + " change(s) in " + name);
  // The log counts records from 1 while o.board counts from 0, so board 0 is logged as record 1. A
  // removed board has no record left and is logged with 0.
  for (const Outgoing& o : out)
    run->Note(Change::kSend, o.creator,
              o.kind == ChangeKind::kEntry ? static_cast<int>(o.board + 1) : 0,
              (o.kind == ChangeKind::kRemove ? "delete " : "") + o.name);
}

// Why a packet is not for this door, or "".
std::string Unfit(const Packet& p, const FtnConfig& config) {
  // The whole address must match, point included: a packet for 21:1/100.2 is refused at
  // 21:1/100.1.
  if (!(p.to == config.address))
    return "addressed to " + p.to.Text() + ", not to " + config.address.Text();
  if (!door::SameIgnoringCase(p.password, config.password)) return "wrong packet password";
  return "";
}

// A message and what it says, read on a worker thread.
struct Read {
  PacketMessage message;
  BoardChange change;
  Reading reading = Reading::kNotOurs;
  std::string why;
};

// Messages are read a batch at a time, the batch shared among the threads
// the process may run on (reading the entries is most of a merge's work),
// and merged one by one in the packet's order.
constexpr std::size_t kBatch = 1024;
// Below kLeastPerThread messages for each thread, a batch is shared among fewer threads, so small
// packets do not pay for starting them.
constexpr std::size_t kMostThreads = 4, kLeastPerThread = 64;

std::size_t ReadThreads() {
  cpu_set_t cpus;
  // The affinity mask counts the processors this process may use, which can be fewer than the
  // machine has. The fallback may return 0 when the number is unknown; the clamp turns that into
  // 1.
  const std::size_t usable = sched_getaffinity(0, sizeof cpus, &cpus) == 0
                                 ? static_cast<std::size_t>(CPU_COUNT(&cpus))
                                 : std::thread::hardware_concurrency();
  return std::clamp<std::size_t>(usable, 1, kMostThreads);
}

// Decodes the first `count` slots of the batch in place. Each thread has its own range of slots,
// so no locking is needed between them. `threads` must be at least 1, or the clamp's bounds would
// cross.
void ReadBatch(std::vector<Read>& batch, std::size_t count, const std::string& echoTag,
               std::size_t threads) {
  const auto read = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      Read& r = batch[i];
      r.reading = ReadChange(r.message, echoTag, &r.change, &r.why);
    }
  };
  threads = std::clamp<std::size_t>(count / kLeastPerThread, 1, threads);
  std::vector<std::thread> running;
  // Neighbouring ranges share a bound, so no slot is missed or read twice. With 200 messages and 4
  // threads allowed, 200 / 64 gives 3 threads, with the ranges 0-66, 66-133 and 133-200, the upper
  // bound excluded. The calling thread takes the first.
  for (std::size_t t = 1; t < threads; ++t)
    running.emplace_back(read, count * t / threads, count * (t + 1) / threads);
  read(0, count / threads);
  for (std::thread& t : running) t.join();
}

// Merges one message that was read; false when it was refused.
bool MergeRead(Read& r, Directory* d, Run* run) {
  const BoardChange& c = r.change;
  // Other mail in the packet counts as merged, so it does not send the packet to bad/.
  if (r.reading == Reading::kNotOurs) return true;
  const std::string who = door::TrimText(r.message.fromName) +
                          (r.reading == Reading::kChange ? " at " + c.origin.Text() : "");
  if (r.reading == Reading::kBad) {
    ++run->report->refused;
    run->Note(Change::kRefuse, who, 0, door::TrimText(r.message.subject) + ": " + r.why);
    return false;
  }
  for (const std::string& note : c.notes) run->Note(Change::kReceive, who, 0, c.name + ": " + note);
  // Copied now because the change, and the name in it, is moved into Merge below, while the log
  // still needs it afterwards. `who` was built from the origin above for the same reason.
  const std::string name = c.name;
  switch (d->Merge(std::move(r.change), run->config.address, &r.why)) {
    case Outcome::kAdded:
      ++run->report->added;
      run->Note(Change::kReceive, who, 0, "add " + name);
      break;
    case Outcome::kChanged:
      ++run->report->changed;
      run->Note(Change::kReceive, who, 0, "edit " + name);
      break;
    case Outcome::kRemoved:
      ++run->report->removed;
      run->Note(Change::kReceive, who, 0, "delete " + name);
      break;
    case Outcome::kIgnored:
      break;
    case Outcome::kRefused:
      ++run->report->refused;
      run->Note(Change::kRefuse, who, 0, name + ": " + r.why);
      return false;
  }
  return true;
}

// Merges one packet's messages as the reader gives them; false when
// anything in it was refused. Each batch is read while the one before it
// is merged.
bool MergePacket(const std::string& file, const Packet& p, PacketReader* reader, Directory* d,
                 Run* run) {
  bool clean = p.refused.empty();
  for (const std::string& why : p.refused)
    run->Note(Change::kRefuse, "share", 0, file + ": " + why);
  const std::size_t threads = ReadThreads();
  const std::size_t size = std::min(kBatch, reader->Count());
  // Two batches take turns: one is merged while the other is decoded. For 2500 messages the fills
  // give 1024, 1024, 452 and then 0, which ends the loop.
  std::vector<Read> batches[2] = {std::vector<Read>(size), std::vector<Read>(size)};
  const auto fill = [reader](std::vector<Read>& batch) {
    std::size_t count = 0;
    while (count < batch.size() && reader->Next(&batch[count].message)) ++count;
    return count;
  };
  const std::string& tag = run->config.echoTag;
  std::size_t count = fill(batches[0]);
  ReadBatch(batches[0], count, tag, threads);
  for (int now = 0; count > 0; now ^= 1) {
    std::vector<Read>& next = batches[now ^ 1];
    // The reader is advanced on this thread, before the worker starts, so it is not used by two
    // threads at once. The worker then touches only `next`, and the merge only the other batch.
    const std::size_t more = fill(next);
    std::thread reading(ReadBatch, std::ref(next), more, std::cref(tag),
                        std::max<std::size_t>(threads - 1, 1));
    // MergeRead stands on the left of && so that it runs even after a refusal; one bad message
    // must not keep the later ones from being merged.
    for (std::size_t i = 0; i < count; ++i) clean = MergeRead(batches[now][i], d, run) && clean;
    // The worker must be done before the batches swap roles, as the next round merges what it
    // decoded and refills the other batch.
    reading.join();
    count = more;
  }
  return clean;
}

// Opens at the end so that tellg gives the size, then reads from the start. An empty file succeeds
// with no bytes.
bool ReadWhole(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  bytes->resize(static_cast<std::size_t>(in.tellg()));
  in.seekg(0);
  return static_cast<bool>(in.read(bytes->data(), static_cast<std::streamsize>(bytes->size())));
}

// Takes and merges what the tosser left; *bad gets the packets to keep.
bool Take(Directory* d, Run* run, Inbound* in, std::vector<std::string>* bad, std::string* error) {
  if (!ListInbound(run->config.inbound, run->config.address.point, in, error)) return false;
  for (const std::string& file : in->packets) {
    std::string bytes, why;
    if (!ReadWhole(file, &bytes)) continue;  // named by a list, but not there (sent before)
    ++run->report->packets;
    Packet p;
    PacketReader reader;
    // `why` comes from Open when the packet cannot be read, and from Unfit when it can but is not
    // for this door. Either way none of its messages is merged and the file is kept, while the
    // loop goes on to the next packet.
    if (!reader.Open(bytes, &p, &why) || !(why = Unfit(p, run->config)).empty()) {
      run->Note(Change::kRefuse, "share", 0, file + ": " + why);
      run->report->lines.push_back("refused " + file + ": " + why);
      bad->push_back(file);
      continue;
    }
    d->Reserve(reader.Count());
    if (!MergePacket(file, p, &reader, d, run)) bad->push_back(file);
  }
  return true;
}

// Writes the new list.
bool WriteNewList(const Directory& d, door::FileReplacement& file, std::string* error) {
  std::string part;
  bool written = true;
  // Each kept board gets the record number of its new place, so the number in a record agrees with
  // its position after boards were dropped. Records are gathered into parts to save writes, and
  // after a failed write the later ones are skipped, which keeps the first error.
  d.ForEachKept([&](long to, const Board& b) {
    bbs::BbsRecord r = b.record;
    r.RecordNumber = static_cast<int>(to);
    part.append(reinterpret_cast<const char*>(&r), sizeof r);
    if (part.size() >= kWritePart) {
      written = written && file.Write(part, error);
      part.clear();
    }
  });
  return written && file.Write(part, error);
}

// Puts the merged result on disk. With no change in the list, the state file alone is replaced;
// otherwise both go through the rebuild journal, so that they change together.
bool Commit(const Directory& d, Run* run, std::string* error) {
  if (!d.ListChanged() && !d.StatesChanged()) return true;
  const auto states = [&d](door::FileReplacement& file, std::string* why) {
    return d.WriteStateText(file, why);
  };
  if (!d.ListChanged()) {
    door::FileReplacement file;
    return file.Open(bbs::StateTarget(), error) && states(file, error) && file.Commit(error);
  }
  bbs::RebuildJournal journal;
  journal.deleted = 0;
  if (!bbs::StartRebuild(&journal, error)) return false;
  // The list and its state file are written side by side, each to the disk.
  std::string listError;
  bool listWritten = false;
  // The thread reports through listError and listWritten, as `error` is in use by the staging on
  // this thread. Both may be read only after the join.
  std::thread writing([&] {
    door::FileReplacement file;
    listWritten = file.Open(journal.newPath, &listError) && WriteNewList(d, file, &listError) &&
                  file.Commit(&listError);
  });
  const bool staged = bbs::StageStateFile(&journal, states, error);
  writing.join();
  // The advertisements of the boards dropped go, those of the boards that
  // move down follow them, under every spelling the door opens.
  const bbs::ListMoves moves = d.Moves();
  bbs::PlanAdverts(moves, bbs::ReadAdvertFiles(moves.oldCount), &journal);
  // If either half failed, the rebuild is given up and the new list removed, so that one file is
  // not put in place without the other.
  if (!listWritten || !staged) {
    if (!listWritten) *error = listError;
    bbs::AbandonRebuild(journal);
    ::unlink(journal.newPath.c_str());
    return false;
  }
  switch (bbs::CommitRebuild(&journal, error)) {
    case bbs::Commit::kUnchanged:
      return false;
    // The list itself is in place here, so this counts as success: the taken packets may be
    // cleared, and the sysop is told about the files still to move.
    case bbs::Commit::kFilesPending:
      run->report->lines.push_back("List.dat is merged; its AD_ files move at the next start: " +
                                   *error);
      return true;
    case bbs::Commit::kDone:
      return true;
  }
  return true;
}

// A refused packet goes to bad/ (a copy when it is not ours to move).
void KeepBad(const std::string& file, const Inbound& in, Run* run) {
  ::mkdir(kBadFolder, 0777);
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept.
  const std::string base = file.substr(file.rfind('/') + 1);
  std::string to = std::string(kBadFolder) + "/" + base;
  // Earlier packets of the same name are not overwritten: after x.pkt come x.pkt.1, x.pkt.2 and so
  // on.
  for (int n = 1; Exists(to); ++n)
    to = std::string(kBadFolder) + "/" + base + "." + std::to_string(n);
  bool ours = false;
  for (const std::string& r : in.removals) ours |= r == file;
  std::string bytes, error;
  // A file not among the removals is copied and stays where it is. The copy also serves when the
  // rename fails, as it does between file systems.
  if (ours && ::rename(file.c_str(), to.c_str()) == 0) return;
  if (!ReadWhole(file, &bytes) || !door::ReplaceFile(to, bytes, &error))
    run->report->lines.push_back("Cannot keep " + file + " in " + kBadFolder + "/: " + error);
}

}  // namespace

bool Exchange(const FtnConfig& config, std::time_t now, ExchangeReport* report,
              std::string* error) {
  Run run{config, now, report, {}};
  door::FileLock lock;
  // An interrupted rebuild is finished or undone before the list is read. The lock is then held
  // until after the commit and the clearing, so what was loaded stays current.
  if (!bbs::RecoverListAtStart(error) || !bbs::LockList(door::LockKind::kExclusive, &lock, error))
    return false;
  std::vector<bbs::BbsRecord> records;
  std::vector<bbs::BoardState> states;
  std::vector<std::string> skipped;
  bool sound = true;
  if (!LoadList(&records, &sound, error) ||
      !bbs::ReadStates(bbs::StateTarget(), &states, error, &skipped))
    return false;
  if (!sound) {
    // Boards past the hole would look deleted: nothing is sent or merged.
    report->lines.push_back(
        "nothing sent or taken: List.dat is not sound; run bfolio-admin repair");
    return true;
  }
  for (const std::string& line : skipped) run.Note(Change::kRefuse, "share", 0, line);
  Directory d(std::move(records), std::move(states));
  for (const std::string& name : d.DropDeleted()) {
    ++report->dropped;
    run.Note(Change::kReceive, "sysop", 0, "dropped here " + name);
  }
  // Sending comes before taking, so the outgoing changes are worked out from the list as it stood
  // before this run's merges.
  Send(&d, &run);

  Inbound in;
  std::vector<std::string> bad;
  BusyFlag flag;
  bool busy = false, taken = false;
  // A folder held by someone else only postpones the taking; other failures to get the flag end
  // the run. With no inbound folder there is nothing to take, and the local changes are still
  // committed.
  if (Exists(config.inbound) && !flag.Acquire(config.inbound, config.address.point, &busy, error)) {
    if (!busy) return false;
    report->lines.push_back("nothing taken this time: " + *error);
  } else if (Exists(config.inbound)) {
    if (!Take(&d, &run, &in, &bad, error)) return false;
    taken = true;
  }
  if (!Commit(d, &run, error)) return false;
  if (taken) {
    // This must follow Commit, since until then the packets are the only copy of what was merged.
    // Refused ones are put aside before FinishInbound clears what was taken.
    for (const std::string& file : bad) KeepBad(file, in, &run);
    report->badPackets = static_cast<int>(bad.size());
    if (!FinishInbound(in, error)) return false;
  }
  flag.Release();
  lock.Release();
  std::string ignored;
  bbs::AppendLogs(run.log, &ignored);
  return true;
}

}  // namespace share
