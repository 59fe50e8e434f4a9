#pragma once
// The call record of named services and of the plug-in protocol: four (kind, value) cells.
// Kind 0 is empty, kind 1 a plain value (an integer or a pointer), kind 2 an owned object
// that is deleted when its cell is overwritten or the record ends. Cells are pointer-sized.
#include <cstdint>

#include "core/YCallbackSlot.h"
#include "core/YObject.h"

struct YPluginNotifyCell
{
    int32_t kind = 0;
    intptr_t value = 0;
};

struct YPluginNotifyParams
{
    static constexpr int32_t KindEmpty = 0;
    static constexpr int32_t KindValue = 1;
    static constexpr int32_t KindOwned = 2;

    YPluginNotifyCell Cells[4];

    // The empty record of a call without values.
    YPluginNotifyParams() = default;
    // A call with values: all four cells kind 1 (0 in those that carry nothing).
    explicit YPluginNotifyParams(intptr_t p0, intptr_t p1 = 0, intptr_t p2 = 0, intptr_t p3 = 0)
    {
        Set(0, KindValue, p0);
        Set(1, KindValue, p1);
        Set(2, KindValue, p2);
        Set(3, KindValue, p3);
    }
    // Named services: four (kind, pointer) pairs.
    YPluginNotifyParams(int32_t kind0, const void* pointer0, int32_t kind1, const void* pointer1, int32_t kind2,
                        const void* pointer2, int32_t kind3, const void* pointer3)
    {
        Set(0, kind0, Value(pointer0));
        Set(1, kind1, Value(pointer1));
        Set(2, kind2, Value(pointer2));
        Set(3, kind3, Value(pointer3));
    }
    ~YPluginNotifyParams() { Reset(); }
    YPluginNotifyParams(const YPluginNotifyParams&) = delete;
    YPluginNotifyParams& operator=(const YPluginNotifyParams&) = delete;

    static intptr_t Value(const void* pointer) { return reinterpret_cast<intptr_t>(pointer); }

    int32_t GetKind(int index) const { return Cells[index].kind; }
    intptr_t GetValue(int index) const { return Cells[index].value; }
    int32_t GetInt(int index) const { return static_cast<int32_t>(Cells[index].value); }
    void* GetPointer(int index) const { return reinterpret_cast<void*>(Cells[index].value); }

    // Overwrites a cell; an owned object it held is deleted first.
    void Set(int index, int32_t kind, intptr_t value) noexcept
    {
        Release(Cells[index]);
        Cells[index].kind = kind;
        Cells[index].value = value;
    }
    // Hands an object to the record (kind 2).
    void SetOwned(int index, YObject* object) noexcept { Set(index, KindOwned, Value(object)); }

    // Empties the cells, the fourth first, deleting owned objects.
    void Reset() noexcept
    {
        for (int i = 3; i >= 0; --i)
            Release(Cells[i]);
    }

private:
    static void Release(YPluginNotifyCell& cell) noexcept
    {
        const bool owned = cell.kind == KindOwned;
        YObject* object = reinterpret_cast<YObject*>(cell.value);
        cell.kind = KindEmpty;
        cell.value = 0;
        if (owned)
            delete object;
    }
};
