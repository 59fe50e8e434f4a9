/*
 * Gives a control one content object, held through a reference that other owners may share, and
 * measures, draws, loads and swaps it. Measuring first obtains a drawer from the control's style,
 * while painting uses the drawer passed in by the caller. Access to the stored reference is mostly
 * guarded by the content lock; where the window lock is taken too, it comes first, and new code
 * must keep that order to avoid deadlock. The holder functions build ready-made content from text
 * or bitmaps.
 */
#include "gui/core/control/YControlContent.h"

#include "gui/core/control/YRenderer.h"
#include "gui/core/control/YStyle.h"

YMeasuringDrawer::YMeasuringDrawer(YControl* control) : fallback_(control, nullptr)
{
    if (YStyle* style = control->GetStyle())
        renderer_ = style->GetRenderer(control);
    // Stays null when the control has no style or the style yields no renderer.
    drawer_ = renderer_ != nullptr ? renderer_->CreateDrawer(control) : nullptr;
}

YMeasuringDrawer::~YMeasuringDrawer()
{
    // A drawer goes back to the same renderer that created it.
    if (drawer_ != nullptr)
        renderer_->ReleaseDrawer(drawer_);
}

YControlContent::YControlContent(YControl* parentControl, const YString& controlName, const YContentRef& content)
    : YControl(parentControl, controlName), content_(content)
{}

YControlContent::~YControlContent() = default;

void YControlContent::LoadFromXml(YXmlItem* item)
{
    YControl::LoadFromXml(item);
    auto window = LockExclusive();
    YLockGuard lock(contentLock_, -1);
    // Runs under the exclusive window lock because it may replace content_ itself, not just the
    // object behind it.
    YContentHolder::ApplyUnshared(content_, item);
}

void YControlContent::GetContentSize(int32_t& contentWidth, int32_t& contentHeight)
{
    // Zeroed before the empty check, so a control without content reports 0 by 0.
    contentWidth = contentHeight = 0;
    YLockGuard lock(contentLock_, -1);
    const YContentRef content = content_;
    if (!content)
        return;
    YMeasuringDrawer drawer(this);
    if (plastic) {
        contentWidth = content->NaturalWidth(drawer.Get());
        contentHeight = content->NaturalHeight(drawer.Get());
    } else {
        content->MeasureSize(drawer.Get(), contentWidth, contentHeight);
    }
}

int32_t YControlContent::ComputePlasticSize(int32_t axis, int32_t value)
{
    auto window = LockShared();
    YLockGuard lock(contentLock_, -1);
    const YContentRef content = content_;
    if (!content)
        return 0;
    YMeasuringDrawer drawer(this);
    // Axis 0 means value is a width and the result a height: (0, 200) asks how tall the content is
    // at width 200. Any other axis treats value as a height and returns a width.
    if (axis == 0)
        return content->HeightForWidth(drawer.Get(), value, nullptr);
    return content->WidthForHeight(drawer.Get(), value);
}

void YControlContent::PaintContent(YDrawer* drawer)
{
    auto window = LockShared();
    YLockGuard lock(contentLock_, -1);
    const YContentRef content = content_;
    if (!content)
        return;
    YRectangle rectangle;
    GetContentRect(rectangle);
    content->Draw(drawer, rectangle);
}

void YControlContent::OnContentAssigned(YContentRef&) {}

YContentRef YControlContent::GetContent()
{
    auto window = LockShared();
    YLockGuard lock(contentLock_, -1);
    return content_;
}

YContentRef* YControlContent::GetContentPointer()
{
    return &content_;
}

void YControlContent::SetContent(const YContentRef& content)
{
    {
        auto window = LockExclusive();
        YLockGuard lock(contentLock_, -1);
        content_ = content;
        // The hook receives the stored reference itself, still under the lock, so an override can
        // alter what was just assigned.
        OnContentAssigned(content_);
    }
    // Called after the inner block ends, so both locks taken here are already released.
    InvalidateControl();
}

void YControlContent::ReplaceContent(const YContentRef& content)
{
    // Unlike SetContent, this takes no window lock and requests no repaint; both are left to the
    // caller.
    YLockGuard lock(contentLock_, -1);
    content_ = content;
    OnContentAssigned(content_);
}

void YContentHolder::ApplyUnshared(YContentRef& content, YXmlItem* item)
{
    // Detaches from other holders before loading, so the XML values do not leak into content they
    // share.
    content.MakePrivate()->LoadFromXml(item);
}

YContentRef YContentHolder::FromBitmap(YBitmap* bitmap, int32_t pixelOperation)
{
    YContentRef content = YContentRef::MakeNew();
    content->SetBitmap(bitmap);
    // The cast keeps only the low 8 bits: 256 is stored as 0 and -1 as 255.
    content->imagePixelOperation = static_cast<uint8_t>(pixelOperation);
    return content;
}

YContentRef YContentHolder::FromStdBitmap(int32_t bitmap, int32_t pixelOperation)
{
    YContentRef content = YContentRef::MakeNew();
    content->SetStdBitmap(bitmap);
    content->imagePixelOperation = static_cast<uint8_t>(pixelOperation);
    return content;
}

YContentRef YContentHolder::FromTintedBitmap(YBitmap* bitmap, int32_t tintIndex, int32_t pixelOperation)
{
    YContentRef content = FromBitmap(bitmap, pixelOperation);
    // Set after FromBitmap so that the tinted kind is the one that remains.
    content->imageKind = YContentImageKind::TintedBitmap;
    content->tintIndex = tintIndex;
    return content;
}

YContentRef YContentHolder::FromTextAndBitmap(const YString* text, YBitmap* bitmap, int32_t imagePosition)
{
    YContentRef content = YContentRef::MakeNew();
    // Null text is accepted and becomes an empty string.
    content->SetText(text != nullptr ? *text : YString());
    content->SetBitmap(bitmap);
    content->imagePosition = imagePosition;
    return content;
}
