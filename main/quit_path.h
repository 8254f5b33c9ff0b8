// Leaving the door: the quit path that tells the batch files the run is
// over, and the carrier check that takes it when a remote caller is gone.
#ifndef BOARDFOLIO_MAIN_QUIT_PATH_H_
#define BOARDFOLIO_MAIN_QUIT_PATH_H_

namespace bfmain {

inline constexpr const char* kClosingNotice =
    "@X0CBoardfolio@X0A thanks you for keeping the board list growing!";

// Writes the quit path's files and ends the program through CloseDoor.
void QuitPath();
// Runs the quit path when a remote caller's carrier is lost.
void CarrierCheck();

}  // namespace bfmain

#endif  // BOARDFOLIO_MAIN_QUIT_PATH_H_
