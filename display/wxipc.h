// Message port internals shared with their tests.
#pragma once

#include <stddef.h>

#include <functional>

namespace adapter {

// The bytes that ports of this program have moved inside their read buffers
// so far. A port takes the messages that came whole where they lie and
// moves only what is left of an incomplete one to the front, once per read.
unsigned long long PortBytesMoved();

// Runs hook(port name) when a port has made its checks and is about to bind
// its socket; an empty hook removes it. For tests that make two ports race
// for one name.
void SetBeforePortBind(std::function<void(const char *name)> hook);

// The memory that the read buffers of all ports hold together, at most the
// bound. Setting the bound (0: the default) returns the one before and
// starts the peak anew from what is held now.
size_t SetPortMemoryBound(size_t bytes);
size_t PortMemoryHeld();
size_t PortMemoryPeak();

}  // namespace adapter
