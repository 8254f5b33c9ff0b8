// The main program from its start to the main menu: the door opened, the
// hand-off markers seen to, and on the first start of a door run the title
// screen.
#ifndef BOARDFOLIO_MAIN_STARTUP_H_
#define BOARDFOLIO_MAIN_STARTUP_H_

namespace bfmain {

inline constexpr const char* kProgramName = "Boardfolio (BETA)";
inline constexpr const char* kProgramVersion = "2.1a";

// Opens the door and runs the main menu, which ends the program through
// the kit's exits.
void RunMainProgram(int argc, char** argv);

}  // namespace bfmain

#endif  // BOARDFOLIO_MAIN_STARTUP_H_
