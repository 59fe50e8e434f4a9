#pragma once
// Drawing the style's artwork: shapes are filled into a mask four times finer than the image
// with the bitmap's own kernels, the mask is box-filtered to coverage, and the coverage lays a
// colour or a gradient over the image (straight-alpha "over"). Coordinates are image pixels as
// doubles; a pixel's centre is at +0.5, right and bottom edges are exclusive.
#include "graphics/YBitmap.h"
#include "graphics/YColor.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

namespace stylegen {

// 0xRRGGBBAA, the order the definition's colour attributes use.
constexpr YColor Rgba(uint32_t rgba)
{
    return YColor(static_cast<uint8_t>(rgba >> 8), static_cast<uint8_t>(rgba >> 16), static_cast<uint8_t>(rgba >> 24),
                  static_cast<uint8_t>(rgba));
}
// The colour with its alpha scaled by the factor.
YColor Faded(YColor colour, double factor);
// The straight mix of two colours, t = 0 giving a.
YColor Mix(YColor a, YColor b, double t);

class Mask
{
public:
    static constexpr int32_t Fine = 4;

    Mask(int32_t width, int32_t height);

    // Every shape adds to the mask, or, after Cut(), cuts it away until Add().
    Mask& Add();
    Mask& Cut();
    Mask& Rect(double left, double top, double right, double bottom);
    Mask& RoundRect(double left, double top, double right, double bottom, double radius);
    Mask& Disc(double cx, double cy, double radius);
    Mask& Ring(double cx, double cy, double radius, double width);
    Mask& Ellipse(double cx, double cy, double rx, double ry);
    Mask& Polygon(std::initializer_list<std::pair<double, double>> points);
    // A stroke of the width between two points; round ends when capped.
    Mask& Line(double x0, double y0, double x1, double y1, double width, bool capped = true);

    // The mask widened by the radius on every side (for outlines around a shape).
    Mask Grown(double radius) const;
    // Takes away what the other mask (of the same size) covers.
    Mask& Subtract(const Mask& other);

    // The coverage of the image pixel, 0 to 255.
    uint8_t Coverage(int32_t x, int32_t y) const;
    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }

private:
    YColor Ink() const;

    int32_t width_;
    int32_t height_;
    std::unique_ptr<YBitmap> fine_;
    bool cutting_ = false;
};

class Canvas
{
public:
    using Shader = std::function<YColor(double x, double y)>;

    // A fully transparent image.
    Canvas(int32_t width, int32_t height);

    Mask NewMask() const { return Mask(image_->GetWidth(), image_->GetHeight()); }
    void Paint(const Mask& mask, YColor colour);
    void Paint(const Mask& mask, const Shader& shader);
    // Shaders: a vertical gradient from the top colour to the bottom colour over the rows
    // top .. bottom, and the horizontal one.
    static Shader Vertical(double top, double bottom, YColor first, YColor second);
    static Shader Horizontal(double left, double right, YColor first, YColor second);

    YBitmap& Image() { return *image_; }
    int32_t GetWidth() const { return image_->GetWidth(); }
    int32_t GetHeight() const { return image_->GetHeight(); }

private:
    std::unique_ptr<YBitmap> image_;
};

} // namespace stylegen
