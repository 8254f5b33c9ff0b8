/*
 * Exercises FileLock on real files, mostly by letting one object hold a lock while a second one
 * tries for it with a short wait. Both can live in one process, because the lock belongs to the
 * open file description; a child process is used only where the holder has to die. The hang-up
 * tests share the process-wide flag and signal handlers of hangup.h, so they clear the flag before
 * they end. Time limits in the checks are loose upper bounds that tell an early end from a wait
 * that ran its full length.
 */
#include "door/file_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "door/hangup.h"

namespace door {
namespace {

using std::chrono::milliseconds;

class FileLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/bf_lock_XXXXXX";
    dir_ = mkdtemp(pattern);
    // Only the name is set here; the file itself is made by the first Acquire on it, or by the
    // test.
    list_ = dir_ + "/List.dat";
  }
  void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }
  // Comparing the inode behind a descriptor with the one behind a path shows whether the lock is
  // on the file the name leads to now.
  static ino_t Inode(int fd) {
    struct stat st;
    fstat(fd, &st);
    return st.st_ino;
  }
  static ino_t Inode(const std::string& path) {
    struct stat st;
    stat(path.c_str(), &st);
    return st.st_ino;
  }
  std::string dir_, list_;
};

TEST_F(FileLockTest, SharedLocksMeetExclusiveOnesWait) {
  struct Case {
    LockKind held, wanted;
    bool granted;
  } cases[] = {
      {LockKind::kShared, LockKind::kShared, true},
      {LockKind::kShared, LockKind::kExclusive, false},
      {LockKind::kExclusive, LockKind::kShared, false},
      {LockKind::kExclusive, LockKind::kExclusive, false},
  };
  for (const Case& c : cases) {
    FileLock first, second;
    std::string error;
    ASSERT_TRUE(first.Acquire(list_, c.held, &error)) << error;
    // A refused request waits its 30 ms and ends with nothing held, which the next check confirms
    // through Held().
    EXPECT_EQ(second.Acquire(list_, c.wanted, &error, milliseconds{30}), c.granted);
    EXPECT_EQ(second.Held(), c.granted);
    if (!c.granted) {
      EXPECT_EQ(error, list_ + " is in use by another node; try again in a moment");
      // The same request succeeds once the holder is gone, so the refusal came from the conflict
      // alone.
      first.Release();
      EXPECT_TRUE(second.Acquire(list_, c.wanted, &error, milliseconds{30})) << error;
    }
  }
}

TEST_F(FileLockTest, CreatesAMissingFileAndResolvesItsDosName) {
  std::ofstream(dir_ + "/End.Dat") << "END\r\n";
  FileLock lock;
  std::string error;
  ASSERT_TRUE(lock.Acquire(dir_ + "/END.DAT", LockKind::kExclusive, &error)) << error;
  EXPECT_EQ(Inode(lock.Descriptor()), Inode(dir_ + "/End.Dat"));
  // Using the same object again drops the lock on End.Dat first. The last Acquire below fails at
  // open, since a missing file is created but a missing directory is not.
  ASSERT_TRUE(lock.Acquire(dir_ + "/BFOLIO.LOG", LockKind::kExclusive, &error)) << error;
  EXPECT_EQ(access((dir_ + "/BFOLIO.LOG").c_str(), F_OK), 0);
  EXPECT_FALSE(lock.Acquire(dir_ + "/none/List.dat", LockKind::kShared, &error));
  EXPECT_EQ(error, "Cannot open " + dir_ + "/none/List.dat to lock it: No such file or directory");
}

TEST_F(FileLockTest, ADeadHolderReleasesTheLock) {
  // The child reports over this pipe once it has tried for the lock, so the parent does not test
  // the conflict before the lock is taken.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  if (child == 0) {
    FileLock lock;
    std::string error;
    char ok = lock.Acquire(list_, LockKind::kExclusive, &error) ? 'y' : 'n';
    (void)!write(ready[1], &ok, 1);
    // Keeps the child alive, and its lock held, until the parent kills it.
    pause();
    _exit(0);
  }
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');
  FileLock lock;
  std::string error;
  EXPECT_FALSE(lock.Acquire(list_, LockKind::kShared, &error, milliseconds{30}));
  kill(child, SIGKILL);
  // Waiting for the child to be reaped makes sure its descriptors are closed, and the lock with
  // them, before the retry.
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(lock.Acquire(list_, LockKind::kShared, &error, milliseconds{30})) << error;
  close(ready[0]);
  close(ready[1]);
}

// The rebuild replaces List.dat by rename under the exclusive lock; a node
// that waited meanwhile must end up locking the new file, not the old one.
TEST_F(FileLockTest, AWaiterLocksTheFileThatReplacedTheOneItWaitedFor) {
  FileLock writer;
  std::string error;
  ASSERT_TRUE(writer.Acquire(list_, LockKind::kExclusive, &error)) << error;
  FileLock reader;
  bool granted = false;
  std::thread waiting([&] {
    std::string readerError;
    granted = reader.Acquire(list_, LockKind::kShared, &readerError, milliseconds{3000});
  });
  // Gives the reader time to open the old file and block on it. The rename then happens under the
  // writer's lock, so the reader is granted the old inode at Release, finds that the name leads
  // elsewhere and locks again.
  std::this_thread::sleep_for(milliseconds{50});
  std::ofstream(dir_ + "/LIST.NEW") << "new";
  ASSERT_EQ(rename((dir_ + "/LIST.NEW").c_str(), list_.c_str()), 0);
  writer.Release();
  // The join comes before granted is read, so the two threads never touch it at the same time.
  waiting.join();
  ASSERT_TRUE(granted);
  EXPECT_EQ(Inode(reader.Descriptor()), Inode(list_));
}

TEST_F(FileLockTest, ALinkedFileIsLockedAtItsTarget) {
  std::string target = dir_ + "/shared.dat";
  std::ofstream(target) << "";
  ASSERT_EQ(symlink(target.c_str(), list_.c_str()), 0);
  FileLock viaLink, direct;
  std::string error;
  ASSERT_TRUE(viaLink.Acquire(list_, LockKind::kExclusive, &error)) << error;
  // Opening the target directly reaches the same inode as the link, so the two locks conflict.
  EXPECT_FALSE(direct.Acquire(target, LockKind::kShared, &error, milliseconds{20}));
}

TEST_F(FileLockTest, ChangeTurnsASharedLockExclusiveOnceOtherReadersLeave) {
  FileLock mine, other;
  std::string error;
  ASSERT_TRUE(mine.Acquire(list_, LockKind::kShared, &error));
  ASSERT_TRUE(other.Acquire(list_, LockKind::kShared, &error));
  // The other reader blocks the change. A failed fcntl leaves the existing lock as it was, so mine
  // stays a shared holder.
  EXPECT_FALSE(mine.Change(LockKind::kExclusive, &error, milliseconds{20}));
  EXPECT_TRUE(mine.Held());  // still holds its shared lock
  other.Release();
  EXPECT_TRUE(mine.Change(LockKind::kExclusive, &error, milliseconds{20})) << error;
  EXPECT_EQ(mine.Kind(), LockKind::kExclusive);
  EXPECT_FALSE(other.Acquire(list_, LockKind::kShared, &error, milliseconds{20}));
}

TEST_F(FileLockTest, AHangupEndsTheWaitAtOnce) {
  FileLock holder, waiter;
  std::string error;
  ASSERT_TRUE(holder.Acquire(list_, LockKind::kExclusive, &error));
  // The handler must be in place before the raise, since SIGHUP by default ends the process. The
  // flag is then already set when Acquire starts: its first try finds the lock busy, and the wait
  // gives up before it blocks.
  WatchHangup();
  raise(SIGHUP);
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(waiter.Acquire(list_, LockKind::kShared, &error, milliseconds{5000}));
  EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds{1000});
  EXPECT_EQ(error, "Gave up waiting for " + list_ + ": the line was hung up");
  // A flag left set would end the waits of later tests at once.
  ClearHangup();
}

int alarmsSeen = 0;
extern "C" void CountAlarm(int) {
  ++alarmsSeen;
}

// The wait blocks in the kernel under a timer of its own: it ends at its
// bound, not long after, and a SIGALRM handler the program had is back, with
// no tick of the wait's timer left to reach it.
TEST_F(FileLockTest, ABlockedWaitEndsAtItsBoundAndPutsSigalrmBack) {
  struct sigaction mine {
  }, before{}, after{};
  mine.sa_handler = CountAlarm;
  sigemptyset(&mine.sa_mask);
  ASSERT_EQ(sigaction(SIGALRM, &mine, &before), 0);
  alarmsSeen = 0;
  FileLock holder, waiter;
  std::string error;
  ASSERT_TRUE(holder.Acquire(list_, LockKind::kExclusive, &error));
  // The two bounds lie on either side of the 50 ms recheck. With 20 ms the first tick is cut down
  // to the time left; with 300 ms the wait is interrupted and resumed several times before it runs
  // out.
  for (milliseconds bound : {milliseconds{20}, milliseconds{300}}) {
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(waiter.Acquire(list_, LockKind::kShared, &error, bound));
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, bound - milliseconds{2});  // the bound is counted in whole ms
    EXPECT_LT(took, bound + milliseconds{500});
    EXPECT_EQ(error, list_ + " is in use by another node; try again in a moment");
  }
  // One call puts the earlier handler back and reports in after the one it replaced, which must be
  // CountAlarm again.
  sigaction(SIGALRM, &before, &after);
  EXPECT_EQ(after.sa_handler, &CountAlarm);
  EXPECT_EQ(alarmsSeen, 0);
}

// A hang-up arriving while the waiter is blocked in the kernel ends the
// wait at once; a holder letting go hands the lock over without a pause.
TEST_F(FileLockTest, ABlockedWaitEndsAtAHangupOrWhenTheHolderLetsGo) {
  WatchHangup();
  for (bool hangUp : {true, false}) {
    FileLock holder, waiter;
    std::string error;
    ASSERT_TRUE(holder.Acquire(list_, LockKind::kExclusive, &error));
    // The signal has to go to this thread, the one blocked in fcntl, so that the call returns
    // EINTR and the flag is looked at.
    pthread_t waiting = pthread_self();
    std::thread other([&] {
      std::this_thread::sleep_for(milliseconds{100});
      if (hangUp)
        pthread_kill(waiting, SIGHUP);
      else
        holder.Release();
    });
    auto start = std::chrono::steady_clock::now();
    bool granted = waiter.Acquire(list_, LockKind::kShared, &error, milliseconds{5000});
    auto took = std::chrono::steady_clock::now() - start;
    other.join();
    EXPECT_EQ(granted, !hangUp) << error;
    EXPECT_LT(took, milliseconds{1000});
    if (hangUp) {
      EXPECT_EQ(error, "Gave up waiting for " + list_ + ": the line was hung up");
    }
    // The handlers stay installed, so only the flag and the wake pipe need resetting before the
    // round in which the holder lets go.
    ClearHangup();
  }
}

}  // namespace
}  // namespace door
