// Feeds arbitrary bytes to the alpha-mask reader. Besides memory errors it checks that an
// accepted mask is whole (the header's size, every coverage readable), that its spans agree
// with its coverage and that the borrowed block is left as it was.
#include <cstdint>
#include <cstring>
#include <vector>

#include "YFuzzCheck.h"
#include "core/YObject.h"
#include "graphics/YAlphaMask.h"

namespace {

// Larger masks are legal but only slow the search down.
constexpr int64_t MaxPixels = int64_t{1} << 22;

int32_t Int32At(const uint8_t* data, size_t at)
{
    return static_cast<int32_t>(uint32_t{data[at]} | uint32_t{data[at + 1]} << 8 | uint32_t{data[at + 2]} << 16 |
                                uint32_t{data[at + 3]} << 24);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    if (size >= 8 && int64_t{Int32At(data, 0)} * Int32At(data, 4) > MaxPixels)
        return 0;
    const std::vector<uint8_t> original(data, data + size);
    YAlphaMask mask;
    try {
        YAlphaMask::LoadFromMemory(mask, data, static_cast<int32_t>(size));
    } catch (const YException& e) {
        YFuzzCheck(e.GetCode() == 256, "a mask failure carries a code other than 256");
        YFuzzCheck(size == 0 || std::memcmp(data, original.data(), size) == 0, "a failed read changed the block");
        return 0;
    }
    YFuzzCheck(std::memcmp(data, original.data(), size) == 0, "the read changed the block");
    const int32_t width = Int32At(data, 0);
    const int32_t height = Int32At(data, 4);
    YFuzzCheck(mask.GetWidth() == width && mask.GetHeight() == height, "the mask has another size");
    YFuzzCheck(mask.GetTileColumns() == (width + 15) / 16 && mask.GetTileRows() == (height + 15) / 16,
               "the tile counts do not fit the size");
    mask.BuildSpans();
    int64_t covered = 0;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            covered += mask.GetCoverage(x, y) != 0;
    int64_t spanned = 0;
    int32_t lastRow = -1;
    for (const YAlphaMaskSpan& span : *mask.GetSpans()) {
        YFuzzCheck(span.row >= lastRow && span.row < height, "spans out of row order");
        YFuzzCheck(span.first >= 0 && span.first <= span.last && span.last < width, "a span leaves the mask");
        YFuzzCheck(span.first == 0 || mask.GetCoverage(span.first - 1, span.row) == 0, "a span starts late");
        YFuzzCheck(span.last == width - 1 || mask.GetCoverage(span.last + 1, span.row) == 0, "a span ends early");
        for (int32_t x = span.first; x <= span.last; ++x)
            YFuzzCheck(mask.GetCoverage(x, span.row) != 0, "a span covers a zero");
        spanned += span.last - span.first + 1;
        lastRow = span.row;
    }
    YFuzzCheck(spanned == covered, "the spans miss covered pixels");
    return 0;
}
