#pragma once
// Delay lines of the audio path.
#include "core/YList.h"
#include "core/YObject.h"

#include <cstdint>

namespace YAudioFilters {

// A ring-buffer delay: Process hands out every sample `length` samples after it went in.
// The first `length` elements of the storage form the ring; the storage may be larger
// (Linearize needs up to twice the length), and Reserve sizes it ahead so that changing the
// length and processing never allocate.
template <class T>
class Delay : public YObject
{
public:
    Delay() = default;
    ~Delay() override = default;
    Delay(const Delay&) = delete;
    Delay& operator=(const Delay&) = delete;

    // Makes room for n storage elements (twice the largest length the owner will set).
    void Reserve(int32_t n);
    // Length max(1, n); the stored samples are stretched or squeezed to the new length.
    // Answers false when the length does not change.
    bool SetLength(int32_t n);
    // Exchanges each sample with the one that entered `length` samples earlier. A delay that
    // was never given a length passes the samples unchanged.
    void Process(T* buffer, int32_t n);
    // Puts the ring in time order from index 0 (position 0).
    void Linearize();
    // Copies n samples from the read position on, wrapping, without moving it.
    void Peek(T* destination, int32_t n) const;
    // Copies n samples into the ring at the read position, wrapping, and moves past them.
    void Write(const T* source, int32_t n);
    // Grows the storage by n elements of the value.
    void AppendFill(int32_t n, const T& value);

    int32_t GetLength() const { return length_; }
    int32_t GetPosition() const { return position_; }
    const YArray<T>& GetStorage() const { return storage_; }

private:
    template <int32_t Chunk>
    void ProcessChunks(T* buffer, int32_t n);

    YArray<T> storage_;
    int32_t length_ = 0;
    int32_t position_ = 0;
};

extern template class Delay<float>;

} // namespace YAudioFilters
