// The door's one way to write a file others read: the new content goes to a
// temporary file beside the old one, reaches the disk, and is renamed over
// it, so that a reader (the host, the batch runner, the next program) finds
// the old file or the new one whole, never a cut or empty one.
//
// The files the door makes for itself (the hand-off files, the list
// exports, the log, the screen save, the advertisements, the journal) are
// never reached through a symbolic link: one that stands in such a file's
// place was put there by someone else, so the write is refused with an
// error naming it, and the file the link points to is left untouched.
// Only a file the sysop or the host names (the drop file, an output file
// given on bfolio-admin's command line) is written through a link of his.
#ifndef BOARDFOLIO_DOOR_REPLACE_FILE_H_
#define BOARDFOLIO_DOOR_REPLACE_FILE_H_

#include <string>
#include <string_view>

namespace door {

// How far the new content goes before the rename. kDisk: to the disk, for
// files that must outlive a stop of the machine (the list's journal, an
// advertisement, a backup). kCall: to the file system only, for files that
// matter while the call lasts (the hand-off files, the drop file); a
// reader still finds the old file or the new one whole, a stopped machine
// ends the call anyway, and no wait for the disk holds up a hand-off.
enum class Keep { kDisk, kCall };

enum class Links {
  kRefuse,  // a symbolic link at the path is an error; nothing is written
  kFollow,  // the file the link names is replaced, and the link stays
};

// Replaces the file at `path` (a real path, not a DOS name) by `bytes`. The
// new file keeps the old one's permission bits (a new one gets 0666 less
// the umask). False with "Cannot write <path>: <reason>" when a step fails;
// the old file is then left as it was. With Links::kRefuse the reason for a
// link is "it is a symbolic link".
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string* error,
                 Keep keep = Keep::kDisk, Links links = Links::kRefuse);

// The same for content made in parts, as an export of many boards makes
// it, so that no part waits in memory for the rest: each part goes to the
// temporary file as it comes, and Commit puts the whole in place. A
// replacement given up before its Commit (a failed step, or destroyed
// without one) leaves the old file as it was and no temporary file.
class FileReplacement {
 public:
  FileReplacement() = default;
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Begins the replacement of the file at `path`, with ReplaceFile's
  // rules and messages.
  bool Open(const std::string& path, std::string* error, Keep keep = Keep::kDisk,
            Links links = Links::kRefuse);
  bool Write(std::string_view bytes, std::string* error);
  bool Commit(std::string* error);

 private:
  bool GiveUp(int savedErrno, std::string* error);

  std::string path_, target_, temp_;
  int fd_ = -1;
  Keep keep_ = Keep::kDisk;
};

// open(2) of a file the door writes in place (the log it appends to, a file
// it creates and fills): `flags` as for open, with O_NOFOLLOW and O_CLOEXEC
// added, new files 0666 less the umask. -1 with the same messages as
// ReplaceFile when it cannot be opened.
int OpenOwnFile(const std::string& path, int flags, std::string* error);

// Writes all of `bytes` to `fd`, going on after an interrupted write.
bool WriteAll(int fd, std::string_view bytes);

// True when `path` is a regular file, not reached through a symbolic link,
// holding exactly `bytes` (meant for small files). A writer that finds its
// file already so leaves it: replacing it would show a reader nothing new,
// and on ext4 a rename over a file costs the old file's release, most of a
// millisecond on a busy disk.
bool FileHolds(const std::string& path, std::string_view bytes);

}  // namespace door

#endif  // BOARDFOLIO_DOOR_REPLACE_FILE_H_
