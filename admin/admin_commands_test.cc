/*
 * Runs whole bfolio-admin commands against door directories built on the spot, and checks the exit
 * status, the text printed and the files left behind. A test makes a ScratchDir, writes the
 * configuration if the command needs one, puts List.dat and other files in place, calls Admin with
 * the arguments and reads the list back. File names are relative, so the ScratchDir has to exist
 * before anything is written. Where a command might hang, AdminWithin runs it in a child process
 * instead.
 */
#include "admin/admin_commands.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>

#include "admin/admin_for_test.h"
#include "admin/probe_board_for_test.h"
#include "common/bbs_address.h"
#include "common/board_state.h"
#include "common/list_file.h"
#include "common/list_walk_fixture_for_test.h"
#include "common/scratch_dir_for_test.h"
#include "door/file_lock.h"
#include "door/text.h"

namespace admin {
namespace {

using bbs::ScratchDir;

const std::string kGuide = std::string(BF_ADMIN_TESTDATA) + "/telnet_guide_syncterm.lst";

TEST(AdminTest, ImportsTheTelnetGuidesDirectoryWithoutDuplicates) {
  ScratchDir dir;
  WriteConfig();
  // These two boards are there to be met again: one entry of the directory has the name of the
  // first, another the address of the second under a new name.
  WriteList(
      {Board(1, "Starbase BBS", "(217)555-0100"), Board(2, "The Pit", "", "pit.example.net:2323")});
  Result r = Admin({"import", kGuide});
  EXPECT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(
      r.out,
      "skipped Web Only Board: connection type \"Raw\" is not one this list keeps (Telnet, SSH or "
      "RLogin)\n"
      "skipped Mistyped Board: \"bad_host.example.org\" in \"bad_host.example.org\" is not "
      "a host name or IP address\n"
      "skipped Starbase BBS: same name as record 1 (Starbase BBS)\n"
      "skipped The Pit II: same address as record 2 (The Pit)\n"
      "4 added, 4 skipped\n");
  const auto boards = ReadList();
  ASSERT_EQ(boards.size(), 6u);
  const std::pair<const char*, const char*> added[] = {
      {"Agency BBS", "agency.example.nz"},
      {"Black Flag", "blackflag.example.org:31337"},
      {"Cyberia SSH", "ssh://cyberia.example.com:2222"},
      {"Dragon's Lair", "rlogin://lair.example.net"},
  };
  for (int k = 0; k < 4; ++k) {
    // The two boards already listed come first, so the first one added sits at index 2 and has
    // record number 3.
    const bbs::BbsRecord& b = boards[k + 2];
    EXPECT_EQ(b.RecordNumber, k + 3);
    EXPECT_EQ(door::TrimText(b.BbsName.view()), added[k].first);
    EXPECT_EQ(bbs::AddressText(b), added[k].second);
    EXPECT_EQ(door::TrimText(b.Owner.view()), "Sam Sysop");
    // A board imported without a telephone number gets a field of 14 blanks, not zero bytes.
    EXPECT_EQ(b.BbsNumber.str(), std::string(14, ' '));
    EXPECT_TRUE(bbs::NetworkSlotEmpty(b, 0));
  }
  const std::string log = ScratchDir::Slurp("BFOLIO.LOG");
  EXPECT_NE(log.find("\tadmin\tSam Sysop\timport\t4 boards from " + kGuide + "\n"),
            std::string::npos)
      << log;
}

TEST(AdminTest, EachExportImportsBackIntoTheSameBoards) {
  ScratchDir source;
  WriteConfig();
  bbs::BbsRecord full =
      Board(1, "Caf\x82 \"Quote\", Inc.", "(217)555-0100", "ssh://bbs.example.net");
  full.BbsSysop = "Ann Ode";
  full.BbsCoSysop = "Unknown";
  full.Hours = "24 hours";
  full.CostKind = 1;
  full.AudienceKind = 3;
  full.NodeKind = 2;
  for (auto& line : full.Description) line = "";
  full.Location = "Dayton, OH";
  full.Software = "ENiGMA\xAB";
  full.MaxBaud = "TCP/IP";
  full.AccessKind = 2;
  full.NetworkName[0] = "FidoNet";
  full.NodeNumber[0] = "1:234/5";
  // The records are compared byte for byte below, so the unused network slots must hold the very
  // text an import puts there, as must the blank description lines.
  for (int k = 1; k < bbs::kNetworkSlots; ++k) full.NetworkName[k] = "No Network";
  full.Description[0] = "Line, with \"quotes\"";
  WriteList({full});
  for (const char* format : {"csv", "json", "syncterm"}) {
    Result e = Admin({"export", "--format", format, "-o", "out.txt"});
    ASSERT_EQ(e.status, kExitOk) << format << e.err;
    const std::string exported = (source.path() / "out.txt").string();
    // The target becomes the current directory, which is why the export is named by its full path.
    // The next round exports from the source again, so this object must be destroyed, and the
    // directory put back, at the end of each round.
    ScratchDir target;
    WriteConfig();
    Result i = Admin({"import", exported});
    EXPECT_EQ(i.out, "1 added, 0 skipped\n") << format << i.err;
    const auto boards = ReadList();
    ASSERT_EQ(boards.size(), 1u) << format;
    EXPECT_EQ(boards[0].BbsName.str(), full.BbsName.str()) << format;
    EXPECT_EQ(bbs::AddressText(boards[0]), "ssh://bbs.example.net") << format;
    EXPECT_EQ(boards[0].Location.str(), full.Location.str()) << format;
    if (std::string(format) == "syncterm") continue;  // the directory keeps no more
    bbs::BbsRecord expected = full;
    // The owner is not carried over: the sysop who imports a board owns it in the new list.
    expected.Owner = "Sam Sysop";
    const auto* got = reinterpret_cast<const unsigned char*>(&boards[0]);
    const auto* want = reinterpret_cast<const unsigned char*>(&expected);
    // Counts the equal bytes from the start. A full match ends at the size of the record; anything
    // less is the offset of the first difference, which tells the field at fault.
    std::size_t at = 0;
    while (at < sizeof expected && got[at] == want[at]) ++at;
    EXPECT_EQ(at, sizeof expected) << format << ": first difference at byte " << at;
  }
}

TEST(AdminTest, VerifyReportsAndRepairMendsAfterADatedBackup) {
  ScratchDir dir;
  bbs::BbsRecord zero;
  zero.Clear();
  bbs::BbsRecord wrong = Board(5, "Wrong Number", "2");
  bbs::BbsRecord flagged = Board(4, "Flag Only", "4");
  flagged.HasAdvert = 1;
  bbs::BbsRecord filed = Board(5, "File Only", "5");
  // Place by place: 1 is sound, 2 carries the number 5, 3 is all zero bytes, 4 claims an
  // advertisement it lacks, and 5 has the file AD_5 but no flag.
  WriteList({Board(1, "One", "1"), wrong, zero, flagged, filed});
  // The length 5 is given because the text begins with zero bytes, at which a plain C string would
  // end. It leaves a tail too short to be a record.
  ScratchDir::Put("List.dat", ScratchDir::Slurp("List.dat") + std::string("\0\0Cut", 5));
  ScratchDir::Put("AD_5", "screen of File Only");
  ScratchDir::Put("AD_9", "nobody's");
  // Kept with the damage in it, since the backup must hold the list as it was before the repair.
  const std::string before = ScratchDir::Slurp("List.dat");

  Result v = Admin({"verify"});
  EXPECT_EQ(v.status, kExitFailed);
  EXPECT_EQ(v.out,
            "record 2 (Wrong Number): RecordNumber is 5\n"
            "record 3 is an empty slot (zero bytes): the door passes over it\n"
            "record 4 (Flag Only): HasAdvert is 1 but AD_4 is missing\n"
            "record 5 (File Only): AD_5 is there but HasAdvert is 0\n"
            "List.dat ends in a partial record: 5 bytes after record 5\n"
            "AD_9 belongs to no board\n");

  Result r = Admin({"repair"});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  Result again = Admin({"verify"});
  EXPECT_EQ(again.status, kExitOk) << again.out;
  const auto boards = ReadList();
  // The zero slot and the tail are gone, which moves File Only from place 5 to place 4. Its number
  // and its advertisement's file name have to follow.
  ASSERT_EQ(boards.size(), 4u);
  EXPECT_EQ(door::TrimText(boards[3].BbsName.view()), "File Only");
  EXPECT_EQ(boards[3].RecordNumber, 4);
  EXPECT_EQ(boards[3].HasAdvert, 1);
  // Flag Only, now at place 3, loses its flag because it had no file. The AD_4 that exists after
  // the repair is the former AD_5 and belongs to File Only.
  EXPECT_EQ(boards[2].HasAdvert, 0);
  EXPECT_EQ(ScratchDir::Slurp("AD_4"), "screen of File Only");
  EXPECT_FALSE(std::filesystem::exists("AD_5"));
  std::filesystem::path backup;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    if (entry.path().filename().string().rfind("BACKUP-", 0) == 0) backup = entry.path();
  ASSERT_FALSE(backup.empty());
  EXPECT_EQ(ScratchDir::Slurp((backup / "List.dat").string()), before);
  // AD_9 belongs to no board, yet the backup has it too.
  EXPECT_EQ(ScratchDir::Slurp((backup / "AD_9").string()), "nobody's");
  // A second repair finds nothing to do, so repair can be run again without changing the list.
  EXPECT_EQ(Admin({"repair"}).out, "List.dat is sound: nothing to repair.\n");
}

TEST(AdminTest, ErrorsNameTheBadValueAndExitNonZero) {
  ScratchDir dir;
  WriteList({Board(1, "One", "1")});
  const struct {
    std::vector<std::string> args;
    int status;
    // Compared with the whole of the error output, after the program's name and before one
    // newline, so a second line of error would fail the case. Where the command line itself is
    // wrong the status is 2; where a well-formed command meets a bad record, file or directory it
    // is 1.
    const char* err;
  } cases[] = {
      {{"frob"}, kExitUsage, "Unknown command \"frob\"; see bfolio-admin --help"},
      {{"show", "x1"}, kExitFailed, "\"x1\" is not a record number"},
      {{"show", "7"}, kExitFailed, "No record 7: the list holds 1 boards"},
      {{"export", "--format", "xml"},
       kExitUsage,
       "Unknown format \"xml\": syncterm, csv, json or html"},
      {{"export", "--format", "html"},
       kExitUsage,
       "export --format html needs -o DIR, the site's folder"},
      {{"export", "--colour", "red"},
       kExitUsage,
       "Unknown option \"--colour\" for export; see bfolio-admin export --help"},
      {{"probe", "--timeout"}, kExitUsage, "Option --timeout needs S"},
      {{"list", "--dir"}, kExitUsage, "Option --dir needs DIR"},
      {{"list", "--help=yes"}, kExitUsage, "Option --help takes no value: \"--help=yes\""},
      {{"export", "--", "-o", "x"}, kExitUsage, "export takes no \"-o\""},
      {{"export", "-o", "."}, kExitFailed, "Will not replace \".\": it is not a regular file"},
      {{"probe", "--timeout", "-1"},
       kExitUsage,
       "Timeout \"-1\" is not a number of seconds from 0 to 300"},
      {{"import", "missing.lst"},
       kExitFailed,
       "Cannot read missing.lst: No such file or directory"},
      {{"-d", "no/such/dir", "list"},
       kExitFailed,
       "Cannot use the door directory \"no/such/dir\": No such file or directory"},
  };
  for (const auto& c : cases) {
    Result r = Admin(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[0];
    EXPECT_EQ(r.err, std::string("bfolio-admin: ") + c.err + "\n");
  }
  ScratchDir::Put("board.lst", "[New]\nAddress=new.example.net\n");
  // No configuration was written in this test, so even a readable file with a good board is
  // refused, and the error has to name the file that is wanting.
  Result noConfig = Admin({"import", "board.lst"});
  EXPECT_EQ(noConfig.status, kExitFailed);
  EXPECT_NE(noConfig.err.find("BFOLIO.CFG"), std::string::npos) << noConfig.err;
  EXPECT_EQ(Admin({"--help"}).out.find("Usage: bfolio-admin [-d DIR] COMMAND"), 0u);
  // After all these failures, two imports among them, the list is still exactly one record long.
  EXPECT_EQ(std::filesystem::file_size("List.dat"), sizeof(bbs::BbsRecord));
}

TEST(AdminTest, FilesNamedOnTheCommandLineAreWhereTheToolStarted) {
  ScratchDir door;
  WriteConfig();
  ScratchDir start;  // the sysop's own directory, the current one
  ScratchDir::Put("new.lst", "[New]\nAddress=new.example.net\n");
  // The full path is needed because the current directory is now start, not door.
  const std::string doorDir = door.path().string();
  // new.lst exists in the starting directory only, so this import succeeds only if the name is
  // resolved there although the tool has moved to the door directory.
  EXPECT_EQ(Admin({"-d", doorDir, "import", "new.lst"}).out, "1 added, 0 skipped\n");
  EXPECT_EQ(Admin({"-d", doorDir, "export", "-o", "out.lst"}).status, kExitOk);
  // The export landed in the starting directory too. The seven characters are "[New]" and a
  // carriage return with line feed, the line ending the format is written with.
  EXPECT_EQ(ScratchDir::Slurp("out.lst").substr(0, 7), "[New]\r\n");
}

TEST(AdminTest, ImportWaitsForTheListLockAndSaysWhoHoldsIt) {
  ScratchDir dir;
  WriteConfig();
  ScratchDir::Put("board.lst", "[New]\nAddress=new.example.net\n");
  door::FileLock other;  // another node's hold on the list
  std::string error;
  // The lock is held by this same process, so the test relies on two FileLock objects excluding
  // each other even within one process.
  ASSERT_TRUE(other.Acquire("List.dat", door::LockKind::kExclusive, &error)) << error;
  Result r = Admin({"import", "board.lst"});
  EXPECT_EQ(r.status, kExitFailed);
  EXPECT_NE(r.err.find("List.dat"), std::string::npos) << r.err;
  // The refused import has added nothing.
  EXPECT_EQ(ScratchDir::Slurp("List.dat"), "");
}

// The list every reader is tested against, through every command that
// reads the list: each lists the boards the walk sees, in order.
TEST(AdminTest, EveryCommandSeesTheBoardsTheWalkSees) {
  ScratchDir dir;
  ASSERT_TRUE(bbs::WriteWalkList());
  std::vector<std::pair<long, std::string>> listed;
  std::istringstream lines(Admin({"list"}).out);
  // A line of the list has the number in columns 0 to 4, two blanks, then the name in 30 columns
  // from column 7. stol skips the blanks before the number.
  for (std::string line; std::getline(lines, line);)
    listed.emplace_back(std::stol(line.substr(0, 5)), door::TrimText(line.substr(7, 30)));
  // Positions, names and order must all agree, so a board left out, repeated or moved fails here.
  EXPECT_EQ(listed, bbs::kWalkBoards);

  std::vector<std::string> names;
  for (const auto& [position, name] : bbs::kWalkBoards) names.push_back(name);
  // Where each format puts a board's name: after what, before what.
  const struct {
    const char* format;
    const char* before;
    const char* after;
  } formats[] = {
      {"csv", "\n", ","},  // the record column, then the name (the header's first)
      {"json", "\"name\": \"", "\""},
      {"syncterm", "\n[", "]"},
  };
  for (const auto& f : formats) {
    const Result e = Admin({"export", "--format", f.format});
    ASSERT_EQ(e.status, kExitOk) << f.format << e.err;
    std::vector<std::string> exported;
    // The added newline lets the first line of the output match a mark that begins with a newline,
    // as the later lines do. Without it a first [section] would be missed.
    const std::string text = "\n" + e.out;
    for (std::size_t at = 0; (at = text.find(f.before, at)) != std::string::npos;) {
      at += std::strlen(f.before);
      // In CSV the mark leads to the record column, so the search goes on past the next comma to
      // the name.
      if (f.format == std::string("csv")) at = text.find(',', at) + 1;
      // After the last line ending there is no further comma: find gives npos, and npos + 1 wraps
      // to 0. That value, or one at the end of the text, ends the search.
      if (at == 0 || at >= text.size()) break;  // the line ending the text
      const std::size_t end = text.find(f.after, at);
      ASSERT_NE(end, std::string::npos) << f.format;
      exported.push_back(text.substr(at, end - at));
    }
    if (f.format == std::string("csv")) exported.erase(exported.begin());  // the header's
    EXPECT_EQ(exported, names) << f.format;
  }
  // The record column is the board's place, as list and show number it,
  // not its 16-bit number, which wraps past 32,767.
  const std::string csv = Admin({"export", "--format", "csv"}).out;
  const std::string json = Admin({"export", "--format", "json"}).out;
  for (const auto& [position, name] : bbs::kWalkBoards) {
    const std::string n = std::to_string(position);
    EXPECT_NE(csv.find("\n" + n + "," + name + ","), std::string::npos) << name;
    EXPECT_NE(json.find("{\"record\": " + n + ", \"name\": \"" + name + "\""), std::string::npos)
        << name;
  }
  // 65536 is a multiple of 65536, so as a 16-bit number it wraps to 0. The board must still be
  // found by its place.
  EXPECT_NE(Admin({"show", "65536"}).out.find("Name          : Wrap0\n"), std::string::npos);
  // Place 4 holds no board although boards follow it. The 7 in the message counts the boards, not
  // the places, which run beyond 65,536.
  const Result hole = Admin({"show", "4"});
  EXPECT_EQ(hole.err, "bfolio-admin: No record 4: the list holds 7 boards\n");
}

// Past the wraps a board's 16-bit number is -32768 or 1 again; its
// advertisement is still the file named by its place, as the rebuilds
// move them, and never board 1's.
TEST(AdminTest, AdvertisementsPastTheWrapsAreNamedByPosition) {
  ScratchDir dir;
  ASSERT_TRUE(bbs::WriteWalkList());
  {
    // The inner block closes the list before the commands below open it for themselves.
    bbs::ListFile list;
    std::string error;
    ASSERT_TRUE(list.Open("List.dat", &error)) << error;
    for (long position : {32768L, 65537L}) {
      bbs::BbsRecord r;
      ASSERT_TRUE(list.Read(position, &r, &error)) << error;
      r.HasAdvert = 1;
      ASSERT_TRUE(list.Write(position, r, &error) && list.Flush(&error)) << error;
      ScratchDir::Put(bbs::AdvertName(position), "Screen at " + std::to_string(position) + "\r\n");
    }
  }
  // A decoy: 65537 wraps to 1, so a command that named the file by the 16-bit number would show
  // this screen for that board.
  ScratchDir::Put("AD_1", "Board one's screen\r\n");
  const struct {
    const char* position;
    const char* page;  // the site's page of the board: its index among the boards
    const char* screen;
  } cases[] = {{"32768", "site/board/4.html", "Screen at 32768"},
               {"65537", "site/board/6.html", "Screen at 65537"}};
  ASSERT_EQ(Admin({"export", "--format", "html", "-o", "site"}).status, kExitOk);
  for (const auto& c : cases) {
    EXPECT_NE(Admin({"show", c.position}).out.find(std::string("Advertisement : AD_") + c.position),
              std::string::npos);
    const std::string page = ScratchDir::Slurp(c.page);
    EXPECT_NE(page.find(c.screen), std::string::npos) << c.page;
    // Finding the right screen is not enough; the page must not show board 1's as well.
    EXPECT_EQ(page.find("Board one"), std::string::npos) << c.page;
  }
}

TEST(AdminTest, ShowSaysWhichSystemAReceivedBoardCameFrom) {
  ScratchDir dir;
  bbs::BbsRecord far = Board(1, "Far Board", "555-0100");
  // The same name as the creator in the state entry below, so that entry and record agree in both
  // name and creator.
  far.Owner = "Jane Doe";
  WriteList({far, Board(2, "Near Board", "555-0101")});
  ScratchDir::Put(bbs::kStateName,
                  "{\"name\":\"Far Board\",\"creator\":\"Jane Doe\",\"origin\":\"99:1/2.1\","
                  "\"origin_line\":\"Door of System 2\",\"digest\":\"\",\"created\":\"\","
                  "\"updated\":\"2026-12-24T10:00:00Z\",\"state\":\"listed\"}\n");
  EXPECT_NE(Admin({"show", "1"})
                .out.find("Listed by     : Door of System 2 (99:1/2.1), last change "
                          "2026-12-24T10:00:00Z\n"),
            std::string::npos);
  // A board without an entry in the state file gets no such line, not an empty one.
  EXPECT_EQ(Admin({"show", "2"}).out.find("Listed by"), std::string::npos);
}

// A rebuild killed before it wrote its journal leaves LIST.NEW and
// LIST.OLD; every command clears them away first, as the door's programs do.
TEST(AdminTest, EveryCommandClearsAnUnfinishedRebuildFirst) {
  ScratchDir dir;
  WriteConfig();
  ScratchDir::Put("board.lst", "[New]\nAddress=new.example.net\n");
  const std::vector<std::vector<std::string>> commands = {
      {"list"}, {"show", "1"}, {"export"}, {"verify"}, {"repair"}, {"import", "board.lst"}};
  for (const auto& command : commands) {
    // Written afresh for each command, along with both leftovers, because the command before has
    // removed those and may have changed the list.
    WriteList({Board(1, "One", "1")});
    ScratchDir::Put("LIST.NEW", "half a list");
    ScratchDir::Put("LIST.OLD", "the old one");
    const Result r = Admin(command);
    EXPECT_EQ(r.status, kExitOk) << command[0] << ": " << r.err;
    EXPECT_FALSE(std::filesystem::exists("LIST.NEW")) << command[0];
    EXPECT_FALSE(std::filesystem::exists("LIST.OLD")) << command[0];
  }
}

// A command run in a child that may take at most a few seconds: a hang is
// a failure, not a stuck test.
Result AdminWithin(std::vector<std::string> args) {
  int pipes[2];
  if (::pipe(pipes) != 0) return {-1, "", "no pipe"};
  // Text still buffered would be copied into the child by the fork and could then be written
  // twice.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(5);
    // The child inherits the current directory, so it works on the same list. If it takes longer
    // than the five seconds of the alarm, the signal ends it before anything is written to the
    // pipe.
    const Result r = Admin(args);
    // The status, a newline, then the error text, as in "1\nbfolio-admin: ...". Normal output is
    // not passed back, so the caller gets an empty string for it.
    const std::string text = std::to_string(r.status) + "\n" + r.err;
    (void)!::write(pipes[1], text.data(), text.size());
    ::_exit(0);
  }
  ::close(pipes[1]);
  std::string text;
  char buffer[4096];
  // read returns 0 only when no write end is left open, so the parent has to close its own first;
  // the child's goes when the child ends, even if it is killed.
  for (ssize_t n; (n = ::read(pipes[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  ::close(pipes[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Tested before the text is parsed, since a killed child has sent none and stoi would throw on
  // an empty string. The status -1 matches no exit status of the tool, so the caller's check fails
  // and prints the signal.
  if (!WIFEXITED(status)) return {-1, "", "killed by signal " + std::to_string(WTERMSIG(status))};
  // Only the first newline divides the two parts; any later ones belong to the error text.
  const std::size_t line = text.find('\n');
  return {std::stoi(text.substr(0, line)), "", text.substr(line + 1)};
}

// A List.dat that no record can be read from is refused at once by every
// command that reads the list, with what it is.
TEST(AdminTest, AListThatIsNoRegularFileIsRefusedAtOnce) {
  const struct {
    const char* kind;
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a
    // command that opened it without looking would hang. The device is reached through a symbolic
    // link, so the kind reported must be that of the link's target.
    std::function<void()> make;
  } kinds[] = {
      {"a FIFO", [] { ASSERT_EQ(::mkfifo("List.dat", 0666), 0); }},
      {"a socket",
       [] {
         // bind creates the socket file, and closing the descriptor does not remove it, so it
         // stays for the commands to find.
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un at{};
         at.sun_family = AF_UNIX;
         std::strcpy(at.sun_path, "List.dat");
         ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
         ::close(fd);
       }},
      {"a device", [] { ASSERT_EQ(::symlink("/dev/null", "List.dat"), 0); }},
  };
  const std::vector<std::vector<std::string>> commands = {
      {"list"}, {"show", "1"}, {"export"}, {"verify"}, {"repair"}, {"import", "board.lst"}};
  for (const auto& k : kinds) {
    ScratchDir dir;
    WriteConfig();
    ScratchDir::Put("board.lst", "[New]\nAddress=new.example.net\n");
    k.make();
    for (const auto& command : commands) {
      // All six commands meet the same object in turn, which works because each is refused and
      // leaves it in place.
      const Result r = AdminWithin(command);
      EXPECT_EQ(r.status, kExitFailed) << k.kind << ", " << command[0] << ": " << r.err;
      EXPECT_EQ(r.err,
                std::string("bfolio-admin: List.dat is ") + k.kind + ", not a regular file\n")
          << command[0];
    }
  }
}

// Control bytes in the list, the log or a drop file's name never reach the
// sysop's terminal as controls: each shows as the door's screens show it.
TEST(AdminTest, ControlBytesReachTheTerminalAsTheDoorShowsThem) {
  ScratchDir dir;
  WriteConfig();
  bbs::BbsRecord evil = Board(1, "Evil\x1b]2;owned\x07", "555\x1b[2J", "evil.example.net");
  evil.BbsSysop = "Mal\rlory";
  // 0x9b lies above the ASCII controls but also begins a control sequence on some terminals. It is
  // expected below as C2 A2, the UTF-8 form of the cent sign.
  evil.Description[0] = "\x1b[31mred\x9b";
  WriteList({evil});
  ScratchDir::Put("BFOLIO.LOG", "2026-12-24 07:15:02\t3\tJO\x1b[5mHN\tadd\t#1 Evil\x1b]2;x\x07\n");
  const struct {
    std::vector<std::string> args;
    std::string shown;  // a line the command prints
  } cases[] = {
      {{"list"}, "    1  Evil?]2;owned?" + std::string(16, ' ') + "  555?[2J      "},
      {{"show", "1"}, "Name          : Evil?]2;owned?\n"},
      {{"show", "1"}, "SysOp         : Mal?lory\n"},
      {{"show", "1"}, "Description   : ?[31mred\xC2\xA2\n"},
      {{"log"}, "2026-12-24 07:15:02\t3\tJO?[5mHN\tadd\t#1 Evil?]2;x?\n"},
  };
  for (const auto& c : cases) {
    const Result r = Admin(c.args);
    EXPECT_EQ(r.status, kExitOk) << c.args[0] << r.err;
    EXPECT_NE(r.out.find(c.shown), std::string::npos) << c.args[0] << ":\n" << r.out;
    // Newline and tab are allowed as the output's own layout. Where char is signed, the bytes of
    // UTF-8 text are negative, and ch > 0 keeps them from being taken for controls.
    for (char ch : r.out)
      EXPECT_FALSE((ch > 0 && ch < 32 && ch != '\n' && ch != '\t') || ch == 127)
          << c.args[0] << " printed control " << int(ch);
  }
}

TEST(AdminTest, ImportRefusesWhatItCannotReadSayingWhatItSaw) {
  ScratchDir dir;
  WriteConfig();
  // The second input is given its length so that its zero bytes are kept. P and K are offsets 0
  // and 1, which makes 0x03 at offset 2 the first byte that is not text.
  const std::pair<std::string, std::string> cases[] = {
      {"", "is empty"},
      {std::string("PK\x03\x04\0\0", 6),
       "holds binary data (byte 0x03 at offset 2), not a syncterm.lst, CSV or JSON file"},
      {"Dear sysop,\nhere are my boards.\n",
       "begins \"Dear sysop,\" and has no [section] line, not a syncterm.lst, CSV or JSON file"},
  };
  for (const auto& [bytes, said] : cases) {
    ScratchDir::Put("in.lst", bytes);
    Result r = Admin({"import", "in.lst"});
    EXPECT_EQ(r.status, kExitFailed);
    EXPECT_EQ(r.err, "bfolio-admin: in.lst " + said + "\n");
  }
  // None of the three inputs has put a board in the list.
  EXPECT_EQ(ScratchDir::Slurp("List.dat"), "");
}

TEST(AdminTest, ImportUpdateChangesOnlyTheColumnsGiven) {
  ScratchDir dir;
  WriteConfig();
  bbs::BbsRecord listed = Board(1, "Starbase", "(217)555-0100", "starbase.example.net");
  listed.Location = "Dayton, OH";
  listed.HasAdvert = 1;
  WriteList({listed, Board(2, "The Pit", "", "pit.example.net")});
  ScratchDir::Put("AD_1", "advert");
  ScratchDir::Put("in.csv",
                  "name,number,location\r\n"
                  "STARBASE,,Kettering OH\r\n"          // by name
                  "Renamed,(217)555-0100,Xenia OH\r\n"  // by number: the same board again
                  "New One,(217)555-0199,Troy OH\r\n"
                  "new one,,Piqua OH\r\n");  // a board above, not the list's
  Result r = Admin({"import", "--update", "in.csv"});
  EXPECT_EQ(r.status, kExitOk) << r.err;
  // The first two rows change the same record: STARBASE finds it by name whatever the case, then
  // Renamed finds it by number. That is one board updated, not two. The fourth row matches only a
  // board added in this run, so it is skipped even with --update.
  EXPECT_EQ(r.out,
            "skipped new one: same name as a board above (New One)\n"
            "1 added, 1 updated, 1 skipped\n");
  const auto boards = ReadList();
  ASSERT_EQ(boards.size(), 3u);
  EXPECT_EQ(door::TrimText(boards[0].BbsName.view()), "Renamed");
  // The later row wins: Kettering OH was set first and then replaced.
  EXPECT_EQ(door::TrimText(boards[0].Location.view()), "Xenia OH");
  EXPECT_EQ(bbs::AddressText(boards[0]), "starbase.example.net");  // not a column given
  EXPECT_EQ(door::TrimText(boards[0].Owner.view()), "JOHN SMITH");
  EXPECT_EQ(boards[0].HasAdvert, 1);
  EXPECT_EQ(boards[0].RecordNumber, 1);
  // A new board gets the importing sysop as owner, while the updated one above kept the owner it
  // had.
  EXPECT_EQ(door::TrimText(boards[2].Owner.view()), "Sam Sysop");
  // Without --update they are skipped; STARBASE no longer names a listed board.
  EXPECT_EQ(Admin({"import", "in.csv"}).out,
            "skipped Renamed: same number as record 1 (Renamed)\n"
            "skipped New One: same number as record 3 (New One)\n"
            "skipped new one: same name as record 3 (New One)\n"
            "1 added, 3 skipped\n");
}

TEST(AdminTest, ProbeReportsWhichBoardsAnswerOnLoopback) {
  ScratchDir dir;
  LoopbackBoard board("\xff\xfb\x01", milliseconds(0));
  // Connections to this port are refused. The socket is kept until the probes are done, so that no
  // other program can be given the port meanwhile.
  const int closed = BoundSocket(-1);
  const std::string up = "127.0.0.1:" + std::to_string(board.port());
  const std::string down = "127.0.0.1:" + std::to_string(PortOf(closed));
  // Board 2 has only a telephone number and must not appear in the output, yet board 3 keeps the
  // number 3. The tab in its name has to come out as a blank, or it would split a column of the
  // tsv.
  WriteList({Board(1, "Up", "", up.c_str()), Board(2, "Phone", "555"),
             Board(3, "Down\tTab", "", down.c_str())});
  const struct {
    const char* format;
    std::string out;
  } cases[] = {
      {"text", "1  Up  " + up + "  answers\n3  Down Tab  " + down + "  connection refused\n"},
      {"tsv", "record\tname\taddress\tresult\treason\n1\tUp\t" + up + "\tanswers\t\n3\tDown Tab\t" +
                  down + "\tfails\tconnection refused\n"},
      {"json", "[\n  {\"record\": 1, \"name\": \"Up\", \"address\": \"" + up +
                   "\", \"answers\": true, \"reason\": null},\n  {\"record\": 3, \"name\": "
                   "\"Down Tab\", \"address\": \"" +
                   down + "\", \"answers\": false, \"reason\": \"connection refused\"}\n]\n"},
  };
  for (const auto& c : cases) {
    Result r = Admin({"probe", "--timeout=2", "--format", c.format});
    // One board that does not answer is enough for status 1, though the other does and the report
    // is complete.
    EXPECT_EQ(r.status, kExitFailed) << c.format;
    EXPECT_EQ(r.out, c.out) << c.format;
  }
  ::close(closed);
  WriteList({Board(1, "Phone", "555")});
  Result none = Admin({"probe"});
  // With nothing to probe there is nothing that failed, so the status is 0.
  EXPECT_EQ(none.status, kExitOk);
  EXPECT_EQ(none.out, "No board has an internet address to probe.\n");
}

}  // namespace
}  // namespace admin
