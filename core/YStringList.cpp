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
    YContainer::QuickSort(
        first, last, [this](int32_t i, int32_t j) { return YCompareNames(items[i], items[j]); },
        [this](int32_t i, int32_t j) { Swap(i, j); });
}

void YStringList::SelectionSort(int32_t first, int32_t last)
{
    YContainer::SelectionSort(
        first, last, [this](int32_t i, int32_t j) { return YCompareNames(items[i], items[j]); },
        [this](int32_t i, int32_t j) { Swap(i, j); });
}

int32_t YStringList::BinarySearch(int32_t first, int32_t last, const YStringList* table, const YString& key)
{
    return YContainer::BinarySearch(first, last, [&](int32_t i) { return YCompareNames(table->items[i], key); });
}
