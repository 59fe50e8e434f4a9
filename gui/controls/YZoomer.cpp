#include "gui/controls/YZoomer.h"

#include "core/YXmlItem.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YScrollBar.h"
#include "gui/core/control/YHelp.h"
#include "gui/core/layout/YLayouts.h"
#include "gui/core/xml/YXmlAttributeReader.h"

#include <cmath>

namespace {

constexpr int32_t kIconZoomIn = 41;
constexpr int32_t kIconZoomOut = 42;
constexpr int32_t kIconZoomDefault = 43;
constexpr int32_t kSideRight = 2;
constexpr int32_t kSideBottom = 3;
// Below this a range counts as empty.
constexpr double kEmptyRange = 1e-50;
// The smallest positive double: comparisons keep a margin of it.
constexpr double kMargin = 2.3e-308;

// A value of the bar's scale, truncated; what lies outside the scale (or is no number) is
// brought to its nearest end.
int32_t ToBar(double value)
{
    if (!(value > 0))
        return 0;
    if (value >= YZoomer::BarScale)
        return YZoomer::BarScale;
    return static_cast<int32_t>(value);
}

} // namespace

YZoomer::YZoomer(YControl* parentControl, const YString& zoomerName, int32_t orientation, double rangeMinimum,
                 double rangeMaximum, uint8_t buttons, double minimalPage)
    : YControl(parentControl, zoomerName), minimum(rangeMinimum), maximum(rangeMaximum), minimalPageSize(minimalPage),
      position(rangeMinimum), pageSize(rangeMaximum - rangeMinimum)
{
    controlType = TypeEmpty;
    tabStop = 0;
    CreateChildren(orientation, buttons);
    Update(false);
}

YZoomer::YZoomer(YControl* parentControl, const YString& zoomerName) : YControl(parentControl, zoomerName)
{
    controlType = TypeEmpty;
    tabStop = 0;
}

void YZoomer::CreateChildren(int32_t orientation, uint8_t buttons)
{
    scrollBar = new YScrollBar(this, YString::BorrowStatic("ScrollBar"), orientation, 0, 100, 0, 10, 1);
    scrollBar->usesParentHelp = 1;
    scrollBar->saveLayoutRatio = 0;
    scrollBar->onChange.Connect<&YZoomer::OnScrollBarChanged>(this);
    SetClientControl(scrollBar);
    const int32_t side = orientation == 1 ? kSideRight : kSideBottom;
    const auto make = [this, side](const char* buttonName, int32_t icon) {
        auto* button = new YButton(this, YString::BorrowStatic(buttonName), -1);
        button->SetCaptionContent(YContentRef::WithStdIcon(YString(), icon, 0));
        button->controlType = TypeNoBackground;
        button->usesParentHelp = 1;
        button->tabStop = 0;
        button->saveLayoutRatio = 0;
        (new YLayoutSide(this, side))->AddControl(button);
        return button;
    };
    if ((buttons & ButtonZoomDefault) != 0) {
        defaultButton = make("ZoomDefault", kIconZoomDefault);
        defaultButton->onClick.Connect<&YZoomer::OnZoomDefault>(this);
    }
    if ((buttons & ButtonZoomOut) != 0) {
        zoomOutButton = make("ZoomOut", kIconZoomOut);
        zoomOutButton->onClick.Connect<&YZoomer::OnZoomOut>(this);
    }
    if ((buttons & ButtonZoomIn) != 0) {
        zoomInButton = make("ZoomIn", kIconZoomIn);
        zoomInButton->onClick.Connect<&YZoomer::OnZoomIn>(this);
    }
}

void YZoomer::Update(bool notify)
{
    {
        auto guard = LockExclusive();
        const double range = maximum - minimum;
        pageSize = std::fmax(minimalPageSize, std::fmin(pageSize, range));
        position = std::fmax(minimum, std::fmin(position, maximum - pageSize));
        const double k = std::fabs(range) < kEmptyRange ? 1.0 : 1.0 / range;
        if (scrollBar != nullptr) {
            const double page = pageSize * k * BarScale;
            const double whole = std::floor(page);
            const int32_t barPage = std::max(1, ToBar(page - whole >= 0.5 ? whole + 1 : whole));
            scrollBar->SetValues(0, BarScale, ToBar((position - minimum) * k * BarScale), barPage, false);
            scrollBar->increase = ToBar(scrollStepShare * pageSize * k * BarScale);
        }
        if (zoomInButton != nullptr)
            zoomInButton->SetEnabled(pageSize > minimalPageSize + kMargin);
        const bool zoomedIn = range - kMargin > pageSize;
        if (zoomOutButton != nullptr)
            zoomOutButton->SetEnabled(zoomedIn);
        if (defaultButton != nullptr)
            defaultButton->SetEnabled(zoomedIn);
        if (visibleStart != nullptr)
            *visibleStart = position;
        if (visibleEnd != nullptr)
            *visibleEnd = position + pageSize;
    }
    if (!notify)
        return;
    NotifyChange();
    if (repaintedControl != nullptr)
        repaintedControl->InvalidateControl();
}

void YZoomer::SetPosition(double value, bool notify)
{
    {
        auto guard = LockExclusive();
        if (value == position)
            return;
        position = value;
    }
    Update(notify);
}

void YZoomer::SetPageSize(double value, bool notify)
{
    {
        auto guard = LockExclusive();
        if (value == pageSize)
            return;
        pageSize = value;
    }
    Update(notify);
}

void YZoomer::SetValues(double newMinimum, double newMaximum, double newPosition, double newPageSize, bool notify)
{
    {
        auto guard = LockExclusive();
        minimum = newMinimum;
        maximum = newMaximum;
        position = newPosition;
        pageSize = newPageSize;
    }
    Update(notify);
}

void YZoomer::ZoomIn(bool notify)
{
    {
        auto guard = LockExclusive();
        position += (1 - zoomFactor) * pageSize / 2;
        pageSize *= zoomFactor;
    }
    Update(notify);
}

void YZoomer::ZoomOut(bool notify)
{
    {
        auto guard = LockExclusive();
        pageSize /= zoomFactor;
        position -= (1 - zoomFactor) * pageSize / 2;
    }
    Update(notify);
}

void YZoomer::ZoomInAt(double anchor, bool notify)
{
    {
        auto guard = LockExclusive();
        position = anchor - (anchor - position) * zoomFactor;
        pageSize *= zoomFactor;
    }
    Update(notify);
}

void YZoomer::ZoomOutAt(double anchor, bool notify)
{
    {
        auto guard = LockExclusive();
        pageSize /= zoomFactor;
        position = anchor - (anchor - position) / zoomFactor;
    }
    Update(notify);
}

void YZoomer::ZoomDefault(bool notify)
{
    {
        auto guard = LockExclusive();
        pageSize = maximum - minimum;
        position = minimum;
    }
    Update(notify);
}

void YZoomer::SetZoom(double share, bool notify)
{
    {
        auto guard = LockExclusive();
        const double newPage = (maximum - minimum) * share;
        position += pageSize / 2 - newPage / 2;
        pageSize = newPage;
    }
    Update(notify);
}

void YZoomer::OnScrollBarChanged(YOnNotifyParams*)
{
    {
        auto guard = LockExclusive();
        position = minimum + scrollBar->position * (maximum - minimum) / BarScale;
    }
    Update(true);
}

void YZoomer::LoadFromXml(YXmlItem* item)
{
    YControl::LoadFromXml(item);
    const YXmlAttributeReader read(item);
    int32_t vertical = 1;
    read.Int("vertical", vertical);
    read.Double("mmin", minimum);
    read.Double("mmax", maximum);
    read.Double("minpagesize", minimalPageSize);
    read.Double("pagesize", pageSize);
    read.Double("position", position);
    if (scrollBar == nullptr)
        CreateChildren(vertical == 0 ? 1 : 0, ButtonZoomIn | ButtonZoomOut | ButtonZoomDefault);
    Update(false);
}

bool YZoomer::SaveState(YXmlItem* item)
{
    YControl::SaveState(item);
    auto guard = LockShared();
    item->SetAttribute(YString::BorrowStatic("mmin"), minimum);
    item->SetAttribute(YString::BorrowStatic("mmax"), maximum);
    item->SetAttribute(YString::BorrowStatic("pos"), position);
    item->SetAttribute(YString::BorrowStatic("pagesize"), pageSize);
    return true;
}

void YZoomer::LoadState(YXmlItem* item)
{
    YControl::LoadState(item);
    const auto read = [item](const char* keyText, double current) {
        const YString key = YString::BorrowStatic(keyText);
        return item->HasAttribute(key) ? item->GetAttribute(key).ToDouble() : current;
    };
    double page, at, top, bottom;
    {
        auto guard = LockShared();
        page = read("pagesize", pageSize);
        at = read("pos", position);
        top = read("mmax", maximum);
        bottom = read("mmin", minimum);
    }
    SetValues(bottom, top, at, page, false);
}

void YZoomer::WriteHelp(YXmlItem* item)
{
    auto guard = LockShared();
    YControl::WriteHelp(item);
    YWriteHelpKind(item, "Zoomer", "Zoomer provides a simple way to zoom and move in an enlargeable view. ",
                   {"<control>Plus (+) button</control> zooms-in.", "<control>Minus (-) button</control> zooms-out.",
                    "<control>Slash (/) button</control> zooms to default ratio, which typically means full "
                    "zoom-out."});
}
