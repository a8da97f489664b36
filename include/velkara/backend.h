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
// With an image list: forgets every registry entry of that list (its control
// is going away). With NULL: removes the bitmap from every control's image
// list and drops its data-view icon (FreeImage).
void UnregisterImages(void *imageList, void *bitmap);
// Every control that shows oldBitmap shows newBitmap from now on (UpdateImage).
void ReplaceImage(void *oldBitmap, void *newBitmap);
// The handle that inline image codes carry for a bitmap of BitmapFromHost
// (written "\33A[%08x"); 0 for any other bitmap. The handle dies with the
// bitmap (DeleteBitmap).
uint32_t ImageHandleOf(void *bitmap);

// ---- widget factory and layout

// ---- attributes, methods, notifications

// ---- lists and trees

// ---- displays, requesters, menus, IPC, tray
