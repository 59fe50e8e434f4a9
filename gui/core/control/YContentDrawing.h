#pragma once
// The window system's side of shared content: custom drawer objects, placing a box in an
// area, a scoped clip restriction, and the plain-text measures that content sizes use.
#include "core/YContentData.h"
#include "graphics/YRectangle.h"

#include <cstdint>

class YDrawer;
class YFont;
class YTextSource;

// Custom content that draws and measures itself; the record clones an owned one with itself.
class YContentDrawerObject : public YContentObject
{
public:
    virtual void Draw(const YContentData& content, YDrawer* drawer, const YRectangle& rectangle) = 0;
    virtual void NaturalSize(YDrawer* drawer, int32_t& width, int32_t& height) = 0;
    virtual bool IsWrappable() = 0;
    virtual int32_t WidthForHeight(YDrawer* drawer, int32_t height) = 0;
    virtual int32_t HeightForWidth(YDrawer* drawer, int32_t width, int32_t* widest) = 0;
    virtual int32_t NaturalWidth(YDrawer* drawer) = 0;
    virtual int32_t NaturalHeight(YDrawer* drawer) = 0;
};

// The rectangle a box of width x height takes in the area (inclusive) under the alignment: a
// left or top alignment keeps the area's whole extent on that axis.
YRectangle AlignRectangle(uint8_t alignment, const YRectangle& area, int32_t width, int32_t height);

// Restricts a drawer's clip rectangle to a rectangle (intersected with the one before when
// intersect is set) until Restore, which the end of the scope runs.
class YDrawerClipGuard
{
public:
    YDrawerClipGuard(YDrawer* drawer, const YRectangle& rectangle, bool intersect = true);
    ~YDrawerClipGuard() { Restore(); }
    YDrawerClipGuard(const YDrawerClipGuard&) = delete;
    YDrawerClipGuard& operator=(const YDrawerClipGuard&) = delete;

    void Restore();

private:
    YDrawer* drawer_;
    YRectangle saved_;
};

// Plain-text measures of a source read from position 0.
namespace YContentText {
// The widest line and the total height, laid out on one unbounded rectangle with flags 0.
void MeasureText(YFont* font, const YString& text, int32_t& width, int32_t& height);
// The total height at a width; widest (when asked) gets the widest line.
int32_t MeasureTextHeight(YTextSource& source, int32_t width, int32_t* widest, uint8_t textFlags);
// The line's width for single-line text, else the widest word.
int32_t MeasureTextWidth(YTextSource& source, uint8_t textFlags);
// The narrowest width at which the text is at most height tall (the line's width for
// single-line text).
int32_t FindTextWidthForHeight(YTextSource& source, int32_t height, uint8_t textFlags);
} // namespace YContentText
