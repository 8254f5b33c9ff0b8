#include "door/node_env.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "door/text.h"

namespace door {
namespace {

constexpr const char* kNodeFiles[] = {"Active.dat", "End.Dat",      "Temp.bat",
                                      "Temp.dat",   "syncterm.lst", "Temp1.bat",
                                      "List.Txt",   "DList.txt",    "HW40.BSV"};
constexpr char kNodesFolder[] = "nodes";

// A number of up to six digits and nothing else; leading zeros allowed.
bool ParseNode(std::string_view text, int* node) {
  if (text.empty() || text.size() > 6) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > kMaxNode) return false;
  *node = value;
  return true;
}

// A folder of the door's own, never a link to one elsewhere.
bool MakeDirectory(const std::string& path, mode_t mode, std::string* error) {
  if (::mkdir(path.c_str(), mode) == 0) return true;
  int saved = errno;
  struct stat st;
  if (saved == EEXIST && ::lstat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    if (S_ISLNK(st.st_mode)) {
      *error = "Cannot use the node directory " + path + ": it is a symbolic link";
      return false;
    }
    saved = ENOTDIR;
  }
  *error = "Cannot create the node directory " + path + ": " + std::strerror(saved);
  return false;
}

// A node's folder holds its caller's hand-off files: the door's user alone
// may enter it, and the door's group too where the door directory is
// shared with one (its set-group-ID bit, which the new folder inherits).
mode_t NodeFolderMode() {
  struct stat door;
  return ::stat(".", &door) == 0 && (door.st_mode & S_ISGID) != 0 ? 0750 : 0700;
}

}  // namespace

bool ReadNodeNumber(int* node, std::string* error) {
  *node = 0;
  const char* value = std::getenv(kNodeVariable);
  if (value == nullptr) return true;
  if (ParseNode(value, node)) return true;
  *error = std::string(kNodeVariable) + " ( " + value + " ) is not a node number from 1 to " +
           std::to_string(kMaxNode) + "!";
  return false;
}

std::string NodeDirectory() {
  int node = 0;
  std::string ignored;
  if (!ReadNodeNumber(&node, &ignored) || node == 0) return "";
  return std::string(kNodesFolder) + "/" + std::to_string(node) + "/";
}

bool IsNodeFile(std::string_view dosName) {
  for (const char* name : kNodeFiles)
    if (SameIgnoringCase(dosName, name)) return true;
  return false;
}

std::string NodePath(std::string_view dosName) {
  if (!IsNodeFile(dosName)) return std::string(dosName);
  return NodeDirectory() + std::string(dosName);
}

bool PrepareNode(std::string* error) {
  int node = 0;
  if (!ReadNodeNumber(&node, error)) return false;
  if (node == 0) return true;
  std::string number = std::to_string(node);
  if (!MakeDirectory(kNodesFolder, 0777, error) ||
      !MakeDirectory(std::string(kNodesFolder) + "/" + number, NodeFolderMode(), error))
    return false;
  ::setenv(kNodeVariable, number.c_str(), 1);
  return true;
}

bool DropFileOverride(std::string* path, std::string* error) {
  const char* value = std::getenv(kDropFileVariable);
  *path = value == nullptr ? "" : value;
  if (value == nullptr || *value != '\0') return true;
  *error = std::string(kDropFileVariable) + " is set but names no drop file!";
  return false;
}

}  // namespace door
