#include "system/YArrayQueue.h"

#include "core/YObject.h"
#include "core/YTranslate.h"

#include <algorithm>
#include <cstring>

template <class T>
YArrayQueue<T>::YArrayQueue() : size(0), front_(0)
{}

template <class T>
YArrayQueue<T>::~YArrayQueue() = default;

template <class T>
void YArrayQueue<T>::EnsureCount(int64_t needed)
{
    if (needed <= store_.count)
        return;
    if (needed > INT32_MAX)
        YThrowOutOfMemory();
    // The ring's length changes, so its samples must start at place 0 first. A refused
    // growth throws and leaves the store, and so the queued samples, untouched.
    Linearize();
    store_.Reserve(static_cast<int32_t>(needed));
    store_.count = static_cast<int32_t>(needed);
}

template <class T>
void YArrayQueue<T>::Linearize()
{
    if (front_ <= 0)
        return;
    T* items = store_.items;
    std::rotate(items, items + front_, items + store_.count);
    front_ = 0;
}

template <class T>
void YArrayQueue<T>::Write(const T* samples, int32_t n)
{
    if (n <= 0)
        return;
    EnsureCount(static_cast<int64_t>(size) + n);
    const int32_t place = PlaceAt(size);
    const int32_t first = std::min(n, store_.count - place);
    std::memcpy(store_.items + place, samples, static_cast<size_t>(first) * sizeof(T));
    std::memcpy(store_.items, samples + first, static_cast<size_t>(n - first) * sizeof(T));
    size += n;
}

template <class T>
void YArrayQueue<T>::PushFill(const T& value, int32_t n)
{
    const T fill = value; // value may live inside the store, which growth can move
    if (n <= 0)
        return;
    EnsureCount(static_cast<int64_t>(size) + n);
    const int32_t place = PlaceAt(size);
    const int32_t first = std::min(n, store_.count - place);
    std::fill_n(store_.items + place, first, fill);
    std::fill_n(store_.items, n - first, fill);
    size += n;
}

template <class T>
void YArrayQueue<T>::Read(T* destination, int32_t n)
{
    if (n > size)
        throw YException(YString(), YTranslate(YString("Not enough data in the queue."), YString()), 0);
    if (n <= 0)
        return;
    const int32_t first = std::min(n, store_.count - front_);
    std::memcpy(destination, store_.items + front_, static_cast<size_t>(first) * sizeof(T));
    std::memcpy(destination + first, store_.items, static_cast<size_t>(n - first) * sizeof(T));
    DiscardFront(n);
}

template <class T>
void YArrayQueue<T>::DiscardFront(int32_t n)
{
    if (n > size)
        n = size;
    if (n <= 0)
        return;
    size -= n;
    // An empty ring starts again at place 0, so a queue that drains keeps linear.
    front_ = size == 0 ? 0 : PlaceAt(n);
}

template class YArrayQueue<float>;
