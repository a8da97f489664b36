// Menu bars, menus, menu items and keyboard accelerator tables, built from the
// realised menu objects; the position search the menu methods use; attaching
// bars and accelerator tables to top-level windows.
#include "wxmenus.h"

#include <string.h>
#include <string>
#include <vector>

#include <wx/minifram.h>
#include <wx/windowid.h>

#include "wxbackend.h"
#include "wxmethods.h"
#include "velkara/errors.h"
#include "velkara/purefuncs.h"
#include "velkara/tables.h"

namespace {

// Label conversion of a host title with the object's tags. Returns the text to
// use; *copy is the converted block to free afterwards (NULL when the
// conversion ran out of memory and the original text is used).
const char *ConvertLabel(const char *title, TagPair *tags, char **copy) {
  *copy = nullptr;
  if (!title) return "";
  char *text = (char *)title;
  if (LabelFromHost(&text, tags)) {
    *copy = text;
    return text;
  }
  return title;
}

// wx refuses normal menu items and menus without a label: one whose title is
// missing or cannot be converted shows a blank instead.
wxString ItemText(const wxString &text) { return text.empty() ? wxString(" ") : text; }

void ReplaceAll(wxString &text, const char *from, const char *to) {
  text.Replace(wxString(from), wxString(to), true);
}

wxObject *AsObject(intptr_t data) { return (wxObject *)(void *)data; }

// Finds the records of announced children. The children are announced in
// child order, so the container's own child list (its record is in the tags)
// usually gives each one at the next step; only a child that is not found
// there costs a search of the whole object tree.
class ChildRecords {
 public:
  explicit ChildRecords(TagPair *tags) {
    ZoadObject *self = (ZoadObject *)GetTagValue(TAG_SELF_OBJECT, tags, 0);
    next_ = self ? self->FirstChild : nullptr;
  }
  ZoadObject *Of(void *widget) {
    for (ZoadObject *c = next_; c; c = c->Next)
      if (c->BackendObject == widget) {
        next_ = c->Next;
        return c;
      }
    return FindObjectByWidget(widget);
  }

 private:
  ZoadObject *next_;
};

}  // namespace

// ---------------------------------------------------------------- menu items

wxMenuItem *CreateMenuitemWidget(TagPair *tags) {
  intptr_t titleData = GetTagValue(TAG_Menuitem_Title, tags, 0);

  if (GetTagValue(TAG_HAS_SUBMENU, tags, 0)) {
    char *copy;
    const char *label = ConvertLabel((const char *)titleData, tags, &copy);
    wxString text = HostStringToWx(label);
    if (copy) HostFree(copy);
    return new wxMenuItem(nullptr, wxID_ANY, ItemText(text), wxEmptyString, wxITEM_NORMAL,
                          BuildMenu(tags));
  }

  if (titleData == -1)
    return new wxMenuItem(nullptr, wxID_SEPARATOR, wxEmptyString, wxEmptyString, wxITEM_NORMAL,
                          nullptr);

  char *copy;
  const char *label = ConvertLabel((const char *)titleData, tags, &copy);
  const char *shortcut = (const char *)GetTagValue(TAG_Shortcut, tags, 0);

  // The title and the shortcut are joined on the heap: however long the XML
  // makes them, nothing is cut and nothing overflows.
  std::string joined(label);
  if (shortcut && *shortcut) {
    joined += '\t';
    joined += shortcut;
  }

  wxItemKind kind = wxITEM_NORMAL;
  int mark = GetTagValue(TAG_MenuitemCheckIt, tags, 0) != 0;
  int toggle = GetTagValue(TAG_MenuitemToggle, tags, 0) != 0;
  if (mark && !toggle)
    kind = wxITEM_RADIO;
  else if (toggle)
    kind = wxITEM_CHECK;

  wxString text = HostStringToWx(joined.c_str());
  ReplaceAll(text, "rawctrl", "ctrl");
  ReplaceAll(text, "RawCtrl", "Ctrl");
  ReplaceAll(text, "RAWCTRL", "CTRL");

  wxString help = HostStringToWx((const char *)GetTagValue(TAG_Menuitem_Help, tags, 0));
  wxMenuItem *item = new wxMenuItem(nullptr, wxID_ANY, ItemText(text), help, kind, nullptr);
  if (copy) HostFree(copy);
  return item;
}

// ---------------------------------------------------------------- menus

wxMenu *BuildMenu(TagPair *tags) {
  wxMenu *menu = new wxMenu((long)0);
  ChildRecords records(tags);
  TagPair *cursor = tags;
  while (TagPair *pair = NextTag(&cursor)) {
    if (pair->Tag != TAG_MenuChild) continue;
    wxMenuItem *item = dynamic_cast<wxMenuItem *>(AsObject(pair->Data));
    if (!item) continue;
    ZoadObject *object = records.Of((wxObject *)item);
    menu->Append(item);
    if (!object) continue;
    // Checking after appending lets wx clear the other items of a radio run;
    // only check and radio items can carry a mark.
    if (GetTagValue(TAG_Menuitem_Selected, object->CreationTags, 0) && item->IsCheckable())
      item->Check(true);
    if (GetTagValue(TAG_Menuitem_Disabled, object->CreationTags, 1) == 0) item->Enable(false);
  }
  return menu;
}

wxMenu *CreateMenuWidget(TagPair *tags) { return BuildMenu(tags); }

namespace {

// A menu with its items and, inside them, their submenus.
void CollectMenu(wxMenu *menu, std::vector<void *> &out) {
  if (!menu) return;
  out.push_back(menu);
  for (wxMenuItem *item : menu->GetMenuItems()) {
    out.push_back(item);
    CollectMenu(item->GetSubMenu(), out);
  }
}

// A menu bar deletes its menus with itself, and they their items: wx does so
// when the frame that shows the bar goes with a window freed around it. The
// records of every one of them, those a method put into the bar included,
// forget them first, so that a later command finds them gone instead of
// reading freed memory.
class wxMyMenuBar : public wxMenuBar {
 public:
  explicit wxMyMenuBar(long style) : wxMenuBar(style) {}
  ~wxMyMenuBar() override {
    std::vector<void *> gone;
    for (size_t i = 0; i < GetMenuCount(); i++) CollectMenu(GetMenu(i), gone);
    if (!gone.empty()) ForgetDestroyedWidgets(gone.data(), (int)gone.size());
  }
};

}  // namespace

wxMenuBar *CreateMenustripWidget(TagPair *tags) {
  wxMenuBar *bar = new wxMyMenuBar((long)0);
  ChildRecords records(tags);
  TagPair *cursor = tags;
  while (TagPair *pair = NextTag(&cursor)) {
    if (pair->Tag != TAG_MenuChild) continue;
    wxMenu *menu = dynamic_cast<wxMenu *>(AsObject(pair->Data));
    if (!menu) continue;
    ZoadObject *object = records.Of((wxObject *)menu);
    TagPair *menuTags = object ? object->CreationTags : nullptr;
    // A title is cut to the screen as every label is (HostLabelToWx): GTK
    // sizes the bar, and the window with it, to the whole of its titles.
    bar->Append(menu, ItemText(HostLabelToWx((const char *)GetTagValue(TAG_Menu_Title, menuTags, 0), menuTags)));
  }
  return bar;
}

int MenuBarPosition(wxMenu *menu) {
  wxMenuBar *bar = menu ? menu->GetMenuBar() : nullptr;
  if (bar)
    for (size_t i = 0; i < bar->GetMenuCount(); i++)
      if (bar->GetMenu(i) == menu) return (int)i;
  return -1;
}

int FindMenuItemPosition(wxMenu *menu, wxMenuItem *item, wxMenu **owner) {
  if (!menu || !item) return -1;
  size_t count = menu->GetMenuItemCount();
  for (size_t i = 0; i < count; i++) {
    wxMenuItem *at = menu->FindItemByPosition(i);
    if (at == item) {
      if (owner) *owner = menu;
      return (int)i;
    }
    if (at && at->GetSubMenu()) {
      int found = FindMenuItemPosition(at->GetSubMenu(), item, owner);
      if (found != -1) return found;
    }
  }
  return -1;
}

// ---------------------------------------------------------------- accelerators

namespace {

struct KeyName {
  const char *Name;
  int Code;
};

// Left column of the key table first, then the right one.
const KeyName KeyNames[] = {
    {"UP", WXK_UP},         {"DOWN", WXK_DOWN},       {"RIGHT", WXK_RIGHT},
    {"LEFT", WXK_LEFT},     {"F1", WXK_F1},           {"F2", WXK_F2},
    {"F3", WXK_F3},         {"F4", WXK_F4},           {"F5", WXK_F5},
    {"F6", WXK_F6},         {"F7", WXK_F7},           {"F8", WXK_F8},
    {"F9", WXK_F9},         {"F10", WXK_F10},         {"F11", WXK_F11},
    {"F12", WXK_F12},       {"F13", WXK_F13},         {"F14", WXK_F14},
    {"F15", WXK_F15},       {"F16", WXK_F16},         {"BACKSPACE", WXK_BACK},
    {"TAB", WXK_TAB},       {"ENTER", WXK_NUMPAD_ENTER}, {"RETURN", WXK_RETURN},
    {"ESC", WXK_ESCAPE},    {"SPACE", WXK_SPACE},     {"DEL", WXK_DELETE},
    {"INSERT", WXK_INSERT}, {"HELP", WXK_HELP},       {"HOME", WXK_HOME},
    {"END", WXK_END},       {"PAGEUP", WXK_PAGEUP},   {"PAGEDOWN", WXK_PAGEDOWN},
    {"PRINT", WXK_PRINT},   {"PAUSE", WXK_PAUSE},     {nullptr, 0},
};

}  // namespace

int AcceleratorKeyCode(const char *keyText) {
  if (!keyText || !*keyText) return 0;
  if (!keyText[1]) return (unsigned char)keyText[0];
  for (const KeyName *k = KeyNames; k->Name; k++)
    if (HostStrCaseCmp(k->Name, keyText) == 0) return k->Code;
  return 0;
}

int AcceleratorFlags(intptr_t mod) {
  int flags = 0;
  if (mod & 3) flags |= wxACCEL_CTRL;
  if (mod & 4) flags |= wxACCEL_ALT;
  if (mod & 8) flags |= wxACCEL_SHIFT;
  return flags;
}

int BuildAcceleratorEntries(ZoadObject *accel, std::vector<wxAcceleratorEntry> &entries) {
  entries.clear();
  if (!accel) return 0;
  size_t n = 0;
  for (ZoadObject *c = accel->FirstChild; c; c = c->Next) n++;

  intptr_t *ids = (intptr_t *)HostAllocClear((n + 1) * sizeof(intptr_t), "idcache");
  if (!ids) {
    FactoryError = HOSTERR_NOMEM;
    return 0;
  }
  accel->IdCache = ids;

  entries.resize(n);
  size_t i = 0;
  for (ZoadObject *c = accel->FirstChild; c; c = c->Next, i++) {
    int flags = AcceleratorFlags(GetTagValue(TAG_Mod, c->CreationTags, 0));
    int key = AcceleratorKeyCode((const char *)GetTagValue(TAG_AcceleratorItemKey, c->CreationTags, 0));
    if (!key) {
      // The ids reserved so far stay in IdCache and go back with the record.
      entries.clear();
      return 0;
    }
    wxWindowID id = wxIdManager::ReserveId(1);
    ids[i] = id;
    entries[i].Set(flags, key, id, nullptr);
  }
  return 1;
}

wxAcceleratorTable *CreateAcceleratorWidget(TagPair *tags) {
  ZoadObject *accel = (ZoadObject *)GetTagValue(TAG_WIDGET_SELF, tags, 0);
  std::vector<wxAcceleratorEntry> entries;
  if (!BuildAcceleratorEntries(accel, entries)) return nullptr;
  return new wxAcceleratorTable((int)entries.size(), entries.empty() ? nullptr : entries.data());
}

// ---------------------------------------------------------------- attaching

wxFrame *FrameOfObject(ZoadObject *windowObject) {
  if (!windowObject || !windowObject->BackendObject) return nullptr;
  return dynamic_cast<wxFrame *>((wxObject *)windowObject->BackendObject);
}

int AttachMenuBar(wxObject *window, wxMenuBar *bar) {
  if (!window || !bar) return 0;
  wxFrame *frame = dynamic_cast<wxFrame *>(window);
  if (!frame || dynamic_cast<wxMiniFrame *>(window)) return 0;
  if (bar->IsAttached()) return 0;
  frame->SetMenuBar(bar);
  return 1;
}

void ReleaseMenuBar(void *window, void *bar) {
  wxFrame *frame = window ? dynamic_cast<wxFrame *>((wxObject *)window) : nullptr;
  wxMenuBar *menuBar = bar ? dynamic_cast<wxMenuBar *>((wxObject *)bar) : nullptr;
  if (!frame || !menuBar || frame->GetMenuBar() != menuBar) return;
  EndOpenMenuBar(menuBar);
  frame->SetMenuBar(nullptr);
}


void AttachAccelerators(wxWindow *window, wxAcceleratorTable *table) {
  if (!window || !table) return;
  if (ZoadObject *accel = FindObjectByWidget(table))
    for (ZoadObject *c = accel->FirstChild; c; c = c->Next) c->OwnerWindow = window;
  window->SetAcceleratorTable(*table);
}
