#include "core/YValueUnits.h"

#include "core/FormatPercent.h"
#include "core/YFormatter.h"
#include "core/YXmlItem.h"

#include <cmath>

namespace {

// floor(v) + 1 when the fraction is 0.5 or more, else floor(v).
double RoundHalfUp(double v)
{
    const double f = std::floor(v);
    return v - f >= 0.5 ? f + 1.0 : f;
}

YString Format(const YString& pattern, double value)
{
    return YFormatter(pattern).Arg(value).ToString();
}

YString Format(const YString& pattern, int64_t value)
{
    return YFormatter(pattern).Arg(value).ToString();
}

YString VolumeText(double gain, bool withUnit)
{
    if (std::fabs(gain) < 1e-50)
        return YString("silence");
    // The magnitude: a negative gain is the same level with inverted phase.
    const double d = 20.0 * std::log10(std::fabs(gain));
    if (std::fabs(d) < 10.0)
        return Format(withUnit ? YString("{0;.2} dB") : YString("{0;.2}"), d);
    return Format(withUnit ? YString("{0;.1} dB") : YString("{0;.1}"), d);
}

const char16_t DegreeSign[] = {0x00B0, 0};

// Widened single-precision constants of the unit constructors.
constexpr double Float0_0004 = static_cast<double>(0.0004f);
constexpr double Float0_1 = static_cast<double>(0.1f);
constexpr double Float0_01 = static_cast<double>(0.01f);

// Sets the steps that the unit constructors derive from c = (max - min) x 0.01.
template <class V>
void SetUnitSteps(V& value, double smallStep, double largeStep, double threshold)
{
    const double c = (value.GetMaximum() - value.GetMinimum()) * 0.01;
    if (c < threshold)
        value.SetSteps(c, 10.0 * c);
    else
        value.SetSteps(smallStep, largeStep);
}

bool IsWord(const YString& text, const YString& word)
{
    const YString trimmed = text.Trimmed();
    return YString::CompareRegion(trimmed, 0, word, 0, YString::WholeString) == 0;
}

} // namespace

int64_t YRoundHalfUpToInteger(double v)
{
    const double r = RoundHalfUp(v);
    if (!(r >= -9.2e18))
        return r > 0 ? INT64_MAX : INT64_MIN;
    if (r > 9.2e18)
        return INT64_MAX;
    return static_cast<int64_t>(r);
}

// --- Unit text functions ---

YString YFormatVolume(double gain)
{
    return VolumeText(gain, true);
}

YString YFormatVolumeNumber(double gain)
{
    return VolumeText(gain, false);
}

YString YFormatFrequency(double f)
{
    const double a = std::fabs(f);
    if (a < 0.00001)
        return YString("0 Hz");
    if (a < 1.0)
        return Format("{0;.4} Hz", f);
    if (a < 10.0)
        return Format("{0;.2} Hz", f);
    if (a < 100.0)
        return Format("{0;.1} Hz", f);
    if (a < 10000.0)
        return Format("{0} Hz", YRoundHalfUpToInteger(f));
    return Format("{0;.1} kHz", f * 0.001);
}

YString YFormatPan(double p)
{
    if (std::fabs(p) < 1e-50)
        return YString("center");
    if (p < 0)
        return Format("{0}% left", static_cast<int64_t>(std::trunc(-100.0 * p)));
    return Format("{0}% right", static_cast<int64_t>(std::trunc(100.0 * p)));
}

YString YFormatDegrees(double x)
{
    const YString degree(DegreeSign);
    if (std::fabs(x) < 1e-50)
        return YFormatter("0{0} (0%)").Arg(degree).ToString();
    return YFormatter("{0}{1} ({2.1}%)").Arg(YRoundHalfUpToInteger(x * 360.0)).Arg(degree).Arg(x * 100.0).ToString();
}

// --- Percent ---

YValuePercents::YValuePercents(const YValueBinding<double>& binding, double minimum, double maximum)
    : YValueNumber(binding, minimum, maximum)
{}

YString YValuePercents::FormatDisplay() const
{
    return FormatPercent(*storage_.current);
}

YContentRef YValuePercents::GetContentFrom01(double x) const
{
    return YContentRef(FormatPercent(minimum_ + (maximum_ - minimum_) * x), YValueContentFlags);
}

bool YValuePercents::ParseDisplay(const YString& text)
{
    if (!YTextHasLeadingNumber(text))
        return false;
    return MoveTo(text.ToDouble() * 0.01);
}

// --- Degrees ---

YValueDegreesFrom01::YValueDegreesFrom01(const YValueBinding<double>& binding, double minimum, double maximum)
    : YValueNumber(binding, minimum, maximum)
{}

YString YValueDegreesFrom01::FormatDisplay() const
{
    return YFormatDegrees(*storage_.current);
}

YContentRef YValueDegreesFrom01::GetContentFrom01(double x) const
{
    return YContentRef(YFormatDegrees(minimum_ + (maximum_ - minimum_) * x), YValueContentFlags);
}

bool YValueDegreesFrom01::ParseDisplay(const YString& text)
{
    if (!YTextHasLeadingNumber(text))
        return false;
    return MoveTo(text.ToDouble() / 360.0);
}

// --- Frequency (logarithmic travel) ---

YValueFrequency::YValueFrequency(const YValueBinding<double>& binding, double minimum, double maximum)
    : YValueNumber(binding, minimum, maximum), logMinimum_(std::log10(minimum)), logMaximum_(std::log10(maximum))
{
    SetUnitSteps(*this, 1.0, 100.0, 1.0);
}

void YValueFrequency::LoadDefinition(YXmlItem& item)
{
    YValueNumber::LoadDefinition(item);
    logMinimum_ = std::log10(minimum_);
    logMaximum_ = std::log10(maximum_);
}

YString YValueFrequency::FormatDisplay() const
{
    return YFormatFrequency(*storage_.current);
}

YContentRef YValueFrequency::GetContentFrom01(double x) const
{
    return YContentRef(YFormatFrequency(std::pow(10.0, logMinimum_ + (logMaximum_ - logMinimum_) * x)),
                       YValueContentFlags);
}

bool YValueFrequency::ParseDisplay(const YString& text)
{
    if (!YTextHasLeadingNumber(text))
        return false;
    return MoveTo(text.ToDouble());
}

double YValueFrequency::Get01() const
{
    if (minimum_ == maximum_)
        return 1.0;
    return (std::log10(*storage_.current) - logMinimum_) / (logMaximum_ - logMinimum_);
}

bool YValueFrequency::Set01(double x)
{
    return PlaceAt(std::pow(10.0, logMinimum_ + (logMaximum_ - logMinimum_) * x));
}

// --- Frequency stored as its logarithm ---

YValueFrequencyLog::YValueFrequencyLog(const YValueBinding<double>& binding, double minimum, double maximum)
    : YValueNumber(binding, minimum, maximum)
{}

YString YValueFrequencyLog::FormatDisplay() const
{
    return YFormatFrequency(std::pow(10.0, *storage_.current));
}

YContentRef YValueFrequencyLog::GetContentFrom01(double x) const
{
    return YContentRef(YFormatFrequency(std::pow(10.0, minimum_ + (maximum_ - minimum_) * x)), YValueContentFlags);
}

bool YValueFrequencyLog::ParseDisplay(const YString& text)
{
    const double t = text.ToDouble();
    if (!(t > 0.0))
        return false;
    return MoveTo(std::log10(t));
}

// --- Frequency (linear travel) ---

YValueFrequencyLinear::YValueFrequencyLinear(const YValueBinding<double>& binding, double minimum, double maximum)
    : YValueNumber(binding, minimum, maximum)
{}

YString YValueFrequencyLinear::FormatDisplay() const
{
    return YFormatFrequency(*storage_.current);
}

// --- Volume ---

YValueVolume::YValueVolume(const YValueBinding<double>& binding, double minimum, double maximum)
    : YValueNumber(binding, minimum, maximum)
{
    SetUnitSteps(*this, Float0_0004, Float0_1, Float0_0004);
}

YString YValueVolume::FormatDisplay() const
{
    return YFormatVolume(*storage_.current);
}

YContentRef YValueVolume::GetContentFrom01(double x) const
{
    return YContentRef(YFormatVolume(minimum_ + (maximum_ - minimum_) * x), YValueContentFlags);
}

bool YValueVolume::ParseDisplay(const YString& text)
{
    // The display text of zero gain types back as zero gain.
    if (IsWord(text, "silence"))
        return MoveTo(0.0);
    if (!YTextHasLeadingNumber(text))
        return false;
    return MoveTo(std::pow(10.0, text.ToDouble() * 0.05));
}

// --- Pan ---

YValuePan::YValuePan(const YValueBinding<double>& binding, double minimum, double maximum)
    : YValueNumber(binding, minimum, maximum)
{
    SetUnitSteps(*this, Float0_01, Float0_1, Float0_01);
}

YString YValuePan::FormatDisplay() const
{
    return YFormatPan(*storage_.current);
}

YContentRef YValuePan::GetContentFrom01(double x) const
{
    return YContentRef(YFormatPan(minimum_ + (maximum_ - minimum_) * x), YValueContentFlags);
}

bool YValuePan::ParseDisplay(const YString& text)
{
    if (!YTextHasLeadingNumber(text))
        return false;
    double v = text.ToDouble() * 0.01;
    // The display text names the side: "50% left" is the left side.
    if (text.FindNoCase(YString("left")) >= 0)
        v = -std::fabs(v);
    return MoveTo(v);
}

// --- Pitch ---

YValuePitch::YValuePitch(const YValueBinding<double>& binding, double minimum, double maximum)
    : YValueNumber(binding, minimum, maximum)
{
    displayFormat_ = YString("{0;+.02}");
    SetUnitSteps(*this, Float0_1, 1.0, Float0_1);
}

// --- Time ---

YValueTimeMS::YValueTimeMS(const YValueBinding<double>& binding, double minimum, double maximum)
    : YValueNumber(binding, minimum, maximum)
{}

YString YValueTimeMS::FormatDisplay() const
{
    return YFormatTimeMS(*storage_.current);
}

YContentRef YValueTimeMS::GetContentFrom01(double x) const
{
    return YContentRef(YFormatTimeMS(minimum_ + (maximum_ - minimum_) * x), YValueContentFlags);
}

bool YValueTimeMS::ParseDisplay(const YString& text)
{
    if (!YTextHasLeadingNumber(text))
        return false;
    return MoveTo(text.ToDouble() * 0.001);
}

// --- MIDI note ---

namespace {

const char* const NoteNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

YString NoteText(int note)
{
    if (note < 0)
        return YString();
    YString text = YString::CopyFromAnsi(NoteNames[note % 12]);
    text += YString::FromInteger(note / 12, 10, 0, u'0');
    return text;
}

} // namespace

YValueMIDINote::YValueMIDINote(const YValueBinding<int>& binding, int minimum, int maximum)
    : YValueNumber(binding, minimum, maximum)
{}

YString YValueMIDINote::FormatDisplay() const
{
    return NoteText(*storage_.current);
}

YContentRef YValueMIDINote::GetContentByIndex(int index) const
{
    if (index < 0 || index > 127)
        return YContentRef(YString(), YValueContentFlags);
    return YContentRef(NoteText(index), YValueContentFlags);
}

// --- Snapped steps ---

YValueStepDouble::YValueStepDouble(const YValueBinding<double>& binding, double step, double minimum, double maximum)
    : YValueNumber(binding, minimum, maximum), step_(step), reciprocal_(1.0 / step)
{
    const double c = (maximum - minimum) * 0.01;
    if (step > c)
        SetSteps(c, 10.0 * c);
    else
        SetSteps(step, 10.0 * step > step ? 10.0 * step : step);
}

YValueStepDouble::YValueStepDouble()
    : YValueNumber(YValueBinding<double>(0.0), 0.0, 100.0), step_(0.01), reciprocal_(100.0)
{}

void YValueStepDouble::LoadDefinition(YXmlItem& item)
{
    YValueNumber::LoadDefinition(item);
    if (item.HasAttribute(YString("step"))) {
        step_ = ReadNumber(item.GetCachedAttribute());
        reciprocal_ = 1.0 / step_;
    }
}

void YValueStepDouble::Clip()
{
    double& v = *storage_.current;
    // A description's step of 0 (or less) has no grid to snap to; snapping would give NaN.
    if (step_ > 0.0)
        v = RoundHalfUp(v * reciprocal_) * step_;
    storage_.set = true;
    YValueNumber::Clip();
}

YValueStepPercents::YValueStepPercents(const YValueBinding<double>& binding, double step, double minimum,
                                       double maximum)
    : YValueStepDouble(binding, step, minimum, maximum)
{}

YString YValueStepPercents::FormatDisplay() const
{
    return FormatPercent(*storage_.current);
}

YContentRef YValueStepPercents::GetContentFrom01(double x) const
{
    return YContentRef(FormatPercent(minimum_ + (maximum_ - minimum_) * x), YValueContentFlags);
}

bool YValueStepPercents::ParseDisplay(const YString& text)
{
    if (!YTextHasLeadingNumber(text))
        return false;
    return MoveTo(text.ToDouble() * 0.01);
}

// --- Scaled values ---

YValueScaleSqr::YValueScaleSqr(YValue* inner, bool ownsInner) : inner_(inner), ownsInner_(ownsInner) {}

YValueScaleSqr::~YValueScaleSqr()
{
    if (ownsInner_)
        delete inner_;
}

YString YValueScaleSqr::ToString()
{
    return inner_->ToString();
}

void YValueScaleSqr::FromString(const YString& text)
{
    inner_->FromString(text);
}

bool YValueScaleSqr::SetToDefault()
{
    return inner_->SetToDefault();
}

bool YValueScaleSqr::Store(YXmlItem& item)
{
    return inner_->Store(item);
}

void YValueScaleSqr::Load(YXmlItem& item)
{
    inner_->Load(item);
}

void YValueScaleSqr::LoadDefinition(YXmlItem& item)
{
    inner_->LoadDefinition(item);
}

const YCharFilter::Interface* YValueScaleSqr::GetCharFilter() const
{
    return inner_->GetCharFilter();
}

YString YValueScaleSqr::GetDisplayText()
{
    return inner_->GetDisplayText();
}

YString YValueScaleSqr::FormatDisplay() const
{
    return inner_->GetDisplayText();
}

YContentRef YValueScaleSqr::GetContentFrom01(double x) const
{
    return inner_->GetContentFrom01(Curve(x));
}

bool YValueScaleSqr::ParseDisplayText(const YString& text)
{
    return inner_->ParseDisplayText(text);
}

bool YValueScaleSqr::ParseDisplay(const YString& text)
{
    return inner_->ParseDisplayText(text);
}

void YValueScaleSqr::Clip()
{
    inner_->Clip();
}

bool YValueScaleSqr::Step(int steps, int magnitude)
{
    return inner_->Step(steps, magnitude);
}

bool YValueScaleSqr::StepBy(int steps)
{
    return StepInTravel(steps);
}

double YValueScaleSqr::Get01() const
{
    return Uncurve(inner_->Get01());
}

bool YValueScaleSqr::Set01(double x)
{
    return inner_->Set01(Curve(x));
}

int YValueScaleSqr::GetCount() const
{
    return inner_->GetCount();
}

YContentRef YValueScaleSqr::GetContentByIndex(int index) const
{
    return inner_->GetContentByIndex(index);
}

int YValueScaleSqr::GetListColumnCount() const
{
    return 0;
}

bool YValueScaleSqr::SetByIndex(int index)
{
    return inner_->SetByIndex(index);
}

double YValueScaleSqr::Curve(double x) const
{
    return x * x;
}

double YValueScaleSqr::Uncurve(double innerPosition) const
{
    return std::sqrt(innerPosition);
}

template <int Power>
double YValueScalePower<Power>::Curve(double x) const
{
    return std::pow(x, static_cast<double>(Power));
}

template <int Power>
double YValueScalePower<Power>::Uncurve(double innerPosition) const
{
    return std::pow(innerPosition, 1.0 / Power);
}

template class YValueScalePower<4>;
