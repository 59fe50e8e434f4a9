#pragma once
// The controller numbers of the MIDI mapping beyond the 128 MIDI controllers.
#include "platform/vst3/vsttypes.h"

namespace Steinberg {
namespace Vst {

enum ControllerNumbers
{
    kCtrlModWheel = 1,
    kCtrlVolume = 7,
    kCtrlPan = 10,
    kCtrlSustainOnOff = 64,
    kCtrlAllSoundsOff = 120,
    kCtrlAllNotesOff = 123,
    kAfterTouch = 128,
    kPitchBend = 129,
    kCountCtrlNumber = 130
};

} // namespace Vst
} // namespace Steinberg
