// A call holds its node for its whole life, so that two calls never share a
// node's files, whatever the host does with a call whose caller has gone.
//
// With BFOLIO_NODE=N, batrun (the program the host starts for the call)
// takes an exclusive lock on nodes/N/Node.lck before it runs anything and
// keeps it until it ends; the lock goes with the process, however it ends.
// The file holds one line naming the holder, "PID PGID\n": batrun's pid and
// its process group, which is the call's (batrun leads its own group, and
// every program of the call runs in it). The file is the door's own: a
// symbolic link in its place is refused, never followed, and the call is
// not opened.
//
// A new call that finds the node held ends the older call: it writes its
// own line into the file, then sends SIGHUP to the holder's process group, SIGKILL after
// kHangupGrace if the lock is still held, and takes the node once the lock is free. The programs of
// a call check that their node is still theirs before their end step tidies the node's hand-off
// files (NodeIsOurs).
#ifndef BOARDFOLIO_DOOR_NODE_HOLD_H_
#define BOARDFOLIO_DOOR_NODE_HOLD_H_

#include <sys/types.h>

#include <chrono>
#include <string>

#include "door/file_lock.h"

namespace door {

inline constexpr char kNodeLockName[] = "Node.lck";
// How long an older call has to end after its hang-up signal.
inline constexpr std::chrono::milliseconds kHangupGrace{2000};

// The holder a node's lock file names; pid 0 when it names none.
struct NodeHolder {
  pid_t pid = 0;
  pid_t group = 0;
};
// "PID PGID" with nothing else but blanks and a line end; false otherwise.
bool ParseNodeHolder(const std::string& text, NodeHolder* holder);

class NodeHold {
 public:
  // Takes this call's node (nothing to take without BFOLIO_NODE). An older
  // call still holding it is ended first; *notice then says so, for the
  // host's log ("" otherwise). False with *error naming the node when the
  // lock cannot be had.
  bool Take(std::string* notice, std::string* error);
  bool Held() const { return lock_.Held(); }

 private:
  bool Record(std::string* error);
  bool EndHolder(const std::string& path, int node, const NodeHolder* holder, std::string* notice,
                 std::string* error);

  FileLock lock_;
};

// True when no call holds this program's node, or the call that holds it
// is this program's own (its process group). Always true without a node.
bool NodeIsOurs();

}  // namespace door

#endif  // BOARDFOLIO_DOOR_NODE_HOLD_H_
