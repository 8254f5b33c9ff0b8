// Placeholder until the local screen lands.
#include "door/local_screen.h"

namespace door {

LocalScreen::LocalScreen() {
  windows_[1].top = 24;
  windows_[1].bottom = 25;
}
void LocalScreen::SelectWindow(int n) {
  current_ = n;
}
void LocalScreen::SetAttribute(int, int) {}
void LocalScreen::Write(std::string_view) {}
void LocalScreen::ClearWindow() {}
void LocalScreen::MoveCursor(int row, int col) {
  windows_[current_ - 1].row = row;
  windows_[current_ - 1].col = col;
}

LocalScreen& Screen() {
  static LocalScreen screen;
  return screen;
}

}  // namespace door
