// The plot's spans, the direct spans and the softening filter.
#include "graphics/YBitmap.h"

#include <cmath>

namespace {

// The modulation runs at full coverage, then its alpha is overwritten. The formula gives back
// alpha itself over the whole range: 0 gives 0, 128 gives 128, 255 gives 255.
void ModulateAndSetAlpha(YColor& d, const YColor& colour, uint8_t alpha)
{
    YBitmap::SolidPixel<YColorOp::Modulate>(d, colour, 255);
    d.alpha = static_cast<uint8_t>(((alpha + 1) * 255) >> 8);
}

} // namespace

void YBitmap::HorizontalLineModulate(int32_t x1, int32_t y, int32_t x2, YColor colour, uint8_t alpha)
{
    if (!HasPixels32() || y < clip_.top || y > clip_.bottom)
        return;
    // The ends may come in either order and both are drawn: 10 and 3 with a clip of 0 to 7 give 3
    // to 7. A span wholly outside leaves start above end, so nothing is drawn.
    const int32_t start = std::max(std::min(x1, x2), clip_.left);
    const int32_t end = std::min(std::max(x1, x2), clip_.right);
    for (int32_t x = start; x <= end; ++x)
        ModulateAndSetAlpha(PixelAt(x, y), colour, alpha);
}

void YBitmap::VerticalLineModulate(int32_t x, int32_t y1, int32_t y2, YColor colour, uint8_t alpha)
{
    if (!HasPixels32() || x < clip_.left || x > clip_.right)
        return;
    const int32_t start = std::max(std::min(y1, y2), clip_.top);
    const int32_t end = std::min(std::max(y1, y2), clip_.bottom);
    for (int32_t y = start; y <= end; ++y)
        ModulateAndSetAlpha(PixelAt(x, y), colour, alpha);
}

void YBitmap::DrawVerticalLine(int32_t x, int32_t y0, int32_t y1, YColor colour, uint8_t alpha)
{
    if (!HasPixels32() || x < clip_.left || x > clip_.right)
        return;
    const int32_t start = std::max(std::min(y0, y1), clip_.top);
    const int32_t end = std::min(std::max(y0, y1), clip_.bottom);
    // Replaces the colour's own alpha in the local copy; the pixels are then overwritten, not
    // blended.
    colour.alpha = alpha;
    for (int32_t y = start; y <= end; ++y)
        PixelAt(x, y) = colour;
}

void YBitmap::DrawHorizontalLine(int32_t x0, int32_t x1, int32_t y, YColor colour, uint8_t alpha)
{
    if (!HasPixels32() || y < clip_.top || y > clip_.bottom)
        return;
    const int32_t start = std::max(std::min(x0, x1), clip_.left);
    const int32_t end = std::min(std::max(x0, x1), clip_.right);
    colour.alpha = alpha;
    YColor* row = GetPixels() + static_cast<intptr_t>(y) * width_;
    for (int32_t x = start; x <= end; ++x)
        row[x] = colour;
}

void YBitmap::Soften(float amount)
{
    if (height_ <= 2 || paletteMode_)
        return;
    // The low byte of the truncated product; a value that no integer holds (NaN, huge) counts as 0.
    const double scaled = static_cast<double>(amount) * 255.0;
    // Keeping the low byte makes the strength wrap: 0.5 gives 127, 1.0 gives 255, but 2.0 gives
    // 510 and so 254. The range test comes first because converting an unrepresentable double is
    // undefined.
    const int32_t c = std::fabs(scaled) < 9.0e18 ? static_cast<int32_t>(static_cast<int64_t>(scaled) & 255) : 0;
    YColor* pixels = GetPixels();
    const intptr_t stride = width_;
    // A neighbour's bytes each divided by 4, without carries between them.
    auto quarter = [](const YColor& p) { return (p.GetValue() >> 2) & 0x3F3F3F3Fu; };
    // The outermost rows and columns lack a neighbour and stay unchanged.
    for (int32_t y = 1; y < height_ - 1; ++y) {
        YColor* row = pixels + y * stride;
        for (int32_t x = 1; x < width_ - 1; ++x) {
            // Works in place: the pixels above and to the left are already softened, so the scan
            // order affects the result. Four quarters of at most 63 sum to 252, so no byte carries
            // into the next.
            const uint32_t average =
                quarter(row[x - stride]) + quarter(row[x + stride]) + quarter(row[x - 1]) + quarter(row[x + 1]);
            const uint32_t old = row[x].GetValue();
            uint32_t result = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const uint32_t o = (old >> shift) & 255;
                const uint32_t m = (average >> shift) & 255;
                // The weights add up to 255, so a byte reaches at most 254 and needs no mask. With
                // c = 127, 200 against an average of 100 gives 38300 >> 8 = 149. Alpha is mixed
                // likewise.
                result |= ((o * static_cast<uint32_t>(255 - c) + m * static_cast<uint32_t>(c)) >> 8) << shift;
            }
            row[x] = YColor::FromValue(result);
        }
    }
}
