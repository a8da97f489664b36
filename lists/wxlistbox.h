// The list box realisation of a list: wxMyListBox, with the sorted form's
// own row order and the row store parted from its view during many
// insertions (see listbox.cpp and gtktreeview.cpp).
#pragma once
#include <stdint.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <wx/listbox.h>

#include "chunked.h"

// The list box. Its sorted form keeps its rows in order itself: the control
// underneath is unsorted, every row's sort key is kept in row order, and a new
// row goes where a binary search over those keys puts it, so an insert
// neither reads rows back from the control nor has the toolkit move rows
// after it. The keys and the places are those of the toolkit's own sorted
// list box (case-folded collation keys, a new row before the rows whose key
// equals its own).
//
// Many rows inserted in one turn of the event loop go into the row store
// while the tree view is parted from it: the view then neither places nor
// counts each new row, and takes the whole store back at the start of the
// next turn (before any input, drawing or layout of that turn) or as soon as
// something needs it. The box parts them only when the view holds nothing to
// lose: never on screen yet (a view on screen keeps the row it shows at its
// top as rows go in above it, and answers from its measured rows), no row
// selected, no cursor row, scrolled to the top, no scroll asked for. While parted, nothing is selected, so the selection reads answer
// without the view; and the sorted form's new rows wait beside the store
// (their keys already in place) and go into it in row order when the view
// takes it back or a row is read, which touches the store's rows one after
// the other instead of at scattered places.
class wxMyListBox : public wxListBox {
 public:
  wxMyListBox(wxWindow *parent, const wxSize &size, long style, bool sorted);
  ~wxMyListBox() override;

  bool IsSorted() const override { return Sorted; }
  unsigned int GetCount() const override;
  wxString GetString(unsigned int n) const override;
  // A renamed row of a sorted box moves to the place of its new key.
  void SetString(unsigned int n, const wxString &s) override;
  int FindString(const wxString &s, bool caseSensitive = false) const override;

  bool IsSelected(int n) const override;
  int GetSelection() const override;
  int GetSelections(wxArrayInt &selections) const override;
  void EnsureVisible(int n) override;
  int GetTopItem() const override;
  int GetCountPerPage() const override;

  // Gives the view its rows back if they were parted (see above).
  void JoinView() const;
  // JoinView, and a view on screen measures the rows that came in and puts
  // the row it keeps at its top back there, as it will when the loop turns:
  // what it answers then does not depend on when the rows came in.
  void BringViewUpToDate() const;
  bool ViewParted() const { return Parted; }

  // Key comparisons made placing rows, and the times the view was parted
  // from its rows, for tests.
  size_t Comparisons = 0;
  size_t Partings = 0;

  // A row's sort key: its first 16 bytes in two words compared as unsigned
  // numbers (the bytes' order), the whole key kept aside only when longer,
  // so that most comparisons read no other memory and the keys move as
  // plain bytes.
  struct Key {
    uint64_t Head[2];
    std::string *Long;  // the whole key, when longer than 16 bytes
    uint32_t Waiting;   // 1 + the index of the row's text among Waiting, or 0
  };

 protected:
  int DoInsertItems(const wxArrayStringsAdapter &items, unsigned int pos, void **clientData,
                    wxClientDataType type) override;
  void DoDeleteOneItem(unsigned int n) override;
  void DoClear() override;
  wxSize DoGetBestSize() const override;
  void DoSetSelection(int n, bool select) override;
  void DoSetFirstItem(int n) override;
  int DoListHitTest(const wxPoint &point) const override;
  void DoSetItemClientData(unsigned int n, void *clientData) override;
  void *DoGetItemClientData(unsigned int n) const override;

 private:
  // Where a row with this key goes among the rows' keys (the first row whose
  // key is not smaller), leaving out row skip.
  unsigned Place(const Key &key, size_t skip);
  // Counts an insertion of this turn, and parts the view from its rows when
  // this turn's insertions are many and the view holds nothing to lose.
  void CountInsertion();
  // Puts the rows that wait into the store, in row order.
  void StoreWaitingRows() const;
  void DropKeys();
  void SetViewModel(void *model) const;
  static int EndOfTurn(void *box);
  // Going: stops watching for the end of the turn, and gives a parted view
  // its rows back.
  void EndTurnWatch();

  bool Sorted;
  ChunkedVector<Key> Keys;  // the sort key of every row, in row order
  mutable std::vector<wxString> Waiting;  // texts of new rows not yet in the store
  mutable bool Parted = false;
  bool ScrollAsked = false;         // a first row or a row to show was asked for
  size_t TurnInsertions = 0;        // rows inserted since this turn began
  mutable unsigned TurnSource = 0;  // the main loop source that ends the turn
};

// The key a sorted list box orders a text by.
std::string ListBoxSortKey(const wxString &text);
