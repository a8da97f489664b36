// Message port internals shared with their tests.
#pragma once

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

}  // namespace adapter
