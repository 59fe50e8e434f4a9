/*
 * Shapes are drawn as samples and later averaged into smooth edges. A Mask keeps four by four
 * samples for each image pixel, and its shape calls write full or empty samples depending on the
 * mode last set by Add or Cut, so the order of the calls decides the result. Canvas::Paint then
 * reads the average of each pixel's samples and lays the shader's colour over the image by that
 * amount. NewMask gives a mask of the canvas's own size, which Paint relies on when it walks both
 * together.
 */
#include "StyleCanvas.h"

#include "core/YList.h"

#include <algorithm>
#include <cmath>

namespace stylegen {

namespace {

// Snaps a coordinate to the sample grid, a quarter of a pixel: 1.3 becomes lround(5.2) = 5, which
// is 1.25 pixels.
int32_t ToFine(double v)
{
    return static_cast<int32_t>(std::lround(v * Mask::Fine));
}

} // namespace

YColor Faded(YColor colour, double factor)
{
    colour.alpha = static_cast<uint8_t>(std::clamp(std::lround(colour.alpha * factor), 0L, 255L));
    return colour;
}

YColor Mix(YColor a, YColor b, double t)
{
    // The subtraction is done in int, so a falling channel works too. A t beyond 1 runs past b
    // until the clamp: 100 to 200 at t = 2 gives 300, stored as 255.
    auto channel = [t](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(std::clamp(std::lround(x + (y - x) * t), 0L, 255L));
    };
    return YColor(channel(a.blue, b.blue), channel(a.green, b.green), channel(a.red, b.red), channel(a.alpha, b.alpha));
}

Mask::Mask(int32_t width, int32_t height)
    : width_(width), height_(height), fine_(std::make_unique<YBitmap>(width * Fine, height * Fine, false))
{
    fine_->Fill(0);
}

Mask& Mask::Add()
{
    cutting_ = false;
    return *this;
}

Mask& Mask::Cut()
{
    cutting_ = true;
    return *this;
}

YColor Mask::Ink() const
{
    // Copy writes the ink's alpha, so cutting writes nothing back.
    return cutting_ ? YColor(0, 0, 0, 0) : YColor(255, 255, 255, 255);
}

Mask& Mask::Rect(double left, double top, double right, double bottom)
{
    // The bitmap's rectangle includes its last row and column, hence the - 1: left 1 and right 3
    // fill the samples 4 to 11, exactly two pixels.
    fine_->FillRectangle<YColorOp::Copy>(YRectangle{ToFine(left), ToFine(top), ToFine(right) - 1, ToFine(bottom) - 1},
                                         Ink());
    return *this;
}

Mask& Mask::RoundRect(double left, double top, double right, double bottom, double radius)
{
    fine_->FillRoundRectangle<YColorOp::Copy>(ToFine(left), ToFine(top), ToFine(right) - 1, ToFine(bottom) - 1,
                                              ToFine(radius), Ink());
    return *this;
}

Mask& Mask::Disc(double cx, double cy, double radius)
{
    // The fine disc is centred on a sample, an eighth of a pixel off at most.
    fine_->FillCircle<YColorOp::Copy>(YVector2DT<int32_t>{ToFine(cx), ToFine(cy)}, ToFine(radius), Ink());
    return *this;
}

// The inner disc is drawn in the opposite mode, so the hole also erases whatever the mask held
// there before. While cutting, the inner disc is filled in instead. The caller's mode is restored
// at the end.
Mask& Mask::Ring(double cx, double cy, double radius, double width)
{
    const bool cutting = cutting_;
    Disc(cx, cy, radius);
    cutting_ = !cutting;
    Disc(cx, cy, radius - width);
    cutting_ = cutting;
    return *this;
}

Mask& Mask::Polygon(std::initializer_list<std::pair<double, double>> points)
{
    YArray<YVector2DT<int32_t>> fine;
    for (const auto& [x, y] : points)
        fine.Add(YVector2DT<int32_t>{ToFine(x), ToFine(y)});
    fine_->FillPolygon<YColorOp::Copy>(fine, Ink());
    return *this;
}

Mask& Mask::Ellipse(double cx, double cy, double rx, double ry)
{
    constexpr int32_t steps = 64;
    YArray<YVector2DT<int32_t>> fine;
    for (int32_t i = 0; i < steps; ++i) {
        const double angle = 2 * M_PI * i / steps;
        fine.Add(YVector2DT<int32_t>{ToFine(cx + rx * std::cos(angle)), ToFine(cy + ry * std::sin(angle))});
    }
    fine_->FillPolygon<YColorOp::Copy>(fine, Ink());
    return *this;
}

Mask& Mask::Line(double x0, double y0, double x1, double y1, double width, bool capped)
{
    const double dx = x1 - x0, dy = y1 - y0;
    const double length = std::sqrt(dx * dx + dy * dy);
    // A line without length has no direction and would divide by zero. With caps it still leaves a
    // round dot.
    if (length > 0) {
        // Half the width along the normal: a line to the right of width 2 gives (0, 1), so the
        // corners lie one pixel to either side.
        const double nx = -dy / length * width / 2, ny = dx / length * width / 2;
        Polygon({{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}});
    }
    if (capped) {
        Disc(x0, y0, width / 2);
        Disc(x1, y1, width / 2);
    }
    return *this;
}

// Each sample takes the highest alpha found within the radius, leaving this mask as it was. A
// radius of 1 searches a square of 9 by 9 samples, less the corners outside the circle. A full
// sample ends the search after its row.
Mask Mask::Grown(double radius) const
{
    Mask grown(width_, height_);
    const int32_t r = ToFine(radius);
    const int32_t w = fine_->GetWidth(), h = fine_->GetHeight();
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            uint8_t best = 0;
            for (int32_t dy = -r; dy <= r && best < 255; ++dy) {
                const int32_t sy = y + dy;
                if (sy < 0 || sy >= h)
                    continue;
                for (int32_t dx = -r; dx <= r; ++dx) {
                    const int32_t sx = x + dx;
                    if (sx >= 0 && sx < w && dx * dx + dy * dy <= r * r)
                        best = std::max(best, fine_->PixelAt(sx, sy).alpha);
                }
            }
            grown.fine_->PixelAt(x, y) = YColor(255, 255, 255, best);
        }
    }
    return grown;
}

Mask& Mask::Subtract(const Mask& other)
{
    const int32_t count = fine_->GetWidth() * fine_->GetHeight();
    for (int32_t i = 0; i < count; ++i) {
        YColor& d = fine_->GetPixels()[i];
        d.alpha = static_cast<uint8_t>(d.alpha * (255 - other.fine_->GetPixels()[i].alpha) / 255);
    }
    return *this;
}

uint8_t Mask::Coverage(int32_t x, int32_t y) const
{
    int32_t sum = 0;
    for (int32_t j = 0; j < Fine; ++j)
        for (int32_t i = 0; i < Fine; ++i)
            sum += fine_->PixelAt(x * Fine + i, y * Fine + j).alpha;
    // Adding half the divisor rounds to nearest: 8 full samples of 16 give (2040 + 8) / 16 = 128.
    return static_cast<uint8_t>((sum + Fine * Fine / 2) / (Fine * Fine));
}

Canvas::Canvas(int32_t width, int32_t height) : image_(std::make_unique<YBitmap>(width, height, false))
{
    image_->Fill(0);
}

void Canvas::Paint(const Mask& mask, YColor colour)
{
    Paint(mask, [colour](double, double) { return colour; });
}

void Canvas::Paint(const Mask& mask, const Shader& shader)
{
    for (int32_t y = 0; y < GetHeight(); ++y) {
        for (int32_t x = 0; x < GetWidth(); ++x) {
            const uint8_t coverage = mask.Coverage(x, y);
            if (coverage == 0)
                continue;
            // The shader is asked at the pixel's centre.
            const YColor s = shader(x + 0.5, y + 0.5);
            YColor& d = image_->PixelAt(x, y);
            // Straight-alpha "over" in integers, so that every run gives the same bytes.
            const int32_t sa = (s.alpha * coverage + 127) / 255;
            // The image keeps what the new colour leaves over: at sa = 128 an opaque pixel gives
            // da = 127, so oa is 255 and it stays opaque.
            const int32_t da = d.alpha * (255 - sa) / 255;
            const int32_t oa = sa + da;
            // Nothing visible on either side, and the channels below divide by oa.
            if (oa == 0)
                continue;
            auto channel = [&](uint8_t sc, uint8_t dc) {
                return static_cast<uint8_t>((sc * sa + dc * da + oa / 2) / oa);
            };
            d = YColor(channel(s.blue, d.blue), channel(s.green, d.green), channel(s.red, d.red),
                       static_cast<uint8_t>(oa));
        }
    }
}

// Rows outside top .. bottom hold the nearer end colour. Over 0 .. 16 the first row is sampled at
// 0.5, so t starts at 0.03125, not at 0.
Canvas::Shader Canvas::Vertical(double top, double bottom, YColor first, YColor second)
{
    return [=](double, double y) { return Mix(first, second, std::clamp((y - top) / (bottom - top), 0.0, 1.0)); };
}

Canvas::Shader Canvas::Horizontal(double left, double right, YColor first, YColor second)
{
    return [=](double x, double) { return Mix(first, second, std::clamp((x - left) / (right - left), 0.0, 1.0)); };
}

} // namespace stylegen
