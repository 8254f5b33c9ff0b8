/*
 * Lays out the sysop's two status rows as character and attribute pairs and puts them on the local
 * screen. BuildStatusLine fills both rows with blanks, then lets one helper per row place its
 * fields at fixed columns. It works only from its arguments, while the redraw functions supply the
 * door's current state. One redraw hands the screen a function to draw with, the other copies the
 * cells at once; both then repaint the console.
 */
#include "door/status_line.h"

#include <algorithm>
#include <string>

#include "door/console.h"
#include "door/day_clock.h"
#include "door/line/caller_line.h"

namespace door {
namespace {

constexpr int kRowBytes = LocalScreen::kColumns * 2;

// Writes `text` from `column` (1-based) of `row` (0 or 1), cut at column 80.
void Put(StatusCells& cells, int row, int column, std::string_view text, std::uint8_t attribute) {
  for (std::size_t i = 0; i < text.size() && column + static_cast<int>(i) <= LocalScreen::kColumns;
       ++i) {
    // Row 1, column 1 gives byte 160, the first one after the 80 two-byte cells of row 0.
    std::size_t at = row * kRowBytes + (column - 1 + i) * 2;
    cells[at] = static_cast<std::uint8_t>(text[i]);
    cells[at + 1] = attribute;
  }
}

// Gives two characters whatever the number: 3 becomes " 3" and 123 is cut to "12".
std::string NodeText(const CallerInfo& d) {
  std::string node = std::to_string(d.Node);
  return node.size() >= 2 ? node.substr(0, 2) : std::string(2 - node.size(), ' ') + node;
}

std::string Toggles(const CallerInfo& d) {
  std::string t = "(";
  if (d.PrinterOn) t += 'P';
  if (d.PageBell) t += 'B';
  if (d.CallerAlarm) t += 'A';
  return t + ")";
}

std::string_view GraphicsText(int graphics) {
  switch (graphics) {
    case 2:
      return "(AVT)";
    case 1:
      return "(GR)";
    default:
      return "(NGR)";
  }
}

void BuildCallerRow(StatusCells& cells, const CallerInfo& d, const LineState& line,
                    const TimeState& time) {
  if (d.NetworkMode == 1) Put(cells, 0, 1, NodeText(d), kNodeAttribute);
  std::string rate = line.Local ? "Local" : std::to_string(line.BaudRate);
  // With a rate of 38400 the name starts in column 12. The later fields are written over a longer
  // name, so keep this order.
  Put(cells, 0, 3, " (" + rate + ") " + d.UserName, kStatusAttribute);
  Put(cells, 0, 40, Toggles(d), kStatusAttribute);
  Put(cells, 0, 46, GraphicsText(d.Graphics), kStatusAttribute);
  Put(cells, 0, 62, "Timeleft : " + std::to_string(time.TimeLeft), kStatusAttribute);
}

void BuildProgramRow(StatusCells& cells, const CallerInfo& d, std::string_view clock) {
  constexpr std::string_view kMark = " Hatchwork 4.0B";
  Put(cells, 1, 1, kMark, kMarkAttribute);
  std::string program = d.ProgramName + " " + d.ProgramVersion;
  // Centres the program in 48 columns after the mark; a longer text gets no padding and starts
  // right behind it.
  int pad = std::max(0, (48 - static_cast<int>(program.size())) / 2);
  Put(cells, 1, static_cast<int>(kMark.size()) + 1 + pad, program, kStatusAttribute);
  Put(cells, 1, 68, d.DoorStartTime, kStatusAttribute);
  int column = 68 + static_cast<int>(d.DoorStartTime.size());
  std::string pending;
  if (d.ExitToDos) pending += 'X';
  if (d.SysopNext) pending += 'N';
  // The blank holds the place of the mark, so with a start time of five characters the clock
  // begins in column 74 either way.
  if (pending.empty()) {
    pending = " ";
    Put(cells, 1, column, pending, kStatusAttribute);
  } else {
    Put(cells, 1, column, pending, kPendingAttribute);
  }
  Put(cells, 1, column + static_cast<int>(pending.size()), clock, kStatusAttribute);
}

}  // namespace

StatusCells BuildStatusLine(const CallerInfo& state, const LineState& line, const TimeState& time,
                            std::string_view clock) {
  StatusCells cells;
  // The array starts out uninitialised and Put writes only the cells under its text, so every cell
  // needs a value first.
  for (std::size_t i = 0; i < cells.size(); i += 2) {
    cells[i] = ' ';
    cells[i + 1] = kStatusAttribute;
  }
  BuildCallerRow(cells, state, line, time);
  BuildProgramRow(cells, state, clock);
  return cells;
}

// The cells go straight into rows 24 and 25, so neither window's cursor
// nor the current window is moved: window 1's output goes on where it was.
namespace {

// Reads the state and the clock when it is called, not when the redraw was asked for. There must
// be room for both rows at the pointer.
void DrawStatusRows(std::uint8_t* rows) {
  StatusCells cells = BuildStatusLine(Door(), Line().State(), Time(), ClockText());
  std::copy(cells.begin(), cells.end(), rows);
}

}  // namespace

// With nobody watching the screen, it is drawn when something looks at it,
// not for every line of output.
void RedrawStatusLine() {
  Screen().DrawStatus(&DrawStatusRows);
  PaintConsole();
}

void RedrawStatusLine(std::string_view clock) {
  StatusCells cells = BuildStatusLine(Door(), Line().State(), Time(), clock);
  std::copy(cells.begin(), cells.end(), Screen().StatusRows());
  PaintConsole();
}

}  // namespace door
