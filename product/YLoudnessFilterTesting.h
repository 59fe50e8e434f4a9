#pragma once
// Test hook for the detector filter; no code path of the system calls it.

namespace YTesting {
// Lets the power form use the four-lane kernel where the processor has one (the default),
// or keeps it on the two-lane kernel, so that both can be checked on one machine.
void AllowWideLoudnessFilter(bool allowed);
} // namespace YTesting
