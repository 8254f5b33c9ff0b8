// What an advertisement screen may hold once it is installed as a board's
// AD_n file. Every caller who views a board is sent that file, so it keeps
// only what draws: text, colour (SGR), cursor movement, erasing and cursor
// save/restore. Everything that could make the viewer's terminal answer
// back, or change how it behaves after the screen, is taken out: device
// status and identification requests (ESC[6n, ESC[c, ESC Z), ANSI.SYS key
// redefinition (ESC[...p), mode changes, resets, character-set switches,
// and OSC, DCS, APC, PM and SOS strings whole. A screen is held to that
// again at every view, so that a file installed before the install cleaned
// it, or placed by hand, reaches a viewer just as harmless.
#ifndef BOARDFOLIO_COMMON_ADVERT_SCREEN_H_
#define BOARDFOLIO_COMMON_ADVERT_SCREEN_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace bbs {

// The largest upload taken as a screen, in bytes.
inline constexpr std::size_t kMaxAdvertBytes = 64 * 1024;

// The screen as it is installed. Text ends at the first Ctrl-Z, as DOS text
// files do: the padding of Xmodem's last block and a SAUCE record after it
// go. Bytes 0x80 to 0xFF are code page 437 characters and stay.
std::string SafeScreen(std::string_view raw);

// Shows the advertisement file of the board at `position` (AdvertName)
// made safe, paged, with the closing any-key prompt (door::ShowFile's
// report when it is missing).
void ShowAdvert(long position);

}  // namespace bbs

#endif  // BOARDFOLIO_COMMON_ADVERT_SCREEN_H_
