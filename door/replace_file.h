// The door's one way to write a file others read: the new content goes to a
// temporary file beside the old one, reaches the disk, and is renamed over
// it, so that a reader (the host, the batch runner, the next program) finds
// the old file or the new one whole, never a cut or empty one.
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

// Replaces the file at `path` (a real path, not a DOS name) by `bytes`.
// A symbolic link is followed to the file it names, so the link stays; the
// new file keeps the old one's permission bits (a new one gets 0666 less the
// umask). False with "Cannot write <path>: <reason>" when a step fails; the
// old file is then left as it was.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string* error,
                 Keep keep = Keep::kDisk);

// Writes all of `bytes` to `fd`, going on after an interrupted write.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace door

#endif  // BOARDFOLIO_DOOR_REPLACE_FILE_H_
