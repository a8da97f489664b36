// zoad.Request(title$, body$, buttons$[, icon$]): a system message box whose
// chosen button goes back to the script as a number.
#include <stddef.h>

#include "velkara/backend.h"
#include "velkara/commands.h"
#include "velkara/errors.h"
#include "velkara/purefuncs.h"
#include "velkara/services.h"

int CmdRequest(CvVM vm) {
  const char *title, *body, *buttons, *icon;
  int error = CheckStringArg(vm, 1, &title);
  if (!error) error = CheckStringArg(vm, 2, &body);
  if (!error) error = CheckStringArg(vm, 3, &buttons);
  if (!error) error = OptStringArg(vm, 4, "information", &icon);
  if (error) return error;

  // An empty title becomes the application's title, when the host has one.
  if (!*title) {
    const char *appTitle = NULL;
    CvTag query[2] = {{CV_TAG_APPTITLE, (intptr_t)&appTitle}, {0, 0}};
    QueryHostTags(query);
    if (appTitle && *appTitle) title = appTitle;
  }

  int result = 0;
  error = CoreDisplayCalls.ScriptRequest(title, body, buttons, icon, &result);
  if (error) return error;
  HostApi->VM->PushNumber(vm, result);
  return 1;
}
