// The record screen. Labels and rules are program text with colour codes;
// every field value is caller-typed and goes out verbatim, so a board name
// such as "@X0C@USER@" reaches other callers as those characters.
#include "common/record_screen.h"

#include <ctime>
#include <string>
#include <string_view>

#include "common/bbs_address.h"
#include "common/board_state.h"
#include "common/frame.h"
#include "common/last_answered.h"
#include "door/cp437.h"

namespace bbs {
namespace {

using enum door::Colour;

const std::string kDoubleRule = DoubleRule();
const std::string kSingle29 = Repeat(door::glyph::kSingleLine, 29);
const std::string kSingle30 = Repeat(door::glyph::kSingleLine, 30);
const std::string kNoNetwork = "No Network";

// Board flag labels by value 1, 2, 3; "" where a value has no label.
struct FlagLabels {
  const char* byValue[3];
};
constexpr FlagLabels kAccessLabels = {
    {"@X01[@X0BPublic BBS@X01]  ", "@X01[@X0BPrivate BBS@X01]  ", ""}};
constexpr FlagLabels kCostLabels = {
    {"@X01[@X0BFree Access@X01]  ", "@X01[@X0BPay Board@X01]  ", ""}};
constexpr FlagLabels kAudienceLabels = {
    {"@X01[@X0BFamily Board@X01]  ", "@X01[@X0BAdult Areas@X01]  ", "@X01[@X0BAdults Only@X01]  "}};
constexpr FlagLabels kNodeLabels = {{"@X01[@X0BSingle Node@X01]", "@X01[@X0BMulti-Node@X01]", ""}};

std::string Label(const FlagLabels& labels, int value) {
  if (value < 1 || value > 3) return "";
  return labels.byValue[value - 1];
}

std::string FlagText(const BbsRecord& r) {
  return Label(kAccessLabels, r.AccessKind) + Label(kCostLabels, r.CostKind) +
         Label(kAudienceLabels, r.AudienceKind) + Label(kNodeLabels, r.NodeKind);
}

// One label and value of a field row; the row ends after its last value.
struct FieldCell {
  const char* label;
  door::Colour colour;
  std::string_view (*value)(const BbsRecord&);
  bool endsRow;
};
const FieldCell kFieldCells[] = {
    {"SysOp Name    :", kLightBlue, [](const BbsRecord& r) { return r.BbsSysop.view(); }, false},
    {" BBS Number    :", kLightGreen, [](const BbsRecord& r) { return r.BbsNumber.view(); }, true},
    {"Co-SysOp Name :", kLightCyan, [](const BbsRecord& r) { return r.BbsCoSysop.view(); }, false},
    {" BBS Hours     :", kLightRed, [](const BbsRecord& r) { return r.Hours.view(); }, true},
    {"BBS Software  :", kLightMagenta, [](const BbsRecord& r) { return r.Software.view(); }, false},
    {" Max Baud Rate :", kYellow, [](const BbsRecord& r) { return r.MaxBaud.view(); }, true},
    {"BBS Location  :", kLightGreen, [](const BbsRecord& r) { return r.Location.view(); }, true},
};

void DrawFields(const BbsRecord& r, ScreenWriter& out) {
  for (const FieldCell& cell : kFieldCells) {
    out.Line(cell.label, cell.colour, 0);
    out.Verbatim(cell.value(r), kWhite, cell.endsRow ? 1 : 0);
  }
}

// A board with an internet address shows it on the row under the flags,
// empty on a board without one, so both screens take the same rows.
void DrawAddressRow(const BbsRecord& r, ScreenWriter& out) {
  const std::string address = AddressText(r);
  if (address.empty()) return out.NewLines(1);
  out.Line("Internet Addr :", kLightRed, 0);
  out.Verbatim(address, kWhite);
}

// A probed board with an address says when it last answered, on the row
// above the description's rule, empty for every other board.
void DrawLastAnsweredRow(const BbsRecord& r, const RecordState& s, ScreenWriter& out) {
  if (!HasAddress(r) || !s.state || !s.state->probe) return out.NewLines(1);
  out.Line("Last Answered :", kLightGreen, 0);
  out.Verbatim(" " + LastAnsweredText(*s.state->probe, s.now), kWhite);
}

bool IsNoNetwork(const FixedText<30>& name) {
  FixedText<30> noNetwork;
  noNetwork = kNoNetwork;
  return name.view() == noNetwork.view();
}

// New lines after the last network shown, so that the description keeps
// its row whatever the number of networks.
constexpr int kFillAfterSlot[kNetworkSlots] = {0, 4, 3, 2, 1};
constexpr door::Colour kSlotColour[kNetworkSlots] = {kLightBlue, kLightGreen, kLightCyan, kLightRed,
                                                     kLightMagenta};

void DrawNetworks(BbsRecord* r, ScreenWriter& out) {
  for (int k = 0; k < kNetworkSlots; ++k) {
    if (r->NetworkName[k].IsBlank())
      for (int later = k; later < kNetworkSlots; ++later) r->NetworkName[later] = kNoNetwork;
    if (IsNoNetwork(r->NetworkName[k])) {
      if (k == 0) {
        out.NewLines(2);
        out.Line("                         No Message Networks Available", kLightGreen);
        out.NewLines(2);
      } else {
        out.NewLines(kFillAfterSlot[k]);
      }
      return;
    }
    const door::Colour c = kSlotColour[k];
    out.Line("Network  #" + std::to_string(k + 1) + "   :", c, 0);
    out.Verbatim(r->NetworkName[k].view(), kWhite, 0);
    out.Line(" Node Number  :", c, 0);
    out.Verbatim(r->NodeNumber[k].view(), kWhite);
  }
}

// A board received from another system says which one on the row under
// the description's rule, empty for every other board.
void DrawListedByRow(const RecordState& s, ScreenWriter& out) {
  if (!s.state || !IsReceived(*s.state)) return out.NewLines(1);
  const BoardState& state = *s.state;
  out.Line("Listed by     :", kLightCyan, 0);
  out.Verbatim(" " + (state.originLine.empty() ? std::string() : state.originLine + " ") + "(" +
                   state.origin + ")",
               kWhite);
}

void DrawDescription(const BbsRecord& r, const RecordState& s, ScreenWriter& out) {
  DrawLastAnsweredRow(r, s, out);
  out.Line("@X01" + kSingle29 + "@X07[@X0BDescription of BBS@X07]@X01" + kSingle30, kLightBlue);
  DrawListedByRow(s, out);
  for (int i = 0; i < 3; ++i) {
    out.Line("@X0B" + std::to_string(i + 1) + "@X09>", kLightCyan, 0);
    out.Verbatim(r.Description[i].view(), kLightCyan);
  }
}

}  // namespace

std::string RecordHeading(const BbsRecord& record) {
  std::string heading;
  for (char c : record.BbsName.view()) {
    heading += c;
    if (heading.find("    ") != std::string::npos) break;
  }
  return heading;
}

void DrawRecordScreen(BbsRecord* record, void (*carrierCheck)(), ScreenWriter& out) {
  BoardState state;
  bool found = false;
  std::string ignored;  // an unreadable state file shows as none
  FindState(kStateName, *record, &state, &found, &ignored);
  DrawRecordScreen(record, carrierCheck, out, {found ? &state : nullptr, std::time(nullptr)});
}

void DrawRecordScreen(BbsRecord* record, void (*carrierCheck)(), ScreenWriter& out,
                      const RecordState& state) {
  carrierCheck();
  out.Clear();
  const std::string heading = RecordHeading(*record);
  out.CenterTyped(heading);
  out.Verbatim(heading, kYellow);
  out.Line("@X09" + kDoubleRule, kLightBlue);
  const std::string flags = FlagText(*record);
  out.Center(flags);
  out.Line(flags, kBlue);
  DrawAddressRow(*record, out);
  DrawFields(*record, out);
  out.Line("@X01" + kSingle29 + "@X07[@X0BNetwork Information@X07]@X01" + kSingle29, kLightBlue);
  DrawNetworks(record, out);
  DrawDescription(*record, state, out);
}

void DrawRecordScreen(BbsRecord* record, void (*carrierCheck)()) {
  DrawRecordScreen(record, carrierCheck, DoorWriter());
}

}  // namespace bbs
