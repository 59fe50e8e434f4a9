#pragma once
// The process-wide objects that exist from library load to unload: they are built in one
// fixed order by the start-up object in YStartup.cpp, before any other code of the library
// runs, and destroyed in the reverse order after the DLL's detach step.
#include <cstdint>

#include "core/YSharedRandom.h"

// The frequency of MIDI note 60: 440 * 2^(1/4).
extern double YNote60Frequency;

namespace YStartup {
// The steps of start-up and shut-down, in the order they ran; for tests.
const char* const* GetStartupLog(int32_t& count);
const char* const* GetShutdownLog(int32_t& count);
// The two steps themselves; each runs once until the other has run (tests only: the
// library's statics must not be in use by another thread).
void RunShutdown();
void RunStartup();
bool IsStarted();
} // namespace YStartup
