/*
 * Checks port addresses and IRQs, read straight from the table and, in one test, back from an open
 * port. The table and the environment outlive a test, so the fixture names harmless lines and
 * resets the table before each one, and undoes both afterwards. A test that needs a device names
 * it before the port's first TableEntry call, because the kernel is asked only once per port until
 * the next reset.
 */
#include "door/line/port_table.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "door/line/serial_port.h"

namespace door::serial {
namespace {

void SetLine(int port, const std::string& name) {
  setenv(("DOOR_COM" + std::to_string(port)).c_str(), name.c_str(), 1);
}

// Lines that are no devices, so that no address the kernel lists for this
// machine's ports gets into the table.
class PortTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int port = 1; port <= 4; ++port) SetLine(port, "stdio");
    ResetPortTable();
  }
  void TearDown() override {
    // A test may leave its port open, and the open slots are shared by the whole program.
    CloseAll();
    for (int port = 1; port <= 4; ++port) unsetenv(("DOOR_COM" + std::to_string(port)).c_str());
    ResetPortTable();
  }
};

struct Entry {
  int port, address, irq;
};

void ExpectEntries(std::initializer_list<Entry> entries) {
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.port);
    EXPECT_EQ(TableEntry(e.port).address, e.address);
    EXPECT_EQ(TableEntry(e.port).irq, e.irq);
  }
}

// Addresses repeat for ports 5 to 8 but IRQ 3 does not: port 6 has port 2's 0x2F8 with IRQ 4.
TEST_F(PortTableTest, Defaults) {
  ExpectEntries({{1, 0x3F8, 4},
                 {2, 0x2F8, 3},
                 {3, 0x3E8, 4},
                 {4, 0x2E8, 3},
                 {5, 0x3F8, 4},
                 {6, 0x2F8, 4},
                 {8, 0x2E8, 4},
                 {9, 0x3F8, 4},
                 {16, 0x3F8, 4}});
}

TEST_F(PortTableTest, Ps2Layout) {
  UsePs2Table();
  ExpectEntries({{1, 0x3F8, 4},
                 {2, 0x2F8, 3},
                 {3, 0x3220, 3},
                 {4, 0x3228, 3},
                 {7, 0x5220, 3},
                 {8, 0x5228, 3},
                 {9, 0x3F8, 3},
                 {16, 0x3F8, 3}});
}

TEST_F(PortTableTest, IrqAndAddressChecks) {
  const struct {
    int port, irq, code;
    const char* error;
  } cases[] = {
      {0, 4, kBadPort, "port 0 is not 1 to 16"},
      {17, 4, kBadPort, "port 17 is not 1 to 16"},
      {3, 16, kBadIrq, "IRQ 16 is not 0 to 15"},
      {3, -1, kBadIrq, "IRQ -1 is not 0 to 15"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(SetPortIrqAddress(c.port, 0x2E8, c.irq), c.code);
    EXPECT_EQ(LastError(), c.error);
  }
  ExpectEntries({{3, 0x3E8, 4}});  // a refused setting changes nothing
  ASSERT_EQ(SetPortIrqAddress(3, 0x3E8, 4), kOk);
  EXPECT_FALSE(TableEntry(3).chosenBySysop) << "the entry's own values are no choice";
  ASSERT_EQ(SetPortIrqAddress(3, 0x3E8, 7), kOk);
  EXPECT_TRUE(TableEntry(3).chosenBySysop);
}

TEST_F(PortTableTest, ChosenIrqAndAddressTravelWithTheOpenPort) {
  int master, slave;
  char name[64];
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
  SetLine(3, name);
  // The address equals the default, so the IRQ alone makes this a choice; Open then copies both
  // into the settings read below.
  ASSERT_EQ(SetPortIrqAddress(3, 0x3E8, 7), kOk);
  ASSERT_EQ(Open(3, 9600, kParityNone, 1, 8), kOk);
  LineSettings settings;
  ASSERT_EQ(GetSettings(3, &settings), kOk);
  EXPECT_EQ(settings.address, 0x3E8);
  EXPECT_EQ(settings.irq, 7);
  close(master);
  close(slave);
}

TEST_F(PortTableTest, FirstFourPortsTakeTheAddressTheKernelLists) {
  // Port 3 put on this machine's first UART, which is not at 0x3E8.
  std::ifstream listed("/sys/class/tty/ttyS0/port");
  std::string text;
  // An address of 0 leaves the default in place, and 0x3E8 is port 3's default, so neither could
  // show that the lookup took effect.
  if (!std::filesystem::exists("/dev/ttyS0") || !(listed >> text) || text == "0x0" ||
      text == "0x3E8")
    GTEST_SKIP() << "no ttyS0 with an I/O address of its own here";
  SetLine(3, "/dev/ttyS0");
  ResetPortTable();
  EXPECT_EQ(TableEntry(3).address, std::stoi(text, nullptr, 16));
  // Only the address comes from the kernel; the IRQ stays at port 3's default.
  EXPECT_EQ(TableEntry(3).irq, 4);
}

}  // namespace
}  // namespace door::serial
