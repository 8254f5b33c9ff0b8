// What the host tells every program of the chain about this call through
// the environment, inherited by the batch files and programs it starts:
//
//   BFOLIO_NODE=N       the node number, 1 to 999. Each node keeps its own
//                       hand-off files in the directory "nodes/N/" of the
//                       door directory, so that two nodes' chains never see
//                       each other's files. Without it they live in the door
//                       directory itself, as for a single node.
//   BFOLIO_DROPFILE=P   this call's drop file; it stands in for line 1 of
//                       BFOLIO.CFG and its name gives its kind the same way.
//
// The per-node files are Active.dat, End.Dat, Temp.bat, Temp.dat,
// Temp1.bat, List.Txt, DList.txt, syncterm.lst and HW40.BSV. door::ResolveName sends
// these names (a bare name, any letter case) to NodePath, so every program
// and batrun's "if exist Temp.bat" reach the node's own file with no change
// to the names they use. Anything else a node keeps to itself, such as an
// upload's scratch directory, goes under NodeDirectory(). The shell helpers
// of the door directory follow the same rule (node_dir in dosname.sh).
// List.dat, LIST.BAK, the AD_n files, BFOLIO.CFG and the batch files stay
// shared by all nodes.
#ifndef BOARDFOLIO_DOOR_NODE_ENV_H_
#define BOARDFOLIO_DOOR_NODE_ENV_H_

#include <string>
#include <string_view>

namespace door {

inline constexpr char kNodeVariable[] = "BFOLIO_NODE";
inline constexpr char kDropFileVariable[] = "BFOLIO_DROPFILE";
inline constexpr int kMaxNode = 999;

// The node number from BFOLIO_NODE: 0 when it is not set. False with a
// message naming the value when it is set but not a number from 1 to 999.
bool ReadNodeNumber(int* node, std::string* error);

// "nodes/N/" for node N, "" without a node (or with a bad BFOLIO_NODE,
// which start-up has already refused).
std::string NodeDirectory();

// True for the names of the per-node files listed above, compared without
// regard to letter case; a name with a directory part is never one.
bool IsNodeFile(std::string_view dosName);

// The path of a hand-off file for this node: NodeDirectory() + name for a
// per-node file, else the name unchanged.
std::string NodePath(std::string_view dosName);

// Start-up of every program and of batrun: checks BFOLIO_NODE, creates the
// node's directory (mode 0700, or 0750 when the door directory has the
// set-group-ID bit; a symbolic link in its place is refused) and puts the
// number back into the environment in its plain form ("007" becomes "7")
// for the scripts the chain runs. True and nothing done without
// BFOLIO_NODE.
bool PrepareNode(std::string* error);

// BFOLIO_DROPFILE: *path is its value, "" when it is not set. False with a
// message when it is set but empty.
bool DropFileOverride(std::string* path, std::string* error);

}  // namespace door

#endif  // BOARDFOLIO_DOOR_NODE_ENV_H_
