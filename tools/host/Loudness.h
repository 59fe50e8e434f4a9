#pragma once
// Integrated loudness after ITU-R BS.1770-4 (LUFS), measured block by block as the audio
// streams past: K-weighting, 400 ms gating blocks every 100 ms, the absolute gate at -70 LUFS
// and the relative one 10 LU below the gated mean. The channel weights follow the usual order
// (L, R, C, LFE left out, Ls and Rs at +1.5 dB; further channels left out).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

class LoudnessMeter
{
public:
    LoudnessMeter(int channels, double sampleRate);

    // Interleaved frames of the meter's channel count.
    void Add(const float* frames, int64_t count);
    // As many frames into each of two meters of the same channel count and rate, in one pass
    // (their filters then run side by side, which takes little more time than one).
    static void AddTogether(LoudnessMeter& a, const float* aFrames, LoudnessMeter& b, const float* bFrames,
                            int64_t count);
    // -inf when no block passes the gates (silence, or less than 400 ms).
    double Integrated() const;

private:
    struct Biquad
    {
        double b0, b1, b2, a1, a2;
    };
    // Two channels side by side, each lane one: the last two inputs and outputs of each stage.
    struct Pair
    {
        int first = 0, second = 0; // the channels; an odd last one is paired with itself
        double weights[2] = {};    // the second lane's is 0 when it repeats the first
        double x[2][2] = {}, y[2][2] = {}, z[2][2] = {};
    };

    template <int Meters>
    static void AddPairs(LoudnessMeter* const* meters, size_t index, const float* const* frames, int64_t count);
    static void AddStereoTogether(LoudnessMeter& a, const float* aFrames, LoudnessMeter& b, const float* bFrames,
                                  int64_t count);
    void Advance(int64_t run);
    void EndStep();

    int channels_;
    Biquad shelf_{};
    Biquad pass_{};
    std::vector<Pair> pairs_;
    int64_t stepFrames_;      // 100 ms
    int64_t inStep_ = 0;      // frames of the running step
    double stepEnergy_ = 0.0; // its weighted sum of squares
    double steps_[4] = {};    // the last four steps' sums, for the 400 ms block
    int64_t stepCount_ = 0;
    std::vector<double> blocks_; // mean weighted power of each gating block
};

// "-23.0 LUFS", the number right-aligned in `width` characters ("-inf" for silence).
std::string FormatLufs(double value, int width = 0);

} // namespace host
