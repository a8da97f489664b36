// Message port internals shared with their tests.
#pragma once

namespace adapter {

// The bytes that ports of this program have moved inside their read buffers
// so far. A port takes the messages that came whole where they lie and
// moves only what is left of an incomplete one to the front, once per read.
unsigned long long PortBytesMoved();

}  // namespace adapter
