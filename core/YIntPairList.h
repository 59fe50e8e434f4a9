#pragma once
// Integer keys with pointer-sized values, kept in ascending key order: controls and
// parameters keyed by number, with their object or index beside them.
#include "core/YList.h"

#include <cstdint>

struct YIntPair
{
    int32_t key = 0;
    intptr_t value = 0;
};

class YIntPairList : public YArray<YIntPair>
{
public:
    // Before the first pair whose key is not less, so an equal key goes in front of the old
    // one; answers the index.
    int32_t InsertSorted(int32_t key, intptr_t value) { return Insert(FirstNotLess(key), YIntPair{key, value}); }
    // The first pair holding the key, or -1.
    int32_t BinarySearch(int32_t key) const
    {
        const int32_t index = FirstNotLess(key);
        return index < count && items[index].key == key ? index : -1;
    }

private:
    int32_t FirstNotLess(int32_t key) const
    {
        int32_t low = 0, high = count;
        while (low < high) {
            const int32_t middle = low + (high - low) / 2;
            if (items[middle].key < key)
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    }
};
