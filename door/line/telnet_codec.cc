/*
 * Separates telnet commands from data on the way in and doubles 0xFF on the way out. Receive is a
 * state machine fed byte by byte: data bytes go through Data, complete option requests through
 * Negotiate. Its position is kept between calls, so a command may be cut anywhere between two
 * reads. Opening and Negotiate share one state per option and direction, and Opening marks its
 * requests there so that the caller's agreement is not answered again.
 */
#include "door/line/telnet_codec.h"

namespace door::telnet {
namespace {

bool WeOffer(std::uint8_t option) {
  return option == kEcho || option == kSuppressGoAhead || option == kBinary;
}

// Echo is left out because the door does the echoing; a caller's WILL ECHO is refused with DONT.
bool TheyMay(std::uint8_t option) {
  return option == kSuppressGoAhead || option == kBinary;
}

void Say(std::string* out, std::uint8_t verb, std::uint8_t option) {
  out->push_back(static_cast<char>(kIac));
  out->push_back(static_cast<char>(verb));
  out->push_back(static_cast<char>(option));
}

}  // namespace

std::string Codec::Opening() {
  std::string out;
  for (std::uint8_t option : {kEcho, kSuppressGoAhead}) {
    us_[option] = State::kAsked;
    Say(&out, kWill, option);
  }
  them_[kSuppressGoAhead] = State::kAsked;
  Say(&out, kDo, kSuppressGoAhead);
  us_[kBinary] = them_[kBinary] = State::kAsked;
  Say(&out, kWill, kBinary);
  Say(&out, kDo, kBinary);
  return out;
}

std::string Codec::Escape(std::string_view data) {
  std::string out;
  EscapeOnto(data, &out);
  return out;
}

void Codec::EscapeOnto(std::string_view data, std::string* out) {
  out->reserve(out->size() + data.size());
  // Runs without IAC are copied whole; each IAC is sent twice.
  for (std::size_t at; (at = data.find(static_cast<char>(kIac))) != std::string_view::npos;) {
    // The copied run includes the first IAC and the next line adds its double. For a, 255, b the
    // first pass writes a, 255, 255 and leaves b for the final append.
    out->append(data.substr(0, at + 1));
    out->push_back(static_cast<char>(kIac));
    data.remove_prefix(at + 1);
  }
  out->append(data);
}

void Codec::Data(std::uint8_t byte, std::string* data) {
  if (enter_ == Enter::kFold) {
    // The CR itself is passed on at once and only a NUL or LF right after it is dropped. CR CR LF
    // gives CR CR, since the second CR sets the flag again.
    bool follows = afterCr_;
    afterCr_ = byte == '\r';
    if (follows && (byte == '\0' || byte == '\n')) return;
  }
  data->push_back(static_cast<char>(byte));
}

// RFC 1143 without its queue: the door never changes its mind mid-request.
void Codec::Negotiate(std::uint8_t verb, std::uint8_t option, std::string* replies) {
  // DO and DONT concern what the door does, WILL and WONT what the caller does.
  const bool aboutUs = verb == kDo || verb == kDont;
  const bool enable = verb == kDo || verb == kWill;
  State& state = aboutUs ? us_[option] : them_[option];
  const bool allowed = aboutUs ? WeOffer(option) : TheyMay(option);
  const std::uint8_t yes = aboutUs ? kWill : kDo;
  const std::uint8_t no = aboutUs ? kWont : kDont;
  if (enable) {
    if (state == State::kYes) return;
    if (!allowed) {
      if (state == State::kNo) Say(replies, no, option);
      state = State::kNo;
      return;
    }
    // From kAsked this is agreement to the door's own request, so no answer goes out.
    if (state == State::kNo) Say(replies, yes, option);
    state = State::kYes;
  } else {
    if (state == State::kYes) Say(replies, no, option);
    state = State::kNo;  // a refusal of what was asked needs no answer
  }
}

void Codec::Receive(std::string_view raw, std::string* data, std::string* replies) {
  for (char c : raw) {
    const auto byte = static_cast<std::uint8_t>(c);
    switch (step_) {
      case Step::kData:
        if (byte == kIac) {
          step_ = Step::kCommand;
        } else {
          Data(byte, data);
        }
        break;
      case Step::kCommand:
        if (byte == kIac) {
          Data(byte, data);
          step_ = Step::kData;
        } else if (byte >= kWill && byte <= kDont) {
          verb_ = byte;
          step_ = Step::kOption;
        } else if (byte == kSb) {
          step_ = Step::kSub;
        } else {
          step_ = Step::kData;  // NOP, GA, AYT, BRK, IP...: nothing to act on
        }
        break;
      case Step::kOption:
        Negotiate(verb_, byte, replies);
        step_ = Step::kData;
        break;
      case Step::kSub:
        if (byte == kIac) step_ = Step::kSubCommand;
        break;
      case Step::kSubCommand:
        // A doubled 255 inside a subnegotiation returns to kSub, so a 240 after it is still
        // content and not the end.
        step_ = byte == kSe ? Step::kData : Step::kSub;
        break;
    }
  }
}

}  // namespace door::telnet
