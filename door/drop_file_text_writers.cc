// The write-back of DOOR.SYS, DORINFO*.DEF and CALLINFO.BBS: the lines the
// door keeps as read, the rest from DoorState, every line ending CR LF.
#include <optional>

#include "door/drop_file_kinds.h"
#include "door/drop_file_text.h"

namespace door::drop {
namespace {

std::string YesNo(bool toggle) {
  return toggle ? "Y" : "N";
}

std::string Number(std::int64_t value) {
  return WholeText(value);
}

}  // namespace

// Takes the first five lines of old in order, then builds all 31 lines of the result. Each read on
// text moves on to the next value, so the reads must stay in this sequence. A line that old does
// not have goes out empty rather than being left out, which keeps the later lines at their
// positions.
std::string WriteDoorSys(const std::string& old, const DoorState& s, int minutesLeft) {
  DropText text(old);
  std::string line1 = text.Line().value_or("");
  std::string line2 = text.Line().value_or("");
  int dataBits = s.DataBits;
  SetWhole(&dataBits, text.Field());
  text.Line();  // line 4, the node, is written from DoorState
  std::string line5 = text.Line().value_or("");

  // Graphics 2 (AVATAR) is shown as ANSI, so it goes back as "GR" too.
  std::string graphics = s.Graphics != 0 ? "GR" : dataBits == 7 ? "7E" : "NG";
  std::string out;
  for (const std::string& line : {line1,
                                  line2,
                                  Number(dataBits),
                                  Number(s.Node),
                                  line5,
                                  YesNo(s.DisplayOn),
                                  YesNo(s.PrinterOn),
                                  YesNo(s.PageBell),
                                  YesNo(s.CallerAlarm),
                                  s.UserName,
                                  s.City,
                                  s.HomePhone,
                                  s.DataPhone,
                                  s.Password,
                                  Number(s.SecurityLevel),
                                  Number(s.TimesOn),
                                  s.LastDateOn,
                                  Number(std::int64_t{minutesLeft} * 60),
                                  Number(minutesLeft),
                                  graphics,
                                  Number(s.PageLength),
                                  s.ExpertMode,
                                  s.Conferences,
                                  Number(s.Conference),
                                  s.ExpirationDateShort,
                                  Number(s.UserRecord),
                                  s.Protocol,
                                  Number(s.Uploads),
                                  Number(s.Downloads),
                                  DoubleText(s.DownloadKToday),
                                  DoubleText(s.DownloadKLimit)}) {
    AddLine(&out, line);
  }
  return out;
}

std::string WriteDorInfo(const std::string& old, const DoorState& s, int minutesLeft) {
  DropText text(old);
  std::string out;
  for (int i = 0; i < 5; ++i) AddLine(&out, text.Line().value_or(""));
  // This 0 is what goes out if SetDouble stores nothing.
  double line6 = 0;
  SetDouble(&line6, text.Field());
  AddLine(&out, SingleText(line6));
  AddLine(&out, text.Line().value_or(""));  // first name as read
  AddLine(&out, text.Line().value_or(""));  // last name as read
  AddLine(&out, s.City);
  AddLine(&out, Number(s.Graphics));
  AddLine(&out, Number(s.SecurityLevel));
  AddLine(&out, Number(minutesLeft));
  return out;
}

// Rebuilds the first 29 lines and copies whatever follows them in old. Only values 2, 11 and 29
// are used again, but all 29 are read, because that is what brings text to the start of the tail
// kept at the end.
std::string WriteCallInfo(const std::string& old, const DoorState& s, int minutesLeft) {
  // Read back with the reader's own steps, so that a value moved by a comma
  // is the value written again.
  DropText text(old);
  double rateCode = 0;
  std::string line11, line29;
  for (int line = 1; line <= 29; ++line) {
    // Value 3 is the city, taken as a whole line so that a comma, as in "Austin, TX", stays part
    // of it.
    std::optional<std::string> value = line == 3 ? text.Line() : text.Field();
    if (line == 2) SetDouble(&rateCode, value);
    if (line == 11) line11 = value.value_or("");
    if (line == 29) line29 = value.value_or("");
  }
  std::string out;
  // A braced list in a range-for needs one element type, hence the std::string around the words
  // picked by a condition. Only Graphics 1 is COLOR, so 2 goes out as MONO, and an ExpertMode
  // other than "N" goes out as EXPERT. The download limit comes before today's figure here, the
  // reverse of DOOR.SYS.
  for (const std::string& line : {s.UserName,
                                  SingleText(rateCode),
                                  s.City,
                                  Number(s.SecurityLevel),
                                  Number(minutesLeft),
                                  std::string(s.Graphics == 1 ? "COLOR" : "MONO"),
                                  s.Password,
                                  Number(s.UserRecord),
                                  Number(s.DailyCount),
                                  s.CallInfoTime,
                                  line11,
                                  s.Conferences,
                                  Number(s.CallInfoCount),
                                  DoubleText(s.CallInfoValue),
                                  DoubleText(s.DownloadKLimit),
                                  DoubleText(s.DownloadKToday),
                                  s.HomePhone,
                                  s.LastDateOn,
                                  std::string(s.ExpertMode == "N" ? "NOVICE" : "EXPERT"),
                                  s.Protocol,
                                  s.CallInfoExtra,
                                  Number(s.TimesOn),
                                  Number(s.PageLength),
                                  Number(s.CallInfoLast),
                                  Number(s.Uploads),
                                  Number(s.Downloads),
                                  Number(s.DataBits),
                                  std::string(s.Local ? "LOCAL" : "REMOTE"),
                                  line29}) {
    AddLine(&out, line);
  }
  while (std::optional<std::string> kept = text.Line()) AddLine(&out, *kept);
  return out;
}

}  // namespace door::drop
