// Download: the file is written before the protocol is asked for, so Q at
// the protocol menu still leaves a fresh DList.txt.
#include "main/download.h"

#include <unistd.h>

#include <chrono>
#include <climits>

#include "common/frame.h"
#include "common/key_wait.h"
#include "common/title_block.h"
#include "door/dos_name.h"
#include "door/input.h"
#include "door/utilities.h"
#include "main/failure_policy.h"
#include "main/list_export.h"
#include "main/notices.h"
#include "main/page_header.h"
#include "main/quit_path.h"

namespace bfmain {
namespace {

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

// The chosen protocol, or nullptr for Q.
const Protocol* ChooseProtocol() {
  const char key = bbs::WaitForOneOf("XYZQ");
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
  while (Clock::now() < end && Clock::now() - quietSince < std::chrono::milliseconds(100)) {
    if (!door::GetKey().empty()) quietSince = Clock::now();
  }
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
  bbs::DrawTitleBlock(out, ProtocolBanner());
  out.NewLines(3);
  out.Line("                          Choose a Transfer Protocal..", 1, 10);
  out.NewLines(1);
  for (const Protocol& p : kProtocols) {
    out.Line(p.menuLine, 1, 4);
    out.NewLines(1);
  }
  out.Line("                             @X1F[Q]@X0E Quit Transfer Menu", 1, 4);
}

void Download(bbs::ScreenWriter& out) {
  CarrierCheck();
  Fault fault;
  if (!WriteDownloadFile(&fault) && OnFailure(fault) != Action::kCarryOn) return;
  DrawProtocolMenu(out);
  const Protocol* protocol = ChooseProtocol();
  if (protocol == nullptr) return;
  // The node's own copy: the batch file's sender finds it by this path.
  door::RunOnLine({BatrunPath(), protocol->batchFile, door::ResolveName(kDownloadListName)});
  CarrierCheck();
  DropTransferLeftovers();
  ShowNotice(Notice::kDownloadComplete, out);
}

}  // namespace bfmain
