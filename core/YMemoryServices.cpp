#include "core/YMemoryServices.h"

#include "core/YObject.h"
#include "core/YTranslate.h"

#include <atomic>
#include <cstdlib>

namespace {
void NoHook() {}

[[noreturn]] void ThrowOutOfMemory()
{
    throw YException(YString(), YTranslate("Out of memory."), 0);
}
} // namespace

YMemoryServiceTable YMemoryServices = {YMemoryAllocate, YMemoryRelease, YMemoryReallocate, NoHook, NoHook};

namespace {
// One field of the table, read while another thread may replace it.
template <class F>
F Service(F& field)
{
    return std::atomic_ref<F>(field).load(std::memory_order_acquire);
}

template <class F>
void SetService(F& field, F value)
{
    std::atomic_ref<F>(field).store(value, std::memory_order_release);
}
} // namespace

void YSetMemoryServices(const YMemoryServiceTable& table)
{
    SetService(YMemoryServices.allocate, table.allocate);
    SetService(YMemoryServices.release, table.release);
    SetService(YMemoryServices.reallocate, table.reallocate);
    SetService(YMemoryServices.hook1, table.hook1);
    SetService(YMemoryServices.hook2, table.hook2);
}

void* YMemoryAllocate(size_t size)
{
    // malloc(0) may answer null, which is not a failure here.
    void* pointer = std::malloc(size ? size : 1);
    if (!pointer)
        ThrowOutOfMemory();
    return pointer;
}

void YMemoryRelease(void* pointer)
{
    if (!pointer)
        throw YException(YString(), YString("NULL cannot be released."), 0);
    std::free(pointer);
}

void* YMemoryReallocate(void* pointer, size_t size)
{
    if (size == 0) {
        if (pointer)
            Service(YMemoryServices.release)(pointer);
        return nullptr;
    }
    if (!pointer)
        return Service(YMemoryServices.allocate)(size);
    void* grown = std::realloc(pointer, size);
    if (!grown)
        ThrowOutOfMemory(); // the old block is untouched
    return grown;
}
