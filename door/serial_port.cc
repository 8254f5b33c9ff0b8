// Placeholder until the serial driver lands: no port ever opens.
#include "door/serial_port.h"

namespace door::serial {

// Accepts any values and keeps none of them.
int SetPortIrqAddress(int, int, int) {
  return kOk;
}
void UsePs2Table() {}
// Fails whatever the arguments, so the calls below that return a status answer kNotOpen.
int Open(int, std::int32_t, int, int, int) {
  return kNoUart;
}
int Close(int) {
  return kNotOpen;
}
int SetCtsFlow(int, bool) {
  return kNotOpen;
}
int Send(int, std::string_view) {
  return kNotOpen;
}
std::string Receive(int, int) {
  return "";
}
int ReceiveCount(int) {
  return 0;
}
int TransmitCount(int) {
  return 0;
}
// The carrier bit is set for any port number, open or not.
int ModemStatus(int) {
  return kCarrierDetect;
}
int Suspend(int) {
  return kNotOpen;
}
int Resume(int) {
  return kNotOpen;
}
int Descriptor(int) {
  return -1;
}
int GetSettings(int, LineSettings*) {
  return kNotOpen;
}
void CloseAll() {}

}  // namespace door::serial
