#include "platform/win32/handle.h"

#include "platform/win32/errors.h"
#include "platform/win32/module.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Win32Handle {

namespace {

// A handle value: ((generation << IndexBits) | (index + 1)) << 2, like Win32 a multiple of
// four, never 0 and never INVALID_HANDLE_VALUE. The generation changes each time a slot is
// reused, so an old handle does not reach the slot's next object.
constexpr unsigned IndexBits = 22;
constexpr uintptr_t IndexMask = (uintptr_t(1) << IndexBits) - 1;
constexpr uint32_t GenerationMask = 0xFFFFFFu;

// Slots live in chunks that are made on demand and never move or go away, so a look-up
// locks only its own slot: threads using different handles do not contend.
constexpr uint32_t ChunkSize = 1024;
constexpr uint32_t MaxChunks = (uint32_t(IndexMask) + ChunkSize - 1) / ChunkSize;

struct Slot
{
    std::mutex mutex;
    std::shared_ptr<Object> object;
    uint32_t generation = 0;
};

struct Chunk
{
    Slot slots[ChunkSize];
};

struct Table
{
    std::mutex mutex; // the free list, the slot count and chunk creation
    std::vector<uint32_t> free;
    uint32_t used = 0;
    size_t open = 0;
    std::atomic<Chunk*> chunks[MaxChunks] = {};

    Table() = default;
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
    ~Table()
    {
        for (std::atomic<Chunk*>& chunk : chunks)
            delete chunk.load();
    }
};

// Set when the table goes: handles closed later by static destructors of other units find
// no table and change nothing.
constinit std::atomic<bool> g_tableGone{false};
constinit std::atomic<Table*> g_table{nullptr};

// Null once the table is gone.
Table* TheTable()
{
    static Table* const table = [] {
        Table* made = new Table();
        g_table.store(made);
        return made;
    }();
    return g_tableGone.load(std::memory_order_acquire) ? nullptr : table;
}

// The table goes with a library, so that a host that unloads it keeps no table behind. A
// program keeps its table through its exit, while its other threads may still use handles.
struct TableRelease
{
    ~TableRelease()
    {
        if (Win32Module::InMainProgram(&g_tableGone))
            return;
        g_tableGone.store(true);
        delete g_table.exchange(nullptr);
    }
} g_tableRelease;

Slot* SlotAt(Table& table, uint32_t index)
{
    if (index >= IndexMask)
        return nullptr;
    Chunk* chunk = table.chunks[index / ChunkSize].load(std::memory_order_acquire);
    return chunk != nullptr ? &chunk->slots[index % ChunkSize] : nullptr;
}

bool Decode(HANDLE handle, uint32_t& index, uint32_t& generation)
{
    const uintptr_t value = reinterpret_cast<uintptr_t>(handle);
    if (value == 0 || (value & 3) != 0 || handle == INVALID_HANDLE_VALUE)
        return false;
    const uintptr_t body = value >> 2;
    if ((body & IndexMask) == 0 || (body >> IndexBits) > GenerationMask)
        return false;
    index = static_cast<uint32_t>((body & IndexMask) - 1);
    generation = static_cast<uint32_t>(body >> IndexBits);
    return true;
}

} // namespace

Object::~Object() = default;

DWORD Object::Wait(DWORD)
{
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
}

HANDLE Insert(std::shared_ptr<Object> object)
{
    if (object == nullptr)
        return nullptr;
    Table* found = TheTable();
    if (found == nullptr)
        return nullptr;
    Table& table = *found;
    uint32_t index;
    {
        std::lock_guard<std::mutex> lock(table.mutex);
        if (!table.free.empty()) {
            index = table.free.back();
            table.free.pop_back();
        } else {
            if (table.used >= IndexMask)
                return nullptr;
            index = table.used++;
            std::atomic<Chunk*>& chunk = table.chunks[index / ChunkSize];
            if (chunk.load(std::memory_order_relaxed) == nullptr)
                chunk.store(new Chunk(), std::memory_order_release);
        }
        ++table.open;
    }
    Slot& slot = *SlotAt(table, index);
    std::lock_guard<std::mutex> lock(slot.mutex);
    slot.generation = (slot.generation + 1) & GenerationMask;
    if (slot.generation == 0)
        slot.generation = 1;
    slot.object = std::move(object);
    const uintptr_t body = (uintptr_t(slot.generation) << IndexBits) | (uintptr_t(index) + 1);
    return reinterpret_cast<HANDLE>(body << 2);
}

std::shared_ptr<Object> Lookup(HANDLE handle)
{
    uint32_t index, generation;
    if (!Decode(handle, index, generation))
        return nullptr;
    Table* table = TheTable();
    Slot* slot = table != nullptr ? SlotAt(*table, index) : nullptr;
    if (slot == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(slot->mutex);
    if (slot->generation != generation)
        return nullptr;
    return slot->object;
}

bool Remove(HANDLE handle)
{
    uint32_t index, generation;
    if (!Decode(handle, index, generation))
        return false;
    Table* found = TheTable();
    Slot* slot = found != nullptr ? SlotAt(*found, index) : nullptr;
    if (slot == nullptr)
        return false;
    Table& table = *found;
    std::shared_ptr<Object> last; // released outside the locks: its destructor may close handles
    {
        std::lock_guard<std::mutex> lock(slot->mutex);
        if (slot->generation != generation || slot->object == nullptr)
            return false;
        last = std::move(slot->object);
    }
    std::lock_guard<std::mutex> lock(table.mutex);
    table.free.push_back(index);
    --table.open;
    return true;
}

size_t Count()
{
    Table* table = TheTable();
    if (table == nullptr)
        return 0;
    std::lock_guard<std::mutex> lock(table->mutex);
    return table->open;
}

} // namespace Win32Handle

BOOL WINAPI CloseHandle(HANDLE handle)
{
    if (!Win32Handle::Remove(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    const std::shared_ptr<Win32Handle::Object> object = Win32Handle::Lookup(handle);
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return object->Wait(milliseconds);
}
