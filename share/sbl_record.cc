/*
 * Converts a board record to an entry's JSON and back, and to and from the plain key lines. Going
 * out, BoardJson and KeyLines each read the record on their own. Coming in, JsonFromKeyLines
 * brings the old text form into the same JSON shape, so that BoardFromJson is the one place that
 * fills a record. There a Fitter turns UTF-8 into code page 437 field by field and collects notes
 * on what it changed, while PutServices and PutLists pick out of the lists what the record has
 * room for.
 */
#include "share/sbl_record.h"

#include <cstdlib>

#include "common/bbs_address.h"
#include "common/board_state.h"
#include "door/cp437.h"
#include "door/text.h"

namespace share {
namespace {

using bbs::json::Kind;
using bbs::json::Value;

using bbs::FieldText;

// FieldText takes off the blank padding of a fixed-width field first, so it does not end up in the
// JSON.
std::string Utf8(std::string_view cp437) {
  return door::Cp437ToUtf8(FieldText(cp437));
}
Value Str(std::string_view cp437) {
  return Value::String(Utf8(cp437));
}

// A blank field counts as unknown too. The sysop is then left out of the entry, and BoardFromJson
// writes "Unknown" when it finds none, so a blank sysop comes back as that word.
bool IsUnknown(std::string_view field) {
  return door::SameIgnoringCase(FieldText(field), "Unknown") || FieldText(field).empty();
}

// Lists at most two services, the internet address before the modem. An address without a scheme
// counts as telnet, and one that does not parse is left out without a message. The port is written
// even when it is the standard one, so readers need not know the default.
Value Services(const bbs::BbsRecord& r) {
  Value services = Value::Array();
  bbs::InternetAddress address;
  std::string ignored;
  if (bbs::HasAddress(r) && bbs::ParseAddress(bbs::AddressText(r), &address, &ignored)) {
    Value s = Value::Object();
    const bbs::Scheme scheme =
        address.scheme == bbs::Scheme::kNone ? bbs::Scheme::kTelnet : address.scheme;
    s.Set("protocol", Value::String(bbs::SchemeName(scheme)));
    s.Set("address", Value::String(door::Cp437ToUtf8(address.host)));
    s.Set("port", Value::Number(address.EffectivePort()));
    services.items.push_back(s);
  }
  if (!FieldText(r.BbsNumber.view()).empty()) {
    Value s = Value::Object();
    s.Set("protocol", Value::String("modem"));
    s.Set("address", Str(r.BbsNumber.view()));
    // atol gives 0 for text such as "TCP/IP", and then no max_rate is written; "28800" gives
    // 28800.
    const long rate = std::atol(FieldText(r.MaxBaud.view()).c_str());
    if (rate > 0) s.Set("max_rate", Value::Number(rate));
    services.items.push_back(s);
  }
  return services;
}

Value Stamp(const std::string& on, const std::string& by, const std::string& at) {
  Value v = Value::Object();
  v.Set("on", Value::String(on));
  v.Set("by", Value::String(door::Cp437ToUtf8(by)));
  v.Set("at", Value::String(at));
  return v;
}

}  // namespace

// `creator` and `origin` go into both stamps; only the times differ. Each reference returned by
// v.Set is finished with before the next v.Set, so nothing here relies on earlier members staying
// where they are in memory. Keep to that when adding members.
Value BoardJson(const bbs::BbsRecord& r, const std::string& creator, const std::string& origin,
                const std::string& created, const std::string& updated) {
  Value v = Value::Object();
  v.Set("name", Str(r.BbsName.view()));
  Value& entry = v.Set("entry", Value::Object());
  entry.Set("created", Stamp(created, creator, origin));
  entry.Set("updated", Stamp(updated, creator, origin));
  Value& sysops = v.Set("sysop", Value::Array());
  if (!IsUnknown(r.BbsSysop.view())) {
    Value s = Value::Object();
    s.Set("name", Str(r.BbsSysop.view()));
    sysops.items.push_back(s);
  }
  v.Set("service", Services(r));
  Value& terminal = v.Set("terminal", Value::Object());
  // The record knows only a kind, not a count, so kind 2 is sent as 2 nodes and the others as 1.
  // The exact kind travels under "boardfolio".
  terminal.Set("nodes", Value::Number(r.NodeKind == 2 ? 2 : 1));
  terminal.Set("types", Value::Array());
  Value& networks = v.Set("network", Value::Array());
  // Stops at the first empty slot, so a network stored after a gap is not sent.
  for (int k = 0; k < bbs::kNetworkSlots && !bbs::NetworkSlotEmpty(r, k); ++k) {
    Value n = Value::Object();
    n.Set("name", Str(r.NetworkName[k].view()));
    n.Set("address", Str(r.NodeNumber[k].view()));
    networks.items.push_back(n);
  }
  Value& lines = v.Set("description", Value::Array());
  int last = 2;
  while (last >= 0 && r.Description[last].IsBlank()) --last;
  for (int i = 0; i <= last; ++i) lines.items.push_back(Str(r.Description[i].view()));
  v.Set("software", Str(r.Software.view()));
  v.Set("location", Str(r.Location.view()));
  // Holds record fields that the members above lack or give only roughly. The rate is kept here as
  // text, so that "TCP/IP" survives the trip.
  Value& own = v.Set("boardfolio", Value::Object());
  own.Set("cosysop", Str(r.BbsCoSysop.view()));
  own.Set("hours", Str(r.Hours.view()));
  own.Set("access", Value::Number(r.AccessKind));
  own.Set("cost", Value::Number(r.CostKind));
  own.Set("audience", Value::Number(r.AudienceKind));
  own.Set("nodes", Value::Number(r.NodeKind));
  own.Set("max_rate", Str(r.MaxBaud.view()));
  return v;
}

namespace {

// Pads to column 15: "Name:" is 5 long and gets 10 blanks. The key may have at most 14 characters,
// since the subtraction is unsigned and would wrap.
std::string Label(const char* key) {
  std::string label = std::string(key) + ":";
  return label + std::string(15 - label.size(), ' ');
}

}  // namespace

// Empty values give no line, and the text stays in code page 437. Port follows Telnet and Address
// follows its Network, because JsonFromKeyLines ties each to the item before it.
std::vector<std::string> KeyLines(const bbs::BbsRecord& r) {
  std::vector<std::string> lines;
  auto add = [&lines](const char* key, std::string_view value) {
    const std::string v = FieldText(value);
    if (!v.empty()) lines.push_back(Label(key) + v);
  };
  add("Name", r.BbsName.view());
  add("Software", r.Software.view());
  if (!IsUnknown(r.BbsSysop.view())) add("Sysop", r.BbsSysop.view());
  add("Location", r.Location.view());
  add("Number", r.BbsNumber.view());
  bbs::InternetAddress address;
  std::string ignored;
  // These lines can name only a telnet address, so an ssh or rlogin one appears in the JSON alone.
  if (bbs::HasAddress(r) && bbs::ParseAddress(bbs::AddressText(r), &address, &ignored) &&
      (address.scheme == bbs::Scheme::kNone || address.scheme == bbs::Scheme::kTelnet)) {
    add("Telnet", address.host);
    if (address.EffectivePort() != 23) add("Port", std::to_string(address.EffectivePort()));
  }
  for (int k = 0; k < bbs::kNetworkSlots && !bbs::NetworkSlotEmpty(r, k); ++k) {
    add("Network", r.NetworkName[k].view());
    add("Address", r.NodeNumber[k].view());
  }
  for (const auto& line : r.Description) add("Desc", line.view());
  return lines;
}

// Port and MaxRate go to the latest service and Address to the latest network; with none before
// them they are skipped, as are unknown keys. "Number: 555-1234" and then "MaxRate: 14400" give
// one modem service with that rate. Values are stored without conversion, so the lines must
// already be UTF-8.
Value JsonFromKeyLines(const std::vector<std::string>& lines) {
  Value v = Value::Object(), sysops = Value::Array(), services = Value::Array(),
        networks = Value::Array(), description = Value::Array();
  for (const std::string& line : lines) {
    // Only the first colon splits, so "Address: 1:2/3" keeps 1:2/3 whole.
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string key = door::Lower(door::TrimText(line.substr(0, colon)));
    const Value value = Value::String(door::TrimText(line.substr(colon + 1)));
    if (key == "name" || key == "software" || key == "location") {
      v.Set(key, value);
    } else if (key == "sysop") {
      sysops.items.push_back(Value::Object());
      sysops.items.back().Set("name", value);
    } else if (key == "number" || key == "telnet") {
      services.items.push_back(Value::Object());
      services.items.back().Set("protocol", Value::String(key == "number" ? "modem" : "telnet"));
      services.items.back().Set("address", value);
    } else if ((key == "port" || key == "maxrate") && !services.items.empty()) {
      // Passing through atol keeps the leading digits only. Text without any becomes 0, which
      // PutServices and BoardFromJson treat as not given.
      Value n = Value::Of(Kind::kNumber);
      n.text = std::to_string(std::atol(value.text.c_str()));
      services.items.back().Set(key == "port" ? "port" : "max_rate", n);
    } else if (key == "network") {
      networks.items.push_back(Value::Object());
      networks.items.back().Set("name", value);
    } else if (key == "address" && !networks.items.empty()) {
      networks.items.back().Set("address", value);
    } else if (key == "desc") {
      description.items.push_back(value);
    }
  }
  v.Set("sysop", sysops);
  v.Set("service", services);
  v.Set("network", networks);
  v.Set("description", description);
  return v;
}

}  // namespace share

namespace share {
namespace {

// The code page 437 byte of the UTF-8 character at *at (moved past it), or
// -1 when it is not UTF-8 or code page 437 has no such character.
int Decode(std::string_view utf8, std::size_t* at) {
  // `*at` must be inside the text. The lead byte is consumed before any check, so Clean's loop
  // moves on even over bad bytes.
  const unsigned char lead = static_cast<unsigned char>(utf8[(*at)++]);
  if (lead < 0x80) return lead;
  const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0) return -1;
  // The shift leaves just the payload bits of the lead byte. For E2 82 AC `extra` is 2 and the
  // mask 0x0F, giving 2, then 0x82, then 0x20AC, the euro sign.
  char32_t code = lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    // A byte that does not continue the character is left unread, so the next call starts with it
    // and a good character after a broken one is not lost.
    if (*at >= utf8.size() || (static_cast<unsigned char>(utf8[*at]) & 0xC0) != 0x80) return -1;
    code = (code << 6) | (static_cast<unsigned char>(utf8[(*at)++]) & 0x3F);
  }
  return door::UnicodeToCp437(code);
}

// Puts UTF-8 text into a code-page-437 field, saying what had to change.
class Fitter {
 public:
  // Keeps only the pointer, so the list must outlive the Fitter.
  explicit Fitter(std::vector<std::string>* notes) : notes_(notes) {}

  template <int N>
  void Put(bbs::FixedText<N>& field, std::string_view utf8, std::string_view label) {
    field = Clean(utf8, N, label);
  }
  // Converts before measuring, so `width` counts code page 437 characters: é is two bytes in UTF-8
  // but takes one place. Each kind of change is noted once per call, however many characters it
  // touched.
  std::string Clean(std::string_view utf8, std::size_t width, std::string_view label) {
    std::string out;
    out.reserve(utf8.size());
    bool unmapped = false, control = false;
    for (std::size_t at = 0; at < utf8.size();) {
      const int byte = Decode(utf8, &at);
      unmapped |= byte < 0;
      const char c = byte < 0 ? '?' : static_cast<char>(byte);
      const bool isControl = static_cast<unsigned char>(c) < 0x20 || c == '\x7F';
      control |= isControl;
      if (!isControl) out += c;
    }
    const std::size_t first = out.find_first_not_of(' ');
    out.erase(0, first == std::string::npos ? out.size() : first);
    // In an emptied string find_last_not_of returns npos, and adding 1 wraps to 0, so this erases
    // nothing.
    out.erase(out.find_last_not_of(' ') + 1);
    if (unmapped)
      notes_->push_back(std::string(label) + ": characters code page 437 lacks became ?");
    if (control) notes_->push_back(std::string(label) + ": control characters dropped");
    if (out.size() > width) {
      notes_->push_back(std::string(label) + " cut to " + std::to_string(width) + " characters");
      // The cut can fall just after a blank, hence the second trim.
      out = door::TrimText(std::string_view(out).substr(0, width));
    }
    return out;
  }

 private:
  std::vector<std::string>* notes_;
};

long NumberAt(const Value& v, const char* key, long fallback) {
  const Value* n = v.Find(key);
  if (!n || n->kind != Kind::kNumber) return fallback;
  return std::atol(n->text.c_str());
}

// Accepts a number as well, so a software member of 4 reads as "4"; other kinds give an empty
// text.
std::string TextAt(const Value& v, const char* key) {
  const Value* n = v.Find(key);
  if (!n) return "";
  return n->kind == Kind::kString ? n->text : n->kind == Kind::kNumber ? n->text : "";
}

// A value above `most`, a negative one or a missing one gives `fallback`: access 7 becomes 1.
int Kind1To(const Value& own, const char* key, int most, int fallback) {
  const long n = NumberAt(own, key, fallback);
  return n >= 0 && n <= most ? static_cast<int>(n) : fallback;  // 0: an old list's unset flag
}

// The first telnet, ssh or rlogin service into Address, the first modem
// into BbsNumber; false when there is neither.
bool PutServices(const Value& entry, bbs::BbsRecord* r, Fitter& fit, long* modemRate) {
  const Value* services = entry.Find("service");
  if (!services || services->kind != Kind::kArray) return false;
  bool address = false, number = false;
  for (const Value& s : services->items) {
    const std::string protocol = door::Lower(s.StringAt("protocol"));
    const std::string host = fit.Clean(s.StringAt("address"), 60, "Address");
    if (host.empty()) continue;
    if (protocol == "modem" && !number) {
      fit.Put(r->BbsNumber, host, "Number");
      *modemRate = NumberAt(s, "max_rate", 0);
      number = true;
    } else if ((protocol == "telnet" || protocol == "ssh" || protocol == "rlogin") && !address) {
      const long port = NumberAt(s, "port", 0);
      const int standard = protocol == "telnet" ? 23 : protocol == "ssh" ? 22 : 513;
      // A colon in the host means an IPv6 address, which needs brackets to keep its colons apart
      // from the port's: ::1 with port 2323 becomes [::1]:2323.
      const bool v6 = host.find(':') != std::string::npos;
      std::string text = protocol == "telnet" ? "" : protocol + "://";
      text += v6 ? "[" + host + "]" : host;
      // The standard port is left off, so a telnet service on 23 becomes the bare host name.
      if (port > 0 && port != standard) text += ":" + std::to_string(port);
      bbs::InternetAddress parsed;
      std::string ignored;
      // An address that is too long or does not parse leaves `address` false, so a later service
      // can still fill the field.
      if (text.size() > bbs::kAddressWidth || !bbs::ParseAddress(text, &parsed, &ignored)) continue;
      bbs::SetAddress(*r, text);
      address = true;
    }
  }
  return address || number;
}

void PutLists(const Value& entry, bbs::BbsRecord* r, Fitter& fit) {
  const Value* networks = entry.Find("network");
  int slot = 0;
  if (networks && networks->kind == Kind::kArray)
    for (const Value& n : networks->items) {
      // `slot` advances only for a network with a name, so the filled slots stay together from 0,
      // as the loops that stop at the first empty slot need.
      if (slot == bbs::kNetworkSlots) break;
      const std::string name = fit.Clean(n.StringAt("name"), 30, "Network");
      if (name.empty()) continue;
      r->NetworkName[slot] = name;
      fit.Put(r->NodeNumber[slot++], n.StringAt("address"), "Node number");
    }
  const Value* lines = entry.Find("description");
  int line = 0;
  if (lines && lines->kind == Kind::kArray)
    for (const Value& text : lines->items)
      if (line < 3 && text.IsString()) {
        fit.Put(r->Description[line], text.text, "Description " + std::to_string(line + 1));
        ++line;
      }
}

}  // namespace

bool BoardFromJson(const Value& entry, const std::string& creator, bbs::BbsRecord* r,
                   std::vector<std::string>* notes, std::string* why) {
  // When this returns false the record is already cleared and partly filled, and notes may have
  // been added, so the caller must not use the board.
  Fitter fit(notes);
  r->Clear();
  // Set directly because `creator` is already code page 437, while the Fitter would decode it as
  // UTF-8.
  r->Owner = creator;
  fit.Put(r->BbsName, entry.StringAt("name"), "Name");
  const Value* sysops = entry.Find("sysop");
  const bool listed = sysops && sysops->kind == Kind::kArray;
  const std::string sysop =
      listed && !sysops->items.empty() ? sysops->items[0].StringAt("name") : "";
  // An empty object in place of a missing "boardfolio" lets the lookups below give their fallbacks
  // without a null check.
  static const Value kNone = Value::Object();
  const Value* ownPtr = entry.Find("boardfolio");
  const Value& own = ownPtr && ownPtr->kind == Kind::kObject ? *ownPtr : kNone;
  std::string cosysop = own.StringAt("cosysop");
  // Entries from other programs have no cosysop member, so their second sysop is taken.
  if (cosysop.empty() && listed && sysops->items.size() > 1)
    cosysop = sysops->items[1].StringAt("name");
  fit.Put(r->BbsSysop, sysop.empty() ? "Unknown" : sysop, "Sysop");
  fit.Put(r->BbsCoSysop, cosysop.empty() ? "Unknown" : cosysop, "Co-sysop");
  fit.Put(r->Location, TextAt(entry, "location"), "Location");
  fit.Put(r->Software, TextAt(entry, "software"), "Software");
  fit.Put(r->Hours, own.StringAt("hours"), "Hours");
  r->BbsNumber = "";
  long modemRate = 0;
  // Has to run before MaxBaud is set, which depends on the modem's rate and on whether a number
  // was found.
  if (!PutServices(entry, r, fit, &modemRate)) {
    *why = "no telnet, ssh, rlogin or modem service";
    return false;
  }
  const std::string rate = own.StringAt("max_rate");
  // The sender's own text wins, then the modem's rate. With neither, a board without a number gets
  // "TCP/IP" and one with a number gets a blank.
  fit.Put(r->MaxBaud,
          !rate.empty()            ? rate
          : modemRate > 0          ? std::to_string(modemRate)
          : r->BbsNumber.IsBlank() ? std::string("TCP/IP")
                                   : std::string(),
          "Max rate");
  // Defaults go in first, as PutLists writes only the slots and lines that the entry supplies.
  for (auto& slot : r->NetworkName) slot = "No Network";
  for (auto& line : r->Description) line = "";
  PutLists(entry, r, fit);
  const Value* terminal = entry.Find("terminal");
  const long nodes = terminal ? NumberAt(*terminal, "nodes", 1) : 1;
  r->AccessKind = Kind1To(own, "access", 2, 1);
  r->CostKind = Kind1To(own, "cost", 2, 1);
  r->AudienceKind = Kind1To(own, "audience", 3, 1);
  // The node count decides only when "boardfolio" gives no usable kind: 8 nodes give 2, and a
  // missing count gives 1.
  r->NodeKind = Kind1To(own, "nodes", 2, nodes > 1 ? 2 : 1);
  return true;
}

}  // namespace share
