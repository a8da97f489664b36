// Services that DoMethod calls in families not in this build yet. They are
// weak: the owners' definitions replace them at link time.
//
// AboutVelkara belongs to the About box: until it exists the About box is
// not available (1055).
#include "velkara/domethod.h"
#include "velkara/errors.h"

__attribute__((weak)) int AboutVelkara(CvVM) { return HOSTERR_WRONG_USAGE; }
