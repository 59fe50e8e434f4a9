#pragma once
// Float-vector operations of the signal paths. Each runs its SSE kernel when the processor
// has SSE, else a plain loop four elements at a time; copies and integer conversions go
// through the signal-processing library. Outputs may be the inputs (element-wise).
#include <cstdint>

float YVectorSum(const float* x, int32_t n);
void VectorCopy(float* dst, const float* src, int32_t n);
void YVectorMulC(float* x, int32_t n, float c);
void YVectorMulCTo(float* dst, const float* src, int32_t n, float c);
void YVectorMul(float* dst, const float* a, const float* b, int32_t n);
// dst = src held to [-limit, limit] (limit > 0), with every infinite or NaN element 0.
void YVectorLimitFinite(float* dst, const float* src, int32_t n, float limit);
// No signal comes near this (300 dB above full scale): the paths whose filters carry history
// hold their input to it, so that their states and the squares of their outputs stay finite.
constexpr float YSampleLimit = 1e15f;
// 0 for n < 1.
float YVectorMaxAbs(const float* x, int32_t n);
void YVectorAddProductC(float* dst, const float* src, int32_t n, float c);
void YVectorMix(float* dst, const float* a, float ka, const float* b, float kb, int32_t n);
void YVectorInt16ToFloat(float* dst, const int16_t* src, int32_t n, float scale);
void YVectorInt32ToFloat(float* dst, const int32_t* src, int32_t n, float scale);
// dst[i] = src[i] * g_i with g_0 = a, g_(i+1) = g_i + b.
void YVectorMulRamp(float* dst, const float* src, int32_t n, float a, float b);
void YVectorAddProductRamp(float* dst, const float* src, int32_t n, float a, float b);
// Zero-stuffing by factor: dst[i*factor] = (src[i] + g) * factor, the rest g = 1e-15.
void YVectorZeroStuff(float* dst, const float* src, int32_t n, int32_t factor);

// The channel buffers of an effect as the vector operations see them: the plug-in layer fills
// it from its effect, so that this layer needs nothing of the plug-in framework.
struct YChannelPointers
{
    int32_t ChannelCount = 0; // the effect's channel count
    float* const* Source = nullptr;
    float* const* Destination = nullptr;
};
// Copies each channel's source into its destination, unless the two are the same buffer.
void CopyChannels(const YChannelPointers& channels, int32_t n);

void MidSideEncode(float* mid, float* side, const float* left, const float* right, int32_t n);
void MidSideDecode(float* left, float* right, const float* mid, const float* side, int32_t n);
