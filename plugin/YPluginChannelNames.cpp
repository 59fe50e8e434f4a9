#include "plugin/YPluginChannelNames.h"

int32_t YBuildPluginChannelNames(int32_t inputGroups, bool surround, YStringList& inputs, YStringList& outputs)
{
    if (surround) {
        for (int32_t n = 0; n < 8; ++n) {
            inputs.Add("In " + YString::FromInt(n));
            outputs.Add("Out " + YString::FromInt(n));
        }
        if (inputGroups == 2) {
            for (int32_t n = 0; n < 8; ++n)
                inputs.Add("Sidechain " + YString::FromInt(n));
        } else {
            for (int32_t k = 1; k < inputGroups; ++k)
                for (int32_t n = 0; n < 8; ++n)
                    inputs.Add("Sidechain " + YString::FromInt(k) + " " + YString::FromInt(n));
        }
        return 8;
    }
    inputs.Add(YString("In L"));
    inputs.Add(YString("In R"));
    outputs.Add(YString("Out L"));
    outputs.Add(YString("Out R"));
    if (inputGroups == 2) {
        inputs.Add(YString("Sidechain L"));
        inputs.Add(YString("Sidechain R"));
    } else {
        for (int32_t k = 1; k < inputGroups; ++k) {
            inputs.Add("Sidechain L " + YString::FromInt(k));
            inputs.Add("Sidechain R " + YString::FromInt(k));
        }
    }
    return 2;
}
