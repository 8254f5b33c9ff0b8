// The upload inbox. std::filesystem::remove_all removes a symbolic link
// itself, never what it points to.
#include "common/upload_inbox.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "door/dos_name.h"
#include "door/node_env.h"
#include "door/replace_file.h"

namespace bbs {

std::string UploadInbox() {
  return door::NodeDirectory() + kUploadInbox;
}

bool PrepareUploadInbox(std::string* error) {
  // Clearing first also removes a saved board, so SaveUploadBoard has to come after this call.
  ClearUploadInbox();
  std::error_code code;
  std::filesystem::create_directory(UploadInbox(), code);
  // The error code decides, not the return value, which is false for a directory that already
  // exists too.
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
  // With an error code remove_all reports failure there instead of throwing; a missing path is no
  // error.
  std::error_code ignored;
  std::filesystem::remove_all(UploadInbox(), ignored);
}

namespace {

// Inside the inbox, so that ClearUploadInbox takes it away with the upload.
std::string BoardFile() {
  return UploadInbox() + "/.board";
}

}  // namespace

// Stores the record's raw bytes, readable only by a program with the same BbsRecord layout.
bool SaveUploadBoard(const BbsRecord& board, std::string* error) {
  return door::ReplaceFile(
      BoardFile(), std::string_view(reinterpret_cast<const char*>(&board), sizeof board), error);
}

bool LoadUploadBoard(BbsRecord* board) {
  std::ifstream in(BoardFile(), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A missing file reads as no bytes and fails here like a cut one, leaving *board untouched.
  if (bytes.size() != sizeof *board) return false;
  std::memcpy(static_cast<void*>(board), bytes.data(), sizeof *board);
  return true;
}

}  // namespace bbs
