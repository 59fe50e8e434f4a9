#include "core/YMemoryServices.h"

#include "core/YObject.h"
#include "core/YTranslate.h"

#include <cstdlib>

namespace {
void NoHook() {}

[[noreturn]] void ThrowOutOfMemory()
{
    throw YException(YString(), YTranslate("Out of memory."), 0);
}
} // namespace

YMemoryServiceTable YMemoryServices = {YMemoryAllocate, YMemoryRelease, YMemoryReallocate, NoHook, NoHook};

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
            YMemoryServices.release(pointer);
        return nullptr;
    }
    if (!pointer)
        return YMemoryServices.allocate(size);
    void* grown = std::realloc(pointer, size);
    if (!grown)
        ThrowOutOfMemory(); // the old block is untouched
    return grown;
}
