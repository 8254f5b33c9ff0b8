/*
 * Checks the command line parser and the choice of a drop type from a path, both through tables of
 * cases. The accepted lines compare every field of the result, so an option that disturbs another
 * field shows up. The refused lines compare the exact start-up message. Drop types are compared by
 * their words, which keeps the tables readable.
 */
#include "door/command_line.h"

#include <gtest/gtest.h>

#include "door/config_file.h"

namespace door {
namespace {

// One accepted line with the values expected in every field except configFileUpper; the fields are
// filled by position, so their order matters to the table.
struct LineCase {
  const char* line;
  const char* configFile;
  const char* tail;
  // The word DropKindWord gives; "" stands for a line without a type word.
  const char* dropType;
  // ps2 is 0 or 1 here and is turned into a bool for the comparison.
  int irq, address, ps2;
  int lockedRate;
  bool network;
};

// The tail column shows what the options leave behind. Unreadable values still lose their token:
// "ADDR=&HZZ" and "IRQ=X9" both vanish and give 0.
TEST(CommandLineTest, OptionWordsAreTakenOutOfTheTail) {
  const LineCase cases[] = {
      {"bfolio.cfg", "bfolio.cfg", "", "", 0, 0, 0, 0, false},
      {"   BFOLIO.CFG LOCAL", "BFOLIO.CFG", "", "LOCAL", 0, 0, 0, 0, false},
      {"b.cfg irq=5 addr=&h2e8", "b.cfg", "", "", 5, 0x2E8, 0, 0, false},
      {"B.CFG IRQ=5", "B.CFG", "", "", 5, 0, 0, 0, false},
      {"B.CFG XX LOCKED:38400 YY", "B.CFG", "XX YY", "", 0, 0, 0, 38400, false},
      {"B.CFG DOORSYS NETWORK PS2", "B.CFG", "", "DOORSYS", 0, 0, 1, 0, true},
      // Substrings count, and each word only once.
      {"B.CFG MYLOCALX LOCAL", "B.CFG", "MYX LOCAL", "LOCAL", 0, 0, 0, 0, false},
      // Type words later in the table win.
      {"B.CFG WILDCAT PCB121", "B.CFG", "", "WILDCAT", 0, 0, 0, 0, false},
      {"B.CFG ADDR=&HZZ IRQ=X9 EXTRA", "B.CFG", "EXTRA", "", 0, 0, 0, 0, false},
      // LOCAL followed by more words is a file name.
      {"LOCAL PCB122", "LOCAL", "", "PCB122", 0, 0, 0, 0, false},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    CommandLine parsed;
    std::string error;
    // A refused line ends the test here, since its fields would hold only defaults.
    ASSERT_TRUE(ParseCommandLine(c.line, &parsed, &error)) << error;
    EXPECT_EQ(parsed.configFile, c.configFile);
    EXPECT_EQ(parsed.tail, c.tail);
    EXPECT_EQ(DropKindWord(parsed.dropType), c.dropType);
    EXPECT_EQ(parsed.irq, c.irq);
    EXPECT_EQ(parsed.address, c.address);
    EXPECT_EQ(parsed.ps2, c.ps2 != 0);
    EXPECT_EQ(parsed.lockedRate, c.lockedRate);
    EXPECT_EQ(parsed.network, c.network);
  }
}

// Blank lines and a lone LOCAL are told apart by message; case and surrounding blanks make no
// difference to the second.
TEST(CommandLineTest, MissingConfigurationFileIsRefused) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "No configuration file given!"},
      {"    ", "No configuration file given!"},
      {"local", "Must still include a configuration file for local mode use!"},
      {" LOCAL ", "Must still include a configuration file for local mode use!"},
  };
  for (const auto& [line, message] : cases) {
    CommandLine parsed;
    std::string error;
    EXPECT_FALSE(ParseCommandLine(line, &parsed, &error)) << line;
    EXPECT_EQ(error, message);
  }
}

// "DOOR.SYS.OLD" falls back to PCB14 because the name must end the path, while "dorinfo" counts
// even as a directory.
TEST(CommandLineTest, DropTypeFollowsTheEndOfTheDropFilePath) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\PCB\\PCBOARD.SYS", "PCB14"},
      {"/bbs/node1/door.sys", "DOORSYS"},
      {"/sbbs/node3/DOOR32.SYS", "DOOR32"},
      {"/enigma/drop/node2/door32.sys", "DOOR32"},
      {"/bbs/CALLINFO.BBS", "WILDCAT"},
      {"/bbs/DORINFO1.DEF", "RBBS"},
      {"/bbs/dorinfo/x.txt", "RBBS"},
      {"/bbs/DOOR.SYS.OLD", "PCB14"},
      {"", "PCB14"},
  };
  for (const auto& [path, type] : cases)
    EXPECT_EQ(DropKindWord(DropTypeFromPath(path)), type) << path;
}

}  // namespace
}  // namespace door
