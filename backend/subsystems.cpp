// The tables of the list and display services (see subsystems.h). Both
// start out with stand-ins only, set up before any code runs.
#include "subsystems.h"
#include "classdispatch.h"

#include <stdio.h>
#include <stdlib.h>

ListSubsystem ListCalls;
DisplaySubsystem DisplayCalls;
ClassHandlers ClassDispatch[CLASS_COUNT];

void UnregisteredSubsystemCall(const char *subsystem) {
  fprintf(stderr,
          "velkara: the backend called the %s subsystem, which was never registered: the "
          "program must call RegisterListSubsystem and RegisterDisplaySubsystem when it starts\n",
          subsystem);
  fflush(stderr);
  abort();
}
