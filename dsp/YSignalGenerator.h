#pragma once
// The oscillator-shape model: settings that describe one period of a waveform, rendered by
// GenerateTable into a table of 8192 floats under the generator's lock. Mode "Normal" morphs
// built-in shapes with a drawn envelope, a step sequence and a custom sample and then bends,
// smooths and normalises the period; mode "Harmonics" sums up to 256 harmonics by inverse FFT.
#include <cstdint>

#include "core/YKeywordTable.h"
#include "core/YString.h"
#include "dsp/YAudioSample.h"
#include "dsp/YEnvelope.h"
#include "dsp/YFFT.h"
#include "dsp/YGaussianSmoother.h"
#include "system/YSync.h"

class YSignalGenerator;
class YStoreContext;

// The random stream of the harmonics generator: one seed always gives the same numbers.
class YHarmonicsRandom
{
public:
    explicit YHarmonicsRandom(int64_t seed);
    // 0..1 (both ends included).
    double Next();

    uint64_t state;
};

// Where one period of a sample lies: its first sample and its length.
struct YSamplePeriodSpan
{
    int32_t start = 0;
    int32_t length = 0;
};

// The period of the samples x[0..available) at an expected length: it starts at the first
// rising zero crossing within the first 8192 samples and runs up to and including the first
// non-negative sample of the next crossing at or after expected - 1, at most 8192 samples.
// Every read stays inside x; a length of 0 means no sample is left for a period.
YSamplePeriodSpan YFindSamplePeriod(const float* x, int32_t available, int32_t expected);

// The weight of a harmonic's interval above the nearest lower octave of the fundamental
// (1 for octaves, 0.8 near a fifth, down to 0 between the listed intervals).
double YHarmonicIntervalWeight(int32_t harmonic);
class YXmlItem;

// What the generator's settings need of its preset manager, which the presets layer above
// builds on this record: the prefix of the presets file, the target and the current preset,
// stored with the settings as "CurrentPresetIndex".
struct YSignalGeneratorPresets
{
    static constexpr const char* NamePrefix = "YSignalGenerator";

    explicit YSignalGeneratorPresets(YSignalGenerator* target) : Target(target) {}

    // Writes the index, or reads it when the attribute is present.
    void StoreCurrentPresetIndex(YStoreContext& context);

    YSignalGenerator* Target;
    int32_t CurrentPreset = 0;
};

class YSignalGenerator
{
public:
    static constexpr int32_t TableSize = 8192;
    static constexpr int32_t ShapeCount = 16;
    static constexpr int32_t StepTypeCount = 37;
    static constexpr int32_t MaxSteps = 32;
    static constexpr int32_t MaxHarmonics = 256;
    static constexpr int32_t ShapeHarmonicCount = 7; // harmonics 2 to 8 of the shape
    // The position of "Sine", where a new generator starts.
    static constexpr double DefaultShapePosition = 5.0;

    enum Mode : int32_t
    {
        Normal = 0,
        Harmonics = 1
    };

    // The 16 shape names, indexed by shape, and the 37 step-type names, indexed by type.
    static const char* ShapeNames[ShapeCount];
    static const char* StepTypeNames[StepTypeCount];

    struct Operations
    {
        Operations();
        ~Operations();
        Operations(const Operations&) = default;
        Operations& operator=(const Operations&) = default;

        double phase = 0.0;
        double skew = 0.0;
        double fullSkew = 0.0;
        double halve = 0.0;
        double harmonic[ShapeHarmonicCount] = {};
        double harmonicPhase[ShapeHarmonicCount] = {};
        bool transformEnable = false;
        bool amplitudeTransformEnable = false;
        YEnvelope transform;          // time: x 0..1 -> y 0..1
        YEnvelope amplitudeTransform; // amplitude: x -1..1 -> y -1..1
    };

    struct HarmonicsSettings
    {
        HarmonicsSettings();
        HarmonicsSettings(const HarmonicsSettings& other) = delete;
        // Copies every field; the FFT gets the same size.
        HarmonicsSettings& operator=(const HarmonicsSettings& other);
        // The defaults of construction, with a new seed.
        void Reset();

        int32_t count = 32;
        float magnitudes[MaxHarmonics] = {};
        float phases[MaxHarmonics] = {};
        YFFT fft;
        double harmonicity = 0.5;
        double slope = -0.5;
        double fullness = 0.5;
        double fundamentalMinimum = 0.75;
        int64_t seed = 0;
        double sampleRatio = 1.0;
        double samplePosition = 0.2;
        YString sampleFilePath;
        YAudioSample sample;
        YAudioSample samplePeriod;
        YString analysisMessage;
        double sharpen = 0.0;
        double noise = 0.0;
        double clean = 0.0;
        double compress = 0.0;
        double harmonize = 0.0;
    };

    YSignalGenerator();
    ~YSignalGenerator();
    YSignalGenerator(const YSignalGenerator&) = delete;
    // Copies every setting and the lock reference, so the copy generates under the source's
    // lock: the source must outlive the copy.
    YSignalGenerator& operator=(const YSignalGenerator& other);

    // Builds the shared shape and step tables once.
    static void BuildShapeTables();
    // The built-in period of a shape (0..15) and the curve of a step type (0..36).
    static const float* GetShapeTable(int32_t index);
    static const float* GetStepTable(int32_t type);

    // Restores the default settings (shape position, envelopes, steps, custom sample and the
    // sample file stay) and generates the table.
    void Reset();
    // Rebuilds the table from the settings under the lock.
    void GenerateTable();
    // The period at a phase, interpolated between table samples.
    float SampleTable(double phase) const;
    // Analyses one period (8192 floats) into the first 256 harmonics, switches to mode
    // "Harmonics" and generates.
    void SetHarmonicsFromWave(const float* wave);
    // Writes the step sequence scaled by depth into out (8192 floats).
    void RenderSteps(float* out, double depth);

    // The harmonics generator: analyses the loaded sample when it is long enough, generates
    // the spectrum from the settings, blends the two, normalises and post-processes; sets
    // analysisMessage. Never throws for analysis problems; does not regenerate the table.
    void GenerateHarmonics();
    // The normalisation and the five post-processing steps of GenerateHarmonics; "Noise"
    // draws from the stream.
    void PostProcessHarmonics(YHarmonicsRandom& random);
    // Amount 1 or more draws new settings (and a new seed); below 1 moves the current ones
    // by up to about the amount.
    void RandomizeHarmonics(double amount);
    // One period of channel 0 of the sample, peak 1, into customSample. Throws "Specified
    // sample is empty" for an empty sample, leaving the generator unchanged.
    void SetCustomSample(const YAudioSample& sample);

    // "Normal", "Harmonics", or the empty text for other modes.
    static YString GetModeName(int32_t mode);
    // Below 0: shape 0, fraction 0; from 15 on: shape 14, fraction 1.
    static void SplitShapePosition(double position, int32_t& index, double& fraction);

    // The settings as XML; Save answers true. Load throws "Value doesn't have correct format."
    // for packed data of the wrong size.
    bool Save(YXmlItem& item);
    void Load(YXmlItem& item);

    // Derived by GenerateTable for the readers of the table.
    double ratio = 1.0;
    double stepsPerPeriod = 8192.0;
    double shapeFraction = 0.0;
    // One period; element 8192 repeats element 0 for interpolation at the end.
    float table[TableSize + 1] = {};
    float workA[TableSize] = {};
    float workB[TableSize] = {};
    float workC[TableSize] = {};
    int32_t mode = Normal;
    double shapePosition = DefaultShapePosition;
    double scaleA = 1.0;
    double scaleB = 1.0;
    YEnvelope envelope; // x 0..1, y -1..1
    double envelopeDepth = 0.0;
    bool hasCustomSample = false;
    float customSample[TableSize] = {};
    double customSampleDepth = 0.0;
    double smoothness = 0.0;
    YGaussianSmoother smoother;
    YSynchronizer* lock;
    YLock ownLock;
    YSignalGeneratorPresets presets;
    float stepValue[MaxSteps];
    int32_t stepCount = 8;
    int8_t stepType[MaxSteps] = {};
    bool stepBaseLowest = true;
    double stepDepth = 0.0;
    Operations operations;
    HarmonicsSettings harmonics;

private:
    void GenerateNormal();
    void RenderHarmonics();
    // Stage 1 of GenerateHarmonics: answers the share of generated material (1: all).
    double AnalyseSample();
    void Morph(int32_t index, double fraction);
    void RenderEnvelope(float* out);
    void ApplyOperations();
    void ApplyAmplitudeTransform();

    void SaveNormal(YXmlItem& item);
    void SaveHarmonics(YXmlItem& item);
    void LoadNormal(YXmlItem& item);
    void LoadHarmonics(YXmlItem& item);
};

// The keyword table over the shape names.
extern YKeywordTableData YSignalGeneratorShapeKeywords;

extern YKeywordTableData YSignalGeneratorModeKeywords; // signal generator "Mode"
