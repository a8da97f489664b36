// wxWidgets set-up for the image tests: a GUI wxApp started without a
// window, wx assertions failing the running test, wx logs going to stderr.
#pragma once

// Registers a GoogleTest environment that starts wxWidgets before the first
// test and cleans it up after the last. Call from a static initialiser.
bool RegisterWxImageTestEnvironment();
