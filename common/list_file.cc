// Placeholder until the list file lands.
#include "common/list_file.h"

namespace bbs {

ListFile::~ListFile() {
  Close();
}
bool ListFile::Open(const std::string&, std::string* error) {
  *error = "not yet";
  return false;
}
double ListFile::RecordCount() const {
  return 0;
}
bool ListFile::Read(long, BbsRecord* record, std::string*) {
  record->Clear();
  return true;
}
bool ListFile::Write(long, const BbsRecord&, std::string*) {
  return false;
}
bool ListFile::Flush(std::string*) {
  return true;
}
void ListFile::Close() {}

}  // namespace bbs
