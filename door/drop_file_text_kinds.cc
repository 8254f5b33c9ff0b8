// DOOR.SYS, DORINFO*.DEF and CALLINFO.BBS: text drop files read line by line
// and field by field, each step of a reader in one table row.
#include <optional>
#include <vector>

#include "door/drop_file_kinds.h"
#include "door/drop_file_text.h"

namespace door::drop {
namespace {

// The rate of a DOOR.SYS port the host says is locked.
constexpr std::int32_t kLockedPortRate = 19200;

using Value = std::optional<std::string>;

// What a reader gathers besides the fields it sets directly.
struct Reading {
  // Not owned. Most steps write straight into it, so a value takes effect as soon as its row has
  // run.
  DoorState* state;
  // Kept as text until the table is done, because what it sets depends on the port and on the
  // locked flag, which comes after it.
  Value rate;
  bool portLocked = false;
  bool local = false;
};

// A field ends at a comma; a line keeps its commas and leading blanks.
enum class Kind { kLine, kField };

// The lambdas in the tables capture nothing, which lets them convert to this plain function
// pointer. Whatever a row must pass on goes through Reading.
struct Step {
  Kind kind;
  void (*apply)(Reading&, const Value&);
};

// Does nothing with the value, but the row still uses one up and so keeps the rows after it
// aligned with the file.
void Ignore(Reading&, const Value&) {}

// Runs every row even after the text has ended. The remaining rows then get an empty Value, so
// each apply function has to accept one; that is how a short file leaves later fields as they
// were.
void RunSteps(const Step* steps, std::size_t count, DropText& text, Reading& reading) {
  for (std::size_t i = 0; i < count; ++i) {
    // One row takes one value, which need not be one line of the file: "1,2,3" read as fields
    // feeds three rows.
    Value value = steps[i].kind == Kind::kLine ? text.Line() : text.Field();
    steps[i].apply(reading, value);
  }
}

// Takes the count from the array itself, so adding a row to a table needs no change elsewhere.
template <std::size_t N>
void RunSteps(const Step (&steps)[N], DropText& text, Reading& reading) {
  RunSteps(steps, N, text, reading);
}

// Host toggles: "Y" turns one on.
template <bool CallerInfo::*Toggle>
void SetToggle(Reading& r, const Value& v) {
  // Never turns a toggle off: an "N" or a missing line leaves what the record already held.
  if (Is(v, "Y")) r.state->*Toggle = true;
}

// Row order is file order, 31 values in all, so a row added or removed shifts everything below it.
// City is the one row read as a line, because a comma belongs to a place name.
const Step kDoorSys[] = {
    {Kind::kField,
     [](Reading& r, const Value& v) {
       if (!v) return;
       r.state->CommPortName = *v;
       // A name that does not start with COM leaves the port number alone, while the name itself
       // is still stored.
       if (std::optional<int> port = PortAfterCom(*v)) r.state->PortNumber = *port;
     }},
    {Kind::kField, [](Reading& r, const Value& v) { r.rate = v; }},
    {Kind::kField, [](Reading& r, const Value& v) { SetWhole(&r.state->DataBits, v); }},
    {Kind::kField, [](Reading& r, const Value& v) { SetWhole(&r.state->Node, v); }},
    {Kind::kField, [](Reading& r, const Value& v) { r.portLocked = Is(v, "Y"); }},
    {Kind::kField, SetToggle<&DoorState::DisplayOn>},
    {Kind::kField, SetToggle<&DoorState::PrinterOn>},
    {Kind::kField, SetToggle<&DoorState::PageBell>},
    {Kind::kField, SetToggle<&DoorState::CallerAlarm>},
    {Kind::kField, [](Reading& r, const Value& v) { SetText(&r.state->UserName, v); }},
    {Kind::kLine, [](Reading& r, const Value& v) { SetFixedText(&r.state->City, v, kCityWidth); }},
    {Kind::kField,
     [](Reading& r, const Value& v) { SetFixedText(&r.state->HomePhone, v, kPhoneWidth); }},
    {Kind::kField,
     [](Reading& r, const Value& v) { SetFixedText(&r.state->DataPhone, v, kPhoneWidth); }},
    {Kind::kField,
     [](Reading& r, const Value& v) { SetFixedText(&r.state->Password, v, kPasswordWidth); }},
    {Kind::kField, [](Reading& r, const Value& v) { SetWhole(&r.state->SecurityLevel, v); }},
    {Kind::kField, [](Reading& r, const Value& v) { SetWhole(&r.state->TimesOn, v); }},
    {Kind::kField,
     [](Reading& r, const Value& v) { SetFixedText(&r.state->LastDateOn, v, kLastDateOnWidth); }},
    {Kind::kField, Ignore},  // seconds left
    {Kind::kField, [](Reading& r, const Value& v) { SetWhole(&r.state->MinutesAllowed, v); }},
    {Kind::kField,
     [](Reading& r, const Value& v) {
       // The match is exact, so any word other than "GR" means no graphics. A missing line keeps
       // the old setting.
       if (v) r.state->Graphics = *v == "GR" ? 1 : 0;
     }},
    {Kind::kField, [](Reading& r, const Value& v) { SetWhole(&r.state->PageLength, v); }},
    {Kind::kField,
     [](Reading& r, const Value& v) { SetFixedText(&r.state->ExpertMode, v, kExpertModeWidth); }},
    {Kind::kField,
     [](Reading& r, const Value& v) { SetFixedText(&r.state->Conferences, v, kConferencesWidth); }},
    {Kind::kField, [](Reading& r, const Value& v) { SetWhole(&r.state->Conference, v); }},
    {Kind::kField,
     [](Reading& r, const Value& v) {
       SetFixedText(&r.state->ExpirationDateShort, v, kExpirationDateShortWidth);
     }},
    {Kind::kField, [](Reading& r, const Value& v) { SetWhole(&r.state->UserRecord, v); }},
    {Kind::kField,
     [](Reading& r, const Value& v) { SetFixedText(&r.state->Protocol, v, kProtocolWidth); }},
    {Kind::kField, [](Reading& r, const Value& v) { SetWhole(&r.state->Uploads, v); }},
    {Kind::kField, [](Reading& r, const Value& v) { SetWhole(&r.state->Downloads, v); }},
    {Kind::kField, [](Reading& r, const Value& v) { SetDouble(&r.state->DownloadKToday, v); }},
    {Kind::kField, [](Reading& r, const Value& v) { SetDouble(&r.state->DownloadKLimit, v); }},
};

// Mostly whole lines. The rate row in particular has to be one: read as a field, "2400 BAUD,N,8,1"
// would leave "N", "8" and "1" for the rows below it.
const Step kDorInfo[] = {
    {Kind::kLine, Ignore},
    {Kind::kLine, Ignore},
    {Kind::kLine, Ignore},
    {Kind::kLine,
     [](Reading& r, const Value& v) {
       if (!v) return;
       r.state->CommPortName = *v;
       if (std::optional<int> port = PortAfterCom(*v)) r.state->PortNumber = *port;
     }},
    {Kind::kLine,
     [](Reading& r, const Value& v) {
       // "2400 BAUD,N,8,1": the rate before the first blank, the data bits
       // eight characters after it.
       if (!v) return;
       std::size_t blank = v->find(' ');
       // Without a blank, substr() takes the whole line, so a bare "2400" still gives the rate.
       SetWhole(&r.state->BaudRate, Value(v->substr(0, blank)));
       // In "2400 BAUD,N,8,1" the blank is at 4 and the digit at 12. A line too short to reach
       // that far leaves the data bits unchanged.
       if (blank != std::string::npos && blank + 8 < v->size()) {
         SetWhole(&r.state->DataBits, Value(v->substr(blank + 8, 1)));
       }
     }},
    {Kind::kField, Ignore},
    {Kind::kLine, [](Reading& r, const Value& v) { SetText(&r.state->FirstName, v); }},
    {Kind::kLine, [](Reading& r, const Value& v) { SetText(&r.state->LastName, v); }},
    {Kind::kLine, [](Reading& r, const Value& v) { SetFixedText(&r.state->City, v, kCityWidth); }},
    {Kind::kField, [](Reading& r, const Value& v) { SetWhole(&r.state->Graphics, v); }},
    {Kind::kField, [](Reading& r, const Value& v) { SetWhole(&r.state->SecurityLevel, v); }},
    {Kind::kField, [](Reading& r, const Value& v) { SetWhole(&r.state->MinutesAllowed, v); }},
};

// CALLINFO.BBS rate codes, indexed by the code.
constexpr std::int32_t kCallInfoRates[] = {2400, 300, 1200, 9600, 19200, 38400};

// Covers the first 29 values of the file; what follows them is not read.
const Step kCallInfo[] = {
    {Kind::kField, [](Reading& r, const Value& v) { SetText(&r.state->UserName, v); }},
    {Kind::kField,
     [](Reading& r, const Value& v) {
       // Starts outside the table, so a missing or unreadable code fails the range check below and
       // the rate stays as it was. Code 3 gives 9600.
       int code = -1;
       SetWhole(&code, v);
       if (code >= 0 && code < static_cast<int>(std::size(kCallInfoRates))) {
         r.state->BaudRate = kCallInfoRates[code];
       }
     }},
    {Kind::kLine, [](Reading& r, const Value& v) { SetFixedText(&r.state->City, v, kCityWidth); }},
    {Kind::kField, [](Reading& r, const Value& v) { SetWhole(&r.state->SecurityLevel, v); }},
    {Kind::kField, [](Reading& r, const Value& v) { SetWhole(&r.state->MinutesAllowed, v); }},
    {Kind::kField,
     [](Reading& r, const Value& v) {
       if (v) r.state->Graphics = *v == "COLOR" ? 1 : 0;
     }},
    {Kind::kField,
     [](Reading& r, const Value& v) { SetFixedText(&r.state->Password, v, kPasswordWidth); }},
    {Kind::kField, [](Reading& r, const Value& v) { SetWhole(&r.state->UserRecord, v); }},
    {Kind::kField, [](Reading& r, const Value& v) { SetWhole(&r.state->DailyCount, v); }},
    {Kind::kField,
     [](Reading& r, const Value& v) {
       SetFixedText(&r.state->CallInfoTime, v, kCallInfoTimeWidth);
     }},
    {Kind::kField, Ignore},
    {Kind::kField,
     [](Reading& r, const Value& v) { SetFixedText(&r.state->Conferences, v, kConferencesWidth); }},
    {Kind::kField, [](Reading& r, const Value& v) { SetWhole(&r.state->CallInfoCount, v); }},
    {Kind::kField, [](Reading& r, const Value& v) { SetDouble(&r.state->CallInfoValue, v); }},
    {Kind::kField, [](Reading& r, const Value& v) { SetDouble(&r.state->DownloadKLimit, v); }},
    {Kind::kField, [](Reading& r, const Value& v) { SetDouble(&r.state->DownloadKToday, v); }},
    {Kind::kField,
     [](Reading& r, const Value& v) { SetFixedText(&r.state->HomePhone, v, kPhoneWidth); }},
    {Kind::kField,
     [](Reading& r, const Value& v) { SetFixedText(&r.state->LastDateOn, v, kLastDateOnWidth); }},
    {Kind::kField,
     [](Reading& r, const Value& v) {
       // Any word other than "NOVICE", an empty one included, counts as expert.
       if (v) SetFixed(r.state->ExpertMode, *v == "NOVICE" ? "N" : "Y", kExpertModeWidth);
     }},
    {Kind::kField,
     [](Reading& r, const Value& v) { SetFixedText(&r.state->Protocol, v, kProtocolWidth); }},
    {Kind::kField,
     [](Reading& r, const Value& v) {
       SetFixedText(&r.state->CallInfoExtra, v, kCallInfoExtraWidth);
     }},
    {Kind::kField, [](Reading& r, const Value& v) { SetWhole(&r.state->TimesOn, v); }},
    {Kind::kField, [](Reading& r, const Value& v) { SetWhole(&r.state->PageLength, v); }},
    {Kind::kField, [](Reading& r, const Value& v) { SetWhole(&r.state->CallInfoLast, v); }},
    {Kind::kField, [](Reading& r, const Value& v) { SetWhole(&r.state->Uploads, v); }},
    {Kind::kField, [](Reading& r, const Value& v) { SetWhole(&r.state->Downloads, v); }},
    {Kind::kField,
     [](Reading& r, const Value& v) {
       // Only "7" selects seven bits; other text gives eight, and a missing line changes nothing.
       if (v) r.state->DataBits = *v == "7" ? 7 : 8;
     }},
    {Kind::kField, [](Reading& r, const Value& v) { r.local = Is(v, "LOCAL"); }},
    {Kind::kField,
     [](Reading& r, const Value& v) {
       // An empty value has no last character: size() - 1 would wrap around and substr() would
       // throw.
       if (!v || v->empty()) return;
       r.state->CommPortName = *v;
       SetWhole(&r.state->PortNumber, Value(v->substr(v->size() - 1)));
     }},
};

// Has to run after the table, because a port row would otherwise put a number back. It leaves the
// rates to the caller.
void GoLocal(DoorState* state) {
  state->Local = true;
  state->PortNumber = 0;
}

}  // namespace

// Tells two cases apart: nothing for a name that does not start with COM, and 0 for one that does
// but has no readable number after it.
std::optional<int> PortAfterCom(const std::string& name) {
  if (name.size() < 3) return std::nullopt;
  std::string com = name.substr(0, 3);
  // Clearing this bit turns ASCII lower case into upper case, so "com2" matches too.
  for (char& c : com) c = static_cast<char>(c & ~0x20);
  if (com != "COM") return std::nullopt;
  int port = 0;
  SetWhole(&port, Value(name.substr(3)));
  return port;
}

void ReadDoorSys(const std::string& content, DoorState* state) {
  DropText text(content);
  Reading reading{state, std::nullopt};
  RunSteps(kDoorSys, text, reading);
  // Set before the local case returns, so a local session gets a connect rate from the file but
  // keeps its old BaudRate.
  SetWhole(&state->ConnectRate, reading.rate);
  // Also true when the record came in with port 0 and the first line named no COM port.
  if (state->PortNumber == 0) {  // COM0
    GoLocal(state);
    return;
  }
  SetWhole(&state->BaudRate, reading.rate);
  // Comes after the rate from the file so that it wins: a locked port at 38400 ends up at 19200.
  if (reading.portLocked) state->BaudRate = kLockedPortRate;
}

void ReadDorInfo(const std::string& content, DoorState* state) {
  DropText text(content);
  Reading reading{state, std::nullopt};
  RunSteps(kDorInfo, text, reading);
  // Rebuilt in every case, so a file without the name lines still replaces UserName with whatever
  // the two parts hold.
  state->UserName = state->FirstName + " " + state->LastName;
  state->ConnectRate = state->BaudRate;
  // Rate 0 marks a local session here, whatever port the file names. A record that started at 0
  // and got no readable rate ends up local as well.
  if (state->BaudRate == 0) GoLocal(state);
  // The table has no row for these toggles or for the node, so they are given fixed values and do
  // not keep what the record held.
  state->PageBell = state->CallerAlarm = false;
  state->Node = 1;
}

void ReadCallInfo(const std::string& content, DoorState* state) {
  DropText text(content);
  Reading reading{state, std::nullopt};
  RunSteps(kCallInfo, text, reading);
  state->ConnectRate = state->BaudRate;
  // The flag is read one row before the port, so acting on it at once would let the port row undo
  // it.
  if (reading.local) {
    GoLocal(state);
    // Clears the copy made just above; BaudRate keeps the rate from the file's code.
    state->ConnectRate = 0;
  }
  state->PageBell = state->CallerAlarm = false;
  state->Node = 1;
}

}  // namespace door::drop
