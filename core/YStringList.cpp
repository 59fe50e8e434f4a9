#include "core/YStringList.h"

int YCompareNames(const YString& a, const YString& b)
{
    return YString::CompareRegion(a, 0, b, 0, YString::WholeString);
}

YString YStringList::Join(const YString& separator) const
{
    if (count == 0)
        return YString();
    YString result(items[0]);
    for (int32_t i = 1; i < count; ++i) {
        result += separator;
        result += items[i];
    }
    return result;
}

int32_t YStringList::InsertSorted(const YString& text)
{
    const YString copy(text);
    int32_t i = 0;
    while (i < count && YCompareNames(items[i], copy) < 0)
        ++i;
    return Insert(i, copy);
}

void YStringList::QuickSort(int32_t first, int32_t last)
{
    YContainerStorage::QuickSort(
        first, last, [this](int32_t i, int32_t j) { return YCompareNames(items[i], items[j]); },
        [this](int32_t i, int32_t j) { Swap(i, j); });
}

void YStringList::SelectionSort(int32_t first, int32_t last)
{
    YContainerStorage::SelectionSort(
        first, last, [this](int32_t i, int32_t j) { return YCompareNames(items[i], items[j]); },
        [this](int32_t i, int32_t j) { Swap(i, j); });
}

int32_t YStringList::IndexOf(const YString& text) const
{
    for (int32_t i = 0; i < count; ++i)
        if (YCompareNames(items[i], text) == 0)
            return i;
    return -1;
}

void YStringList::ShakerSort()
{
    int32_t low = 0;
    int32_t high = count - 1;
    while (low < high) {
        bool swapped = false;
        for (int32_t i = low; i < high; ++i)
            if (YCompareNames(items[i], items[i + 1]) > 0) {
                Swap(i, i + 1);
                swapped = true;
            }
        if (!swapped)
            return;
        // The largest of the range is now at its end.
        --high;
        swapped = false;
        for (int32_t i = high; i > low; --i)
            if (YCompareNames(items[i - 1], items[i]) > 0) {
                Swap(i - 1, i);
                swapped = true;
            }
        if (!swapped)
            return;
        ++low;
    }
}

int32_t YStringList::BinarySearch(int32_t first, int32_t last, const YStringList* table, const YString& key)
{
    return YContainerStorage::BinarySearch(first, last, [&](int32_t i) { return YCompareNames(table->items[i], key); });
}
