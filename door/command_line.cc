/*
 * Turns the typed line into a CommandLine by splitting off the first word and then whittling down
 * the rest. Each entry of a fixed option table is searched in the upper-cased tail, applied
 * through its function and cut out, so the next search sees a shorter tail. What no option claims
 * is left in the tail for the caller. Numbers that cannot be read become 0 and do not make the
 * parse fail.
 */
#include "door/command_line.h"

#include <optional>

#include "door/number_text.h"
#include "door/text.h"

namespace door {
namespace {

// The hexadecimal number at the start of `text`, 0 when none or too large.
int HexValue(std::string_view text) {
  // For "2E8" the value goes 2, 46, 744; "ZZ" stops at once and leaves 0.
  long value = 0;
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) break;
    value = value * 16 + digit;
    // Checked after each digit, so the value cannot overflow however long the text is.
    if (value > 0xFFFF) return 0;
  }
  return static_cast<int>(value);
}

int WholeValue(std::string_view text, std::int64_t high) {
  // The low bound mirrors a two's complement range: 32767 allows -32768 to 32767. The sum is done
  // in 64 bits, so 2147483647 works too.
  std::optional<std::int64_t> value = ReadWhole(text, -high - 1, high);
  return value ? static_cast<int>(*value) : 0;
}

using Apply = void (*)(CommandLine*, std::string_view value);

struct OptionWord {
  const char* word;
  bool takesValue;  // the token runs to the next blank
  Apply apply;
};

// Searched in this order; each is removed before the next is searched.
constexpr OptionWord kOptions[] = {
    {"IRQ=", true, [](CommandLine* c, std::string_view v) { c->irq = WholeValue(v, 32767); }},
    {"ADDR=&H", true, [](CommandLine* c, std::string_view v) { c->address = HexValue(v); }},
    {"PS2", false, [](CommandLine* c, std::string_view) { c->ps2 = true; }},
    {"LOCKED:", true,
     [](CommandLine* c, std::string_view v) { c->lockedRate = WholeValue(v, 2147483647); }},
    {"LOCAL", false, [](CommandLine* c, std::string_view) { c->dropType = DropKind::kLocal; }},
    {"PCB121", false, [](CommandLine* c, std::string_view) { c->dropType = DropKind::kPcb121; }},
    {"PCB122", false, [](CommandLine* c, std::string_view) { c->dropType = DropKind::kPcb122; }},
    {"DOORSYS", false, [](CommandLine* c, std::string_view) { c->dropType = DropKind::kDoorSys; }},
    {"RBBS", false, [](CommandLine* c, std::string_view) { c->dropType = DropKind::kRbbs; }},
    {"WILDCAT", false, [](CommandLine* c, std::string_view) { c->dropType = DropKind::kWildcat; }},
    {"NETWORK", false, [](CommandLine* c, std::string_view) { c->network = true; }},
};

// Finds `option` in *tail, applies it and removes its token.
void TakeOption(const OptionWord& option, CommandLine* parsed) {
  // Only the first occurrence is taken. In "XX LOCKED:38400 YY" the word is at 3, its value runs
  // from 10 to 15, and characters 4 to 16 go, leaving "XX YY".
  std::string& tail = parsed->tail;
  std::size_t at = tail.find(option.word);
  if (at == std::string::npos) return;
  std::size_t wordEnd = at + std::string_view(option.word).size();
  std::size_t tokenEnd = option.takesValue ? tail.find(' ', wordEnd) : wordEnd;
  if (tokenEnd == std::string::npos) tokenEnd = tail.size();
  // Must run before the tail is reassigned, because the value is a view into it.
  option.apply(parsed, std::string_view(tail).substr(wordEnd, tokenEnd - wordEnd));
  // DeleteText counts from 1; the blank after the token goes with it.
  int last = static_cast<int>(tokenEnd) + (tokenEnd < tail.size() && tail[tokenEnd] == ' ');
  tail = DeleteText(tail, static_cast<int>(at) + 1, last);
}

}  // namespace

// *parsed is reset first, so a refused line leaves the defaults; *error is written only on
// failure.
bool ParseCommandLine(std::string_view line, CommandLine* parsed, std::string* error) {
  *parsed = CommandLine();
  std::size_t start = line.find_first_not_of(' ');
  std::string_view typed = start == std::string_view::npos ? "" : line.substr(start);
  std::string upper = Upper(typed);
  if (upper.empty()) {
    *error = "No configuration file given!";
    return false;
  }
  if (TrimText(upper) == "LOCAL") {
    *error = "Must still include a configuration file for local mode use!";
    return false;
  }
  // The position is found in the upper-cased copy but also cuts the typed text, so both must have
  // the same length.
  std::size_t blank = upper.find(' ');
  parsed->configFile = std::string(typed.substr(0, blank));
  parsed->configFileUpper = upper.substr(0, blank);
  parsed->tail = blank == std::string::npos ? "" : upper.substr(blank + 1);
  // Table order, not typing order, decides which drop type stays: each later match overwrites
  // dropType.
  for (const OptionWord& option : kOptions) TakeOption(option, parsed);
  parsed->tail = TrimText(parsed->tail);
  return true;
}

}  // namespace door
