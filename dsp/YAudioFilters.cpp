#include "dsp/YAudioFilters.h"

#include "dsp/YResampleTable.h"

#include <cstring>

namespace YAudioFilters {

namespace {

// Storage above this many elements is cut back when the delay shrinks; below it is kept.
constexpr int32_t KeepStorageBelow = 1250000;

// Splits n ring places from position on into runs that do not wrap; calls
// run(ring index, samples done before the run, run length) and answers the position after.
template <class Run>
int32_t ForEachRun(int32_t length, int32_t position, int32_t n, Run run)
{
    for (int32_t done = 0; done < n;) {
        const int32_t part = length - position < n - done ? length - position : n - done;
        run(position, done, part);
        done += part;
        position += part;
        if (position >= length)
            position = 0;
    }
    return position;
}

} // namespace

template <class T>
void Delay<T>::Reserve(int32_t n)
{
    storage_.Reserve(n);
}

template <class T>
void Delay<T>::AppendFill(int32_t n, const T& value)
{
    storage_.AddCopies(n, value);
}

template <class T>
void Delay<T>::Linearize()
{
    const int32_t p = position_;
    if (p <= 0)
        return;
    const int32_t needed = length_ + p;
    if (storage_.count < needed)
        AppendFill(needed - storage_.count, T());
    T* ring = storage_.items;
    std::memcpy(ring + length_, ring, static_cast<size_t>(p) * sizeof(T));
    std::memmove(ring, ring + p, static_cast<size_t>(length_) * sizeof(T));
    position_ = 0;
}

template <class T>
bool Delay<T>::SetLength(int32_t n)
{
    const int32_t m = n < 1 ? 1 : n;
    if (m == length_)
        return false;
    Linearize();
    if (m > length_) {
        if (storage_.count < m)
            AppendFill(m - storage_.count, T());
        ResampleTableLinear(storage_.items, length_, m);
    } else {
        ResampleTableLinear(storage_.items, length_, m);
        if (m >= KeepStorageBelow)
            storage_.SetCount(m);
    }
    length_ = m;
    return true;
}

template <class T>
void Delay<T>::Peek(T* destination, int32_t n) const
{
    if (length_ <= 0 || n <= 0)
        return;
    const T* ring = storage_.items;
    ForEachRun(length_, position_, n, [&](int32_t at, int32_t done, int32_t part) {
        std::memcpy(destination + done, ring + at, static_cast<size_t>(part) * sizeof(T));
    });
}

template <class T>
void Delay<T>::Write(const T* source, int32_t n)
{
    if (length_ <= 0 || n <= 0)
        return;
    T* ring = storage_.items;
    position_ = ForEachRun(length_, position_, n, [&](int32_t at, int32_t done, int32_t part) {
        std::memcpy(ring + at, source + done, static_cast<size_t>(part) * sizeof(T));
    });
}

template <class T>
template <int32_t Chunk>
void Delay<T>::ProcessChunks(T* buffer, int32_t n)
{
    // Chunk never exceeds the length, so a chunk's read and write do not overlap in time.
    T out[Chunk];
    for (int32_t done = 0; done < n; done += Chunk) {
        const int32_t part = n - done < Chunk ? n - done : Chunk;
        Peek(out, part);
        Write(buffer + done, part);
        std::memcpy(buffer + done, out, static_cast<size_t>(part) * sizeof(T));
    }
}

template <class T>
void Delay<T>::Process(T* buffer, int32_t n)
{
    if (length_ <= 0 || n <= 0)
        return;
    if (n >= 128 && length_ >= 128) {
        ProcessChunks<128>(buffer, n);
        return;
    }
    if (n >= 16 && length_ >= 16) {
        ProcessChunks<16>(buffer, n);
        return;
    }
    T* ring = storage_.items;
    for (int32_t i = 0; i < n; ++i) {
        const T y = ring[position_];
        ring[position_] = buffer[i];
        if (++position_ >= length_)
            position_ = 0;
        buffer[i] = y;
    }
}

template class Delay<float>;

} // namespace YAudioFilters
