#include "system/YArrayQueue.h"

#include "core/YObject.h"
#include "core/YTranslate.h"

#include <cstring>

template <class T>
YArrayQueue<T>::YArrayQueue() : size(0), mFront(0)
{
}

template <class T>
YArrayQueue<T>::~YArrayQueue() = default;

template <class T>
void YArrayQueue<T>::EnsureCount(int64_t needed)
{
    if (needed <= mStore.count)
        return;
    if (needed > INT32_MAX)
        YThrowOutOfMemory();
    // A refused growth throws and leaves the store, and so the queued samples, untouched.
    mStore.Reserve(static_cast<int32_t>(needed));
    mStore.count = static_cast<int32_t>(needed);
}

template <class T>
void YArrayQueue<T>::Linearize()
{
    const int32_t r = mFront;
    if (r <= 0)
        return;
    EnsureCount(static_cast<int64_t>(size) + r);
    T* items = mStore.items;
    std::memcpy(items + size, items, static_cast<size_t>(r) * sizeof(T));
    std::memmove(items, items + r, static_cast<size_t>(size) * sizeof(T));
    mFront = 0;
}

template <class T>
void YArrayQueue<T>::Write(const T* samples, int32_t n)
{
    Linearize();
    if (n <= 0)
        return;
    EnsureCount(static_cast<int64_t>(size) + n);
    std::memcpy(mStore.items + size, samples, static_cast<size_t>(n) * sizeof(T));
    size += n;
}

template <class T>
void YArrayQueue<T>::PushFill(const T& value, int32_t n)
{
    const T fill = value; // value may live inside the store, which growth can move
    Linearize();
    if (n <= 0)
        return;
    EnsureCount(static_cast<int64_t>(size) + n);
    T* place = mStore.items + size;
    for (int32_t i = 0; i < n; ++i)
        place[i] = fill;
    size += n;
}

template <class T>
void YArrayQueue<T>::Read(T* destination, int32_t n)
{
    Linearize();
    if (n > size)
        throw YException(YString(), YTranslate(YString("Not enough data in the queue."), YString()), 0);
    if (n <= 0)
        return;
    T* items = mStore.items;
    std::memcpy(destination, items, static_cast<size_t>(n) * sizeof(T));
    std::memmove(items, items + n, static_cast<size_t>(size - n) * sizeof(T));
    size -= n;
}

template <class T>
void YArrayQueue<T>::DiscardFront(int32_t n)
{
    Linearize();
    if (n > size)
        n = size;
    if (n <= 0)
        return;
    T* items = mStore.items;
    std::memmove(items, items + n, static_cast<size_t>(size - n) * sizeof(T));
    size -= n;
}

template class YArrayQueue<float>;
