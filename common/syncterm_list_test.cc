/*
 * Checks the dialing directory in both directions: the exact text SyncTermWriter gives for a
 * board, and the entries and skip reasons ReadSyncTermList gets back from such text and from
 * hand-written sections. The writer remembers the names it has given out and the number of entries
 * it wrote, so the expected result of a later Entry call depends on the calls before it, and the
 * order within a test matters. Boards come from one helper that fills only the fields these tests
 * need.
 */
#include "common/syncterm_list.h"

#include <gtest/gtest.h>

#include "common/bbs_address.h"

namespace bbs {
namespace {

// Clear comes before the assignments, as it would otherwise undo them. The address goes through
// SetAddress rather than straight into a field, so a scheme or port in it is stored the way the
// list stores it.
BbsRecord Board(int n, const char* name, const char* address, const char* location = "") {
  BbsRecord r;
  r.Clear();
  r.RecordNumber = n;
  r.BbsName = name;
  r.Location = location;
  SetAddress(r, address);
  return r;
}

TEST(SyncTermListTest, WritesSyncTermsLayoutAndKeepsNamesApart) {
  SyncTermWriter writer;
  // The scheme moves into ConnectionType and leaves the host alone, capitals included. No port was
  // given, so SSH's own 22 is written out.
  EXPECT_EQ(writer.Entry(Board(1, "Starbase [HQ]", "ssh://Bbs.Example.net", "Dayton, OH"), 1),
            "[Starbase (HQ)]\r\n"
            "\tConnectionType =SSH\r\n"
            "\tAddress        =Bbs.Example.net\r\n"
            "\tPort           =22\r\n"
            "\tComment        =Dayton, OH\r\n"
            "\r\n");
  // A board without an address gives no text and does not count: four other lines of this test
  // could pass without that, but Written() below would be 4, not 3.
  EXPECT_EQ(writer.Entry(Board(2, "No Address", ""), 2), "");
  // Names are compared without regard to case and after the brackets are replaced, so this one
  // collides with "Starbase (HQ)" and takes " (2)", keeping its own capitals.
  const std::string second = writer.Entry(Board(3, "STARBASE (HQ)", "10.0.0.1:2323"), 3);
  EXPECT_EQ(second.substr(0, second.find('\n') + 1), "[STARBASE (HQ) (2)]\r\n");
  EXPECT_NE(second.find("ConnectionType =Telnet\r\n"), std::string::npos);
  EXPECT_NE(second.find("Port           =2323\r\n"), std::string::npos);
  // A board without a name is named by its place, past the 16-bit wrap too.
  const std::string nameless = writer.Entry(Board(-32768, "", "far.example.net"), 32768);
  // The name comes from the position argument: 32768 is shown although the record number is
  // -32768.
  EXPECT_EQ(nameless.substr(0, nameless.find('\n') + 1), "[Board 32768]\r\n");
  EXPECT_EQ(writer.Written(), 3);
}

TEST(SyncTermListTest, ReadsWhatItWritesAndWhatOthersWriteAsSyncTermDoes) {
  SyncTermWriter writer;
  std::string text = "; a comment\n\tPort=513\n";  // SyncTERM's defaults, before any board
  text += writer.Entry(Board(1, "Starbase", "rlogin://bbs.example.net:1513"), 1);
  text +=
      "[Plain]\n"
      "  connectiontype = telnet\n  address = plain.example.org:2323  \n"  // keys in any case
      "[Modem Board]\r\n\tConnectionType=Modem\r\n\tAddress=(312)555-0142\r\n"
      "[Typeless]\n\tAddress=typeless.example.org\n"  // SSH when no type is given
      "[Colon Form]\n\tConnectionType: Tel\n\tAddress: \"colon.example.org\"\n\tPort: 2323\n"
      "[By Number]\n\tConnectionType=3\n\tAddress=number.example.org\n"
      "[Raw One]\n\tConnectionType=Raw\n\tAddress=raw.example.org\n\tPort=80\n"
      "[Dumb One]\n\tConnectionType=Telnet\n\tBeDumb=true\n\tAddress=dumb.example.org\n"
      "[Local Shell]\n\tConnectionType=Shell\n\tAddress=/bin/sh\n"
      "[Empty]\n\tConnectionType=Telnet\n"
      "[Bad Port]\n\tAddress=x.example.org\n\tPort=99999\n";
  DirectoryRead read = ReadSyncTermList(text);
  // In the order of the text, skipped sections left out. Port 1513 stays in the address because it
  // is not RLogin's own 513.
  const std::vector<std::pair<std::string, std::string>> want = {
      {"Starbase", "rlogin://bbs.example.net:1513"},
      {"Plain", "plain.example.org:2323"},
      {"Modem Board", ""},
      {"Typeless", "ssh://typeless.example.org"},
      {"Colon Form", "colon.example.org:2323"},
      {"By Number", "number.example.org"},
  };
  // An assertion that stops the test, since the loop below indexes both lists by the same k.
  ASSERT_EQ(read.entries.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) {
    EXPECT_EQ(read.entries[k].name, want[k].first);
    EXPECT_EQ(read.entries[k].address, want[k].second) << want[k].first;
  }
  EXPECT_EQ(read.entries[2].number, "(312)555-0142");
  // Dumb One says Telnet, but BeDumb=true turns it into a Raw connection, and the reason names
  // that type.
  EXPECT_EQ(read.skipped,
            (std::vector<std::string>{
                "Raw One: connection type \"Raw\" is not one this list keeps (Telnet, SSH or "
                "RLogin)",
                "Dumb One: connection type \"Raw\" is not one this list keeps (Telnet, SSH or "
                "RLogin)",
                "Local Shell: connection type \"Shell\" has no internet address",
                "Empty: no address",
                "Bad Port: port \"99999\" is not from 1 to 65535",
            }));
}

// Each entry answers SyncTERM's look-up for its own name only, and every
// name fits SyncTERM's 30 characters.
TEST(SyncTermListTest, NamesReachSyncTermAsOneNameEach) {
  SyncTermWriter writer;
  const std::string thirty = "Thirty Characters Long Name OK";
  // Run in order through one writer. The last name is already taken as typed; cut to 26 characters
  // to make room for a suffix it meets " (2)" and " (3)", both in use, and ends as " (4)". The
  // bell is a literal of its own because "\x07B" would read the B as a hex digit.
  const struct {
    std::string name;
    std::string section;
  } cases[] = {
      {"The Pit", "The Pit"},
      {"Mallory|The Pit", "Mallory!The Pit"},
      {"Mallory!The Pit", "Mallory!The Pit (2)"},  // the same once "|" is replaced
      {"[The Pit]", "(The Pit)"},
      {"(The Pit)", "(The Pit) (2)"},
      {"Bell\x07"
       "Board",
       "Bell?Board"},
      {thirty, thirty},
      {thirty, "Thirty Characters Long Nam (2)"},
      {thirty, "Thirty Characters Long Nam (3)"},
      {"Thirty Characters Long Nam (2)", "Thirty Characters Long Nam (4)"},
  };
  for (const auto& c : cases) {
    const std::string entry = writer.Entry(Board(1, c.name.c_str(), "bbs.example.net"), 1);
    EXPECT_EQ(entry.substr(0, entry.find("\r\n")), "[" + c.section + "]") << c.name;
    EXPECT_LE(c.section.size(), 30u);
  }
  // The CR and LF become one "?" apiece, so the location cannot start a line that reads as a
  // section. Brackets may stay, as they mean nothing inside a value.
  const std::string located = writer.Entry(Board(2, "Far", "far.example.net", "Here\r\n[Evil]"), 2);
  EXPECT_NE(located.find("Comment        =Here?"
                         "?[Evil]\r\n"),
            std::string::npos)
      << located;
}

}  // namespace
}  // namespace bbs
