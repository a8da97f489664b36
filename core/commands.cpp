// The script table "zoad": command handlers, the command table and the help
// texts.
#include "velkara/commands.h"
#include "velkara/errors.h"
#include "velkara/plugin.h"

// Pairs script names with their handlers, and the final null row marks the end of the table. Rows
// are in the same order as ZoadHelpStrings, so a command added here needs its help text at the
// same index.
const CvCommand ZoadCommands[ZOAD_COMMAND_COUNT + 1] = {
    {"CreateApp", ZoadCreateApp},
    {"FreeApp", ZoadFreeApp},
    {"Set", ZoadSet},
    {"Get", ZoadGet},
    {"DoMethod", ZoadDoMethod},
    {"Request", ZoadRequest},
    {"Notify", ZoadNotify},
    {"CreateObject", ZoadCreateObject},
    {"FreeObject", ZoadFreeObject},
    {"HaveObject", ZoadHaveObject},
    {"CreateDialog", ZoadCreateDialog},
    {"FreeDialog", ZoadFreeDialog},
    {"FreeImage", ZoadFreeImage},
    {"UpdateImage", ZoadUpdateImage},
    {nullptr, nullptr},
};

// One text per command with no terminating row, so this array has exactly ZOAD_COMMAND_COUNT
// entries while the command table has one more.
const CvHelpString ZoadHelpStrings[ZOAD_COMMAND_COUNT] = {
    {"zoad.CreateApp(xml$) -- create application object from an XML source", 0},
    {"zoad.FreeApp() -- delete entire application object", 0},
    {"zoad.Set(id$,attr1$,val1$,...) -- set value of a ZOAD object attribute", 0},
    {"r=zoad.Get(id$,attr$) -- get value of a ZOAD object attribute", 0},
    {"r=zoad.DoMethod(id$,method$,...) -- run method on ZOAD object", 0},
    {"r=zoad.Request(title$,body$,buts$[,icon$]) -- show a system requester", 0},
    {"zoad.Notify(id$,attr$,enable) -- add/remove notification on a ZOAD object attribute", 0},
    {"zoad.CreateObject(xml$[,parent$]) -- create ZOAD object from an XML source", 0},
    {"zoad.FreeObject(id$) -- delete a detached ZOAD object", 0},
    {"r=zoad.HaveObject(id$) -- check if ZOAD object exists", 0},
    {"zoad.CreateDialog(xml$[,parent$] -- create dialog object from an XML source", 0},
    {"zoad.FreeDialog(id$) -- delete a dialog object", 0},
    {"zoad.FreeImage(img) -- free GUI image", 0},
    {"zoad.UpdateImage(img) -- update GUI image", 0},
};

// Every command but FreeImage and UpdateImage refuses to run before a
// successful RequirePlugin.
#define REQUIRED_COMMAND(handler, body)                           \
  int handler(CvVM vm) {                                          \
    if (!RequireFlag) return ErrorCode(MSG_NeedRequire);          \
    return body(vm);                                              \
  }

// Each expansion defines the exported handler, which checks RequireFlag and only then calls the
// body. CmdCreateApp and CmdFreeApp repeat the check themselves, so calling those bodies directly
// still refuses before RequirePlugin has succeeded.
REQUIRED_COMMAND(ZoadCreateApp, CmdCreateApp)
REQUIRED_COMMAND(ZoadFreeApp, CmdFreeApp)
REQUIRED_COMMAND(ZoadSet, CmdSet)
REQUIRED_COMMAND(ZoadGet, CmdGet)
REQUIRED_COMMAND(ZoadDoMethod, CmdDoMethod)
REQUIRED_COMMAND(ZoadRequest, CmdRequest)
REQUIRED_COMMAND(ZoadNotify, CmdNotify)
REQUIRED_COMMAND(ZoadCreateObject, CmdCreateObject)
REQUIRED_COMMAND(ZoadFreeObject, CmdFreeObject)
REQUIRED_COMMAND(ZoadHaveObject, CmdHaveObject)
REQUIRED_COMMAND(ZoadCreateDialog, CmdCreateDialog)
REQUIRED_COMMAND(ZoadFreeDialog, CmdFreeDialog)

int ZoadFreeImage(CvVM vm) { return CmdFreeImage(vm); }
// These two pass straight through with no RequireFlag check, so they run even before RequirePlugin
// has succeeded.
int ZoadUpdateImage(CvVM vm) { return CmdUpdateImage(vm); }
