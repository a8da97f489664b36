// The tables of the list and display services the core calls (see
// velkara/services.h). Both start out with stand-ins only, set up before
// any code runs.
#include "velkara/services.h"

#include <stdio.h>
#include <stdlib.h>

CoreListServices CoreListCalls;
CoreDisplayServices CoreDisplayCalls;

void UnregisteredServiceCall(const char *services) {
  fprintf(stderr,
          "velkara: the core called the %s services, which were never registered: the program "
          "must call RegisterListSubsystem and RegisterDisplaySubsystem when it starts\n",
          services);
  fflush(stderr);
  abort();
}
