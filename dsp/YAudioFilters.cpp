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
    mStorage.Reserve(n);
}

template <class T>
void Delay<T>::AppendFill(int32_t n, const T& value)
{
    mStorage.AddCopies(n, value);
}

template <class T>
void Delay<T>::Linearize()
{
    const int32_t p = mPosition;
    if (p <= 0)
        return;
    const int32_t needed = mLength + p;
    if (mStorage.count < needed)
        AppendFill(needed - mStorage.count, T());
    T* ring = mStorage.items;
    std::memcpy(ring + mLength, ring, static_cast<size_t>(p) * sizeof(T));
    std::memmove(ring, ring + p, static_cast<size_t>(mLength) * sizeof(T));
    mPosition = 0;
}

template <class T>
bool Delay<T>::SetLength(int32_t n)
{
    const int32_t m = n < 1 ? 1 : n;
    if (m == mLength)
        return false;
    Linearize();
    if (m > mLength) {
        if (mStorage.count < m)
            AppendFill(m - mStorage.count, T());
        ResampleTableLinear(mStorage.items, mLength, m);
    } else {
        ResampleTableLinear(mStorage.items, mLength, m);
        if (m >= KeepStorageBelow)
            mStorage.SetCount(m);
    }
    mLength = m;
    return true;
}

template <class T>
void Delay<T>::Peek(T* destination, int32_t n) const
{
    if (mLength <= 0 || n <= 0)
        return;
    const T* ring = mStorage.items;
    ForEachRun(mLength, mPosition, n, [&](int32_t at, int32_t done, int32_t part) {
        std::memcpy(destination + done, ring + at, static_cast<size_t>(part) * sizeof(T));
    });
}

template <class T>
void Delay<T>::Write(const T* source, int32_t n)
{
    if (mLength <= 0 || n <= 0)
        return;
    T* ring = mStorage.items;
    mPosition = ForEachRun(mLength, mPosition, n, [&](int32_t at, int32_t done, int32_t part) {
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
    if (mLength <= 0 || n <= 0)
        return;
    if (n >= 128 && mLength >= 128) {
        ProcessChunks<128>(buffer, n);
        return;
    }
    if (n >= 16 && mLength >= 16) {
        ProcessChunks<16>(buffer, n);
        return;
    }
    T* ring = mStorage.items;
    for (int32_t i = 0; i < n; ++i) {
        const T y = ring[mPosition];
        ring[mPosition] = buffer[i];
        if (++mPosition >= mLength)
            mPosition = 0;
        buffer[i] = y;
    }
}

template class Delay<float>;

} // namespace YAudioFilters
