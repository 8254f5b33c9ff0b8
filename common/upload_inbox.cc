// The upload inbox. std::filesystem::remove_all removes a symbolic link
// itself, never what it points to.
#include "common/upload_inbox.h"

#include <filesystem>
#include <system_error>

#include "door/dos_name.h"
#include "door/node_env.h"

namespace bbs {

std::string UploadInbox() {
  return door::NodeDirectory() + kUploadInbox;
}

bool PrepareUploadInbox(std::string* error) {
  ClearUploadInbox();
  std::error_code code;
  std::filesystem::create_directory(UploadInbox(), code);
  if (code) {
    *error = "Cannot create " + UploadInbox() + ": " + code.message();
    return false;
  }
  return true;
}

std::string UploadInboxFile(std::string_view name) {
  return door::ResolveName(UploadInbox() + "/" + std::string(name));
}

void ClearUploadInbox() {
  std::error_code ignored;
  std::filesystem::remove_all(UploadInbox(), ignored);
}

}  // namespace bbs
