// Linked into every test program as an object of its own (not through the
// test support archive, which would leave it out): the list and display
// subsystems are registered before main runs, as the plug-in registers them
// when it starts, whichever way a test then starts wxWidgets.
#include "velkara/backend.h"

namespace {

[[maybe_unused]] const bool SubsystemsRegistered = (RegisterListSubsystem(), RegisterDisplaySubsystem(), true);

}  // namespace
