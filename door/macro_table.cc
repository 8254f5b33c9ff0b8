// ExpandMacro and NameCase (declared in output.h) live here with the table.
#include "door/macro_table.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "door/door_clock.h"
#include "door/door_state.h"
#include "door/output.h"

namespace door {
namespace {

// Formats the current time in the machine's time zone. strftime returns 0 if the result and its
// terminator exceed the 32 bytes, which would give an empty string; the formats used here need 10
// and 5 characters.
std::string LocalTime(const char* format) {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  char text[32];
  std::size_t n = std::strftime(text, sizeof text, format, &parts);
  return std::string(text, n);
}

// Each table entry sets either expand or action and leaves the other null; callers test the
// pointer before using it.
struct Macro {
  std::string_view name;
  std::string (*expand)();
  void (*action)();
};

const CallerInfo& D() {
  return Door();
}

// The lambdas read the door record when called, so an expansion shows its present values. Text
// fields go out as stored, padding included; only @FIRST@ is recased. The size must match the
// entries: a larger one would add entries with an empty name and no function.
constexpr std::array<Macro, 28> kMacros{{
    {"@BYTESLEFT@", [] { return HostNumber(D().BytesLeft); }, nullptr},
    {"@BYTELIMIT@", [] { return HostNumber(D().DownloadKLimit); }, nullptr},
    {"@CITY@", [] { return D().City; }, nullptr},
    {"@DATAPHONE@", [] { return D().DataPhone; }, nullptr},
    {"@DLBYTES@", [] { return HostNumber(D().DownloadKToday); }, nullptr},
    {"@DLFILES@", [] { return HostNumber(D().Downloads); }, nullptr},
    {"@EXPDATE@", [] { return D().ExpirationDate; }, nullptr},
    {"@FIRST@", [] { return NameCase(D().FirstName); }, nullptr},
    {"@FIRSTU@", [] { return D().FirstName; }, nullptr},
    {"@HOMEPHONE@", [] { return D().HomePhone; }, nullptr},
    {"@KBLEFT@", [] { return HostNumber(std::floor(D().BytesLeft / 1024)); }, nullptr},
    {"@LASTDATEON@", [] { return D().LastDateOn; }, nullptr},
    {"@LASTTIMEON@", [] { return D().LastTimeOn; }, nullptr},
    {"@MINLEFT@", [] { return HostNumber(MinutesLeft()); }, nullptr},
    {"@NUMTIMESON@", [] { return HostNumber(D().TimesOn); }, nullptr},
    {"@SECURITY@", [] { return HostNumber(D().SecurityLevel); }, nullptr},
    {"@TIMELEFT@", [] { return HostNumber(MinutesLeft()); }, nullptr},
    {"@UPBYTES@", [] { return HostNumber(D().UploadBytes); }, nullptr},
    {"@UPFILES@", [] { return HostNumber(D().Uploads); }, nullptr},
    {"@USER@", [] { return D().UserName; }, nullptr},
    {"@BOARDNAME@", [] { return D().BoardName; }, nullptr},
    {"@NODE@", [] { return HostNumber(D().Node); }, nullptr},
    {"@SYSDATE@", [] { return LocalTime("%m-%d-%Y"); }, nullptr},
    {"@SYSTIME@", [] { return LocalTime("%H:%M"); }, nullptr},
    {"@BEEP@", nullptr, Bell},
    {"@CLS@", nullptr, ClearScreen},
    {"@MORE@", nullptr, MorePrompt},
    {"@WAIT@", nullptr, PressAnyKeyPrompt},
}};

// The match is exact, with both @ signs and in capitals. The pointer leads into the constant table
// and stays valid.
const Macro* Find(std::string_view name) {
  for (const Macro& macro : kMacros) {
    if (macro.name == name) return &macro;
  }
  return nullptr;
}

// Plain ASCII ranges, independent of the locale, so accented characters pass through NameCase
// unchanged.
bool IsUpper(char c) {
  return c >= 'A' && c <= 'Z';
}
bool IsLower(char c) {
  return c >= 'a' && c <= 'z';
}

}  // namespace

std::string HostNumber(double value) {
  char text[40];
  // Up to 16 significant digits without trailing zeros: 45 gives "45" and 12.5 gives "12.5".
  std::snprintf(text, sizeof text, "%.16g", value);
  std::string digits = text;
  // The host drops the zero before a decimal point: " .5", "-.25".
  std::size_t zero = digits.find("0.");
  // Only a zero that begins the number is dropped: "0.5" matches at 0 and "-0.25" at 1 after the
  // sign, but "10.5" also matches at 1 and is kept because a digit stands before it.
  if (zero == 0 || (zero == 1 && digits[0] == '-')) digits.erase(zero, 1);
  return value < 0 ? digits : " " + digits;
}

// Empty for an unknown name and for an action macro alike; RunMacroAction tells an action apart.
std::string ExpandMacro(std::string_view name) {
  const Macro* macro = Find(name);
  return macro && macro->expand ? macro->expand() : std::string();
}

bool RunMacroAction(std::string_view name) {
  const Macro* macro = Find(name);
  if (!macro || !macro->action) return false;
  macro->action();
  return true;
}

std::string NameCase(std::string_view name) {
  std::size_t first = name.find_first_not_of(' ');
  // An empty or all-blank name must leave here, since substr throws for a start of npos.
  if (first == std::string_view::npos) return "";
  name = name.substr(first, name.find_last_not_of(' ') - first + 1);
  std::string out(name);
  for (std::size_t i = 0; i < out.size(); ++i) {
    char before = i == 0 ? ' ' : name[i - 1];
    // Other letters are lowered, so "mcDONALD" becomes "Mcdonald" and a letter after a hyphen is
    // small.
    bool capital = i == 0 || before == '.' || before == '\'' || before == ' ';
    if (capital && IsLower(out[i])) out[i] = static_cast<char>(out[i] - 'a' + 'A');
    if (!capital && IsUpper(out[i])) out[i] = static_cast<char>(out[i] - 'A' + 'a');
  }
  return out;
}

}  // namespace door
