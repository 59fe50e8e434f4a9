#pragma once
// Test hook of the audio readers: lowers the largest accepted length, so that a fuzzer's
// small inputs that decode to hours of audio end in the length error instead of the memory.
#include <cstdint>

namespace YTesting {
// 0 restores the default (the largest 32-bit length).
void SetAudioSampleMaximumLength(int32_t frames);
} // namespace YTesting
