#pragma once
// Clipping of a float vector into [low, high], in place.
#include <cstdint>

void YVectorClip(float* data, int32_t count, float low, float high);
