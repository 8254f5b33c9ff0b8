// Feeds arbitrary bytes to the readers of bfolio-admin import: the first
// byte picks syncterm.lst, CSV or JSON, the rest is the file. Every board a
// reader gives must export and read back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "admin/board_formats.h"
#include "common/syncterm_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  admin::TableRead read;
  std::string error;
  switch (data[0] % 3) {
    case 0:
      bbs::ReadSyncTermList(text);
      return 0;
    case 1:
      admin::ReadCsv(text, &read, &error);
      break;
    default:
      admin::ReadJson(text, &read, &error);
      break;
  }
  std::string csv = admin::CsvHeader();
  for (std::size_t k = 0; k < read.boards.size(); ++k)
    csv += admin::CsvRow(read.boards[k], static_cast<long>(k) + 1);
  admin::TableRead again;
  if (!admin::ReadCsv(csv, &again, &error) || again.boards.size() != read.boards.size())
    __builtin_trap();
  return 0;
}
