// The image cache: host brushes and icons turned into backend bitmaps.
#pragma once
#include <stdint.h>

// 0 when image number of type (0 brush, 1 icon, other types pass) exists,
// else the brush or icon graphics-data message with the number.
int CheckImageExists(int number, int type);

// Loads (or finds) image number of type into the cache and gives the handle
// by which an inline image code names the cached bitmap; the image list
// registry checks that handle before it uses it. 0 or an error code.
int ObtainImageHandle(int number, int type, int scale, uint32_t *handle);
