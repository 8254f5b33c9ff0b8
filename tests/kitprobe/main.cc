// kitprobe: exercises the door kit the way the programs use it, one scene
// per run, for the end-to-end tests and the benchmarks.
//
//   kitprobe CONFIG SCENE [ARG...] [LOCAL] [PLAIN] [MINUTES=n]
//
// The door record is set up here rather than from a drop file, so that the
// kit's output and input can be driven on their own: the caller is on port
// 1 (DOOR_COM1) at 38400 with ANSI graphics, unless LOCAL or PLAIN say
// otherwise.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "door/close_door.h"
#include "door/console.h"
#include "door/door_clock.h"
#include "door/door_state.h"
#include "door/hangup.h"
#include "door/input.h"
#include "door/line/caller_line.h"
#include "door/output.h"
#include "door/wait_key.h"

namespace {

using door::Door;

struct Options {
  bool local = false;
  bool plain = false;
  int minutes = 60;
  std::vector<std::string> scene;
};

Options ReadOptions(int argc, char** argv) {
  Options options;
  for (int i = 2; i < argc; ++i) {
    std::string_view word = argv[i];
    if (word == "LOCAL") {
      options.local = true;
    } else if (word == "PLAIN") {
      options.plain = true;
    } else if (word.starts_with("MINUTES=")) {
      options.minutes = std::atoi(argv[i] + 8);
    } else {
      options.scene.emplace_back(word);
    }
  }
  return options;
}

void SetUpDoor(const Options& options) {
  door::CallerInfo& d = Door();
  d.UserName = "JOHN SMITH";
  d.FirstName = "JOHN";
  d.LastName = "SMITH";
  d.BoardName = "Probe BBS";
  d.SysopName = "SAM SYSOP";
  d.Graphics = options.plain ? 0 : 1;
  d.KeyboardTimeout = 300;
  for (int c = 1; c < 256; ++c) d.AllowedKeys.set(static_cast<std::size_t>(c));
  door::Time().LogoffMinute = door::StartDoorClock() + options.minutes;
  door::Time().TimeLeft = options.minutes;
  d.DropType = door::DropKind::kLocal;
  d.ExitText1 = "Probe done.";
  door::WatchHangup();
  door::LineState state;
  if (options.local) {
    state.Local = true;
    state.CommPortName = "COM0:";
  } else {
    state.BaudRate = 38400;
    state.CommPortName = "COM1:";
    state.PortNumber = 1;
  }
  std::string shown, reason;
  if (door::Line().Open(state, &shown, &reason) == door::LineOpenResult::kPortNotOpened) {
    std::fprintf(stderr, "%s\n", shown.c_str());
    std::exit(1);
  }
  door::OpenConsole(door::Line().Descriptor());
}

// With "wait" it ends at a typed line, so that the screens can be read
// while the door still runs.
void Colours(const Options& options) {
  door::ClearScreen();
  door::PrintLine("@X1FBright on blue@X07 grey", 0, 1, 7);
  door::PrintLine("Hi @USER@! mail@@home a@bc", 0, 1, 14);
  door::CenterText("@X0ECentred");
  door::PrintLine("Centred", 0, 1, 10);
  door::PrintVerbatim("typed: @X1F\x1b[2J@USER@", 1, 13);
  if (options.scene.size() > 1 && options.scene[1] == "wait") door::InputLine("Enter? ", 0, 0, 7);
}

void Line(const Options& options) {
  int maxLen = options.scene.size() > 1 ? std::atoi(options.scene[1].c_str()) : 0;
  door::InputLine("Answer? ", 0, maxLen, 14);
  door::PrintVerbatim("[" + Door().InputText + "]", 1, 10);
}

// Shows every key GetKey returns as its codes until "q". With "late" the
// first poll comes half a second after the prompt, so that keys typed on
// both keyboards meanwhile are waiting together.
void Keys(const Options& options) {
  door::PrintLine("Keys:", 0, 1, 7);
  if (options.scene.size() > 1 && options.scene[1] == "late") {
    door::FlushCaller();  // a wait outside the kit: hand the line what it has first
    usleep(500000);
  }
  for (;;) {
    std::string key = door::GetKey();
    if (key.empty()) {
      door::WaitReady(-1);
      continue;
    }
    std::string codes = "key";
    for (char c : key) codes += " " + std::to_string(static_cast<unsigned char>(c));
    door::PrintLine(codes, 0, 1, 7);
    if (key == "q") return;
  }
}

// The kit's single-key wait: shows each key WaitKey returns until "q".
void WaitKeys() {
  door::PrintLine("Menu:", 0, 1, 7);
  for (;;) {
    std::string key = door::WaitKey();
    std::string codes = "key";
    for (char c : key) codes += " " + std::to_string(static_cast<unsigned char>(c));
    door::PrintLine(codes, 0, 1, 7);
    if (key == "q") return;
  }
}

// show FILE PAUSE WAITATEND [TRYGRAPHICS]
void Show(const Options& options) {
  const std::vector<std::string>& s = options.scene;
  if (s.size() < 4) return;
  int tryGraphics = s.size() > 4 ? std::atoi(s[4].c_str()) : 0;
  door::ShowFile(s[1], tryGraphics, std::atoi(s[2].c_str()), std::atoi(s[3].c_str()));
  door::PrintLine("Shown.", 0, 1, 7);
}

// Lines to the caller as fast as the kit sends them, for the benchmark.
void Flood(const Options& options) {
  int count = options.scene.size() > 1 ? std::atoi(options.scene[1].c_str()) : 1000;
  for (int i = 0; i < count; ++i) {
    door::PrintLine("@X0EThe quick brown fox jumps over the lazy dog @X0B0123456789", 0, 1, 7);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options = ReadOptions(argc, argv);
  SetUpDoor(options);
  std::string scene = options.scene.empty() ? "" : options.scene[0];
  if (scene == "colours") Colours(options);
  if (scene == "line") Line(options);
  if (scene == "keys") Keys(options);
  if (scene == "waitkey") WaitKeys();
  if (scene == "show") Show(options);
  if (scene == "flood") Flood(options);
  door::CloseDoor();
}
