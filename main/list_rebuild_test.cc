/*
 * Runs whole deletes and start-up repairs on real files and checks the directory they leave. Names
 * tie the checks together: board B7 gets the advertisement text "screen of B7", so after a
 * renumbering Look reads the directory back and ExpectPaired can tell whether a file still stands
 * at its board's number. Some tests let the delete finish, on damaged, very long or linked lists;
 * others stop it early by a hangup or a full disk. The recovery tests write a journal by hand, and
 * the last test kills a child process at random moments.
 */
#include "main/list_rebuild.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "common/list_file.h"
#include "common/list_journal.h"
#include "common/list_lock.h"
#include "common/small_disk_for_test.h"
#include "door/hangup.h"
#include "main/delete_board.h"
#include "main/temp_door_dir.h"

namespace bfmain {
namespace {

using bbs::BbsRecord;

// A name of blanks only gives an empty string: find_last_not_of returns npos, and npos + 1 wraps
// to 0.
std::string Trimmed(const BbsRecord& r) {
  std::string s = r.BbsName.str();
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

BbsRecord Named(const std::string& name, int number) {
  return TempDoorDir::Board(number, name);
}

// Copies the records as they lie in memory. This measures with sizeof(BbsRecord) and Records with
// kRecordSize, so the two undo each other only while these are equal.
std::string Bytes(const std::vector<BbsRecord>& records) {
  return std::string(reinterpret_cast<const char*>(records.data()),
                     records.size() * sizeof(BbsRecord));
}

// The division drops a trailing part record, so a test that cares about one must check the file's
// size as well. The empty case is kept from memcpy, which must not be given a null pointer.
std::vector<BbsRecord> Records(const std::string& bytes) {
  std::vector<BbsRecord> out(bytes.size() / bbs::kRecordSize);
  if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * bbs::kRecordSize);
  return out;
}

std::string Screen(const std::string& board) {
  return "screen of " + board;
}

// The door directory as the checks see it: board names in list order, and
// what each advertisement file holds.
struct DoorView {
  std::vector<std::string> names;
  std::map<std::string, std::string> adverts;  // file name -> text
  bool numbersArePositions = true;
};

DoorView Look() {
  DoorView view;
  std::vector<BbsRecord> list = Records(TempDoorDir::ReadFile("List.dat"));
  for (std::size_t i = 0; i < list.size(); ++i) {
    view.names.push_back(Trimmed(list[i]));
    // The position is cut to 16 bits like the field it is compared with: 65,535 becomes -1 and
    // 65,536 becomes 0.
    if (list[i].RecordNumber != static_cast<std::int16_t>(i + 1)) view.numbersArePositions = false;
  }
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    std::string name = entry.path().filename().string();
    // Both spellings are taken and kept as found, so a leftover ad_2 would show beside a new AD_2.
    if (name.rfind("AD_", 0) == 0 || name.rfind("ad_", 0) == 0)
      view.adverts[name] = TempDoorDir::ReadFile(name);
  }
  return view;
}

// A list of boards "B1".."Bn", each with an advertisement naming it.
void AdvertisedBoards(int n) {
  std::vector<BbsRecord> boards;
  for (int i = 1; i <= n; ++i) {
    boards.push_back(Named("B" + std::to_string(i), i));
    boards.back().HasAdvert = 1;
    TempDoorDir::WriteFile(bbs::AdvertName(i), Screen("B" + std::to_string(i)));
  }
  TempDoorDir::WriteFile("List.dat", Bytes(boards));
}

// Every board is at its own number and every advertisement names the board
// now at that number.
void ExpectPaired(const DoorView& view) {
  EXPECT_TRUE(view.numbersArePositions);
  for (const auto& [file, text] : view.adverts) {
    // The digits follow the three characters of the prefix, and positions count from 1: AD_3 is
    // compared with names[2]. The ASSERT keeps a number past the list's end from being used as an
    // index.
    long n = std::stol(file.substr(3));
    ASSERT_LE(n, static_cast<long>(view.names.size())) << file << " outlived its board";
    EXPECT_EQ(text, Screen(view.names[n - 1])) << file;
  }
}

bool Delete(long position, std::string* message = nullptr) {
  std::string error;
  bool ok = DeleteAt(position, &error);
  if (message) *message = error;
  return ok;
}

// Damaged lists: nothing after an empty record, a zeroed number, a part
// record or the 16-bit wrap is lost, and the files follow their boards.
TEST(RebuildList, KeepsEveryBoardOfADamagedList) {
  BbsRecord empty{};
  // It has a name, yet at this low position the number 0 alone makes it an empty slot, to be
  // dropped like the zeroed record above.
  BbsRecord zeroNumber = Named("Zeroed", 0);
  struct Case {
    const char* what;
    std::vector<BbsRecord> list;
    std::string tail;  // bytes after the whole records
    std::map<std::string, std::string> files;
    long deleted;
    std::vector<std::string> names;
    std::map<std::string, std::string> adverts;
  } cases[] = {
      {"empty record mid-list",
       {Named("A", 1), empty, Named("B", 3), Named("C", 4)},
       "",
       {{"AD_2", "orphan"}, {"AD_3", Screen("B")}},
       1,
       {"B", "C"},
       {{"AD_1", Screen("B")}}},
      {"a record numbered 0 that holds bytes",
       {Named("A", 1), Named("B", 2), zeroNumber, Named("C", 4)},
       "",
       {{"AD_3", "orphan"}, {"AD_4", Screen("C")}},
       2,
       {"A", "C"},
       {{"AD_2", Screen("C")}}},
      {"a trailing part record",
       {Named("A", 1), Named("B", 2)},
       Bytes({Named("Part", 3)}).substr(0, 400),
       {{"AD_3", Screen("Part")}},
       1,
       {"B", "Part"},
       {{"AD_2", Screen("Part")}}},
      {"files follow their boards whatever HasAdvert says; the deleted one's goes",
       {Named("A", 1), Named("B", 2), Named("C", 3)},
       "",
       {{"AD_1", Screen("A")}, {"ad_2", "deleted"}, {"AD_3", Screen("C")}, {"AD_9", "beyond"}},
       2,
       {"A", "C"},
       {{"AD_1", Screen("A")}, {"AD_2", Screen("C")}, {"AD_9", "beyond"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDoorDir dir;
    TempDoorDir::WriteFile("List.dat", Bytes(c.list) + c.tail);
    for (const auto& [name, text] : c.files) TempDoorDir::WriteFile(name, text);
    std::string message;
    // In the first case A is deleted and the slot at 2 dropped, so B goes from 3 to 1 and C from 4
    // to 2. AD_3 becomes AD_1, and the orphan AD_2 goes with its slot.
    ASSERT_TRUE(Delete(c.deleted, &message)) << message;
    DoorView view = Look();
    EXPECT_EQ(view.names, c.names);
    EXPECT_TRUE(view.numbersArePositions);
    // AD_9 lies past the three boards of its list and has to stay untouched, while ad_2 counts as
    // the deleted board's file in spite of its lower case.
    EXPECT_EQ(view.adverts, c.adverts);
    // The part record went in with 400 bytes and must come out filled to a whole one. Records
    // would not notice a short tail, but the size does.
    EXPECT_EQ(TempDoorDir::ReadFile("List.dat").size(), c.names.size() * bbs::kRecordSize);
    EXPECT_FALSE(TempDoorDir::Exists(bbs::kJournalName));
  }
}

TEST(RebuildList, KeepsTheBoardsPastTheSixteenBitWrap) {
  TempDoorDir dir;
  const long kBoards = 65540;
  {
    // The enclosing braces close the stream, so that the whole list is written out before the
    // delete reads it.
    std::ofstream out("List.dat", std::ios::binary);
    for (long i = 1; i <= kBoards; ++i) {
      BbsRecord r = Named("B" + std::to_string(i), static_cast<int>(i));  // wraps to 0 at 65,536
      out.write(reinterpret_cast<const char*>(&r), sizeof r);
    }
  }
  ASSERT_TRUE(Delete(1));
  std::vector<BbsRecord> list = Records(TempDoorDir::ReadFile("List.dat"));
  ASSERT_EQ(list.size(), static_cast<std::size_t>(kBoards - 1));
  // Index 65534 is position 65,535, where the board from 65,536 lands once board 1 is gone. A walk
  // that took its number 0 for the end of the list would lose it and the four boards after it.
  EXPECT_EQ(Trimmed(list[65534]), "B65536");  // numbered 0 in the old list
  EXPECT_EQ(list[65534].RecordNumber, -1);    // position 65,535 in 16 bits
  EXPECT_EQ(Trimmed(list.back()), "B65540");
}

TEST(RebuildList, ReplacesALinkedListsTargetAndKeepsTheLink) {
  TempDoorDir dir;
  std::filesystem::create_directory("shared");
  TempDoorDir::WriteFile("shared/master.dat", Bytes({Named("A", 1), Named("B", 2)}));
  std::filesystem::create_symlink("shared/master.dat", "List.dat");
  ASSERT_TRUE(Delete(1));
  // A rename onto List.dat itself would put a plain file where the link was and leave
  // shared/master.dat holding the old list.
  EXPECT_TRUE(std::filesystem::is_symlink("List.dat"));
  EXPECT_EQ(Look().names, std::vector<std::string>{"B"});
  EXPECT_EQ(Records(TempDoorDir::ReadFile(kBackupName)).size(), 2u);
  EXPECT_FALSE(TempDoorDir::Exists("shared/LIST.NEW"));
}

TEST(RebuildList, AHangupBeforeTheNewListIsInPlaceChangesNothing) {
  TempDoorDir dir;
  AdvertisedBoards(3);
  const std::string before = TempDoorDir::ReadFile("List.dat");
  // The watch must be set before the signal is raised, or SIGTERM would end the test program.
  // Three boards never reach the copy's own hangup test, made at each 1024th record, so the hangup
  // has to be noticed elsewhere before the commit.
  door::WatchHangup();
  raise(SIGTERM);
  std::string message;
  EXPECT_FALSE(Delete(1, &message));
  // The signal's mark would otherwise outlast this test and stop later deletes in the same
  // process.
  door::ClearHangup();
  EXPECT_EQ(message, "The list was not rebuilt; List.dat is unchanged: the line was hung up");
  EXPECT_EQ(TempDoorDir::ReadFile("List.dat"), before);
  EXPECT_EQ(Look().adverts.size(), 3u);
  EXPECT_FALSE(TempDoorDir::Exists(bbs::kJournalName));
  EXPECT_FALSE(TempDoorDir::Exists(kRebuildName));
}

// A full disk before the new list is in place (while it is written, or
// when the journal is) leaves the old list and every file as they were.
TEST(RebuildList, AFullDiskChangesNothingAndSaysSo) {
  const int kBoards = 200;
  // Sizes the second amount of free space: the division rounds down to whole 4096-byte pages and
  // the 1 adds the last, part-filled one. The new list then fits and a later write has to fail,
  // while with 8 KB the 199 records themselves do not fit.
  const long kNewListPages = (kBoards - 1) * bbs::kRecordSize / 4096 + 1;
  for (long freeBytes : {8 * 1024L, kNewListPages * 4096}) {
    SCOPED_TRACE(freeBytes);
    std::string why;
    int status = bbs::RunOnSmallDisk(
        2048 * 1024,
        [&] {
          // The checks in here report by return value, a different one for each: 1 the delete went
          // through, 2 a wrong message, 3 a changed list, 4 changed advertisements, 5 a file left
          // over.
          AdvertisedBoards(kBoards);
          const std::string before = TempDoorDir::ReadFile("List.dat");
          bbs::FillDisk();
          // The boards are already on the disk when it is filled, so shrinking the filler sets how
          // much room the delete alone gets.
          std::filesystem::resize_file("filler", std::filesystem::file_size("filler") - freeBytes);
          std::string message;
          if (Delete(1, &message)) {
            std::fprintf(stderr, "deleted with %ld bytes free\n", freeBytes);
            return 1;
          }
          const std::string expected =
              "The list was not rebuilt; List.dat is unchanged: Cannot write";
          if (message.rfind(expected, 0) != 0) {
            std::fprintf(stderr, "message: %s\n", message.c_str());
            return 2;
          }
          if (TempDoorDir::ReadFile("List.dat") != before) return 3;
          DoorView view = Look();
          if (view.adverts.size() != kBoards || view.adverts["AD_1"] != Screen("B1")) return 4;
          for (const char* gone : {"LIST.NEW", "LIST.OLD", "LIST.JNL"}) {
            if (TempDoorDir::Exists(gone)) {
              std::fprintf(stderr, "%s left: %s\n", gone, message.c_str());
              return 5;
            }
          }
          return 0;
        },
        &why);
    if (status == bbs::kNoSmallDisk) GTEST_SKIP() << why;
    EXPECT_EQ(status, 0);
  }
}

// A rebuild cut short after its new list went into place: the next start
// makes the moves not yet made, and only those.
TEST(RecoverRebuild, FinishesTheMovesACutShortRebuildLeft) {
  // Old list A..F with files for B, C, D and F; A is deleted.
  struct Case {
    // Serves only as the label in a failure's trace; the state the recovery meets is made from
    // `files`.
    int movesDone;
    std::map<std::string, std::string> files;  // as the cut left them
  } cases[] = {
      {0,
       {{"AD_1", Screen("A")},
        {"AD_2", Screen("B")},
        {"AD_3", Screen("C")},
        {"AD_4", Screen("D")},
        {"AD_6", Screen("F")}}},
      {0,
       {{"AD_2", Screen("B")},
        {"AD_3", Screen("C")},
        {"AD_4", Screen("D")},
        {"AD_6", Screen("F")}}},  // the removal made, no move yet
      {1,
       {{"AD_1", Screen("B")},
        {"AD_3", Screen("C")},
        {"AD_4", Screen("D")},
        {"AD_6", Screen("F")}}},
      {3,
       {{"AD_1", Screen("B")},
        {"AD_2", Screen("C")},
        {"AD_3", Screen("D")},
        {"AD_6", Screen("F")}}},
      {4,
       {{"AD_1", Screen("B")},
        {"AD_2", Screen("C")},
        {"AD_3", Screen("D")},
        {"AD_5", Screen("F")}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.movesDone);
    TempDoorDir dir;
    TempDoorDir::WriteFile("List.dat", Bytes({Named("B", 1), Named("C", 2), Named("D", 3),
                                              Named("E", 4), Named("F", 5)}));
    for (const auto& [name, text] : c.files) TempDoorDir::WriteFile(name, text);
    struct stat st;
    ASSERT_EQ(stat("List.dat", &st), 0);
    bbs::RebuildJournal journal;
    journal.listPath = "List.dat";
    journal.newPath = "LIST.NEW";
    // The journal knows the new list by device and inode. Here they are those of List.dat, which
    // means the rename has been made and the recovery must go forward.
    journal.newDevice = st.st_dev;
    journal.newInode = st.st_ino;
    journal.deleted = 1;
    journal.removals = {"AD_1"};
    // The first entry stands for three files from AD_2 on, each going down by 1, so AD_2 to AD_4
    // become AD_1 to AD_3. The second takes AD_6 to AD_5. Board E has no file, hence the break
    // between them.
    journal.moves = {{2, 3, 1, ""}, {6, 1, 1, ""}};
    std::string error;
    ASSERT_TRUE(bbs::WriteJournal(journal, &error)) << error;
    ASSERT_TRUE(bbs::RecoverListAtStart(&error)) << error;
    DoorView view = Look();
    ExpectPaired(view);
    // Once the first move is made, AD_1 is B's screen although the journal still lists AD_1 for
    // removal. Removing it again would leave three files, which ExpectPaired alone would let pass.
    EXPECT_EQ(view.adverts.size(), 4u);
    EXPECT_FALSE(TempDoorDir::Exists(bbs::kJournalName));
  }
}

TEST(RecoverRebuild, UndoesARebuildCutShortBeforeItsNewListWentIntoPlace) {
  TempDoorDir dir;
  AdvertisedBoards(3);
  const std::string before = TempDoorDir::ReadFile("List.dat");
  TempDoorDir::WriteFile("LIST.NEW", Bytes({Named("B2", 1), Named("B3", 2)}));
  ASSERT_EQ(link("List.dat", "LIST.OLD"), 0);
  struct stat st;
  ASSERT_EQ(stat("LIST.NEW", &st), 0);
  // The device and inode are those of LIST.NEW, still under its own name, so the rename was never
  // made and the recovery must go back.
  bbs::RebuildJournal journal{"List.dat",      "LIST.NEW", st.st_dev, st.st_ino, 1, {"AD_1"},
                              {{2, 2, 1, ""}}, "",         "",        0,         0};
  std::string error;
  ASSERT_TRUE(bbs::WriteJournal(journal, &error)) << error;
  door::FileLock reader;
  // Taking the lock, even shared, is what sets off the undoing here; RecoverListAtStart is not
  // called.
  ASSERT_TRUE(bbs::LockList(door::LockKind::kShared, &reader, &error)) << error;
  EXPECT_EQ(TempDoorDir::ReadFile("List.dat"), before);
  EXPECT_EQ(Look().adverts.size(), 3u);
  ExpectPaired(Look());
  for (const char* gone : {"LIST.NEW", "LIST.OLD", "LIST.JNL"})
    EXPECT_FALSE(TempDoorDir::Exists(gone)) << gone;
}

TEST(RecoverRebuild, LeavesAJournalItCannotReadAndSaysSo) {
  TempDoorDir dir;
  TempDoorDir::WriteFile("LIST.JNL", "BFOLIO REBUILD 1\nlist List.dat\n");
  door::FileLock lock;
  std::string error;
  // The journal breaks off after its second line, so it cannot tell which moves remain. Even a
  // reader is then refused the lock, and the lock object is left not held.
  EXPECT_FALSE(bbs::LockList(door::LockKind::kShared, &lock, &error));
  EXPECT_EQ(error, "LIST.JNL is not a rebuild journal (at \"end\")");
  EXPECT_FALSE(lock.Held());
}

// kill -9 at random moments of a delete of a few thousand advertised
// boards; after the next start the directory holds the old list with every
// file where it was, or the new one with every file moved.
TEST(RebuildList, SurvivesAKillAtAnyMoment) {
  const int kBoards = 3000;
  const int kKills = 24;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));  // the kill moments, to run them again
  std::mt19937 random(seed);
  auto run = [&](long deleted) {
    pid_t child = fork();
    if (child == 0) {
      std::string error;
      // _exit keeps the child from going on into the rest of the test, and from running the exit
      // handlers and writing out the buffered output it got from its parent.
      _exit(DeleteAt(deleted, &error) ? 0 : 1);
    }
    return child;
  };
  // How long one delete takes here, to spread the kills over it.
  std::chrono::microseconds span;
  {
    TempDoorDir dir;
    AdvertisedBoards(kBoards);
    auto start = std::chrono::steady_clock::now();
    pid_t child = run(1);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(status, 0);
    span = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start);
  }
  int oldSeen = 0, newSeen = 0, journalsLeft = 0;
  for (int k = 0; k < kKills; ++k) {
    TempDoorDir dir;
    AdvertisedBoards(kBoards);
    // Deleting among the first 100 makes at least 2,900 boards and their files move, which gives
    // the kills a long stretch of moves to fall into.
    long deleted = 1 + static_cast<long>(random() % 100);
    pid_t child = run(deleted);
    // Half the kills fall early, where the new list is still being built.
    std::uniform_int_distribution<long> when(0, span.count() * (k % 2 ? 11 : 2) / 10);
    // Odd turns wait up to 11/10 of the measured time and even ones up to 2/10: for a span of
    // 50,000 microseconds, up to 55,000 or 10,000. The tenth beyond the span lets some deletes
    // finish.
    usleep(static_cast<useconds_t>(when(random)));
    // A child that has already ended keeps its process number until waitpid, so the signal cannot
    // hit another process. The wait also makes sure the child is gone before the recovery starts.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    if (TempDoorDir::Exists(bbs::kJournalName)) ++journalsLeft;
    std::string error;
    ASSERT_TRUE(bbs::RecoverListAtStart(&error)) << error;
    DoorView view = Look();
    ExpectPaired(view);
    ASSERT_EQ(view.adverts.size(), view.names.size());  // every board kept its screen
    if (view.names.size() == static_cast<std::size_t>(kBoards)) {
      ++oldSeen;
    } else {
      ASSERT_EQ(view.names.size(), static_cast<std::size_t>(kBoards - 1));
      EXPECT_EQ(std::count(view.names.begin(), view.names.end(), "B" + std::to_string(deleted)), 0);
      std::vector<BbsRecord> backup = Records(TempDoorDir::ReadFile(kBackupName));
      ASSERT_EQ(backup.size(), static_cast<std::size_t>(kBoards));
      EXPECT_EQ(Trimmed(backup[deleted - 1]), "DELETED RECORD");
      ++newSeen;
    }
    for (const char* gone : {"LIST.NEW", "LIST.OLD", "LIST.JNL", "LISTJNL.NEW"})
      ASSERT_FALSE(TempDoorDir::Exists(gone)) << gone << " after kill " << k;
  }
  // The counts are recorded and not asserted, since random moments may leave any one of them at 0.
  RecordProperty("old_lists", oldSeen);
  RecordProperty("new_lists", newSeen);
  RecordProperty("journals_left", journalsLeft);
}

}  // namespace
}  // namespace bfmain
