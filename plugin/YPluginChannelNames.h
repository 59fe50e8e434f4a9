#pragma once
// The names under which the host sees the plug-in's input, side-chain and output channels.
#include <cstdint>

#include "core/YStringList.h"

// Appends the input names (main input first, then the side chains of input groups 2 on) and
// the output names for the number of input groups; answers the channels per group: 8 in
// surround, else 2.
int32_t YBuildPluginChannelNames(int32_t inputGroups, bool surround, YStringList& inputs, YStringList& outputs);
