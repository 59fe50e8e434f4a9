// The signal-processing library's one-dimensional functions.
#pragma once

#include "platform/ipp/ippdefs.h"
#include "platform/ipp/ippsFFT.h"
#include "platform/ipp/ippsIIR.h"
#include "platform/ipp/ippsVector.h"
