// Widgets that never take less room than GTK needs to lay them out.
#pragma once
#include <wx/window.h>

// GTK's minimum size of the window's widget; 0 x 0 where wx does not run on
// GTK 3 or the widget is not made.
wxSize GtkLeastSize(const wxWindow *window);

// Raises a width and height given to the window (-1 keeps its meaning: the
// current or best size) to GTK's minimum.
void RaiseToGtkLeast(const wxWindow *window, int &width, int &height);

// Gives the window GTK's minimum for it where its size is less, without
// laying out the window around it: for content that grew before the
// window's next layout.
void GrowToGtkLeast(wxWindow *window);

// Lays the window around window out again when window has less room than
// GTK's minimum for it: after a change that makes it need more (a longer
// page title set, say), which wx's layout would not see until the next
// change of the window's content.
void LayOutToGtkLeast(wxWindow *window);

// A window that never takes less than GTK's minimum: squeezed below it, it is
// cut at the edge of the window around it. GTK complains at every layout of a
// widget allocated less than it needs ("size >= 0" of a notebook's tabs or a
// scrolled window's scroll bars), and then draws it wrong anyway.
template <class Base>
class wxTakesGtkLeast : public Base {
 public:
  using Base::Base;

 protected:
  void DoSetSize(int x, int y, int width, int height, int flags) override {
    RaiseToGtkLeast(this, width, height);
    Base::DoSetSize(x, y, width, height, flags);
  }
};

// GTK's least room for a data view's header and its scroll bars beside and
// below its rows; 0 x 0 for any other window (gtkcontrols.cpp says more).
wxSize GtkLeastViewSize(const wxWindow *view);

// A data view that asks for and takes at least GtkLeastViewSize: one whose
// font grew (its header taller than the room it was given) left GTK less
// than its scroll bars need ("size >= 0" in GtkScrollbar).
template <class Base>
class wxViewTakesGtkLeast : public Base {
 public:
  using Base::Base;

 protected:
  wxSize DoGetBestSize() const override {
    wxSize best = Base::DoGetBestSize();
    best.IncTo(GtkLeastViewSize(this));
    return best;
  }
  void DoSetSize(int x, int y, int width, int height, int flags) override {
    wxSize least = GtkLeastViewSize(this);
    if (width >= 0 && width < least.x) width = least.x;
    if (height >= 0 && height < least.y) height = least.y;
    Base::DoSetSize(x, y, width, height, flags);
  }
};

// Lays the window around a data view on the screen out again when GTK has
// taken a new font into the view's header and the view then has less room
// than GtkLeastViewSize. Called once the view has its first column.
void WatchViewFont(wxWindow *view);
// Lays a data view's window out again at once when the font just set left
// the view less than that room (nothing for other windows).
void FitViewToFont(wxWindow *view);
