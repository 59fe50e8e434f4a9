#include "plugin/YPluginNativeWindows.h"

namespace {

constinit YPluginNativeWindows gNoNativeWindows;

} // namespace

constinit YPluginNativeWindows* YThePluginNativeWindows = &gNoNativeWindows;
