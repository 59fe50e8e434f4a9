#include "platform/win32/globalmem.h"
#include "platform/win32/errors.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>

namespace {

struct GlobalBlock
{
    SIZE_T size;
    LONG locks;
    unsigned char* data;
};

// Live handles: a freed or foreign handle is refused instead of corrupting the heap.
std::mutex g_mutex;
std::unordered_set<GlobalBlock*>& Live()
{
    static auto* live = new std::unordered_set<GlobalBlock*>(); // outlives static destruction
    return *live;
}

// The live block of a handle; null with ERROR_INVALID_HANDLE for any other. Under g_mutex.
GlobalBlock* Find(HGLOBAL memory)
{
    auto* block = static_cast<GlobalBlock*>(memory);
    if (Live().count(block))
        return block;
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

} // namespace

HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T size)
{
    auto* block = new (std::nothrow) GlobalBlock{size, 0, nullptr};
    if (block)
        block->data = static_cast<unsigned char*>(std::malloc(size ? size : 1));
    if (!block || !block->data) {
        delete block;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (flags & GMEM_ZEROINIT)
        std::memset(block->data, 0, size);
    std::lock_guard<std::mutex> guard(g_mutex);
    Live().insert(block);
    return block;
}

LPVOID WINAPI GlobalLock(HGLOBAL memory)
{
    std::lock_guard<std::mutex> guard(g_mutex);
    GlobalBlock* block = Find(memory);
    if (!block)
        return nullptr;
    ++block->locks;
    return block->data;
}

BOOL WINAPI GlobalUnlock(HGLOBAL memory)
{
    std::lock_guard<std::mutex> guard(g_mutex);
    GlobalBlock* block = Find(memory);
    if (!block)
        return FALSE;
    if (block->locks > 0 && --block->locks > 0)
        return TRUE;
    SetLastError(ERROR_SUCCESS);
    return FALSE;
}

SIZE_T WINAPI GlobalSize(HGLOBAL memory)
{
    std::lock_guard<std::mutex> guard(g_mutex);
    GlobalBlock* block = Find(memory);
    if (!block)
        return 0;
    return block->size;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL memory)
{
    if (!memory)
        return nullptr;
    std::lock_guard<std::mutex> guard(g_mutex);
    GlobalBlock* block = Find(memory);
    if (!block)
        return memory;
    Live().erase(block);
    std::free(block->data);
    delete block;
    return nullptr;
}
