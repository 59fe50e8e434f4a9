#pragma once
// Hand-written SIMD routines on float arrays. None allocates, keeps state or checks its
// arguments; callers test the processor features first (SSE for every kernel, SSE2 and SSE3
// where marked).
#include <cstdint>

// Reductions. The "first 4" ones (max, min, min-max, max-abs) need n >= 4.
void YSseMax(const float* x, int32_t n, float* out);
void YSseMin(const float* x, int32_t n, float* out);
void YSseMinMax(const float* x, int32_t n, float* outMin, float* outMax);
void YSseMaxAbs(const float* x, int32_t n, float* out);
void YSseSum(const float* x, int32_t n, float* out);
void YSseSumAbs(const float* x, int32_t n, float* out);
void YSseSumSquares(const float* x, int32_t n, float* out);
void YSseDot(const float* a, const float* b, int32_t n, float* out);

// One array in place.
void YSseAddC(float* x, int32_t n, float c);
void YSseMulC(float* x, int32_t n, float c);
void YSseClip(float* x, int32_t n, float lo, float hi);
void YSseDecayMax(float* dst, const float* src, int32_t n, float a, float b);

// Two and three arrays.
void YSseAdd(float* dst, const float* src, int32_t n);
void YSseSub(float* dst, const float* src, int32_t n);
void YSseMulCTo(float* dst, const float* src, int32_t n, float c);
// dst = src held to [-limit, limit], with every non-finite element 0.
void YSseLimitFinite(float* dst, const float* src, int32_t n, float limit);
void YSseMulCTo2(float* dst1, float* dst2, const float* src, int32_t n, float c);
void YSseAddProductC(float* dst, const float* src, int32_t n, float c);
void YSseAddProductCTo2(float* dst1, float* dst2, const float* src, int32_t n, float c);
void YSseMul(float* dst, const float* a, const float* b, int32_t n);
void YSseMulMulC(float* dst, const float* a, const float* b, int32_t n, float c);
void YSseMulMulCTo2(float* dst1, float* dst2, const float* a, const float* b, int32_t n, float c);
void YSseMix(float* dst, const float* a, float ka, const float* b, float kb, int32_t n);
void YSseAddProduct(float* dst, const float* a, const float* b, int32_t n);
void YSseAddProductMulC(float* dst, const float* a, const float* b, int32_t n, float c);
void YSseAddProductMulCTo2(float* dst1, float* dst2, const float* a, const float* b, int32_t n, float c);
void YSseMatrix2x2(float* dA, float* dB, const float* a, const float* b, int32_t n, float k1, float k2, float k3,
                   float k4);
void YSseMatrix2x2Gain(float* dA, float* dB, const float* a, const float* b, const float* g, int32_t n, float k1,
                       float k2, float k3, float k4);
void YSseMatrix2x2Add(float* dA, float* dB, const float* a, const float* b, int32_t n, float k1, float k2, float k3,
                      float k4);
void YSseMatrix2x2GainAdd(float* dA, float* dB, const float* a, const float* b, const float* g, int32_t n, float k1,
                          float k2, float k3, float k4);

// Interleaved complex arrays (re, im, ...); n counts complex values. SSE2; the MulAddSSE3
// variant also needs SSE3. The magnitude kernel computes all n values.
void YSseComplexMul(float* dst, const float* a, const float* b, int32_t n);
void YSseComplexMulAdd(float* dst, const float* a, const float* b, int32_t n);
void YSseComplexMulAddSSE3(float* dst, const float* a, const float* b, int32_t n);
void YSseComplexMagnitude(float* dst, const float* src, int32_t n);

// Conversions with a float scale c. Float to integer rounds by the current rounding mode; the
// 16-bit results saturate to -32768..32767.
void YSseInt16ToFloat(float* dst, const int16_t* src, int32_t n, float c);
void YSseInt32ToFloat(float* dst, const int32_t* src, int32_t n, float c);
void YSseFloatToInt16(int16_t* dst, const float* src, int32_t n, float c);
void YSseFloatToInt32(int32_t* dst, const float* src, int32_t n, float c);
void YSseFloatToInt16Clamp(int16_t* dst, const float* src, int32_t n, float c, float lo, float hi);
void YSseFloatToInt32Clamp(int32_t* dst, const float* src, int32_t n, float c, float lo, float hi);

// Interpolated table reads (SSE2), one output per step at position + k * step; the index is
// limited to last. The caller keeps every index read inside the table.
void YSseHermiteRead(const double* position, const double* step, int32_t n, const float* table, float* output,
                     int32_t last);
void YSseHermiteReadInt16(const double* position, const double* step, int32_t n, const int16_t* table, float* output,
                          int32_t last);
void YSseLinearReadInt16(const double* position, const double* step, int32_t n, const int16_t* table, float* output,
                         int32_t last);

// Biquads (SSE2). c0 multiplies x[n]; c1..c4 multiply the state (x[n-2], y[n-2], x[n-1],
// y[n-1]), which is read at entry and written back at exit.
void YSseBiquad(const float* coefficients, float* state, const float* input, float* output, int32_t n);
void YSseBiquadD(const double* coefficients, double* state, const float* input, float* output, int32_t n);
void YSseBiquadDD(const double* coefficients, double* state, const double* input, double* output, int32_t n);

// Polynomial evaluators (SSE2) at x = x0 + k * dx (x accumulated by addition). The addition
// order is fixed so that the results equal the scalar evaluators bit for bit.
void YSseQuadraticD(const double* q, double* output, const double* x0, const double* dx, int32_t n);
void YSseQuadraticF(const double* q, float* output, const double* x0, const double* dx, int32_t n);
void YSseCubicD(const double* c, double* output, const double* x0, const double* dx, int32_t n);
void YSseCubicF(const double* c, float* output, const double* x0, const double* dx, int32_t n);
void YSseQuarticD(const double* c, double* output, const double* x0, const double* dx, int32_t n);
void YSseQuarticF(const double* c, float* output, const double* x0, const double* dx, int32_t n);
void YSseBezierD(const double* q, const double* p, double* output, const double* x0, const double* dx, int32_t n);
void YSseBezierF(const double* q, const double* p, float* output, const double* x0, const double* dx, int32_t n);

// CPUID leaf 1.
uint32_t YSseCpuidEcx();
uint32_t YSseCpuidEdx();
