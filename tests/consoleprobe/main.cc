// Paints a fixed screen on the console, then shows every key it reads as
// hexadecimal bytes. "q" ends, "r" gives the terminal away and takes it
// back, "c" paints a changed cell only. Exits 3 when there is no console.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "door/console.h"
#include "door/local_screen.h"

namespace {

void PaintFixedScreen(door::LocalScreen& s) {
  s.SetAttribute(15, 1);
  s.Write("Bright white on blue");
  s.SetAttribute(7, 0);
  s.Write("\r\n");
  s.SetAttribute(16 + 14, 4);
  s.Write("Blinking yellow on red");
  s.SetAttribute(7, 0);
  s.Write("\r\nArt: \xdb\xcd\xb0\xc4 \x01\r\n");
  if (door::TheConsole()->Monochrome()) s.Write("mono\r\n");
  s.SelectWindow(2);
  s.SetAttribute(0, 7);
  s.MoveCursor(2, 1);
  std::string status = " Status row";
  s.Write(status + std::string(80 - status.size(), ' '));
  s.SelectWindow(1);
}

void ShowKey(door::LocalScreen& s, const std::string& key) {
  char hex[4];
  s.Write("key:");
  for (unsigned char c : key) {
    std::snprintf(hex, sizeof hex, " %02X", c);
    s.Write(hex);
  }
  s.Write("\r\n");
}

}  // namespace

int main() {
  door::OpenConsole(-1);
  door::Console* console = door::TheConsole();
  if (console == nullptr) {
    std::fputs("no console\n", stderr);
    return 3;
  }
  door::LocalScreen& s = door::Screen();
  PaintFixedScreen(s);
  s.Write("ready\r\n");
  door::PaintConsole();
  for (;;) {
    std::string key = console->ReadKey();
    if (key.empty()) {
      usleep(2000);
      continue;
    }
    if (key == "q") break;
    if (key == "r") {
      console->Suspend();
      const char text[] = "\r\nthe shell runs here\r\n";
      if (write(STDOUT_FILENO, text, sizeof text - 1) < 0) return 1;
      console->Resume(s);
      s.Write("resumed\r\n");
    } else if (key == "c") {
      s.MoveCursor(1, 1);
      s.Write("b");
      s.MoveCursor(10, 1);
    } else {
      ShowKey(s, key);
    }
    door::PaintConsole();
  }
  door::CloseConsole();
  std::puts("closed");
  return 0;
}
