// The upload inbox. std::filesystem::remove_all removes a symbolic link
// itself, never what it points to.
#include "common/upload_inbox.h"

#include <filesystem>
#include <system_error>

#include "door/dos_name.h"

namespace bbs {

bool PrepareUploadInbox(std::string* error) {
  ClearUploadInbox();
  std::error_code code;
  std::filesystem::create_directory(kUploadInbox, code);
  if (code) {
    *error = std::string("Cannot create ") + kUploadInbox + ": " + code.message();
    return false;
  }
  return true;
}

std::string UploadInboxFile(std::string_view name) {
  return door::ResolveName(std::string(kUploadInbox) + "/" + std::string(name));
}

void ClearUploadInbox() {
  std::error_code ignored;
  std::filesystem::remove_all(kUploadInbox, ignored);
}

}  // namespace bbs
