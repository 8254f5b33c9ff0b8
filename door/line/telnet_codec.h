// The door's end of a telnet connection (RFC 854, 856, 857, 858): the
// options it asks for, answers to the caller's negotiation, commands taken
// out of the input, and data bytes escaped for the line.
//
// The door echoes (WILL ECHO), suppresses go-ahead both ways and sends and
// receives binary. Every other option is refused. Answers follow RFC 1143:
// a request for the state already in force is not answered, so two ends
// never loop.
#ifndef BOARDFOLIO_DOOR_LINE_TELNET_CODEC_H_
#define BOARDFOLIO_DOOR_LINE_TELNET_CODEC_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace door::telnet {

inline constexpr std::uint8_t kIac = 255;
inline constexpr std::uint8_t kDont = 254;
inline constexpr std::uint8_t kDo = 253;
inline constexpr std::uint8_t kWont = 252;
inline constexpr std::uint8_t kWill = 251;
inline constexpr std::uint8_t kSb = 250;
inline constexpr std::uint8_t kSe = 240;
inline constexpr std::uint8_t kBinary = 0;
inline constexpr std::uint8_t kEcho = 1;
inline constexpr std::uint8_t kSuppressGoAhead = 3;

// Whether CR NUL and CR LF from the caller are one Enter (keys) or left as
// they came (a file transfer's binary stream).
enum class Enter { kFold, kKeep };

class Codec {
 public:
  explicit Codec(Enter enter = Enter::kFold) : enter_(enter) {}

  // What the door sends first: WILL ECHO, WILL SGA, DO SGA, WILL BINARY,
  // DO BINARY. Marks those as asked.
  std::string Opening();
  // Takes bytes as they came from the line: the caller's data goes to
  // *data, the answers the negotiation needs to *replies (send them raw).
  void Receive(std::string_view raw, std::string* data, std::string* replies);
  // Data for the line: every 0xFF doubled.
  static std::string Escape(std::string_view data);
  // The same, appended to *out.
  static void EscapeOnto(std::string_view data, std::string* out);

  // The options in force, as the negotiation left them.
  bool WeDo(std::uint8_t option) const { return us_[option] == State::kYes; }
  bool TheyDo(std::uint8_t option) const { return them_[option] == State::kYes; }

 private:
  enum class State : std::uint8_t { kNo, kYes, kAsked };
  enum class Step : std::uint8_t { kData, kCommand, kOption, kSub, kSubCommand };

  void Data(std::uint8_t byte, std::string* data);
  void Negotiate(std::uint8_t verb, std::uint8_t option, std::string* replies);

  Enter enter_;
  Step step_ = Step::kData;
  std::uint8_t verb_ = 0;
  bool afterCr_ = false;
  std::array<State, 256> us_{};    // options the door performs
  std::array<State, 256> them_{};  // options the caller performs
};

}  // namespace door::telnet

#endif  // BOARDFOLIO_DOOR_LINE_TELNET_CODEC_H_
