// Feeds arbitrary bytes from a caller through the telnet layer and the
// UTF-8 decoder, as a telnet caller with a UTF-8 terminal sends them, and
// through the UTF-8 encoder as the door's own output. None may crash; the
// door's printable text must come back from the caller's terminal as it
// went, and escaping for telnet must undo exactly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "door/line/telnet_codec.h"
#include "door/line/utf8_caller.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  door::telnet::Codec codec;
  std::string keys, replies;
  codec.Receive(bytes, &keys, &replies);
  door::Utf8Decoder decoder;
  char key = 0;
  for (char c : keys) decoder.Feed(static_cast<std::uint8_t>(c), &key);

  door::Utf8Encoder encoder;
  encoder.Encode(bytes);
  std::string printable;
  for (char c : bytes)
    if (static_cast<std::uint8_t>(c) >= 0x20 && c != 0x7F) printable += c;
  std::string typed;
  door::Utf8Decoder terminal;
  for (char c : door::Utf8Encoder().Encode(printable)) {
    if (terminal.Feed(static_cast<std::uint8_t>(c), &key) == door::Utf8Decoder::Result::kKey)
      typed += key;
  }
  if (typed != printable) std::abort();
  std::string escaped = door::telnet::Codec::Escape(bytes);
  std::string back, none;
  door::telnet::Codec(door::telnet::Enter::kKeep).Receive(escaped, &back, &none);
  if (back != bytes) std::abort();  // escaping is undone exactly
  return 0;
}
