// Included first into every wxWidgets source of the fuzz build: clang does
// not clone function templates for several instruction sets, so the fuzz
// build compiles the one default version of such functions.
#pragma once
#define target_clones(...) unused
