// What rows and notifications cost in blocks of memory: a report list row
// and a data-view row keep one block for all their cells (besides the row
// itself), whatever their columns, and a notification's message table is made once at its size
// instead of growing while the plug-in fills it.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <stdlib.h>

#include <new>
#include <string>
#include <vector>

#include <wx/dataview.h>
#include <wx/slider.h>

#include "cvhost.h"
#include "scripttest.h"
#include "velkara/backend.h"
#include "velkara/methods.h"
#include "velkara/object.h"

// Every block made with new in this program is counted while Counting. The
// replacements pair malloc with free themselves.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
bool Counting = false;
long LiveBlocks = 0;
}  // namespace

void *operator new(size_t size) {
  void *p = malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  if (Counting) LiveBlocks++;
  return p;
}
void operator delete(void *p) noexcept {
  if (p && Counting) LiveBlocks--;
  free(p);
}
void operator delete(void *p, size_t) noexcept { operator delete(p); }

namespace {

// Rows of short texts (kept inside the string itself) inserted at the
// bottom of a list of columns columns, some with an image, realised as a
// report list or (dataView) as a data view, whose last column is then a
// check box when there are three or more: the blocks each row keeps, the
// list's own row table included.
class KeptBlocks : public ScriptTest {
 protected:
  static double BlocksPerRow(int columns, bool images, bool sorted, bool dataView = false);
};

double KeptBlocks::BlocksPerRow(int columns, bool images, bool sorted, bool dataView) {
  std::string xml = "<application><window id='w' open='false'><vgroup><listview id='l'";
  xml += dataView ? " forcemode='dataview'>" : ">";
  for (int c = 0; c < columns; c++)
    xml += images && c == 0                             ? "<column icon='true'/>"
           : sorted && c == 0                           ? "<column sortable='true'/>"
           : dataView && columns >= 3 && c == columns - 1 ? "<column checkbox='true'/>"
                                                          : "<column/>";
  xml += "</listview></vgroup></window></application>";
  Create(xml);
  void *control = Object("l")->BackendObject;
  EXPECT_EQ(dynamic_cast<wxDataViewListCtrl *>((wxObject *)control) != nullptr, dataView);
  const int rows = 2000;
  std::vector<uint32_t> pixels(4 * 4, 0xff336699u);
  void *bitmap = images ? BitmapFromHost(pixels.data(), 4, 4) : nullptr;
  char image[64];
  snprintf(image, sizeof(image), "\033A[%08x,7] ab", bitmap ? (unsigned)ImageHandleOf(bitmap) : 0u);
  char *entries[9] = {};
  // Sorted rows get texts that sort apart.
  char sortText[16];
  for (int c = 0; c < columns; c++) entries[c] = bitmap && c == 0 ? image : (char *)"ab";
  LiveBlocks = 0;
  Counting = true;
  for (int r = 0; r < rows; r++) {
    if (sorted) {
      snprintf(sortText, sizeof(sortText), "%03d", (r * 7919) % 1000);
      entries[0] = sortText;
    }
    intptr_t message[8] = {(intptr_t)MID_ListInsert, (intptr_t)entries, -3};
    intptr_t result = 0;
    ListMethod(control, message, &result);
  }
  Counting = false;
  EXPECT_EQ(Eval("zoad.Get('l', 'Entries')"), std::to_string(rows));
  double perRow = (double)LiveBlocks / rows;
  Run("zoad.FreeApp()");
  if (bitmap) {
    UnregisterImages(nullptr, bitmap);
    DeleteBitmap(bitmap);
  }
  return perRow;
}

// The lists whose rows are counted.
struct RowCase {
  int Columns;
  bool Images, Sorted;
};
const RowCase kRowCases[] = {{1, false, false}, {2, false, false}, {5, false, false}, {3, true, false}, {2, false, true}};

TEST_F(KeptBlocks, AReportListRowKeepsOneBlockForAllItsCells) {
  for (const RowCase &c : kRowCases) {
    double perRow = BlocksPerRow(c.Columns, c.Images, c.Sorted);
    // The row, its cells' block, and a share of the list's row table; a
    // sorted row also its sort key, and a share of the table of keys.
    EXPECT_LT(perRow, c.Sorted ? 3.3 : 2.2)
        << c.Columns << " columns" << (c.Images ? ", with an image" : "") << (c.Sorted ? ", sorted" : "");
  }
}

TEST_F(KeptBlocks, ADataViewRowKeepsOneBlockForAllItsCells) {
  for (const RowCase &c : kRowCases) {
    double perRow = BlocksPerRow(c.Columns, c.Images, c.Sorted, true);
    // The row, its cells' block, and a share of the store's row table; a
    // sorted row also a share of the tables of shown rows and of keys.
    EXPECT_LT(perRow, 2.2) << c.Columns << " columns" << (c.Images ? ", with an image" : "")
                           << (c.Sorted ? ", sorted" : "");
  }
}

// The script VM's allocations through the stand-in host's allocator.
long VmAllocations = 0;
lua_Alloc HostAlloc = nullptr;
void *HostAllocUd = nullptr;
void *CountingAlloc(void *ud, void *ptr, size_t osize, size_t nsize) {
  if (nsize > osize) VmAllocations++;
  return HostAlloc(ud, ptr, osize, nsize);
}

TEST_F(KeptBlocks, ANotificationMakesItsMessageTableOnce) {
  Create(
      "<application><window id='w' open='false'><vgroup><slider id='s' max='100'/></vgroup></window>"
      "</application>");
  Run("hits = 0 corvantis.handler('Velkara', function(m) hits = hits + m.triggervalue * 0 + 1 end) "
      "zoad.Notify('s', 'Level', 1)");
  wxSlider *slider = Widget<wxSlider>("s");
  ASSERT_NE(slider, nullptr);
  lua_State *L = host->Lua();
  auto notify = [&](int value) {
    slider->SetValue(value);
    wxCommandEvent event(wxEVT_SLIDER, slider->GetId());
    event.SetEventObject(slider);
    event.SetInt(value);
    slider->ProcessWindowEvent(event);
    host->Dispatch(nullptr, CV_DISPATCH_POLL);
  };
  // The first ones make the field names and texts that stay.
  lua_gc(L, LUA_GCSTOP, 0);
  notify(10);
  notify(20);
  HostAlloc = lua_getallocf(L, &HostAllocUd);
  lua_setallocf(L, CountingAlloc, HostAllocUd);
  VmAllocations = 0;
  const int n = 50;
  for (int i = 0; i < n; i++) notify(i % 2 ? 30 : 40);
  lua_setallocf(L, HostAlloc, HostAllocUd);
  lua_gc(L, LUA_GCRESTART, 0);
  EXPECT_EQ(Eval("hits"), std::to_string(n + 2));
  // The table and its one part for the fields.
  EXPECT_LE((double)VmAllocations / n, 2.0);
  Run("corvantis.handler('Velkara', nil)");
}

}  // namespace
