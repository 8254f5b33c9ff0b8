#include "door/line/port_table.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace door::serial {
namespace {

constexpr std::array<int, 4> kFirstFour = {0x3F8, 0x2F8, 0x3E8, 0x2E8};
constexpr std::array<int, 6> kPs2Addresses = {0x3220, 0x3228, 0x4220, 0x4228, 0x5220, 0x5228};

std::array<PortEntry, kPortCount> table;
bool filled = false;
// Ports 1 to 4 whose device the kernel has been asked about: each only at
// its own first use, so that a call on port 1 looks up no other device.
std::array<bool, 4> asked = {};
std::array<std::string, kPortCount> handedLines;

PortEntry DefaultEntry(int port) {
  PortEntry e;
  e.address = port <= 8 ? kFirstFour[(port - 1) % 4] : 0x3F8;
  e.irq = (port == 2 || port == 4) ? 3 : 4;
  return e;
}

// The I/O address the kernel lists for the device behind a line name, 0
// when it lists none (not a UART, or not a device path).
int KernelAddress(const std::string& name) {
  std::error_code ec;
  std::filesystem::path device = std::filesystem::canonical(name, ec);
  if (ec) return 0;
  std::ifstream in("/sys/class/tty/" + device.filename().string() + "/port");
  std::string text;
  if (!(in >> text)) return 0;
  return static_cast<int>(std::strtol(text.c_str(), nullptr, 0));
}

void Fill() {
  for (int port = 1; port <= kPortCount; ++port) table[port - 1] = DefaultEntry(port);
  asked = {};
  filled = true;
}

void AskKernel(int port) {
  if (port > 4 || asked[port - 1]) return;
  asked[port - 1] = true;
  std::string name = LineName(port);
  if (name.empty() || name[0] != '/') return;
  if (int address = KernelAddress(name); address != 0) table[port - 1].address = address;
}

}  // namespace

PortEntry& TableEntry(int port) {
  if (!filled) Fill();
  AskKernel(port);
  return table[port - 1];
}

void ResetPortTable() {
  Fill();
}

void LoadPs2Table() {
  if (!filled) Fill();
  asked[2] = asked[3] = true;  // the PS/2 addresses stand in for the kernel's
  for (int i = 0; i < 6; ++i) table[2 + i].address = kPs2Addresses[i];
  for (int port = 2; port <= kPortCount; ++port) table[port - 1].irq = 3;
}

void SetHandedLine(int port, const std::string& name) {
  if (port >= 1 && port <= kPortCount) handedLines[port - 1] = name;
}

std::string LineName(int port) {
  if (port >= 1 && port <= kPortCount && !handedLines[port - 1].empty())
    return handedLines[port - 1];
  std::string variable = "DOOR_COM" + std::to_string(port);
  if (const char* value = std::getenv(variable.c_str()); value && *value) return value;
  return "/dev/ttyS" + std::to_string(port - 1);
}

}  // namespace door::serial
