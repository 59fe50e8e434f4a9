#pragma once
// The reader fuzz targets' one way to report a broken promise: a message, then an abort that
// libFuzzer (and the seed replay) takes as a crash.
#include <cstdio>
#include <cstdlib>

inline void YFuzzCheck(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}
