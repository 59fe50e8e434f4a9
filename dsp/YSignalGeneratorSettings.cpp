// The signal generator's settings as XML: the keys of the current mode only, so that the
// settings of the other mode keep their values in memory when an element is loaded.
#include "dsp/YSignalGenerator.h"

#include "core/YObject.h"
#include "core/YStoreContext.h"
#include "core/YXmlItem.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t CustomSampleBytes = YSignalGenerator::TableSize * 4;

YString Numbered(const YString& prefix, int32_t n)
{
    YString name = prefix;
    name += YString::FromInteger(n);
    return name;
}

// Written when at least 1e-50 in magnitude, removed otherwise.
void SetNonzero(YXmlItem& item, const YString& name, double value)
{
    if (std::fabs(value) >= 1e-50)
        item.SetAttribute(name, value);
    else
        item.RemoveAttribute(name);
}

void SetFlag(YXmlItem& item, const YString& name, bool value)
{
    if (value)
        item.SetAttribute(name, static_cast<int32_t>(1));
    else
        item.RemoveAttribute(name);
}

// The attribute's value when present; the field stays otherwise.
void ReadDouble(YXmlItem& item, const YString& name, double& field)
{
    if (item.HasAttribute(name))
        field = item.GetCachedAttribute().ToDouble();
}

double ReadDoubleOrZero(const YXmlItem& item, const YString& name)
{
    return item.GetAttribute(name, YString("0")).ToDouble();
}

bool ReadByteFlag(YXmlItem& item, const YString& name, bool absent)
{
    if (!item.HasAttribute(name))
        return absent;
    return (static_cast<uint64_t>(item.GetCachedAttribute().ToInt64(10)) & 0xFFu) != 0;
}

// A stored count, limited to the array it indexes.
void ReadCount(YXmlItem& item, const YString& name, int32_t& field, int32_t lo, int32_t hi)
{
    if (item.HasAttribute(name))
        field = static_cast<int32_t>(std::clamp<int64_t>(item.GetCachedAttribute().ToInt64(10), lo, hi));
}

// An envelope in a sub-element whose old points are dropped first.
void SaveEnvelope(YXmlItem& parent, const YString& name, YEnvelope& envelope)
{
    YXmlItem* sub = parent.GetSubItem(name);
    sub->ClearSubItems();
    YStoreContext context(true, sub);
    envelope.Store(context);
}

void LoadEnvelope(const YXmlItem& parent, const YString& name, YEnvelope& envelope)
{
    if (YXmlItem* sub = parent.FindSubItem(name)) {
        YStoreContext context(false, sub);
        envelope.Store(context);
    }
}

// Exactly bytes of packed data; an empty text holds none, which is the format error too.
void Unpack(const YXmlItem& item, void* destination, int32_t bytes)
{
    if (bytes > 0 && item.GetText().IsEmpty())
        throw YException(YString(), YString("Value doesn't have correct format."));
    item.GetData(destination, bytes, true);
}

const YString PostProcessKeys[] = {"PostProcess.Sharpen", "PostProcess.Noise", "PostProcess.Clean",
                                   "PostProcess.Compress", "PostProcess.Harmonize"};

} // namespace

void YSignalGeneratorPresets::StoreCurrentPresetIndex(YStoreContext& context)
{
    YXmlItem& item = *context.Item;
    const YString name("CurrentPresetIndex");
    if (context.IsStoring())
        item.SetAttribute(name, CurrentPreset);
    else if (item.HasAttribute(name))
        CurrentPreset = static_cast<int32_t>(item.GetCachedAttribute().ToInt64(10));
}

bool YSignalGenerator::Save(YXmlItem& item)
{
    item.SetAttribute(YString("Mode"), GetModeName(mode));
    if (mode == Normal)
        SaveNormal(item);
    else if (mode == Harmonics)
        SaveHarmonics(item);
    YStoreContext context(true, &item);
    presets.StoreCurrentPresetIndex(context);
    return true;
}

void YSignalGenerator::SaveNormal(YXmlItem& item)
{
    item.SetAttribute(YString("value"), shapePosition);
    item.SetAttribute(YString("Smoothness"), smoothness);
    item.SetAttribute(YString("EnvelopeDepth"), envelopeDepth);
    SaveEnvelope(item, "Envelope", envelope);

    YXmlItem& step = *item.GetSubItem(YString("Step"));
    step.ClearSubItems();
    step.SetAttribute(YString("StepItemCount"), stepCount);
    step.SetAttribute(YString("StepDepth"), stepDepth);
    if (stepBaseLowest)
        step.RemoveAttribute(YString("StepBaseLowest"));
    else
        step.SetAttribute(YString("StepBaseLowest"), static_cast<int32_t>(0));
    const int32_t n = std::clamp(stepCount, 0, MaxSteps);
    YStoreContext stepContext(true, &step);
    stepContext.StoreFloatArray(stepValue, n, YString("Item"), 0);
    stepContext.StoreByteArray(reinterpret_cast<uint8_t*>(stepType), n, YString("Types"), 0, 0);

    if (hasCustomSample) {
        YXmlItem& custom = *item.GetSubItem(YString("CustomSample"));
        custom.SetAttribute(YString("Depth"), customSampleDepth);
        custom.SetData(customSample, CustomSampleBytes, true);
    } else {
        // A sample left from an earlier save would come back on loading.
        item.RemoveSubItems(YString("CustomSample"));
    }

    YXmlItem& ops = *item.GetSubItem(YString("Operations"));
    Operations& o = operations;
    SetNonzero(ops, YString("Phase"), o.phase);
    SetNonzero(ops, YString("Skew"), o.skew);
    SetNonzero(ops, YString("FullSkew"), o.fullSkew);
    SetNonzero(ops, YString("Halve"), o.halve);
    for (int32_t k = 0; k < ShapeHarmonicCount; ++k) {
        SetNonzero(ops, Numbered("Harmonic", k + 2), o.harmonic[k]);
        SetNonzero(ops, Numbered("HarmonicPhase", k + 2), o.harmonicPhase[k]);
    }
    SetFlag(ops, YString("TransformEnable"), o.transformEnable);
    SetFlag(ops, YString("AmplitudeTransformEnable"), o.amplitudeTransformEnable);
    SaveEnvelope(ops, "Transform", o.transform);
    SaveEnvelope(ops, "AmplitudeTransform", o.amplitudeTransform);
}

void YSignalGenerator::SaveHarmonics(YXmlItem& item)
{
    HarmonicsSettings& h = harmonics;
    YXmlItem& group = *item.GetSubItem(YString("Harmonics"));
    group.SetAttribute(YString("Count"), h.count);
    const int32_t bytes = std::clamp(h.count, 0, MaxHarmonics) * 4;
    group.GetSubItem(YString("Magnitudes"))->SetData(h.magnitudes, bytes, true);
    group.GetSubItem(YString("Phases"))->SetData(h.phases, bytes, true);
    group.SetAttribute(YString("Harmonicity"), h.harmonicity);
    group.SetAttribute(YString("Slope"), h.slope);
    group.SetAttribute(YString("Fullness"), h.fullness);
    group.SetAttribute(YString("FundamentalMinimum"), h.fundamentalMinimum);
    group.SetAttribute(YString("Seed"), h.seed);
    group.SetAttribute(YString("SampleRatio"), h.sampleRatio);
    group.SetAttribute(YString("SamplePosition"), h.samplePosition);
    group.SetAttribute(YString("SampleFilePath"), h.sampleFilePath);
    const double amounts[] = {h.sharpen, h.noise, h.clean, h.compress, h.harmonize};
    for (int32_t i = 0; i < 5; ++i)
        SetNonzero(group, PostProcessKeys[i], amounts[i]);
}

void YSignalGenerator::Load(YXmlItem& item)
{
    const YString modeName = item.GetAttribute(YString("Mode"), YString());
    mode = modeName.IsEmpty() ? Normal : YSignalGeneratorModeKeywords.Find(modeName);
    if (mode == Normal)
        LoadNormal(item);
    else
        LoadHarmonics(item);
    YStoreContext context(false, &item);
    presets.StoreCurrentPresetIndex(context);
    GenerateTable();
}

void YSignalGenerator::LoadNormal(YXmlItem& item)
{
    if (item.HasAttribute(YString("Smoothness")))
        smoothness = std::clamp(item.GetCachedAttribute().ToDouble(), 0.0, 1.0);
    if (item.HasAttribute(YString("value"))) {
        shapePosition = item.GetCachedAttribute().ToDouble();
        GenerateTable();
    }
    envelopeDepth = ReadDoubleOrZero(item, YString("EnvelopeDepth"));
    LoadEnvelope(item, "Envelope", envelope);

    if (YXmlItem* step = item.FindSubItem(YString("Step"))) {
        ReadCount(*step, YString("StepItemCount"), stepCount, 1, MaxSteps);
        ReadDouble(*step, YString("StepDepth"), stepDepth);
        stepBaseLowest = ReadByteFlag(*step, YString("StepBaseLowest"), true);
        const int32_t n = std::clamp(stepCount, 0, MaxSteps);
        YStoreContext stepContext(false, step);
        stepContext.StoreFloatArray(stepValue, n, YString("Item"), 0);
        stepContext.StoreByteArray(reinterpret_cast<uint8_t*>(stepType), n, YString("Types"), 0, 0);
    }

    if (YXmlItem* custom = item.FindSubItem(YString("CustomSample"))) {
        hasCustomSample = true;
        ReadDouble(*custom, YString("Depth"), customSampleDepth);
        Unpack(*custom, customSample, CustomSampleBytes);
    } else {
        hasCustomSample = false;
        customSampleDepth = 0.0;
    }

    YXmlItem& ops = *item.GetSubItem(YString("Operations"));
    Operations& o = operations;
    o.phase = ReadDoubleOrZero(ops, YString("Phase"));
    o.skew = ReadDoubleOrZero(ops, YString("Skew"));
    o.fullSkew = ReadDoubleOrZero(ops, YString("FullSkew"));
    o.halve = ReadDoubleOrZero(ops, YString("Halve"));
    for (int32_t k = 0; k < ShapeHarmonicCount; ++k) {
        o.harmonic[k] = ReadDoubleOrZero(ops, Numbered("Harmonic", k + 2));
        o.harmonicPhase[k] = ReadDoubleOrZero(ops, Numbered("HarmonicPhase", k + 2));
    }
    o.transformEnable = ReadByteFlag(ops, YString("TransformEnable"), false);
    o.amplitudeTransformEnable = ReadByteFlag(ops, YString("AmplitudeTransformEnable"), false);
    LoadEnvelope(ops, "Transform", o.transform);
    LoadEnvelope(ops, "AmplitudeTransform", o.amplitudeTransform);
}

void YSignalGenerator::LoadHarmonics(YXmlItem& item)
{
    HarmonicsSettings& h = harmonics;
    YXmlItem& group = *item.GetSubItem(YString("Harmonics"));
    ReadCount(group, YString("Count"), h.count, 0, MaxHarmonics);
    const int32_t n = std::clamp(h.count, 0, MaxHarmonics);
    if (YXmlItem* magnitudes = group.FindSubItem(YString("Magnitudes"))) {
        Unpack(*magnitudes, h.magnitudes, n * 4);
        Unpack(*group.GetSubItem(YString("Phases")), h.phases, n * 4);
    } else {
        // The older form: one attribute per harmonic.
        YStoreContext context(false, &group);
        context.StoreFloatArray(h.magnitudes, n, YString("X"), 0);
        context.StoreFloatArray(h.phases, n, YString("Y"), 0);
    }
    ReadDouble(group, YString("Harmonicity"), h.harmonicity);
    ReadDouble(group, YString("Slope"), h.slope);
    ReadDouble(group, YString("Fullness"), h.fullness);
    ReadDouble(group, YString("FundamentalMinimum"), h.fundamentalMinimum);
    if (group.HasAttribute(YString("Seed")))
        h.seed = group.GetCachedAttribute().ToInt64(10);
    ReadDouble(group, YString("SampleRatio"), h.sampleRatio);
    ReadDouble(group, YString("SamplePosition"), h.samplePosition);
    if (group.HasAttribute(YString("SampleFilePath")))
        h.sampleFilePath = group.GetCachedAttribute();
    double* amounts[] = {&h.sharpen, &h.noise, &h.clean, &h.compress, &h.harmonize};
    for (int32_t i = 0; i < 5; ++i)
        *amounts[i] = ReadDoubleOrZero(group, PostProcessKeys[i]);
}
