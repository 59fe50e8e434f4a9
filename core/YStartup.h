#pragma once
// The process-wide objects that exist from library load to unload: they are built in one
// fixed order by the start-up object in YStartup.cpp, before any other code of the library
// runs, and destroyed in the reverse order after the DLL's detach step.
#include <atomic>
#include <cstdint>

// The shared random generator: state = state * 214013 + 2531011 (mod 2^32); users take the
// bits from 16 up. A step is one indivisible read-modify-write.
class YSharedRandom
{
public:
    // Steps and answers (state >> 16) & 0x7FFF, 0 to 32767.
    static uint32_t Next();
    // Steps and answers state >> 16 whole.
    static uint32_t NextHigh();
    static uint32_t GetState();
    static void SetState(uint32_t state);

private:
    static std::atomic<uint32_t> state_;
};

// The 64-bit seed source of the signal generators, separate from the shared generator.
class YGeneratorSeedSource
{
public:
    // Steps (state = state * 214013 + 2531011 mod 2^64) and answers the new state.
    static uint64_t NextSeed();
    static uint64_t GetState();
    static void SetState(uint64_t state);

private:
    static std::atomic<uint64_t> state_;
};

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
