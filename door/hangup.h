// The host hanging up by signal: SIGHUP and SIGTERM only raise a flag here,
// and the carrier test and the idle wait treat the flag as a lost carrier,
// so that the door still ends through its orderly exit.
#ifndef BOARDFOLIO_DOOR_HANGUP_H_
#define BOARDFOLIO_DOOR_HANGUP_H_

namespace door {

// Installs the handlers (and ignores SIGPIPE, so that a closed line shows
// up as a failed write). Safe to call more than once.
void WatchHangup();
bool HangupSignalled();
// The loss is being handled: later carrier tests report the line again.
void ClearHangup();
// Readable from the moment a hang-up signal arrives until ClearHangup, so
// that a wait blocked in poll wakes for it (-1 before WatchHangup).
int HangupDescriptor();

}  // namespace door

#endif  // BOARDFOLIO_DOOR_HANGUP_H_
