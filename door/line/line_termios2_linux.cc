// Linux terminal settings through TCGETS2/TCSETS2, which carry any rate
// (BOTHER) where the classic interface knows only its fixed codes.
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "door/line/line_termios.h"

namespace door::serial {
namespace {

// Settings travel between calls as raw bytes in SavedTerminal, so its buffer must hold a whole
// termios2; a smaller one would make the memcpy calls below overrun it.
static_assert(sizeof(termios2) <= sizeof(SavedTerminal::bytes));

struct RateCode {
  std::int32_t rate;
  unsigned code;
};

// Rates with a fixed termios code; the others go out as BOTHER.
constexpr std::array<RateCode, 16> kRateCodes = {{
    {50, B50},
    {75, B75},
    {110, B110},
    {134, B134},
    {150, B150},
    {300, B300},
    {600, B600},
    {1200, B1200},
    {1800, B1800},
    {2400, B2400},
    {4800, B4800},
    {9600, B9600},
    {19200, B19200},
    {38400, B38400},
    {57600, B57600},
    {115200, B115200},
}};

constexpr std::array<unsigned, 4> kSizeCodes = {CS5, CS6, CS7, CS8};

unsigned CodeForRate(std::int32_t rate) {
  for (const RateCode& r : kRateCodes)
    if (r.rate == rate) return r.code;
  return BOTHER;
}

// A code outside the table, BOTHER among them, gives the speed kept in c_ospeed. A rate of 14400
// has no entry, goes out as BOTHER and so reads back as 14400.
std::int32_t RateForCode(unsigned code, unsigned ospeed) {
  for (const RateCode& r : kRateCodes)
    if (r.code == code) return r.rate;
  return static_cast<std::int32_t>(ospeed);
}

bool Get(int fd, termios2* t) {
  return ioctl(fd, TCGETS2, t) == 0;
}

// A null error is allowed: RestoreTerminal passes one because it hands on no message.
bool Set(int fd, const termios2& t, std::string* error) {
  if (ioctl(fd, TCSETS2, &t) == 0) return true;
  if (error) *error = std::string("cannot set line settings: ") + std::strerror(errno);
  return false;
}

void MakeRaw(termios2* t) {
  t->c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  t->c_oflag &= ~OPOST;
  t->c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t->c_cc[VMIN] = 1;
  t->c_cc[VTIME] = 0;
}

void SetRate(termios2* t, std::int32_t rate) {
  t->c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));  // input rate follows output
  t->c_cflag |= CodeForRate(rate);
  t->c_ospeed = t->c_ispeed = static_cast<speed_t>(rate);
}

void SetFrame(termios2* t, const Framing& f) {
  // The old frame bits go first, since the new ones are ORed in. HUPCL goes with them so that the
  // last close does not drop DTR.
  t->c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | HUPCL);
  // dataBits must already be 5 to 8: 8 picks entry 3, CS8, while 4 would index before the table.
  t->c_cflag |= kSizeCodes[f.dataBits - 5] | CREAD | CLOCAL;
  if (f.stopBits == 2) t->c_cflag |= CSTOPB;
  // Parity 1 is odd, 2 even, 3 mark and 4 space. CMSPAR turns odd into mark and even into space,
  // so 3 needs PARODD and 4 does not; ParityOf reads the same bits back.
  if (f.parity != 0) t->c_cflag |= PARENB;
  if (f.parity == 1 || f.parity == 3) t->c_cflag |= PARODD;
  if (f.parity >= 3) t->c_cflag |= CMSPAR;
}

int ParityOf(unsigned cflag) {
  if (!(cflag & PARENB)) return 0;
  bool odd = cflag & PARODD;
  if (cflag & CMSPAR) return odd ? 3 : 4;
  return odd ? 1 : 2;
}

}  // namespace

bool SaveTerminal(int fd, SavedTerminal* saved) {
  termios2 t;
  saved->valid = Get(fd, &t);
  if (saved->valid) std::memcpy(saved->bytes, &t, sizeof t);
  return saved->valid;
}

// Starts from the settings already in the buffer, so SaveTerminal must have filled it; flags not
// touched here, CRTSCTS for one, keep their value.
void FrameSettings(SavedTerminal* settings, const Framing& framing) {
  termios2 t;
  std::memcpy(&t, settings->bytes, sizeof t);
  MakeRaw(&t);
  SetRate(&t, framing.rate);
  SetFrame(&t, framing);
  std::memcpy(settings->bytes, &t, sizeof t);
}

bool ApplyFraming(int fd, const Framing& framing, std::string* error) {
  SavedTerminal settings;
  if (!SaveTerminal(fd, &settings)) {
    *error = std::string("cannot read line settings: ") + std::strerror(errno);
    return false;
  }
  FrameSettings(&settings, framing);
  termios2 t;
  std::memcpy(&t, settings.bytes, sizeof t);
  return Set(fd, t, error);
}

bool SetHardwareFlow(int fd, bool on, std::string* error) {
  termios2 t;
  if (!Get(fd, &t)) {
    *error = std::string("cannot read line settings: ") + std::strerror(errno);
    return false;
  }
  if (on)
    t.c_cflag |= CRTSCTS;
  else
    t.c_cflag &= ~CRTSCTS;
  return Set(fd, t, error);
}

bool RestoreTerminal(int fd, const SavedTerminal& saved) {
  if (!saved.valid) return true;
  termios2 t;
  std::memcpy(&t, saved.bytes, sizeof t);
  // HUPCL stays off even where the saved settings had it, so closing after the restore does not
  // hang up the line.
  t.c_cflag &= ~HUPCL;
  return Set(fd, t, nullptr);
}

bool ReadTerminal(int fd, TerminalLine* line) {
  SavedTerminal settings;
  return SaveTerminal(fd, &settings) && DescribeSettings(settings, line);
}

bool DescribeSettings(const SavedTerminal& settings, TerminalLine* line) {
  termios2 t;
  std::memcpy(&t, settings.bytes, sizeof t);
  line->rate = RateForCode(t.c_cflag & CBAUD, t.c_ospeed);
  line->framing.rate = line->rate;
  line->framing.parity = ParityOf(t.c_cflag);
  line->framing.stopBits = (t.c_cflag & CSTOPB) ? 2 : 1;
  unsigned size = t.c_cflag & CSIZE;
  for (std::size_t i = 0; i < kSizeCodes.size(); ++i)
    if (kSizeCodes[i] == size) line->framing.dataBits = static_cast<int>(i) + 5;
  line->hardwareFlow = t.c_cflag & CRTSCTS;
  line->hangUpOnClose = t.c_cflag & HUPCL;
  // Tests fewer flags than MakeRaw clears: a line with ISTRIP or IXOFF still set can count as raw.
  line->raw = !(t.c_lflag & (ECHO | ICANON | ISIG | IEXTEN)) &&
              !(t.c_iflag & (ICRNL | INLCR | IGNCR | IXON)) && !(t.c_oflag & OPOST);
  return true;
}

}  // namespace door::serial
