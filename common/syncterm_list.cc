// syncterm.lst out of the list and back.
#include "common/syncterm_list.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "common/bbs_address.h"
#include "door/text.h"
#include "door/verbatim.h"

namespace bbs {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// SyncTERM's connection types, in the order of its own table (a type may
// be given by its number there), with what this list makes of each: the
// scheme the address gets and the type's own port, or why it keeps none.
enum class Kept { kAddress, kTelephone, kNoAddress, kOtherProtocol };
struct Connection {
  const char* type;  // as SyncTERM writes it
  Kept kept;
  Scheme scheme;
  const char* prefix;
  int port;
};
constexpr Connection kConnections[] = {
    {"Unknown", Kept::kNoAddress, Scheme::kNone, "", 0},
    {"RLogin", Kept::kAddress, Scheme::kRlogin, "rlogin://", 513},
    {"RLoginReversed", Kept::kAddress, Scheme::kRlogin, "rlogin://", 513},
    {"Telnet", Kept::kAddress, Scheme::kTelnet, "", 23},
    {"Raw", Kept::kOtherProtocol, Scheme::kNone, "", 0},
    {"SSH", Kept::kAddress, Scheme::kSsh, "ssh://", 22},
    {"SSHNA", Kept::kAddress, Scheme::kSsh, "ssh://", 22},
    {"Modem", Kept::kTelephone, Scheme::kNone, "", 0},
    {"Serial", Kept::kNoAddress, Scheme::kNone, "", 0},
    {"NoRTS", Kept::kNoAddress, Scheme::kNone, "", 0},
    {"Shell", Kept::kNoAddress, Scheme::kNone, "", 0},
    {"MBBSGhost", Kept::kOtherProtocol, Scheme::kNone, "", 65535},
    {"TelnetS", Kept::kOtherProtocol, Scheme::kNone, "", 992},
    {"MQTT", Kept::kOtherProtocol, Scheme::kNone, "", 8883},
};
// What SyncTERM takes an entry without a ConnectionType to be.
constexpr std::size_t kDefaultConnection = 5;  // SSH

// Either text a prefix of the other, letter case ignored (SyncTERM's
// second try at a name it does not know exactly).
bool StartsAlike(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  return door::SameIgnoringCase(a.substr(0, n), b.substr(0, n));
}

// As SyncTERM reads the key: its first word, the exact name, else a name
// it starts alike with, else its number in the table; the default else.
const Connection& ReadConnection(std::string_view value) {
  value = value.substr(0, value.find_first_of(" \t"));
  if (value.empty()) return kConnections[kDefaultConnection];
  for (const Connection& c : kConnections)
    if (door::SameIgnoringCase(value, c.type)) return c;
  for (const Connection& c : kConnections)
    if (StartsAlike(value, c.type)) return c;
  std::size_t n = 0;
  for (char d : value) {
    if (d < '0' || d > '9') return kConnections[kDefaultConnection];
    n = std::min<std::size_t>(n * 10 + (d - '0'), std::size(kConnections));
  }
  return kConnections[std::min(n, std::size(kConnections) - 1)];
}

const Connection* FindConnection(std::string_view type) {
  for (const Connection& c : kConnections)
    if (door::SameIgnoringCase(type, c.type) && c.kept == Kept::kAddress) return &c;
  return nullptr;
}

// SyncTERM's booleans: true, yes, on or a number other than 0.
bool IsTrue(std::string_view value) {
  for (const char* word : {"true", "yes", "on"})
    if (door::SameIgnoringCase(value, word)) return true;
  return !value.empty() && value.find_first_not_of("0123456789") == std::string_view::npos &&
         value.find_first_not_of('0') != std::string_view::npos;
}

const char* TypeOf(Scheme scheme) {
  switch (scheme) {
    case Scheme::kSsh:
      return "SSH";
    case Scheme::kRlogin:
      return "RLogin";
    default:
      return "Telnet";
  }
}

// SyncTERM's own layout: a tab, the key padded to 15, "=", the value.
void AppendKey(std::string_view key, std::string* out) {
  *out += '\t';
  *out += key;
  if (key.size() < 15) out->append(15 - key.size(), ' ');
  *out += '=';
}

void AppendKeyLine(std::string_view key, std::string_view value, std::string* out) {
  AppendKey(key, out);
  *out += value;
  *out += "\r\n";
}

// SyncTERM keeps 30 characters of a name (LIST_NAME_MAX in bbslist.h).
constexpr std::size_t kNameWidth = 30;

// A board's name as a section name SyncTERM's ini reader takes as that one
// name: brackets would end the section line, and "|" splits a section
// name into names that each answer a look-up (section_match in xpdev's
// ini_file.c), so "Mallory|The Pit" would also answer for "The Pit".
// Control characters, which would cut the line, show as the door shows them.
struct SectionBytes {
  char of[256];
};
const SectionBytes& SectionByteTable() {
  static const SectionBytes table = [] {
    SectionBytes t;
    for (int b = 0; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      char c = door::VerbatimShown(std::string_view(&byte, 1))[0];
      if (c == '[') c = '(';
      if (c == ']') c = ')';
      if (c == '|') c = '!';
      t.of[b] = c;
    }
    return t;
  }();
  return table;
}

void SectionName(std::string_view name, long position, std::string* out) {
  const SectionBytes& section = SectionByteTable();
  name = Trim(name);
  out->resize(name.size());
  char* to = out->data();
  for (char c : name) *to++ = section.of[static_cast<unsigned char>(c)];
  if (out->empty()) *out = "Board " + std::to_string(position);
}

// `base` with `suffix`, cut to fit SyncTERM's 30 characters.
void Fit(std::string_view base, std::string_view suffix, std::string* out) {
  out->assign(Trim(base.substr(0, kNameWidth - suffix.size())));
  *out += suffix;
}

void Capitals(std::string_view text, std::string* out) {
  out->assign(text);
  for (char& c : *out) c = door::UpperChar(c);
}

struct Section {
  std::string name;
  std::string type;
  std::string address;
  std::string port;
  std::string comment;
  bool dumb = false;  // the old BeDumb key: a raw connection
};

void Finish(const Section& s, DirectoryRead* read) {
  if (s.name.empty()) return;  // the defaults before the first board
  for (char c : s.name + s.address + s.comment)
    if (static_cast<unsigned char>(c) < 32 || c == 127) {
      read->skipped.push_back(s.name + ": a control character");
      return;
    }
  const Connection& connection = s.dumb ? kConnections[4] : ReadConnection(s.type);
  const std::string type = connection.type;
  if (connection.kept == Kept::kNoAddress) {
    read->skipped.push_back(s.name + ": connection type \"" + type + "\" has no internet address");
    return;
  }
  if (connection.kept == Kept::kOtherProtocol) {
    read->skipped.push_back(s.name + ": connection type \"" + type +
                            "\" is not one this list keeps (Telnet, SSH or RLogin)");
    return;
  }
  if (s.address.empty()) {
    read->skipped.push_back(s.name + ": no address");
    return;
  }
  if (connection.kept == Kept::kTelephone) {
    if (s.address.size() > 14) {
      read->skipped.push_back(s.name + ": telephone number \"" + s.address +
                              "\" is longer than 14 characters");
      return;
    }
    read->entries.push_back({s.name, "", s.address, s.comment});
    return;
  }
  // An address may carry its own scheme or port; the Port key wins.
  std::string host = s.address;
  int port = 0;
  InternetAddress typed;
  std::string error;
  if (ParseAddress(s.address, &typed, &error)) {
    host = typed.host;
    port = typed.port;
  }
  if (!s.port.empty()) {
    port = 0;
    for (char c : s.port) {
      if (c < '0' || c > '9' || port > 65535) {
        port = -1;
        break;
      }
      port = port * 10 + (c - '0');
    }
    if (port < 1 || port > 65535) {
      read->skipped.push_back(s.name + ": port \"" + s.port + "\" is not from 1 to 65535");
      return;
    }
  }
  std::string address = AddressForConnection(type, host, port, &error);
  if (address.empty()) {
    read->skipped.push_back(s.name + ": " + error);
    return;
  }
  read->entries.push_back({s.name, address, "", s.comment});
}

}  // namespace

std::string AddressForConnection(std::string_view type, std::string_view host, int port,
                                 std::string* error) {
  const Connection* c = FindConnection(type);
  if (!c) {
    *error = "connection type \"" + std::string(type) + "\" has no internet address";
    return "";
  }
  std::string text = c->prefix;
  text +=
      host.find(':') != std::string_view::npos ? "[" + std::string(host) + "]" : std::string(host);
  if (port != 0 && port != c->port) text += ":" + std::to_string(port);
  InternetAddress parsed;
  if (!ParseAddress(text, &parsed, error)) return "";
  return text;
}

std::string SyncTermWriter::Entry(const BbsRecord& record, long position,
                                  std::time_t lastConnected) {
  std::string entry;
  AppendEntry(record, position, lastConnected, &entry);
  return entry;
}

void SyncTermWriter::AppendEntry(const BbsRecord& record, long position, std::time_t lastConnected,
                                 std::string* out) {
  InternetAddress address;
  std::string_view host;
  std::string refused;
  if (!ParseAddressView(AddressView(record), &address, &host, &refused)) return;
  // The name's slot in the table of names taken comes from memory while
  // the entry's keys are made.
  SectionName(record.BbsName.view(), position, &base_);
  Fit(base_, "", &name_);
  Capitals(name_, &key_);
  names_.Prefetch(key_);
  lines_.clear();
  AppendKeyLine("ConnectionType", TypeOf(address.scheme), &lines_);
  AppendKeyLine("Address", host, &lines_);
  char port[8];
  const auto end = std::to_chars(port, port + sizeof port, address.EffectivePort()).ptr;
  AppendKeyLine("Port", std::string_view(port, end - port), &lines_);
  if (lastConnected != 0) {
    std::tm local{};
    ::localtime_r(&lastConnected, &local);
    char when[32];
    std::strftime(when, sizeof when, "%b %e %Y %H:%M:%S", &local);
    AppendKeyLine("LastConnected", when, &lines_);
  }
  std::string_view location = Trim(record.Location.view());
  if (!location.empty()) {
    AppendKey("Comment", &lines_);
    door::AppendVerbatimShown(location, &lines_);
    lines_ += "\r\n";
  }
  bool added = false;
  names_.Insert(key_, 0, &added);
  if (!added) {  // taken: the next free " (n)" for this name
    std::string baseKey;
    Capitals(base_, &baseKey);
    std::uint32_t n = nextSuffix_.Insert(baseKey, 2);
    do {
      Fit(base_, " (" + std::to_string(n++) + ")", &name_);
      Capitals(name_, &key_);
      names_.Insert(key_, 0, &added);
    } while (!added);
    nextSuffix_.Insert(baseKey, 0) = n;
  }
  ++written_;
  *out += '[';
  *out += name_;
  *out += "]\r\n";
  *out += lines_;
  *out += "\r\n";
}

DirectoryRead ReadSyncTermList(std::string_view text) {
  DirectoryRead read;
  Section section;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      Finish(section, &read);
      section = Section{};
      section.name = std::string(Trim(line.substr(1, line.size() - 2)));
      continue;
    }
    // "Key=value", or "Key: value" with the value perhaps in quotes: the
    // first of '=' and ':' ends the key.
    std::size_t equals = line.find_first_of("=:");
    if (equals == std::string_view::npos) continue;
    std::string_view key = Trim(line.substr(0, equals));
    std::string_view raw = Trim(line.substr(equals + 1));
    if (line[equals] == ':' && raw.size() >= 2 && raw.front() == '"' && raw.back() == '"')
      raw = raw.substr(1, raw.size() - 2);
    std::string value(raw);
    if (door::SameIgnoringCase(key, "ConnectionType")) section.type = value;
    if (door::SameIgnoringCase(key, "Address")) section.address = value;
    if (door::SameIgnoringCase(key, "Port")) section.port = value;
    if (door::SameIgnoringCase(key, "Comment")) section.comment = value;
    if (door::SameIgnoringCase(key, "BeDumb")) section.dumb = IsTrue(value);
  }
  Finish(section, &read);
  return read;
}

}  // namespace bbs
