#include "gui/core/control/YContentDrawing.h"

#include "core/YXmlItem.h"
#include "graphics/YBitmap.h"
#include "graphics/YColor.h"
#include "graphics/YColorOp.h"
#include "graphics/YDrawer.h"
#include "graphics/YFont.h"
#include "graphics/YGraphicsKeywordTables.h"
#include "graphics/YText.h"
#include "gui/core/stml/YSTML.h"
#include "gui/core/control/YStdTypes.h"

#include <algorithm>
#include <memory>

namespace {

// Style metrics of content.
constexpr int32_t SideSpacingMetric = 2;
constexpr int32_t StackSpacingMetric = 3;
constexpr int32_t BorderXMetric = 4;
constexpr int32_t BorderYMetric = 5;

// The largest extent the text layout measures in.
constexpr int32_t Unbounded = 2147483645;

bool Stacked(const YContentData& content)
{
    return content.imagePosition > YContentImagePosition::Left;
}

YContentDrawerObject* DrawerObject(const YContentData& content)
{
    if (content.drawFunction != nullptr || (content.flags & YContentFlags::CustomDrawing) == 0)
        return nullptr;
    return dynamic_cast<YContentDrawerObject*>(content.drawerObject);
}

bool IsCustom(const YContentData& content)
{
    return (content.flags & YContentFlags::CustomDrawing) != 0;
}

// What every measure starts from: the borders, the font, the image's size and the text.
struct Measures
{
    Measures(const YContentData& content, YDrawer* drawer)
    {
        if ((content.flags & YContentFlags::ExplicitBorders) != 0) {
            bx = content.borderX;
            by = content.borderY;
        } else {
            bx = drawer->GetMetric(BorderXMetric);
            by = drawer->GetMetric(BorderYMetric);
        }
        if ((content.flags & YContentFlags::HasImage) != 0) {
            hasImage = true;
            if (YBitmap* image = content.ResolveImage(drawer)) {
                iw = image->GetWidth();
                ih = image->GetHeight();
            }
            gap = content.GetTextImageSpacing(drawer);
        }
        if ((content.flags & YContentFlags::HasText) != 0) {
            hasText = true;
            text = content.GetText();
        }
        font = drawer->GetStdFont(content.fontIndex);
    }

    bool HasWords() const { return hasText && !text.IsEmpty() && font != nullptr; }

    int32_t bx = 0, by = 0, iw = 0, ih = 0, gap = 0;
    bool hasImage = false, hasText = false;
    YString text;
    YFont* font = nullptr;
};

YBitmap* TintedCopy(YBitmap* bitmap, YColor tint, int32_t alpha)
{
    auto* copy = new YBitmap(*bitmap);
    const int64_t count = int64_t{copy->GetWidth()} * copy->GetHeight();
    YColor* pixels = copy->GetPixels();
    for (int64_t i = 0; i < count; ++i) {
        const auto a = static_cast<uint8_t>(pixels[i].alpha * (alpha + 1) / 256);
        pixels[i] = YColor(tint.blue, tint.green, tint.red, a);
    }
    return copy;
}

} // namespace

// Plain-text measures.

void YContentText::MeasureText(YFont* font, const YString& text, int32_t& width, int32_t& height)
{
    YTextSource source(text, font);
    YTextLineIterator iterator;
    iterator.Start(0, 0, Unbounded - 1, Unbounded - 1, &source, 0);
    width = iterator.widestLine;
    height = iterator.totalHeight;
}

int32_t YContentText::MeasureTextHeight(YTextSource& source, int32_t width, int32_t* widest, uint8_t textFlags)
{
    YTextLineIterator iterator;
    iterator.Start(0, 0, width - 1, Unbounded + 1, &source, textFlags);
    if (widest != nullptr)
        *widest = iterator.widestLine;
    return iterator.totalHeight;
}

int32_t YContentText::MeasureTextWidth(YTextSource& source, uint8_t textFlags)
{
    if ((textFlags & YTextFlags::SingleLine) == 0)
        return YFont::GetWidestWord(source);
    YTextLineIterator iterator;
    iterator.Start(0, 0, Unbounded - 1, Unbounded - 1, &source, textFlags);
    return iterator.widestLine;
}

int32_t YContentText::FindTextWidthForHeight(YTextSource& source, int32_t height, uint8_t textFlags)
{
    YTextLineIterator iterator;
    if ((textFlags & YTextFlags::SingleLine) != 0) {
        iterator.Start(0, 0, Unbounded - 1, Unbounded - 1, &source, 0);
        return iterator.widestLine;
    }
    int32_t low = YFont::GetWidestWord(source);
    int32_t high = 0;
    MeasureTextHeight(source, Unbounded + 1, &high, 0);
    while (high - low > 1) {
        const int32_t mid = (high + low) / 2;
        int32_t widest = 0;
        if (MeasureTextHeight(source, mid, &widest, 0) <= height)
            high = widest;
        else
            low = mid;
    }
    return high;
}

// Placing and clipping.

YRectangle AlignRectangle(uint8_t alignment, const YRectangle& area, int32_t width, int32_t height)
{
    YRectangle r = area;
    const auto place = [](int32_t& first, int32_t& last, int32_t size, bool toFirst, bool toLast) {
        if (toFirst)
            return;
        if (toLast) {
            first = last - size + 1;
            return;
        }
        first += (last - size - first + 1) / 2;
        last = first + size - 1;
    };
    place(r.left, r.right, width, (alignment & 1) != 0, (alignment & 2) != 0);
    place(r.top, r.bottom, height, (alignment & 4) != 0, (alignment & 8) != 0);
    return r;
}

YDrawerClipGuard::YDrawerClipGuard(YDrawer* drawer, const YRectangle& rectangle, bool intersect)
    : drawer_(drawer), saved_(drawer->GetClipRectangle())
{
    drawer_->SetClipRectangle(intersect ? YIntersect(saved_, rectangle) : rectangle);
}

void YDrawerClipGuard::Restore()
{
    if (drawer_ == nullptr)
        return;
    drawer_->SetClipRectangle(saved_);
    drawer_ = nullptr;
}

// The record's window-system operations.

YSTML* YContentData::GetStml() const
{
    return static_cast<YSTML*>(stml);
}

void YContentData::SetSTML(YSTML* document)
{
    Clear();
    flags |= YContentFlags::HasSTML;
    stml = document;
}

void YContentData::SetSTML(const YString& markup)
{
    const uint8_t remembered = textFlags;
    auto document = std::make_unique<YSTML>();
    document->singleLine = (remembered & YTextFlags::SingleLine) != 0 ? 1 : 0;
    Clear();
    flags |= YContentFlags::HasSTML;
    stml = document.get();
    YSTML* parsed = document.release();
    // A syntax error keeps what was parsed, in the record.
    parsed->SetText(markup);
}

void YContentData::LoadFromXml(YXmlItem* item)
{
    if (item->HasAttribute(YString("stml"))) {
        SetSTML(item->GetAttribute(YString("stml")));
    } else {
        if (item->HasAttribute(YString("text")))
            SetText(item->GetAttribute(YString("text")));
        if (item->HasAttribute(YString("icon")))
            SetStdIcon(YKeywordTable<YStdIcon>::Find(item->GetAttribute(YString("icon"))));
        else if (item->HasAttribute(YString("bitmap")))
            SetStdBitmap(YKeywordTable<YStdBitmap>::Find(item->GetAttribute(YString("bitmap"))));
    }
    if (item->HasAttribute(YString("font")))
        fontIndex = YKeywordTable<YStdFont>::Find(item->GetAttribute(YString("font")));
    if (item->HasAttribute(YString("alignment")))
        alignment = static_cast<uint8_t>(ParseAlignment(item->GetAttribute(YString("alignment"))));
    if (item->HasAttribute(YString("borderx")))
        borderX = static_cast<int16_t>(item->GetAttribute(YString("borderx")).ToInt64());
    if (item->HasAttribute(YString("bordery")))
        borderY = static_cast<int16_t>(item->GetAttribute(YString("bordery")).ToInt64());
    if (item->HasAttribute(YString("spacebetweentextandbitmap")))
        textImageSpacing = static_cast<int32_t>(item->GetAttribute(YString("spacebetweentextandbitmap")).ToInt64());
}

YBitmap* YContentData::ResolveImage(YDrawer* drawer) const
{
    switch (imageKind) {
    case YContentImageKind::Bitmap:
    case YContentImageKind::TintedBitmap:
        return reinterpret_cast<YBitmap*>(imageValue);
    case YContentImageKind::StdIcon:
        return drawer->GetStdIcon(static_cast<int32_t>(imageValue));
    case YContentImageKind::StdBitmap:
        return drawer->GetStdBitmap(static_cast<int32_t>(imageValue));
    case YContentImageKind::Callback:
        return imageValue != 0 ? reinterpret_cast<YContentImageCallback>(imageValue)(*this) : nullptr;
    default:
        return nullptr;
    }
}

bool YContentData::IsWrappable() const
{
    if (IsCustom(*this)) {
        YContentDrawerObject* object = DrawerObject(*this);
        return object != nullptr && object->IsWrappable();
    }
    if (HasStml())
        return GetStml()->IsMultiLine();
    if ((flags & YContentFlags::HasText) != 0)
        return (textFlags & YTextFlags::SingleLine) == 0;
    return false;
}

int32_t YContentData::GetTextImageSpacing(YDrawer* drawer) const
{
    const int32_t metric = drawer->GetMetric(Stacked(*this) ? StackSpacingMetric : SideSpacingMetric);
    return std::max(metric, textImageSpacing);
}

void YContentData::MeasureSize(YDrawer* drawer, int32_t& width, int32_t& height) const
{
    width = height = 0;
    const Measures m(*this, drawer);
    if (IsCustom(*this)) {
        if (YContentDrawerObject* object = DrawerObject(*this))
            object->NaturalSize(drawer, width, height);
        else {
            height = 2 * m.by;
            return;
        }
    } else if (HasStml()) {
        height = GetStml()->GetTextLineHeight(drawer, fontIndex);
        width = GetStml()->FitWidthToHeight(drawer, height, fontIndex);
    } else if (m.hasText) {
        int32_t tw = 0, th = 0;
        if (m.HasWords())
            YContentText::MeasureText(m.font, m.text, tw, th);
        else if (m.font != nullptr)
            th = m.font->lineHeight;
        if (m.hasImage && !Stacked(*this)) {
            width = m.iw + m.gap + tw;
            height = std::max(m.ih, th);
        } else if (m.hasImage) {
            width = std::max(m.iw, tw);
            height = m.ih + m.gap + th;
        } else {
            width = tw;
            height = th;
        }
    } else if (m.hasImage) {
        width = m.iw;
        height = m.ih;
    }
    if (width > 0)
        width += 2 * m.bx;
    height += 2 * m.by;
}

int32_t YContentData::NaturalWidth(YDrawer* drawer) const
{
    if (IsCustom(*this) && DrawerObject(*this) == nullptr)
        return 0;
    const Measures m(*this, drawer);
    if (YContentDrawerObject* object = DrawerObject(*this))
        return object->NaturalWidth(drawer) + 2 * m.bx;
    if (HasStml())
        return GetStml()->GetMinimalTextWidth(drawer, fontIndex) + 2 * m.bx;
    int32_t d = m.iw;
    if (m.HasWords()) {
        YTextSource source(m.text, m.font);
        const int32_t t = YContentText::MeasureTextWidth(source, textFlags);
        if (Stacked(*this))
            d = std::max(d, t);
        else
            d += t + (m.hasImage ? m.gap : 0);
    }
    return d + 2 * m.bx;
}

int32_t YContentData::NaturalHeight(YDrawer* drawer) const
{
    if (IsCustom(*this) && DrawerObject(*this) == nullptr)
        return 0;
    const Measures m(*this, drawer);
    if (YContentDrawerObject* object = DrawerObject(*this))
        return object->NaturalHeight(drawer) + 2 * m.by;
    if (HasStml())
        return GetStml()->GetTextLineHeight(drawer, fontIndex) + 2 * m.by;
    int32_t d = m.ih;
    if (m.HasWords()) {
        int32_t tw = 0, t = 0;
        YContentText::MeasureText(m.font, m.text, tw, t);
        if (Stacked(*this))
            d += t + (m.hasImage ? m.gap : 0);
        else
            d = std::max(d, t);
    }
    return d + 2 * m.by;
}

int32_t YContentData::HeightForWidth(YDrawer* drawer, int32_t width, int32_t* widest) const
{
    if (IsCustom(*this) && DrawerObject(*this) == nullptr)
        return 0;
    const Measures m(*this, drawer);
    const int32_t e = width - 2 * m.bx;
    int32_t h = 0;
    if (YContentDrawerObject* object = DrawerObject(*this))
        h = object->HeightForWidth(drawer, e, widest);
    else if (HasStml())
        h = GetStml()->MeasureText(drawer, e, widest, fontIndex);
    else {
        int32_t out = m.iw;
        h = m.ih;
        if (m.HasWords()) {
            YTextSource source(m.text, m.font);
            int32_t textWidth = 0;
            if (!m.hasImage) {
                h = YContentText::MeasureTextHeight(source, e, &textWidth, textFlags);
                out = textWidth;
            } else if (Stacked(*this)) {
                h = m.ih + m.gap + YContentText::MeasureTextHeight(source, e, &textWidth, textFlags);
                out = std::max(m.iw, textWidth);
            } else {
                const int32_t th = YContentText::MeasureTextHeight(source, e - m.iw - m.gap, &textWidth, textFlags);
                h = std::max(m.ih, th);
                out = m.iw + m.gap + textWidth;
            }
        }
        if (widest != nullptr)
            *widest = out;
    }
    if (widest != nullptr)
        *widest += 2 * m.bx;
    return h + 2 * m.by;
}

int32_t YContentData::WidthForHeight(YDrawer* drawer, int32_t height) const
{
    if (IsCustom(*this) && DrawerObject(*this) == nullptr)
        return 0;
    const Measures m(*this, drawer);
    const int32_t a = height - 2 * m.by;
    if (YContentDrawerObject* object = DrawerObject(*this))
        return object->WidthForHeight(drawer, a) + 2 * m.bx;
    if (HasStml())
        return GetStml()->FitWidthToHeight(drawer, a, fontIndex) + 2 * m.bx;
    int32_t e = m.iw;
    if (m.HasWords()) {
        YTextSource source(m.text, m.font);
        if (!m.hasImage)
            e = YContentText::FindTextWidthForHeight(source, a, textFlags);
        else if (Stacked(*this))
            e = std::max(e, YContentText::FindTextWidthForHeight(source, a - m.ih - m.gap, textFlags));
        else
            e += m.gap + YContentText::FindTextWidthForHeight(source, a, textFlags);
    }
    return e + 2 * m.bx;
}

void YContentData::DrawImage(YDrawer* drawer, const YRectangle& rectangle, YBitmap* bitmap, int32_t pixelOperation,
                             int32_t alpha) const
{
    if (bitmap == nullptr || bitmap->GetWidth() <= 0 || bitmap->GetHeight() <= 0)
        return;
    // Content read from XML never sets the operation: none draws as alpha blending.
    const YColorOp op = pixelOperation == 0 ? YColorOp::Alphablend : static_cast<YColorOp>(pixelOperation);
    const YRectangle source{0, 0, bitmap->GetWidth() - 1, bitmap->GetHeight() - 1};
    if (imageKind != YContentImageKind::TintedBitmap) {
        drawer->DrawBitmapAligned(rectangle, bitmap, source, 0, alpha, op);
        return;
    }
    std::unique_ptr<YBitmap> tinted(TintedCopy(bitmap, drawer->GetStateColor(tintIndex), alpha));
    drawer->DrawBitmapAligned(rectangle, tinted.get(), source, 0, 255, op);
}

void YContentData::Draw(YDrawer* drawer, const YRectangle& rectangle) const
{
    int32_t bx, by;
    if ((flags & YContentFlags::ExplicitBorders) != 0) {
        bx = borderX;
        by = borderY;
    } else {
        bx = drawer->GetMetric(BorderXMetric);
        by = drawer->GetMetric(BorderYMetric);
    }
    YColor colour = colourIndex == -1 ? YColor::FromValue(explicitColour) : drawer->GetStateColor(colourIndex);
    colour.alpha = static_cast<uint8_t>(textAlpha * (colour.alpha + 1) / 256);
    const int32_t alpha = imageAlpha * (drawer->GetStateAlpha() + 1) / 256;
    YFont* font = drawer->GetStdFont(fontIndex);

    YRectangle r = rectangle;
    if (alignment != DefaultAlignment) {
        const int32_t areaWidth = rectangle.right - rectangle.left + 1;
        const int32_t areaHeight = rectangle.bottom - rectangle.top + 1;
        int32_t w = 0;
        int32_t h = HeightForWidth(drawer, areaWidth, &w);
        r = AlignRectangle(alignment, rectangle, std::min(w, areaWidth), std::min(h, areaHeight));
    }
    r = {r.left + bx, r.top + by, r.right - bx, r.bottom - by};
    YDrawerClipGuard clip(drawer, rectangle);

    if (IsCustom(*this)) {
        if (drawFunction != nullptr)
            drawFunction(*this, drawer, r);
        else if (YContentDrawerObject* object = DrawerObject(*this))
            object->Draw(*this, drawer, r);
        return;
    }
    if (HasStml()) {
        GetStml()->DrawInRectangle(drawer, r.left, r.top, r.right, r.bottom, false, fontIndex,
                                   colourIndex == -1 ? colour : YColor());
        return;
    }
    const bool hasText = (flags & YContentFlags::HasText) != 0;
    const bool hasImage = (flags & YContentFlags::HasImage) != 0;
    const auto drawText = [&](const YRectangle& area) {
        if (font != nullptr)
            drawer->AlignedTextOut(font, area, GetText(), textFlags, colour, YColorOp::Alphablend);
    };
    if (hasText && hasImage) {
        YBitmap* image = ResolveImage(drawer);
        const int32_t iw = image != nullptr ? image->GetWidth() : 0;
        const int32_t ih = image != nullptr ? image->GetHeight() : 0;
        const int32_t s = GetTextImageSpacing(drawer);
        YRectangle textArea = r, imageArea = r;
        switch (imagePosition) {
        case YContentImagePosition::Right:
            textArea.right = r.right - s - iw;
            imageArea.left = r.right - iw + 1;
            break;
        case YContentImagePosition::Below:
            textArea.bottom = r.bottom - s - ih;
            imageArea.top = r.bottom - ih + 1;
            break;
        case YContentImagePosition::Above:
            textArea.top = r.top + s + ih;
            imageArea.bottom = r.top + ih - 1;
            break;
        default:
            textArea.left = r.left + s + iw;
            imageArea.right = r.left + iw - 1;
            break;
        }
        drawText(textArea);
        DrawImage(drawer, imageArea, image, imagePixelOperation, alpha);
    } else if (hasText) {
        drawText(r);
    } else if (hasImage) {
        DrawImage(drawer, r, ResolveImage(drawer), imagePixelOperation, alpha);
    }
}
