// The methods of the Listview class on whichever control the list was
// realised as. Positions are rows as the script sees them; on a sorted data
// view they are shown positions, mapped to store rows and back through the
// model's RowOrder.
#include <string.h>

#include <string>
#include <vector>

#include "../backend/wxbackend.h"
#include "../backend/wxfactory.h"
#include "imagelist.h"
#include "velkara/methods.h"
#include "velkara/purefuncs.h"
#include "velkara/tables.h"
#include "wxlists.h"
#include "handlers.h"
#include "wxtrees.h"

namespace {

enum { POS_ACTIVE = -1, POS_LAST = -2, POS_NEXT = -3, POS_PREVIOUS = -4, POS_APPEND = -3 };
enum { SELECT_OFF = 0, SELECT_ON = 1, SELECT_TOGGLE = 2, SELECT_ASK = 3, SELECT_ALL = -2 };

struct ListContext {
  wxObject *Control;
  wxListBox *Box;
  wxDataViewListCtrl *Data;
  MyListStoreDerivedModel *Model;
  wxMyListView *View;
  ZoadObject *Object;
};

// GetListEntryCount of the control, whose kind the context knows already.
int EntryCount(ListContext &c) {
  if (c.Box) return (int)c.Box->GetCount();
  if (c.Data) return (int)c.Model->ShownRows();
  return c.View->GetItemCount();
}

// Shared position rule: -2 the last row, -1 the active row; then in range or
// -1 (do nothing).
int ResolvePosition(ListContext &c, intptr_t position) {
  int count = EntryCount(c);
  if (position == POS_LAST) position = count - 1;
  else if (position == POS_ACTIVE) position = GetListActiveRow(c.Control);
  return position >= 0 && position < count ? (int)position : -1;
}

// The second position of Exchange and Move, relative to the first.
int ResolveSecond(ListContext &c, int first, intptr_t position) {
  int count = EntryCount(c);
  if (position == POS_PREVIOUS) position = first - 1;
  else if (position == POS_NEXT) position = first + 1;
  else if (position == POS_LAST) position = count - 1;
  else if (position == POS_ACTIVE) position = GetListActiveRow(c.Control);
  return position >= 0 && position < count && position != first ? (int)position : -1;
}

bool HasSorting(ListContext &c) { return c.Data && c.Data->GetSortingColumn(); }

void SuppressValueChange(ListContext &c) {
  if (c.Object)
    if (NotifyRecord *r = FindNotification(c.Object, TAG_ValueChange)) r->OneShot = 1;
}

void RefreshWidthsUnlessFrozen(ListContext &c) {
  wxWindow *w = c.Data ? c.Data : dynamic_cast<wxWindow *>(c.Control);
  if (!w || w->IsFrozen() || !c.Object) return;
  // The report list fits its columns once for all the rows that come in
  // before the event loop turns again.
  if (c.View) c.View->RequestFit();
  else if (c.Data) RefreshListColumnWidths(c.Object, c.Data, c.Model);
  else RefreshColumnWidths(c.Object);
}

void FireActive(ListContext &c) { FireNotify(c.Control, TAG_Listview_Active, nullptr); }

// The host string of entries[i], "" past the end of the array.
const char *Entry(char **entries, int i, bool &ended) {
  if (ended || !entries || !entries[i]) {
    ended = true;
    return "";
  }
  return entries[i];
}

// One data-view row's values from the host strings, one per model column,
// and the host image numbers of its icon cells: iconValues holds one per
// column (-1 none) when a cell has one, and stays empty when none has.
void BuildRowValues(ListContext &c, char **entries, wxVector<wxVariant> &values,
                    std::vector<int> &iconValues) {
  size_t columns = c.Model->m_cols.size();
  values.resize(columns);
  iconValues.clear();
  bool ended = false;
  ZoadObject *col = c.Object ? c.Object->FirstChild : nullptr;
  for (size_t i = 0; i < columns; i++) {
    if (!IsColumnObject(col)) col = nullptr;
    const char *text = Entry(entries, (int)i, ended);
    int value = -1;
    if (col) MakeListCellValue(&values[i], ListColumnKind(col->CreationTags), text, &value);
    // The store's column type decides when a record is missing.
    else if (c.Model->m_cols[i] == "bool") values[i] = wxVariant(false);
    else MakeListCellValue(&values[i], LIST_CELL_TEXT, text, nullptr);
    if (value != -1) {
      if (iconValues.empty()) iconValues.assign(columns, -1);
      iconValues[i] = value;
    }
    if (col) col = col->Next;
  }
}

// The host image number of column column among a row's from BuildRowValues.
int IconValueAt(const std::vector<int> &iconValues, size_t column) {
  return column < iconValues.size() ? iconValues[column] : -1;
}

void StoreIconValues(ListContext &c, unsigned row, const std::vector<int> &iconValues) {
  if (iconValues.empty()) return;
  wxDataViewItem item = c.Model->GetItem(row);
  for (size_t i = 0; i < iconValues.size(); i++)
    if (iconValues[i] != -1) c.Model->SetIconValue(item, (int)i, iconValues[i]);
}

// The report list's texts, images and values of one entry.
void SplitEntry(ListContext &c, char **entries, std::vector<wxString> &texts, std::vector<int> &images,
                std::vector<int> &values) {
  int columns = c.View->GetColumnCount();
  texts.resize((size_t)columns);
  images.assign((size_t)columns, -1);
  values.assign((size_t)columns, -1);
  bool ended = false;
  for (int i = 0; i < columns; i++) {
    const char *text = Entry(entries, i, ended);
    ParseInlineImage(c.View, &text, &images[(size_t)i], nullptr, &values[(size_t)i]);
    texts[(size_t)i] = HostStringToWx(text);
  }
}

// ---------------------------------------------------------------- methods

void Clear(ListContext &c) {
  int active = GetListActiveRow(c.Control);
  if (c.Box) {
    c.Box->Clear();
  } else if (c.Data) {
    bool sorted = HasSorting(c);
    c.Model->ClearRows();
    c.Model->IconValuesClear();
    if (sorted) c.Model->ClearRowOrder();
  } else {
    c.View->ClearRows();
  }
  if (active != -1) FireActive(c);
}

void Exchange(ListContext &c, intptr_t pa, intptr_t pb) {
  int a = ResolvePosition(c, pa);
  if (a < 0) return;
  int b = ResolveSecond(c, a, pb);
  if (b < 0) return;
  if (c.Box) {
    wxString sa = c.Box->GetString((unsigned)a), sb = c.Box->GetString((unsigned)b);
    c.Box->SetString((unsigned)a, sb);
    c.Box->SetString((unsigned)b, sa);
  } else if (c.Data) {
    int sa = SortedToStoreRow(c.Control, a), sb = SortedToStoreRow(c.Control, b);
    if (sa < 0 || sb < 0) return;
    unsigned columns = (unsigned)c.Model->m_cols.size();
    wxDataViewItem ia = c.Model->GetItem((unsigned)sa), ib = c.Model->GetItem((unsigned)sb);
    for (unsigned l = 0; l < columns; l++) {
      wxVariant va, vb;
      c.Data->GetValue(va, (unsigned)sa, l);
      c.Data->GetValue(vb, (unsigned)sb, l);
      int ka = c.Model->GetIconValue(ia, (int)l), kb = c.Model->GetIconValue(ib, (int)l);
      SuppressValueChange(c);
      c.Model->SetCell((unsigned)sa, l, vb);
      SuppressValueChange(c);
      c.Model->SetCell((unsigned)sb, l, va);
      c.Model->SetIconValue(ia, (int)l, kb);
      c.Model->SetIconValue(ib, (int)l, ka);
    }
  } else {
    c.View->ExchangeRows(a, b);
  }
}

intptr_t GetEntry(ListContext &c, intptr_t position, intptr_t icons, intptr_t *slot) {
  if (!slot) return 0;
  *slot = 0;
  int count = EntryCount(c);
  if (position == POS_ACTIVE) position = GetListActiveRow(c.Control);
  if (position < 0 || position >= count || !c.Object) return 0;
  int row = (int)position;
  int store = c.Data ? SortedToStoreRow(c.Control, row) : row;
  if (store < 0) return 0;

  // Each word: a text (converted) or an icon value.
  struct Word {
    bool IsValue;
    intptr_t Value;
    wxCharBuffer Text;
  };
  std::vector<Word> words;
  int columns = CountColumns(c.Object);
  auto addText = [&](const wxString &text) { words.push_back({false, 0, WxStringToHost(text)}); };
  for (int l = 0; l < columns; l++) {
    ZoadObject *col = GetColumnChild(c.Object, l);
    bool iconColumn = col && GetTagValue(TAG_ListviewColumn_Icon, col->CreationTags, 0);
    if (c.Box) {
      addText(l == 0 ? c.Box->GetString((unsigned)row) : wxString());
    } else if (c.Data) {
      if ((unsigned)l >= c.Model->m_cols.size()) {
        addText(wxString());
      } else if (col && GetTagValue(TAG_Checkbox, col->CreationTags, 0)) {
        addText(c.Data->GetToggleValue((unsigned)store, (unsigned)l) ? "On" : "Off");
      } else if (iconColumn) {
        wxVariant v;
        c.Data->GetValue(v, (unsigned)store, (unsigned)l);
        wxDataViewIconText it;
        if (v.GetType() == "wxDataViewIconText") it << v;
        if (icons)
          words.push_back({true, c.Model->GetIconValue(c.Model->GetItem((unsigned)store), l), wxCharBuffer()});
        addText(it.GetText());
      } else {
        addText(c.Data->GetTextValue((unsigned)store, (unsigned)l));
      }
    } else {
      const ListViewRow *r = c.View->Row(row);
      if (icons && iconColumn) words.push_back({true, c.View->GetIconValue(row, l), wxCharBuffer()});
      addText(r->Text((size_t)l));
    }
  }

  // Layout: word 0 points to the array at byte 8; the array of words ends
  // with NULL; the strings follow it.
  size_t header = 8 > sizeof(char *) ? 8 : sizeof(char *);
  size_t needed = header + (words.size() + 1) * sizeof(intptr_t);
  for (Word &w : words)
    if (!w.IsValue) needed += strlen(w.Text.data() ? w.Text.data() : "") + 1;
  if (needed > (size_t)INT32_MAX) return 0;
  ZoadObject *o = c.Object;
  if (o->HostStringCapacity < 0 || (size_t)o->HostStringCapacity < needed) {
    char *fresh = (char *)HostAlloc(needed, "stringbuffer");
    if (!fresh) return 0;
    HostFree(o->HostStringBuffer);
    o->HostStringBuffer = fresh;
    o->HostStringCapacity = (int)needed;
  }
  char *buffer = o->HostStringBuffer;
  intptr_t *array = (intptr_t *)(buffer + header);
  *(intptr_t **)buffer = array;
  char *strings = (char *)(array + words.size() + 1);
  for (size_t i = 0; i < words.size(); i++) {
    if (words[i].IsValue) {
      array[i] = words[i].Value;
      continue;
    }
    const char *t = words[i].Text.data() ? words[i].Text.data() : "";
    size_t n = strlen(t) + 1;
    memcpy(strings, t, n);
    array[i] = (intptr_t)strings;
    strings += n;
  }
  array[words.size()] = 0;
  *slot = (intptr_t)buffer;
  return 0;
}

intptr_t Insert(ListContext &c, char **entries, intptr_t position) {
  // A row appended to a list box that keeps the order given moves no row and
  // needs neither the count nor the active row: the box counts its rows
  // itself when it appends.
  if (c.Box && position == POS_APPEND && !c.Box->IsSorted())
    return c.Box->Append(HostStringToWx(entries ? entries[0] : nullptr));
  int count = EntryCount(c);
  // A row that goes below all the rows of a list that keeps its rows in the
  // order given moves no row: the active row stays and need not be asked for.
  bool sorted = c.Box ? c.Box->IsSorted() : c.Data ? HasSorting(c) : c.View->SortColumn >= 0;
  bool below = position == POS_APPEND || position >= count;
  int active = below && !sorted ? -1 : GetListActiveRow(c.Control);
  int p;
  if (position == POS_ACTIVE) p = active < 0 ? 0 : active;
  else if (position == POS_APPEND) p = count;
  else if (position < 0) p = 0;
  else p = position > count ? count : (int)position;

  if (c.Box) {
    wxString text = HostStringToWx(entries ? entries[0] : nullptr);
    // Appending spares the box the search for the place of the new row.
    if (c.Box->IsSorted() || p == count) p = c.Box->Append(text);
    else c.Box->Insert(text, (unsigned)p);
  } else if (c.Data) {
    wxVector<wxVariant> values;
    std::vector<int> iconValues;
    BuildRowValues(c, entries, values, iconValues);
    unsigned store = sorted ? (unsigned)count : (unsigned)p;
    c.Model->AddRow(store, values);
    StoreIconValues(c, store, iconValues);
    if (sorted) {
      wxDataViewColumn *col = c.Data->GetSortingColumn();
      int column = (int)col->GetModelColumn();
      p = FindSortedPosition(c.Model, (int)store, column, col->IsSortOrderAscending());
    }
    c.Model->ShowNewRow((unsigned)p);
    RefreshWidthsUnlessFrozen(c);
  } else {
    std::vector<wxString> texts;
    std::vector<int> images, values;
    SplitEntry(c, entries, texts, images, values);
    c.View->InsertRow(&p, texts, images, values, CompareNotification(c.Control));
    c.View->SetItemCount(count + 1);
    if (active >= 0 && active >= p) {
      active++;
      SelectListRow(c.Control, active);
    }
    c.View->RefreshItems(p, count);
    RefreshWidthsUnlessFrozen(c);
  }
  // The list box and the data view move their selection with the entry: a
  // row inserted before it gives the entry a new number, which is reported.
  // A new row is never selected by coming in: with no active row before
  // there is none after.
  if (active != -1 && GetListActiveRow(c.Control) != active) FireActive(c);
  return p;
}

void Move(ListContext &c, intptr_t pfrom, intptr_t pto) {
  int active = GetListActiveRow(c.Control);
  int from = ResolvePosition(c, pfrom);
  if (from < 0) return;
  int to = ResolveSecond(c, from, pto);
  if (to < 0) return;
  if (c.Box) {
    wxString text = c.Box->GetString((unsigned)from);
    c.Box->Delete((unsigned)from);
    c.Box->Insert(text, (unsigned)to);
  } else if (c.Data) {
    int sf = SortedToStoreRow(c.Control, from), st = SortedToStoreRow(c.Control, to);
    if (sf < 0 || st < 0) return;
    unsigned columns = (unsigned)c.Model->m_cols.size();
    wxVector<wxVariant> values(columns);
    std::vector<int> iconValues(columns, -1);
    wxDataViewItem old = c.Model->GetItem((unsigned)sf);
    for (unsigned l = 0; l < columns; l++) {
      c.Data->GetValue(values[l], (unsigned)sf, l);
      iconValues[l] = c.Model->GetIconValue(old, (int)l);
    }
    c.Model->ForgetIconValues(old);
    c.Model->RemoveRow((unsigned)sf, (unsigned)from);
    c.Model->AddRow((unsigned)st, values);
    StoreIconValues(c, (unsigned)st, iconValues);
    c.Model->ShowNewRow((unsigned)to);
  } else {
    c.View->MoveRow(from, to);
  }
  if (active == from) SelectListRow(c.Control, from);
  else if (active == to) SelectListRow(c.Control, to);
}

void GetSelection(ListContext &c, intptr_t *word) {
  if (!word) return;
  intptr_t current = *word;
  int next = -1;
  if (c.Box) {
    wxArrayInt sel;
    c.Box->GetSelections(sel);
    if (current == -1) {
      next = sel.empty() ? -1 : sel[0];
    } else {
      for (size_t i = 0; i < sel.size(); i++)
        if (sel[i] == current) {
          next = i + 1 < sel.size() ? sel[i + 1] : -1;
          break;
        }
    }
  } else if (c.Data) {
    wxDataViewItemArray items;
    c.Data->GetSelections(items);
    std::vector<int> rows;
    for (const wxDataViewItem &it : items)
      if (it.IsOk()) rows.push_back((int)c.Model->GetRow(it));
    if (current == -1) {
      next = rows.empty() ? -1 : rows[0];
    } else {
      int store = SortedToStoreRow(c.Control, (int)current);
      for (size_t i = 0; i < rows.size(); i++)
        if (rows[i] == store) {
          next = i + 1 < rows.size() ? rows[i + 1] : -1;
          break;
        }
    }
    if (next != -1) next = StoreToSortedRow(c.Control, next);
  } else {
    next = (int)c.View->GetNextItem((long)current, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  }
  *word = next;
}

void Remove(ListContext &c, intptr_t pos) {
  int active = GetListActiveRow(c.Control);
  int count = EntryCount(c);
  int position = ResolvePosition(c, pos);
  if (position < 0) return;
  // The data view's own selection events of the removal are not reported:
  // Remove reports the active row itself, once.
  NotifyRecord *quiet = c.Data && c.Object ? FindNotification(c.Object, TAG_Listview_Active) : nullptr;
  intptr_t wasDisabled = quiet ? quiet->Disabled : 0;
  if (quiet) quiet->Disabled = 1;
  if (c.Box) {
    c.Box->Delete((unsigned)position);
  } else if (c.Data) {
    int store = position;
    if (HasSorting(c)) {
      store = SortedToStoreRow(c.Control, position);
      c.Model->RemovePosition(position);
    }
    if (store < 0) {
      if (quiet) quiet->Disabled = wasDisabled;
      return;
    }
    c.Model->ForgetIconValues(c.Model->GetItem((unsigned)store));
    c.Model->RemoveRow((unsigned)store, (unsigned)position);
  } else {
    c.View->RemoveRow(position);
  }
  bool plain = c.Box || c.Data;
  bool fire = false;
  if (count == 1) {
    fire = active != -1;
  } else if (position == active) {
    bool last = position == count - 1;
    if (plain || last) SelectListRow(c.Control, last ? position - 1 : position);
    fire = plain || !last;
  } else if (position < active) {
    SelectListRow(c.Control, active - 1);
    fire = plain;
  }
  if (quiet) quiet->Disabled = wasDisabled;
  if (fire) FireActive(c);
}

void SelectRowState(ListContext &c, int row, bool on) {
  if (c.Box) {
    c.Box->SetSelection(row, on);
  } else if (c.Data) {
    int store = SortedToStoreRow(c.Control, row);
    if (store < 0) return;
    wxDataViewItem item = c.Model->GetItem((unsigned)store);
    if (on) c.Data->Select(item);
    else c.Data->Unselect(item);
  } else {
    c.View->SetItemState(row, on ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
  }
}

bool IsRowSelected(ListContext &c, int row) {
  if (c.Box) return c.Box->IsSelected(row);
  if (c.Data) {
    int store = SortedToStoreRow(c.Control, row);
    return store >= 0 && c.Data->IsSelected(c.Model->GetItem((unsigned)store));
  }
  return c.View->GetItemState(row, wxLIST_STATE_SELECTED) != 0;
}

void Select(ListContext &c, intptr_t position, intptr_t mode, intptr_t *slot) {
  if (position == SELECT_ALL) {
    if (mode != SELECT_OFF && mode != SELECT_ON) return;
    wxWindow *w = dynamic_cast<wxWindow *>(c.Control);
    w->Freeze();
    if (c.Box) {
      if (mode == SELECT_OFF) {
        wxArrayInt sel;
        c.Box->GetSelections(sel);
        for (int r : sel) c.Box->SetSelection(r, false);
      } else {
        for (unsigned r = 0; r < c.Box->GetCount(); r++) c.Box->SetSelection((int)r);
      }
    } else if (c.Data) {
      if (mode == SELECT_OFF) {
        c.Data->UnselectAll();
      } else if (c.Data->HasFlag(wxDV_MULTIPLE)) {
        c.Data->SelectAll();
      } else {
        // A single-selection view holds one selected row (GTK refuses to
        // select them all): the last, where a list box or report list that
        // selects every row in turn ends up.
        int count = EntryCount(c);
        if (count > 0) SelectRowState(c, count - 1, true);
      }
    } else if (mode == SELECT_OFF) {
      long item = -1;
      while ((item = c.View->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1)
        c.View->SetItemState(item, 0, wxLIST_STATE_SELECTED);
    } else {
      int n = c.View->GetItemCount();
      for (int r = 0; r < n; r++) c.View->SetItemState(r, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    w->Thaw();
    return;
  }
  if (position == POS_ACTIVE) position = GetListActiveRow(c.Control);
  if (position < 0 || position >= EntryCount(c)) return;
  int row = (int)position;
  switch (mode) {
    case SELECT_ON: SelectRowState(c, row, true); break;
    case SELECT_OFF: SelectRowState(c, row, false); break;
    case SELECT_TOGGLE: SelectRowState(c, row, !IsRowSelected(c, row)); break;
    case SELECT_ASK:
      if (slot) *slot = IsRowSelected(c, row) ? 1 : 0;
      break;
    default: break;
  }
}

void Rename(ListContext &c, char **entries, intptr_t pos) {
  int count = EntryCount(c);
  if (pos == POS_ACTIVE) pos = GetListActiveRow(c.Control);
  if (pos < 0 || pos >= count) return;
  int position = (int)pos;
  if (c.Box) {
    c.Box->SetString((unsigned)position, HostStringToWx(entries ? entries[0] : nullptr));
  } else if (c.Data) {
    int store = SortedToStoreRow(c.Control, position);
    if (store < 0) return;
    wxVector<wxVariant> values;
    std::vector<int> iconValues;
    BuildRowValues(c, entries, values, iconValues);
    wxDataViewItem item = c.Model->GetItem((unsigned)store);
    for (unsigned l = 0; l < values.size(); l++) {
      QuietNotification quiet(c.Object, TAG_ValueChange);
      c.Model->SetCell((unsigned)store, l, values[l]);
      c.Model->SetIconValue(item, (int)l, IconValueAt(iconValues, l));
    }
    // A changed cell is only redrawn; a changed row is measured again, so
    // that the columns fitted to their cells take the new texts in. The
    // control reports the changed row as a changed value too.
    {
      QuietNotification quiet(c.Object, TAG_ValueChange);
      c.Model->ItemChanged(item);
    }
    if (HasSorting(c)) ReorderDataView(c.Data, c.Model);
    RefreshWidthsUnlessFrozen(c);
  } else {
    std::vector<wxString> texts;
    std::vector<int> images, values;
    SplitEntry(c, entries, texts, images, values);
    c.View->SetRow(position, texts, images, values);
    c.View->RefreshItem(position);
    RefreshWidthsUnlessFrozen(c);
  }
}

intptr_t CellMethod(ListContext &c, uint32_t id, intptr_t row, intptr_t column, intptr_t arg) {
  if (!c.Data) return 0;
  if (row < 0 || row >= EntryCount(c)) return 0;
  ZoadObject *col = GetColumnChild(c.Object, (int)column);
  if (!col || column < 0 || column >= (intptr_t)c.Model->m_cols.size()) return 0;
  if (id != MID_ListEdit && !GetTagValue(TAG_Checkbox, col->CreationTags, 0)) return 0;
  int store = SortedToStoreRow(c.Control, (int)row);
  int b = (int)(column & 0xff);
  uintptr_t bit = b < 32 ? (uintptr_t)1 << b : 0;
  switch (id) {
    case MID_ListSetState:
      if (store < 0) return 0;
      SuppressValueChange(c);
      c.Model->SetCell((unsigned)store, (unsigned)column, wxVariant(arg != 0));
      return 0;
    case MID_ListGetState:
      return store >= 0 && c.Data->GetToggleValue((unsigned)store, (unsigned)column) ? 1 : 0;
    case MID_ListEdit:
      StartCellEditing(c.Data, store < 0 ? wxDataViewItem() : c.Model->GetItem((unsigned)store),
                       c.Data->GetColumn((unsigned)column));
      return 0;
    case MID_ListSetDisabled: {
      if (store < 0 || !bit) return 0;
      wxDataViewItem item = c.Model->GetItem((unsigned)store);
      uintptr_t mask = c.Model->GetItemData(item);
      mask = arg ? (mask | bit) : (mask & ~bit);
      c.Model->SetItemData(item, mask);
      SuppressValueChange(c);
      c.Model->ValueChanged(item, (unsigned)column);
      return 0;
    }
    case MID_ListGetDisabled:
      if (store < 0 || !bit) return 0;
      return (c.Model->GetItemData(c.Model->GetItem((unsigned)store)) & bit) ? 1 : 0;
    default:
      return 0;
  }
}

void InsertColumn(ListContext &c, intptr_t n, ZoadObject *column) {
  ForgetColumnFits();
  if (c.Box || !column) return;
  if (c.Object && !column->Parent) column->Parent = c.Object;
  int titles = c.Object ? GetTagValue(TAG_ListTitles, c.Object->CreationTags, 0) != 0 : 0;
  AddListColumn(c.Control, (int)n, column, titles);
}

void RemoveColumn(ListContext &c, intptr_t n) {
  // The column records were renumbered already, whatever happens here.
  ForgetColumnFits();
  if (c.Box) return;
  if (c.Data) {
    unsigned count = c.Data->GetColumnCount();
    if (n < 0 || (unsigned)n >= count) return;
    wxDataViewColumn *col = c.Data->GetColumn((unsigned)n);
    if (col == c.Data->GetSortingColumn()) {
      // The control would go on naming the deleted column as its sorting
      // column. The list keeps no sort column; its rows stay as shown.
      c.Model->StoreShownOrder();
      col->UnsetAsSortKey();
    }
    // An editor open in the column would end after the column is gone,
    // and the control would look for a column it no longer has.
    CancelGtkEditingIn(col);
    c.Data->DeleteColumn(col);
    if (count > 1) {
      RefreshColumnNumbers(c.Data);
    } else {
      c.Model->ClearRows();
      c.Model->IconValuesClear();
      c.Model->ClearRowOrder();
    }
    c.Model->RemoveColumn((int)n);
  } else {
    if (n < 0 || n >= c.View->GetColumnCount()) return;
    c.View->DeleteColumn((int)n);
    c.View->RemoveColumnCells((int)n);
    if (c.View->GetColumnCount() == 0) c.View->ClearRows();
  }
}

}  // namespace

int IsListRealisation(void *control) {
  wxObject *o = (wxObject *)control;
  if (!o) return 0;
  if (KindCast<wxMyListView>(o) || KindCast<wxListBox>(o)) return 1;
  wxDataViewListCtrl *dv = KindCast<wxDataViewListCtrl>(o);
  return dv && ListModelOf(dv) != nullptr;
}

int IsListControl(void *control) {
  wxObject *o = (wxObject *)control;
  if (!o) return 0;
  if (KindCast<wxMyListView>(o)) return 1;
  if (wxDataViewListCtrl *dv = KindCast<wxDataViewListCtrl>(o)) return ListModelOf(dv) != nullptr;
  if (KindCast<wxListBox>(o)) {
    ZoadObject *object = FindObjectByWidget(o);
    return object && object->ClassIndex == ClassListview;
  }
  return 0;
}

int ListMethod(void *control, intptr_t *message, intptr_t *result) {
  if (result) *result = 0;
  if (!IsListControl(control)) return 0;
  return ListviewMethod(FindObjectByWidget(control), control, message, result, nullptr);
}

int ListviewMethod(ZoadObject *record, void *control, intptr_t *message, intptr_t *result, int *) {
  if (result) *result = 0;
  if (!control || !message) return 0;
  // The id first: targets of other methods need not be wx objects at all.
  switch ((uint32_t)message[0]) {
    case MID_ListClear: case MID_ListExchange: case MID_ListGetEntry: case MID_ListInsert:
    case MID_ListJump: case MID_ListMove: case MID_ListGetSelection: case MID_ListRemove:
    case MID_ListSelect: case MID_ListSort: case MID_ListRename: case MID_ListSetState:
    case MID_ListGetState: case MID_ListEdit: case MID_ListSetDisabled: case MID_ListGetDisabled:
    case MID_ListInsertColumn: case MID_ListRemoveColumn:
      break;
    default:
      return 0;
  }
  // The list's realisation: the record is a Listview's.
  ListContext c;
  c.Control = (wxObject *)control;
  c.Box = KindCast<wxListBox>(c.Control);
  c.Data = c.Box ? nullptr : KindCast<wxDataViewListCtrl>(c.Control);
  c.Model = c.Data ? ListModelOf(c.Data) : nullptr;
  c.View = c.Box || c.Data ? nullptr : KindCast<wxMyListView>(c.Control);
  if (c.Data ? !c.Model : !c.Box && !c.View) return 0;
  c.Object = record;
  intptr_t r = 0;
  switch ((uint32_t)message[0]) {
    case MID_ListClear: Clear(c); break;
    case MID_ListExchange: Exchange(c, message[1], message[2]); break;
    case MID_ListGetEntry: r = GetEntry(c, message[1], message[2], (intptr_t *)message[3]); break;
    case MID_ListInsert: r = Insert(c, (char **)message[1], message[2]); break;
    case MID_ListJump: {
      int p = ResolvePosition(c, message[1]);
      if (p >= 0) EnsureListRowVisible(c.Control, p);
      break;
    }
    case MID_ListMove: Move(c, message[1], message[2]); break;
    case MID_ListGetSelection: GetSelection(c, (intptr_t *)message[1]); break;
    case MID_ListRemove: Remove(c, message[1]); break;
    case MID_ListSelect: Select(c, message[1], message[2], (intptr_t *)message[3]); break;
    case MID_ListSort: ResortList(c.Control); break;
    case MID_ListRename: Rename(c, (char **)message[1], message[2]); break;
    case MID_ListSetState:
    case MID_ListGetState:
    case MID_ListEdit:
    case MID_ListSetDisabled:
    case MID_ListGetDisabled:
      r = CellMethod(c, (uint32_t)message[0], message[1], message[2], message[3]);
      break;
    case MID_ListInsertColumn: InsertColumn(c, message[1], (ZoadObject *)message[2]); break;
    case MID_ListRemoveColumn: RemoveColumn(c, message[1]); break;
    default: return 0;
  }
  if (result) *result = r;
  return 1;
}
