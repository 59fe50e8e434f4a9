#include "platform/win32/handle.h"

#include "platform/win32/errors.h"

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

struct Slot
{
    std::shared_ptr<Object> object;
    uint32_t generation = 0;
};

struct Table
{
    std::mutex mutex;
    std::vector<Slot> slots;
    std::vector<uint32_t> free;
    size_t open = 0;
};

// Never destroyed: handles may still be closed by static destructors of other units.
Table& TheTable()
{
    static Table* table = new Table();
    return *table;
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
    Table& table = TheTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    uint32_t index;
    if (!table.free.empty()) {
        index = table.free.back();
        table.free.pop_back();
    } else {
        if (table.slots.size() >= IndexMask)
            return nullptr;
        index = static_cast<uint32_t>(table.slots.size());
        table.slots.emplace_back();
    }
    Slot& slot = table.slots[index];
    slot.generation = (slot.generation + 1) & GenerationMask;
    slot.object = std::move(object);
    ++table.open;
    const uintptr_t body = (uintptr_t(slot.generation) << IndexBits) | (uintptr_t(index) + 1);
    return reinterpret_cast<HANDLE>(body << 2);
}

std::shared_ptr<Object> Lookup(HANDLE handle)
{
    uint32_t index, generation;
    if (!Decode(handle, index, generation))
        return nullptr;
    Table& table = TheTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    if (index >= table.slots.size() || table.slots[index].generation != generation)
        return nullptr;
    return table.slots[index].object;
}

bool Remove(HANDLE handle)
{
    uint32_t index, generation;
    if (!Decode(handle, index, generation))
        return false;
    std::shared_ptr<Object> last; // released outside the lock: its destructor may close handles
    Table& table = TheTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    if (index >= table.slots.size())
        return false;
    Slot& slot = table.slots[index];
    if (slot.generation != generation || slot.object == nullptr)
        return false;
    last = std::move(slot.object);
    table.free.push_back(index);
    --table.open;
    return true;
}

size_t Count()
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    return table.open;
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
