#pragma once
// Value-text functions of parameter records: with a text they read it into the record's
// value and answer an empty text; without one they answer the display text of the value.
#include "core/YString.h"
#include "plugin/YPluginParameterRecord.h"

// "silence" for a factor of 0, else its dB with two decimals below 10 dB, one above.
YString FormatVolumedB(double value);

// A fraction 0..1 typed and shown as percent.
YString& PercentValueText(YString& out, YPluginParameterRecord& record, const YString& text);
// A power value typed as dB of its square.
YString& PowerdBValueText(YString& out, YPluginParameterRecord& record, const YString& text);
// A linear factor typed and shown as dB.
YString& VolumedBValueText(YString& out, YPluginParameterRecord& record, const YString& text);
