// Host services that the GUI plug-in serves: message ports, the tray icon
// and the system requesters, for scripts (host_services.cpp), and the
// testing aid that answers requesters (host_answer.cpp).
#pragma once
#include <stddef.h>
#include "cvhost.h"

struct lua_State;

namespace cvhost {

// Takes over the PostHostEvent slot (passing every event on to the slot it
// replaces) to queue port messages and tray clicks, and forgets the ports,
// queued events and script functions of an earlier host.
void FillServiceSlots(Host *host, CvSystemTable *system);
// Hands the queued port messages and tray clicks to the script's functions
// and applies a pending answer to an open requester; 0 or the outcome code
// of a function that failed or quit.
int DeliverServiceEvents(Host *host, lua_State *L);
// Closes the ports the script left open (before the plug-in goes).
void CloseServices(Host *host);
// Adds openport, send, onmessage, tray, ontray, the requesters and answer
// to the table at the top of the stack.
void AddServiceScriptApi(lua_State *L, Host *host);

// The testing aid: answer(...) arms an answer for the requester that shows
// next; ApplyAnswer gives it to the requester open now, if any.
void AddAnswerScriptApi(lua_State *L, Host *host);
void ApplyAnswer(Host *host);
void ForgetAnswers();

// Reads the image arguments (w, h, pixels) at first, first + 1, first + 2
// as brush() takes them; on failure writes the reason into error.
void ReadImageArgs(lua_State *L, int first, HostImage *image, char *error, size_t size);

}  // namespace cvhost
