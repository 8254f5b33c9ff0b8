/*
 * Turns packets into bytes and back. WritePacket fills a zeroed header and appends the messages
 * and a closing 16-bit zero. Reading goes over the bytes twice: PacketReader::Open checks the
 * header and the frame of the messages up to the end mark without copying them, then Next walks
 * the same bytes again and fills in one message per call. ReadPacket wraps the two and collects
 * the messages. Both passes use ReadMessage, so they agree on where a message ends.
 */
#include "share/packet.h"

#include <cstdint>
#include <cstring>

namespace share {
namespace {

constexpr std::size_t kHeaderSize = 58;
constexpr std::size_t kMessageHeaderSize = 34;
constexpr int kProductCode = 0xFE;  // no code assigned: 0xFE by FTSC convention

// Low byte first, so 0x0100 is stored as 00 01. Bits above the sixteenth are dropped, and the
// string must already reach past at + 1.
void Put16(std::string* out, std::size_t at, int value) {
  (*out)[at] = static_cast<char>(value & 0xFF);
  (*out)[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// The casts keep a byte such as 0xFF from being sign-extended into a negative number. Callers
// check that both bytes are there.
int Get16(std::string_view in, std::size_t at) {
  return static_cast<std::uint8_t>(in[at]) | (static_cast<std::uint8_t>(in[at + 1]) << 8);
}

// A NUL-ended field of at most `limit` bytes (its NUL included); `out` may
// be null when only its end is wanted.
bool Field(std::string_view in, std::size_t* at, std::size_t limit, std::string* out) {
  // On failure *at stays at the start of the field; ReadMessage relies on that to tell a cut
  // packet from a field that is too long. With a limit of 36 the text may have 35 bytes.
  const std::size_t end = in.find('\0', *at);
  if (end == std::string_view::npos || end - *at >= limit) return false;
  if (out) out->assign(in, *at, end - *at);
  *at = end + 1;
  return true;
}

// Stops at the first NUL as well as at limit - 1 bytes: a NUL inside a name would end the field
// early and shift what follows it.
std::string Cut(std::string_view text, std::size_t limit) {
  std::string out(text.substr(0, limit - 1));
  return out.substr(0, out.find('\0'));
}

void WriteMessage(const PacketMessage& m, std::string* out) {
  std::string head(kMessageHeaderSize, '\0');
  Put16(&head, 0, 2);
  Put16(&head, 2, m.from.node);
  Put16(&head, 4, m.to.node);
  Put16(&head, 6, m.from.net);
  Put16(&head, 8, m.to.net);
  Put16(&head, 10, m.attributes);
  // At most 19 bytes go in, so the twentieth stays zero and ends the date. Zone and point have no
  // place in this header and are not written.
  std::memcpy(head.data() + 14, m.dateTime.data(), std::min<std::size_t>(m.dateTime.size(), 19));
  *out += head;
  for (const auto& [text, limit] :
       {std::pair{&m.toName, 36}, std::pair{&m.fromName, 36}, std::pair{&m.subject, 72}}) {
    *out += Cut(*text, limit);
    *out += '\0';
  }
  *out += m.text.substr(0, m.text.find('\0'));
  *out += '\0';
}

bool Fail(std::string* error, const std::string& what) {
  *error = what;
  return false;
}

// One message at *at; with `m` null only its frame is checked.
bool ReadMessage(std::string_view in, std::size_t* at, const FtnAddress& from, const FtnAddress& to,
                 PacketMessage* m, bool* tooLong, std::string* error) {
  // The start is kept because *at moves on through the names while the fixed fields are still to
  // be read relative to it.
  const std::size_t start = *at;
  if (in.size() - start < kMessageHeaderSize) return Fail(error, "truncated");
  if (Get16(in, start) != 2)
    return Fail(error, "message type " + std::to_string(Get16(in, start)) + " is not 2");
  *at = start + kMessageHeaderSize;
  if (!Field(in, at, 36, m ? &m->toName : nullptr) ||
      !Field(in, at, 36, m ? &m->fromName : nullptr) ||
      !Field(in, at, 72, m ? &m->subject : nullptr))
    return Fail(error, in.find('\0', *at) == std::string_view::npos
                           ? "truncated"
                           : "a name or subject without its end");
  const std::size_t end = in.find('\0', *at);
  if (end == std::string_view::npos) return Fail(error, "truncated");
  *tooLong = end - *at > kMaxMessageText;
  // Names and subject are already in *m by now, even for a message that is too long; Next
  // overwrites them with the following message's.
  if (m && !*tooLong) {
    // Node comes before net in the packet but after it in FtnAddress, hence the crossed offsets.
    // Zone and point are those of the packet's header.
    m->from = {from.zone, Get16(in, start + 6), Get16(in, start + 2), from.point};
    m->to = {to.zone, Get16(in, start + 8), Get16(in, start + 4), to.point};
    m->attributes = Get16(in, start + 10);
    const std::string_view date = in.substr(start + 14, 19);
    m->dateTime.assign(date.substr(0, date.find('\0')));
    m->text.assign(in, *at, end - *at);
  }
  *at = end + 1;
  return true;
}

}  // namespace

std::string MessageDate(std::time_t when) {
  std::tm local;
  localtime_r(&when, &local);
  // Spelled out here because strftime's month names follow the locale, while the packet's date
  // must be in English.
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[32];
  std::snprintf(text, sizeof text, "%02d %s %02d  %02d:%02d:%02d", local.tm_mday,
                kMonths[local.tm_mon], local.tm_year % 100, local.tm_hour, local.tm_min,
                local.tm_sec);
  return text;
}

std::string WritePacket(const Packet& p, std::time_t now) {
  std::tm local;
  localtime_r(&now, &local);
  // Starting from zeros leaves the unset fields (baud, auxNet, product data) at 0 and pads a short
  // password with NULs.
  std::string out(kHeaderSize, '\0');
  Put16(&out, 0, p.from.node);
  Put16(&out, 2, p.to.node);
  // The year is written in full but the month stays 0-11, as the header wants it, so December is
  // 11.
  const int date[] = {local.tm_year + 1900, local.tm_mon, local.tm_mday,
                      local.tm_hour,        local.tm_min, local.tm_sec};
  for (int i = 0; i < 6; ++i) Put16(&out, 4 + 2 * i, date[i]);
  Put16(&out, 18, 2);
  Put16(&out, 20, p.from.net);
  Put16(&out, 22, p.to.net);
  out[24] = static_cast<char>(kProductCode);
  out[25] = 1;
  // A password of 8 bytes fills the field and has no NUL after it.
  std::memcpy(out.data() + 26, p.password.data(), std::min(p.password.size(), kMaxPassword));
  Put16(&out, 34, p.from.zone);
  Put16(&out, 36, p.to.zone);
  // The capability word at 44 with its two bytes swapped; a reader compares the pair before it
  // trusts the type 2+ fields. The zones are written twice, for readers of either kind.
  Put16(&out, 40, 0x0100);
  Put16(&out, 44, 0x0001);
  Put16(&out, 46, p.from.zone);
  Put16(&out, 48, p.to.zone);
  Put16(&out, 50, p.from.point);
  Put16(&out, 52, p.to.point);
  for (const PacketMessage& m : p.messages) WriteMessage(m, &out);
  out += std::string(2, '\0');
  return out;
}

bool PacketReader::Open(std::string_view in, Packet* p, std::string* error) {
  *p = Packet{};
  if (in.size() < kHeaderSize) return Fail(error, "truncated: no whole packet header");
  if (Get16(in, 18) != 2)
    return Fail(error, "packet type " + std::to_string(Get16(in, 18)) + " is not 2");
  const int capValid = Get16(in, 40), capWord = Get16(in, 44);
  // For a word of 0x0001 the swapped copy must be 0x0100. If the pair does not match, the packet
  // counts as plain type 2, with the zones at 34 and 36 and no points.
  const bool twoPlus = (capWord & 1) && capValid == (((capWord & 0xFF) << 8) | (capWord >> 8));
  p->from = {Get16(in, 34), Get16(in, 20), Get16(in, 0), 0};
  p->to = {Get16(in, 36), Get16(in, 22), Get16(in, 2), 0};
  if (twoPlus) {
    p->from.zone = Get16(in, 46);
    p->to.zone = Get16(in, 48);
    p->from.point = Get16(in, 50);
    p->to.point = Get16(in, 52);
    if (p->from.net == 0xFFFF) p->from.net = Get16(in, 38);
  }
  // A limit of 9 lets all 8 bytes through, since Cut holds back one for a NUL that this field need
  // not have.
  p->password = Cut(in.substr(26, 8), 9);
  bytes_ = in;
  from_ = p->from;
  to_ = p->to;
  at_ = kHeaderSize;
  count_ = 0;
  // n counts refused messages too, so the number in a report is the message's place in the packet,
  // while count_ covers only those Next will give.
  for (std::size_t at = kHeaderSize, n = 1;; ++n) {
    if (in.size() - at < 2) return Fail(error, "truncated: no end of packet");
    // Reading stops at the zero word; bytes after it are ignored.
    if (Get16(in, at) == 0) return true;
    bool tooLong = false;
    std::string why;
    if (!ReadMessage(in, &at, from_, to_, nullptr, &tooLong, &why))
      return Fail(error, "message " + std::to_string(n) + ": " + why);
    if (tooLong)
      p->refused.push_back("message " + std::to_string(n) + ": longer than 16 KiB");
    else
      ++count_;
  }
}

// To be called after Open has returned true. At the end mark at_ does not move, so further calls
// keep returning false.
bool PacketReader::Next(PacketMessage* m) {
  for (;;) {
    if (bytes_.size() - at_ < 2 || Get16(bytes_, at_) == 0) return false;
    bool tooLong = false;
    std::string ignored;  // Open found every frame whole
    if (!ReadMessage(bytes_, &at_, from_, to_, m, &tooLong, &ignored)) return false;
    if (!tooLong) return true;
  }
}

bool ReadPacket(std::string_view in, Packet* p, std::string* error) {
  PacketReader reader;
  if (!reader.Open(in, p, error)) return false;
  p->messages.reserve(reader.Count());
  // One message is reused for the whole loop and copied into the vector, which was reserved to the
  // exact count.
  PacketMessage m;
  while (reader.Next(&m)) p->messages.push_back(m);
  return true;
}

}  // namespace share
