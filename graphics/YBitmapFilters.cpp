// The colour filters that styles apply to their images, and resizing. Each filter works on
// every pixel, or on the 256 entries in palette mode, and never changes alpha.
#include "graphics/YBitmap.h"

#include <cmath>

namespace {

// Takes 64 bits so that callers can sum large offsets and products and still clamp the true
// result.
uint8_t ClampByte(int64_t value)
{
    return static_cast<uint8_t>(std::clamp<int64_t>(value, 0, 255));
}

// The new colour n blended over d by the weight w, alpha kept.
void BlendOver(YColor& d, const YColor& n, int32_t w)
{
    // The weights add up to 255 but the shift divides by 256, so results round down: 200 over 100
    // at weight 128 gives 38300 >> 8 = 149.
    auto mix = [w](int32_t nc, int32_t dc) { return static_cast<uint8_t>((nc * w + dc * (255 - w)) >> 8); };
    d.blue = mix(n.blue, d.blue);
    d.green = mix(n.green, d.green);
    d.red = mix(n.red, d.red);
}

// Each colour rebuilt by rebuild, then blended over the original by the weight.
template <class Rebuild>
void BlendRebuilt(YColor* colours, int32_t count, int32_t weight, Rebuild rebuild)
{
    for (int32_t i = 0; i < count; ++i) {
        // Rebuilding a copy keeps the original channels available for the blend.
        YColor n = colours[i];
        rebuild(n);
        BlendOver(colours[i], n, weight);
    }
}

} // namespace

void YBitmap::Colorize(YColor colour)
{
    uint8_t hue, ignored1, ignored2;
    colour.GetHSV(hue, ignored1, ignored2);
    int32_t count;
    YColor* colours = Colours(count);
    BlendRebuilt(colours, count, colour.alpha, [hue](YColor& n) {
        uint8_t ignored, saturation, value;
        n.GetHSV(ignored, saturation, value);
        n.SetHSV(hue, saturation, value);
    });
}

void YBitmap::Tint(YColor colour)
{
    uint8_t hue, saturation, ignored;
    colour.GetHSV(hue, saturation, ignored);
    int32_t count;
    YColor* colours = Colours(count);
    BlendRebuilt(colours, count, colour.alpha, [hue, saturation](YColor& n) {
        // The largest channel is the HSV value, so the pixel needs no GetHSV: channels 10, 200 and
        // 50 give 200.
        n.SetHSV(hue, saturation, std::max({n.blue, n.green, n.red}));
    });
}

void YBitmap::AdjustSaturation(int32_t offset, float factor)
{
    // Saturation is a byte: the mapping is one table.
    uint8_t mapped[256];
    for (int32_t s = 0; s < 256; ++s) {
        // Bounded before the cast, since converting NaN or a float beyond the 64-bit range is
        // undefined. With offset 20 and factor 0.5, saturation 101 gives 50.5, cut to 50, and maps
        // to 70.
        const float product = static_cast<float>(s) * factor;
        // Out-of-range products saturate; NaN counts as 0.
        const int64_t scaled = product >= 1.0e9f     ? int64_t{1000000000}
                               : product <= -1.0e9f  ? int64_t{-1000000000}
                               : std::isnan(product) ? 0
                                                     : static_cast<int64_t>(product);
        mapped[s] = ClampByte(offset + scaled);
    }
    int32_t count;
    YColor* colours = Colours(count);
    for (int32_t i = 0; i < count; ++i) {
        uint8_t hue, saturation, value;
        colours[i].GetHSV(hue, saturation, value);
        colours[i].SetHSV(hue, mapped[saturation], value);
    }
}

void YBitmap::AdjustContrast(int32_t contrast, int32_t brightness)
{
    if (!HasPixels32())
        return;
    uint8_t mapped[256];
    // Contrast 510 with brightness 0 doubles the distance from 127: 100 becomes 73, while 200
    // reaches 273 and is clamped to 255.
    for (int32_t d = 0; d < 256; ++d)
        mapped[d] = ClampByte(int64_t{contrast} * (d - 127) / 255 + brightness + 127);
    // Neither loop checks the bitmap's size, so the clip rectangle must lie inside it; an inverted
    // one changes nothing.
    for (int32_t y = clip_.top; y <= clip_.bottom; ++y) {
        YColor* row = &PixelAt(0, y);
        for (int32_t x = clip_.left; x <= clip_.right; ++x) {
            row[x].blue = mapped[row[x].blue];
            row[x].green = mapped[row[x].green];
            row[x].red = mapped[row[x].red];
        }
    }
}

void YBitmap::ConvertToPixels32()
{
    if (!paletteMode_ || !pixels_)
        return;
    // Copied before this bitmap's state is replaced, so that the last step can restore it.
    const YRectangle clip = clip_;
    YBitmap converted;
    converted.Create(width_, height_, sysBitmap_ != nullptr);
    const YColor* palette = GetPalette();
    const uint8_t* indices = GetIndices();
    YColor* out = converted.GetPixels();
    const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    for (size_t i = 0; i < count; ++i)
        out[i] = palette[indices[i]];
    // Only now may the old buffers go: palette and indices pointed into them. Reset then makes the
    // temporary forget the buffers it handed over, before its destructor runs.
    Free();
    TakeOver(converted);
    converted.Reset();
    SetClipRectangle(clip);
}

void YBitmap::ResizeFrom(YBitmap& source, int32_t width, int32_t height)
{
    // Create would replace the very pixels to be read, so Resize goes through a temporary.
    if (&source == this) {
        Resize(width, height);
        return;
    }
    Create(width, height, true);
    ResetClipRectangle();
    if (!HasPixels32())
        return;
    // This changes the caller's bitmap for good; it is skipped when the target got no pixels.
    source.ConvertToPixels32();
    // The bounds are inclusive, hence the - 1. In SourcePixel, global alpha 255 preserves the
    // source alpha: (129 x 255) >> 8 = 128.
    StretchBlt<YColorOp::Copy>(0, 0, width_ - 1, height_ - 1, &source, 0.0f, 0.0f,
                               static_cast<float>(source.width_ - 1), static_cast<float>(source.height_ - 1),
                               YColor(0, 0, 0, 255));
}

void YBitmap::Resize(int32_t width, int32_t height)
{
    // An unchanged size keeps the buffers as they are, so a palette bitmap stays in palette mode
    // here.
    if (width == width_ && height == height_)
        return;
    YBitmap resized;
    resized.ResizeFrom(*this, width, height);
    Free();
    TakeOver(resized);
    resized.Reset();
}
