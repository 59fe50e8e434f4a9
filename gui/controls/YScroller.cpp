#include "gui/controls/YScroller.h"

#include "core/YXmlItem.h"
#include "gui/controls/YScrollBar.h"
#include "gui/controls/YStatics.h"
#include "gui/core/layout/YGridLayout.h"
#include "gui/core/control/YStyle.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/core/xml/YXmlAttributeReader.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kMetricLayoutSpace = 0;
constexpr int32_t kMetricScrollerSpace = 1;
constexpr int32_t kTypePanel = 3;
constexpr int32_t kViewerBorder = 10;
constexpr int32_t kViewerMinimalWidth = 200;

} // namespace

YScroller::YScroller(YControl* parentControl, const YString& scrollerName, uint8_t bars, int32_t type)
    : YControl(parentControl, scrollerName)
{
    controlType = type;
    passive = 1;
    auto* corner = new YLayoutCorner(this);
    // The corner layout spaces by the default metric plus its extra.
    if (YStyle* current = GetStyle())
        corner->extraSpacing = current->GetMetric(kMetricScrollerSpace) - current->GetMetric(kMetricLayoutSpace);
    horizontalBar = new YScrollBar(this, YString::BorrowStatic("hscrollbar"), 1, 0, 100, 0, 10, 16);
    corner->bottomBand.AddControl(horizontalBar);
    horizontalBar->visible = (bars & BarHorizontal) != 0 ? 1 : 0;
    verticalBar = new YScrollBar(this, YString::BorrowStatic("vscrollbar"), 0, 0, 100, 0, 10, 16);
    corner->rightBand.AddControl(verticalBar);
    verticalBar->visible = (bars & BarVertical) != 0 ? 1 : 0;
    horizontalBar->onChange.Connect<&YScroller::OnBarChange>(this);
    verticalBar->onChange.Connect<&YScroller::OnBarChange>(this);
    container = new YContainer(this, YString::BorrowStatic("container"));
    SetClientControl(container);
    ApplyStyleSize();
}

void YScroller::OnBarChange(YOnNotifyParams*)
{
    UpdateLayout();
}

void YScroller::LoadFromXml(YXmlItem* item)
{
    YControl::LoadFromXml(item);
    const YXmlAttributeReader read(item);
    int32_t shown;
    if (read.Int("hscrollbar", shown))
        horizontalBar->SetVisible(shown != 0);
    if (read.Int("vscrollbar", shown))
        verticalBar->SetVisible(shown != 0);
}

void YScroller::GetContentSize(int32_t& contentWidth, int32_t& contentHeight)
{
    auto guard = LockShared();
    contentWidth = horizontalBar->visible ? 0 : container->minimalWidth;
    contentHeight = verticalBar->visible ? 0 : container->minimalHeight;
}

void YScroller::Arrange()
{
    YControl::Arrange();
    auto guard = LockExclusive();
    if (!horizontalBar->visible && !verticalBar->visible)
        return;
    // Where the arrangement put the container is the visible client.
    const int32_t left = container->x, top = container->y;
    const int32_t w = container->width, h = container->height;
    const int32_t cw = std::max(container->minimalWidth, w);
    const int32_t ch = std::max(container->minimalHeight, h);
    const auto scroll = [](YScrollBar* bar, int32_t shown, int32_t content) {
        if (!bar->visible)
            return 0;
        if (shown < content)
            bar->SetValues(0, content, bar->position, shown, false);
        else
            bar->Reset(false);
        return bar->position;
    };
    const int32_t dx = scroll(horizontalBar, w, cw);
    const int32_t dy = scroll(verticalBar, h, ch);
    const int32_t placedWidth = horizontalBar->visible ? cw : w;
    const int32_t placedHeight = verticalBar->visible ? ch : h;
    container->PlaceInRect(YRectangle{left - dx, top - dy, left - dx + placedWidth - 1, top - dy + placedHeight - 1});
}

void YScroller::Actualise()
{
    container->UpdateMinimalSizes();
    UpdateLayout();
}

bool YScroller::OnEvent(YSystemEvent* event)
{
    if (event->type == YSystemEvent::Wheel)
        return verticalBar->OnEvent(event);
    return YControl::OnEvent(event);
}

YViewer::YViewer(YControl* parentControl, const YString& viewerName, const YContentRef& content, bool autosize)
    : YScroller(parentControl, viewerName, BarVertical, kTypePanel)
{
    new YLayoutOccupyBorder(this, kViewerBorder, kViewerBorder, kViewerBorder, kViewerBorder);
    text = new YStaticMultiLine(container, YString::BorrowStatic("static"), YString(), 8);
    text->SetContent(content);
    text->layoutRatioX = 100;
    text->layoutRatioY = 100;
    text->minimalClientWidth = kViewerMinimalWidth;
    container->SetClientControl(text);
    if (autosize)
        SizeToWorkArea();
}

void YViewer::SizeToWorkArea()
{
    YRectangle area;
    GetWorkArea(area, this);
    const int32_t areaWidth = area.right - area.left + 1;
    const int32_t hw = areaWidth / 2, hh = (area.bottom - area.top + 1) / 2;
    const YContentRef content = text->GetContent();
    if (!content || hw <= 0 || hh <= 0)
        return;
    YMeasuringDrawer drawer(text);
    int32_t w = 0, h = 0;
    content->MeasureSize(drawer.Get(), w, h);
    bool done = false;
    if (w > hw) {
        w = hw;
        h = content->HeightForWidth(drawer.Get(), hw, nullptr);
        if (h > hh) {
            h = hh;
            done = true;
        }
    }
    if (!done) {
        const double proportional = std::sqrt(static_cast<double>(h) * w * hw / hh);
        w = static_cast<int32_t>(std::max(proportional, areaWidth / 8.0));
        h = content->HeightForWidth(drawer.Get(), w, nullptr);
    }
    text->minimalClientWidth = minimalClientWidth = w;
    text->minimalClientHeight = minimalClientHeight = h;
}
