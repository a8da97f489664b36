// The list box realisation of a list, with the sorted form's own row order
// (see wxMyListBox in wxlistbox.h).
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>

#include "wxlists.h"

namespace {

typedef char *(*GlibTextFunction)(const char *, intptr_t);
typedef void (*GlibFree)(void *);

struct CollateFunctions {
  GlibTextFunction Casefold = nullptr, CollateKey = nullptr;
  GlibFree Free = nullptr;
};

// The toolkit's own case folding and collation key functions, looked up once
// in the running process (the toolkit has loaded them).
const CollateFunctions &Collate() {
  static CollateFunctions functions = [] {
    CollateFunctions f;
    f.Casefold = (GlibTextFunction)dlsym(RTLD_DEFAULT, "g_utf8_casefold");
    f.CollateKey = (GlibTextFunction)dlsym(RTLD_DEFAULT, "g_utf8_collate_key");
    f.Free = (GlibFree)dlsym(RTLD_DEFAULT, "g_free");
    if (!f.Casefold || !f.CollateKey || !f.Free) f = CollateFunctions();
    return f;
  }();
  return functions;
}

}  // namespace

std::string ListBoxSortKey(const wxString &text) {
  wxScopedCharBuffer utf8 = text.utf8_str();
  const char *s = utf8.data() ? utf8.data() : "";
  const CollateFunctions &f = Collate();
  if (f.CollateKey) {
    char *folded = f.Casefold(s, -1);
    char *key = folded ? f.CollateKey(folded, -1) : nullptr;
    std::string result = key ? key : s;
    f.Free(key);
    f.Free(folded);
    return result;
  }
  // Without the toolkit's functions: the C library's collation of the text.
  wxScopedCharBuffer lower = text.Lower().utf8_str();
  const char *l = lower.data() ? lower.data() : "";
  size_t n = strxfrm(nullptr, l, 0);
  std::string result(n + 1, '\0');
  strxfrm(&result[0], l, n + 1);
  result.resize(n);
  return result;
}

namespace {

typedef wxMyListBox::Key Key;

uint64_t BigEndianWord(const unsigned char *bytes) {
  uint64_t word = 0;
  for (int i = 0; i < 8; i++) word = word << 8 | bytes[i];
  return word;
}

Key MakeKey(const std::string &text) {
  unsigned char head[16] = {0};
  memcpy(head, text.data(), text.size() < 16 ? text.size() : 16);
  Key key;
  key.Head[0] = BigEndianWord(head);
  key.Head[1] = BigEndianWord(head + 8);
  key.Long = text.size() > 16 ? new std::string(text) : nullptr;
  key.Waiting = 0;
  return key;
}

void FreeKey(Key &key) {
  delete key.Long;
  key.Long = nullptr;
}

// The order of the keys' bytes. Keys hold no zero byte, so two keys whose
// first 16 bytes agree and of which only one is longer differ in length only.
bool KeyLess(const Key &a, const Key &b) {
  if (a.Head[0] != b.Head[0]) return a.Head[0] < b.Head[0];
  if (a.Head[1] != b.Head[1]) return a.Head[1] < b.Head[1];
  if (a.Long && b.Long) return *a.Long < *b.Long;
  return b.Long != nullptr;
}

}  // namespace

wxMyListBox::wxMyListBox(wxWindow *parent, const wxSize &size, long style, bool sorted)
    : wxListBox(parent, wxID_ANY, wxDefaultPosition, size, 0, nullptr, style & ~(long)wxLB_SORT,
                wxDefaultValidator, "listBox"),
      Sorted(sorted) {}

wxMyListBox::~wxMyListBox() {
  EndTurnWatch();
  DropKeys();
}

void wxMyListBox::DropKeys() {
  for (Key &key : Keys) FreeKey(key);
  Keys.clear();
  Waiting.clear();
}

void wxMyListBox::StoreWaitingRows() const {
  if (Waiting.empty()) return;
  // Taken out first: every row before the one going in is in the store, so
  // the store's own count never stands below the place a row goes to.
  std::vector<wxString> texts;
  texts.swap(Waiting);
  wxMyListBox *self = const_cast<wxMyListBox *>(this);
  unsigned row = 0;
  for (Key &key : self->Keys) {
    if (key.Waiting) {
      wxString &text = texts[key.Waiting - 1];
      key.Waiting = 0;
      self->wxListBox::DoInsertItems(wxArrayStringsAdapter(1, &text), row, nullptr, wxClientData_None);
    }
    row++;
  }
}


unsigned int wxMyListBox::GetCount() const { return wxListBox::GetCount() + (unsigned)Waiting.size(); }

wxString wxMyListBox::GetString(unsigned int n) const {
  StoreWaitingRows();
  return wxListBox::GetString(n);
}

int wxMyListBox::FindString(const wxString &s, bool caseSensitive) const {
  StoreWaitingRows();
  return wxListBox::FindString(s, caseSensitive);
}

void wxMyListBox::DoSetItemClientData(unsigned int n, void *clientData) {
  StoreWaitingRows();
  wxListBox::DoSetItemClientData(n, clientData);
}

void *wxMyListBox::DoGetItemClientData(unsigned int n) const {
  StoreWaitingRows();
  return wxListBox::DoGetItemClientData(n);
}

bool wxMyListBox::IsSelected(int n) const { return !Parted && wxListBox::IsSelected(n); }

int wxMyListBox::GetSelection() const { return Parted ? wxNOT_FOUND : wxListBox::GetSelection(); }

int wxMyListBox::GetSelections(wxArrayInt &selections) const {
  if (!Parted) return wxListBox::GetSelections(selections);
  selections.Empty();
  return 0;
}

void wxMyListBox::EnsureVisible(int n) {
  JoinView();
  ScrollAsked = true;
  wxListBox::EnsureVisible(n);
}

void wxMyListBox::DoSetFirstItem(int n) {
  JoinView();
  ScrollAsked = true;
  wxListBox::DoSetFirstItem(n);
}

int wxMyListBox::GetTopItem() const {
  BringViewUpToDate();
  return wxListBox::GetTopItem();
}

int wxMyListBox::GetCountPerPage() const {
  BringViewUpToDate();
  return wxListBox::GetCountPerPage();
}

int wxMyListBox::DoListHitTest(const wxPoint &point) const {
  JoinView();
  return wxListBox::DoListHitTest(point);
}

wxSize wxMyListBox::DoGetBestSize() const {
  JoinView();
  return wxListBox::DoGetBestSize();
}

void wxMyListBox::DoSetSelection(int n, bool select) {
  JoinView();
  wxListBox::DoSetSelection(n, select);
  // The base brings the row into sight through GTK, which does it at once
  // and gliding, or when the loop turns (then with the row at the top) if the
  // view has rows it did not measure yet: which one depends on how and when
  // the rows came in. The row is brought into sight here, at once and only
  // as far as needed, so that First read right after reads where it is. A
  // frozen box (quiet, or having all its rows selected one by one) shows
  // nothing meanwhile and is left to GTK, without a measuring per row.
  if (n >= 0 && !IsFrozen()) ShowGtkListRow(this, n);
}

unsigned wxMyListBox::Place(const Key &key, size_t skip) {
  size_t lo = 0, hi = Keys.size() - (skip < Keys.size() ? 1 : 0);
  while (lo < hi) {
    size_t mid = lo + (hi - lo) / 2;
    Comparisons++;
    if (KeyLess(Keys[mid < skip ? mid : mid + 1], key)) lo = mid + 1;
    else hi = mid;
  }
  return (unsigned)lo;
}

int wxMyListBox::DoInsertItems(const wxArrayStringsAdapter &items, unsigned int pos, void **clientData,
                               wxClientDataType type) {
  if (!Sorted) {
    for (unsigned i = 0; i < items.GetCount(); i++) CountInsertion();
    return wxListBox::DoInsertItems(items, pos, clientData, type);
  }
  int last = wxNOT_FOUND;
  for (unsigned i = 0; i < items.GetCount(); i++) {
    CountInsertion();
    Key key = MakeKey(ListBoxSortKey(items[i]));
    unsigned place = (unsigned)Keys.LowerBound(key, [this](const Key &a, const Key &b) {
      Comparisons++;
      return KeyLess(a, b);
    });
    if (Parted && !clientData) {
      // Waits beside the store until the view takes it back or a row is read.
      Waiting.push_back(items[i]);
      key.Waiting = (uint32_t)Waiting.size();
    } else {
      StoreWaitingRows();
      wxString text = items[i];
      last = wxListBox::DoInsertItems(wxArrayStringsAdapter(1, &text), place, clientData ? clientData + i : nullptr,
                                      type);
      if (last == wxNOT_FOUND) {
        FreeKey(key);
        break;
      }
    }
    Keys.insert(place, key);
    last = (int)place;
  }
  return last;
}

void wxMyListBox::DoDeleteOneItem(unsigned int n) {
  StoreWaitingRows();
  wxListBox::DoDeleteOneItem(n);
  if (Sorted && n < Keys.size()) {
    FreeKey(Keys[n]);
    Keys.erase(n);
  }
}

void wxMyListBox::DoClear() {
  wxListBox::DoClear();
  DropKeys();
  // A scroll asked for went with the rows.
  ScrollAsked = false;
}

void wxMyListBox::SetString(unsigned int n, const wxString &s) {
  StoreWaitingRows();
  if (!Sorted || n >= Keys.size()) {
    wxListBox::SetString(n, s);
    return;
  }
  Key key = MakeKey(ListBoxSortKey(s));
  unsigned place = Place(key, n);
  FreeKey(Keys[n]);
  if (place == n) {
    wxListBox::SetString(n, s);
    Keys[n] = key;
    return;
  }
  // The rows between the old and the new place move up or down by one; their
  // texts and selection states move with them.
  bool selected = IsSelected((int)n);
  int step = place > n ? 1 : -1;
  for (unsigned r = n; r != place; r += step) {
    wxListBox::SetString(r, wxListBox::GetString(r + step));
    bool on = IsSelected((int)(r + step));
    if (on != IsSelected((int)r)) wxListBox::SetSelection((int)r, on);
    Keys[r] = Keys[r + step];
  }
  wxListBox::SetString(place, s);
  if (selected != IsSelected((int)place)) wxListBox::SetSelection((int)place, selected);
  Keys[place] = key;
}
