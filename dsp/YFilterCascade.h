#pragma once
// A chain of up to ten biquad sections run block-wise over stage sets that hold the history
// of one signal path each, so one cascade can drive several paths.
#include "dsp/YBiquadFilter.h"

#include <cstdint>

// Runs every section below count (read again before each section) over the whole block:
// section 0 from the input into the output, later ones in place; 1e-15 is added after each.
// With no section the input is copied to an out-of-place output. At most capacity sections run.
void YProcessBiquadStages(YBiquadFilter* stages, const YBiquadDesign* designs, int32_t capacity, const int32_t& count,
                          const float* input, float* output, int32_t n);

struct YFilterCascade
{
    static constexpr int32_t MaxSections = 10;

    YBiquadDesign sections[MaxSections];
    // Sections in use, 0 to 10.
    int32_t sectionCount = 0;

    // Sections 0 .. count-1 of one type (gain 0) with the quality factors of a Butterworth
    // filter of order 2 count, highest Q first; count becomes the section count. Throws
    // "Invalid section count." (code 2) for a count outside 1..10, changing nothing; a bad
    // type throws as a section design does.
    void Design(int32_t type, double frequency, double sampleRate, int32_t count);
    // Input and output may be the same array.
    void Process(YBiquadFilter* stages, const float* input, float* output, int32_t n);
};

// The ten stages of one signal path; stage i runs section i of a cascade.
struct YIIRFilterSet
{
    YBiquadFilter stages[YFilterCascade::MaxSections];

    YIIRFilterSet() = default;
    ~YIIRFilterSet() { Free(); }
    YIIRFilterSet(const YIIRFilterSet&) = delete;
    YIIRFilterSet& operator=(const YIIRFilterSet&) = delete;

    // Every stage back to the empty condition, stage 0 first.
    void Free();
};
