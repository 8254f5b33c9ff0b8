/*
 * Builds the text of an echo message and takes such a text apart again. Writing ends each line
 * with CR; reading also accepts LF and CR LF, and sorts lines by how they begin into area,
 * kludges, origin and body. OriginOf then works on the fields ReadEcho has filled.
 */
#include "share/echo_message.h"

#include <cstdio>

#include "door/text.h"
#include "share/iso_time.h"

namespace share {
namespace {

constexpr std::size_t kOriginLineWidth = 79;

// Calls `each` with every line of the text, without its end (CR, LF or
// CR LF) and its soft CRs.
template <typename Each>
void ForEachLine(std::string_view text, Each each) {
  // Lives outside the loop because the line handed on may be a view into it. Such a view holds
  // only until the next line, so a callback must copy what it keeps.
  std::string cleaned;
  std::size_t start = 0;
  // A line end at the very end of the text adds no empty line, while "a\r\rb" does give one
  // between a and b.
  while (start < text.size()) {
    std::size_t end = start;
    bool soft = false;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n')
      soft |= text[end++] == '\x8D';
    std::string_view line = text.substr(start, end - start);
    if (soft) {
      cleaned.assign(line);
      std::erase(cleaned, '\x8D');
      line = cleaned;
    }
    each(line);
    // CR, LF or CR LF end a line.
    start = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
  }
}

bool StartsWith(std::string_view line, std::string_view lead) {
  return line.substr(0, lead.size()) == lead;
}

void Kludge(std::string_view line, EchoText* echo) {
  const std::size_t colon = line.find(':');
  if (colon == std::string::npos) return;
  // Skips the leading \x01. "\x01CHRS: CP437 2" gives the name CHRS and the charset CP437; if a
  // kludge is repeated, the last one stands.
  const std::string name = door::Upper(line.substr(1, colon - 1));
  const std::string value = door::TrimText(line.substr(colon + 1));
  if (name == "MSGID") echo->msgid = value;
  if (name == "TZUTC") echo->tzutc = value;
  if (name == "CHRS") echo->charset = door::Upper(value.substr(0, value.find(' ')));
}

// " * Origin: System Two (21:1/200.1)"
void Origin(std::string_view line, EchoText* echo) {
  std::string rest = door::TrimText(line.substr(line.find(':') + 1));
  // The last bracket is the one searched for, so brackets within the system's name stay in
  // originText.
  const std::size_t open = rest.rfind('(');
  if (open != std::string::npos && rest.back() == ')') {
    echo->originAddress = rest.substr(open + 1, rest.size() - open - 2);
    rest = door::TrimText(rest.substr(0, open));
  }
  echo->originText = rest;
}

}  // namespace

std::string FrameEcho(const std::string& area, const FtnAddress& from, unsigned serial,
                      std::time_t now, const std::vector<std::string>& body,
                      const std::string& originText) {
  char id[16];
  std::snprintf(id, sizeof id, "%08x", serial);
  std::string text = "AREA:" + area + "\r";
  text += "\x01MSGID: " + from.Text() + " " + id + "\r";
  text += "\x01TZUTC: " + TzUtc(now) + "\r";
  text +=
      "\x01"
      "CHRS: CP437 2\r";
  for (const std::string& line : body) text += line + "\r";
  text += std::string(kTearLine) + "\r";
  const std::string tail = " (" + from.Text() + ")";
  const std::string head = " * Origin: ";
  // The name is cut so that the address always fits. With a 10-character address the tail is 13
  // long and the head 11, leaving 79 - 11 - 13 = 55. The subtraction is unsigned, so head and tail
  // together must not exceed 79.
  const std::size_t room = kOriginLineWidth - head.size() - tail.size();
  text += head + originText.substr(0, room) + tail + "\r";
  return text;
}

// The result tells whether the first line named an area; if not, the other lines are passed over
// and echo stays empty.
bool ReadEcho(std::string_view text, EchoText* echo) {
  *echo = EchoText{};
  bool first = true, area = false, torn = false;
  ForEachLine(text, [&](std::string_view line) {
    if (first) {
      first = false;
      area = StartsWith(line, "AREA:");
      if (area) echo->area = door::TrimText(line.substr(5));
    } else if (!area) {
      return;
    } else if (!line.empty() && line[0] == '\x01') {
      // Kludges and the origin are tested before the tear state, so they are still read below the
      // tear line, where body lines are no longer taken.
      Kludge(line, echo);
    } else if (StartsWith(line, " * Origin:")) {
      Origin(line, echo);
    } else if (line == "---" || StartsWith(line, "--- ")) {
      // Only a bare "---" or one followed by a blank tears; "----" stays in the body.
      torn = true;
    } else if (!torn && !StartsWith(line, "SEEN-BY:")) {
      echo->body.emplace_back(line);
    }
  });
  return area;
}

bool OriginOf(const EchoText& echo, FtnAddress* origin) {
  // The address is the part before the first blank: "21:1/200.1 000000ff" gives "21:1/200.1". Only
  // when that does not parse is the address from the origin line tried.
  const std::string fromMsgid = echo.msgid.substr(0, echo.msgid.find(' '));
  return ParseAddress(fromMsgid, origin) || ParseAddress(echo.originAddress, origin);
}

}  // namespace share
