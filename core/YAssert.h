#pragma once
// The library's own assertion, for the accessors that trust their caller (indices that are
// not tested). Debug and sanitizer builds stop at a broken precondition with its place;
// optimised builds check nothing and behave exactly as before.
#if defined(YOMBREL_ASSERTIONS)
#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void YAssertFailed(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, condition);
    std::abort();
}

#define YASSERT(condition) ((condition) ? static_cast<void>(0) : YAssertFailed(#condition, __FILE__, __LINE__))
#else
#define YASSERT(condition) static_cast<void>(0)
#endif
