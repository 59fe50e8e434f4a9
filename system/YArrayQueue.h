#pragma once
// First-in, first-out queue of samples: latency-compensation delay lines, block
// processors and any place where samples arrive in one block size and leave in another.
#include "core/YList.h"
#include "core/YObject.h"

#include <cstdint>

template <class T>
class YArrayQueue : public YObject
{
public:
    YArrayQueue();
    ~YArrayQueue() override;

    YArrayQueue(const YArrayQueue&) = delete;
    YArrayQueue& operator=(const YArrayQueue&) = delete;

    // Rotates the ring so that the oldest sample is at place 0 of the store; nothing when
    // it already is. Never allocates.
    void Linearize();
    // Appends n samples. Allocates only when the queue reaches a new high-water mark;
    // a failed growth throws "Out of memory." and keeps the queued samples.
    void Write(const T* samples, int32_t n);
    // Appends n copies of value (a queue pre-filled with n zeros delays by n samples).
    void PushFill(const T& value, int32_t n);
    // Moves the n oldest samples to destination; throws "Not enough data in the queue."
    // and leaves the queue unchanged when fewer are queued. Costs n, whatever is queued.
    void Read(T* destination, int32_t n);
    // Drops the n oldest samples (at most size).
    void DiscardFront(int32_t n);

    int32_t GetSize() const { return size; }
    // The store: its count is the largest number of samples held at once, and the length of
    // the ring. Its items are in time order only after Linearize.
    int32_t GetStoreCapacity() const { return store_.capacity; }
    int32_t GetStoreCount() const { return store_.count; }
    const T* GetStoreItems() const { return store_.items; }

    // Number of samples queued; users read it directly.
    int32_t size;

private:
    void EnsureCount(int64_t needed);
    // The place of the sample `offset` places after the oldest.
    int32_t PlaceAt(int32_t offset) const
    {
        const int32_t place = front_ + offset;
        return place >= store_.count ? place - store_.count : place;
    }

    // A ring over its first count places, oldest sample at front_. Its count is the
    // high-water mark; it never shrinks while the queue lives.
    YArray<T> store_;
    int32_t front_;
};

extern template class YArrayQueue<float>;
