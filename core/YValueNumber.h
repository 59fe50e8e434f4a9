#pragma once
// A number between a minimum and a maximum, shown through a "{0}" display format, stepped by
// a small and a large step, mapped linearly to 0..1.
#include "core/YValue.h"

#include <cstdint>

// Whether text begins (after blanks) with a decimal number as the C library reads one.
bool YTextHasLeadingNumber(const YString& text);

// T: the stored number; S: its wider companion; Integral: integer text, filter, count and
// rounding; StepNormalised: fine steps move a thousandth of the normalised travel.
template <class T, class S, int Integral, int StepNormalised>
class YValueNumber : public YValue
{
public:
    YValueNumber(const YValueBinding<T>& binding, T minimum, T maximum);
    // Own number 0, range 0..100 (arrays of values).
    YValueNumber() requires(Integral == 1 && sizeof(T) == 4);
    ~YValueNumber() override;

    YString ToString() override;
    void FromString(const YString& text) override;
    bool SetToDefault() override;
    bool Store(YXmlItem& item) override;
    void Load(YXmlItem& item) override;

    void LoadDefinition(YXmlItem& item) override;
    const YCharFilter::Interface* GetCharFilter() const override;
    YString FormatDisplay() const override;
    YContentRef GetContentFrom01(double x) const override;
    bool ParseDisplay(const YString& text) override;
    void Clip() override;
    bool Step(int steps, int magnitude) override;
    bool StepBy(int steps) override;
    double Get01() const override;
    bool Set01(double x) override;
    int GetCount() const override;

    T GetValue() const { return storage_.Get(); }
    // Writes the number as it is (no clip), like every other write of the value.
    void SetValue(T value)
    {
        storage_.Put(value);
        storage_.set = true;
    }
    bool IsSet() const { return storage_.set; }
    T* GetValuePointer() const { return storage_.current; }
    T GetMinimum() const { return minimum_; }
    T GetMaximum() const { return maximum_; }
    void SetRange(T minimum, T maximum)
    {
        minimum_ = minimum;
        maximum_ = maximum;
    }
    T GetSmallStep() const { return smallStep_; }
    T GetLargeStep() const { return largeStep_; }
    void SetSteps(T smallStep, T largeStep)
    {
        smallStep_ = smallStep;
        largeStep_ = largeStep;
    }
    T GetDefault() const { return default_; }
    void SetDefault(T value) { default_ = value; }
    YString GetDisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const YString& format) { displayFormat_ = format; }

protected:
    // The number at normalised position x (integers round half up).
    T NumberAt01(double x) const;
    // Display-format text of a number of this value's type.
    YString FormatNumber(T number) const;
    // Reads a number as FromString does.
    static T ReadNumber(const YString& text);
    // Sets the flag, writes new when it differs, clips; true when the clipped number differs
    // from before.
    bool MoveTo(T target);
    // Set01 and SetToDefault of a number: sets the flag, writes it when it differs, clips; true when
    // it differed from the number before (compared before the clip).
    bool PlaceAt(T target);
    // The range clamp of Clip (maximum first, then minimum); the constructor's as well.
    void Clamp();

    YValueStorage<T> storage_;
    T minimum_;
    T maximum_;
    T smallStep_;
    T largeStep_;
    T default_;
    YString displayFormat_;
};

extern template class YValueNumber<double, double, 0, 0>;
extern template class YValueNumber<int, int, 1, 0>;
extern template class YValueNumber<double, double, 0, 1>;
extern template class YValueNumber<float, double, 0, 0>;
extern template class YValueNumber<int64_t, int64_t, 1, 0>;
extern template class YValueNumber<short, int, 1, 0>;
