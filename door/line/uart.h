// The I/O address and IRQ of a UART behind the line, for the sysop who
// names them with IRQ= and ADDR=. Only a device that reports them can take
// them; every other line keeps them as a record.
#ifndef BOARDFOLIO_DOOR_LINE_UART_H_
#define BOARDFOLIO_DOOR_LINE_UART_H_

namespace door::serial {

struct SavedUart {
  alignas(8) unsigned char bytes[128] = {};
  bool changed = false;
};

// Moves the UART to address and irq when it reports different ones;
// remembers what it had in *saved. False when the kernel refused the change
// (the line still works at the old resources).
bool ApplyUartResources(int fd, int address, int irq, SavedUart* saved);
void RestoreUart(int fd, const SavedUart& saved);

}  // namespace door::serial

#endif  // BOARDFOLIO_DOOR_LINE_UART_H_
