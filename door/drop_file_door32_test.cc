#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "door/drop_file.h"

namespace door {
namespace {

// Each as its host writes it. Synchronet (xtrn_sec.cpp, a native program):
// LF only, type 2 and the duplicated client socket, or type 0 and -1 for a
// program on standard input and output. ENiGMA (core/dropfile.js): CR LF,
// always type 2 with handle -1, 115200 and 546 minutes. Mystic: its writer
// is not public; this follows the layout its documentation gives, with the
// socket handle of a native Linux door and CR LF.
const char kSynchronetSocket[] =
    "2\n7\n38400\nSynchronet BBS for Linux  Version 3.22a\n12\nJohn Doe\nJohnny\n50\n45\n1\n3\n";
const char kSynchronetStdio[] =
    "0\n-1\n38400\nSynchronet BBS for Linux  Version 3.22a\n12\nJohn Doe\nJohnny\n50\n45\n1\n3\n";
const char kEnigma[] =
    "2\r\n-1\r\n115200\r\nTest BBS\r\n2\r\nAlice Walker\r\nalice\r\n30\r\n546\r\n1\r\n2\r\n";
const char kMystic[] =
    "2\r\n9\r\n38400\r\nMystic BBS v1.12 A48\r\n5\r\nBob Brown\r\nBobB\r\n20\r\n60\r\n1\r\n4\r\n";

struct Door32Case {
  const char* host;
  const char* file;
  bool portOneNamed;  // DOOR_COM1 set, as the host's recipe sets it
  int port;
  int rate;
  const char* handedLine;
  const char* user;
  int record, security, minutes, node;
};

TEST(Door32Test, ReadAsEachHostWritesIt) {
  const Door32Case cases[] = {
      {"Synchronet socket", kSynchronetSocket, false, 1, 38400, "socket:7", "John Doe", 12, 50, 45,
       3},
      // The recipe's DOOR_COM1=fd:%h: the named line, not the type's telnet.
      {"Synchronet socket, line named", kSynchronetSocket, true, 1, 38400, "", "John Doe", 12, 50,
       45, 3},
      {"Synchronet stdio", kSynchronetStdio, true, 1, 38400, "", "John Doe", 12, 50, 45, 3},
      {"Synchronet stdio, no line named", kSynchronetStdio, false, 0, 0, "", "John Doe", 12, 50, 45,
       3},
      {"ENiGMA", kEnigma, true, 1, 115200, "", "Alice Walker", 2, 30, 546, 2},
      {"Mystic", kMystic, false, 1, 38400, "socket:9", "Bob Brown", 5, 20, 60, 4},
  };
  for (const Door32Case& c : cases) {
    if (c.portOneNamed) {
      setenv("DOOR_COM1", "stdio", 1);
    } else {
      unsetenv("DOOR_COM1");
    }
    DoorState s;
    ParseDropFile(DropKind::kDoor32, c.file, &s);
    EXPECT_EQ(s.PortNumber, c.port) << c.host;
    EXPECT_EQ(s.Local, c.port == 0) << c.host;
    EXPECT_EQ(s.BaudRate, c.rate) << c.host;
    EXPECT_EQ(s.HandedLine, c.handedLine) << c.host;
    EXPECT_EQ(s.UserName, c.user) << c.host;
    EXPECT_EQ(s.UserRecord, c.record) << c.host;
    EXPECT_EQ(s.SecurityLevel, c.security) << c.host;
    EXPECT_EQ(s.MinutesAllowed, c.minutes) << c.host;
    EXPECT_EQ(s.Node, c.node) << c.host;
    EXPECT_EQ(s.Graphics, 1) << c.host;
  }
  unsetenv("DOOR_COM1");
}

TEST(Door32Test, EmulationAliasAndOddValues) {
  const std::pair<const char*, int> emulations[] = {
      {"0", 0}, {"1", 1}, {"2", 2}, {"3", 1}, {"4", 1}};
  for (const auto& [emulation, graphics] : emulations) {
    DoorState s;
    ParseDropFile(DropKind::kDoor32,
                  std::string("2\n5\n0\nX\n1\n\nHandle Only\n10\n20\n") + emulation + "\n1\n", &s);
    EXPECT_EQ(s.Graphics, graphics) << emulation;
    EXPECT_EQ(s.UserName, "Handle Only");  // no real name: the alias
    EXPECT_EQ(s.BaudRate, 38400);          // no rate: a stand-in the line accepts
  }
  DoorState serial;
  ParseDropFile(DropKind::kDoor32, "1\n4\n9600\nX\n1\nA B\nA\n10\n20\n1\n1\n", &serial);
  EXPECT_EQ(serial.HandedLine, "fd:4");
  EXPECT_EQ(serial.BaudRate, 9600);
  DoorState cut;
  cut.Node = 7;
  ParseDropFile(DropKind::kDoor32, "2\n-1\n", &cut);  // a cut file keeps what it lacks
  EXPECT_EQ(cut.Node, 7);
  EXPECT_EQ(cut.PortNumber, 1);
}

TEST(Door32Test, WriteBackChangesOnlyTheMinutesLeft) {
  DoorState s;
  s.CreditMinutes = 2;
  EXPECT_EQ(
      DropFileWriteBack(DropKind::kDoor32, kEnigma, s, 30),
      "2\r\n-1\r\n115200\r\nTest BBS\r\n2\r\nAlice Walker\r\nalice\r\n30\r\n32\r\n1\r\n2\r\n");
  s.CreditMinutes = 0;
  EXPECT_EQ(
      DropFileWriteBack(DropKind::kDoor32, kSynchronetSocket, s, -3),
      "2\n7\n38400\nSynchronet BBS for Linux  Version 3.22a\n12\nJohn Doe\nJohnny\n50\n0\n1\n3\n");
  // A twelfth line, as a host may add, stays as it was.
  EXPECT_EQ(DropFileWriteBack(DropKind::kDoor32, "2\n1\n1\nX\n1\nA\nA\n1\n9\n1\n1\nextra", s, 5),
            "2\n1\n1\nX\n1\nA\nA\n1\n5\n1\n1\nextra");
}

}  // namespace
}  // namespace door
