#include "door/open_door.h"

#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "door/close_door.h"
#include "door/command_line.h"
#include "door/config_file.h"
#include "door/console.h"
#include "door/door_clock.h"
#include "door/door_state.h"
#include "door/drop_file.h"
#include "door/hangup.h"
#include "door/line/caller_line.h"
#include "door/local_screen.h"
#include "door/node_env.h"
#include "door/output.h"
#include "door/startup_warning.h"
#include "door/text.h"

namespace door {
namespace {

constexpr char kExampleRemote[] = "Example: DOOR DOORCONF.CFG        (for local or remote use)";
constexpr char kExampleLocal[] = "         DOOR DOORCONF.CFG LOCAL  (for local mode use)";
// Local mode has no host password; the field holds a placeholder word.
constexpr char kLocalPassword[] = "LOCALUSER";
constexpr int kErrorColour = 12;

// Start-up failures end the program here: the message stays on the local
// screen and goes to standard error as one line for hosts that log it.
[[noreturn]] void EndStartup(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  PaintConsole();
  CloseConsole();
  CloseConfig();
  std::exit(kExitCallNotOpened);
}

void WriteAt(int row, std::string_view text) {
  Screen().MoveCursor(row, 1);
  Screen().Write(text);
}

[[noreturn]] void FailAtRow12(const std::string& message, bool examples) {
  WriteAt(12, message);
  if (examples) {
    WriteAt(14, kExampleRemote);
    WriteAt(15, kExampleLocal);
  }
  EndStartup(message);
}

// `reason`, when given, follows the message on standard error only: the
// local screen keeps the message as it stands.
[[noreturn]] void FailLine(const std::string& message, bool inErrorColour,
                           const std::string& reason = "") {
  if (inErrorColour) SetLocalColour(kErrorColour, 0);
  Screen().Write(message + "\r\n");
  EndStartup(reason.empty() ? message : message + ": " + reason);
}

void SetUpWindows() {
  LocalScreen& screen = Screen();
  screen.window(1).top = 1;
  screen.window(1).bottom = 23;
  screen.window(2).top = 24;
  screen.window(2).bottom = 25;
  screen.SelectWindow(1);
}

void SplitName(DoorState& d) {
  std::size_t blank = d.UserName.find(' ');
  d.FirstName = d.UserName.substr(0, blank);
  d.LastName = blank == std::string::npos ? "" : d.UserName.substr(blank + 1);
}

void ApplyOptions(const CommandLine& options, DoorState& d) {
  d.IrqOption = options.irq;
  d.AddressOption = options.address;
  d.Ps2Table = options.ps2;
  d.LockedRate = options.lockedRate;
  if (options.dropType != DropKind::kNone) d.DropType = options.dropType;
  // There is no DOS file sharing to detect; only the word turns it on.
  d.NetworkMode = options.network ? 1 : 0;
  d.CommandTail = TrimText(options.tail);
}

void SetInputDefaults(DoorState& d) {
  d.KeyboardTimeout = 300;
  d.AllowedKeys.reset();
  for (int c = 1; c < 256; ++c) d.AllowedKeys.set(static_cast<std::size_t>(c));
}

// A key from the console, waiting for one; "" when the console has gone.
std::string WaitConsoleKey(Console& console) {
  for (;;) {
    std::string key = console.ReadKey();
    if (!key.empty()) return key;
    // Blocks until the sysop types (or a hang-up signal arrives): no tick.
    pollfd fds[2] = {{console.Descriptor(), POLLIN, 0}, {HangupDescriptor(), POLLIN, 0}};
    if (fds[0].fd < 0 || HangupSignalled()) return "";
    if (poll(fds, fds[1].fd >= 0 ? 2 : 1, -1) > 0 &&
        (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)))
      return "";
  }
}

// An answer typed at the console and echoed on the local screen, or a line
// of standard input when there is no console.
std::string ReadLocalAnswer() {
  Console* console = TheConsole();
  std::string answer;
  if (console == nullptr) {
    std::getline(std::cin, answer);
    if (!answer.empty() && answer.back() == '\r') answer.pop_back();
    return answer;
  }
  for (;;) {
    PaintConsole();
    std::string key = WaitConsoleKey(*console);
    if (key.empty() || key == "\r" || key == "\n") return answer;
    if (key == "\b" || key == "\x7f") {
      if (answer.empty()) continue;
      answer.pop_back();
      Screen().Write("\b \b");
    } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 && key[0] != 127) {
      answer += key;
      Screen().Write(key);
    }
  }
}

std::string AskAt(int row, std::string_view prompt) {
  WriteAt(row, prompt);
  Screen().Write(" ");
  return ReadLocalAnswer();
}

void LocalLogon(DoorState& d) {
  d.Local = true;
  d.ConnectRate = 0;
  SetFixed(d.Password, kLocalPassword, kPasswordWidth);
  d.MemorizedMessage = {};
  d.DownloadKLimit = 999;
  d.DailyCount = 0;
  d.UserRecord = 0;
  OpenConsole(-1);
  Screen().ClearWindow();
  d.UserName = Upper(AskAt(14, "Please enter your full complete name"));
  SplitName(d);
  std::string graphics = AskAt(10, "Do you want ANSI graphics (Y/N)");
  d.Graphics = !graphics.empty() && (graphics[0] == 'y' || graphics[0] == 'Y') ? 1 : 0;
  d.MinutesAllowed = 500;
  d.PortNumber = 0;
  d.PageBell = d.CallerAlarm = true;
  d.DisplayOn = d.PrinterOn = false;
  d.Node = 1;
  d.Conference = 0;
}

void OpenCallerLine() {
  LineState state = Line().State();
  if (state.LockedRate != 0 && !state.Local) state.BaudRate = state.LockedRate;
  std::string shown, reason;
  switch (Line().Open(state, &shown, &reason)) {
    case LineOpenResult::kOpen:
    case LineOpenResult::kLocal:
      return;
    case LineOpenResult::kBadIrqAddress:
      FailLine(shown, false);
    case LineOpenResult::kPortNotOpened:
      FailLine(shown, true, reason);
  }
}

void ReadCaller(DoorState& d) {
  std::string error;
  if (!ReadDropFile(d.DropType, d.DropFilePath, &d, &error)) FailLine(error, true);
  if (d.DropType != DropKind::kRbbs) SplitName(d);  // DORINFO gives the two names itself
  ShowStartupWarning(DorInfoNameWarning(d), CallerLine::NameFor(d));
}

// DORINFO, CALLINFO.BBS and local mode carry no node number; the host's
// BFOLIO_NODE gives it where it is set.
void NodeFromEnvironment(DoorState& d) {
  int node = 0;
  std::string ignored;
  bool carried = d.DropType != DropKind::kRbbs && d.DropType != DropKind::kWildcat &&
                 d.DropType != DropKind::kLocal;
  if (!carried && ReadNodeNumber(&node, &ignored) && node != 0) d.Node = node;
}

// What follows every way of learning the caller: each part of the record
// goes to its owner.
void FinishStartup(const DoorState& d) {
  Door() = d;
  Line().State() = d;
  Time() = d;
  // From here a hang-up signal ends the run through CloseDoor, which can
  // now write back a drop file it has read.
  WatchHangup();
  // The line first: the console may be opened only on a terminal that is
  // not the caller's.
  OpenCallerLine();
  OpenConsole(Line().IsLocal() ? -1 : Line().Descriptor());
  if (TheConsole() != nullptr && TheConsole()->Monochrome()) Door().Monochrome = true;
  int startMinute = StartDoorClock();
  TimeState& time = Time();
  time.LogoffMinute = startMinute + time.MinutesAllowed;
  time.TimeLeft = MinutesLeft();
  char hhmm[16];
  std::snprintf(hhmm, sizeof hhmm, "%02d:%02d", startMinute / 60, startMinute % 60);
  Door().DoorStartTime = hhmm;
  SetLocalColour(7, 0);
}

}  // namespace

void OpenDoor(std::string_view commandLine) {
  DoorState d = GatherDoorState();
  d.Monochrome = false;
  SetUpWindows();
  d.DropType = DropKind::kPcb14;
  CommandLine options;
  std::string error;
  if (!ParseCommandLine(commandLine, &options, &error)) FailAtRow12(error, true);
  ConfigLines config;
  if (!OpenConfigFile(options.configFile, &config, &error)) {
    FailAtRow12("Configuration file ( " + options.configFileUpper + " ) not found!", false);
  }
  if (!PrepareNode(&error)) FailAtRow12(error, false);
  std::string dropOverride;
  if (!DropFileOverride(&dropOverride, &error)) FailAtRow12(error, false);
  d.DropFilePath = dropOverride.empty() ? config.dropFilePath : dropOverride;
  d.BoardName = config.boardName;
  d.SysopFirstName = config.sysopFirstName;
  d.SysopLastName = config.sysopLastName;
  d.SysopName = d.SysopFirstName + " " + d.SysopLastName;
  d.DropType = DropTypeFromPath(d.DropFilePath);
  ApplyOptions(options, d);
  SetInputDefaults(d);
  d.DataBits = 8;
  if (d.DropType == DropKind::kLocal) {
    LocalLogon(d);
  } else {
    ReadCaller(d);
  }
  NodeFromEnvironment(d);
  FinishStartup(d);
  Time().CreditMinutes = 0;
}

void OpenDoor(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  OpenDoor(line);
}

std::string NextConfigLine() {
  return ReadConfigLine();
}
std::string NextConfigItem() {
  return ReadConfigItem();
}
void CloseConfigFile() {
  CloseConfig();
}

}  // namespace door
