#include "core/YValueNumber.h"

#include "core/YCharClass.h"
#include "core/YFormatter.h"
#include "core/YXmlItem.h"

#include <cmath>
#include <limits>
#include <type_traits>

namespace {

template <class T>
constexpr bool IsFloating = std::is_floating_point_v<T>;

// Whether the first placeholder of a pattern asks for hexadecimal ('x' among its options).
bool FirstPlaceholderIsHex(const YString& pattern)
{
    const int n = pattern.GetLength();
    for (int i = 0; i < n; ++i) {
        if (pattern[i] != u'{')
            continue;
        if (i + 1 < n && pattern[i + 1] == u'{') {
            ++i;
            continue;
        }
        for (int k = i + 1; k < n && pattern[k] != u'}'; ++k) {
            if (pattern[k] == u'x')
                return true;
        }
        return false;
    }
    return false;
}

// Reads the first field of text by pattern with the parser's read for T. Answers whether
// exactly one field counted as read. With requireNumber, a field that holds no number does
// not count either (typed text without a number leaves the value alone).
template <class T>
bool ReadFirstField(const YString& pattern, const YString& text, T& out, bool requireNumber)
{
    YFormatParser parser = YFormatParser::Create(pattern, text);
    if (parser.GetMatchedCount() < 1)
        return false;
    const YString field = parser.GetField(0);
    if constexpr (IsFloating<T>) {
        double number = 0.0;
        parser.Get(number);
        if (requireNumber && !YTextHasLeadingNumber(field))
            return false;
        out = static_cast<T>(number);
        return true;
    } else if constexpr (sizeof(T) == 8) {
        int64_t number = 0;
        parser.Get(number);
        if (requireNumber) {
            int used = 0;
            field.ToInt64(FirstPlaceholderIsHex(pattern) ? 16 : 10, &used);
            if (used == 0 || (used == 1 && field[0] == u'-'))
                return false;
        }
        out = number;
        return true;
    } else {
        // The 32- and 16-bit reads end without counting on a field that yields no character.
        int used = 0;
        field.ToInt64(FirstPlaceholderIsHex(pattern) ? 16 : 10, &used);
        if (used == 0)
            return false;
        if (requireNumber && used == 1 && field[0] == u'-')
            return false;
        T number = 0;
        parser.Get(number);
        out = number;
        return true;
    }
}

} // namespace

// Whether text begins (after blanks) with a decimal number as the C library reads one.
bool YTextHasLeadingNumber(const YString& text)
{
    int i = 0;
    const int n = text.GetLength();
    while (i < n && (text[i] == u' ' || (text[i] >= 9 && text[i] <= 13)))
        ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    if (i < n && text[i] >= u'0' && text[i] <= u'9')
        return true;
    return i + 1 < n && text[i] == u'.' && text[i + 1] >= u'0' && text[i + 1] <= u'9';
}

template <class T, class S, int Integral, int StepNormalised>
YValueNumber<T, S, Integral, StepNormalised>::YValueNumber(const YValueBinding<T>& binding, T minimum, T maximum)
    : storage_(binding), minimum_(minimum), maximum_(maximum), smallStep_(0), largeStep_(0), default_(0),
      displayFormat_(YString("{0}"))
{
    Clamp();
    // A binding that carries its own number keeps it, unclamped, as the default.
    default_ = binding.IsOwn() ? binding.fallback : storage_.Get();

    const double product = (static_cast<double>(maximum_) - static_cast<double>(minimum_)) * 0.001;
    if constexpr (IsFloating<T>)
        smallStep_ = static_cast<T>(product);
    else
        smallStep_ = static_cast<T>(std::trunc(product));
    if (!(smallStep_ > 0))
        smallStep_ = 1;
    largeStep_ = static_cast<T>(10 * smallStep_);
}

template <class T, class S, int Integral, int StepNormalised>
YValueNumber<T, S, Integral, StepNormalised>::YValueNumber() requires(Integral == 1 && sizeof(T) == 4)
    : YValueNumber(YValueBinding<T>(0), 0, 100)
{}

template <class T, class S, int Integral, int StepNormalised>
YValueNumber<T, S, Integral, StepNormalised>::~YValueNumber() = default;

template <class T, class S, int Integral, int StepNormalised>
T YValueNumber<T, S, Integral, StepNormalised>::ReadNumber(const YString& text)
{
    if constexpr (IsFloating<T>)
        return static_cast<T>(text.ToDouble());
    else
        return static_cast<T>(text.ToInt64(10));
}

template <class T, class S, int Integral, int StepNormalised>
YString YValueNumber<T, S, Integral, StepNormalised>::ToString()
{
    if constexpr (IsFloating<T>)
        return YString::FromDouble(static_cast<double>(storage_.Get()), 6);
    else
        return YString::FromInteger(static_cast<int64_t>(storage_.Get()), 10, 0, u'0');
}

template <class T, class S, int Integral, int StepNormalised>
void YValueNumber<T, S, Integral, StepNormalised>::FromString(const YString& text)
{
    storage_.Put(ReadNumber(text));
}

template <class T, class S, int Integral, int StepNormalised>
bool YValueNumber<T, S, Integral, StepNormalised>::SetToDefault()
{
    return PlaceAt(default_);
}

template <class T, class S, int Integral, int StepNormalised>
bool YValueNumber<T, S, Integral, StepNormalised>::Store(YXmlItem& item)
{
    const T value = storage_.Get();
    if constexpr (std::is_same_v<T, double>)
        item.SetAttribute(name_, value);
    else if constexpr (std::is_same_v<T, float>)
        item.SetAttribute(name_, value);
    else if constexpr (sizeof(T) == 8)
        item.SetAttribute(name_, static_cast<int64_t>(value));
    else
        item.SetAttribute(name_, static_cast<int32_t>(value));
    return true;
}

template <class T, class S, int Integral, int StepNormalised>
void YValueNumber<T, S, Integral, StepNormalised>::Load(YXmlItem& item)
{
    if (!item.HasAttribute(name_)) {
        SetToDefault();
        return;
    }
    // Stored numbers are read with the plain pattern, never the display format, and are not
    // clipped: an out-of-range setting stays until the next clip.
    T number = 0;
    if (ReadFirstField(YString("{0}"), item.GetCachedAttribute(), number, false)) {
        storage_.Put(number);
        storage_.set = true;
    }
}

template <class T, class S, int Integral, int StepNormalised>
void YValueNumber<T, S, Integral, StepNormalised>::LoadDefinition(YXmlItem& item)
{
    YValue::LoadDefinition(item);
    if (item.HasAttribute(YString("min")))
        minimum_ = ReadNumber(item.GetCachedAttribute());
    if (item.HasAttribute(YString("max")))
        maximum_ = ReadNumber(item.GetCachedAttribute());
    bool hasDefault = false;
    if (item.HasAttribute(YString("default"))) {
        hasDefault = true;
        default_ = ReadNumber(item.GetCachedAttribute());
        storage_.Put(default_);
        storage_.set = true;
    }
    if (item.HasAttribute(YString("value"))) {
        storage_.Put(ReadNumber(item.GetCachedAttribute()));
        storage_.set = true;
        if (!hasDefault)
            default_ = storage_.Get();
    }
    if (item.HasAttribute(YString("inc")))
        smallStep_ = ReadNumber(item.GetCachedAttribute());
    if (item.HasAttribute(YString("maxinc")))
        largeStep_ = ReadNumber(item.GetCachedAttribute());
    else if (largeStep_ < smallStep_)
        largeStep_ = smallStep_;
    if (item.HasAttribute(YString("format")))
        displayFormat_ = item.GetCachedAttribute();
}

template <class T, class S, int Integral, int StepNormalised>
const YCharFilter::Interface* YValueNumber<T, S, Integral, StepNormalised>::GetCharFilter() const
{
    if constexpr (IsFloating<T>)
        return &YCharFilter::FloatFilter::Instance;
    else
        return &YCharFilter::IntegerFilter::Instance;
}

template <class T, class S, int Integral, int StepNormalised>
YString YValueNumber<T, S, Integral, StepNormalised>::FormatNumber(T number) const
{
    YFormatter formatter(displayFormat_);
    if constexpr (IsFloating<T>)
        formatter.Arg(static_cast<double>(number));
    else
        formatter.Arg(static_cast<int64_t>(number));
    return formatter.ToString();
}

template <class T, class S, int Integral, int StepNormalised>
YString YValueNumber<T, S, Integral, StepNormalised>::FormatDisplay() const
{
    return FormatNumber(storage_.Get());
}

template <class T, class S, int Integral, int StepNormalised>
T YValueNumber<T, S, Integral, StepNormalised>::NumberAt01(double x) const
{
    const double range = static_cast<double>(maximum_) - static_cast<double>(minimum_);
    if constexpr (IsFloating<T>) {
        return static_cast<T>(static_cast<double>(minimum_) + range * x);
    } else {
        // Half up; the offset is saturated so that a position far outside 0..1 stays in T.
        double offset = std::trunc(range * x + 0.5);
        const double low = static_cast<double>(std::numeric_limits<T>::min()) - static_cast<double>(minimum_);
        const double high = static_cast<double>(std::numeric_limits<T>::max()) - static_cast<double>(minimum_);
        if (!(offset >= low))
            offset = low;
        if (offset > high)
            offset = high;
        if constexpr (sizeof(T) == 8)
            return static_cast<T>(static_cast<__int128>(minimum_) + static_cast<__int128>(offset));
        else
            return static_cast<T>(static_cast<int64_t>(minimum_) + static_cast<int64_t>(offset));
    }
}

template <class T, class S, int Integral, int StepNormalised>
YContentRef YValueNumber<T, S, Integral, StepNormalised>::GetContentFrom01(double x) const
{
    return YContentRef(FormatNumber(NumberAt01(x)), YValueContentFlags);
}

template <class T, class S, int Integral, int StepNormalised>
bool YValueNumber<T, S, Integral, StepNormalised>::ParseDisplay(const YString& text)
{
    const T before = storage_.Get();
    T number = 0;
    if (!ReadFirstField(displayFormat_, text, number, true))
        return false;
    storage_.Put(number);
    storage_.set = true;
    Clip();
    return storage_.Get() != before;
}

template <class T, class S, int Integral, int StepNormalised>
void YValueNumber<T, S, Integral, StepNormalised>::Clip()
{
    Clamp();
}

template <class T, class S, int Integral, int StepNormalised>
void YValueNumber<T, S, Integral, StepNormalised>::Clamp()
{
    T current = storage_.Get();
    bool clamped = false;
    if (maximum_ < current) {
        current = maximum_;
        clamped = true;
    }
    if (minimum_ > current) {
        current = minimum_;
        clamped = true;
    }
    if (clamped) {
        storage_.Put(current);
        storage_.set = true;
    }
}

template <class T, class S, int Integral, int StepNormalised>
bool YValueNumber<T, S, Integral, StepNormalised>::MoveTo(T target)
{
    const T before = storage_.Get();
    storage_.set = true;
    if (target != before)
        storage_.Put(target);
    Clip();
    return storage_.Get() != before;
}

namespace {

// current + count x size for integers without wrapping: saturated to T before the clip.
template <class T>
T IntegerMove(T current, int64_t count, T size)
{
    __int128 result = static_cast<__int128>(current) + static_cast<__int128>(count) * static_cast<__int128>(size);
    const __int128 low = std::numeric_limits<T>::min();
    const __int128 high = std::numeric_limits<T>::max();
    if (result < low)
        result = low;
    if (result > high)
        result = high;
    return static_cast<T>(result);
}

} // namespace

template <class T, class S, int Integral, int StepNormalised>
bool YValueNumber<T, S, Integral, StepNormalised>::Step(int steps, int magnitude)
{
    T size;
    if constexpr (IsFloating<T>) {
        size = static_cast<T>(std::ldexp(1.0, magnitude)) * smallStep_;
    } else {
        // 2^magnitude truncated to an integer first: a negative magnitude gives size 0.
        if (magnitude < 0)
            size = 0;
        else {
            const int shift = magnitude > 62 ? 62 : magnitude;
            __int128 product = (static_cast<__int128>(1) << shift) * static_cast<__int128>(smallStep_);
            const __int128 high = std::numeric_limits<T>::max();
            const __int128 low = std::numeric_limits<T>::min();
            if (product > high)
                product = high;
            if (product < low)
                product = low;
            size = static_cast<T>(product);
        }
    }
    if (size > largeStep_)
        size = largeStep_;
    T target;
    if constexpr (IsFloating<T>)
        target = static_cast<T>(storage_.Get() + static_cast<T>(steps) * size);
    else
        target = IntegerMove<T>(storage_.Get(), steps, size);
    return MoveTo(target);
}

template <class T, class S, int Integral, int StepNormalised>
bool YValueNumber<T, S, Integral, StepNormalised>::StepBy(int steps)
{
    if constexpr (StepNormalised == 1) {
        return StepInTravel(steps);
    } else if constexpr (IsFloating<T>) {
        return MoveTo(static_cast<T>(storage_.Get() + static_cast<T>(steps) * smallStep_));
    } else {
        // Divided fine step: a quarter of the drag distance, at least one step.
        if (steps == 0)
            return MoveTo(storage_.Get());
        const int64_t magnitude = steps < 0 ? -static_cast<int64_t>(steps) : steps;
        int64_t n = magnitude / 4;
        if (n < 1)
            n = 1;
        return MoveTo(IntegerMove<T>(storage_.Get(), steps < 0 ? -n : n, smallStep_));
    }
}

template <class T, class S, int Integral, int StepNormalised>
double YValueNumber<T, S, Integral, StepNormalised>::Get01() const
{
    if (minimum_ == maximum_)
        return 0.0;
    const double position = (static_cast<double>(storage_.Get()) - static_cast<double>(minimum_)) /
                            (static_cast<double>(maximum_) - static_cast<double>(minimum_));
    if (position < 0.0)
        return 0.0;
    if (position > 1.0)
        return 1.0;
    return position;
}

template <class T, class S, int Integral, int StepNormalised>
bool YValueNumber<T, S, Integral, StepNormalised>::Set01(double x)
{
    return PlaceAt(NumberAt01(x));
}

template <class T, class S, int Integral, int StepNormalised>
bool YValueNumber<T, S, Integral, StepNormalised>::PlaceAt(T target)
{
    storage_.set = true;
    if (target == storage_.Get()) {
        Clip();
        return false;
    }
    storage_.Put(target);
    Clip();
    return true;
}

template <class T, class S, int Integral, int StepNormalised>
int YValueNumber<T, S, Integral, StepNormalised>::GetCount() const
{
    if constexpr (IsFloating<T>)
        return 0;
    else
        return static_cast<int>(static_cast<int64_t>(maximum_) - static_cast<int64_t>(minimum_) + 1);
}

template class YValueNumber<double, double, 0, 0>;
template class YValueNumber<int, int, 1, 0>;
template class YValueNumber<double, double, 0, 1>;
template class YValueNumber<float, double, 0, 0>;
template class YValueNumber<int64_t, int64_t, 1, 0>;
template class YValueNumber<short, int, 1, 0>;
