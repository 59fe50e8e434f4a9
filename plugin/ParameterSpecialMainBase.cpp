#include "plugin/ParameterSpecialMainBase.h"

#include <charconv>
#include <cmath>
#include <memory>

#include "core/FormatPercent.h"
#include "core/YFormatter.h"
#include "core/YPath.h"
#include "core/YSharedRandom.h"
#include "dsp/YValueSignalGeneratorShape.h"
#include "plugin/YPlugin.h"
#include "system/YSync.h"

namespace {

typedef YModulationEditor Editor;

constexpr int32_t LastStepType = YSignalGenerator::StepTypeCount - 1;

// What a host reads stays inside 0..1; NaN reads as 0.
double Clamp01(double v)
{
    return v > 0.0 ? (v < 1.0 ? v : 1.0) : 0.0;
}

double RoundHalfUp(double v)
{
    const double f = std::floor(v);
    return v - f >= 0.5 ? f + 1.0 : f;
}

double Unit()
{
    return static_cast<double>(YSharedRandom::Next()) / 32767.0;
}

double ParsePercent(const YString& text)
{
    return Clamp01(text.ToDouble() * 0.01);
}

// A -1..1 value as the host sees it.
double FromBipolar(double v)
{
    return Clamp01((v + 1.0) * 0.5);
}

double ToBipolar(double x)
{
    return 2.0 * x - 1.0;
}

double ParseBipolar(const YString& text)
{
    return Clamp01((text.ToDouble() * 0.01 + 1.0) * 0.5);
}

YString Numbered(const char* prefix, int32_t number)
{
    return YString::CopyFromAnsi(prefix) + YString::FromInteger(number);
}

bool Inside(int32_t index, int32_t count)
{
    return index >= 0 && index < count;
}

int32_t StepTypeOf(double x)
{
    const double t = RoundHalfUp(x * YSignalGenerator::StepTypeCount);
    return t < 0.0 ? 0 : (t > LastStepType ? LastStepType : static_cast<int32_t>(t));
}

YString StepTypeName(int32_t type)
{
    const int32_t t = type < 0 ? 0 : (type > LastStepType ? LastStepType : type);
    return YString::CopyFromAnsi(YSignalGenerator::StepTypeNames[t]);
}

// ADSR times: seconds = 10·x⁴.
double TimeFromPosition(double x)
{
    return 10.0 * x * x * x * x;
}

double PositionFromTime(double seconds)
{
    return Clamp01(std::pow(seconds / 10.0, 0.25));
}

// Six significant digits, whatever the process locale.
YString SixDigits(double v)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), v, std::chars_format::general, 6);
    return YString::CopyFromAnsi(buffer, result.ec == std::errc() ? static_cast<int>(result.ptr - buffer) : 0);
}

} // namespace

// --- ParameterSpecialMainBase ---

ParameterSpecialMainBase::~ParameterSpecialMainBase()
{
    // While the editor exists, so does what the adapter listens to.
    if (GetEditorControl() != nullptr && listenedEditor_ != nullptr)
        for (int32_t e = Editor::ShapeEvent; e <= Editor::ChangeEvent; ++e)
            listenedEditor_->RemoveListener(static_cast<Editor::Event>(e), this);
}

YString ParameterSpecialMainBase::GetParameterPath(int32_t /*index*/)
{
    const YString path = YPath::Combine(name, sourceName);
    const YString part = GetPathPart();
    return part.IsEmpty() ? path : YPath::Combine(path, part);
}

template <class Write>
void ParameterSpecialMainBase::Change(Write write)
{
    {
        YLockGuard guard(effect != nullptr ? effect->GetLockPointer() : nullptr, -1);
        write();
    }
    NotifyChanged();
}

void ParameterSpecialMainBase::NotifyChanged()
{
    if (effect != nullptr)
        effect->OnParameterChanged(-1);
    if (GetEditorControl() != nullptr && plugin != nullptr)
        plugin->NeedUpdateEditor(this);
}

void ParameterSpecialMainBase::RefreshEditor(YModulationEditor::InnerControl control)
{
    if (YModulationEditor* editor = GetEditorControl()) {
        editor->Refresh();
        editor->UpdateInnerLayout(control);
    }
}

void ParameterSpecialMainBase::Listen(YModulationEditor* editor, std::initializer_list<YModulationEditor::Event> events)
{
    if (editor == nullptr)
        return;
    for (YModulationEditor::Event e : events) {
        editor->RemoveListener(e, this);
        editor->AddListener(e, this);
    }
    listenedEditor_ = editor;
}

// --- Signal generator ---

void ParameterSignalGeneratorT::SetParameter(int32_t index, double value, bool /*silent*/)
{
    YSignalGenerator* g = GetModel();
    if (g == nullptr || !Inside(index, parameterCount))
        return;
    Change([&] {
        switch (index) {
        case 0:
            g->shapePosition = 15.0 * value;
            break;
        case 1:
            g->envelopeDepth = value;
            break;
        case 2:
            g->stepDepth = value;
            break;
        default:
            g->smoothness = value;
            break;
        }
    });
}

double ParameterSignalGeneratorT::GetValue(int32_t index)
{
    const YSignalGenerator* g = GetModel();
    if (g == nullptr || !Inside(index, parameterCount))
        return 0.0;
    switch (index) {
    case 0:
        return Clamp01(g->shapePosition / 15.0);
    case 1:
        return Clamp01(g->envelopeDepth);
    case 2:
        return Clamp01(g->stepDepth);
    default:
        return Clamp01(g->smoothness);
    }
}

YString ParameterSignalGeneratorT::GetParameterName(int32_t index)
{
    static const char* const names[] = {"Shape", "Custom morph", "Step sequencer", "Smoothness"};
    return Inside(index, parameterCount) ? YString::CopyFromAnsi(names[index]) : YString();
}

YString ParameterSignalGeneratorT::GetParameterValueName(int32_t index)
{
    const YSignalGenerator* g = GetModel();
    if (g == nullptr || !Inside(index, parameterCount))
        return YString();
    if (index == 0)
        return YFormatMixPercents(g->shapePosition);
    return FormatPercent(index == 1 ? g->envelopeDepth : (index == 2 ? g->stepDepth : g->smoothness));
}

YString ParameterSignalGeneratorT::GetParameterValueNameFrom01(int32_t index, double value)
{
    if (!Inside(index, parameterCount))
        return YString();
    return index == 0 ? YFormatMixPercents(15.0 * value) : FormatPercent(value);
}

double ParameterSignalGeneratorT::ParseParameterValueName(int32_t index, const YString& text)
{
    if (!Inside(index, parameterCount))
        return 0.0;
    return index == 0 ? Clamp01(text.ToDouble() / 15.0) : ParsePercent(text);
}

void ParameterSignalGeneratorT::ConnectEditor()
{
    Listen(GetEditor(), {Editor::ShapeEvent});
}

void ParameterSignalGeneratorT::OnModulationEditorEvent(int32_t event, int32_t /*index*/)
{
    if (event == Editor::ShapeEvent)
        SendAllAutomation();
}

void ParameterSignalGeneratorT::UpdateControl()
{
    RefreshEditor(Editor::ShapeControl);
}

void ParameterSignalGeneratorT::Randomize(double amount)
{
    YSignalGenerator* g = GetModel();
    if (g == nullptr)
        return;
    Change([&] {
        const double r1 = Unit();
        g->shapePosition = 15.0 * Clamp01(g->shapePosition / 15.0 + 2.0 * amount * (r1 - 0.5));
        Unit();
        g->envelopeDepth = Unit();
        const double r = Unit();
        // The depth stays a depth, however often it is moved.
        if (amount < 1.0)
            g->stepDepth = Clamp01(g->stepDepth + 2.0 * amount * (r - 0.5) * 0.25);
        else
            g->stepDepth = std::pow(r, 20.0);
        g->GenerateTable();
    });
}

// --- Step values ---

void ParameterSignalGeneratorStepSequencerT::SetParameter(int32_t index, double value, bool /*silent*/)
{
    YSignalGenerator* g = GetModel();
    if (g == nullptr || !Inside(index, parameterCount))
        return;
    Change([&] { g->stepValue[index] = static_cast<float>(ToBipolar(value)); });
}

double ParameterSignalGeneratorStepSequencerT::GetValue(int32_t index)
{
    const YSignalGenerator* g = GetModel();
    return g != nullptr && Inside(index, parameterCount) ? FromBipolar(g->stepValue[index]) : 0.0;
}

YString ParameterSignalGeneratorStepSequencerT::GetParameterName(int32_t index)
{
    return Inside(index, parameterCount) ? Numbered("Value ", index + 1) : YString();
}

YString ParameterSignalGeneratorStepSequencerT::GetParameterValueName(int32_t index)
{
    const YSignalGenerator* g = GetModel();
    return g != nullptr && Inside(index, parameterCount) ? FormatPercent(g->stepValue[index]) : YString();
}

YString ParameterSignalGeneratorStepSequencerT::GetParameterValueNameFrom01(int32_t index, double value)
{
    return Inside(index, parameterCount) ? FormatPercent(ToBipolar(value)) : YString();
}

double ParameterSignalGeneratorStepSequencerT::ParseParameterValueName(int32_t index, const YString& text)
{
    return Inside(index, parameterCount) ? ParseBipolar(text) : 0.0;
}

void ParameterSignalGeneratorStepSequencerT::ConnectEditor()
{
    Listen(GetEditor(), {Editor::StepEvent});
}

void ParameterSignalGeneratorStepSequencerT::OnModulationEditorEvent(int32_t event, int32_t index)
{
    if (event == Editor::StepEvent && Inside(index, parameterCount))
        SendAutomation(index);
}

void ParameterSignalGeneratorStepSequencerT::UpdateControl()
{
    RefreshEditor(Editor::StepSequencerControl);
}

void ParameterSignalGeneratorStepSequencerT::Randomize(double /*amount*/)
{
    // Takes the lock like the other randomisers but leaves the steps alone.
    YLockGuard guard(effect != nullptr ? effect->GetLockPointer() : nullptr, -1);
}

// --- Step types ---

void ParameterSignalGeneratorStepSequencerTypesT::SetParameter(int32_t index, double value, bool /*silent*/)
{
    YSignalGenerator* g = GetModel();
    if (g == nullptr || !Inside(index, parameterCount))
        return;
    Change([&] { g->stepType[index] = static_cast<int8_t>(StepTypeOf(value)); });
}

double ParameterSignalGeneratorStepSequencerTypesT::GetValue(int32_t index)
{
    const YSignalGenerator* g = GetModel();
    if (g == nullptr || !Inside(index, parameterCount))
        return 0.0;
    return Clamp01(static_cast<double>(g->stepType[index]) / YSignalGenerator::StepTypeCount);
}

YString ParameterSignalGeneratorStepSequencerTypesT::GetParameterName(int32_t index)
{
    return Inside(index, parameterCount) ? Numbered("Shape ", index + 1) : YString();
}

YString ParameterSignalGeneratorStepSequencerTypesT::GetParameterValueName(int32_t index)
{
    const YSignalGenerator* g = GetModel();
    return g != nullptr && Inside(index, parameterCount) ? StepTypeName(g->stepType[index]) : YString();
}

YString ParameterSignalGeneratorStepSequencerTypesT::GetParameterValueNameFrom01(int32_t index, double value)
{
    return Inside(index, parameterCount) ? StepTypeName(StepTypeOf(value)) : YString();
}

double ParameterSignalGeneratorStepSequencerTypesT::ParseParameterValueName(int32_t index, const YString& text)
{
    if (!Inside(index, parameterCount))
        return 0.0;
    return Clamp01(static_cast<double>(text.ToInt64(10)) / YSignalGenerator::StepTypeCount);
}

void ParameterSignalGeneratorStepSequencerTypesT::ConnectEditor()
{
    Listen(GetEditor(), {Editor::StepTypeEvent});
}

void ParameterSignalGeneratorStepSequencerTypesT::OnModulationEditorEvent(int32_t event, int32_t index)
{
    if (event == Editor::StepTypeEvent && Inside(index, parameterCount))
        SendAutomationValueWithChange(index, GetValue(index));
}

void ParameterSignalGeneratorStepSequencerTypesT::UpdateControl()
{
    RefreshEditor(Editor::StepSequencerControl);
}

// --- Transformations ---

namespace {
double& TransformationField(YSignalGenerator& g, int32_t index)
{
    YSignalGenerator::Operations& o = g.operations;
    switch (index) {
    case 0:
        return o.phase;
    case 1:
        return o.skew;
    case 2:
        return o.fullSkew;
    default:
        return o.halve;
    }
}
} // namespace

void ParameterSignalGeneratorTransformationsT::SetParameter(int32_t index, double value, bool /*silent*/)
{
    YSignalGenerator* g = GetModel();
    if (g == nullptr || !Inside(index, parameterCount))
        return;
    Change([&] { TransformationField(*g, index) = ToBipolar(value); });
}

double ParameterSignalGeneratorTransformationsT::GetValue(int32_t index)
{
    YSignalGenerator* g = GetModel();
    return g != nullptr && Inside(index, parameterCount) ? FromBipolar(TransformationField(*g, index)) : 0.0;
}

YString ParameterSignalGeneratorTransformationsT::GetParameterName(int32_t index)
{
    static const char* const names[] = {"Phase", "Skew", "Full skew", "Halve"};
    return Inside(index, parameterCount) ? YString::CopyFromAnsi(names[index]) : YString();
}

YString ParameterSignalGeneratorTransformationsT::GetParameterValueName(int32_t index)
{
    YSignalGenerator* g = GetModel();
    return g != nullptr && Inside(index, parameterCount) ? FormatPercent(TransformationField(*g, index)) : YString();
}

YString ParameterSignalGeneratorTransformationsT::GetParameterValueNameFrom01(int32_t index, double value)
{
    return Inside(index, parameterCount) ? FormatPercent(ToBipolar(value)) : YString();
}

double ParameterSignalGeneratorTransformationsT::ParseParameterValueName(int32_t index, const YString& text)
{
    return Inside(index, parameterCount) ? ParseBipolar(text) : 0.0;
}

void ParameterSignalGeneratorTransformationsT::ConnectEditor()
{
    Listen(GetEditor(), {Editor::TransformationEvent, Editor::PhaseEvent});
}

void ParameterSignalGeneratorTransformationsT::OnModulationEditorEvent(int32_t event, int32_t /*index*/)
{
    if (event == Editor::TransformationEvent)
        SendAllAutomation();
    else if (event == Editor::PhaseEvent)
        SendAutomation(0);
}

void ParameterSignalGeneratorTransformationsT::UpdateControl()
{
    RefreshEditor(Editor::ShapeControl);
}

void ParameterSignalGeneratorTransformationsT::Randomize(double /*amount*/)
{
    YSignalGenerator* g = GetModel();
    if (g != nullptr)
        Change([&] { g->GenerateTable(); });
}

// --- Shape harmonics ---

void ParameterSignalGeneratorShapeHarmonicsT::SetParameter(int32_t index, double value, bool /*silent*/)
{
    YSignalGenerator* g = GetModel();
    if (g == nullptr || !Inside(index, parameterCount))
        return;
    Change([&] {
        YSignalGenerator::Operations& o = g->operations;
        if (index % 2 == 0)
            o.harmonic[index / 2] = static_cast<float>(ToBipolar(value));
        else
            o.harmonicPhase[index / 2] = static_cast<float>(value);
    });
}

double ParameterSignalGeneratorShapeHarmonicsT::GetValue(int32_t index)
{
    const YSignalGenerator* g = GetModel();
    if (g == nullptr || !Inside(index, parameterCount))
        return 0.0;
    const YSignalGenerator::Operations& o = g->operations;
    return index % 2 == 0 ? FromBipolar(o.harmonic[index / 2]) : Clamp01(o.harmonicPhase[index / 2]);
}

YString ParameterSignalGeneratorShapeHarmonicsT::GetParameterName(int32_t index)
{
    if (!Inside(index, parameterCount))
        return YString();
    return Numbered(index % 2 == 0 ? "Level " : "Phase ", index / 2 + 1);
}

YString ParameterSignalGeneratorShapeHarmonicsT::GetParameterValueName(int32_t index)
{
    const YSignalGenerator* g = GetModel();
    if (g == nullptr || !Inside(index, parameterCount))
        return YString();
    const YSignalGenerator::Operations& o = g->operations;
    return FormatPercent(index % 2 == 0 ? o.harmonic[index / 2] : o.harmonicPhase[index / 2]);
}

YString ParameterSignalGeneratorShapeHarmonicsT::GetParameterValueNameFrom01(int32_t index, double value)
{
    if (!Inside(index, parameterCount))
        return YString();
    return FormatPercent(index % 2 == 0 ? ToBipolar(value) : value);
}

double ParameterSignalGeneratorShapeHarmonicsT::ParseParameterValueName(int32_t index, const YString& text)
{
    if (!Inside(index, parameterCount))
        return 0.0;
    return index % 2 == 0 ? ParseBipolar(text) : ParsePercent(text);
}

void ParameterSignalGeneratorShapeHarmonicsT::ConnectEditor()
{
    Listen(GetEditor(), {Editor::ShapeHarmonicLevelEvent, Editor::ShapeHarmonicPhaseEvent});
}

void ParameterSignalGeneratorShapeHarmonicsT::OnModulationEditorEvent(int32_t event, int32_t index)
{
    if (event == Editor::ShapeHarmonicLevelEvent && Inside(2 * index, parameterCount))
        SendAutomation(2 * index);
    else if (event == Editor::ShapeHarmonicPhaseEvent && Inside(2 * index + 1, parameterCount))
        SendAutomation(2 * index + 1);
}

void ParameterSignalGeneratorShapeHarmonicsT::UpdateControl()
{
    RefreshEditor(Editor::ShapeControl);
}

void ParameterSignalGeneratorShapeHarmonicsT::Randomize(double /*amount*/)
{
    YLockGuard guard(effect != nullptr ? effect->GetLockPointer() : nullptr, -1);
}

// --- Harmonics generator ---

namespace {
struct HarmonicsSetting
{
    const char* name;
    double YSignalGenerator::HarmonicsSettings::*field;
    bool bipolar;
};

typedef YSignalGenerator::HarmonicsSettings Settings;
const HarmonicsSetting HarmonicsSettingTable[ParameterSignalGeneratorHarmonicsT::SettingCount] = {
    {"Generator - Harmonicity", &Settings::harmonicity, true},
    {"Generator - Slope", &Settings::slope, true},
    {"Generator - Fullness", &Settings::fullness, false},
    {"Generator - Fundamental minimum", &Settings::fundamentalMinimum, false},
    {"Generator - Sample ratio", &Settings::sampleRatio, false},
    {"Post-processor - Sharpen", &Settings::sharpen, true},
    {"Post-processor - Noise", &Settings::noise, false},
    {"Post-processor - Clean", &Settings::clean, false},
    {"Post-processor - Compress", &Settings::compress, false},
    {"Post-processor - Harmonize", &Settings::harmonize, false},
};

constexpr int32_t FirstHarmonic = ParameterSignalGeneratorHarmonicsT::SettingCount;

// The level (or phase) of a harmonic parameter.
float& HarmonicField(Settings& h, int32_t index)
{
    const int32_t k = (index - FirstHarmonic) / 2;
    return (index - FirstHarmonic) % 2 == 0 ? h.magnitudes[k] : h.phases[k];
}

double SettingValue(Settings& h, int32_t index)
{
    if (index >= FirstHarmonic)
        return HarmonicField(h, index);
    return h.*HarmonicsSettingTable[index].field;
}

bool IsBipolar(int32_t index)
{
    return index < FirstHarmonic && HarmonicsSettingTable[index].bipolar;
}
} // namespace

void ParameterSignalGeneratorHarmonicsT::SetParameter(int32_t index, double value, bool /*silent*/)
{
    YSignalGenerator* g = GetModel();
    if (g == nullptr || !Inside(index, parameterCount))
        return;
    Change([&] {
        Settings& h = g->harmonics;
        if (index >= FirstHarmonic)
            HarmonicField(h, index) = static_cast<float>(value);
        else
            h.*HarmonicsSettingTable[index].field = IsBipolar(index) ? ToBipolar(value) : value;
    });
}

double ParameterSignalGeneratorHarmonicsT::GetValue(int32_t index)
{
    YSignalGenerator* g = GetModel();
    if (g == nullptr || !Inside(index, parameterCount))
        return 0.0;
    const double v = SettingValue(g->harmonics, index);
    return IsBipolar(index) ? FromBipolar(v) : Clamp01(v);
}

YString ParameterSignalGeneratorHarmonicsT::GetParameterName(int32_t index)
{
    if (!Inside(index, parameterCount))
        return YString();
    if (index < FirstHarmonic)
        return YString::CopyFromAnsi(HarmonicsSettingTable[index].name);
    const bool level = (index - FirstHarmonic) % 2 == 0;
    return Numbered(level ? "Harmonics - Level " : "Harmonics - Phase ", (index - FirstHarmonic) / 2 + 1);
}

YString ParameterSignalGeneratorHarmonicsT::GetParameterValueName(int32_t index)
{
    YSignalGenerator* g = GetModel();
    return g != nullptr && Inside(index, parameterCount) ? FormatPercent(SettingValue(g->harmonics, index)) : YString();
}

YString ParameterSignalGeneratorHarmonicsT::GetParameterValueNameFrom01(int32_t index, double value)
{
    if (!Inside(index, parameterCount))
        return YString();
    return FormatPercent(IsBipolar(index) ? ToBipolar(value) : value);
}

double ParameterSignalGeneratorHarmonicsT::ParseParameterValueName(int32_t index, const YString& text)
{
    if (!Inside(index, parameterCount))
        return 0.0;
    return IsBipolar(index) ? ParseBipolar(text) : ParsePercent(text);
}

void ParameterSignalGeneratorHarmonicsT::ConnectEditor()
{
    Listen(GetEditor(), {Editor::GeneratorEvent, Editor::HarmonicLevelEvent, Editor::HarmonicPhaseEvent});
}

void ParameterSignalGeneratorHarmonicsT::OnModulationEditorEvent(int32_t event, int32_t index)
{
    if (event == Editor::GeneratorEvent) {
        for (int32_t i = 0; i < SettingCount; ++i)
            SendAutomation(i);
    } else if (event == Editor::HarmonicLevelEvent && Inside(index, HarmonicCount)) {
        SendAutomation(2 * index + FirstHarmonic);
    } else if (event == Editor::HarmonicPhaseEvent && Inside(index, HarmonicCount)) {
        SendAutomation(2 * index + FirstHarmonic + 1);
    }
}

void ParameterSignalGeneratorHarmonicsT::UpdateControl()
{
    RefreshEditor(Editor::HarmonicsControl);
}

void ParameterSignalGeneratorHarmonicsT::Randomize(double amount)
{
    YSignalGenerator* g = GetModel();
    if (g == nullptr)
        return;
    Change([&] {
        g->RandomizeHarmonics(amount);
        g->GenerateHarmonics();
        g->GenerateTable();
    });
}

// --- ADSR ---

namespace {
constexpr int32_t LastTime = YADSR::Release;
constexpr int32_t Reserved = 10;

bool IsTime(int32_t index)
{
    return index <= LastTime;
}

bool IsShape(int32_t index)
{
    return index >= YADSR::AttackShape && index <= YADSR::ReleaseShape;
}
} // namespace

void ParameterADSRT::SetParameter(int32_t index, double value, bool /*silent*/)
{
    if (!Inside(index, parameterCount))
        return;
    if (index == Reserved) {
        reserved = value;
        return;
    }
    YADSR* adsr = GetModel();
    if (adsr == nullptr)
        return;
    Change([&] {
        double& setting = adsr->Settings[index];
        if (IsTime(index))
            setting = TimeFromPosition(value);
        else if (IsShape(index))
            setting = ToBipolar(value);
        else
            setting = value;
        adsr->Update();
    });
}

double ParameterADSRT::GetValue(int32_t index)
{
    if (!Inside(index, parameterCount))
        return 0.0;
    if (index == Reserved)
        return Clamp01(reserved);
    const YADSR* adsr = GetModel();
    if (adsr == nullptr)
        return 0.0;
    const double v = adsr->Settings[index];
    if (IsTime(index))
        return PositionFromTime(v);
    return IsShape(index) ? FromBipolar(v) : Clamp01(v);
}

YString ParameterADSRT::GetParameterName(int32_t index)
{
    static const char* const names[] = {"Delay",       "Attack",        "Hold",      "Decay",
                                        "Release",     "Sustain",       "Smoothing", "Attack shape",
                                        "Decay shape", "Release shape", "Reserved"};
    return Inside(index, parameterCount) ? YString::CopyFromAnsi(names[index]) : YString();
}

YString ParameterADSRT::GetParameterValueName(int32_t index)
{
    if (!Inside(index, parameterCount))
        return YString();
    if (index == Reserved)
        return SixDigits(reserved);
    const YADSR* adsr = GetModel();
    if (adsr == nullptr)
        return YString();
    const double v = adsr->Settings[index];
    return IsTime(index) ? YFormatTimeMS(v) : FormatPercent(v);
}

YString ParameterADSRT::GetParameterValueNameFrom01(int32_t index, double value)
{
    if (!Inside(index, parameterCount))
        return YString();
    if (index == Reserved)
        return SixDigits(value);
    if (IsTime(index))
        return YFormatTimeMS(TimeFromPosition(value));
    return FormatPercent(IsShape(index) ? ToBipolar(value) : value);
}

double ParameterADSRT::ParseParameterValueName(int32_t index, const YString& text)
{
    if (!Inside(index, parameterCount))
        return 0.0;
    if (index == Reserved)
        return Clamp01(text.ToDouble());
    // Times are typed in milliseconds.
    if (IsTime(index))
        return PositionFromTime(text.ToDouble() * 0.001);
    return IsShape(index) ? ParseBipolar(text) : ParsePercent(text);
}

void ParameterADSRT::ConnectEditor()
{
    Listen(GetEditor(), {Editor::ChangeEvent});
}

void ParameterADSRT::OnModulationEditorEvent(int32_t event, int32_t /*index*/)
{
    if (event == Editor::ChangeEvent)
        SendAllAutomation();
}

void ParameterADSRT::UpdateControl()
{
    if (Editor* editor = GetEditor())
        editor->Refresh();
}

void ParameterADSRT::Randomize(double /*amount*/)
{
    YADSR* adsr = GetModel();
    if (adsr == nullptr)
        return;
    Change([&] {
        double* s = adsr->Settings;
        double r = Unit();
        s[YADSR::Attack] = r * r * 0.1;
        r = Unit();
        s[YADSR::Hold] = r * r * 0.01;
        r = Unit();
        s[YADSR::Decay] = r * r * 0.1;
        r = Unit();
        s[YADSR::Release] = r * r * 10.0;
        s[YADSR::Sustain] = Unit();
        r = Unit();
        s[YADSR::Smoothing] = r * r;
        for (int32_t i = YADSR::AttackShape; i <= YADSR::ReleaseShape; ++i) {
            r = Unit();
            // Bit 16 of the state is the lowest bit of the draw.
            const bool negative = (YSharedRandom::Next() & 1u) != 0;
            s[i] = negative ? -r * r : r * r;
        }
        adsr->Update();
    });
}

// --- Envelopes ---

template <class Layer>
YEnvelopePoint* ParameterEnvelopeT<Layer>::PointOf(int32_t index) const
{
    YEnvelope* e = this->GetEnvelope();
    if (e == nullptr || !Inside(index, this->parameterCount))
        return nullptr;
    const int32_t p = index / PropertiesPerPoint;
    return p < e->GetCount() ? &(*e)[p] : nullptr;
}

template <class Layer>
void ParameterEnvelopeT<Layer>::SetParameter(int32_t index, double value, bool /*silent*/)
{
    YEnvelopePoint* point = PointOf(index);
    if (point == nullptr || (point->Flags & YEnvelopePoint::Locked) != 0)
        return;
    YEnvelope& e = *this->GetEnvelope();
    const int32_t p = index / PropertiesPerPoint;
    const int32_t k = index % PropertiesPerPoint;
    if ((k == 0 && (point->Flags & YEnvelopePoint::FirstEnd) != 0) ||
        (k == 1 && (point->Flags & YEnvelopePoint::LastEnd) != 0))
        return;
    this->Change([&] {
        switch (k) {
        case 0: {
            double x = e.MinX + value * (e.MaxX - e.MinX);
            if (p > 0 && x < e[p - 1].x + 1e-10)
                x = e[p - 1].x + 1e-10;
            if (p + 1 < e.GetCount() && x > e[p + 1].x - 1e-10)
                x = e[p + 1].x - 1e-10;
            point->x = x;
            e.Validate();
            break;
        }
        case 1:
            point->y = e.MinY + value * (e.MaxY - e.MinY);
            break;
        case 2:
            point->c = ToBipolar(value);
            break;
        default:
            point->SmoothX1 = point->SmoothX2 = value;
            break;
        }
    });
    if (YModulationEditor* editor = this->GetEditor())
        editor->FireChange();
}

template <class Layer>
double ParameterEnvelopeT<Layer>::GetValue(int32_t index)
{
    const YEnvelopePoint* point = PointOf(index);
    if (point == nullptr)
        return 0.0;
    const YEnvelope& e = *this->GetEnvelope();
    switch (index % PropertiesPerPoint) {
    case 0:
        return Clamp01(std::fabs(e.MaxX - e.MinX) < 1e-50 ? 0.0 : (point->x - e.MinX) / (e.MaxX - e.MinX));
    case 1:
        return Clamp01(std::fabs(e.MaxY - e.MinY) < 1e-50 ? 0.0 : (point->y - e.MinY) / (e.MaxY - e.MinY));
    case 2:
        return FromBipolar(point->c);
    default:
        return Clamp01(point->SmoothX1);
    }
}

template <class Layer>
YString ParameterEnvelopeT<Layer>::GetParameterName(int32_t index)
{
    static const char* const patterns[] = {"Point {0} X", "Point {0} Y", "Point {0} curvature", "Point {0} smoothness"};
    if (!Inside(index, this->parameterCount))
        return YString();
    return YFormatter(YString::BorrowStatic(patterns[index % PropertiesPerPoint]))
        .Arg(index / PropertiesPerPoint + 1)
        .ToString();
}

template <class Layer>
YString ParameterEnvelopeT<Layer>::GetParameterValueName(int32_t index)
{
    const YEnvelopePoint* point = PointOf(index);
    if (point == nullptr)
        return YString();
    switch (index % PropertiesPerPoint) {
    case 2:
        return FormatPercent(point->c);
    case 3:
        return FormatPercent(point->SmoothX1);
    default:
        return FormatPercent(GetValue(index));
    }
}

template <class Layer>
YString ParameterEnvelopeT<Layer>::GetParameterValueNameFrom01(int32_t index, double value)
{
    if (PointOf(index) == nullptr)
        return YString();
    return FormatPercent(index % PropertiesPerPoint == 2 ? ToBipolar(value) : value);
}

template <class Layer>
double ParameterEnvelopeT<Layer>::ParseParameterValueName(int32_t index, const YString& text)
{
    if (PointOf(index) == nullptr)
        return 0.0;
    if (index % PropertiesPerPoint == 2)
        return Clamp01(text.ToDouble() * 0.005 + 0.5);
    return ParsePercent(text);
}

template <class Layer>
void ParameterEnvelopeT<Layer>::ConnectEditor()
{
    if (this->GetEditor() != nullptr)
        this->Listen(this->GetChangeSource(), {Editor::ChangeEvent});
}

template <class Layer>
void ParameterEnvelopeT<Layer>::OnModulationEditorEvent(int32_t event, int32_t /*index*/)
{
    if (event == Editor::ChangeEvent)
        this->SendAllAutomation();
}

template <class Layer>
void ParameterEnvelopeT<Layer>::UpdateControl()
{
    if (YModulationEditor* graph = this->GetGraphControl())
        graph->RepaintAll();
}

template class ParameterEnvelopeT<ParameterEnvelopeBase_EnvelopeT<ParameterSpecialBase<YEnvelope, YModulationEditor>>>;
template class ParameterEnvelopeT<
    ParameterEnvelopeBase_GraphT<ParameterSpecialBase<YModulationEnvelopeGraph, YModulationEditor>>>;

// --- Creation ---

namespace {
// The fields that every adapter of an entry takes, and its place in the plug-in's list.
void Register(YAudioPlugin& plugin, std::unique_ptr<ParameterSpecialMainBase> adapter, YPlugin* effect,
              const YPluginModulationEntry& entry, bool temporary, const YString& groupName, int32_t order)
{
    adapter->effect = effect;
    adapter->source = entry.source;
    adapter->editorPlace = static_cast<YModulationEditor**>(entry.editorPlace);
    adapter->plugin = &plugin;
    adapter->sourceName = entry.name;
    adapter->temporary = temporary ? 1 : 0;
    adapter->groupName = groupName;
    adapter->name = entry.GetPath();
    adapter->orderKey = order;
    plugin.AddAutomationAdapter(adapter.release());
}
} // namespace

void YCreateModulationParameters(YAudioPlugin& plugin, YPlugin* effect, const YPluginModulationEntry& entry,
                                 bool temporary, const YString& groupName)
{
    if (entry.source == nullptr)
        return;
    const int32_t key = entry.orderKey;
    switch (entry.kind) {
    case 0:
    case 1: {
        // After the first, they follow the parameters of lower keys.
        const int32_t later = key > 78 ? key : 78;
        Register(plugin, std::make_unique<ParameterSignalGeneratorT>(), effect, entry, temporary, groupName, key);
        Register(plugin, std::make_unique<ParameterSignalGeneratorStepSequencerT>(), effect, entry, temporary,
                 groupName, later);
        Register(plugin, std::make_unique<ParameterSignalGeneratorStepSequencerTypesT>(), effect, entry, temporary,
                 groupName, later);
        Register(plugin, std::make_unique<ParameterSignalGeneratorTransformationsT>(), effect, entry, temporary,
                 groupName, later);
        Register(plugin, std::make_unique<ParameterSignalGeneratorShapeHarmonicsT>(), effect, entry, temporary,
                 groupName, later);
        if (entry.kind == 1)
            Register(plugin, std::make_unique<ParameterSignalGeneratorHarmonicsT>(), effect, entry, temporary,
                     groupName, later);
        break;
    }
    case 2:
        Register(plugin, std::make_unique<ParameterADSRT>(), effect, entry, temporary, groupName, key);
        break;
    case 3: {
        auto adapter = std::make_unique<ParameterEnvelope>();
        adapter->secondEditorPlace = static_cast<YModulationEditor**>(entry.secondEditorPlace);
        Register(plugin, std::move(adapter), effect, entry, temporary, groupName, key);
        break;
    }
    case 4:
        Register(plugin, std::make_unique<ParameterEnvelopeGraph>(), effect, entry, temporary, groupName, key);
        break;
    case 5: {
        // The entry's own adapter keeps its source, editor and name; the effect owns it.
        auto* adapter = static_cast<YAudioPlugin::AutomationAdapter*>(entry.source);
        adapter->owned = 0;
        adapter->plugin = &plugin;
        adapter->temporary = temporary ? 1 : 0;
        adapter->groupName = groupName;
        adapter->name = entry.GetPath();
        adapter->orderKey = key;
        plugin.AddAutomationAdapter(adapter);
        break;
    }
    default:
        break;
    }
}
