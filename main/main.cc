// Until the program's own screens land it starts the door and ends.
#include "door/open_door.h"
#include "door/session.h"

int main(int argc, char** argv) {
  door::OpenDoor(argc, argv);
  door::CloseDoor();
}
