// Download: the file is written before the protocol is asked for, so Q at
// the protocol menu still leaves a fresh DList.txt.
#include "main/download.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>

#include "common/key_wait.h"
#include "common/title_block.h"
#include "door/input.h"
#include "door/utilities.h"
#include "door/wait_key.h"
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
  return "@X04" + std::string(5, '\xB0') + std::string(5, '\xB1') + std::string(4, '\xB2') +
         std::string(2, '\xDB') + "@X0B Boardfolio  @X09(@X0FBeta@X09) @X0BVersion @X0F2.1 " +
         "@X04" + std::string(2, '\xDB') + std::string(4, '\xB2') + std::string(5, '\xB1') +
         std::string(5, '\xB0') + "@X09";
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
  const auto quiet = std::chrono::milliseconds(100);
  for (auto now = Clock::now(); now < end && now - quietSince < quiet; now = Clock::now()) {
    const auto until = std::min(end, quietSince + quiet);
    door::WaitReady(
        static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(until - now).count()));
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
  door::RunOnLine({BatrunPath(), protocol->batchFile, "DList.txt"});
  CarrierCheck();
  DropTransferLeftovers();
  ShowNotice(Notice::kDownloadComplete, out);
}

}  // namespace bfmain
