// The image-list registry: which index each cached bitmap got in each
// control's image list, or which icon a data view shows for it; the
// converter from host pixels to bitmaps; and the reader of the inline image
// code that list and data-view texts carry.
//
// Inline image code
// -----------------
// A text that begins with an image carries it as
//
//     ESC 'A' '[' HANDLE [ ',' VALUE ] ']' SEPARATOR text...
//
// HANDLE is the bitmap's image handle in hexadecimal (the core writes it as
// eight lower-case digits, "\33A[%08x"); VALUE is the host image number in
// decimal (optional sign); SEPARATOR is any one character (a blank). The
// handle is never an address: it is a 32-bit number, slot + 1 in its low
// 20 bits and the slot's generation (1 to 4095) in its high 12 bits, handed
// out by BitmapFromHost and looked up in the handle table before use. A
// handle whose slot is free or whose generation is stale (the bitmap was
// deleted), a handle of more than eight digits, and a code with anything
// else before its "]" show no image; nothing is dereferenced for them.
//
// The code ends at the first "]"; one separator after it is skipped. A code
// without "]" runs to the end of the text (the remaining text is empty and
// no image is shown); a "]" at the very end leaves the empty text. The
// reader never steps past the terminating NUL.
//
// Removing an image from a list
// -----------------------------
// Controls keep the image index each of their cells was given. So that no
// cell ever names a shifted or missing image, a freed image is not removed
// from an image list: its slot is overwritten with a transparent image of
// the list's size and never handed out again. Cells of the freed image show
// nothing; every other cell keeps its index and its picture.
#pragma once
#include <stdint.h>
#include "velkara/backend.h"

class wxBitmap;
class wxIcon;
class wxImageList;
class wxListCtrl;
class wxTreeCtrl;
class wxBookCtrlBase;

// One registry entry, in host memory ("lvi").
struct ImageUse {
  ImageUse *Next;
  wxImageList *ImageList;  // NULL for a data-view entry
  wxBitmap *Bitmap;        // the image cache's bitmap
  wxIcon *Icon;            // data-view entries only; owned
  int Index;               // index in ImageList (0 for data-view entries)
  int Value;               // host image number of the first use, -1 none
};

// Head of the registry (entries in order of first use).
extern ImageUse *ImageRegistry;

// The entry of bitmap in the image list of the one control given (list
// control: small image list; tree: normal image list; book: its image list),
// made on first use; all controls NULL means a data-view icon. A control
// without an image list gets one sized after this bitmap and owns it; images
// of other sizes are scaled to the list's size. Outputs are optional; they are
// untouched when the bitmap is invalid or memory runs out.
void GetImageIndex(wxListCtrl *list, wxTreeCtrl *tree, wxBookCtrlBase *book, wxBitmap *bitmap,
                   int *index, wxIcon **icon, int value);

// Sets *index = -1, *icon = NULL, *value = -1; when *text begins with an
// inline image code, registers its bitmap with the list control (or as a
// data-view icon when list is NULL), stores the value and moves *text past
// the code and its separator.
void ParseInlineImage(wxListCtrl *list, const char **text, int *index, wxIcon **icon, int *value);

// The bitmap of a live image handle, NULL for any other number.
wxBitmap *BitmapFromImageHandle(uint32_t handle);

// UnregisterImages, ReplaceImage, FreeImageRegistry, DeleteBitmap,
// BitmapFromHost and ImageHandleOf are the core's entry points, declared in
// velkara/backend.h.
