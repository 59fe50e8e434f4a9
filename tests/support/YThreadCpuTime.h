#pragma once
// The calling thread's processor time, for the turns of an editor thread that tests and
// benchmarks time: a machine busy with other work stretches their wall time, not this.
#include <time.h>

inline double YThreadCpuMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}
