// The call's process group: batrun, started by the host, leads a process
// group of its own, in which every program of the call runs. A later call
// on the same node that has to end this one signals that group (see
// door/node_hold.h), which then holds this call and nothing of the host's.
#ifndef BOARDFOLIO_BATRUN_CALL_GROUP_H_
#define BOARDFOLIO_BATRUN_CALL_GROUP_H_

namespace batrun {

// Makes batrun the leader of a new process group unless it leads one
// already (a host that starts it on a terminal of its own makes it a session
// leader). When batrun was in the foreground of its terminal, the new group
// takes the foreground, and the old group gets it back when batrun exits.
void LeadCallGroup();

}  // namespace batrun

#endif  // BOARDFOLIO_BATRUN_CALL_GROUP_H_
