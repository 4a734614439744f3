#pragma once

// Only the core of <windows.h>: the rest defines macros such as SetPort and
// min and max, which rename members and calls of ours.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
