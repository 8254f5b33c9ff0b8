// Where a remote upload's file waits between the transfer and the resume:
// ".upload", a name no caller can type, in the node's directory
// (door/node_env.h; the door directory itself for a single node). The add/edit
// program empties it when it hands off to an upload batch file and again
// once the resume is done; the shipped receive.sh puts the one file it
// received there under the name the caller typed. The resume installs a
// file from here only, never one that was already in the door directory.
// Beside the file waits the board as stored when the caller opened it, so
// that the resume finds that board again wherever another node's delete
// has moved it during the transfer.
#ifndef BOARDFOLIO_COMMON_UPLOAD_INBOX_H_
#define BOARDFOLIO_COMMON_UPLOAD_INBOX_H_

#include <string>
#include <string_view>

#include "common/bbs_record.h"

namespace bbs {

inline constexpr const char* kUploadInbox = ".upload";

// Its path: the node's directory and kUploadInbox.
std::string UploadInbox();

// Removes whatever an earlier upload left there and creates it empty.
bool PrepareUploadInbox(std::string* error);
// The path the caller's file typed as `name` arrives at.
std::string UploadInboxFile(std::string_view name);
// Removes it and what it holds; quiet when it is not there.
void ClearUploadInbox();

// The board the upload is for, as stored when the caller opened it.
bool SaveUploadBoard(const BbsRecord& board, std::string* error);
// False when there is none (an inbox some other batch file filled).
bool LoadUploadBoard(BbsRecord* board);

}  // namespace bbs

#endif  // BOARDFOLIO_COMMON_UPLOAD_INBOX_H_
