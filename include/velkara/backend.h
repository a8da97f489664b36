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
// Sizes times or divided by the GUI scale factor, truncated toward zero.
int ScaleIn(int value);
int ScaleOut(int value);
// Construction scopes. The returned windows are wxWindow pointers.
void *BeginGroupContainer(void *vm, struct ZoadObject *owner, int pageFlag,
                          struct ZoadObject *group);
void EndGroup(struct ZoadObject *owner, int pageFlag, struct ZoadObject *group);
void *BeginSplitter(struct ZoadObject *owner, struct ZoadObject *splitter);
void PopParent(struct ZoadObject *owner);
// Brackets the realisation of a new object inside an existing parent. 0 or
// host error 1000; EndChange must run after a failed realisation too (with
// the new object or NULL): it thaws the window and resets the parent stack.
int BeginChange(struct ZoadObject *parent);
void EndChange(struct ZoadObject *parent, struct ZoadObject *newObject);
// Called before each plain widget is created; a non-zero result stops the
// realisation with that error.
int PreCreateHook(struct ZoadObject *object, TagPair *tags);

// ---- attributes, methods, notifications

// ---- lists and trees

// ---- displays, requesters, menus, IPC, tray
