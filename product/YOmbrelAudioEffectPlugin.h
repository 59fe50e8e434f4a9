#pragma once
// The product: the automatic level rider. It measures the loudness of the signal (or of the
// signal against a side-chain background), turns its distance from a target into a gain,
// holds the gain through noise, limits and smooths it, and applies it between an input and
// an output gain. The host reaches it only through its interface function.
#include "core/YList.h"
#include "dsp/YAudioFilters.h"
#include "dsp/YBiquadFilter.h"
#include "dsp/YPeakMeter.h"
#include "plugin/YPlugin.h"
#include "product/YLoudnessFilter.h"
#include "product/YMovingAverage.h"

#include <cstdint>

class YOmbrelAudioEffectPlugin : public YAudioEffectPlugin
{
public:
    static constexpr int32_t MaxChannels = 8;
    static constexpr int32_t RecordCount = 13;
    enum Record : int32_t
    {
        RecordGeneral = 0,
        RecordInputGain = 1,
        RecordOutputGain = 2,
        RecordSensitivity = 3,
        RecordLookAhead = 4,
        RecordAdvanced = 5,
        RecordRange = 6,
        RecordSpeed = 7,
        RecordNoiseFloor = 8,
        RecordSideChain = 9,
        RecordBackgroundSensitivity = 10,
        RecordBackgroundGain = 11,
        RecordAutomatedGain = 12,
    };
    // The meter items: input peak, output peak, side-chain peak, gain range.
    using Meters = YPeakMeter<4, 1, 1, 1, 1, 32, 32>;
    enum MeterItem : int32_t
    {
        MeterInput = 0,
        MeterOutput = 1,
        MeterSideChain = 2,
        MeterGainRange = 3,
    };

    YOmbrelAudioEffectPlugin();
    ~YOmbrelAudioEffectPlugin() override;

    void UpdateParameters() override;
    // Builds the product's controls into the user container, through the installed builder.
    void OpenEditor(void* userContainer, void* rightContainer) override;
    void OnEditorClosed(intptr_t value) override;
    void Store(YStoreContext& context) override;
    int32_t InitProcessing(int32_t channels, double sampleRate) override;
    void InitProcessingGUI() override;
    void Process(YPluginProcessContext* context, float** inputs, float** outputs, int32_t count) override;
    void ProcessUpdate() override;
    // The meters in bypass: in and out show what passes, the side chain and the gain fall.
    void ProcessBypassed(float* const* outputs, int32_t channels, int32_t count) override;
    int32_t Query102() override { return 1; }
    int32_t GetLatency() override;
    int32_t Query105() override { return 0; }
    void Notify(intptr_t value) override;
    // The inputs are only read; the detector guards its own recursions against denormals.
    bool WritesInputGroup(int32_t /*group*/) override { return false; }

    YPluginParameterRecord& GetRecord(int32_t index) { return records_[index]; }
    Meters& GetMeters() { return meters_; }
    // The switches that the editor's buttons and the side-chain group are bound to.
    uint8_t& AutomationRead() { return automationRead_; }
    uint8_t& AutomationWrite() { return automationWrite_; }
    uint8_t& SideChain() { return sideChain_; }
    int32_t GetChannelCount() const { return channelCount_; }
    int32_t GetSmootherLength() const { return smoother_.GetLength(); }
    int32_t GetDelayLength(int32_t channel) const { return delays_[channel].GetLength(); }
    bool IsLookAheadOn() const { return lookAhead_ != 0; }
    float GetReleaseSlope() const { return releaseSlope_; }
    float GetHeldGain() const { return heldGain_; }

protected:
    // The loudness in dB of each sample of the first channels (steps of the detector);
    // tests replace it with a level curve of their own.
    virtual void MeasureLevel(float* const* channels, float* level, int32_t n);
    // Sees each block's target gain in dB after scaling and limiting, before smoothing.
    virtual void InspectTargetGain(const float* /*gain*/, int32_t /*n*/) {}

private:
    // Blocks up to this length never grow the work buffers on the audio thread.
    static constexpr int32_t PreparedBlockLength = 8192;

    void BuildRecords();
    // Makes room for blocks of n samples in every work buffer.
    void ReserveScratch(int32_t n);
    // The side-chain loudness in dB, ramped by the background gain, floored, averaged over
    // one second and weighted by the background sensitivity.
    void MeasureBackground(float* const* sideChain, float* background, int32_t n, float start, float increment,
                           bool ramping);
    // The channels' detector loudness (the filters of pairs run side by side). With limit set
    // each channel is first held to YSampleLimit in the scratch, for buffers that are not ours
    // to change.
    void SumWeightedPower(YIIRFilterPair* states, YLoudnessFilterLanes* lanes, float* const* channels, float* power,
                          int32_t n, bool limit);
    // Pairs of channels keep their detector states in lanes; an odd last channel in its pair.
    void ResetDetectorLanes();
    void FeedMeter(int32_t item, float* const* channels, int32_t n, float scale);
    // Each channel's look-ahead delay, or its history while the delay is off.
    void RunDelays(float* const* channels, int32_t n);
    // The window length of the gain smoother for the Speed value.
    int32_t SmootherLength(double speed) const;

    int32_t channelCount_ = 0;
    double sampleRate_ = 0.0;
    YPluginParameterRecord records_[RecordCount];
    YPluginModulationEntry modulation_;
    YLoudnessFilter detector_;
    YIIRFilterPair mainStates_[MaxChannels];
    YIIRFilterPair sideStates_[MaxChannels];
    YLoudnessFilterLanes mainLanes_[MaxChannels / 2];
    YLoudnessFilterLanes sideLanes_[MaxChannels / 2];
    YAudioFilters::Delay<float> delays_[MaxChannels];
    uint8_t lookAhead_ = 0;
    YMovingAverage smoother_;
    YMovingAverage sideAverage_;
    uint8_t sideChain_ = 0;
    uint8_t automationRead_ = 0;
    uint8_t automationWrite_ = 0;
    YArray<float> detectorBuffer_;
    YArray<float> level_;
    YArray<float> background_;
    // The block length the work buffers have room for.
    int32_t scratchLength_ = 0;
    float heldGain_ = 0.0f;
    float releaseSlope_ = 0.0f;
    Meters meters_;
};

// The effect's interface function (object, code, call record): a null object creates the
// effect; code 7 answers the object, every other code its Dispatch.
extern "C" __attribute__((visibility("default"))) intptr_t
YOmbrelAudioEffectPluginInterface(void* object, int32_t code, YPluginNotifyParams* params);
