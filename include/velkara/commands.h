// The fourteen commands of the script table "zoad".
//
// Each command handler in core/commands.cpp checks that the plug-in has been
// required (FreeImage and UpdateImage excepted) and then runs its body. A
// body takes the script VM state and returns 0, the number of values it
// pushed, or an error code.
#pragma once
#include "corvantis_host.h"

enum { ZOAD_COMMAND_COUNT = 14 };

// The command table (14 rows and a {NULL, NULL} row) and the help table
// (14 rows, no end row), in the same order.
extern const CvCommand ZoadCommands[ZOAD_COMMAND_COUNT + 1];
extern const CvHelpString ZoadHelpStrings[ZOAD_COMMAND_COUNT];

// Command handlers (the functions in the command table).
int ZoadCreateApp(CvVM vm);
int ZoadFreeApp(CvVM vm);
int ZoadSet(CvVM vm);
int ZoadGet(CvVM vm);
int ZoadDoMethod(CvVM vm);
int ZoadRequest(CvVM vm);
int ZoadNotify(CvVM vm);
int ZoadCreateObject(CvVM vm);
int ZoadFreeObject(CvVM vm);
int ZoadHaveObject(CvVM vm);
int ZoadCreateDialog(CvVM vm);
int ZoadFreeDialog(CvVM vm);
int ZoadFreeImage(CvVM vm);
int ZoadUpdateImage(CvVM vm);

// Command bodies, defined by the parts of the core that own the commands.
int CmdCreateApp(CvVM vm);
int CmdFreeApp(CvVM vm);
int CmdSet(CvVM vm);
int CmdGet(CvVM vm);
int CmdDoMethod(CvVM vm);
int CmdRequest(CvVM vm);
int CmdNotify(CvVM vm);
int CmdCreateObject(CvVM vm);
int CmdFreeObject(CvVM vm);
int CmdHaveObject(CvVM vm);
int CmdCreateDialog(CvVM vm);
int CmdFreeDialog(CvVM vm);
int CmdFreeImage(CvVM vm);
int CmdUpdateImage(CvVM vm);

// The Application method AboutVelkara, which DoMethod runs itself: loads the
// logo on first use (through the script's virtual files and the host's image
// loader) and shows the About box. 0 or an error code; pushes nothing.
int AboutVelkara(CvVM vm);
