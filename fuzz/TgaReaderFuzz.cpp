// Feeds arbitrary bytes to the TGA reader, once from a plain memory stream (which the reader
// decodes in place) and once through a stream that only reads. Besides memory errors it checks
// that both ways agree and that an accepted image is whole: the header's size, every pixel
// (or index) readable.
#include <cstdint>
#include <cstring>
#include <string>

#include "YFuzzCheck.h"
#include "core/YObject.h"
#include "graphics/YBitmap.h"
#include "system/YMemoryStream.h"

namespace {

// Larger images are legal but only slow the search down.
constexpr int64_t MaxPixels = int64_t{1} << 16;

int32_t HeaderWord(const uint8_t* data, size_t at)
{
    return static_cast<int16_t>(data[at] | data[at + 1] << 8);
}

// A memory stream the reader cannot tell from any other stream.
class OpaqueStream : public YMemoryStream
{};

struct Outcome
{
    bool failed = false;
    std::string message;
};

Outcome Read(YMemoryStream& stream, const uint8_t* data, size_t size, YBitmap& bitmap, bool system)
{
    if (size > 0)
        stream.Write(data, static_cast<int32_t>(size));
    stream.Seek(0, YStreamOrigin::Begin);
    Outcome outcome;
    try {
        bitmap.ReadTGA(stream, system);
    } catch (const YException& e) {
        YFuzzCheck(e.GetCode() == 256, "a TGA failure carries a code other than 256");
        outcome.failed = true;
        outcome.message = e.GetMessage().ToStdString();
    }
    return outcome;
}

uint64_t Sum(const YBitmap& bitmap)
{
    uint64_t sum = 0;
    const size_t count = static_cast<size_t>(bitmap.GetWidth()) * static_cast<size_t>(bitmap.GetHeight());
    if (bitmap.IsPaletteMode()) {
        for (size_t i = 0; i < count; ++i)
            sum += bitmap.GetPalette()[bitmap.GetIndices()[i]].GetValue();
    } else {
        for (size_t i = 0; i < count; ++i)
            sum += bitmap.GetPixels()[i].GetValue();
    }
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    if (size >= 18 && int64_t{HeaderWord(data, 12)} * HeaderWord(data, 14) > MaxPixels)
        return 0;
    const bool system = size > 0 && (data[size - 1] & 1) != 0;

    YMemoryStream memory;
    YBitmap first;
    const Outcome a = Read(memory, data, size, first, system);
    OpaqueStream opaque;
    YBitmap second;
    const Outcome b = Read(opaque, data, size, second, system);
    YFuzzCheck(a.failed == b.failed && a.message == b.message, "the two ways of reading disagree");
    YFuzzCheck(memory.GetPosition() == opaque.GetPosition(), "the two ways of reading stop at other bytes");
    if (a.failed)
        return 0;

    YFuzzCheck(size >= 18, "an image without a header was accepted");
    const int32_t width = HeaderWord(data, 12);
    const int32_t height = HeaderWord(data, 14);
    if (width <= 0 || height <= 0) {
        YFuzzCheck(first.GetWidth() == 0 && first.GetHeight() == 0, "an image of no size has pixels");
        return 0;
    }
    YFuzzCheck(first.GetWidth() == width && first.GetHeight() == height, "the image has another size");
    YFuzzCheck(first.IsPaletteMode() == (data[1] != 0), "colour-mapped and palette mode disagree");
    const YRectangle& clip = first.GetClipRectangle();
    YFuzzCheck(clip.left == 0 && clip.top == 0 && clip.right == width - 1 && clip.bottom == height - 1,
               "the clip rectangle is not the whole image");
    YFuzzCheck(Sum(first) == Sum(second), "the two ways of reading give other pixels");
    return 0;
}
