#pragma once
// Biquad design by filter type, the library-backed filter stage that runs a design, and the
// pair of stages that one channel of a two-stage filter uses.
#include "platform/ipp/ippsIIR.h"

#include <cstdint>

// Second- and first-order coefficients by type (cookbook formulas). Each coefficient is
// divided by a0 and carries 1e-15, which keeps the recursive filters out of denormals.
struct YBiquadDesign
{
    enum Type : int32_t
    {
        Peaking = 0,
        LowShelf = 1,
        HighShelf = 2,
        LowPass = 3,
        HighPass = 4,
        OnePoleLowPass = 5,
        OnePoleHighPass = 6,
        BandPass = 7,
        Notch = 8,
        AllPass = 9,
        OnePoleAllPass = 10,
    };

    double cosW0 = 0.0;
    double alpha = 0.0;
    // Moves with every design; a stage rebuilds its taps when it differs from its own copy.
    int32_t changeCounter = 0;
    int32_t type = 0;
    double gain = 0.0;
    double frequency = 0.0;
    double sampleRate = 0.0;
    double q = 0.0;
    double b0 = 0.0;
    double b2 = 0.0;
    double negA2 = 0.0;
    double b1 = 0.0;
    double negA1 = 0.0;

    // Gain in dB, frequency and sample rate in Hz. Throws "Invalid filter type." (code 2)
    // for a type outside 0..10, after the counter moved.
    void Design(int32_t filterType, double gainDB, double filterFrequency, double rate, double quality);
    // The second-order types from cosW0, alpha and the amplitude A.
    void ComputeCoefficients(double amplitude);
};

// One filter stage: its library state is built from a design on first use and keeps its
// delay line across design changes. The memory the state lives in is taken at construction
// and kept until destruction, so that neither a design change nor a rebuild after Free
// allocates on the audio thread.
class YBiquadFilter
{
public:
    YBiquadFilter();
    ~YBiquadFilter();
    YBiquadFilter(const YBiquadFilter&) = delete;
    YBiquadFilter& operator=(const YBiquadFilter&) = delete;

    // Builds the state (zero delay line) when there is none, or sets the design's taps into
    // it when the design changed since the last update.
    void Update(const YBiquadDesign& design)
    {
        if (state == nullptr || changeCounter != design.changeCounter)
            Rebuild(design);
    }
    // Back to the empty condition: the next Update starts from a zero delay line. The change
    // counter stays. Harmless when already empty.
    void Free();
    // Filters n samples of the state's section (in may equal out); needs an Update first.
    void Filter(const float* in, float* out, int32_t n);

    bool HasState() const { return state != nullptr; }

    // The design counter the state was last built from (-1 before the first).
    int32_t changeCounter = -1;
    IppsIIRState64f_32f* state = nullptr;
    // History values of the record; zeroed by Free.
    double history[4] = {0.0, 0.0, 0.0, 0.0};

private:
    void Rebuild(const YBiquadDesign& design);

    Ipp8u* stateMemory_ = nullptr;
};

// Stage 0 and stage 1 of one channel.
struct YIIRFilterPair
{
    YBiquadFilter stages[2];

    // Frees both stages.
    void Free();
};
