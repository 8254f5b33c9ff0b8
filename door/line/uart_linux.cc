// Linux: TIOCGSERIAL / TIOCSSERIAL on 8250-family ports.
#include <linux/serial.h>
#include <sys/ioctl.h>

#include <cstring>

#include "door/line/uart.h"

namespace door::serial {

// Both memcpy calls below move a whole serial_struct, so the buffer must hold one.
static_assert(sizeof(serial_struct) <= sizeof(SavedUart::bytes));

// False means only that TIOCSSERIAL failed; changed is then false, so RestoreUart does nothing.
bool ApplyUartResources(int fd, int address, int irq, SavedUart* saved) {
  saved->changed = false;
  serial_struct s;
  if (ioctl(fd, TIOCGSERIAL, &s) != 0 || s.type == PORT_UNKNOWN || s.port == 0) return true;
  if (static_cast<int>(s.port) == address && s.irq == irq) return true;
  std::memcpy(saved->bytes, &s, sizeof s);
  // The copy keeps the other fields as read, since TIOCSSERIAL takes the whole structure.
  serial_struct wanted = s;
  wanted.port = static_cast<unsigned>(address);
  wanted.irq = irq;
  if (ioctl(fd, TIOCSSERIAL, &wanted) != 0) return false;
  saved->changed = true;
  return true;
}

void RestoreUart(int fd, const SavedUart& saved) {
  if (!saved.changed) return;
  serial_struct s;
  std::memcpy(&s, saved.bytes, sizeof s);
  ioctl(fd, TIOCSSERIAL, &s);
}

}  // namespace door::serial
