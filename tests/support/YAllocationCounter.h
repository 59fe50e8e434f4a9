#pragma once
// Counts heap allocations (malloc, calloc, realloc, aligned forms, and operator new through
// them) made while a YAllocationCounter::Scope is open. The hooks themselves are defined in
// exactly one source file per test folder:
//   #define YOMBREL_DEFINE_ALLOCATION_HOOKS
//   #include "support/YAllocationCounter.h"
// Under AddressSanitizer or ThreadSanitizer they use the sanitizer allocation hooks; otherwise they replace the C heap
// entry points and forward to the C library's own.
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace YAllocationCounter {

inline std::atomic<int64_t> gCount{0};
inline std::atomic<bool> gCounting{false};

// The allocations of one thread only, while that thread holds a ThreadScope.
inline thread_local int64_t tThreadCount = 0;
inline thread_local bool tThreadCounting = false;

inline void Note()
{
    if (gCounting.load(std::memory_order_relaxed))
        gCount.fetch_add(1, std::memory_order_relaxed);
    if (tThreadCounting)
        ++tThreadCount;
}

class Scope
{
public:
    Scope()
    {
        gCount.store(0);
        gCounting.store(true);
    }
    ~Scope() { gCounting.store(false); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    int64_t Count() const { return gCount.load(); }
};

// Counts only the allocations of the thread that opened it, whatever other threads do.
class ThreadScope
{
public:
    ThreadScope()
    {
        tThreadCount = 0;
        tThreadCounting = true;
    }
    ~ThreadScope() { tThreadCounting = false; }
    ThreadScope(const ThreadScope&) = delete;
    ThreadScope& operator=(const ThreadScope&) = delete;

    int64_t Count() const { return tThreadCount; }
};

} // namespace YAllocationCounter

#ifdef YOMBREL_DEFINE_ALLOCATION_HOOKS
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizer runtime's hook entry (its header is not always installed).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));

namespace {
void YAllocationCounterMallocHook(const volatile void*, size_t)
{
    YAllocationCounter::Note();
}
void YAllocationCounterFreeHook(const volatile void*) {}
[[maybe_unused]] const int gYAllocationHooksInstalled =
    __sanitizer_install_malloc_and_free_hooks(YAllocationCounterMallocHook, YAllocationCounterFreeHook);
} // namespace
#else
#include <cerrno>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);

void* malloc(size_t size) noexcept
{
    YAllocationCounter::Note();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) noexcept
{
    YAllocationCounter::Note();
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, size_t size) noexcept
{
    YAllocationCounter::Note();
    return __libc_realloc(pointer, size);
}
void* aligned_alloc(size_t alignment, size_t size) noexcept
{
    YAllocationCounter::Note();
    return __libc_memalign(alignment, size);
}
void* memalign(size_t alignment, size_t size) noexcept
{
    YAllocationCounter::Note();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** result, size_t alignment, size_t size) noexcept
{
    YAllocationCounter::Note();
    void* block = __libc_memalign(alignment, size);
    if (block == nullptr)
        return ENOMEM;
    *result = block;
    return 0;
}
}
#endif
#endif
