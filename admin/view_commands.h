// The subcommands of bfolio-admin that show the list and its log: list,
// show, export (syncterm.lst, CSV, JSON or a web site) and log. Each reads
// under the list's shared lock and never makes a list where there is none.
#ifndef BOARDFOLIO_ADMIN_VIEW_COMMANDS_H_
#define BOARDFOLIO_ADMIN_VIEW_COMMANDS_H_

#include "admin/command_context.h"

namespace admin {

int List(Context& c);
int Show(Context& c);
int Export(Context& c);
int ShowLog(Context& c);

}  // namespace admin

#endif  // BOARDFOLIO_ADMIN_VIEW_COMMANDS_H_
