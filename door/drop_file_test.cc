/*
 * Checks how each kind of drop file is read into a DoorState and how a changed state is written
 * back over the host's own content. Builder functions make one well-formed sample per format; a
 * test parses it and compares fields, then often edits the state and compares the rewritten bytes
 * with an expected copy. Most tests work on strings alone through ParseDropFile() and
 * DropFileWriteBack(). The ones on disk also go through the session behind Door() and Line(),
 * which their fixture resets afterwards.
 */
#include "door/drop_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>

#include "door/session.h"

namespace door {
namespace {

// The last line gets its CR LF too, so an expected text built here also demands that a write-back
// ends its final line.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// resize() would also cut a longer text; the callers here pass only text that fits, so the result
// is the text plus blanks up to the width.
std::string Pad(const std::string& text, std::size_t width) {
  std::string padded = text;
  padded.resize(width, ' ');
  return padded;
}

// A DOOR.SYS as a host writes it, with one line past the 31 the door reads.
std::string DoorSys(const std::string& port = "COM2:", const std::string& locked = "N",
                    const std::string& conferences = "ABC") {
  // The three parameters are the lines that change more than their own field: the port can make
  // the session local, the locked flag overrides the rate, and commas in the conferences shift
  // what follows.
  return Lines({port,
                "38400",
                "8",
                "3",
                locked,
                "Y",
                "N",
                "Y",
                "N",
                "JOHN DOE",
                "Springfield, IL",
                "217-555-1212",
                "217-555-3434",
                "SECRET",
                "100",
                "42",
                "01/02/24",
                "3600",
                "60",
                "GR",
                "24",
                "N",
                conferences,
                "1",
                "12/31/99",
                "7",
                "Z",
                "5",
                "6",
                "10.5",
                "9999",
                "a line of the host's own"});
}

TEST(DropFileTest, DoorSysFillsEveryField) {
  DoorState s;
  ParseDropFile(DropKind::kDoorSys, DoorSys(), &s);
  EXPECT_EQ(s.CommPortName, "COM2:");
  // The colon after the digit does not spoil the number: "2:" reads as 2.
  EXPECT_EQ(s.PortNumber, 2);
  EXPECT_EQ(s.BaudRate, 38400);
  // One line of the file feeds both rates, since the port is neither locked nor local in this
  // sample.
  EXPECT_EQ(s.ConnectRate, 38400);
  EXPECT_EQ(s.DataBits, 8);
  EXPECT_EQ(s.Node, 3);
  EXPECT_EQ(std::vector<bool>({s.DisplayOn, s.PrinterOn, s.PageBell, s.CallerAlarm}),
            std::vector<bool>({true, false, true, false}));
  EXPECT_EQ(s.UserName, "JOHN DOE");
  // The comma survives because the city is read as a whole line, where a field would stop at
  // "Springfield".
  EXPECT_EQ(s.City, Pad("Springfield, IL", 24));
  // Twelve characters of phone number in a width of 13 leave one blank at the end.
  EXPECT_EQ(s.HomePhone, "217-555-1212 ");
  EXPECT_EQ(s.DataPhone, "217-555-3434 ");
  EXPECT_EQ(s.Password, "SECRET      ");
  EXPECT_EQ(s.SecurityLevel, 100);
  EXPECT_EQ(s.TimesOn, 42);
  EXPECT_EQ(s.LastDateOn, Pad("01/02/24", 20));
  EXPECT_EQ(s.MinutesAllowed, 60);
  EXPECT_EQ(s.Graphics, 1);
  EXPECT_EQ(s.PageLength, 24);
  EXPECT_EQ(s.ExpertMode, "N");
  EXPECT_EQ(s.Conferences, Pad("ABC", 50));
  EXPECT_EQ(s.Conference, 1);
  EXPECT_EQ(s.ExpirationDateShort, "12/31/99  ");
  EXPECT_EQ(s.UserRecord, 7);
  EXPECT_EQ(s.Protocol, "Z    ");
  EXPECT_EQ(s.Uploads, 5);
  EXPECT_EQ(s.Downloads, 6);
  EXPECT_EQ(s.DownloadKToday, 10.5);
  EXPECT_EQ(s.DownloadKLimit, 9999);
}

// Covers the lines of DOOR.SYS whose content affects other fields: a port of zero, a locked port
// and commas inside a field.
TEST(DropFileTest, DoorSysLineRules) {
  DoorState local;
  // Port 0 is how this format says there is no remote caller, so the file needs no separate flag
  // for it.
  ParseDropFile(DropKind::kDoorSys, DoorSys("COM0:"), &local);
  EXPECT_TRUE(local.Local);
  EXPECT_EQ(local.PortNumber, 0);

  DoorState locked;
  // The blank before the Y is skipped when the field is read, so the port still counts as locked
  // and 19200 replaces the 38400 in the file.
  ParseDropFile(DropKind::kDoorSys, DoorSys("COM1:", " Y"), &locked);
  EXPECT_EQ(locked.BaudRate, 19200);

  // Each comma starts a field, so every later value moves by one.
  DoorState shifted;
  ParseDropFile(DropKind::kDoorSys, DoorSys("COM1:", "N", "1,2,3"), &shifted);
  EXPECT_EQ(shifted.Conferences, Pad("1", 50));
  EXPECT_EQ(shifted.Conference, 2);
  EXPECT_EQ(shifted.ExpirationDateShort, Pad("3", 10));
  EXPECT_EQ(shifted.UserRecord, 1);
  // "12/31/99" is cut to the five characters Protocol holds.
  EXPECT_EQ(shifted.Protocol, "12/31");
  EXPECT_EQ(shifted.Uploads, 7);
  EXPECT_EQ(shifted.Downloads, 0);  // "Z" is no number: the value stays
  EXPECT_EQ(shifted.DownloadKToday, 5);
  EXPECT_EQ(shifted.DownloadKLimit, 6);
}

TEST(DropFileTest, UnreadableValuesKeepWhatTheRecordHeld) {
  DoorState s;
  // Values unlike the defaults, so that a field that was left alone can be told from one that was
  // reset.
  s.Node = 9;
  s.SecurityLevel = 77;
  s.TimesOn = 5;
  // Short, a quoted name with a comma, text and an overflow where numbers go.
  ParseDropFile(DropKind::kDoorSys,
                Lines({"COM1:", "2400", "8", "x", "N", "N", "N", "N", "N", "\"DOE, JOHN\" junk",
                       "City", "1", "2", "PW", "lots", "99999"}),
                &s);
  // Inside quotes the comma is part of the value. The quotes themselves and the text after the
  // closing one are dropped.
  EXPECT_EQ(s.UserName, "DOE, JOHN");
  // The fourth line is "x", which is no number.
  EXPECT_EQ(s.Node, 9);
  EXPECT_EQ(s.SecurityLevel, 77);
  // 99999 does not fit the field, and it is refused whole, not cut down to some other number.
  EXPECT_EQ(s.TimesOn, 5);
  EXPECT_EQ(s.MinutesAllowed, 0);
  EXPECT_EQ(s.Password, "PW          ");
}

TEST(DropFileTest, DoorSysWriteBack) {
  DoorState s;
  ParseDropFile(DropKind::kDoorSys, DoorSys(), &s);
  s.PrinterOn = true;
  EXPECT_EQ(DropFileWriteBack(DropKind::kDoorSys, DoorSys(), s, 45),
            Lines({"COM2:",
                   "38400",
                   " 8",
                   " 3",
                   "N",
                   "Y",
                   "Y",
                   "Y",
                   "N",
                   "JOHN DOE",
                   Pad("Springfield, IL", 24),
                   "217-555-1212 ",
                   "217-555-3434 ",
                   "SECRET      ",
                   " 100",
                   " 42",
                   Pad("01/02/24", 20),
                   " 2700",
                   " 45",
                   "GR",
                   " 24",
                   "N",
                   Pad("ABC", 50),
                   " 1",
                   "12/31/99  ",
                   " 7",
                   "Z    ",
                   " 5",
                   " 6",
                   " 10.5",
                   " 9999"}));
  s.Graphics = 0;
  std::string sevenBit = DoorSys();
  // Looking for the 8 with its line ends on both sides finds the whole third line and not the 8
  // inside 38400.
  sevenBit.replace(sevenBit.find("\r\n8\r\n"), 5, "\r\n7\r\n");
  // The state still holds 8 data bits, so the 7E has to come from the third line of the host's
  // text. Including the minutes line in the search pins the word to the line right after it.
  EXPECT_NE(DropFileWriteBack(DropKind::kDoorSys, sevenBit, s, 45).find("\r\n 45\r\n7E\r\n"),
            std::string::npos);
}

// Removes as many bytes as it inserts, so the record keeps its length and later offsets stay
// valid, provided the bytes end inside the record.
void Put(std::string& record, std::size_t offset, const std::string& bytes) {
  record.replace(offset, bytes.size(), bytes);
}

// Low byte first: 1234 is 0x04D2 and becomes D2 04.
std::string Int16(int value) {
  return std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

// Copies the float's bytes as this machine stores them, with no conversion.
std::string Single(float value) {
  std::string bytes(4, '\0');
  std::memcpy(bytes.data(), &value, 4);
  return bytes;
}

// Starts from 128 blanks, so every byte not set below reads as a blank. The bytes after the record
// let the write-back test see whether they are carried over.
std::string Pcb14(const std::string& connect = "28800", const std::string& port = "1") {
  std::string r(128, ' ');
  // Four flags of two characters each, "-1" for on and " 0" for off, then a single letter at
  // offset 8.
  Put(r, 0, "-1 0-1 0N");
  Put(r, 11, "Y");
  Put(r, 13, "38400");
  Put(r, 18, connect);
  Put(r, 23, Int16(1234));
  Put(r, 40, "PASSWORD    ");
  Put(r, 63, Int16(500));
  Put(r, 78, Int16(10));
  Put(r, 84, Pad("JANE ROE", 25));
  Put(r, 109, Int16(45));
  Put(r, 111, "\x04");
  Put(r, 121, "\x01\x02\x03\x04");
  Put(r, 125, port);
  return r + "tail bytes";
}

TEST(DropFileTest, Pcboard14ReadsRecordOne) {
  DoorState s;
  ParseDropFile(DropKind::kPcb14, Pcb14(), &s);
  EXPECT_EQ(std::vector<bool>({s.DisplayOn, s.PrinterOn, s.PageBell, s.CallerAlarm}),
            std::vector<bool>({true, false, true, false}));
  // The N at offset 8 sets this flag; an X there would set ExitToDos instead.
  EXPECT_TRUE(s.SysopNext);
  EXPECT_FALSE(s.ExitToDos);
  EXPECT_EQ(s.Graphics, 1);
  EXPECT_EQ(s.BaudRate, 38400);
  EXPECT_EQ(s.ConnectRate, 28800);
  EXPECT_EQ(s.UserRecord, 1234);
  EXPECT_EQ(s.Password, "PASSWORD    ");
  EXPECT_EQ(s.DownloadKLimit, 500);
  // The name fills 25 bytes in the record, and its trailing blanks are removed on reading, unlike
  // those of the password.
  EXPECT_EQ(s.UserName, "JANE ROE");
  EXPECT_EQ(s.MinutesAllowed, 45);
  EXPECT_EQ(s.Node, 4);
  EXPECT_EQ(s.MemorizedMessage, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
  // The record holds just the character "1"; the reader builds the full port name around it.
  EXPECT_EQ(s.CommPortName, "COM1:");
  EXPECT_EQ(s.PortNumber, 1);

  // Three separate signs of a local session: the word in the connect field, a port of "0" and a
  // blank port. The first element names the pair type so that the other braces can convert to it.
  for (const auto& [connect, port] : {std::pair{"Local", "1"}, {"28800", "0"}, {"28800", " "}}) {
    DoorState local;
    ParseDropFile(DropKind::kPcb14, Pcb14(connect, port), &local);
    EXPECT_TRUE(local.Local) << connect << port;
    EXPECT_EQ(local.PortNumber, 0);
  }
  DoorState seven;
  std::string sevenBit = Pcb14();
  // The byte at offset 11 answers two questions: "7" means no graphics and also seven data bits.
  Put(sevenBit, 11, "7");
  ParseDropFile(DropKind::kPcb14, sevenBit, &seven);
  EXPECT_EQ(seven.Graphics, 0);
  EXPECT_EQ(seven.DataBits, 7);
}

// Edits a few fields of a state that was just read and expects only the matching bytes of the
// record to differ.
TEST(DropFileTest, Pcboard14WriteBackPatchesRecordOne) {
  DoorState s;
  ParseDropFile(DropKind::kPcb14, Pcb14(), &s);
  s.DisplayOn = false;
  s.PrinterOn = true;
  s.SysopNext = false;
  s.ExitToDos = true;
  // Credit is added to what the record already has at offset 78: 10 + 4 = 14.
  s.CreditMinutes = 4;
  s.MemorizedMessage = {9, 8, 7, 6};
  // Goes through SetFixed() so that the field keeps its full width; the expected record below has
  // the blanks too.
  SetFixed(s.Password, "NEWPW", kPasswordWidth);
  std::string expected = Pcb14();
  // Flags are written left-aligned, "0 " where the host had " 0", so even the unchanged
  // CallerAlarm differs by a byte.
  Put(expected, 0, "0 -1-10 X");
  Put(expected, 78, Int16(14));
  Put(expected, 121, "\x09\x08\x07\x06");
  Put(expected, 40, "NEWPW       ");
  // The 30 minutes passed in show up nowhere: offset 109 keeps its 45. The bytes after the record
  // must come back as well.
  EXPECT_EQ(DropFileWriteBack(DropKind::kPcb14, Pcb14(), s, 30), expected);
}

// A different layout from the 14 record: the name is at offset 14 and 27 wide, and the time at
// offset 76 is a four-byte float counting seconds.
std::string Pcb12() {
  std::string r(128, ' ');
  Put(r, 0, "-1-1 0 0X ");
  Put(r, 10, "2400");
  Put(r, 14, Pad("JOE BLOW", 27));
  Put(r, 56, "-1");
  Put(r, 70, Int16(77));
  Put(r, 76, Single(3600));
  return r;
}

TEST(DropFileTest, Pcboard12ReadAndWriteBack) {
  DoorState s;
  ParseDropFile(DropKind::kPcb122, Pcb12(), &s);
  EXPECT_EQ(std::vector<bool>({s.DisplayOn, s.PrinterOn, s.PageBell, s.CallerAlarm}),
            std::vector<bool>({true, true, false, false}));
  EXPECT_TRUE(s.ExitToDos);
  EXPECT_EQ(s.BaudRate, 2400);
  // The record has a single rate, which serves for both fields.
  EXPECT_EQ(s.ConnectRate, 2400);
  EXPECT_EQ(s.UserName, "JOE BLOW");
  EXPECT_EQ(s.Graphics, 1);
  EXPECT_EQ(s.UserRecord, 77);
  // 3600 seconds / 60 = 60 minutes.
  EXPECT_EQ(s.MinutesAllowed, 60);
  // The sample sets no port, so this name and number do not come from a value put there by the
  // builder.
  EXPECT_EQ(s.CommPortName, "COM2:");
  EXPECT_EQ(s.PortNumber, 2);

  s.ExitToDos = false;
  s.SysopNext = true;
  s.CreditMinutes = 5;
  std::string expected = Pcb12();
  Put(expected, 0, "-1-10 0 N ");
  // Credit counts as time left here: (30 + 5) * 60 = 2100 seconds.
  Put(expected, 76, Single(2100));
  EXPECT_EQ(DropFileWriteBack(DropKind::kPcb122, Pcb12(), s, 30), expected);
  // The -3 is raised to 0 before the credit is added, so (0 + 5) * 60 = 300. Using the other 12.x
  // kind shows that both write the same layout.
  Put(expected, 76, Single(300));  // time already over counts as none
  EXPECT_EQ(DropFileWriteBack(DropKind::kPcb121, Pcb12(), s, -3), expected);

  DoorState local;
  std::string localRate = Pcb12();
  // The rate field is four bytes wide, so only the first four letters of the word fit before the
  // name begins at offset 14.
  Put(localRate, 10, "Loca");
  ParseDropFile(DropKind::kPcb121, localRate, &local);
  EXPECT_TRUE(local.Local);
  EXPECT_EQ(local.PortNumber, 0);
}

// The rate line is the parameter because it decides the speed, the data bits and whether the
// session is local.
std::string DorInfo(const std::string& rate = "2400 BAUD,N,8,1") {
  return Lines({"MY BBS", "SAM", "SYSOP", "COM1", rate, "0", "JOHN", "DOE", "SPRINGFIELD", "1",
                "100", "60"});
}

TEST(DropFileTest, DorInfoReadAndWriteBack) {
  DoorState s;
  ParseDropFile(DropKind::kRbbs, DorInfo(), &s);
  EXPECT_EQ(s.PortNumber, 1);
  EXPECT_EQ(s.BaudRate, 2400);
  EXPECT_EQ(s.ConnectRate, 2400);
  EXPECT_EQ(s.DataBits, 8);
  EXPECT_EQ(s.FirstName, "JOHN");
  EXPECT_EQ(s.LastName, "DOE");
  // Joined from the two name lines with one blank between them.
  EXPECT_EQ(s.UserName, "JOHN DOE");
  EXPECT_EQ(s.City, Pad("SPRINGFIELD", 24));
  EXPECT_EQ(s.Graphics, 1);
  EXPECT_EQ(s.SecurityLevel, 100);
  EXPECT_EQ(s.MinutesAllowed, 60);
  // The format has no line for the node; the reader sets 1.
  EXPECT_EQ(s.Node, 1);
  // The rate line returns untouched as text. Only lines rebuilt from the state change form, such
  // as the padded city and the numbers with their leading blank.
  EXPECT_EQ(DropFileWriteBack(DropKind::kRbbs, DorInfo(), s, 45),
            Lines({"MY BBS", "SAM", "SYSOP", "COM1", "2400 BAUD,N,8,1", " 0", "JOHN", "DOE",
                   Pad("SPRINGFIELD", 24), " 1", " 100", " 45"}));

  DoorState seven;
  // A five-digit rate moves the data bits one place right, which shows that their position is
  // counted from the blank and not from the start of the line.
  ParseDropFile(DropKind::kRbbs, DorInfo("19200 BAUD,E,7,1"), &seven);
  EXPECT_EQ(seven.BaudRate, 19200);
  EXPECT_EQ(seven.DataBits, 7);
  DoorState local;
  // The file still names COM1; a rate of zero overrides it and the port number ends up 0.
  ParseDropFile(DropKind::kRbbs, DorInfo("0 BAUD,N,8,1"), &local);
  EXPECT_TRUE(local.Local);
  EXPECT_EQ(local.PortNumber, 0);
}

// The reader uses 29 lines. The last two are there to be carried through a write-back, one of them
// with a comma that must not split it.
std::string CallInfo(const std::string& where = "REMOTE", const std::string& bits = "7") {
  return Lines({"JOHN DOE",
                "3",
                "Springfield, IL",
                "50",
                "60",
                "COLOR",
                "SECRET",
                "12",
                "2",
                "10:30",
                "XYZ",
                "1",
                "5",
                "2.5",
                "1000",
                "100",
                "217-555-1212",
                "01/02/24",
                "NOVICE",
                "Z",
                "EXTRA",
                "42",
                "24",
                "3",
                "5",
                "6",
                bits,
                where,
                "COM2",
                "kept line 30",
                "kept, line 31"});
}

TEST(DropFileTest, CallInfoReadAndWriteBack) {
  DoorState s;
  ParseDropFile(DropKind::kWildcat, CallInfo(), &s);
  EXPECT_EQ(s.UserName, "JOHN DOE");
  // The file holds the code 3, which stands for 9600 in the reader's table.
  EXPECT_EQ(s.BaudRate, 9600);
  EXPECT_EQ(s.ConnectRate, 9600);
  EXPECT_EQ(s.City, Pad("Springfield, IL", 24));
  EXPECT_EQ(s.SecurityLevel, 50);
  EXPECT_EQ(s.MinutesAllowed, 60);
  EXPECT_EQ(s.Graphics, 1);
  EXPECT_EQ(s.Password, "SECRET      ");
  EXPECT_EQ(s.UserRecord, 12);
  EXPECT_EQ(s.DailyCount, 2);
  EXPECT_EQ(s.CallInfoTime, "10:30");
  EXPECT_EQ(s.Conferences, Pad("1", 50));
  EXPECT_EQ(s.CallInfoCount, 5);
  EXPECT_EQ(s.CallInfoValue, 2.5);
  // The limit comes before today's count in this format, the reverse of DOOR.SYS.
  EXPECT_EQ(s.DownloadKLimit, 1000);
  EXPECT_EQ(s.DownloadKToday, 100);
  EXPECT_EQ(s.HomePhone, "217-555-1212 ");
  EXPECT_EQ(s.LastDateOn, Pad("01/02/24", 20));
  // The word NOVICE becomes the same one-letter form that DOOR.SYS uses.
  EXPECT_EQ(s.ExpertMode, "N");
  EXPECT_EQ(s.Protocol, "Z    ");
  EXPECT_EQ(s.CallInfoExtra, "EXTRA     ");
  EXPECT_EQ(s.TimesOn, 42);
  EXPECT_EQ(s.PageLength, 24);
  EXPECT_EQ(s.CallInfoLast, 3);
  EXPECT_EQ(s.Uploads, 5);
  EXPECT_EQ(s.Downloads, 6);
  EXPECT_EQ(s.DataBits, 7);
  EXPECT_EQ(s.PortNumber, 2);
  EXPECT_EQ(s.Node, 1);
  EXPECT_EQ(DropFileWriteBack(DropKind::kWildcat, CallInfo(), s, 45),
            Lines({"JOHN DOE",
                   " 3",
                   Pad("Springfield, IL", 24),
                   " 50",
                   " 45",
                   "COLOR",
                   "SECRET      ",
                   " 12",
                   " 2",
                   "10:30",
                   "XYZ",
                   Pad("1", 50),
                   " 5",
                   " 2.5",
                   " 1000",
                   " 100",
                   "217-555-1212 ",
                   Pad("01/02/24", 20),
                   "NOVICE",
                   "Z    ",
                   "EXTRA     ",
                   " 42",
                   " 24",
                   " 3",
                   " 5",
                   " 6",
                   " 7",
                   "REMOTE",
                   "COM2",
                   "kept line 30",
                   "kept, line 31"}));

  DoorState local;
  ParseDropFile(DropKind::kWildcat, CallInfo("LOCAL", "8"), &local);
  EXPECT_TRUE(local.Local);
  EXPECT_EQ(local.PortNumber, 0);
  // A local session has no connection, so this is 0 even though the file's rate code is still 3.
  EXPECT_EQ(local.ConnectRate, 0);
  EXPECT_EQ(local.DataBits, 8);
}

TEST(DropFileTest, ReadersSurviveBadFiles) {
  // The explicit length 5 is needed because the text starts with a NUL byte. The Ctrl-Z literal is
  // split in two because a hex escape takes every hex digit after it and would swallow the "af" of
  // "after".
  const std::string junk[] = {"",
                              "\r\n",
                              std::string(5000, 'x'),
                              std::string("\0\xff,\"\r", 5),
                              std::string(100, ','),
                              "\"unterminated",
                              "\x1a"
                              "after eof"};
  for (DropKind type : {DropKind::kPcb14, DropKind::kPcb121, DropKind::kDoorSys, DropKind::kRbbs,
                        DropKind::kWildcat}) {
    for (const std::string& content : junk) {
      // A new record for each pairing, so nothing read from one sample can hide a problem with the
      // next.
      DoorState s;
      ParseDropFile(type, content, &s);
      // The junk also serves as the host's old content, so the writer must cope with missing lines
      // and short records as well as the reader.
      std::string written = DropFileWriteBack(type, content, s, 10);
      EXPECT_FALSE(written.empty()) << DropKindWord(type);
    }
  }
}

// Gives each test a directory of its own, so that a test can count the entries in it.
class DropFileOnDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An array and not a pointer to a literal, because mkdtemp() overwrites the X characters in
    // place.
    char pattern[] = "/tmp/bf_drop_XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  void TearDown() override {
    // The tests change the session itself, which outlives the fixture object.
    StartFreshSession();
    std::system(("rm -rf " + dir_).c_str());
  }
  // Binary mode keeps CR LF as it is on disk. A file that cannot be opened gives an empty string.
  std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string dir_;
};

TEST_F(DropFileOnDiskTest, WriteBackReplacesTheFileWhole) {
  // Lower case on disk, while the paths used below say DOOR.SYS. On a case-sensitive file system
  // the read and the write both have to find this name.
  std::string path = dir_ + "/door.sys";
  // The stream is a temporary, so it is closed and flushed at the end of this statement, before
  // the file is read.
  std::ofstream(path, std::ios::binary) << DoorSys();
  // Set explicitly so that the check at the end can tell whether the replaced file kept the mode.
  chmod(path.c_str(), 0640);
  std::string error;
  DoorState record;
  ASSERT_TRUE(ReadDropFile(DropKind::kDoorSys, dir_ + "/DOOR.SYS", &record, &error)) << error;
  Door() = record;
  Line().State() = record;
  EXPECT_EQ(Door().UserName, "JOHN DOE");
  // Must follow the assignment of the record, which would overwrite both of these members.
  Door().DropType = DropKind::kDoorSys;
  Door().DropFilePath = dir_ + "/DOOR.SYS";
  ASSERT_TRUE(WriteDropFile(&error)) << error;
  std::string written = Slurp(path);
  // 18 is the length of the first three lines: 7 + 7 + 4 bytes.
  EXPECT_EQ(written.substr(0, 18), "COM2:\r\n38400\r\n 8\r\n");
  EXPECT_EQ(written.find("a line of the host's own"), std::string::npos);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // A single entry also proves that no second file was created under the upper-case name.
  EXPECT_EQ(std::system(("test $(ls " + dir_ + " | wc -l) = 1").c_str()), 0);  // no temp left
}

TEST_F(DropFileOnDiskTest, MissingFilesAreReported) {
  std::string error;
  DoorState record;
  EXPECT_FALSE(ReadDropFile(DropKind::kDoorSys, dir_ + "/DOOR.SYS", &record, &error));
  EXPECT_EQ(error, "Could not find ( " + dir_ + "/DOOR.SYS )!");
  Door().DropType = DropKind::kDoorSys;
  Door().DropFilePath = dir_ + "/DOOR.SYS";
  // Writing needs the host's file to be there; it does not create one.
  EXPECT_FALSE(WriteDropFile(&error));
  // A local session has no host file to update, so the call succeeds although the path still names
  // a missing file.
  Door().DropType = DropKind::kLocal;
  EXPECT_TRUE(WriteDropFile(&error));
}

// The caller's name goes to the screens, the list and the log: control
// bytes a host copied into it are gone once the file is read.
TEST(DropFileTest, ControlBytesLeaveTheCallersName) {
  // Replaces the first occurrence only. The plain text must be present, since replace() throws
  // when find() returns npos.
  auto named = [](std::string text, const std::string& plain, const std::string& hostile) {
    return text.replace(text.find(plain), plain.size(), hostile);
  };
  // Only the control bytes go, DEL among them; the printable rest of an escape sequence such as
  // "[2J" stays in the name. The Pcb14 replacement is nine bytes for nine, which keeps the later
  // offsets of that record in place.
  const struct {
    DropKind kind;
    std::string content;
    std::string name;
  } cases[] = {
      {DropKind::kDoorSys, named(DoorSys(), "JOHN DOE", "JOHN\x1b[2J DOE\a"), "JOHN[2J DOE"},
      {DropKind::kRbbs, named(named(DorInfo(), "JOHN", "JO\x1b[5mHN"), "DOE", "D\x7fOE\b"),
       "JO[5mHN DOE"},
      {DropKind::kWildcat, named(CallInfo(), "JOHN DOE", "JOHN \x1b]0;x\aDOE"), "JOHN ]0;xDOE"},
      {DropKind::kPcb14, named(Pcb14(), "JANE ROE ", "JANE\x1b ROE"), "JANE ROE"},
      {DropKind::kDoor32, "2\n5\n0\nX\n1\nJOHN\x1b[H DOE\nJ\n10\n20\n1\n1\n", "JOHN[H DOE"},
  };
  for (const auto& c : cases) {
    DoorState s;
    ParseDropFile(c.kind, c.content, &s);
    EXPECT_EQ(s.UserName, c.name) << DropKindWord(c.kind);
  }
}

}  // namespace
}  // namespace door
