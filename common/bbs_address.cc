// Address text, its check and its comparison.
#include "common/bbs_address.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

#include "door/text.h"

namespace bbs {
namespace {

// One row for each scheme that can be typed. The prefix is what the parser matches, the name is
// what SchemeName returns, and the port applies when none was typed. kNone has no row, so RowOf
// falls back to the first one, which must stay telnet.
struct SchemeRow {
  Scheme scheme;
  const char* prefix;
  const char* name;
  int port;
};
constexpr SchemeRow kSchemes[] = {
    {Scheme::kTelnet, "telnet://", "telnet", 23},
    {Scheme::kSsh, "ssh://", "ssh", 22},
    {Scheme::kRlogin, "rlogin://", "rlogin", 513},
};

const SchemeRow& RowOf(Scheme scheme) {
  for (const SchemeRow& row : kSchemes)
    if (row.scheme == scheme) return row;
  return kSchemes[0];  // no scheme: telnet
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsAlnum(char c) {
  return IsDigit(c) || (door::UpperChar(c) >= 'A' && door::UpperChar(c) <= 'Z');
}

// Letters, digits and inner hyphens in labels of 1-63 characters, 253 in
// all; a name of digits and dots only must be an IPv4 address.
bool IsHostName(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  bool allNumeric = true;
  std::size_t start = 0;
  for (;;) {
    std::size_t dot = host.find('.', start);
    // Without a further dot the length is npos, which takes the rest of the host as the last
    // label.
    std::string_view label = host.substr(start, dot == std::string_view::npos ? dot : dot - start);
    // An empty label comes from a leading, trailing or doubled dot, as in "bbs..net". It must be
    // tested first, since front() and back() need at least one character.
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
      return false;
    for (char c : label) {
      if (!IsAlnum(c) && c != '-') return false;
      if (!IsDigit(c)) allNumeric = false;
    }
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (!allNumeric) return true;
  in_addr v4;
  // inet_pton wants a NUL-terminated string, which a view into a longer text is not, hence the
  // copy.
  return inet_pton(AF_INET, std::string(host).c_str(), &v4) == 1;
}

bool IsIpv6(std::string_view host) {
  in6_addr v6;
  return inet_pton(AF_INET6, std::string(host).c_str(), &v6) == 1;
}

// Returns false so that a check can set its message and leave in one statement. error is written
// without a test, so it must not be null.
bool Fail(std::string* error, std::string message) {
  *error = std::move(message);
  return false;
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

}  // namespace

int InternetAddress::EffectivePort() const {
  return port != 0 ? port : RowOf(scheme).port;
}

const char* SchemeName(Scheme scheme) {
  return RowOf(scheme).name;
}

std::string AddressText(const BbsRecord& record) {
  return std::string(AddressView(record));
}

std::string_view AddressView(const BbsRecord& record) {
  // An address that uses all 40 bytes has no NUL after it, so the scan must also stop at the
  // field's size.
  std::size_t n = 0;
  while (n < sizeof record.Address && record.Address[n] != '\0') ++n;
  return door::TrimmedView(std::string_view(record.Address, n));
}

void SetAddress(BbsRecord& record, std::string_view text) {
  // Clearing first supplies the NUL padding and removes the tail of a longer address stored
  // before. Without it, AddressView would read the new text and the old tail as one.
  std::memset(record.Address, 0, sizeof record.Address);
  std::memcpy(record.Address, text.data(), std::min(text.size(), sizeof record.Address));
}

bool HasAddress(const BbsRecord& record) {
  return !AddressView(record).empty();
}

bool ParseAddress(std::string_view typed, InternetAddress* address, std::string* error) {
  std::string_view host;
  *address = InternetAddress{};
  // host views the typed text and is copied only after success. After a failure address->host is
  // empty and the port is 0, but the scheme may already be set.
  if (!ParseAddressView(typed, address, &host, error)) return false;
  address->host = std::string(host);
  return true;
}

// Takes the scheme off the front, splits host from port, then checks the host before the port's
// value, so a text with both wrong reports the host. *hostView is written only on success.
bool ParseAddressView(std::string_view typed, InternetAddress* address, std::string_view* hostView,
                      std::string* error) {
  const std::string_view text = door::TrimmedView(typed);
  address->scheme = Scheme::kNone;
  address->port = 0;
  if (text.empty()) return Fail(error, "No internet address given");
  // The limit covers the whole text with scheme and port, because all of it has to fit the
  // record's Address bytes.
  if (text.size() > static_cast<std::size_t>(kAddressWidth))
    return Fail(error, "Internet address " + Quoted(text) + " is longer than 40 characters");
  std::string_view rest = text;
  if (std::size_t colon = rest.find("://"); colon != std::string_view::npos) {
    std::string_view prefix = rest.substr(0, colon + 3);
    bool known = false;
    for (const SchemeRow& row : kSchemes)
      if (door::SameIgnoringCase(prefix, row.prefix)) {
        address->scheme = row.scheme;
        known = true;
      }
    if (!known)
      return Fail(error, "Unknown scheme " + Quoted(prefix) + " in " + Quoted(text) +
                             ": telnet://, ssh:// or rlogin:// only");
    rest.remove_prefix(prefix.size());
  }
  std::string_view host = rest;
  std::string_view port;
  bool bracketed = !rest.empty() && rest.front() == '[';
  if (bracketed) {
    // An IPv6 address has colons of its own, so the bracket and not a colon ends the host:
    // "[2001:db8::1]:23" leaves ":23" in after.
    std::size_t close = rest.find(']');
    if (close == std::string_view::npos) return Fail(error, "No closing ] in " + Quoted(text));
    host = rest.substr(1, close - 1);
    std::string_view after = rest.substr(close + 1);
    if (!after.empty() && after.front() != ':')
      return Fail(error, "Unexpected " + Quoted(after) + " after the host in " + Quoted(text));
    if (!after.empty()) port = after.substr(1);
    if (!after.empty() && port.empty())
      return Fail(error, "No port after the colon in " + Quoted(text));
  } else if (std::size_t colon = rest.rfind(':'); colon != std::string_view::npos) {
    // The last colon starts the port. An IPv6 address without brackets is split here as well:
    // "::1" gives the host ":", which IsHostName refuses.
    host = rest.substr(0, colon);
    port = rest.substr(colon + 1);
    if (port.empty()) return Fail(error, "No port after the colon in " + Quoted(text));
  }
  if (host.empty()) return Fail(error, "No host name in " + Quoted(text));
  if (bracketed ? !IsIpv6(host) : !IsHostName(host))
    return Fail(error, Quoted(host) + " in " + Quoted(text) + " is not a host name or IP address");
  if (!port.empty()) {
    long value = 0;
    for (char c : port) {
      // Testing value before adding the next digit stops it soon after it passes 65535, so a long
      // row of digits cannot overflow it. "70000" runs through to 70000 and fails the range check
      // below; a letter sets -1, which fails there too.
      if (!IsDigit(c) || value > 65535) {
        value = -1;
        break;
      }
      value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535)
      return Fail(error,
                  "Port " + Quoted(port) + " of " + Quoted(text) + " is not from 1 to 65535");
    address->port = static_cast<int>(value);
  }
  *hostView = host;
  return true;
}

bool SameAddress(const InternetAddress& a, const InternetAddress& b) {
  return door::SameIgnoringCase(a.host, b.host) && a.EffectivePort() == b.EffectivePort();
}

bool SameAddressText(std::string_view a, std::string_view b) {
  InternetAddress left, right;
  std::string error;
  return ParseAddress(a, &left, &error) && ParseAddress(b, &right, &error) &&
         SameAddress(left, right);
}

}  // namespace bbs
