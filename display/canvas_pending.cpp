// Default of the display canvas constructor that the widget factory calls.
// It is weak and makes nothing, so that a "_Corvantis.mui" object fails its
// realisation cleanly; the display canvas code defines the real one.
#include "../backend/wxfactory.h"

__attribute__((weak)) wxWindow *CreateCorvantisCanvas(wxWindow *parent, intptr_t display, void *vm,
                                                      const wxSize &size, int fixWidth,
                                                      int fixHeight, long style) {
  return nullptr;
}
