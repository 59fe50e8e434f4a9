// The TGA reader: true-colour images of 8, 16, 24 or 32 bits and colour-mapped images with up
// to 256 entries of 24 or 32 bits, raw or run-length encoded. The pixel data is read through an
// input that hands out byte runs: straight from the block of a plain memory stream (one call
// per packet would dominate the reading time), else through the stream's own reads.
#include "graphics/YBitmap.h"

#include "core/YMLParser.h"
#include "core/YResourceArchive.h"
#include "system/YMemoryStream.h"
#include "system/YStream.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

namespace {

// Larger images are refused before anything is allocated.
constexpr int64_t MaxPixels = int64_t{1} << 26;

struct TgaHeader
{
    int32_t idLength;
    bool colourMapped;
    bool runLength;
    int32_t mapLength;
    int32_t entryBits;
    int32_t width;
    int32_t height;
    int32_t depth;
    bool topFirst;
};

TgaHeader ParseHeader(const uint8_t* b)
{
    auto word = [b](int at) { return static_cast<int32_t>(uint32_t{b[at]} | uint32_t{b[at + 1]} << 8); };
    auto signedWord = [b](int at) { return static_cast<int32_t>(static_cast<int16_t>(b[at] | b[at + 1] << 8)); };
    TgaHeader h;
    h.idLength = b[0];
    h.colourMapped = b[1] != 0;
    h.runLength = (b[2] & 0x08) != 0;
    h.mapLength = word(5);
    h.entryBits = b[7];
    h.width = signedWord(12);
    h.height = signedWord(14);
    h.depth = b[16];
    h.topFirst = (b[17] & 0x20) != 0;
    return h;
}

// Byte runs straight from a memory stream's block; the stream's position follows at the end.
class MemoryInput
{
public:
    explicit MemoryInput(YMemoryStream& stream)
        : stream_(stream), data_(stream.GetDataAtPosition()),
          available_(std::max<int64_t>(0, stream.GetSize() - stream.GetPosition()))
    {}
    MemoryInput(const MemoryInput&) = delete;
    MemoryInput& operator=(const MemoryInput&) = delete;
    ~MemoryInput() { stream_.Seek(used_, YStreamOrigin::Current); }

    static constexpr int32_t Capacity = 4096;

    // Up to count bytes (count <= Capacity); answers how many there are.
    int32_t Read(int32_t count, const uint8_t*& bytes)
    {
        const int32_t n = static_cast<int32_t>(std::min<int64_t>(count, available_ - used_));
        bytes = data_ + used_;
        used_ += n;
        return n;
    }

private:
    YMemoryStream& stream_;
    const uint8_t* data_;
    int64_t available_;
    int64_t used_ = 0;
};

// Byte runs read by the stream itself, exactly as requested.
class StreamInput
{
public:
    explicit StreamInput(YStream& stream) : stream_(stream) {}
    StreamInput(const StreamInput&) = delete;
    StreamInput& operator=(const StreamInput&) = delete;

    static constexpr int32_t Capacity = 4096;

    int32_t Read(int32_t count, const uint8_t*& bytes)
    {
        bytes = buffer_;
        return std::max(0, stream_.Read(buffer_, count));
    }

private:
    YStream& stream_;
    uint8_t buffer_[Capacity];
};

// One stored pixel of the true-colour depth as B, G, R, A.
template <int32_t Depth>
YColor ConvertPixel(const uint8_t* p)
{
    if constexpr (Depth == 32) {
        return YColor(p[0], p[1], p[2], p[3]);
    } else if constexpr (Depth == 24) {
        return YColor(p[0], p[1], p[2], 255);
    } else if constexpr (Depth == 16) {
        const int32_t v = p[0] | p[1] << 8;
        return YColor(static_cast<uint8_t>((v & 31) << 3), static_cast<uint8_t>(((v >> 5) & 31) << 3),
                      static_cast<uint8_t>(((v >> 10) & 31) << 3), (v & 0x8000) ? 128 : 0);
    } else {
        return YColor(p[0], p[0], p[0], 255);
    }
}

// Fills count units from the input: run-length packets or raw units. A short raw read keeps
// the whole units it delivered; it fails unless shortRawIsFine.
template <class Input, class Unit, class Convert>
void DecodeUnits(Input& input, Unit* out, size_t count, int32_t unitBytes, bool runLength, bool shortRawIsFine,
                 Convert convert)
{
    const uint8_t* bytes = nullptr;
    auto raw = [&](size_t units) {
        const int32_t wanted = static_cast<int32_t>(units) * unitBytes;
        const int32_t got = input.Read(wanted, bytes);
        const int32_t whole = got / unitBytes;
        for (int32_t i = 0; i < whole; ++i)
            out[i] = convert(bytes + i * unitBytes);
        out += whole;
        return got == wanted;
    };
    if (!runLength) {
        const size_t chunk = static_cast<size_t>(Input::Capacity / unitBytes);
        for (size_t left = count; left > 0;) {
            const size_t units = std::min(left, chunk);
            if (!raw(units)) {
                if (shortRawIsFine)
                    return;
                YStream::ThrowReadError();
            }
            left -= units;
        }
        return;
    }
    for (size_t left = count; left > 0;) {
        if (input.Read(1, bytes) != 1)
            YStream::ThrowReadError();
        const uint8_t header = bytes[0];
        // A packet that runs past the last pixel is cut there.
        const size_t units = std::min<size_t>(left, static_cast<size_t>((header & 127) + 1));
        if (header & 0x80) {
            if (input.Read(unitBytes, bytes) != unitBytes)
                YStream::ThrowReadError();
            std::fill(out, out + units, convert(bytes));
            out += units;
        } else if (!raw(units)) {
            YStream::ThrowReadError();
        }
        left -= units;
    }
}

template <class Input>
void ReadBody(Input& input, YBitmap& bitmap, const TgaHeader& h, bool system)
{
    const size_t count = static_cast<size_t>(h.width) * static_cast<size_t>(h.height);
    if (h.colourMapped) {
        // Entries the file does not give are opaque black.
        YColor palette[256];
        std::fill(palette, palette + 256, YColor(0, 0, 0, 255));
        const int32_t entryBytes = h.entryBits / 8;
        const uint8_t* bytes = nullptr;
        for (int32_t i = 0; i < h.mapLength; ++i) {
            if (input.Read(entryBytes, bytes) != entryBytes)
                YStream::ThrowReadError();
            palette[i] = YColor(bytes[0], bytes[1], bytes[2], entryBytes == 4 ? bytes[3] : 255);
        }
        bitmap.CreatePalette(h.width, h.height, palette);
        DecodeUnits(input, bitmap.GetIndices(), count, 1, h.runLength, true, [](const uint8_t* p) { return *p; });
        return;
    }
    bitmap.Create(h.width, h.height, system);
    YColor* pixels = bitmap.GetPixels();
    switch (h.depth) {
    case 32:
        DecodeUnits(input, pixels, count, 4, h.runLength, false, ConvertPixel<32>);
        break;
    case 24:
        DecodeUnits(input, pixels, count, 3, h.runLength, false, ConvertPixel<24>);
        break;
    case 16:
        DecodeUnits(input, pixels, count, 2, h.runLength, false, ConvertPixel<16>);
        break;
    default:
        DecodeUnits(input, pixels, count, 1, h.runLength, false, ConvertPixel<8>);
        break;
    }
}

} // namespace

void YBitmap::ReadTGA(YStream& stream, bool system)
{
    Free();
    uint8_t bytes[18];
    if (stream.Read(bytes, 18) != 18)
        YThrowInvalidFileContents("No TGA header present.");
    const TgaHeader h = ParseHeader(bytes);
    // The image ID is read past rather than sought over: inflating streams cannot seek.
    uint8_t id[255];
    if (h.idLength > 0)
        stream.Read(id, h.idLength);
    const bool badMap = h.colourMapped && (h.mapLength > 256 || (h.entryBits != 24 && h.entryBits != 32));
    const bool badDepth = !h.colourMapped && h.depth != 8 && h.depth != 16 && h.depth != 24 && h.depth != 32;
    if (badMap || badDepth)
        YThrowInvalidFileContents("Invalid TGA header.");
    if (h.width <= 0 || h.height <= 0)
        return;
    if (int64_t{h.width} * h.height > MaxPixels)
        YThrowInvalidFileContents("Invalid TGA header.");
    // Only a plain memory stream hands out its block; subclasses may read otherwise.
    if (typeid(stream) == typeid(YMemoryStream)) {
        MemoryInput input(static_cast<YMemoryStream&>(stream));
        ReadBody(input, *this, h, system);
    } else {
        StreamInput input(stream);
        ReadBody(input, *this, h, system);
    }
    if (!h.topFirst)
        FlipVertical();
    ResetClipRectangle();
}

void YBitmap::ReadTGAResource(YResourceEntry& entry, bool system)
{
    ReadTGA(entry.GetReadStream(), system);
}
