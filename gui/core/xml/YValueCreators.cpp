/*
 * Registers a creator for each value type that a description can name and builds the values. A
 * creator makes a T in the state that Starting<T> gives, lets LoadDefinition read the element over
 * it and hands the result to the caller. Supporting another type takes a Starting specialization,
 * unless a template here already covers it, and an Add line in RegisterValueCreators.
 */
#include "gui/core/xml/YValueCreators.h"

#include "core/YLocale.h"
#include "core/YValueEnum.h"
#include "core/YValueUnits.h"
#include "core/YXmlItem.h"
#include "dsp/YValueSignalGeneratorShape.h"
#include "gui/core/control/YStdTypes.h"
#include "system/YThread.h"

#include <cmath>
#include <memory>

namespace {

// The starting state of each class before a description is read.
template <class T>
struct Starting;

// Covers all the plain number types at once: they start at 0 with the range 0 to 100.
template <class T, class S, int I, int N>
struct Starting<YValueNumber<T, S, I, N>>
{
    static YValueNumber<T, S, I, N>* Make() { return new YValueNumber<T, S, I, N>(YValueBinding<T>(0), 0, 100); }
};

// An enum value starts at number 0 and is given no range here.
template <class E>
struct Starting<YValueEnum<E>>
{
    static YValueEnum<E>* Make() { return new YValueEnum<E>(YValueBinding<int>(0)); }
};

// The three numbers are the starting number, the minimum and the maximum, in that order. The
// semicolon that ends the struct comes from the line that uses the macro.
#define Y_STARTING(Class, number, minimum, maximum)                                                 \
    template <>                                                                                     \
    struct Starting<Class>                                                                          \
    {                                                                                               \
        static Class* Make() { return new Class(YValueBinding<double>(number), minimum, maximum); } \
    }

// The range is 0 to 1, so a half is 0.5 and not 50.
Y_STARTING(YValuePercents, 0.0, 0.0, 1.0);
Y_STARTING(YValueSignalGeneratorShape, 5.0, 0.0, 15.0);
Y_STARTING(YValueFrequency, 1000.0, 20.0, 20000.0);
// Number and bounds are base-10 logarithms: the range runs from about 1.301 to 4.301, and the
// starting 2.0 corresponds to 100.
Y_STARTING(YValueFrequencyLog, 2.0, std::log10(20.0), std::log10(20000.0));
Y_STARTING(YValueFrequencyLinear, 1000.0, 20.0, 20000.0);
Y_STARTING(YValueVolume, 1.0, 0.0, 1.0);
Y_STARTING(YValuePan, 0.0, -1.0, 1.0);
Y_STARTING(YValuePitch, 1.0, 0.25, 4.0);

#undef Y_STARTING

template <>
struct Starting<YValueStepDouble>
{
    static YValueStepDouble* Make() { return new YValueStepDouble(); }
};

template <>
struct Starting<YValueTimeMS>
{
    static YValueTimeMS* Make()
    {
        auto* value = new YValueTimeMS(YValueBinding<double>(1.0), 0.0, 1.0);
        // The steps are float constants widened to double, so the first is about 0.00100000004750
        // and not the double nearest to 0.001. Writing 0.001 instead would change the steps
        // slightly.
        value->SetSteps(static_cast<double>(0.001f), static_cast<double>(0.01f));
        return value;
    }
};

template <class T>
void Add(const YString& name)
{
    // The registry bucket takes ownership of the new creator.
    YControl::YXmlLoader::AddValueCreator(new YControl::YXmlLoader::Value<T>(name));
}

} // namespace

template <class T>
YValue* YControl::YXmlLoader::Value<T>::Create(YXmlItem& item)
{
    // Held by the unique_ptr while the description is read, so an exception from LoadDefinition
    // frees the half-read value; release then passes it to the caller.
    std::unique_ptr<T> value(Starting<T>::Make());
    value->LoadDefinition(item);
    return value.release();
}

// These strings are what a "type" attribute is matched against, so renaming one breaks
// descriptions that use it. "int" and "int32" are two names for the same class.
void YControl::YXmlLoader::RegisterValueCreators()
{
    Add<YValueNumber<int, int, 1, 0>>("int");
    Add<YValueNumber<int, int, 1, 0>>("int32");
    Add<YValueNumber<int64_t, int64_t, 1, 0>>("int64");
    Add<YValueNumber<short, int, 1, 0>>("int16");
    Add<YValueNumber<float, double, 0, 0>>("float");
    Add<YValueNumber<double, double, 0, 0>>("double");
    Add<YValueStepDouble>("stepdouble");
    Add<YValuePercents>("percents");
    Add<YValueSignalGeneratorShape>("signalgeneratorshape");
    Add<YValueFrequency>("frequency");
    Add<YValueFrequencyLog>("frequencylog");
    Add<YValueFrequencyLinear>("frequencylinear");
    Add<YValueVolume>("volume");
    Add<YValuePan>("panorama");
    Add<YValuePitch>("pitch");
    Add<YValueTimeMS>("timems");
    Add<YValueEnum<YStdIcon>>("stdicon");
    Add<YValueEnum<YStdBitmap>>("stdbitmap");
    Add<YValueEnum<YStdCursor>>("stdcursor");
    Add<YValueEnum<YStdFont>>("stdfont");
    Add<YValueEnum<YStdColor>>("stdcolor");
    Add<YValueEnum<YHorizontalObjectLayout>>("horizontalobjectlayout");
    Add<YValueEnum<YVerticalObjectLayout>>("verticalobjectlayout");
    Add<YValueEnum<YLocale::Language>>("language");
    Add<YValueEnum<YLocale::Country>>("country");
    Add<YValueEnum<YThread::Priority>>("threadpriority");
    Add<YValueEnum<YControlType>>("controltype");
    Add<YValueEnum<YCaptionType>>("captiontype");
    Add<YValueEnum<YModalValue>>("modalvalue");
    Add<YValueEnum<YCheckBoxState>>("checkboxstate");
}
