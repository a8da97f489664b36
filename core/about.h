// The About box data: the two logos as PNG files and the styled about text.
#pragma once

enum { ABOUT_LOGO_LARGE_SIZE = 139285, ABOUT_LOGO_SMALL_SIZE = 61487 };
// 640 x 406, used from a GUI scale of 2 up; 320 x 203 below.
extern const unsigned char AboutLogoLarge[ABOUT_LOGO_LARGE_SIZE];
extern const unsigned char AboutLogoSmall[ABOUT_LOGO_SMALL_SIZE];
// The about text in styled-text codes (2043 bytes).
extern const char AboutText[];
