// listedit: adds a board to the directory, edits one, or installs its
// advertisement screen.
#include "addedit/startup.h"

int main(int argc, char** argv) {
  addedit::RunListEdit(argc, argv);
}
