#pragma once
// Clipping of a float vector into [low, high], in place.
#include <cstdint>

void YVectorClip(float* data, int32_t count, float low, float high);

// The SSE clipping kernel, handed over by the DSP toolkit when it reads the processor
// features and finds SSE; null (the plain loop) until then.
using YVectorClipKernel = void (*)(float* data, int32_t count, float low, float high);
void YSetVectorClipKernel(YVectorClipKernel kernel);
