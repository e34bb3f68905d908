// The lock of an autosave: held while its holder lives, free once no living
// process holds it, whatever its file holds.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "FileLock.h"

namespace {

// Each test gets its own folder, so a lock file left by one test is never met by another. Name
// only builds the path and makes nothing.
class FileLockFixture : public testing::Test {
 protected:
  std::string Name() const { return dir.filePath(QStringLiteral("autosave.lock")).toStdString(); }
  // Empty also when the file is missing or cannot be opened, so only a check for expected bytes
  // proves that the file is there.
  QByteArray Contents() const {
    QFile file(QString::fromStdString(Name()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  QTemporaryDir dir;
};

TEST_F(FileLockFixture, ALivingHolderKeepsItUntilItLetsGo) {
  TFileLock first;
  ASSERT_TRUE(first.TryLock(Name()));
  EXPECT_TRUE(Contents().startsWith(QByteArray::number(::getpid()) + "\n")) << "names its holder";
  TFileLock second;
  EXPECT_FALSE(second.TryLock(Name()));
  EXPECT_FALSE(second.Lock(Name(), std::chrono::milliseconds(50))) << "waits, then gives up";
  first.Unlock();
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Name()))) << "removed when let go";
  EXPECT_TRUE(second.TryLock(Name()));
}

TEST_F(FileLockFixture, AKilledHoldersLockIsTakenOver) {
  // The pipe orders the two processes: the child sends one byte after its attempt to lock, and the
  // parent's read waits for it.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Made after the fork, so the lock belongs to the child alone. The child then sleeps in pause
    // until it is killed, and no destructor gets to let the lock go.
    TFileLock held;
    const char done = held.TryLock(Name()) ? 'y' : 'n';
    [[maybe_unused]] const ssize_t told = ::write(ready[1], &done, 1);
    ::pause();
    ::_exit(0);
  }
  char done = 0;
  ASSERT_EQ(::read(ready[0], &done, 1), 1);
  ASSERT_EQ(done, 'y');
  TFileLock mine;
  EXPECT_FALSE(mine.TryLock(Name())) << "its holder runs";
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  // SIGKILL runs no cleanup, so the child's pid is still in the file. waitpid has returned by now,
  // so the child is certainly gone before the lock is tried again.
  EXPECT_TRUE(Contents().startsWith(QByteArray::number(child) + "\n")) << "the file stays behind";
  EXPECT_TRUE(mine.TryLock(Name()));
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST_F(FileLockFixture, ALockNoLivingProcessHoldsIsFreeWhateverItsFileHolds) {
  // The garbage is given with its length, 17, because it begins with a null byte; taken as a C
  // string it would be empty and repeat the first case.
  const struct {
    const char* name;
    QByteArray contents;
  } cases[] = {
      {"empty", {}},
      {"garbage", QByteArray("\x00\xff\x13 not a lock\n\n\n", 17)},
      // A running process (this one) named in QLockFile's way, but not
      // holding the file: the name alone holds nothing.
      {"a running pid", QByteArray::number(::getpid()) + "\ntest_platform_ui\nlocalhost\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile file(QString::fromStdString(Name()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.contents);
    file.close();
    TFileLock lock;
    EXPECT_TRUE(lock.TryLock(Name()));
  }
}

TEST_F(FileLockFixture, QLockFileAndItSeeEachOthersLocks) {
  {
    // The inner block lets this lock go before QLockFile tries for the same name below. Both sides
    // try without waiting, so a refusal shows at once.
    TFileLock mine;
    ASSERT_TRUE(mine.TryLock(Name()));
    QLockFile theirs(QString::fromStdString(Name()));
    EXPECT_FALSE(theirs.tryLock(0));
  }
  QLockFile theirs(QString::fromStdString(Name()));
  ASSERT_TRUE(theirs.tryLock(0));
  TFileLock mine;
  EXPECT_FALSE(mine.TryLock(Name()));
}

TEST_F(FileLockFixture, NothingButAFileCanBeALock) {
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("autosave.lock")));
  TFileLock lock;
  EXPECT_FALSE(lock.TryLock(Name()));
  // A Lock that took the folder for a lock held by someone would stall the test for these ten
  // minutes.
  EXPECT_FALSE(lock.Lock(Name(), std::chrono::minutes(10))) << "without waiting for a holder";
}

}  // namespace
