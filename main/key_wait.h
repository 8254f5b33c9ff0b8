// Waiting for a key where a lost carrier must take the program's own quit
// path: the kit's key poll would end the door by itself, so the wait
// happens here and the carrier is checked before every poll.
#ifndef BOARDFOLIO_MAIN_KEY_WAIT_H_
#define BOARDFOLIO_MAIN_KEY_WAIT_H_

#include <string>

namespace bfmain {

// Up to 10 ms for the line or the console to have something, then the
// carrier check, then the kit's key poll; "" when no key came.
std::string CheckedKey();

}  // namespace bfmain

#endif  // BOARDFOLIO_MAIN_KEY_WAIT_H_
