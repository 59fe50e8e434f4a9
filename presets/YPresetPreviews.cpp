/*
 * Draws small pictures for colour and envelope presets and hands them to a row's content as its
 * image. A describe function reads the preset's element, draws into a bitmap held by a unique_ptr
 * and releases it to YSetPresetPicture, which stores it in a PictureHolder on the content. When
 * the image is wanted, the content's callback, HeldPicture, finds that holder again. The envelope
 * variant first turns down presets of other ranges, before it draws or changes the content.
 */
#include "presets/YPresetPreviews.h"

#include <cmath>
#include <memory>

#include "core/YStoreContext.h"
#include "core/YString.h"
#include "core/YXmlItem.h"
#include "dsp/YEnvelope.h"
#include "graphics/YBitmap.h"
#include "graphics/YColor.h"
#include "gui/core/control/YControl.h"
#include "gui/core/control/YDrawEnvelopeCurve.h"
#include "gui/core/control/YRenderer.h"
#include "gui/core/control/YStyle.h"
#include "gui/core/window/YWindows.h"
#include "system/YSync.h"

namespace {

// Holds the picture for its content; the content finds it again through the image callback.
class PictureHolder : public YContentObject
{
public:
    explicit PictureHolder(YBitmap* bitmap) : picture(bitmap) {}
    YContentObject* CloneContentObject() const override
    {
        // A cloned content gets its own bitmap, so neither holder deletes the other's. It
        // dereferences picture, which must not be null.
        return new PictureHolder(new YBitmap(*picture));
    }

    std::unique_ptr<YBitmap> picture;
};

// A double as a preset file keeps it: the text that YXmlItem writes, read back.
double AsStored(double value)
{
    return YString::FromDouble(value, YXmlItem::DoubleDigits).ToDouble();
}

YBitmap* HeldPicture(const YContentData& content)
{
    // The cast yields null for a content without a drawer object or with one of another type, so
    // such a content has no picture.
    auto* holder = dynamic_cast<PictureHolder*>(content.drawerObject);
    return holder != nullptr ? holder->picture.get() : nullptr;
}

int32_t ScaledX(YStyle* style, int32_t value)
{
    return style != nullptr ? style->ScaleX(value) : value;
}

int32_t ScaledY(YStyle* style, int32_t value)
{
    return style != nullptr ? style->ScaleY(value) : value;
}

YColor ColorText(YXmlItem& element, const YString& key)
{
    YColor colour;
    ParseColorAttribute(colour, element.GetAttribute(key));
    return colour;
}

} // namespace

void YSetPresetPicture(YContentRef& content, YBitmap* picture)
{
    // Made private first, so other references that share this content keep their own look.
    YContentData* data = content.MakePrivate();
    data->SetDrawerObject(new PictureHolder(picture), true);
    // The holder only keeps the picture: the content shows it as its image.
    data->flags = static_cast<uint16_t>(data->flags & ~YContentFlags::CustomDrawing);
    data->SetImageCallback(&HeldPicture);
}

YBitmap* YGetPresetPicture(const YContentRef& content)
{
    if (!content || content->imageKind != YContentImageKind::Callback)
        return nullptr;
    return HeldPicture(*content);
}

YStyle* YPreviewStyle(YControl* control)
{
    if (control != nullptr)
        return control->GetStyle();
    YWindows* windows = YWindows::Get();
    return windows != nullptr ? windows->defaultStyle : nullptr;
}

bool YDescribeColorPreset(YXmlItem& element, YContentRef& content, YControl* editor)
{
    YStyle* style = YPreviewStyle(editor);
    const YColor colour = ColorText(element, YString("value"));
    auto picture = std::make_unique<YBitmap>(ScaledX(style, 48), ScaledY(style, 24), true);
    picture->Fill(colour.GetValue());
    YSetPresetPicture(content, picture.release());
    return true;
}

bool YDescribeEnvelopePreset(YEnvelopePresetBase& owner, YXmlItem& element, YContentRef& content, YControl* control)
{
    YLockGuard guard(owner.GetLock(), -1);
    const YEnvelope& current = *owner.GetEnvelope();
    const char* const keys[4] = {"minx", "maxx", "miny", "maxy"};
    const double ranges[4] = {current.MinX, current.MaxX, current.MinY, current.MaxY};
    for (int32_t i = 0; i < 4; ++i) {
        const YString key = YString::BorrowStatic(keys[i]);
        // A key the preset lacks takes the graph's present value as text, so with ranges 0 to 1 a
        // preset without keys passes. One mismatch is enough to refuse, and content has not been
        // touched by then.
        const YString text =
            element.HasAttribute(key) ? element.GetAttribute(key) : YString::FromDouble(ranges[i], 6);
        // Stored ranges are decimal texts of 12 significant digits (YXmlItem's doubles), so both
        // sides are compared as the file holds them: 1/3 matches its own "0.333333333333".
        // A NaN never matches, like any other range the graph does not have.
        const double stored = text.ToDouble();
        if (std::isnan(stored) || std::isnan(ranges[i]) || !(std::fabs(AsStored(stored) - AsStored(ranges[i])) < 1e-50))
            return false;
    }
    YEnvelope envelope;
    envelope.MinX = current.MinX;
    envelope.MaxX = current.MaxX;
    envelope.MinY = current.MinY;
    envelope.MaxY = current.MaxY;
    {
        // Runs on a local envelope with the ranges just checked, so drawing the preset leaves the
        // owner's envelope unchanged.
        YStoreContext context(false, &element);
        envelope.Store(context);
    }

    YStyle* style = YPreviewStyle(control);
    const int32_t w = ScaledX(style, 48);
    const int32_t h = ScaledY(style, 48);
    auto picture = std::make_unique<YBitmap>(w, h, true);
    // Opaque blue until the style tells.
    YColor c(255, 0, 0, 255);
    if (control != nullptr)
        control->GetStateColor(c, 7);
    else if (style != nullptr)
        style->GetColor(c, 7, nullptr, 0);
    picture->Fill(YColor(c.blue, c.green, c.red, 0).GetValue());
    // About an eighth of the state colour's alpha: 255 gives 256 * 32 >> 8 = 32, and 127 gives 16.
    const auto frameAlpha = static_cast<uint8_t>(((c.alpha + 1) * 32) >> 8);
    picture->DrawRectangle<YColorOp::Copy>({0, 0, w - 1, h - 1}, YColor(c.blue, c.green, c.red, frameAlpha));
    {
        // The drawer's scope ends before the picture is released to the content, while the
        // unique_ptr still owns the bitmap it draws into.
        YControlDrawer drawer(control, style);
        drawer.SetBitmap(picture.get());
        drawer.SetClipRectangle({0, 0, w - 1, h - 1});
        YDrawEnvelopeCurve(envelope, drawer, YColorOp::Overlay);
        picture->ResetClipRectangle();
    }
    YSetPresetPicture(content, picture.release());
    return true;
}
