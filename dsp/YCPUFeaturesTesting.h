#pragma once
// Test hooks for the processor features; no code path of the system calls them.

namespace YTesting {
// Clears the six flags and sends the core clipping and the signal-processing library to
// their plain paths, as on a processor without SSE.
void ClearSSEFeatures();
// Reads the features again and lets the signal-processing library choose its code again.
void RestoreCPUFeatures();
} // namespace YTesting
