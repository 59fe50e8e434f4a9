#include "dsp/YSignalGenerator.h"

#include "core/YSharedRandom.h"
#include "dsp/YEnvelopeComputer.h"
#include "dsp/YSignalGeneratorShapes.h"
#include "dsp/YVectorOperations.h"
#include "platform/ipp/ippsVector.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

const char* YSignalGenerator::ShapeNames[YSignalGenerator::ShapeCount] = {
    "Exponencial",    "Triangle",     "Sine power 8",     "Sine power 4", "Sine square", "Sine", "Harmonics",
    "More harmonics", "Disharmonics", "Sine square root", "Sine 4-root",  "Rectangle",   "Saw",  "Full saw",
    "Noise",          "Mess"};

const char* YSignalGenerator::StepTypeNames[YSignalGenerator::StepTypeCount] = {
    "Default",         "Linear up",        "Linear down",       "Sqr up",          "Sqr down",        "4th up",
    "4th down",        "SqrRoot up",       "SqrRoot down",      "1/4th up",        "1/4th down",      "Sine up",
    "Sine down",       "Step left smooth", "Step right smooth", "Step left",       "Step right",      "Saw",
    "Saw down",        "Sine saw",         "Sine saw down",     "Wobble 1",        "Wobble 2",        "Wobble 3",
    "Wobble 4",        "Wobble 1",         "Wobble 2",          "Wobble 3",        "Wobble 4",        "Wobble 1 mirror",
    "Wobble 2 mirror", "Wobble 3 mirror",  "Wobble 4 mirror",   "Wobble 1 mirror", "Wobble 2 mirror", "Wobble 3 mirror",
    "Wobble 4 mirror"};

constinit YKeywordTableData YSignalGeneratorShapeKeywords(YSignalGenerator::ShapeNames, YSignalGenerator::ShapeCount);

namespace {

const char* const kSignalGeneratorModeNames[] = {"Normal", "Harmonics"};

constexpr int32_t N = YSignalGenerator::TableSize;
constexpr int32_t Mask = N - 1;
constexpr double Nonzero = 1e-50;

bool IsNonzero(double v)
{
    return std::fabs(v) >= Nonzero;
}

// B read at position p: linear between the two samples around it, indices taken modulo the
// period. Positions that are not finite read at 0.
double ReadWrapped(const float* b, double p)
{
    if (!std::isfinite(p))
        p = 0.0;
    const double j = std::trunc(p);
    const double r = p - j;
    const int32_t k = static_cast<int32_t>(std::fmod(j, static_cast<double>(N))) & Mask;
    return b[k] * (1.0 - r) + b[(k + 1) & Mask] * r;
}

// The envelope of a new generator's shape: (0, 0), (0.25, 1), (0.75, -1), (1, 0).
void InitShapeEnvelope(YEnvelope& e)
{
    e.MinX = 0.0;
    e.MaxX = 1.0;
    e.MinY = -1.0;
    e.MaxY = 1.0;
    e.AddEndPoints(0.0, 0.0);
    for (int32_t i = 0; i < 2; ++i)
        e[i].Flags |= YEnvelopePoint::LastEnd;
    e.Points.Insert(1, new YEnvelopePoint(0.25, 1.0, 0.0));
    e.Points.Insert(2, new YEnvelopePoint(0.75, -1.0, 0.0));
}

void InitRange(YEnvelope& e, double lo, double hi)
{
    e.MinX = e.MinY = lo;
    e.MaxX = e.MaxY = hi;
    e.AddEndPoints(lo, hi);
}

} // namespace

constinit YKeywordTableData YSignalGeneratorModeKeywords(kSignalGeneratorModeNames, 2);

// --- Records ---

YSignalGenerator::Operations::Operations()
{
    InitRange(transform, 0.0, 1.0);
    InitRange(amplitudeTransform, -1.0, 1.0);
}

YSignalGenerator::Operations::~Operations()
{
    transform.Points.Clear();
    amplitudeTransform.Points.Clear();
}

YSignalGenerator::HarmonicsSettings::HarmonicsSettings()
{
    fft.normaliseInverse = true;
    Reset();
}

void YSignalGenerator::HarmonicsSettings::Reset()
{
    count = 32;
    std::fill(std::begin(magnitudes), std::end(magnitudes), 0.0f);
    std::fill(std::begin(phases), std::end(phases), 0.0f);
    magnitudes[0] = 1.0f;
    harmonicity = 0.5;
    slope = -0.5;
    fullness = 0.5;
    fundamentalMinimum = 0.75;
    seed = static_cast<int64_t>(YGeneratorSeedSource::NextSeed());
    sampleRatio = 1.0;
    samplePosition = 0.2;
    sharpen = noise = clean = compress = harmonize = 0.0;
}

YSignalGenerator::HarmonicsSettings& YSignalGenerator::HarmonicsSettings::operator=(const HarmonicsSettings& other)
{
    if (this == &other)
        return *this;
    count = other.count;
    std::copy(std::begin(other.magnitudes), std::end(other.magnitudes), magnitudes);
    std::copy(std::begin(other.phases), std::end(other.phases), phases);
    if (other.fft.size != 0)
        fft.SetSize(other.fft.size);
    harmonicity = other.harmonicity;
    slope = other.slope;
    fullness = other.fullness;
    fundamentalMinimum = other.fundamentalMinimum;
    seed = other.seed;
    sampleRatio = other.sampleRatio;
    samplePosition = other.samplePosition;
    sampleFilePath = other.sampleFilePath;
    sample = other.sample;
    samplePeriod = other.samplePeriod;
    analysisMessage = other.analysisMessage;
    sharpen = other.sharpen;
    noise = other.noise;
    clean = other.clean;
    compress = other.compress;
    harmonize = other.harmonize;
    return *this;
}

// --- Life ---

YSignalGenerator::YSignalGenerator() : lock(&ownLock), presets(this)
{
    BuildShapeTables();
    InitShapeEnvelope(envelope);
    for (int32_t i = 0; i < MaxSteps; ++i)
        stepValue[i] = (i & 1) == 0 ? 1.0f : -1.0f;
    Reset();
}

YSignalGenerator::~YSignalGenerator()
{
    smoother.Clear();
    envelope.Points.Clear();
}

YSignalGenerator& YSignalGenerator::operator=(const YSignalGenerator& other)
{
    if (this == &other)
        return *this;
    ratio = other.ratio;
    stepsPerPeriod = other.stepsPerPeriod;
    shapeFraction = other.shapeFraction;
    std::memcpy(table, other.table, sizeof(table));
    std::memcpy(workA, other.workA, sizeof(workA));
    std::memcpy(workB, other.workB, sizeof(workB));
    std::memcpy(workC, other.workC, sizeof(workC));
    mode = other.mode;
    shapePosition = other.shapePosition;
    scaleA = other.scaleA;
    scaleB = other.scaleB;
    envelope = other.envelope;
    envelopeDepth = other.envelopeDepth;
    hasCustomSample = other.hasCustomSample;
    std::memcpy(customSample, other.customSample, sizeof(customSample));
    customSampleDepth = other.customSampleDepth;
    smoothness = other.smoothness;
    smoother = other.smoother;
    lock = other.lock;
    std::memcpy(stepValue, other.stepValue, sizeof(stepValue));
    stepCount = other.stepCount;
    std::memcpy(stepType, other.stepType, sizeof(stepType));
    stepBaseLowest = other.stepBaseLowest;
    stepDepth = other.stepDepth;
    operations = other.operations;
    harmonics = other.harmonics;
    return *this;
}

void YSignalGenerator::BuildShapeTables()
{
    YSignalGeneratorShapes::Build();
}

const float* YSignalGenerator::GetShapeTable(int32_t index)
{
    return YSignalGeneratorShapes::GetShape(index);
}

const float* YSignalGenerator::GetStepTable(int32_t type)
{
    return YSignalGeneratorShapes::GetStepType(type);
}

void YSignalGenerator::Reset()
{
    mode = Normal;
    envelopeDepth = 0.0;
    stepDepth = 0.0;
    customSampleDepth = 0.0;
    smoothness = 0.0;
    stepBaseLowest = true;
    hasCustomSample = false;
    harmonics.Reset();
    Operations& o = operations;
    o.phase = o.skew = o.fullSkew = o.halve = 0.0;
    std::fill(std::begin(o.harmonic), std::end(o.harmonic), 0.0);
    std::fill(std::begin(o.harmonicPhase), std::end(o.harmonicPhase), 0.0);
    o.transformEnable = false;
    o.amplitudeTransformEnable = false;
    GenerateTable();
}

YString YSignalGenerator::GetModeName(int32_t m)
{
    if (m < 0 || m >= YSignalGeneratorModeKeywords.GetCount())
        return YString();
    return YSignalGeneratorModeKeywords.NameAt(m);
}

void YSignalGenerator::SplitShapePosition(double position, int32_t& index, double& fraction)
{
    if (position >= 15.0) {
        index = 14;
        fraction = 1.0;
        return;
    }
    if (!(position >= 0.0)) {
        // Also takes a NaN position to the first shape.
        index = 0;
        fraction = 0.0;
        return;
    }
    index = static_cast<int32_t>(position);
    fraction = position - index;
}

// --- Generation ---

void YSignalGenerator::GenerateTable()
{
    YLockGuard guard(lock, -1);
    if (mode == Normal)
        GenerateNormal();
    else if (mode == Harmonics)
        RenderHarmonics();
    table[N] = table[0];
    ratio = scaleB / scaleA;
    stepsPerPeriod = scaleA / scaleB * N;
}

void YSignalGenerator::Morph(int32_t index, double fraction)
{
    YVectorMix(workA, GetShapeTable(index), static_cast<float>(1.0 - fraction), GetShapeTable(index + 1),
               static_cast<float>(fraction), N);
}

void YSignalGenerator::RenderEnvelope(float* out)
{
    YEnvelopeComputer computer(envelope);
    computer.RenderFloat(out, 0.0, 1.0 / N, N);
}

void YSignalGenerator::GenerateNormal()
{
    shapePosition = std::clamp(shapePosition, 0.0, 15.0);
    if (std::isnan(shapePosition))
        shapePosition = 0.0;
    int32_t index = 0;
    double fraction = 0.0;
    SplitShapePosition(shapePosition, index, fraction);
    shapeFraction = fraction;

    const bool envFull = envelopeDepth >= 0.99999;
    const bool envOn = envelopeDepth >= 0.00001;
    const bool stepFull = stepDepth >= 0.99999;
    const bool stepOn = stepDepth >= 0.00001;
    if (!hasCustomSample)
        customSampleDepth = 0.0;
    const bool sampleFull = customSampleDepth >= 0.99999;
    const bool sampleOn = customSampleDepth >= 0.00001;

    // The first rule that matches builds A; a full source leaves the others out.
    if (sampleFull) {
        ippsCopy_32f(customSample, workA, N);
    } else if (stepOn && stepFull && !sampleOn) {
        RenderSteps(workA, stepDepth);
    } else {
        if (stepOn)
            RenderSteps(workC, stepDepth);
        if (envFull && !stepOn && !sampleOn) {
            RenderEnvelope(workA);
        } else if (!envOn && !stepOn && !sampleOn) {
            Morph(index, fraction);
        } else if (envFull && !sampleOn) {
            ippsCopy_32f(workC, workA, N);
            RenderEnvelope(workC);
            YVectorAddProductC(workA, workC, N, static_cast<float>(1.0 - stepDepth));
        } else {
            if (!envFull && !stepFull)
                Morph(index, fraction);
            if (envOn && !stepFull) {
                RenderEnvelope(workB);
                YVectorMix(workA, workA, static_cast<float>(1.0 - envelopeDepth), workB,
                           static_cast<float>(envelopeDepth), N);
            }
            if (stepOn)
                YVectorMix(workA, workA, static_cast<float>(1.0 - stepDepth), workC, static_cast<float>(stepDepth), N);
            if (sampleOn)
                YVectorMix(workA, workA, static_cast<float>(1.0 - customSampleDepth), customSample,
                           static_cast<float>(customSampleDepth), N);
        }
    }

    ApplyOperations();

    if (IsNonzero(smoothness)) {
        smoother.SetRadius(smoothness * 256.0);
        smoother.Process(workA, workA, N, true);
    }

    float peak = YVectorMaxAbs(workA, N);
    if (peak < 0.1f)
        peak = 0.1f;
    YVectorMulCTo(table, workA, N, static_cast<float>(1.0 / peak));

    if (operations.amplitudeTransformEnable)
        ApplyAmplitudeTransform();
}

void YSignalGenerator::ApplyOperations()
{
    Operations& o = operations;
    float* a = workA;
    float* b = workB;

    if (IsNonzero(o.phase)) {
        ippsCopy_32f(a, b, N);
        const double scaled = o.phase * N;
        double f = std::floor(scaled);
        if (scaled - f >= 0.5)
            f += 1.0;
        if (f < 0.0)
            f += N;
        // Delays the period by f samples; whole periods (and beyond) leave it as it is.
        if (f >= 1.0 && f <= N - 1) {
            const int32_t d = static_cast<int32_t>(f);
            ippsCopy_32f(b, a + d, N - d);
            ippsCopy_32f(b + N - d, a, d);
        }
    }

    if (IsNonzero(o.skew)) {
        ippsCopy_32f(a, b, N);
        const double k = std::pow(3.0, o.skew);
        YCubicSegment cubic;
        cubic.Init(0.0, 0.0, k, 1.0, 1.0, k);
        for (int32_t i = 0; i < N; ++i) {
            const float y = static_cast<float>(cubic.GetValue(i / 8191.0));
            a[i] = static_cast<float>(ReadWrapped(b, y * 8191.0));
        }
    }

    if (IsNonzero(o.fullSkew)) {
        ippsCopy_32f(a, b, N);
        if (o.fullSkew > 0.0) {
            const double k = std::pow(10.0, o.fullSkew);
            for (int32_t i = 0; i < N; ++i)
                a[i] = static_cast<float>(ReadWrapped(b, std::pow(i / 8191.0, k) * 8191.0));
        } else {
            const double k = std::pow(10.0, -o.fullSkew);
            for (int32_t i = 0; i < N; ++i)
                a[i] = static_cast<float>(ReadWrapped(b, (1.0 - std::pow(1.0 - i / 8191.0, k)) * 8191.0));
        }
    }

    if (IsNonzero(o.halve)) {
        ippsCopy_32f(a, b, N);
        // Limited to -1..1, so that each half keeps 2 to 8190 samples.
        const double h = std::clamp(o.halve, -1.0, 1.0);
        const int32_t e = N / 2 + static_cast<int32_t>(4094.0 * h);
        if (e != N / 2) {
            YResampleLinear(a, e, b, N / 2);
            YResampleLinear(a + e, N - e, b + N / 2, N / 2);
        }
    }

    bool anyHarmonic = false;
    for (double h : o.harmonic)
        anyHarmonic = anyHarmonic || IsNonzero(h);
    if (anyHarmonic) {
        ippsCopy_32f(a, b, N);
        for (int32_t n = 2; n <= 8; ++n) {
            const double h = o.harmonic[n - 2];
            if (!IsNonzero(h))
                continue;
            const double phi = std::fmod(o.harmonicPhase[n - 2], 1.0);
            if (!IsNonzero(phi)) {
                const float hf = static_cast<float>(h);
                for (int32_t i = 0; i < N; ++i)
                    a[i] += hf * b[(n * i) & Mask];
                continue;
            }
            const double g = std::trunc(phi * N);
            const double r = phi * N - g;
            const int32_t gi = static_cast<int32_t>(g);
            for (int32_t i = 0; i < N; ++i) {
                const int32_t p = gi + n * i;
                a[i] += static_cast<float>(h * (b[p & Mask] * (1.0 - r) + b[(p + 1) & Mask] * r));
            }
        }
    }

    if (o.transformEnable) {
        ippsCopy_32f(a, b, N);
        YEnvelopeComputer computer;
        computer.Compute(o.transform);
        computer.RenderFloat(workC, 0.0, 1.0 / 8191.0, N);
        for (int32_t i = 0; i < N; ++i)
            a[i] = static_cast<float>(ReadWrapped(b, static_cast<double>(workC[i]) * N));
    }
}

void YSignalGenerator::ApplyAmplitudeTransform()
{
    YEnvelopeComputer computer(operations.amplitudeTransform);
    for (int32_t i = 0; i < N; ++i) {
        const double x = table[i];
        computer.Rewind(x);
        table[i] = static_cast<float>(computer.GetValue(x));
    }
}

void YSignalGenerator::RenderHarmonics()
{
    ippsZero_32f(table, N);
    const int32_t count = std::clamp(harmonics.count, 0, MaxHarmonics);
    const int32_t top = std::min(count, N / 2 - 1);
    for (int32_t k = 0; k < top; ++k) {
        workC[k] = harmonics.phases[k] * 6.2831855f;
        workA[k] = std::sin(workC[k]);
        workB[k] = std::cos(workC[k]);
        const float m = harmonics.magnitudes[k] * harmonics.magnitudes[k];
        table[2 * (k + 1)] = m * workA[k];
        table[2 * (k + 1) + 1] = -m * workB[k];
    }
    harmonics.fft.SetSize(N);
    harmonics.fft.Inverse(table);
    const float peak = YVectorMaxAbs(table, N);
    if (peak > 1e-10f)
        YVectorMulC(table, N, static_cast<float>(1.0 / peak));
}

float YSignalGenerator::SampleTable(double phase) const
{
    double reduced = phase - std::floor(phase);
    // A tiny negative phase rounds up to a whole period; NaN reads at 0.
    if (!(reduced >= 0.0 && reduced < 1.0))
        reduced = 0.0;
    const double p = reduced * N;
    const int32_t j = std::min(static_cast<int32_t>(p), N - 1);
    const float r = static_cast<float>(p - j);
    return static_cast<float>(table[j] * (1.0f - r) + r * table[j + 1]);
}

void YSignalGenerator::RenderSteps(float* out, double depth)
{
    int32_t start = 0;
    for (int32_t j = 0; j < stepCount && j < MaxSteps; ++j) {
        const int32_t end = static_cast<int32_t>(static_cast<int64_t>(N) * (j + 1) / stepCount);
        const int32_t length = end - start;
        const double level = stepValue[j] * depth;
        const int32_t type = stepType[j];
        // A stored type outside the table plays as "Default".
        if (type <= 0 || type >= StepTypeCount) {
            ippsSet_32f(static_cast<float>(level), out + start, length);
        } else {
            const float* curve = GetStepTable(type);
            for (int32_t k = 0; k < length; ++k) {
                const float t = curve[(k * 1024) / length];
                out[start + k] = stepBaseLowest ? static_cast<float>(static_cast<float>(t * (level + 1.0)) - 1.0)
                                                : static_cast<float>(t * level);
            }
        }
        start = end;
    }
}

void YSignalGenerator::SetHarmonicsFromWave(const float* wave)
{
    ippsCopy_32f(wave, workA, N);
    harmonics.fft.SetSize(N);
    harmonics.fft.Forward(workA);
    ippsAddC_32f_I(1e-15f, workA, N);
    for (int32_t h = 1; h <= MaxHarmonics; ++h) {
        const float re = workA[2 * h];
        const float im = workA[2 * h + 1];
        workB[h - 1] = std::sqrt(re * re + im * im);
        workC[h - 1] = std::atan2(im, re);
    }
    for (int32_t k = 0; k < MaxHarmonics; ++k)
        workB[k] = std::sqrt(workB[k]);
    YNormalizeToUnitRange(workB, workB, MaxHarmonics);
    constexpr double Pi = std::numbers::pi;
    for (int32_t k = 0; k < MaxHarmonics; ++k) {
        harmonics.magnitudes[k] = workB[k];
        float phase = 0.0f;
        if (workB[k] > 0.001f) {
            phase = static_cast<float>(std::fmod(workC[k] + Pi / 2.0 + 2.0 * Pi, 2.0 * Pi) / (2.0 * Pi));
            if (phase >= 0.99999f)
                phase = 0.0f;
        }
        harmonics.phases[k] = phase;
    }
    mode = Harmonics;
    GenerateTable();
}
