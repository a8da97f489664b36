// The list box realisation of a list, with the sorted form's own row order
// (see wxMyListBox in wxlists.h).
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

wxMyListBox::wxMyListBox(wxWindow *parent, const wxSize &size, long style, bool sorted)
    : wxListBox(parent, wxID_ANY, wxDefaultPosition, size, 0, nullptr, style & ~(long)wxLB_SORT,
                wxDefaultValidator, "listBox"),
      Sorted(sorted) {}

unsigned wxMyListBox::Place(const std::string &key, size_t skip) {
  size_t lo = 0, hi = Keys.size() - (skip < Keys.size() ? 1 : 0);
  while (lo < hi) {
    size_t mid = lo + (hi - lo) / 2;
    Comparisons++;
    if (Keys[mid < skip ? mid : mid + 1] < key) lo = mid + 1;
    else hi = mid;
  }
  return (unsigned)lo;
}

int wxMyListBox::DoInsertItems(const wxArrayStringsAdapter &items, unsigned int pos, void **clientData,
                               wxClientDataType type) {
  if (!Sorted) return wxListBox::DoInsertItems(items, pos, clientData, type);
  int last = wxNOT_FOUND;
  for (unsigned i = 0; i < items.GetCount(); i++) {
    std::string key = ListBoxSortKey(items[i]);
    unsigned place = (unsigned)Keys.LowerBound(key, [this](const std::string &a, const std::string &b) {
      Comparisons++;
      return a < b;
    });
    wxString text = items[i];
    last = wxListBox::DoInsertItems(wxArrayStringsAdapter(1, &text), place, clientData ? clientData + i : nullptr,
                                    type);
    if (last == wxNOT_FOUND) break;
    Keys.insert(place, key);
    last = (int)place;
  }
  return last;
}

void wxMyListBox::DoDeleteOneItem(unsigned int n) {
  wxListBox::DoDeleteOneItem(n);
  if (Sorted) Keys.erase(n);
}

void wxMyListBox::DoClear() {
  wxListBox::DoClear();
  Keys.clear();
}

void wxMyListBox::SetString(unsigned int n, const wxString &s) {
  if (!Sorted || n >= Keys.size()) {
    wxListBox::SetString(n, s);
    return;
  }
  std::string key = ListBoxSortKey(s);
  unsigned place = Place(key, n);
  if (place == n) {
    wxListBox::SetString(n, s);
    Keys[n] = std::move(key);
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
    Keys[r] = std::move(Keys[r + step]);
  }
  wxListBox::SetString(place, s);
  if (selected != IsSelected((int)place)) wxListBox::SetSelection((int)place, selected);
  Keys[place] = std::move(key);
}
