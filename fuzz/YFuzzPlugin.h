#pragma once
// What the plug-in fuzz targets share: the fuzz input read as numbers, and one instance of the
// plug-in made the way each entry makes it, in this process.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// Takes numbers off the front of the input; past its end every number is 0.
class YFuzzInput
{
public:
    YFuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    template <typename T>
    T Take()
    {
        T value{};
        const size_t n = sizeof(T) < size_ - at_ ? sizeof(T) : size_ - at_;
        std::memcpy(&value, data_ + at_, n);
        at_ += n;
        return value;
    }
    // A whole number from 0 to limit - 1.
    uint32_t Below(uint32_t limit) { return limit == 0 ? 0 : Take<uint32_t>() % limit; }
    // A value from 0 to 1.
    double Unit() { return static_cast<double>(Take<uint16_t>()) / 65535.0; }
    bool Empty() const { return at_ >= size_; }
    const uint8_t* Rest() const { return data_ + at_; }
    size_t RestSize() const { return size_ - at_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Stereo in, stereo side chain, stereo out, for blocks up to this many frames.
struct YFuzzBuffers
{
    static constexpr int kMaxBlock = 1024;
    YFuzzBuffers()
    {
        for (size_t c = 0; c < 6; ++c) {
            data[c].assign(kMaxBlock, 0.0f);
            pointers[c] = data[c].data();
        }
        for (int i = 0; i < kMaxBlock; ++i)
            data[0][static_cast<size_t>(i)] = data[1][static_cast<size_t>(i)] = 0.25f * static_cast<float>(i % 50) / 50.0f;
    }
    float** Inputs() { return pointers; }
    float** Outputs() { return pointers + 4; }
    std::vector<float> data[6];
    float* pointers[6] = {};
};
