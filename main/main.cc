// bfolio19: the board list's main program.
#include "main/startup.h"

int main(int argc, char** argv) {
  bfmain::RunMainProgram(argc, argv);
}
