// Feeds arbitrary bytes to the PNG reader. Besides memory errors and stray long jumps it checks
// that whatever the reader accepts writes out and reads back as the same pixels.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "YFuzzCheck.h"
#include "core/YObject.h"
#include "graphics/YBitmap.h"
#include "system/YMemoryStream.h"

#include <vector>

#include <zlib.h>

namespace {

// Images above this many pixels are legal but only slow the search down.
constexpr uint64_t MaxPixels = uint64_t{1} << 22;

bool TooLarge(const uint8_t* data, size_t size)
{
    if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    auto big = [&](size_t at) {
        return uint32_t{data[at]} << 24 | uint32_t{data[at + 1]} << 16 | uint32_t{data[at + 2]} << 8 | data[at + 3];
    };
    return uint64_t{big(16)} * big(20) > MaxPixels;
}

// Mutations rarely keep a chunk's CRC right, and libpng stops at the first wrong one; mending
// the CRCs lets the search reach the decoder behind them.
void MendChunkCRCs(std::vector<uint8_t>& bytes)
{
    size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const uint32_t length =
            uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
        if (length > bytes.size() - at - 12)
            return;
        const uLong crc = crc32(0, bytes.data() + at + 4, static_cast<uInt>(length + 4));
        for (int i = 0; i < 4; ++i)
            bytes[at + 8 + length + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        at += 12 + length;
    }
}

bool SameImage(const YBitmap& a, const YBitmap& b)
{
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() || a.IsPaletteMode() != b.IsPaletteMode())
        return false;
    const size_t count = static_cast<size_t>(a.GetWidth()) * static_cast<size_t>(a.GetHeight());
    if (a.IsPaletteMode())
        return std::memcmp(a.GetPalette(), b.GetPalette(), YBitmap::PaletteBytes) == 0 &&
               std::memcmp(a.GetIndices(), b.GetIndices(), count) == 0;
    return std::memcmp(a.GetPixels(), b.GetPixels(), count * 4) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20) || TooLarge(data, size))
        return 0;
    std::vector<uint8_t> bytes(data, data + size);
    // Half the inputs keep their CRCs as given, so the checks themselves stay covered.
    if (size > 8 && (data[size - 1] & 1))
        MendChunkCRCs(bytes);
    YMemoryStream input;
    if (size > 0)
        input.Write(bytes.data(), static_cast<int32_t>(size));
    input.Seek(0, YStreamOrigin::Begin);

    YBitmap first;
    try {
        first.ReadPNG(input);
    } catch (const YException& e) {
        YFuzzCheck(e.GetCode() == 0, "a PNG failure carries a code other than 0");
        return 0;
    }
    YFuzzCheck(first.GetWidth() > 0 && first.GetHeight() > 0, "an accepted image is empty");

    YMemoryStream written;
    try {
        first.WritePNG(written);
    } catch (const YException&) {
        YFuzzCheck(false, "writing an accepted image failed");
    }
    written.Seek(0, YStreamOrigin::Begin);
    YBitmap second;
    try {
        second.ReadPNG(written);
    } catch (const YException&) {
        YFuzzCheck(false, "the written image does not load");
    }
    YFuzzCheck(SameImage(first, second), "the written image holds other pixels");
    return 0;
}
