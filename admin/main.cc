// bfolio-admin: see admin/admin_commands.h.
#include <iostream>

#include "admin/admin_commands.h"

int main(int argc, char** argv) {
  return admin::RunAdmin(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
