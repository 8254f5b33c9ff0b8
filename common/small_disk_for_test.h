// Tests only: runs a test body on a small, nearly full disk. The body runs
// in a child process, in a mount namespace of its own, with a fresh tmpfs
// of the given size as its current directory; the disk is gone when the
// child ends. Where mounting is not allowed (no user namespaces, no root),
// the caller is told so and skips.
#ifndef BOARDFOLIO_COMMON_SMALL_DISK_FOR_TEST_H_
#define BOARDFOLIO_COMMON_SMALL_DISK_FOR_TEST_H_

#include <fcntl.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <functional>
#include <string>

namespace bbs {

inline constexpr int kNoSmallDisk = 77;

namespace small_disk_detail {

inline bool WriteText(const char* path, const std::string& text) {
  int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

// Root may mount in a namespace of its own; anyone else needs a user
// namespace in which he is root.
inline bool OwnMountNamespace() {
  if (::unshare(CLONE_NEWNS) == 0) return true;
  uid_t uid = ::getuid();
  gid_t gid = ::getgid();
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  WriteText("/proc/self/setgroups", "deny");
  return WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
         WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

}  // namespace small_disk_detail

// Fills the current directory's disk to the last page.
inline void FillDisk() {
  int fd = ::open("filler", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  static const char block[4096] = {};
  while (::write(fd, block, sizeof block) > 0) {
  }
  ::close(fd);
}

// The body's exit status (it returns 0 when its checks held), or
// kNoSmallDisk with *why when no disk could be mounted here.
inline int RunOnSmallDisk(long bytes, const std::function<int()>& body, std::string* why) {
  char pattern[] = "/tmp/bf_disk_XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return kNoSmallDisk;
  const std::string dir = pattern;
  std::fflush(nullptr);
  pid_t child = ::fork();
  if (child == 0) {
    using small_disk_detail::OwnMountNamespace;
    if (!OwnMountNamespace() || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("bfdisk", dir.c_str(), "tmpfs", 0, ("size=" + std::to_string(bytes)).c_str()) !=
            0 ||
        ::chdir(dir.c_str()) != 0)
      ::_exit(kNoSmallDisk);
    int status = 99;
    try {
      status = body();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "small disk: %s\n", e.what());
    }
    std::fflush(nullptr);
    ::_exit(status);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ::rmdir(dir.c_str());
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (code == kNoSmallDisk) *why = "a small tmpfs cannot be mounted here (no mount namespace)";
  return code;
}

}  // namespace bbs

#endif  // BOARDFOLIO_COMMON_SMALL_DISK_FOR_TEST_H_
