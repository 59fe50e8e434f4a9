#pragma once
// Interlocked operations on 32-bit words, with full barriers as on Windows.
#include "platform/win32/wintypes.h"

#include <atomic>

namespace Win32Interlocked {
inline std::atomic_ref<LONG> Word(LONG volatile* value)
{
    // The Win32 signature takes a volatile word; the atomic view is what makes it safe.
    return std::atomic_ref<LONG>(*const_cast<LONG*>(value));
}
} // namespace Win32Interlocked

inline LONG InterlockedIncrement(LONG volatile* value)
{
    return Win32Interlocked::Word(value).fetch_add(1) + 1;
}

inline LONG InterlockedDecrement(LONG volatile* value)
{
    return Win32Interlocked::Word(value).fetch_sub(1) - 1;
}

inline LONG InterlockedExchange(LONG volatile* target, LONG value)
{
    return Win32Interlocked::Word(target).exchange(value);
}

inline LONG InterlockedCompareExchange(LONG volatile* target, LONG exchange, LONG comparand)
{
    Win32Interlocked::Word(target).compare_exchange_strong(comparand, exchange);
    return comparand;
}
