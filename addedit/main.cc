// listedit: adds a board to the directory, edits one, or installs its
// advertisement screen.
#include "addedit/startup.h"
#include "door/program_info.h"

namespace {

constexpr door::ProgramInfo kInfo{
    "listedit", "2.1", door::kDoorUsage,
    "Adds a board to the list, edits one, or installs its advertisement screen;\n"
    "started by the main program through Temp.bat.",
    true};

}  // namespace

int main(int argc, char** argv) {
  door::AnswerHelpOrVersion(argc, argv, kInfo);
  addedit::RunListEdit(argc, argv);
}
