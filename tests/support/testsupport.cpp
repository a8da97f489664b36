// Shared helpers of the test programs.
#include "testsupport.h"
#include <stdlib.h>
#include "velkara/purefuncs.h"

cvhost::Host &UseHost(cvhost::Host &host) {
  HostApi = host.Root();
  return host;
}
