// Tests only: bfolio-admin run in-process on a scratch door directory, and
// the records and files the tests build it from.
#ifndef BOARDFOLIO_ADMIN_ADMIN_FOR_TEST_H_
#define BOARDFOLIO_ADMIN_ADMIN_FOR_TEST_H_

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "admin/admin_commands.h"
#include "common/bbs_address.h"
#include "common/bbs_record.h"
#include "common/scratch_dir_for_test.h"

namespace admin {

using bbs::ScratchDir;

// Runs the admin command in the test's own process and catches its status and both output streams
// as strings. A test builds boards, writes them as List.dat in the scratch directory, runs a
// command and reads the list back to compare. The list goes out and comes in as raw record images,
// so both directions rest on the in-memory layout of BbsRecord.
struct Result {
  int status;
  std::string out;
  std::string err;
};

inline Result Admin(std::vector<std::string> args) {
  std::ostringstream out, err;
  int status = RunAdmin(args, out, err);
  return {status, out.str(), err.str()};
}

inline bbs::BbsRecord Board(int n, const char* name, const char* number, const char* address = "") {
  bbs::BbsRecord r;
  r.Clear();
  r.RecordNumber = n;
  r.BbsName = name;
  r.BbsNumber = number;
  r.Owner = "JOHN SMITH";
  bbs::SetAddress(r, address);
  return r;
}

inline void WriteList(const std::vector<bbs::BbsRecord>& boards) {
  std::string bytes;
  for (const auto& r : boards) bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
  ScratchDir::Put("List.dat", bytes);
}

// The division drops a partial record at the end of the file: two and a half records' bytes give
// two boards.
inline std::vector<bbs::BbsRecord> ReadList() {
  const std::string bytes = ScratchDir::Slurp("List.dat");
  std::vector<bbs::BbsRecord> boards(bytes.size() / sizeof(bbs::BbsRecord));
  std::memcpy(boards.data(), bytes.data(), boards.size() * sizeof(bbs::BbsRecord));
  return boards;
}

inline void WriteConfig() {
  ScratchDir::Put("BFOLIO.CFG", "DOOR.SYS\r\nDemo BBS\r\nSam\r\nSysop\r\nYES\r\n");
}

}  // namespace admin

#endif  // BOARDFOLIO_ADMIN_ADMIN_FOR_TEST_H_
