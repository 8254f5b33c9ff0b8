/*
 * Runs real batch files in scratch directories and compares what the runner prints, the status it
 * returns and the files its programs leave behind. RunBatch writes each run's messages to a
 * temporary file and reads them back; small shell scripts named like DOS programs play the
 * commands. The last test strings such scripts into the whole hand-off chain, with Temp.bat files
 * made by the real WriteTempBat, a plan file that says what each script does next and a log that
 * records the order.
 */
#include "batrun/batch_runner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "batrun/program_finder.h"
#include "common/handoff.h"
#include "common/scratch_dir_for_test.h"

namespace batrun {
namespace {

namespace fs = std::filesystem;
using bbs::ScratchDir;

void PutScript(const std::string& name, const std::string& body) {
  ScratchDir::Put(name, "#!/bin/sh\n" + body);
  ::chmod(name.c_str(), 0755);
}

struct Outcome {
  std::string output;
  int status;
};

// Each call makes a new Runner, since Run does not reset status_, ended_ or visited_.
Outcome RunBatch(const std::string& name, const std::vector<std::string>& args = {}) {
  std::FILE* out = std::tmpfile();
  Runner runner(out, "");
  int status = runner.Run(name, args);
  std::rewind(out);
  std::string text;
  // c is an int so that EOF stays apart from the byte 0xFF.
  for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
  std::fclose(out);
  return {text, status};
}

TEST(BatchRunnerTest, BuiltinsAndErrors) {
  struct Case {
    const char* name;
    std::string batch;
    const char* output;
    int status;
  } cases[] = {
      {"echo with redirection goes to the shell",
       "echo made > made.txt\r\nif exist made.txt echo ok\r\n", "ok\r\n", 0},
      {"echo and rem", "@echo off\r\nrem nothing\r\n\r\necho  hello  there\r\necho.\r\necho\r\n",
       "hello  there\r\n\r\nECHO is off\r\n", 0},
      {"arguments", "echo [%0][%1][%2][%3]\r\n", "[T.BAT][a][][]\r\n", 0},
      {"LF lines, no final line end", "echo one\necho two", "one\r\ntwo\r\n", 0},
      {"Ctrl-Z ends the file",
       "echo one\r\n\x1A"
       "echo two\r\n",
       "one\r\n", 0},
      {"unknown command goes on", "NoSuchCommandHere x\r\necho after\r\n",
       "Bad command or file name\r\nafter\r\n", kNotFound},
      {"missing program", "MISSING.EXE a b\r\n", "Bad command or file name\r\n", kNotFound},
      {"missing label ends the file", "goto Nowhere\r\necho unreached\r\n", "Label not found\r\n",
       0},
      {"goto skips forward, labels ignore case", "goto END\r\necho skipped\r\n:end\r\necho x\r\n",
       "x\r\n", 0},
      {"goto loop without a command",
       "echo start\r\n:top\r\nif not exist Never.dat goto top\r\necho unreached\r\n",
       "start\r\nEndless loop at :top without a command run; batch file stopped\r\n", 1},
      {"status of the last command", "exit 3\r\nexit 7\r\n", "", 7},
      {"errorlevel", "exit 2\r\nif errorlevel 2 echo two\r\nif not errorlevel 3 echo below\r\n",
       "two\r\nbelow\r\n", 2},
      {"string compare", "if %1==a echo is a\r\nif not %1==b echo not b\r\n", "is a\r\nnot b\r\n",
       0},
      {"if without a command", "if exist T.BAT\r\n", "Syntax error\r\n", 0},
      {"exist", "if exist T.BAT echo yes\r\nif not exist Nope.dat echo no\r\n", "yes\r\nno\r\n", 0},
  };
  for (const Case& c : cases) {
    // A new directory for each case keeps files such as made.txt from reaching the next one.
    ScratchDir dir;
    ScratchDir::Put("T.BAT", c.batch);
    Outcome o = RunBatch("T.BAT", {"a"});
    EXPECT_EQ(o.output, c.output) << c.name;
    EXPECT_EQ(o.status, c.status) << c.name;
  }
}

TEST(BatchRunnerTest, LongLinesAndArgumentsReachPrograms) {
  ScratchDir dir;
  // Long enough to show that neither the line nor an argument is cut at a small fixed length.
  std::string longWord(5000, 'x');
  PutScript("SHOW.EXE", "printf '%s|' \"$@\" > args.txt\n");
  ScratchDir::Put("T.BAT", "echo " + longWord + "\r\nSHOW.EXE  one   two " + longWord + "\r\n");
  Outcome o = RunBatch("T.BAT");
  EXPECT_EQ(o.output, longWord + "\r\n");
  // Split on blanks, never through a shell: the quote and ';' arrive as typed.
  EXPECT_EQ(ScratchDir::Slurp("args.txt"), "one|two|" + longWord + "|");
  // The tab splits like a blank, so three arguments arrive: a;touch, pwned and 'b.
  ScratchDir::Put("T.BAT", "SHOW.EXE a;touch\tpwned 'b\r\n");
  RunBatch("T.BAT");
  EXPECT_EQ(ScratchDir::Slurp("args.txt"), "a;touch|pwned|'b|");
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST(BatchRunnerTest, BatchFileReplacesTheRunningOne) {
  ScratchDir dir;
  ScratchDir::Put("T.BAT", "echo first\r\nOther.bat x y\r\necho never\r\n");
  ScratchDir::Put("Other.bat", "echo other %0 %1 %2\r\n");
  EXPECT_EQ(RunBatch("T.BAT").output, "first\r\nother Other.bat x y\r\n");
  // A batch file naming itself runs nothing: stopped, not looped.
  ScratchDir::Put("T.BAT", "T.BAT\r\n");
  // The opening start of the file is not recorded. The line's first run records offset 0 of T.BAT
  // and starts over; its second finds the place taken and stops.
  EXPECT_EQ(RunBatch("T.BAT").output,
            "Endless loop at T.BAT without a command run; batch file stopped\r\n");
}

TEST(BatchRunnerTest, FindsProgramsInOrder) {
  ScratchDir dir;
  fs::create_directory("bin");
  PutScript("LISTEDIT.EXE", "");
  PutScript("bin/listedit", "");
  PutScript("bin/listseek", "");
  // Present under the right name but without the execute bit, so the search has to pass it over
  // and take bin/data.
  ScratchDir::Put("DATA.EXE", "not executable");
  PutScript("bin/data", "");
  EXPECT_EQ(FindProgram("LISTEDIT.EXE", "bin/"), "./LISTEDIT.EXE");
  // The sibling program goes by the name in lower case without its extension.
  EXPECT_EQ(FindProgram("LISTSEEK.EXE", "bin/"), "bin/listseek");
  EXPECT_EQ(FindProgram("DATA.EXE", "bin/"), "bin/data");
  EXPECT_NE(FindProgram("SH.COM", "bin/"), "");  // on PATH
  EXPECT_EQ(FindProgram("NOTHERE.EXE", "bin/"), "");
}

// Stand-ins for the three programs: each logs its arguments, creates
// End.Dat as it starts and then does the next step of `plan`, touching the
// hand-off files the way the real program does.
const char kStandIns[] = R"(
step() { s=$(head -n 1 plan); sed -i 1d plan; echo "$s"; }
swap() { cp "$1" Temp.new && mv Temp.new Temp.bat; }
)";

void MakeChain() {
  std::string error;
  struct {
    bbs::TempBat variant;
    const char* file;
  } variants[] = {{bbs::TempBat::kAdd, "add.tb"},
                  {bbs::TempBat::kModify, "modify.tb"},
                  {bbs::TempBat::kSearch, "search.tb"},
                  {bbs::TempBat::kHandBack, "back.tb"},
                  {bbs::TempBat::kUpload, "upload.tb"}};
  for (auto& v : variants) {
    // WriteTempBat writes Temp.bat, so each variant is moved aside before the next one is made.
    ASSERT_TRUE(bbs::WriteTempBat(v.variant, door::DropKind::kLocal, &error)) << error;
    fs::rename("Temp.bat", v.file);
  }
  std::string common = kStandIns;
  // Started without Active.dat, it removes End.Dat and any Temp.bat left lying. The steps add,
  // edit and search each put a new Temp.bat in place for the batch file to go on with; quit takes
  // it away.
  PutScript("BFOLIO19.EXE", common + R"(echo "main $*" >> log; echo END > End.Dat
[ -e Active.dat ] || rm -f End.Dat Temp.bat
case $(step) in
add) rm -f End.Dat; cp add.tb Temp.bat; echo ADD > Active.dat;;
edit) rm -f End.Dat; cp modify.tb Temp.bat; echo EDIT > Active.dat;;
search) cp search.tb Temp.bat;;
quit) rm -f Active.dat Temp.bat Temp1.bat Temp.dat; echo END > End.Dat;;
esac
)");
  // swap renames a finished copy over Temp.bat while that batch file is running, so the runner's
  // next open finds either the old file or the new one in full.
  PutScript("LISTEDIT.EXE", common + R"(echo "edit $*" >> log; echo END > End.Dat
rm -f Temp1.bat
case $(step) in
back) swap back.tb; rm -f End.Dat; echo RETURN > Active.dat;;
upload) swap upload.tb; printf 'Xu_modem.bat\r\nTemp.bat\r\n' > Temp1.bat;;
esac
)");
  PutScript("LISTSEEK.EXE", common + R"(echo "seek $*" >> log; echo END > End.Dat
case $(step) in
back) rm -f End.Dat; echo RETURN > Active.dat;;
esac
)");
  ScratchDir::Put("BFOLIO.BAT",
                  "@echo off\r\nBFOLIO19.EXE BFOLIO.CFG %1\r\nif exist Temp.bat Temp.bat\r\n");
  ScratchDir::Put("Xu_modem.bat", "echo upload >> log\r\nTemp.bat\r\n");
}

TEST(BatchRunnerTest, CarriesTheHandOffChain) {
  struct Case {
    const char* name;
    const char* plan;
    const char* log;
  } cases[] = {
      {"add, search, upload from edit, quit", "add\nback\nsearch\nback\nedit\nupload\nback\nquit\n",
       "main BFOLIO.CFG LOCAL\nedit BFOLIO.CFG LOCAL\nmain BFOLIO.CFG\nseek BFOLIO.CFG LOCAL\n"
       "main BFOLIO.CFG\nedit BFOLIO.CFG LOCAL\nupload\nedit BFOLIO.CFG LOCAL\nmain BFOLIO.CFG\n"},
      {"edit ends without handing back", "add\nfail\n",
       "main BFOLIO.CFG LOCAL\nedit BFOLIO.CFG LOCAL\n"},
      {"search ends without handing back", "search\nfail\n",
       "main BFOLIO.CFG LOCAL\nseek BFOLIO.CFG LOCAL\n"},
      {"modify ends without handing back", "edit\nfail\n",
       "main BFOLIO.CFG LOCAL\nedit BFOLIO.CFG LOCAL\n"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    MakeChain();
    ScratchDir::Put("plan", c.plan);
    Outcome o = RunBatch("BFOLIO.BAT", {"LOCAL"});
    EXPECT_EQ(ScratchDir::Slurp("log"), c.log) << c.name;
    // Any missing command, missing batch file or loop on the way would have left a message here.
    EXPECT_EQ(o.output, "") << c.name;
    EXPECT_EQ(o.status, 0) << c.name;
  }
}

}  // namespace
}  // namespace batrun
