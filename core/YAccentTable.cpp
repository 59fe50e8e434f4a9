#include "core/YAccentTable.h"

const YAccentPair YAccentTable[] = {
#include "core/YAccentTableData.inc"
};
const int YAccentTableCount = static_cast<int>(sizeof(YAccentTable) / sizeof(YAccentTable[0]));

char16_t YFoldAccent(char16_t c)
{
    // The table starts at U+00C0: ASCII and Latin-1 punctuation never search it.
    if (c < 0xC0)
        return c;
    int first = 0;
    int last = YAccentTableCount - 1;
    while (first <= last) {
        const int count = last - first + 1;
        const int mid = first + (count - 1) / 2;
        const char16_t key = YAccentTable[mid].key;
        if (key == c)
            return YAccentTable[mid].base;
        if (c < key)
            last = mid - 1;
        else
            first = mid + 1;
    }
    return c;
}
