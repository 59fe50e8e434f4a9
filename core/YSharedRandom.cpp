#include "core/YSharedRandom.h"

constinit std::atomic<uint32_t> YSharedRandom::state_{0};
constinit std::atomic<uint64_t> YGeneratorSeedSource::state_{0};

uint32_t YSharedRandom::NextHigh()
{
    uint32_t old = state_.load(std::memory_order_relaxed);
    uint32_t next;
    do
        next = old * 214013u + 2531011u;
    while (!state_.compare_exchange_weak(old, next, std::memory_order_relaxed));
    return next >> 16;
}

uint32_t YSharedRandom::Next()
{
    return NextHigh() & 0x7FFFu;
}

uint32_t YSharedRandom::GetState()
{
    return state_.load(std::memory_order_relaxed);
}

void YSharedRandom::SetState(uint32_t state)
{
    state_.store(state, std::memory_order_relaxed);
}

uint64_t YGeneratorSeedSource::NextSeed()
{
    uint64_t old = state_.load(std::memory_order_relaxed);
    uint64_t next;
    do
        next = old * 214013u + 2531011u;
    while (!state_.compare_exchange_weak(old, next, std::memory_order_relaxed));
    return next;
}

uint64_t YGeneratorSeedSource::GetState()
{
    return state_.load(std::memory_order_relaxed);
}

void YGeneratorSeedSource::SetState(uint64_t state)
{
    state_.store(state, std::memory_order_relaxed);
}
