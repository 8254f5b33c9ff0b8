/*
 * Runs CheckUploadName over tables of names and compares both its answer and, for the refusals in
 * those tables, the exact line left in *error. There are two such lines, one for a name of the
 * wrong form and one for a well-formed name the door keeps for itself. The last two tests change
 * DoorFiles to part the names that depend on the run from those refused in every run.
 */
#include "addedit/upload_name.h"

#include <gtest/gtest.h>

namespace addedit {
namespace {

const DoorFiles kFiles{"bfolio.cfg", "/bbs/node1/DOOR.SYS"};

TEST(CheckUploadNameTest, PlainNamesAreTaken) {
  // AD_ and ad_1x are taken although AD_7 and ad_120 are refused below: one has no digits after
  // the underscore, the other more than digits.
  for (const char* name : {"MYAD.ANS", "my-ad_1", "A", "ADVERT12.A", "AD_X.ANS", "AD_", "ad_1x"}) {
    std::string error;
    EXPECT_TRUE(CheckUploadName(name, kFiles, &error)) << name << ": " << error;
  }
}

TEST(CheckUploadNameTest, AnythingButAPlainNameIsRefused) {
  for (const char* name :
       {"", "TOOLONGNAME.ANS", "AD.ANSI", ".ANS", "AD.", "A.B.C", "../LIST.DAT", "/etc/passwd",
        "SUB\\AD.ANS", "MY AD", "AD;RM", "$(X)", "*.ANS", "AD\x1b.ANS"}) {
    std::string error;
    EXPECT_FALSE(CheckUploadName(name, kFiles, &error)) << name;
    EXPECT_EQ(error, std::string("Not a plain file name: ") + name);
  }
}

TEST(CheckUploadNameTest, TheDoorsOwnFilesAreRefusedInAnyCase) {
  for (const char* name :
       {"LIST.DAT",     "list.dat", "List.Bak",   "LIST.TXT", "dlist.txt", "Active.dat",
        "END.DAT",      "temp.dat", "BFOLIO.CFG", "door.sys", "TEMP.BAT",  "zu_modem.bat",
        "LISTEDIT.EXE", "x.com",    "AD_7",       "ad_120",   "HW40.BSV",  "receive.sh",
        "ONLINE.SH",    "listedit", "Bfolio19",   "LISTSEEK", "batrun",    "list.new"}) {
    std::string error;
    EXPECT_FALSE(CheckUploadName(name, kFiles, &error)) << name;
    EXPECT_EQ(error, std::string("That name belongs to the door: ") + name);
  }
}

TEST(CheckUploadNameTest, TheConfigurationFileIsThatOfTheRun) {
  const DoorFiles other{"/doors/MYDOOR.CFG", "C:\\PCB\\PCBOARD.SYS"};
  std::string error;
  // MYDOOR.CFG is refused without its folder and in another case, while a .CFG name this run does
  // not use stays free.
  EXPECT_FALSE(CheckUploadName("mydoor.cfg", other, &error));
  EXPECT_TRUE(CheckUploadName("OTHER.CFG", other, &error)) << error;
}

TEST(CheckUploadNameTest, DropFilesOfEveryKindAreRefusedWhicheverTheRunReads) {
  const DoorFiles dorInfoRun{"bfolio.cfg", "/bbs/node2/DORINFO2.DEF"};
  for (const char* name : {"PCBOARD.SYS", "door.sys", "DOOR32.SYS", "callinfo.bbs", "DORINFO.DEF",
                           "dorinfo1.def", "DORINFO9.DEF", "DORINFOA.DEF"}) {
    std::string error;
    EXPECT_FALSE(CheckUploadName(name, dorInfoRun, &error)) << name;
    EXPECT_EQ(error, std::string("That name belongs to the door: ") + name);
  }
  std::string error;
  // The extension decides here: DORINFO.DEF is refused above, DORINFO.ANS is not.
  EXPECT_TRUE(CheckUploadName("DORINFO.ANS", dorInfoRun, &error)) << error;
}

}  // namespace
}  // namespace addedit
