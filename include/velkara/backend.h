// Entry points of the widget backend, the list widgets and the display
// services that the toolkit core calls. wx objects travel as void pointers so
// that the core never sees a wxWidgets header.
#pragma once
#include <stdint.h>
#include "corvantis_host.h"
#include "velkara/tags.h"

struct ZoadObject;

// ---- application object and event loop
int StartWx(CvContext context);
void StopWx(void);
int DispatchHostEvents(CvContext context, int flags);
int RunMainLoop(void);
void WakeUpEventLoop(void);
void SleepMillis(int ms);
void *CreateHostTimer(void *hostTimer, int ms, int oneShot);
void DeleteHostTimer(void *timer);
CvContext GetHostContext(void);

// ---- construction scopes and object destruction
void DestroyWxObject(void *object);
void ReleaseWindowIds(intptr_t *idCache);

// ---- images
void FreeImageRegistry(void);
void DeleteBitmap(void *bitmap);
void *BitmapFromHost(const uint32_t *pixels, int width, int height);

// ---- widget factory and layout

// ---- attributes, methods, notifications

// ---- lists and trees

// ---- displays, requesters, menus, IPC, tray
