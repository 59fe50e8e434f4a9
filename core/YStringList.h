#pragma once
// String lists and the name-keyed records of the sorted tables. Every order here is the
// name order of YString::CompareRegion (accents and A-Z folded, unsigned units, no locale).
#include "core/YList.h"
#include "core/YString.h"

// A sorted-table record {key string, value}: 16 bytes with an int32 or a pointer on the
// 32-bit original, 24 with a string value. Relocatable: it holds no pointer to itself.
template <class V>
struct YKeyedValue
{
    using YRelocatableTag = void;
    YString key;
    V value{};
};

class YStringList : public YArray<YString>
{
public:
    // The strings in index order with the separator between them; "" for an empty list.
    YString Join(const YString& separator) const;
    // Inserts a copy before the first string that compares equal or greater (else appends);
    // answers the index used.
    int32_t InsertSorted(const YString& text);
    // Sorts [first, last] in place (not stable).
    void QuickSort(int32_t first, int32_t last);
    void SelectionSort(int32_t first, int32_t last);
    // Index of the first string equal to the text (whole length), or -1.
    int32_t IndexOf(const YString& text) const;
    // Sorts the whole list in place by alternating forward and backward passes, until a pass
    // swaps nothing.
    void ShakerSort();
    // Index of a string equal to the key in the sorted range [first, last], or -1.
    static int32_t BinarySearch(int32_t first, int32_t last, const YStringList* table, const YString& key);
};

// Two-key search of a list of records sorted by their first string, ties by the second
// (the translation table): index of the record with both keys, or -1. keyOf(record) answers
// the pair of strings.
template <class T, int K, class KeyOf>
int32_t YFindSortedTwoKeys(int32_t first, int32_t last, const YList<T, K>* table, const YString& key1,
                           const YString& key2, KeyOf keyOf)
{
    return YContainerStorage::BinarySearch(first, last, [&](int32_t i) {
        const auto& [first1, second1] = keyOf(*table->items[i]);
        const int c = YCompareNames(first1, key1);
        return c != 0 ? c : YCompareNames(second1, key2);
    });
}
