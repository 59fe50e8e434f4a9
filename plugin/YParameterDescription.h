#pragma once
// The record the plug-in framework fills for each parameter of an effect, and the value-text
// functions of numeric parameters.
#include "core/YString.h"

#include <cstdint>

struct YParameterDescription;

// Same protocol as a value's display text function: an empty typed text answers (in out) the
// display text of the current value; a typed text sets the current value.
typedef YString& (*YParameterTextFunction)(YString& out, YParameterDescription& description, const YString& typed);

struct YParameterDescription
{
    enum Kind : int32_t
    {
        KindNumber = 1,
        KindSwitch = 4,
    };

    int32_t kind = 0;
    YString name;
    YString text2;
    YString text3;
    int32_t integer = 0;
    YString format;
    // Kind 1: minimum, maximum, then three fields that start at the default; the first of
    // them is the working current value. Kind 4: the first four bytes.
    union NumberPart
    {
        struct
        {
            double minimum;
            double maximum;
            double value[3];
        } number;
        uint8_t bytes[4];
    } numbers{};
    // Display and typing of a numeric parameter's value, when it has its own.
    YParameterTextFunction textFunction = nullptr;

    void SetNumber(const YString& name, const YString& text2, const YString& text3, double minimum, double maximum,
                   double defaultValue, const YString& format, int32_t integer,
                   YParameterTextFunction function = nullptr);
    void SetSwitch(const YString& name, const YString& text2, const YString& text3, uint8_t state, uint8_t second);

    double GetCurrent() const { return numbers.number.value[0]; }
    void SetCurrent(double value) { numbers.number.value[0] = value; }
};

// FormatPercent of the current value; typed: percent.
YString& YParameterTextPercent(YString& out, YParameterDescription& description, const YString& typed);
// YFormatVolume of the current gain; typed: decibels.
YString& YParameterTextVolume(YString& out, YParameterDescription& description, const YString& typed);
// The current value is the square root of the gain.
YString& YParameterTextVolumeSqr(YString& out, YParameterDescription& description, const YString& typed);
