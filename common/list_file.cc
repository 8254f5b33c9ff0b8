// List.dat through one stdio stream with a large buffer: a sequential walk
// neither seeks nor makes a system call per record.
#include "common/list_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "door/dos_name.h"
#include "door/replace_file.h"

namespace bbs {
namespace {

// Holds 87 whole records of 746 bytes, so a sequential walk makes one read call for about that
// many records.
constexpr std::size_t kBufferSize = 64 * 1024;
// Keeps n * kRecordSize, the end of record n, within a long, so neither an offset nor the position
// after a transfer can overflow.
constexpr long kMaxRecord = LONG_MAX / kRecordSize;

bool CheckNumber(long n, std::string* error) {
  if (n >= 1 && n <= kMaxRecord) return true;
  *error = "Bad record number " + std::to_string(n);
  return false;
}

const char* KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return nullptr;
}

bool Refuse(const std::string& path, mode_t mode, std::string* error) {
  const char* kind = KindOf(mode);
  *error = path + " is " + (kind ? std::string(kind) + ", not " : std::string("not ")) +
           "a regular file";
  return false;
}

}  // namespace

// stat follows links, so a link is judged by what it leads to. A name that cannot be examined
// passes, which leaves the open to create the file or report the error.
bool CheckListFile(const std::string& dosName, std::string* error) {
  const std::string path = door::ResolveName(dosName);
  struct stat st;
  // A directory fails to open as it always has, with its own message.
  if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) return true;
  return Refuse(path, st.st_mode, error);
}

ListFile::~ListFile() {
  Close();
}

bool ListFile::Open(const std::string& dosName, std::string* error) {
  Close();
  path_ = door::ResolveName(dosName);
  if (!CheckListFile(path_, error)) return false;
  // Not held up by a FIFO put there meanwhile: the check below refuses it.
  int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return Failed("open", error);
  struct stat st {};
  // The descriptor itself is examined, since the name may by now lead to another file than the one
  // CheckListFile saw. O_NONBLOCK was wanted only for the open, so it is taken off again here.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return Refuse(path_, st.st_mode, error);
  }
  return Attach(fd, error);
}

bool ListFile::Create(const std::string& path, std::string* error) {
  Close();
  path_ = path;
  int fd = door::OpenOwnFile(path_, O_RDWR | O_CREAT | O_TRUNC, error);
  return fd >= 0 && Attach(fd, error);
}

// Takes over fd: it is closed here if no stream can be made, and by Close after that.
bool ListFile::Attach(int fd, std::string* error) {
  file_ = ::fdopen(fd, "r+b");
  if (file_ == nullptr) {
    // close may change errno, which Failed turns into the message.
    int saved = errno;
    ::close(fd);
    errno = saved;
    return Failed("open", error);
  }
  if (!buffer_) buffer_ = std::make_unique<char[]>(kBufferSize);
  // setvbuf has to come before the first transfer on the stream. The buffer is kept for the next
  // open.
  std::setvbuf(file_, buffer_.get(), _IOFBF, kBufferSize);
  position_ = 0;
  writing_ = false;
  writtenEnd_ = 0;
  return true;
}

long ListFile::Length() const {
  if (file_ == nullptr) return 0;
  struct stat st;
  long length = 0;
  if (::fstat(::fileno(file_), &st) == 0) length = static_cast<long>(st.st_size);
  // fstat does not see records still in the stream's buffer. After three writes to a new file it
  // may give 0 while writtenEnd_ is 2238, so the count is 3.
  return writtenEnd_ > length ? writtenEnd_ : length;
}

double ListFile::RecordCount() const {
  return static_cast<double>(Length()) / kRecordSize;
}

long ListFile::LastRecord() const {
  // A length of 752 gives (752 + 745) / 746 = 2: the six bytes past record 1 count as record 2.
  return (Length() + kRecordSize - 1) / kRecordSize;
}

bool ListFile::Read(long n, BbsRecord* record, std::string* error) {
  if (!CheckNumber(n, error) || !CheckOpen(error)) {
    record->Clear();
    return false;
  }
  long offset = (n - 1) * kRecordSize;
  if (!SeekFor(offset, false, error)) {
    record->Clear();
    return false;
  }
  auto* bytes = reinterpret_cast<char*>(record);
  std::size_t got = ::fread_unlocked(bytes, 1, kRecordSize, file_);
  // After a full record this is the start of the next one, so the next sequential read needs no
  // seek.
  position_ = offset + static_cast<long>(got);
  if (got < static_cast<std::size_t>(kRecordSize)) {
    // Past the end is not an error: the rest of the record reads as zeros.
    std::memset(bytes + got, 0, kRecordSize - got);
    if (std::ferror(file_)) {
      position_ = -1;
      return Failed("read", error);
    }
    // Clears the end-of-file mark, so that records written later can still be read through this
    // stream.
    std::clearerr(file_);
  }
  return true;
}

bool ListFile::ReadRun(long n, BbsRecord* records, long count, long* got, std::string* error) {
  *got = 0;
  if (!CheckNumber(n, error) || !CheckOpen(error)) return false;
  // Records still in the stream's buffer reach the file first.
  if (writing_ && std::fflush(file_) != 0) return Failed("write", error);
  auto* bytes = reinterpret_cast<char*>(records);
  const std::size_t want = static_cast<std::size_t>(count) * kRecordSize;
  const off_t offset = static_cast<off_t>(n - 1) * kRecordSize;
  std::size_t done = 0;
  while (done < want) {
    const ssize_t r =
        ::pread(::fileno(file_), bytes + done, want - done, offset + static_cast<off_t>(done));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return Failed("read", error);
    if (r == 0) break;
    done += static_cast<std::size_t>(r);
  }
  // If the file ends 6 bytes into the second record wanted, done is 752 and whole is 2: 740 bytes
  // are zeroed and *got is 2. Records after that are left untouched.
  const std::size_t whole = (done + kRecordSize - 1) / kRecordSize;
  std::memset(bytes + done, 0, whole * kRecordSize - done);
  *got = static_cast<long>(whole);
  return true;
}

bool ListFile::Write(long n, const BbsRecord& record, std::string* error) {
  if (!CheckNumber(n, error) || !CheckOpen(error)) return false;
  long offset = (n - 1) * kRecordSize;
  if (!SeekFor(offset, true, error)) return false;
  if (::fwrite_unlocked(&record, 1, kRecordSize, file_) != static_cast<std::size_t>(kRecordSize)) {
    position_ = -1;
    return Failed("write", error);
  }
  position_ = offset + kRecordSize;
  if (position_ > writtenEnd_) writtenEnd_ = position_;
  return true;
}

bool ListFile::WriteRun(long n, const BbsRecord* records, long count, std::string* error) {
  if (!CheckNumber(n, error) || !CheckOpen(error)) return false;
  if (writing_ && std::fflush(file_) != 0) return Failed("write", error);
  const auto* bytes = reinterpret_cast<const char*>(records);
  const std::size_t size = static_cast<std::size_t>(count) * kRecordSize;
  const off_t offset = static_cast<off_t>(n - 1) * kRecordSize;
  for (std::size_t done = 0; done < size;) {
    const ssize_t w =
        ::pwrite(::fileno(file_), bytes + done, size - done, offset + static_cast<off_t>(done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      // A write of nothing sets no errno, so one is supplied for the message.
      if (w == 0) errno = ENOSPC;
      return Failed("write", error);
    }
    done += static_cast<std::size_t>(w);
  }
  const long end = static_cast<long>(offset + static_cast<off_t>(size));
  if (end > writtenEnd_) writtenEnd_ = end;
  position_ = -1;  // what the stream read ahead may be older: it seeks first
  return true;
}

bool ListFile::FlushBuffer(std::string* error) {
  if (file_ != nullptr && std::fflush(file_) != 0) return Failed("write", error);
  return true;
}

bool ListFile::Flush(std::string* error) {
  if (file_ == nullptr) return true;
  if (!FlushBuffer(error)) return false;
  // EINVAL means the file cannot be synced at all, and is not counted as a failure.
  if (::fsync(::fileno(file_)) != 0 && errno != EINVAL) return Failed("write", error);
  return true;
}

void ListFile::Close() {
  // fclose writes out what is buffered but its result goes unreported, so a caller that must know
  // calls Flush or FlushBuffer first.
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  position_ = -1;
  writing_ = false;
  writtenEnd_ = 0;
}

// stdio needs a positioning call between a write and a read; otherwise a
// seek happens only when the wanted record is not the next one.
bool ListFile::SeekFor(long offset, bool writing, std::string* error) {
  // CheckNumber keeps offsets from being negative, so a position_ of -1 always leads to a seek.
  // Rewriting record 2 right after reading record 1 seeks too: the offset, 746, matches but the
  // direction has changed.
  if (offset == position_ && writing == writing_) return true;
  if (::fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) {
    position_ = -1;
    return Failed("seek in", error);
  }
  position_ = offset;
  writing_ = writing;
  return true;
}

bool ListFile::CheckOpen(std::string* error) const {
  if (file_ != nullptr) return true;
  *error = "List file not open";
  return false;
}

bool ListFile::Failed(const char* what, std::string* error) {
  *error = std::string("Cannot ") + what + " " + path_ + ": " + std::strerror(errno);
  return false;
}

}  // namespace bbs
