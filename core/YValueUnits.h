#pragma once
// Values shown and typed in a unit (percent, frequency, decibels, panorama, time, angle,
// MIDI note, snapped steps), the scaled wrappers that bend a value's
// travel, and the unit text functions shared with parameters, meters and editors.
#include "core/YValueNumber.h"

// --- Unit text functions ---

// Half-up rounding to a whole number, saturated to the 64-bit range.
int64_t YRoundHalfUpToInteger(double v);

// "silence", else the gain in decibels: "{0;.2} dB" below 10 dB of magnitude, "{0;.1} dB".
YString YFormatVolume(double gain);
// The same without the unit (meter readings).
YString YFormatVolumeNumber(double gain);
// "0 Hz", "{0;.4} Hz", "{0;.2} Hz", "{0;.1} Hz", whole hertz, or "{0;.1} kHz".
YString YFormatFrequency(double frequency);
// "center", "N% left" or "N% right" (N truncated).
YString YFormatPan(double position);
// A fraction of a full turn as whole degrees with the percent of the turn.
YString YFormatDegrees(double fraction);

// --- Unit values ---

class YValuePercents : public YValueNumber<double, double, 0, 0>
{
public:
    YValuePercents(const YValueBinding<double>& binding, double minimum, double maximum);
    YString FormatDisplay() const override;
    YContentRef GetContentFrom01(double x) const override;
    bool ParseDisplay(const YString& text) override;
};

class YValueDegreesFrom01 : public YValueNumber<double, double, 0, 0>
{
public:
    YValueDegreesFrom01(const YValueBinding<double>& binding, double minimum, double maximum);
    YString FormatDisplay() const override;
    YContentRef GetContentFrom01(double x) const override;
    bool ParseDisplay(const YString& text) override;
};

// Stores hertz; travels logarithmically between its minimum and maximum (both positive).
class YValueFrequency : public YValueNumber<double, double, 0, 1>
{
public:
    YValueFrequency(const YValueBinding<double>& binding, double minimum, double maximum);
    void LoadDefinition(YXmlItem& item) override;
    YString FormatDisplay() const override;
    YContentRef GetContentFrom01(double x) const override;
    bool ParseDisplay(const YString& text) override;
    double Get01() const override;
    bool Set01(double x) override;

private:
    double logMinimum_;
    double logMaximum_;
};

// Stores log10 of the frequency in hertz.
class YValueFrequencyLog : public YValueNumber<double, double, 0, 0>
{
public:
    YValueFrequencyLog(const YValueBinding<double>& binding, double minimum, double maximum);
    YString FormatDisplay() const override;
    YContentRef GetContentFrom01(double x) const override;
    bool ParseDisplay(const YString& text) override;
};

class YValueFrequencyLinear : public YValueNumber<double, double, 0, 0>
{
public:
    YValueFrequencyLinear(const YValueBinding<double>& binding, double minimum, double maximum);
    YString FormatDisplay() const override;
};

// Stores a linear gain, shown and typed in decibels.
class YValueVolume : public YValueNumber<double, double, 0, 0>
{
public:
    YValueVolume(const YValueBinding<double>& binding, double minimum, double maximum);
    YString FormatDisplay() const override;
    YContentRef GetContentFrom01(double x) const override;
    bool ParseDisplay(const YString& text) override;
};

// Stores -1 (left) .. 1 (right).
class YValuePan : public YValueNumber<double, double, 0, 0>
{
public:
    YValuePan(const YValueBinding<double>& binding, double minimum, double maximum);
    YString FormatDisplay() const override;
    YContentRef GetContentFrom01(double x) const override;
    bool ParseDisplay(const YString& text) override;
};

class YValuePitch : public YValueNumber<double, double, 0, 0>
{
public:
    YValuePitch(const YValueBinding<double>& binding, double minimum, double maximum);
};

// Stores seconds, shown and typed in milliseconds.
class YValueTimeMS : public YValueNumber<double, double, 0, 0>
{
public:
    YValueTimeMS(const YValueBinding<double>& binding, double minimum, double maximum);
    YString FormatDisplay() const override;
    YContentRef GetContentFrom01(double x) const override;
    bool ParseDisplay(const YString& text) override;
};

// Note number 0..127, shown as name and octave ("C5" for 60).
class YValueMIDINote : public YValueNumber<int, int, 1, 0>
{
public:
    YValueMIDINote(const YValueBinding<int>& binding, int minimum, int maximum);
    YString FormatDisplay() const override;
    // The index is the note number itself; outside 0..127 the content is empty.
    YContentRef GetContentByIndex(int index) const override;
};

// A double snapped to a multiple of its step by every clip.
class YValueStepDouble : public YValueNumber<double, double, 0, 0>
{
public:
    YValueStepDouble(const YValueBinding<double>& binding, double step, double minimum, double maximum);
    // Own number 0, range 0..100, step 0.01.
    YValueStepDouble();
    void LoadDefinition(YXmlItem& item) override;
    void Clip() override;

    double GetStep() const { return step_; }

protected:
    double step_;
    double reciprocal_;
};

class YValueStepPercents : public YValueStepDouble
{
public:
    YValueStepPercents(const YValueBinding<double>& binding, double step, double minimum, double maximum);
    YString FormatDisplay() const override;
    YContentRef GetContentFrom01(double x) const override;
    bool ParseDisplay(const YString& text) override;
};

// --- Scaled values ---

// Wraps another value and bends its travel with a square law; everything stored or shown
// is the inner value's.
class YValueScaleSqr : public YValue
{
public:
    YValueScaleSqr(YValue* inner, bool ownsInner);
    ~YValueScaleSqr() override;

    YValue* GetInner() const { return inner_; }

    YString ToString() override;
    void FromString(const YString& text) override;
    bool SetToDefault() override;
    bool Store(YXmlItem& item) override;
    void Load(YXmlItem& item) override;

    void LoadDefinition(YXmlItem& item) override;
    const YCharFilter::Interface* GetCharFilter() const override;
    YString GetDisplayText() override;
    YString FormatDisplay() const override;
    YContentRef GetContentFrom01(double x) const override;
    bool ParseDisplayText(const YString& text) override;
    bool ParseDisplay(const YString& text) override;
    void Clip() override;
    bool Step(int steps, int magnitude) override;
    bool StepBy(int steps) override;
    double Get01() const override;
    bool Set01(double x) override;
    int GetCount() const override;
    YContentRef GetContentByIndex(int index) const override;
    int GetListColumnCount() const override;
    bool SetByIndex(int index) override;

protected:
    // Control position -> inner position, and back.
    virtual double Curve(double x) const;
    virtual double Uncurve(double innerPosition) const;

    YValue* inner_;
    bool ownsInner_;
};

// The same with a power law of Power (the library uses 4).
template <int Power>
class YValueScalePower : public YValueScaleSqr
{
public:
    YValueScalePower(YValue* inner, bool ownsInner) : YValueScaleSqr(inner, ownsInner) {}

protected:
    double Curve(double x) const override;
    double Uncurve(double innerPosition) const override;
};

extern template class YValueScalePower<4>;
