/*
 * Turns name=value text into an FtnConfig, driven by the kSettings table. ParseConfig goes through
 * the lines once: Fault checks a known setting's value and Store puts it in its field. It then
 * goes through the table for required names that never came, and last compares the two addresses.
 * The first fault ends the work with *error set, and *config may by then be partly filled.
 */
#include "share/ftn_config.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "door/dos_name.h"
#include "door/text.h"

namespace share {
namespace {

enum class Check { kAddress, kPassword, kTag, kFolder, kText };

struct Setting {
  const char* name;
  Check check;
  bool required;
};

// A row's position is the index that Store switches on, so a row moved or inserted here needs the
// same change in Store's cases.
constexpr Setting kSettings[] = {
    {"ftn_address", Check::kAddress, true},
    {"host_address", Check::kAddress, true},
    {"packet_password", Check::kPassword, true},
    {"echo_tag", Check::kTag, true},
    {"door_inbound", Check::kFolder, true},
    {"door_outbound", Check::kFolder, true},
    {"origin", Check::kText, false},
};

// Why the value does not do, or "".
std::string Fault(const Setting& s, const std::string& value, FtnAddress* address) {
  const std::string quoted = std::string(s.name) + " \"" + value + "\"";
  switch (s.check) {
    case Check::kAddress:
      return ParseAddress(value, address) ? ""
                                          : quoted + " is not an FTN address (zone:net/node.point)";
    case Check::kPassword:
      return value.size() <= 8 ? "" : quoted + " is longer than 8 characters";
    case Check::kTag:
      return !value.empty() && value.find_first_of(" \t") == std::string::npos
                 ? ""
                 : quoted + " is not an echo tag";
    case Check::kFolder:
      return value.empty() ? std::string(s.name) + " is empty" : "";
    // Free text is accepted as it is, even empty: a line "origin=" replaces the default origin
    // with nothing.
    case Check::kText:
      return "";
  }
  return "";
}

void Store(int index, const std::string& value, const FtnAddress& address, FtnConfig* c) {
  switch (index) {
    case 0:
      c->address = address;
      break;
    case 1:
      c->host = address;
      break;
    case 2:
      c->password = value;
      break;
    case 3:
      c->echoTag = value;
      break;
    case 4:
      c->inbound = value;
      break;
    case 5:
      c->outbound = value;
      break;
    case 6:
      c->origin = value;
      break;
  }
}

}  // namespace

bool ParseConfig(const std::string& text, FtnConfig* config, std::string* error) {
  *config = FtnConfig{};
  constexpr int kCount = sizeof kSettings / sizeof kSettings[0];
  // The line where each setting was last seen. Lines count from 1, so 0 means the name never came.
  // When a name is repeated, the later line's value and number win.
  std::vector<int> lineOf(kCount, 0);
  std::size_t start = 0;
  for (int number = 1; start < text.size(); ++number) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string raw = text.substr(start, end - start);
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const std::string line = door::TrimText(raw);
    // For a last line without '\n', end is text.size(), so start goes one past it and the loop
    // ends.
    start = end + 1;
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    const std::string where = std::string(kConfigName) + " line " + std::to_string(number) + ": ";
    // Only the first '=' splits the line, so a value may hold more of them.
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos)
      return *error = where + "\"" + line + "\" is not name=value", false;
    const std::string name = door::Lower(door::TrimText(line.substr(0, eq)));
    const std::string value = door::TrimText(line.substr(eq + 1));
    // A name that matches no row falls out of this loop without an error.
    for (int i = 0; i < kCount; ++i) {
      if (name != kSettings[i].name) continue;
      FtnAddress address;
      const std::string fault = Fault(kSettings[i], value, &address);
      if (!fault.empty()) return *error = where + fault, false;
      Store(i, value, address, config);
      lineOf[i] = number;
    }
  }
  for (int i = 0; i < kCount; ++i)
    if (kSettings[i].required && lineOf[i] == 0)
      return *error = std::string(kConfigName) + " has no " + kSettings[i].name + " line", false;
  // Both lines are known to be present by now, so this does not compare two default addresses. The
  // point counts too: 21:1/100.1 and 21:1/100 differ.
  if (config->address == config->host)
    return *error = std::string(kConfigName) + " line " + std::to_string(lineOf[0]) +
                    ": ftn_address is the host's own address; the door needs a point of its own",
           false;
  return true;
}

bool ReadConfig(FtnConfig* config, std::string* error) {
  const std::string path = door::ResolveName(kConfigName);
  // Read as binary so that the bytes come unchanged; ParseConfig takes off the '\r' itself.
  std::ifstream in(path, std::ios::binary);
  if (!in) return *error = "Cannot read " + path + ": sharing is not set up", false;
  return ParseConfig(std::string(std::istreambuf_iterator<char>(in), {}), config, error);
}

}  // namespace share
