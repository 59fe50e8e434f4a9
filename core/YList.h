#pragma once
// The library's two growable containers: YList<T, 2> owns objects through pointers, YArray<T>
// stores values inline. Both keep {capacity, items, count}; the capacity follows the count in
// powers of two both ways, and elements are relocated as raw bytes (see YRelocatable).
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "core/YAssert.h"

class YString;

// Whether T may be moved to another address by copying its bytes (memmove/realloc) and
// forgetting the source: true for trivially copyable types, for YString, and for any type
// that declares `using YRelocatableTag = void;` (records of such members, without pointers
// to themselves). Other types are relocated by move construction and destruction.
template <class T>
struct YRelocatable
{
    static constexpr bool value = std::is_trivially_copyable_v<T> || requires { typename T::YRelocatableTag; };
};
template <>
struct YRelocatable<YString>
{
    static constexpr bool value = true;
};

// Failures of the containers (defined in YList.cpp).
[[noreturn]] void YThrowIndexOutOfRange();
[[noreturn]] void YThrowOutOfMemory();
// Whole-string name order (YString::CompareRegion over both strings; defined in
// YStringList.cpp): accents and case folded, no locale.
int YCompareNames(const YString& a, const YString& b);

namespace YContainerStorage {

// The largest count a container can grow to (its needed capacity fits in 32 bits).
constexpr int32_t MaxCount = 1 << 30;

// Needed capacity of a count: n itself up to 2, else the next power of two.
inline int32_t NeededCapacity(int32_t n)
{
    if (n <= 2)
        return n < 0 ? 0 : n;
    if (n > MaxCount)
        return MaxCount;
    uint32_t v = static_cast<uint32_t>(n) - 1;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int32_t>(v + 1);
}

// Moves n elements from src to dst (ranges may overlap); the source places end up raw.
template <class T>
void Relocate(T* dst, T* src, int32_t n)
{
    if (n <= 0 || dst == src)
        return;
    if constexpr (YRelocatable<T>::value) {
        std::memmove(static_cast<void*>(dst), static_cast<const void*>(src), static_cast<size_t>(n) * sizeof(T));
    } else if (dst > src) {
        for (int32_t i = n - 1; i >= 0; --i) {
            ::new (static_cast<void*>(dst + i)) T(std::move(src[i]));
            src[i].~T();
        }
    } else {
        for (int32_t i = 0; i < n; ++i) {
            ::new (static_cast<void*>(dst + i)) T(std::move(src[i]));
            src[i].~T();
        }
    }
}

// Resizes a block holding `live` elements to `places` places; answers null, with the old
// block untouched, when the heap refuses. 0 places frees the block and answers null.
template <class T>
T* TryReallocate(T* items, int32_t live, int32_t places)
{
    if (places <= 0) {
        std::free(static_cast<void*>(items));
        return nullptr;
    }
    if (static_cast<size_t>(places) > SIZE_MAX / sizeof(T))
        return nullptr;
    const size_t bytes = static_cast<size_t>(places) * sizeof(T);
    if constexpr (YRelocatable<T>::value) {
        return static_cast<T*>(std::realloc(static_cast<void*>(items), bytes));
    } else {
        T* block = static_cast<T*>(std::malloc(bytes));
        if (block != nullptr) {
            Relocate(block, items, live < places ? live : places);
            std::free(static_cast<void*>(items));
        }
        return block;
    }
}

// A failed growth keeps the old block and throws "Out of memory.".
template <class T>
T* Reallocate(T* items, int32_t live, int32_t places)
{
    T* block = TryReallocate(items, live, places);
    if (block == nullptr && places > 0)
        YThrowOutOfMemory();
    return block;
}

// Fits a block to `places` places; a shrink that the heap refuses keeps the larger block.
template <class T>
void Fit(T*& items, int32_t& capacity, int32_t live, int32_t places)
{
    if (places == capacity)
        return;
    if (places > capacity) {
        items = Reallocate(items, live, places);
        capacity = places;
        return;
    }
    T* block = TryReallocate(items, live, places);
    if (block != nullptr || places == 0) {
        items = block;
        capacity = places;
    }
}

// The item's sort key: its `name` member, else its `key` member, else the YString that
// begins a standard-layout record.
struct LeadingKey
{
    template <class R>
    const auto& operator()(const R& item) const
    {
        if constexpr (requires { item.name; })
            return item.name;
        else if constexpr (requires { item.key; })
            return item.key;
        else {
            static_assert(std::is_standard_layout_v<R>, "record needs a key getter");
            return *reinterpret_cast<const YString*>(&item);
        }
    }
};

// The item's `key` member (integer keys of the range search).
struct MemberKey
{
    template <class R>
    auto operator()(const R& item) const
    {
        return item.key;
    }
};

// Binary search over [first, last]; compare(i) answers the sign of element i minus the key.
// Of two middle elements the lower one is probed.
template <class Compare>
int32_t BinarySearch(int32_t first, int32_t last, Compare compare)
{
    int32_t n = last - first + 1;
    if (n <= 0)
        return -1;
    while (first <= last) {
        if (n / 2 == 0)
            return compare(first) == 0 ? first : -1;
        const int32_t mid = first + n / 2 - ((n & 1) == 0 ? 1 : 0);
        const int c = compare(mid);
        if (c == 0)
            return mid;
        if (c > 0)
            last = mid - 1;
        else
            first = mid + 1;
        n = last - first + 1;
    }
    return -1;
}

// Selection sort of [first, last]; compare(i, j) answers the sign of element i minus
// element j. The earliest of equal maxima moves to the end.
template <class Compare, class Swap>
void SelectionSort(int32_t first, int32_t last, Compare compare, Swap swap)
{
    while (last > first) {
        int32_t max = first;
        for (int32_t i = first + 1; i <= last; ++i)
            if (compare(i, max) > 0)
                max = i;
        swap(max, last);
        --last;
    }
}

// Quicksort with a median of three, recursing into left parts only and finishing ranges of
// fewer than 8 elements with the selection sort. Not stable.
template <class Compare, class Swap>
void QuickSort(int32_t first, int32_t last, Compare compare, Swap swap)
{
    int32_t n = last - first + 1;
    while (n >= 8) {
        int32_t mid = (first + last) / 2;
        if (compare(first, last) > 0)
            swap(first, last);
        if (compare(first, mid) > 0)
            swap(first, mid);
        if (compare(mid, last) > 0)
            swap(mid, last);

        int32_t lo = first;
        int32_t hi = last;
        for (;;) {
            bool belowMid = false;
            if (mid > lo) {
                do
                    ++lo;
                while (lo < mid && compare(lo, mid) <= 0);
                belowMid = lo < mid;
            }
            if (!belowMid) {
                do
                    ++lo;
                while (lo <= last && compare(lo, mid) <= 0);
            }
            do
                --hi;
            while (hi > mid && compare(hi, mid) > 0);
            if (hi < lo)
                break;
            swap(lo, hi);
            if (mid == hi)
                mid = lo;
        }

        // Step over the elements equal to the partition element.
        ++hi;
        bool done = false;
        if (mid < hi) {
            do
                --hi;
            while (hi > mid && compare(hi, mid) == 0);
            done = hi > mid;
        }
        if (!done) {
            do
                --hi;
            while (hi > first && compare(hi, mid) == 0);
        }

        QuickSort(first, hi, compare, swap);
        first = lo;
        n = last - first + 1;
    }
    SelectionSort(first, last, compare, swap);
}

// Hands a container's storage {capacity, items, count} over whole and leaves the source
// empty without storage. The target's own storage must already be released.
template <class C>
void TakeStorage(C& target, C& source) noexcept
{
    target.capacity = source.capacity;
    target.items = source.items;
    target.count = source.count;
    source.capacity = 0;
    source.items = nullptr;
    source.count = 0;
}

// Appends every element of the source to the destination and empties the source; the
// elements move bytewise and change owner, not identity. An empty destination takes the
// source's storage itself.
template <class C>
void MoveAll(C& source, C& destination)
{
    if (&destination == &source)
        return;
    if (destination.count == 0) {
        std::free(static_cast<void*>(destination.items));
        TakeStorage(destination, source);
        return;
    }
    if (source.count > 0) {
        destination.Reserve(static_cast<int64_t>(destination.count) + source.count);
        Relocate(destination.items + destination.count, source.items, source.count);
        destination.count += source.count;
    }
    std::free(static_cast<void*>(source.items));
    source.capacity = 0;
    source.items = nullptr;
    source.count = 0;
}

template <class T>
void SwapBytes(T& a, T& b)
{
    if constexpr (YRelocatable<T>::value) {
        alignas(T) unsigned char buffer[sizeof(T)];
        std::memcpy(buffer, static_cast<const void*>(&a), sizeof(T));
        std::memcpy(static_cast<void*>(&a), static_cast<const void*>(&b), sizeof(T));
        std::memcpy(static_cast<void*>(&b), buffer, sizeof(T));
    } else {
        using std::swap;
        swap(a, b);
    }
}

template <class A, class B>
int Sign(const A& a, const B& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace YContainerStorage

// A list of pointers to objects that it owns: removing or clearing deletes them (through the
// virtual destructor for YObject-derived types) unless the caller keeps them, and so does
// the destructor. A pointer copy (CopyPointers) shares the objects and must be emptied with
// Clear(true) before it goes.
template <class T, int Kind = 2>
class YList
{
public:
    int32_t capacity = 0;
    T** items = nullptr;
    int32_t count = 0;

    YList() = default;

    // Deep copy: every element copied into a new object.
    YList(const YList& source)
    {
        Fit(source.count);
        for (int32_t i = 0; i < source.count; ++i)
            items[i] = nullptr;
        count = source.count;
        try {
            for (int32_t i = 0; i < source.count; ++i)
                items[i] = source.items[i] != nullptr ? new T(*source.items[i]) : nullptr;
        } catch (...) {
            Clear();
            throw;
        }
    }

    YList(YList&& source) noexcept { YContainerStorage::TakeStorage(*this, source); }

    ~YList() { Clear(); }

    // Deep copy assignment: destroys this list's objects first.
    YList& operator=(const YList& source)
    {
        if (this != &source) {
            YList copy(source);
            Clear();
            copy.MoveAllTo(*this);
        }
        return *this;
    }

    YList& operator=(YList&& source) noexcept
    {
        if (this != &source) {
            Clear();
            YContainerStorage::TakeStorage(*this, source);
        }
        return *this;
    }

    // A new list holding the source's pointers; the objects are shared, not copied.
    static YList CopyPointers(const YList& source)
    {
        YList list;
        list.Fit(source.count);
        if (source.count > 0)
            std::memcpy(static_cast<void*>(list.items), source.items, static_cast<size_t>(source.count) * sizeof(T*));
        list.count = source.count;
        return list;
    }

    // Pointer copy assignment: drops this list's storage without destroying its objects,
    // then takes the source's pointers.
    void AssignPointers(const YList& source)
    {
        if (this == &source)
            return;
        T** block = YContainerStorage::Reallocate<T*>(nullptr, 0, YContainerStorage::NeededCapacity(source.count));
        if (source.count > 0)
            std::memcpy(static_cast<void*>(block), source.items, static_cast<size_t>(source.count) * sizeof(T*));
        std::free(items);
        items = block;
        capacity = YContainerStorage::NeededCapacity(source.count);
        count = source.count;
    }

    int32_t GetCount() const { return count; }
    T*& operator[](int32_t index)
    {
        YASSERT(index >= 0 && index < count);
        return items[index];
    }
    T* operator[](int32_t index) const
    {
        YASSERT(index >= 0 && index < count);
        return items[index];
    }
    T** begin() const { return items; }
    T** end() const { return items + count; }

    // Appends; answers the new count.
    int32_t Add(T* item)
    {
        Reserve(count + 1);
        items[count++] = item;
        return count;
    }

    // Inserts at the index clamped to 0..count; answers the index used.
    int32_t Insert(int32_t index, T* item)
    {
        if (index < 0)
            index = 0;
        if (index > count)
            index = count;
        Reserve(count + 1);
        YContainerStorage::Relocate(items + index + 1, items + index, count - index);
        items[index] = item;
        ++count;
        return index;
    }

    void RemoveAt(int32_t index, bool keep = false)
    {
        if (index < 0 || index >= count)
            YThrowIndexOutOfRange();
        T* item = items[index];
        items[index] = nullptr;
        YContainerStorage::Relocate(items + index, items + index + 1, count - index - 1);
        --count;
        if (!keep && item != nullptr)
            Destroy(item);
        FitCapacity();
    }

    void Detach(int32_t index) { RemoveAt(index, true); }
    // Gives up every element without destroying it; the storage stays for reuse.
    void DetachAll() noexcept
    {
        for (int32_t i = 0; i < count; ++i)
            items[i] = nullptr;
        count = 0;
    }

    void Clear(bool keep = false)
    {
        if (items != nullptr) {
            for (int32_t i = 0; i < count; ++i) {
                T* item = items[i];
                items[i] = nullptr;
                if (item != nullptr && !keep)
                    Destroy(item);
            }
            std::free(items);
        }
        items = nullptr;
        count = 0;
        capacity = 0;
    }

    // Truncates to n elements without destroying the dropped ones; never grows.
    void SetCount(int32_t n)
    {
        if (n > count)
            return;
        if (n < 0)
            n = 0;
        count = n;
        FitCapacity();
    }

    // Moves one element to another position (both clamped to 0..count - 1).
    void MoveItem(int32_t from, int32_t to)
    {
        if (count == 0)
            return;
        from = Clamp(from);
        to = Clamp(to);
        T* item = items[from];
        if (from < to)
            YContainerStorage::Relocate(items + from, items + from + 1, to - from);
        else
            YContainerStorage::Relocate(items + to + 1, items + to, from - to);
        items[to] = item;
    }

    // Appends every element to the destination and empties this list; nothing is destroyed.
    void MoveAllTo(YList& destination) { YContainerStorage::MoveAll(*this, destination); }

    // Grows the storage to the needed capacity of n (never shrinks).
    void Reserve(int64_t n)
    {
        if (n > YContainerStorage::MaxCount || n < 0)
            YThrowOutOfMemory();
        const int32_t needed = YContainerStorage::NeededCapacity(static_cast<int32_t>(n));
        if (needed > capacity) {
            items = YContainerStorage::Reallocate(items, count, needed);
            capacity = needed;
        }
    }

    // Quicksort of [first, last] by the leading name of each object, or by compare(a, b)
    // (sign of a minus b) when given.
    void Sort(int32_t first, int32_t last)
    {
        Sort(first, last, [](const T& a, const T& b) {
            return YCompareNames(YContainerStorage::LeadingKey{}(a), YContainerStorage::LeadingKey{}(b));
        });
    }
    template <class Compare>
    void Sort(int32_t first, int32_t last, Compare compare)
    {
        YContainerStorage::QuickSort(
            first, last, [&](int32_t i, int32_t j) { return compare(*items[i], *items[j]); },
            [&](int32_t i, int32_t j) { std::swap(items[i], items[j]); });
    }

    // Binary search of a name-sorted list; answers an index holding the key, or -1.
    template <class KeyOf = YContainerStorage::LeadingKey>
    static int32_t FindSorted(int32_t first, int32_t last, const YList* table, const YString& key, KeyOf keyOf = {})
    {
        return YContainerStorage::BinarySearch(first, last,
                                        [&](int32_t i) { return YCompareNames(keyOf(*table->items[i]), key); });
    }

    // The same for objects whose name follows their first word (creator objects).
    template <class KeyOf = YContainerStorage::LeadingKey>
    static int32_t FindSortedAt4(int32_t first, int32_t last, const YList* table, const YString& key, KeyOf keyOf = {})
    {
        return FindSorted(first, last, table, key, keyOf);
    }

    // Range search over objects in ascending integer key order: the element holding the key,
    // else the lower neighbour (the upper one when asked); below the first gives the first,
    // above the last gives the last; an empty range gives -1.
    template <class KeyOf = YContainerStorage::MemberKey>
    static int32_t FindInsertPosition(int32_t first, int32_t last, const YList* table, int32_t key, bool upper,
                                      KeyOf keyOf = {})
    {
        auto difference = [&](int32_t i) { return static_cast<int64_t>(keyOf(*table->items[i])) - key; };
        int32_t n = last - first + 1;
        if (n <= 0)
            return -1;
        if (n == 1)
            return first;
        if (difference(first) >= 0)
            return first;
        if (difference(last) <= 0)
            return last;
        while (first <= last) {
            if (first == last - 1)
                return upper ? last : first;
            if (n / 2 == 0)
                return first;
            const int32_t mid = first + n / 2 - ((n & 1) == 0 ? 1 : 0);
            const int64_t d = difference(mid);
            if (d == 0)
                return mid;
            if (d > 0)
                last = mid;
            else
                first = mid;
            n = last - first + 1;
        }
        return -1;
    }

private:
    static void Destroy(T* item) { delete item; }

    int32_t Clamp(int32_t index) const { return index < 0 ? 0 : (index >= count ? count - 1 : index); }

    // Storage for exactly the needed capacity of n places (used on empty lists).
    void Fit(int32_t n)
    {
        const int32_t needed = YContainerStorage::NeededCapacity(n);
        items = YContainerStorage::Reallocate(items, count, needed);
        capacity = needed;
    }

    void FitCapacity() { YContainerStorage::Fit(items, capacity, count, YContainerStorage::NeededCapacity(count)); }
};

// An array of values stored inline. Values that hold references (strings) are destroyed by
// removal and clearing unless the caller keeps them (having taken them over bytewise).
template <class T>
class YArray
{
public:
    int32_t capacity = 0;
    T* items = nullptr;
    int32_t count = 0;

    YArray() = default;

    YArray(const YArray& source)
    {
        Place(source.count);
        for (; count < source.count; ++count)
            ::new (static_cast<void*>(items + count)) T(source.items[count]);
    }

    YArray(YArray&& source) noexcept { YContainerStorage::TakeStorage(*this, source); }

    ~YArray() { Clear(); }

    YArray& operator=(const YArray& source)
    {
        if (this != &source) {
            YArray copy(source);
            Clear();
            copy.MoveAllTo(*this);
        }
        return *this;
    }

    YArray& operator=(YArray&& source) noexcept
    {
        if (this != &source) {
            Clear();
            YContainerStorage::TakeStorage(*this, source);
        }
        return *this;
    }

    int32_t GetCount() const { return count; }
    T& operator[](int32_t index)
    {
        YASSERT(index >= 0 && index < count);
        return items[index];
    }
    const T& operator[](int32_t index) const
    {
        YASSERT(index >= 0 && index < count);
        return items[index];
    }
    T* begin() const { return items; }
    T* end() const { return items + count; }

    // Appends a copy (a YString copy shares the source's buffer).
    void Add(const T& value)
    {
        T copy(value); // the value may live in this array's storage
        Reserve(count + 1);
        ::new (static_cast<void*>(items + count)) T(std::move(copy));
        ++count;
    }

    // Inserts a copy at the index clamped to 0..count; answers the index used.
    int32_t Insert(int32_t index, const T& value)
    {
        if (index < 0)
            index = 0;
        if (index > count)
            index = count;
        T copy(value);
        Reserve(count + 1);
        YContainerStorage::Relocate(items + index + 1, items + index, count - index);
        ::new (static_cast<void*>(items + index)) T(std::move(copy));
        ++count;
        return index;
    }

    // Appends n copies of the value.
    void AddCopies(int32_t n, const T& value)
    {
        if (n <= 0)
            return;
        T copy(value);
        Reserve(static_cast<int64_t>(count) + n);
        for (int32_t i = 0; i < n; ++i, ++count)
            ::new (static_cast<void*>(items + count)) T(copy);
    }

    void RemoveAt(int32_t index, bool keep = false)
    {
        if (index < 0 || index >= count)
            YThrowIndexOutOfRange();
        if (!keep)
            items[index].~T();
        YContainerStorage::Relocate(items + index, items + index + 1, count - index - 1);
        --count;
        FitCapacity();
    }

    // Destroys the values in index order unless keep, then frees the storage.
    void Clear(bool keep = false)
    {
        if (items != nullptr && !keep) {
            for (int32_t i = 0; i < count; ++i)
                items[i].~T();
        }
        Free();
    }

    // Frees the storage without destroying values.
    void Free()
    {
        std::free(static_cast<void*>(items));
        items = nullptr;
        count = 0;
        capacity = 0;
    }

    // Truncates to n values (never grows), destroying the dropped ones unless keep.
    void SetCount(int32_t n, bool keep = false)
    {
        if (n > count)
            return;
        if (n < 0)
            n = 0;
        if (!keep) {
            for (int32_t i = n; i < count; ++i)
                items[i].~T();
        }
        count = n;
        FitCapacity();
    }

    // Sets the count; new places of plain types are left uninitialised, values of other
    // types are default-constructed so that they can be destroyed later.
    void Resize(int32_t n)
    {
        if (n <= count) {
            SetCount(n);
            return;
        }
        Reserve(n);
        if constexpr (!std::is_trivially_default_constructible_v<T>) {
            for (; count < n; ++count)
                ::new (static_cast<void*>(items + count)) T();
        }
        count = n;
    }

    // Exchanges two values bytewise; the indices are not tested.
    void Swap(int32_t i, int32_t j)
    {
        YASSERT(i >= 0 && i < count && j >= 0 && j < count);
        YContainerStorage::SwapBytes(items[i], items[j]);
    }

    // Reverses the order in place; values move bytewise.
    void Reverse()
    {
        for (int32_t i = 0, j = count - 1; i < j; ++i, --j)
            YContainerStorage::SwapBytes(items[i], items[j]);
    }

    // Appends every value to the destination and empties this array; values move bytewise.
    void MoveAllTo(YArray& destination) { YContainerStorage::MoveAll(*this, destination); }

    // Grows the storage to the needed capacity of n (never shrinks).
    void Reserve(int64_t n)
    {
        if (n > YContainerStorage::MaxCount || n < 0)
            YThrowOutOfMemory();
        const int32_t needed = YContainerStorage::NeededCapacity(static_cast<int32_t>(n));
        if (needed > capacity) {
            items = YContainerStorage::Reallocate(items, count, needed);
            capacity = needed;
        }
    }

    // Reallocates to exactly the needed capacity of the count; 0 releases the storage.
    void FitCapacity() { YContainerStorage::Fit(items, capacity, count, YContainerStorage::NeededCapacity(count)); }

    // Sorted tables of records {YString key, value}: inserts before the first record whose
    // key compares equal or greater (nothing is replaced); answers the index used.
    int32_t SetKeyed16(const T& record) { return InsertByName(record); }
    int32_t SetKeyed24(const T& record) { return InsertByName(record); }

    // Sorted tables of records {unsigned 16-bit key, ...}: the same by unsigned key.
    int32_t InsertSortedU16(const T& record)
    {
        int32_t i = 0;
        while (i < count && static_cast<uint16_t>(items[i].key) < static_cast<uint16_t>(record.key))
            ++i;
        return Insert(i, record);
    }

    // Binary searches of sorted records by their `key` member; answer an index or -1.
    static int32_t FindSorted16(int32_t first, int32_t last, const YArray* table, const YString& key)
    {
        return FindSorted16(first, last, table->items, key);
    }
    static int32_t FindSorted16(int32_t first, int32_t last, const T* items, const YString& key)
    {
        return YContainerStorage::BinarySearch(first, last, [&](int32_t i) { return YCompareNames(items[i].key, key); });
    }
    static int32_t FindSortedInt32(int32_t first, int32_t last, const YArray* table, int32_t key)
    {
        return FindSortedInt32(first, last, table->items, key);
    }
    static int32_t FindSortedInt32(int32_t first, int32_t last, const T* items, int32_t key)
    {
        return YContainerStorage::BinarySearch(first, last, [&](int32_t i) {
            return YContainerStorage::Sign(static_cast<int64_t>(items[i].key), static_cast<int64_t>(key));
        });
    }
    static int32_t FindSortedU16(int32_t first, int32_t last, const YArray* table, uint16_t key)
    {
        return FindSortedU16(first, last, table->items, key);
    }
    static int32_t FindSortedU16(int32_t first, int32_t last, const T* items, uint16_t key)
    {
        return YContainerStorage::BinarySearch(
            first, last, [&](int32_t i) { return YContainerStorage::Sign(static_cast<uint16_t>(items[i].key), key); });
    }

protected:
    int32_t InsertByName(const T& record)
    {
        int32_t i = 0;
        while (i < count && YCompareNames(items[i].key, record.key) < 0)
            ++i;
        return Insert(i, record);
    }

private:
    // Storage for exactly the needed capacity of n places (used on empty arrays).
    void Place(int32_t n)
    {
        const int32_t needed = YContainerStorage::NeededCapacity(n);
        items = YContainerStorage::Reallocate(items, count, needed);
        capacity = needed;
    }
};

// A two-dimensional table of cells: rows (array of row blocks), columns, row count.
template <class Cell>
struct YArray2D
{
    Cell** rows = nullptr;
    int32_t columns = 0;
    int32_t rowCount = 0;

    YArray2D() = default;
    YArray2D(const YArray2D&) = delete;
    YArray2D& operator=(const YArray2D&) = delete;
    ~YArray2D() { Free(); }

    // Replaces the table by one of rowCount x columns default cells.
    void SetSize(int32_t newRowCount, int32_t newColumns)
    {
        Free();
        if (newRowCount <= 0 || newColumns <= 0)
            return;
        rows = static_cast<Cell**>(std::calloc(static_cast<size_t>(newRowCount), sizeof(Cell*)));
        if (rows == nullptr)
            YThrowOutOfMemory();
        rowCount = newRowCount;
        columns = newColumns;
        for (int32_t r = 0; r < rowCount; ++r) {
            rows[r] = static_cast<Cell*>(std::malloc(static_cast<size_t>(columns) * sizeof(Cell)));
            if (rows[r] == nullptr) {
                Free();
                YThrowOutOfMemory();
            }
            for (int32_t c = 0; c < columns; ++c)
                ::new (static_cast<void*>(rows[r] + c)) Cell();
        }
    }

    // Destroys every cell row by row, frees the rows and the row array.
    void Free()
    {
        if (rows != nullptr) {
            for (int32_t r = 0; r < rowCount; ++r) {
                if (rows[r] == nullptr)
                    continue;
                for (int32_t c = 0; c < columns; ++c)
                    rows[r][c].~Cell();
                std::free(static_cast<void*>(rows[r]));
                rows[r] = nullptr;
            }
            std::free(static_cast<void*>(rows));
            rows = nullptr;
        }
        columns = 0;
        rowCount = 0;
    }
};
