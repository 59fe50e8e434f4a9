// The library's processor dispatch: which of its code variants run.
#pragma once

#include "platform/ipp/ippdefs.h"

// Chooses the code for this processor (the SSE2 variants on every x86-64 processor).
IppStatus ippInit();
// Chooses the variants for the given ippCPUID_ bits; without ippCPUID_SSE2 the plain loops run.
IppStatus ippSetCpuFeatures(Ipp64u features);
Ipp64u ippGetEnabledCpuFeatures();
