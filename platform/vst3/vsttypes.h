#pragma once
// The VST 3 value types and the speaker arrangements.
#include "platform/vst3/funknown.h"

namespace Steinberg {
namespace Vst {

using TChar = char16;
using String128 = TChar[128];
using CString = const char8*;

using MediaType = int32;
using BusDirection = int32;
using BusType = int32;
using IoMode = int32;
using UnitID = int32;
using ParamValue = double;
using ParamID = uint32;
using ProgramListID = int32;
using CtrlNumber = int16;
using TQuarterNotes = double;
using TSamples = int64;
using Sample32 = float;
using Sample64 = double;
using SampleRate = double;

// A speaker arrangement is a set of speaker bits.
using SpeakerArrangement = uint64;
using Speaker = uint64;

constexpr Speaker kSpeakerL = 1 << 0;
constexpr Speaker kSpeakerR = 1 << 1;
constexpr Speaker kSpeakerC = 1 << 2;
constexpr Speaker kSpeakerLfe = 1 << 3;
constexpr Speaker kSpeakerLs = 1 << 4;
constexpr Speaker kSpeakerRs = 1 << 5;
constexpr Speaker kSpeakerLc = 1 << 6;
constexpr Speaker kSpeakerRc = 1 << 7;
constexpr Speaker kSpeakerS = 1 << 8;
constexpr Speaker kSpeakerCs = kSpeakerS;
constexpr Speaker kSpeakerSl = 1 << 9;
constexpr Speaker kSpeakerSr = 1 << 10;
constexpr Speaker kSpeakerTc = 1 << 11;
constexpr Speaker kSpeakerTfl = 1 << 12;
constexpr Speaker kSpeakerTfc = 1 << 13;
constexpr Speaker kSpeakerTfr = 1 << 14;
constexpr Speaker kSpeakerTrl = 1 << 15;
constexpr Speaker kSpeakerTrc = 1 << 16;
constexpr Speaker kSpeakerTrr = 1 << 17;
constexpr Speaker kSpeakerLfe2 = 1 << 18;
constexpr Speaker kSpeakerM = 1 << 19;

namespace SpeakerArr {

constexpr SpeakerArrangement kEmpty = 0;
constexpr SpeakerArrangement kMono = kSpeakerM;
constexpr SpeakerArrangement kStereo = kSpeakerL | kSpeakerR;
constexpr SpeakerArrangement k30Cine = kSpeakerL | kSpeakerR | kSpeakerC;
constexpr SpeakerArrangement k40Music = kSpeakerL | kSpeakerR | kSpeakerLs | kSpeakerRs;
constexpr SpeakerArrangement k50 = kSpeakerL | kSpeakerR | kSpeakerC | kSpeakerLs | kSpeakerRs;
constexpr SpeakerArrangement k51 = k50 | kSpeakerLfe;
constexpr SpeakerArrangement k70Music = k50 | kSpeakerSl | kSpeakerSr;
constexpr SpeakerArrangement k71Music = k70Music | kSpeakerLfe;
constexpr SpeakerArrangement k80Music = k70Music | kSpeakerCs;

// The number of speakers (set bits) of an arrangement.
constexpr int32 getChannelCount(SpeakerArrangement arrangement)
{
    int32 count = 0;
    for (; arrangement != 0; arrangement &= arrangement - 1)
        ++count;
    return count;
}

} // namespace SpeakerArr
} // namespace Vst
} // namespace Steinberg
