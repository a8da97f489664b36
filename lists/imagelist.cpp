// The image-list registry, image handles and the host-pixel converter.
#include "imagelist.h"

#include <wx/bitmap.h>
#include <wx/bookctrl.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/treectrl.h>

#include <ctype.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include "../display/pixels.h"
#include "velkara/purefuncs.h"

ImageUse *ImageRegistry;
static ImageUse *RegistryTail;

// ---------------------------------------------------------------- handles

namespace {

// A bitmap made by BitmapFromHost: it knows its image handle.
class wxMyHostBitmap : public wxBitmap {
 public:
  uint32_t Handle = 0;
};

const int HandleSlotBits = 20;
const uint32_t HandleSlotMask = (1u << HandleSlotBits) - 1;
const uint32_t MaxHandleSlots = HandleSlotMask;  // slot + 1 must fit
const uint32_t MaxGeneration = 0xFFF;

struct HandleSlot {
  wxMyHostBitmap *Bitmap;  // NULL when free
  uint32_t Generation;     // 1 to MaxGeneration
  uint32_t NextFree;       // free list: slot + 1, 0 ends it
};

HandleSlot *Slots;
// The table only grows (to the most bitmaps alive at once) and is kept for
// the life of the plug-in: a slot's generation must outlive its bitmap so that
// the handle of a deleted bitmap never comes back for the next one at once.
uint32_t SlotCount, SlotCapacity, FreeSlots;

uint32_t AcquireHandle(wxMyHostBitmap *bitmap) {
  uint32_t slot;
  if (FreeSlots) {
    slot = FreeSlots - 1;
    FreeSlots = Slots[slot].NextFree;
  } else {
    if (SlotCount == MaxHandleSlots) return 0;
    if (SlotCount == SlotCapacity) {
      uint32_t capacity = SlotCapacity ? SlotCapacity * 2 : 64;
      if (capacity > MaxHandleSlots) capacity = MaxHandleSlots;
      HandleSlot *grown = (HandleSlot *)realloc(Slots, capacity * sizeof(HandleSlot));
      if (!grown) return 0;
      Slots = grown;
      SlotCapacity = capacity;
    }
    slot = SlotCount++;
    Slots[slot].Generation = 1;
  }
  Slots[slot].Bitmap = bitmap;
  Slots[slot].NextFree = 0;
  return (Slots[slot].Generation << HandleSlotBits) | (slot + 1);
}

void ReleaseHandle(uint32_t handle) {
  uint32_t slot = (handle & HandleSlotMask) - 1;
  if (!handle || slot >= SlotCount || !Slots[slot].Bitmap) return;
  Slots[slot].Bitmap = NULL;
  Slots[slot].Generation = Slots[slot].Generation % MaxGeneration + 1;
  Slots[slot].NextFree = FreeSlots;
  FreeSlots = slot + 1;
}

wxMyHostBitmap *AsHostBitmap(void *bitmap) {
  return bitmap ? dynamic_cast<wxMyHostBitmap *>(static_cast<wxBitmap *>(bitmap)) : NULL;
}

}  // namespace

wxBitmap *BitmapFromImageHandle(uint32_t handle) {
  uint32_t slot = (handle & HandleSlotMask) - 1;
  if (!handle || slot >= SlotCount) return NULL;
  const HandleSlot &s = Slots[slot];
  if (!s.Bitmap || s.Generation != handle >> HandleSlotBits) return NULL;
  return s.Bitmap;
}

uint32_t ImageHandleOf(void *bitmap) {
  wxMyHostBitmap *host = AsHostBitmap(bitmap);
  return host ? host->Handle : 0;
}

// ---------------------------------------------------------------- bitmaps

// Largest side of a bitmap made from host pixels (the drawing back end's
// limit for image surfaces).
static const int MaxBitmapSide = 32767;

void *BitmapFromHost(const uint32_t *pixels, int width, int height) {
  if (!pixels || width <= 0 || height <= 0 || width > MaxBitmapSide || height > MaxBitmapSide)
    return NULL;
  wxMyHostBitmap *bitmap = new wxMyHostBitmap;
  if (!bitmap->Create(width, height, 32) || !bitmap->IsOk()) {
    delete bitmap;
    return NULL;
  }
  bitmap->Handle = AcquireHandle(bitmap);
  if (!bitmap->Handle) {
    delete bitmap;
    return NULL;
  }
  BlitSource source = {};
  source.Pixels = pixels;
  source.SourceWidth = width;
  source.SourceHeight = height;
  source.Modulo = width;
  source.Format = PixelFormatBGRA;
  source.Width = width;
  source.Height = height;
  CopyPixelsToBitmap(&source, bitmap, 1);
  return bitmap;
}

void DeleteBitmap(void *bitmap) {
  if (!bitmap) return;
  // No registry entry may outlive its bitmap: a later bitmap at the same
  // address would otherwise inherit its index.
  UnregisterImages(NULL, bitmap);
  if (wxMyHostBitmap *host = AsHostBitmap(bitmap)) ReleaseHandle(host->Handle);
  delete static_cast<wxBitmap *>(bitmap);
}

// ---------------------------------------------------------------- registry

namespace {

bool UsableBitmap(const wxBitmap *bitmap) {
  return bitmap && bitmap->IsOk() && bitmap->GetWidth() > 0 && bitmap->GetHeight() > 0;
}

// wxImageList takes only bitmaps of its own size (a narrower one is refused,
// a wider one is cut into several images): scale to it.
wxBitmap FitToList(const wxBitmap &bitmap, const wxSize &size) {
  // A list made without a size takes its size from its first image.
  if (bitmap.GetSize() == size || size.x <= 0 || size.y <= 0) return bitmap;
  wxImage image = bitmap.ConvertToImage();
  image.Rescale(size.x, size.y, wxIMAGE_QUALITY_HIGH);
  return wxBitmap(image, 32);
}

// Overwrites an image list slot with a transparent image so that indexes
// stay where they are.
void BlankListImage(wxImageList *list, int index) {
  wxSize size = list->GetSize();
  if (index < 0 || index >= list->GetImageCount() || size.x <= 0 || size.y <= 0) return;
  wxImage image(size.x, size.y, true);
  image.SetAlpha();
  memset(image.GetAlpha(), 0, (size_t)size.x * size.y);
  list->Replace(index, wxBitmap(image, 32));
}

void Unlink(ImageUse *entry, ImageUse *prev) {
  if (prev)
    prev->Next = entry->Next;
  else
    ImageRegistry = entry->Next;
  if (RegistryTail == entry) RegistryTail = prev;
}

bool HasEntriesFor(wxImageList *list) {
  for (ImageUse *e = ImageRegistry; e; e = e->Next)
    if (e->ImageList == list) return true;
  return false;
}

// Drops the entries of a control's image list when the control goes, also
// when its own code forgets to: a stale entry would otherwise match a new
// list made at the same address.
void ForgetOnDestroy(wxWindow *owner, wxImageList *list) {
  owner->Bind(wxEVT_DESTROY, [owner, list](wxWindowDestroyEvent &event) {
    if (event.GetEventObject() == owner) UnregisterImages(list, NULL);
    event.Skip();
  });
}

}  // namespace

void GetImageIndex(wxListCtrl *list, wxTreeCtrl *tree, wxBookCtrlBase *book, wxBitmap *bitmap,
                   int *index, wxIcon **icon, int value) {
  if (!UsableBitmap(bitmap)) return;

  wxImageList *imageList = NULL;
  wxWindow *owner = NULL;
  if (list) {
    imageList = list->GetImageList(wxIMAGE_LIST_SMALL);
    owner = list;
  } else if (tree) {
    imageList = tree->GetImageList();
    owner = tree;
  } else if (book) {
    imageList = book->GetImageList();
    owner = book;
  }
  if (owner && !imageList) {
    int w = wxRound(bitmap->GetLogicalWidth()), h = wxRound(bitmap->GetLogicalHeight());
    if (w <= 0 || h <= 0) return;
    imageList = new wxImageList(w, h, true, 1);
    if (list)
      list->AssignImageList(imageList, wxIMAGE_LIST_SMALL);
    else if (tree)
      tree->AssignImageList(imageList);
    else
      book->AssignImageList(imageList);
  }

  ImageUse *entry = ImageRegistry;
  while (entry && !(entry->ImageList == imageList && entry->Bitmap == bitmap)) entry = entry->Next;

  if (!entry) {
    entry = (ImageUse *)HostAllocClear(sizeof(ImageUse), "lvi");
    if (!entry) return;
    entry->ImageList = imageList;
    entry->Bitmap = bitmap;
    entry->Value = value;
    if (imageList) {
      bool firstOfList = !HasEntriesFor(imageList);
      entry->Index = imageList->Add(FitToList(*bitmap, imageList->GetSize()));
      if (entry->Index < 0) {
        HostFree(entry);
        return;
      }
      if (firstOfList) ForgetOnDestroy(owner, imageList);
    } else {
      entry->Icon = new wxIcon;
      entry->Icon->CopyFromBitmap(*bitmap);
    }
    if (RegistryTail)
      RegistryTail->Next = entry;
    else
      ImageRegistry = entry;
    RegistryTail = entry;
  }

  if (index) *index = entry->Index;
  if (icon) *icon = entry->Icon;
}

void ParseInlineImage(wxListCtrl *list, const char **text, int *index, wxIcon **icon, int *value) {
  if (index) *index = -1;
  if (icon) *icon = NULL;
  if (value) *value = -1;
  if (!text || !*text) return;
  const char *p = *text;
  if (p[0] != '\033' || p[1] != 'A' || p[2] != '[') return;
  p += 3;

  // HANDLE: one to eight hexadecimal digits.
  uint32_t handle = 0;
  int digits = 0;
  bool valid = true;
  for (; isxdigit((unsigned char)*p); p++, digits++) {
    if (digits < 8) {
      char c = *p;
      handle = handle << 4 | (uint32_t)(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
  }
  if (digits == 0 || digits > 8) valid = false;

  // [',' VALUE]
  long number = -1;
  if (*p == ',') {
    p++;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    if (!isdigit((unsigned char)*p)) valid = false;
    long long n = 0;
    for (; isdigit((unsigned char)*p); p++) {
      n = n * 10 + (*p - '0');
      if (n > INT_MAX) valid = false, n = INT_MAX;
    }
    number = (long)(negative ? -n : n);
  }
  if (*p != ']') valid = false;

  // The code ends after the first "]" and one separator, never past the NUL.
  const char *end = strchr(p, ']');
  if (!end)
    end = p + strlen(p);
  else if (*++end)
    end++;
  *text = end;

  if (!valid) return;
  wxBitmap *bitmap = BitmapFromImageHandle(handle);
  if (!bitmap) return;
  if (value) *value = (int)number;
  GetImageIndex(list, NULL, NULL, bitmap, index, icon, (int)number);
}

void UnregisterImages(void *imageList, void *bitmap) {
  ImageUse *prev = NULL;
  for (ImageUse *e = ImageRegistry, *next; e; e = next) {
    next = e->Next;
    bool match = imageList ? e->ImageList == imageList : (bitmap && e->Bitmap == bitmap);
    if (!match) {
      prev = e;
      continue;
    }
    if (!imageList && e->ImageList) BlankListImage(e->ImageList, e->Index);
    delete e->Icon;
    Unlink(e, prev);
    HostFree(e);
  }
}

void ReplaceImage(void *oldBitmap, void *newBitmap) {
  if (!oldBitmap || oldBitmap == newBitmap) return;
  wxBitmap *replacement = static_cast<wxBitmap *>(newBitmap);
  if (!UsableBitmap(replacement)) {
    // Nothing to show instead: the old image goes as if it were freed.
    UnregisterImages(NULL, oldBitmap);
    return;
  }
  for (ImageUse *e = ImageRegistry; e; e = e->Next) {
    if (e->Bitmap != oldBitmap) continue;
    if (e->ImageList)
      e->ImageList->Replace(e->Index, FitToList(*replacement, e->ImageList->GetSize()));
    e->Bitmap = replacement;
    if (e->Icon) {
      delete e->Icon;
      e->Icon = new wxIcon;
      e->Icon->CopyFromBitmap(*replacement);
    }
  }
}

void FreeImageRegistry(void) {
  for (ImageUse *e = ImageRegistry, *next; e; e = next) {
    next = e->Next;
    delete e->Icon;
    HostFree(e);
  }
  ImageRegistry = RegistryTail = NULL;
}
