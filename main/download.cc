// Download: the file is written before the protocol is asked for, so Q at
// the protocol menu still leaves a fresh DList.txt.
#include "main/download.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <string>

#include "common/frame.h"
#include "common/key_wait.h"
#include "common/syncterm_list.h"
#include "common/title_block.h"
#include "door/child_process.h"
#include "door/door_state.h"
#include "door/dos_name.h"
#include "door/input.h"
#include "door/line/caller_line.h"
#include "door/output.h"
#include "door/wait_key.h"
#include "main/failure_policy.h"
#include "main/list_export.h"
#include "main/notices.h"
#include "main/page_header.h"
#include "main/quit_path.h"

namespace bfmain {
namespace {

using enum door::Colour;

struct Protocol {
  char key;
  const char* batchFile;
  const char* menuLine;
};
constexpr Protocol kProtocols[] = {
    {'X', "X_MODEM.BAT", "                                   @X1F[X]@X0E X Modem"},
    {'Y', "Y_MODEM.BAT", "                                   @X1F[Y]@X0E Y Modem"},
    {'Z', "Z_MODEM.BAT", "                                   @X1F[Z]@X0E Z Modem"},
};

std::string ProtocolBanner() {
  return "@X04" +
         bbs::ShadeFrame({.light = 5, .medium = 5, .dark = 4, .full = 2},
                         "@X0B Boardfolio  @X09(@X0FBeta@X09) @X0BVersion @X0F2.1 @X04") +
         "@X09";
}

// The protocol of a key, nullptr for Q.
const Protocol* ProtocolOf(char key) {
  for (const Protocol& p : kProtocols)
    if (p.key == key) return &p;
  return nullptr;
}

// A receiving program's last protocol bytes can reach the line after the
// sender has ended; they are not the caller's keys. Drops what arrives
// until the line has been quiet for a tenth of a second (a second at most).
void DropTransferLeftovers() {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::seconds(1);
  auto quietSince = Clock::now();
  const auto quiet = std::chrono::milliseconds(100);
  for (auto now = Clock::now(); now < end && now - quietSince < quiet; now = Clock::now()) {
    const auto until = std::min(end, quietSince + quiet);
    door::WaitReady(
        static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(until - now).count()));
    if (!door::GetKey().empty()) quietSince = Clock::now();
  }
}

// In local mode nobody is on a line to receive the file, and a sender
// would wait on the console for a receiver: the sysop is told where the
// file is instead.
void LocalDownload(DownloadFile file) {
  char* where = ::realpath(door::ResolveName(FileName(file)).c_str(), nullptr);
  const std::string path = where ? where : door::ResolveName(FileName(file));
  std::free(where);
  door::NewLines(1);
  door::PrintLine("Local mode: nothing is sent. The file to copy is", {.colour = kYellow});
  door::PrintVerbatim(path, 1, 15);
  door::NewLines(1);
  door::PressAnyKeyPrompt();
}

}  // namespace

std::string BatrunPath() {
  char self[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "batrun";
  std::string path(self, n);
  return path.substr(0, path.rfind('/') + 1) + "batrun";
}

void DrawProtocolMenu(bbs::ScreenWriter& out) {
  DrawProtocolMenu(out, DownloadFile::kTextList);
}

void DrawProtocolMenu(bbs::ScreenWriter& out, DownloadFile file) {
  bbs::DrawTitleBlock(out, ProtocolBanner());
  out.NewLines(3);
  out.Line("                          Choose a Transfer Protocal..", kLightGreen);
  out.NewLines(1);
  for (const Protocol& p : kProtocols) {
    out.Line(p.menuLine, kRed);
    out.NewLines(1);
  }
  out.Line("                             @X1F[Q]@X0E Quit Transfer Menu", kRed);
  out.NewLines(1);
  const bool text = file == DownloadFile::kTextList;
  out.Line(std::string("                 @X0BSending @X0F") + FileName(file) +
               (text ? "   @X1F[S]@X0E SyncTERM directory instead"
                     : "   @X1F[S]@X0E the text list instead"),
           kRed);
}

const char* FileName(DownloadFile file) {
  return file == DownloadFile::kTextList ? kDownloadListName : bbs::kSyncTermListName;
}

void Download(bbs::ScreenWriter& out) {
  CarrierCheck();
  std::string error;
  if (!WriteDownloadFile(&error) && OnFailure({Failure::kOther, error}) != Action::kCarryOn) return;
  if (!WriteSyncTermFile(&error) && OnFailure({Failure::kOther, error}) != Action::kCarryOn) return;
  DownloadFile file = DownloadFile::kTextList;
  const Protocol* protocol = nullptr;
  for (;;) {
    DrawProtocolMenu(out, file);
    const char key = bbs::WaitForOneOf("XYZQS");
    if (key != 'S') {
      protocol = ProtocolOf(key);
      break;
    }
    file = file == DownloadFile::kTextList ? DownloadFile::kDirectory : DownloadFile::kTextList;
  }
  if (protocol == nullptr) return;
  if (door::IsLocal()) return LocalDownload(file);
  // The node's own copy: the batch file's sender finds it by this path. The
  // batch file ends with the sender's status: 0 once the file has gone.
  const int status =
      door::RunOnLine({BatrunPath(), protocol->batchFile, door::ResolveName(FileName(file))});
  CarrierCheck();
  DropTransferLeftovers();
  ShowNotice(status == 0 ? Notice::kDownloadComplete : Notice::kDownloadFailed, out);
}

}  // namespace bfmain
