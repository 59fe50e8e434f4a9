#pragma once
// The library-wide pseudo-random generators; the start-up seeds them.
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
