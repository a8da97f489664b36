// Command bodies whose owning parts of the core are not in this build yet.
//
// Each is a weak definition answering "wrong usage" (1055): the file that
// implements a command defines its body normally, and that strong
// definition replaces the one here at link time without this file changing.
// Remove a fallback here once its command is everywhere implemented.
#include "velkara/commands.h"
#include "velkara/errors.h"

#define PENDING_BODY(name) \
  __attribute__((weak)) int name(CvVM) { return HOSTERR_WRONG_USAGE; }

PENDING_BODY(CmdCreateApp)
PENDING_BODY(CmdFreeApp)
PENDING_BODY(CmdSet)
PENDING_BODY(CmdGet)
PENDING_BODY(CmdDoMethod)
PENDING_BODY(CmdRequest)
PENDING_BODY(CmdCreateObject)
PENDING_BODY(CmdFreeObject)
PENDING_BODY(CmdHaveObject)
PENDING_BODY(CmdCreateDialog)
PENDING_BODY(CmdFreeDialog)
