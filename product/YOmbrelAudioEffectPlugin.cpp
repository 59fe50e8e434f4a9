#include "product/YOmbrelAudioEffectPlugin.h"

#include "core/YBoundary.h"
#include "core/YStoreContext.h"
#include "core/YXmlItem.h"
#include "dsp/YVectorOperations.h"
#include "platform/ipp/ipps.h"
#include "platform/ipp/ippsMath.h"
#include "plugin/YPluginValueTexts.h"
#include "product/YGainKernels.h"
#include "product/YOmbrelEditorBuilder.h"
#include "product/YWideKernels.h"
#include "system/YSync.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float NepersPerDecibel = 0.115129255f; // ln(10) / 20
constexpr float FixedTarget = -20.0f;
constexpr float BackgroundFloor = -40.0f;

constexpr const char* DecibelFormat = "{+0.2} dB";

void ClearFlags(YPluginParameterRecord& record, uint8_t bits)
{
    record.flags[0] = static_cast<uint8_t>(record.flags[0] & ~bits);
}

void SetColumns(YPluginParameterRecord& record, int32_t columns)
{
    record.columns[0] = record.columns[1] = record.columns[2] = columns;
}


int32_t Truncate(double x)
{
    if (!(x > -2147483648.0))
        return 0;
    return x >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(x);
}

// The target gain of each sample: the distance of its level from the goal (the background, or
// the fixed target without one), held below the noise floor and released there, times the
// sensitivity and limited to the range. The hold goes on in `held`. Each kernel copies the
// settings and the hold into locals, so that the loops keep them in registers whatever the
// stores may alias; the steps below are always inlined into those loops for that reason.
struct TargetGain
{
    float floor, sensitivity, range, release;
    float held;
};

#define Y_TARGET_STEP __attribute__((always_inline)) inline

template <bool Background>
Y_TARGET_STEP void TargetStep(const float* level, const float* background, float* target, int32_t i,
                              const TargetGain& t, float& held)
{
    const float l = level[i];
    float g;
    if (l < t.floor) {
        g = held;
        held -= t.release;
    } else {
        g = (Background ? background[i] : FixedTarget) - l;
        held = g;
    }
    g *= t.sensitivity;
    g = g < t.range ? g : t.range;
    g = g > -t.range ? g : -t.range;
    target[i] = g;
}

// From i to end, four at a time where none is below the floor (the hold then only keeps the
// last), then one at a time; minps and maxps pick as the compares of the step do, NaN
// included.
template <bool Background>
Y_TARGET_STEP void TargetsFrom(const float* level, const float* background, float* target, int32_t i, int32_t end,
                               const TargetGain& t, float& held)
{
    const __m128 floors = _mm_set1_ps(t.floor), sensitivities = _mm_set1_ps(t.sensitivity);
    const __m128 highs = _mm_set1_ps(t.range), lows = _mm_set1_ps(-t.range);
    for (; i + 4 <= end; i += 4) {
        const __m128 l = _mm_loadu_ps(level + i);
        if (_mm_movemask_ps(_mm_cmplt_ps(l, floors)) != 0) {
            for (int32_t j = i; j < i + 4; ++j)
                TargetStep<Background>(level, background, target, j, t, held);
            continue;
        }
        const __m128 goal = Background ? _mm_loadu_ps(background + i) : _mm_set1_ps(FixedTarget);
        const __m128 g = _mm_sub_ps(goal, l);
        held = _mm_cvtss_f32(_mm_shuffle_ps(g, g, 3));
        _mm_storeu_ps(target + i, _mm_max_ps(_mm_min_ps(_mm_mul_ps(g, sensitivities), highs), lows));
    }
    for (; i < end; ++i)
        TargetStep<Background>(level, background, target, i, t, held);
}

template <bool Background>
void TargetGains(const float* level, const float* background, float* target, int32_t n, TargetGain& shared)
{
    const TargetGain t = shared;
    float held = t.held;
    TargetsFrom<Background>(level, background, target, 0, n, t, held);
    shared.held = held;
}

// The settings in eight lanes.
struct TargetLanes
{
    __m256 floors, sensitivities, highs, lows;
};

__attribute__((target("avx"), always_inline)) inline TargetLanes WideTargetLanes(const TargetGain& t)
{
    return {_mm256_set1_ps(t.floor), _mm256_set1_ps(t.sensitivity), _mm256_set1_ps(t.range),
            _mm256_set1_ps(-t.range)};
}

// The eight targets from i, stored and answered; a group with a level below the floor goes
// by fours.
template <bool Background>
__attribute__((target("avx"), always_inline)) inline __m256 TargetsEight(const float* level, const float* background,
                                                                         float* target, int32_t i, const TargetGain& t,
                                                                         const TargetLanes& v, float& held)
{
    const __m256 l = _mm256_loadu_ps(level + i);
    if (_mm256_movemask_ps(_mm256_cmp_ps(l, v.floors, _CMP_LT_OS)) != 0) {
        TargetsFrom<Background>(level, background, target, i, i + 8, t, held);
        return _mm256_loadu_ps(target + i);
    }
    const __m256 goal = Background ? _mm256_loadu_ps(background + i) : _mm256_set1_ps(FixedTarget);
    const __m256 d = _mm256_sub_ps(goal, l);
    held = _mm_cvtss_f32(_mm_permute_ps(_mm256_extractf128_ps(d, 1), 3));
    const __m256 g = _mm256_max_ps(_mm256_min_ps(_mm256_mul_ps(d, v.sensitivities), v.highs), v.lows);
    _mm256_storeu_ps(target + i, g);
    return g;
}

// The same eight at a time.
template <bool Background>
__attribute__((target("avx"))) void TargetGainsWide(const float* level, const float* background, float* target,
                                                    int32_t n, TargetGain& shared)
{
    const TargetGain t = shared;
    const TargetLanes lanes = WideTargetLanes(t);
    float held = t.held;
    int32_t i = 0;
    for (; i + 8 <= n; i += 8)
        TargetsEight<Background>(level, background, target, i, t, lanes, held);
    TargetsFrom<Background>(level, background, target, i, n, t, held);
    shared.held = held;
}

// The target, its smoothing into the smoother's slots (one run of its ring), the exponential
// and the multiply of each channel, eight samples a step: the operations of the passes one
// after another (TargetGainsWide, PushScaled, ippsExp_32f, YVectorMul), so their bits. The
// gains in nepers and then as factors go to gain. Answers the smoother's sum after the block.
template <bool Background>
__attribute__((target("avx2"))) double GainChainWide(const float* level, const float* background, float* target,
                                                     float* gain, float* slots, double sum, double reciprocal,
                                                     float* const* channels, int32_t channelCount, int32_t n,
                                                     TargetGain& shared)
{
    const TargetGain t = shared;
    const TargetLanes lanes = WideTargetLanes(t);
    float held = t.held;
    const __m256d reciprocals = _mm256_set1_pd(reciprocal);
    const __m256 nepers = _mm256_set1_ps(NepersPerDecibel);
    __m128d running = _mm_set_sd(sum);
    const int32_t whole = n & ~7;
    for (int32_t i = 0; i < whole; i += 8) {
        const __m256 g = TargetsEight<Background>(level, background, target, i, t, lanes, held);
        const __m256 old = _mm256_loadu_ps(slots + i);
        _mm256_storeu_ps(slots + i, g);
        const __m128 first = YPushFour(_mm256_castps256_ps128(g), _mm256_castps256_ps128(old), running, reciprocals);
        const __m128 second =
            YPushFour(_mm256_extractf128_ps(g, 1), _mm256_extractf128_ps(old, 1), running, reciprocals);
        const __m256 means = _mm256_insertf128_ps(_mm256_castps128_ps256(first), second, 1);
        const __m256 e = ippsMath::Exp8(_mm256_mul_ps(means, nepers));
        _mm256_storeu_ps(gain + i, e);
        for (int32_t c = 0; c < channelCount; ++c)
            _mm256_storeu_ps(channels[c] + i, _mm256_mul_ps(_mm256_loadu_ps(channels[c] + i), e));
    }
    sum = _mm_cvtsd_f64(running);
    if (whole < n) {
        TargetsFrom<Background>(level, background, target, whole, n, t, held);
        for (int32_t i = whole; i < n; ++i) {
            const float v = target[i];
            sum += static_cast<double>(v) - static_cast<double>(slots[i]);
            slots[i] = v;
            gain[i] = static_cast<float>(sum * reciprocal) * NepersPerDecibel;
        }
        ippsExp_32f_I(gain + whole, n - whole);
        for (int32_t c = 0; c < channelCount; ++c)
            YVectorMul(channels[c] + whole, channels[c] + whole, gain + whole, n - whole);
    }
    shared.held = held;
    return sum;
}

} // namespace

YOmbrelAudioEffectPlugin::YOmbrelAudioEffectPlugin()
{
    smoother_.Reset(1.0);
    sideAverage_.Reset(1.0);
    BuildRecords();
    sideChain_ = 0;
    automationRead_ = 0;
    automationWrite_ = 0;
    info.records = records_;
    info.recordCount = RecordCount;
    info.flags = static_cast<uint16_t>(info.flags | (1u << 2) | (1u << 3) | (1u << 4));
    info.inputGroups = 2;
    info.outputGroups = 2;
}

YOmbrelAudioEffectPlugin::~YOmbrelAudioEffectPlugin()
{
    detectorBuffer_.Free();
    level_.Free();
    background_.Free();
}

void YOmbrelAudioEffectPlugin::BuildRecords()
{
    const uint8_t updateAndRandom =
        YPluginParameterRecord::Flag0UpdateOnChange | YPluginParameterRecord::Flag0Randomizable;
    YPluginParameterRecord* r = records_;
    r[0].InitGroup(YString("General"), YString("<name>General panel</name> contains the main parameters."), 0,
                   YString(""), nullptr);
    SetColumns(r[0], 2);
    r[1].InitFloat(YString("Input gain"), YString("inputgain"),
                   YString("<name>Input gain</name> defines power modification applied on the input signal. Use this "
                           "if the input signal is not loud enough or too loud, so that the plugin has to apply to "
                           "much gain dynamically."),
                   -24.0, 24.0, 0.0, YString(DecibelFormat));
    ClearFlags(r[1], updateAndRandom);
    r[2].InitFloat(YString("Output gain"), YString("outputgain"),
                   YString("<name>Output gain</name> defines power modification applied on the output signal. Since "
                           "the plugin tries to stabilize the loudness of the input signal, this controls the output "
                           "volume."),
                   -24.0, 24.0, 0.0, YString(DecibelFormat));
    ClearFlags(r[2], updateAndRandom);
    r[2].flags[2] |= YPluginParameterRecord::Flag2MainGain;
    r[3].InitFloat(YString("Sensitivity"), YString("Sensitivity"),
                   YString("<name>Sensitivity</name> controls how much of the effect is applied and can be thought "
                           "of as dry/wet."),
                   0.0, 1.0, 0.5, YString(), PercentValueText);
    ClearFlags(r[3], YPluginParameterRecord::Flag0UpdateOnChange);
    r[3].flags[1] |= 0x20;
    r[4].InitFloat(YString("Look-ahead"), YString("LookAhead"),
                   YString("<name>Look-ahead</name> makes the plugin delay the output signal, which in effect makes "
                           "it detect the input level ahead of the processing. This can help processing sharp "
                           "transients but it induces latency and that cannot be compensated without restarting the "
                           "project. In practice 50% seems to provide most natural results. Higher values are "
                           "intended for special effects."),
                   0.0, 1.0, 0.0, YString(), PercentValueText);
    r[5].InitGroup(YString("Advanced"),
                   YString("<name>Advanced panel</name> contains some additional settings, which you do not need in "
                           "most cases, but they can optimize your workflow and provide potentially better results."),
                   0, YString(""), nullptr);
    SetColumns(r[5], 3);
    r[6].InitFloat(YString("Range"), YString("Range"),
                   YString("<name>Range</name> controls how much gain the plugin apply. If you set this to 0dB, the "
                           "plugin won't be able to do anything. If you set this to 3dB for example, the plugin will "
                           "be able to apply gain of -3dB to +3dB. Then if the plugin needs to apply say +10dB in "
                           "order to stabilize the volume, it won't be able to do that and only +3dB will be used. "
                           "This is an alternative way to control how much of the effect can be applied, but "
                           "<reference>Sensitivity</reference> is recommended to be used by default."),
                   0.0, 48.0, 24.0, YString(DecibelFormat));
    ClearFlags(r[6], YPluginParameterRecord::Flag0UpdateOnChange);
    r[7].InitFloat(YString("Speed"), YString("Speed"),
                   YString("<name>Speed</name> controls how quickly can the gain change. If the speed is too low, the "
                           "plugin may not be able to respond to all fluctuations. If the speed is too high, some "
                           "distortion may occur."),
                   0.0, 1.0, 0.5, YString(), PercentValueText);
    r[8].InitFloat(YString("Noise floor"), YString("NoiseFloor"),
                   YString("<name>Noise floor</name> controls the input level considered to be only background noise. "
                           "This is used to prevent the plugin from amplifying the noise when actual signal is silent. "
                           "If the noise level is too low, the plugin will consider the gaps between actual "
                           "performance a useful signal and try to amplify it. If it is too high, the plugin will "
                           "consider an actual performance a noise and lower the gain for it. In most cases you don't "
                           "need to set this too carefully as the difference between noise and useful signal is "
                           "pretty high."),
                   -80.0, 0.0, -40.0, YString(DecibelFormat));
    ClearFlags(r[8], YPluginParameterRecord::Flag0UpdateOnChange);
    r[8].flags[1] |= 0x20;
    r[9].InitGroup(YString("Side-chain"),
                   YString("<name>Side-chain panel</name> controls the side-chain input. Normally the plugin "
                           "stabilizes the input volume to a predefined level. When you enable side-chain input, the "
                           "plugin will also detect its volume and adjust the level accordingly. For example, when "
                           "you process lead vocals, you can route all other tracks into the side-chain and the "
                           "plugin will ensure the vocal volume will always be approximately as loud as the "
                           "background, so that the vocal will always stay on top."),
                   0, YString("SideChainEnable"), &sideChain_);
    SetColumns(r[9], 2);
    r[10].InitFloat(YString("Background sensitivity"), YString("SensitivityBackground"),
                    YString("<name>Background sensitivity</name> is used to control how much the plugin listens to "
                            "the side-chain signal. The higher the background sensitivity is, the more the plugin is "
                            "affected by the side-chain level instead of some predefined constant level."),
                    0.0, 1.0, 0.5, YString(), PercentValueText);
    ClearFlags(r[10], YPluginParameterRecord::Flag0UpdateOnChange);
    r[11].InitFloat(YString("Background gain"), YString("SideChainGain"),
                    YString("<name>Background gain</name> virtually amplifies or attenuates the side-chain signal. "
                            "This may be useful, when you want to compare the processor with and without side-chain. "
                            "When side-chain is disabled, the output is leveled to a predefined volume. But your "
                            "background may have very different volume, so that when you start switching the "
                            "side-chain on and off, the requested gain would quickly change everytime you do that. "
                            "With background gain you can tweak your background to avoid these changes, hence being "
                            "able to optimally consider whether it is good to use the side-chain or not."),
                    -24.0, 24.0, 0.0, YString(DecibelFormat));
    ClearFlags(r[11], YPluginParameterRecord::Flag0UpdateOnChange);
    r[12].InitFloat(YString("Automated gain"), YString("AutomatedGain"), YString(), -48.0, 48.0, 0.0,
                    YString(DecibelFormat));
    r[12].flags[0] |= YPluginParameterRecord::Flag0Hidden;
}

int32_t YOmbrelAudioEffectPlugin::SmootherLength(double speed) const
{
    return Truncate((0.04 - 0.03 * speed) * sampleRate_);
}

void YOmbrelAudioEffectPlugin::UpdateParameters()
{
    if (!(sampleRate_ > 0.0))
        return;
    YLockGuard guard(lockPointer, -1);
    const double speed = records_[RecordSpeed].GetCurrent();
    const int32_t length = SmootherLength(speed);
    smoother_.SetLength(length);
    const int32_t delay = Truncate(records_[RecordLookAhead].GetCurrent() * length);
    lookAhead_ = delay > 0 ? 1 : 0;
    // Every channel's delay changes in the same hold of the lock, so that the channels stay
    // aligned with each other. Switched off, a delay keeps its length and goes on taking the
    // audio, so that switching it on again resumes from the recent signal: squeezed to one
    // stale sample, it would come back as that sample held for the whole delay.
    if (delay >= 1)
        for (int32_t c = 0; c < channelCount_; ++c)
            delays_[c].SetLength(delay);
    releaseSlope_ = static_cast<float>((speed * 100.0 + 20.0) / sampleRate_);
}

int32_t YOmbrelAudioEffectPlugin::InitProcessing(int32_t channels, double sampleRate)
{
    YLockGuard guard(lockPointer, -1);
    // The effect holds the states of eight channels per group; more would run past them.
    const int32_t n = channels < 0 ? 0 : (channels > MaxChannels ? MaxChannels : channels);
    sampleRate_ = sampleRate > 0.0 ? sampleRate : 0.0;
    channelCount_ = n;
    if (sampleRate_ > 0.0)
        detector_.Design(sampleRate_);
    for (int32_t c = 0; c < n; ++c)
        mainStates_[c].Free();
    for (int32_t c = 0; c < n; ++c)
        sideStates_[c].Free();
    ResetDetectorLanes();
    sideAverage_.Reset(Truncate(sampleRate_) > 1 ? Truncate(sampleRate_) : 1);
    const int32_t length = SmootherLength(records_[RecordSpeed].GetCurrent());
    smoother_.Reset(length > 1 ? length : 1);
    // The largest window (Speed 0) and the largest delay (the whole window) are made room
    // for now, so that parameter changes never allocate on the audio thread. A delay may
    // need twice its length while it is put in time order.
    const int32_t largest = SmootherLength(0.0) + 1;
    smoother_.Reserve(largest);
    for (int32_t c = 0; c < n; ++c)
        delays_[c].Reserve(2 * largest);
    ReserveScratch(PreparedBlockLength);
    lookAhead_ = 0;
    meters_.SetChannelCount(n);
    meters_.SetSampleRate(sampleRate_);
    return 0;
}

void YOmbrelAudioEffectPlugin::ReserveScratch(int32_t n)
{
    // All together, so that switching the side chain on later never grows one on its own.
    if (n <= scratchLength_)
        return;
    detectorBuffer_.Reserve(2 * static_cast<int64_t>(n));
    level_.Reserve(n);
    background_.Reserve(n);
    scratchLength_ = n;
}

int32_t YOmbrelAudioEffectPlugin::GetLatency()
{
    const int32_t length = SmootherLength(records_[RecordSpeed].GetCurrent());
    return Truncate(length * records_[RecordLookAhead].GetCurrent());
}

void YOmbrelAudioEffectPlugin::Store(YStoreContext& context)
{
    YXmlItem* item = context.GetItem();
    if (item == nullptr)
        return;
    const YString names[2] = {YString::BorrowStatic("AutomationRead"), YString::BorrowStatic("AutomationWrite")};
    uint8_t* flags[2] = {&automationRead_, &automationWrite_};
    for (int32_t i = 0; i < 2; ++i) {
        if (context.IsStoring())
            item->SetAttribute(names[i], static_cast<int32_t>(YLoadRelaxed(*flags[i])));
        else if (item->HasAttribute(names[i]))
            YStoreRelaxed(*flags[i], static_cast<uint8_t>(item->GetCachedAttribute().ToInt64(10) != 0 ? 1 : 0));
    }
}

YOmbrelEditorBuilder* YTheOmbrelEditorBuilder = nullptr;

void YOmbrelAudioEffectPlugin::OpenEditor(void* userContainer, void* /*rightContainer*/)
{
    if (YTheOmbrelEditorBuilder != nullptr && userContainer != nullptr)
        YTheOmbrelEditorBuilder->Build(*this, userContainer);
}

void YOmbrelAudioEffectPlugin::OnEditorClosed(intptr_t /*value*/)
{
    YLockGuard guard(lockPointer, -1);
    for (Meters::Item*& item : meters_.items)
        item = nullptr;
    meters_.control = nullptr;
}

void YOmbrelAudioEffectPlugin::InitProcessingGUI()
{
    meters_.InitGUI();
}

void YOmbrelAudioEffectPlugin::ProcessUpdate()
{
    YBoundary("YOmbrelAudioEffectPlugin::ProcessUpdate", [this] { meters_.Update(); });
}

void YOmbrelAudioEffectPlugin::Notify(intptr_t /*value*/)
{
    YLockGuard guard(lockPointer, -1);
}

void YOmbrelAudioEffectPlugin::SumWeightedPower(YIIRFilterPair* states, YLoudnessFilterLanes* lanes,
                                                float* const* channels, float* power, int32_t n, bool limit)
{
    const int32_t count = channelCount_;
    if (count == 2 && !limit) {
        // The usual stereo pair, straight through: the loop below gives the same, for about
        // fifty instructions a block more.
        detector_.ProcessTwoPower(lanes[0], channels[0], channels[1], power, n, false, 0.5f);
        YGainKernels::PowerToDecibels(power, n);
        return;
    }
    // Pairs of channels run side by side through the filters.
    float* const first = detectorBuffer_.items;
    float* const second = first + n;
    const int32_t pairs = count / 2;
    const bool odd = count % 2 != 0;
    // The mean power over the channels: the last pair scales the sum when no channel is left.
    const float mean = 1.0f / static_cast<float>(count);
    for (int32_t p = 0; p < pairs; ++p) {
        const float* a = channels[2 * p];
        const float* b = channels[2 * p + 1];
        if (limit) {
            float* const limited[2] = {first, second};
            const float* const sources[2] = {a, b};
            YGainKernels::LimitFinite(limited, sources, 2, n, YSampleLimit);
            a = first;
            b = second;
        }
        detector_.ProcessTwoPower(lanes[p], a, b, power, n, p > 0, !odd && p + 1 == pairs ? mean : 1.0f);
    }
    if (odd) {
        const int32_t c = count - 1;
        if (c == 0)
            ippsZero_32f(power, n);
        const float* a = channels[c];
        if (limit) {
            YVectorLimitFinite(first, a, n, YSampleLimit);
            a = first;
        }
        detector_.Process(states[c], a, first, n);
        ippsAddProduct_32f(first, first, power, n);
        ippsMulC_32f_I(mean, power, n);
    }
    YGainKernels::PowerToDecibels(power, n);
}

void YOmbrelAudioEffectPlugin::ResetDetectorLanes()
{
    for (YLoudnessFilterLanes& lanes : mainLanes_)
        lanes.Reset();
    for (YLoudnessFilterLanes& lanes : sideLanes_)
        lanes.Reset();
}

void YOmbrelAudioEffectPlugin::MeasureLevel(float* const* channels, float* level, int32_t n)
{
    SumWeightedPower(mainStates_, mainLanes_, channels, level, n, false);
}

void YOmbrelAudioEffectPlugin::MeasureBackground(float* const* sideChain, float* background, int32_t n, float start,
                                                 float increment, bool ramping)
{
    SumWeightedPower(sideStates_, sideLanes_, sideChain, background, n, true);
    if (ramping) {
        float g = start;
        for (int32_t i = 0; i < n; ++i) {
            background[i] += g;
            g += increment;
        }
    } else {
        ippsAddC_32f_I(start, background, n);
    }
    ippsThreshold_LT_32f_I(background, n, BackgroundFloor);
    sideAverage_.PushScaled(background, background, n, 1.0f);
    const float w = static_cast<float>(records_[RecordBackgroundSensitivity].GetCurrent());
    if (std::fabs(w - 1.0f) >= 1e-20f) {
        const float offset = (1.0f - w) * FixedTarget;
        for (int32_t i = 0; i < n; ++i)
            background[i] = background[i] * w + offset;
    }
}

inline void YOmbrelAudioEffectPlugin::RunDelays(float* const* channels, int32_t n)
{
    // The delays take the limited input before the gain, which they do not depend on, so
    // that the gain's steps run in one pass.
    for (int32_t ch = 0; ch < channelCount_; ++ch) {
        if (lookAhead_ != 0)
            delays_[ch].Process(channels[ch], n);
        else if (delays_[ch].GetLength() > 0)
            delays_[ch].Write(channels[ch], n);
    }
}

void YOmbrelAudioEffectPlugin::FeedMeter(int32_t item, float* const* channels, int32_t n, float scale)
{
    float peak = 0.0f;
    for (int32_t c = 0; c < channelCount_; ++c) {
        float v = YVectorMaxAbs(channels[c], n);
        if (!std::isfinite(v)) {
            // The side chain is the host's as it came: what is no number reads as silence,
            // as the detector takes it, rather than holding the meter at infinity.
            v = 0.0f;
            for (int32_t i = 0; i < n; ++i)
                if (std::isfinite(channels[c][i]))
                    v = std::max(v, std::fabs(channels[c][i]));
        }
        peak = v > peak ? v : peak;
    }
    meters_.Feed(item, 0, static_cast<double>(scale) * peak, n);
}

void YOmbrelAudioEffectPlugin::ProcessBypassed(float* const* outputs, int32_t channels, int32_t n)
{
    YLockGuard guard(lockPointer, -1);
    if (n <= 0 || outputs == nullptr || !meters_.IsAttached())
        return;
    float peak = 0.0f;
    for (int32_t c = 0; c < std::min(channels, channelCount_); ++c)
        if (outputs[c] != nullptr) {
            const float v = YVectorMaxAbs(outputs[c], n);
            peak = std::isfinite(v) && v > peak ? v : peak;
        }
    meters_.Feed(MeterInput, 0, peak, n);
    meters_.Feed(MeterOutput, 0, peak, n);
    meters_.Feed(MeterSideChain, 0, 0.0, n);
    meters_.Feed(MeterGainRange, 0, 0.0, n);
    meters_.FeedMaximum(MeterGainRange, 0, 0.0, n);
}

void YOmbrelAudioEffectPlugin::Process(YPluginProcessContext* /*context*/, float** inputs, float** outputs, int32_t n)
{
    YLockGuard guard(lockPointer, -1);
    const int32_t c = channelCount_;
    // Nothing to do before processing was set up, or for an empty block.
    if (n <= 0 || c <= 0 || inputs == nullptr || outputs == nullptr)
        return;
    ReserveScratch(n);
    float* gain = level_.items;
    const float floor = static_cast<float>(records_[RecordNoiseFloor].GetCurrent());
    const float range = static_cast<float>(records_[RecordRange].GetCurrent());
    const bool sideChain = YLoadRelaxed(sideChain_) != 0;
    float backgroundStart = 0.0f, backgroundIncrement = 0.0f;
    bool backgroundRamps = false;
    if (sideChain)
        backgroundRamps = records_[RecordBackgroundGain].GetRamp(n, backgroundStart, backgroundIncrement);

    // The input gain, then the limit: one infinite or NaN sample would stay in the filter
    // states for good and hold the gain at the range, so it is taken as silence, for the
    // detector and the output alike. At unity the limit is the copy.
    float inputGain = 1.0f, inputIncrement = 0.0f;
    const bool inputRamps = GetGainRamp(records_[RecordInputGain], n, inputGain, inputIncrement, 1.0f);
    if (inputRamps || inputGain != 1.0f) {
        for (int32_t ch = 0; ch < c; ++ch) {
            if (inputRamps)
                YVectorMulRamp(outputs[ch], inputs[ch], n, inputGain, inputIncrement);
            else
                YVectorMulCTo(outputs[ch], inputs[ch], n, inputGain);
        }
        YGainKernels::LimitFinite(outputs, outputs, c, n, YSampleLimit);
    } else {
        YGainKernels::LimitFinite(outputs, inputs, c, n, YSampleLimit);
    }

    const bool metering = meters_.IsAttached();
    if (metering) {
        FeedMeter(MeterInput, outputs, n, 1.0f);
        if (sideChain)
            FeedMeter(MeterSideChain, inputs + MaxChannels, n,
                      static_cast<float>(std::pow(10.0, 0.05 * backgroundStart)));
        else
            meters_.Feed(MeterSideChain, 0, 0.0, n);
    }

    const bool read = automationRead_ != 0;
    const bool write = automationWrite_ != 0;
    float lowest = 0.0f, highest = 0.0f;
    bool applied = false; // the gain's exponential and multiply done
    if (!read || write) {
        MeasureLevel(outputs, gain, n);
        float* background = nullptr;
        if (sideChain) {
            background = background_.items;
            MeasureBackground(inputs + MaxChannels, background, n, backgroundStart, backgroundIncrement,
                              backgroundRamps);
        }
        // The target with its hold below the noise floor, sensitivity and range, then the
        // smoothing: the running sum is a serial chain, kept in registers for the block.
        float* target = detectorBuffer_.items;
        TargetGain targets{floor, static_cast<float>(records_[RecordSensitivity].GetCurrent()), range, releaseSlope_,
                           heldGain_};
        float smoothed;
        float* const slots = !read && YWideKernels::Avx2() ? smoother_.SlotsFor(n) : nullptr;
        if (slots != nullptr) {
            // All of the gain's steps in one pass, the delays first, as below.
            RunDelays(outputs, n);
            const double reciprocal = smoother_.GetReciprocal();
            const double sum =
                background != nullptr
                    ? GainChainWide<true>(gain, background, target, gain, slots, smoother_.GetSum(), reciprocal,
                                          outputs, c, n, targets)
                    : GainChainWide<false>(gain, nullptr, target, gain, slots, smoother_.GetSum(), reciprocal,
                                           outputs, c, n, targets);
            smoother_.EndPush(n, sum);
            smoothed = static_cast<float>(sum * reciprocal);
            applied = true;
        } else {
            if (YWideKernels::Avx()) {
                if (background != nullptr)
                    TargetGainsWide<true>(gain, background, target, n, targets);
                else
                    TargetGainsWide<false>(gain, nullptr, target, n, targets);
            } else {
                if (background != nullptr)
                    TargetGains<true>(gain, background, target, n, targets);
                else
                    TargetGains<false>(gain, nullptr, target, n, targets);
            }
            // The smoothed gain in dB goes on in nepers for the exponential.
            smoothed = smoother_.PushScaled(target, gain, n, NepersPerDecibel);
        }
        // The block's extremes only feed the meter: one reduction when it is shown, and no
        // chains through the per-sample pass.
        if (metering)
            ippsMinMax_32f(target, n, &lowest, &highest);
        // The hold goes on where it stopped, released as far as it got, so that blocks of one
        // sample release it as one long block does.
        heldGain_ = targets.held;
        InspectTargetGain(target, n);
        if (write) {
            YStoreRelaxed(records_[RecordAutomatedGain].floatValue.value, static_cast<double>(smoothed));
            NotifyParameterChanged(RecordAutomatedGain);
        }
    }
    if (read) {
        float a = 0.0f, da = 0.0f;
        records_[RecordAutomatedGain].GetRamp(n, a, da);
        float g = a;
        for (int32_t i = 0; i < n; ++i) {
            gain[i] = g * NepersPerDecibel;
            g += da;
        }
        lowest = a < g ? a : g;
        highest = a < g ? g : a;
    }

    if (!applied) {
        RunDelays(outputs, n);
        YGainKernels::ApplyExpGain(gain, outputs, c, n);
    }

    ApplyGainParameter(records_[RecordOutputGain], outputs, c, n, 1.0f);

    if (metering) {
        FeedMeter(MeterOutput, outputs, n, 1.0f);
        meters_.Feed(MeterGainRange, 0, lowest, n);
        meters_.FeedMaximum(MeterGainRange, 0, highest, n);
    }
}

intptr_t YOmbrelAudioEffectPluginInterface(void* object, int32_t code, YPluginNotifyParams* params)
{
    return YPluginInterface<YOmbrelAudioEffectPlugin>(object, code, params);
}
