// The list file, List.dat: BbsRecords back to back, read and written by
// record number (1-based). Reads past the end give zero bytes. A walk of the
// list goes to its last byte, passing over empty slots: see list_walk.h,
// the one walk every reader makes. Sequential reads are buffered, so a walk
// costs about what reading the file does.
#ifndef BOARDFOLIO_COMMON_LIST_FILE_H_
#define BOARDFOLIO_COMMON_LIST_FILE_H_

#include <cstdio>
#include <memory>
#include <string>

#include "common/bbs_record.h"

namespace bbs {

inline constexpr const char* kListName = "List.dat";

// False with "List.dat is a FIFO, not a regular file" (or a socket or a
// device) when the file a DOS name leads to is not a regular
// file, which no reader could read records from without hanging or
// failing; a missing file, or a link to a regular file, is fine.
bool CheckListFile(const std::string& dosName, std::string* error);

class ListFile {
 public:
  ListFile() = default;
  ~ListFile();
  ListFile(const ListFile&) = delete;
  ListFile& operator=(const ListFile&) = delete;

  // Opens a DOS name for reading and writing by record, creating a missing
  // file empty; anything but a regular file is refused (CheckListFile). On
  // failure returns false and says why in *error.
  bool Open(const std::string& dosName, std::string* error);
  bool Open(std::string* error) { return Open(kListName, error); }
  // Makes the list file at `path` (as spelt, no DOS name) anew and empty,
  // for a list the door writes whole (a rebuild's new list): a symbolic
  // link at the path is refused, as door/replace_file.h says.
  bool Create(const std::string& path, std::string* error);
  bool IsOpen() const { return file_ != nullptr; }
  // File length / 746, not rounded.
  double RecordCount() const;
  // The position of the last record, a partial last record counted (the
  // length rounded up to whole records); 0 for an empty or closed list.
  long LastRecord() const;
  // Record n >= 1; bytes past the end read as zero. n < 1 (or a number
  // whose offset cannot be reached) is an error: "Bad record number 0".
  bool Read(long n, BbsRecord* record, std::string* error);
  // Up to `count` records from record n on, in one read of the file past
  // the stream's buffer: *got says how many (0 at the end of the list),
  // the last one filled out with zero bytes where the file ends inside it.
  // The stream's own position stays where it was.
  bool ReadRun(long n, BbsRecord* records, long count, long* got, std::string* error);
  // Writing past the end lengthens the file.
  bool Write(long n, const BbsRecord& record, std::string* error);
  // `count` records from record n on, in one write past the stream's
  // buffer (records the buffer held reach the file first).
  bool WriteRun(long n, const BbsRecord* records, long count, std::string* error);
  // Flushes written records to the file system (before a rename over it).
  bool Flush(std::string* error);
  // Hands written records to the file system without waiting for the disk:
  // enough for another open of the file to read them.
  bool FlushBuffer(std::string* error);
  void Close();

 private:
  bool SeekFor(long offset, bool writing, std::string* error);
  bool CheckOpen(std::string* error) const;
  bool Failed(const char* what, std::string* error);
  bool Attach(int fd, std::string* error);
  long Length() const;  // with records still in the buffer

  std::FILE* file_ = nullptr;
  std::unique_ptr<char[]> buffer_;  // the stream's, outlives it
  std::string path_;
  long position_ = -1;    // byte offset of the stream, -1 unknown
  bool writing_ = false;  // the last transfer was a write
  long writtenEnd_ = 0;   // end of the furthest write, buffered or not
};

}  // namespace bbs

#endif  // BOARDFOLIO_COMMON_LIST_FILE_H_
