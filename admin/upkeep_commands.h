// The subcommands of bfolio-admin that keep the list: import, verify,
// repair, prune, probe and share. Those that change List.dat hold the
// list's exclusive lock throughout and log what they did.
#ifndef BOARDFOLIO_ADMIN_UPKEEP_COMMANDS_H_
#define BOARDFOLIO_ADMIN_UPKEEP_COMMANDS_H_

#include "admin/command_context.h"

namespace admin {

int Import(Context& c);
int Verify(Context& c);
int Repair(Context& c);
int Prune(Context& c);
int Probe(Context& c);
int Share(Context& c);

}  // namespace admin

#endif  // BOARDFOLIO_ADMIN_UPKEEP_COMMANDS_H_
