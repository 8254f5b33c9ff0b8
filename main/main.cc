// bfolio19: the board list's main program.
#include "door/program_info.h"
#include "main/startup.h"

namespace {

constexpr door::ProgramInfo kInfo{
    "bfolio19", bfmain::kProgramVersion, door::kDoorUsage,
    "The board list's main program: browse, search, add, delete and download.", true};

}  // namespace

int main(int argc, char** argv) {
  // Requests for help or the version are looked at before the main program starts. If that
  // returns, the exit status is 0.
  door::AnswerHelpOrVersion(argc, argv, kInfo);
  bfmain::RunMainProgram(argc, argv);
}
