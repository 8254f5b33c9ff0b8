// Feeds arbitrary bytes to the packet reader; what it reads must write back
// to a packet that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "share/packet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  share::Packet packet;
  std::string error;
  if (!share::ReadPacket(std::string_view(reinterpret_cast<const char*>(data), size), &packet,
                         &error))
    return 0;
  share::Packet again;
  if (!share::ReadPacket(share::WritePacket(packet, 0), &again, &error)) std::abort();
  if (again.messages.size() != packet.messages.size()) std::abort();
  return 0;
}
