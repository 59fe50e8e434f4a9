// The layouts' readers of XML user-interface descriptions.
#include "core/YObject.h"
#include "core/YTranslate.h"
#include "core/YXmlItem.h"
#include "gui/core/control/YControl.h"
#include "gui/core/layout/YGridLayout.h"
#include "gui/core/layout/YLayouts.h"
#include "gui/core/control/YStdTypes.h"

namespace {

// A decimal attribute, or the fallback when absent; text that is no number reads as 0.
int32_t ReadInt(const YXmlItem* item, const char* name, int32_t fallback)
{
    // An attribute that is present but empty counts as absent too, so the fallback applies to it.
    const YString text = item->GetAttribute(YString::BorrowStatic(name));
    return text.IsEmpty() ? fallback : static_cast<int32_t>(text.ToInt64());
}

} // namespace

void YLayoutSideBase::LoadControlFromXml(YControl* child, YXmlItem* item)
{
    // The current value is the fallback, so a description without "space" leaves the child's
    // layout space as it was.
    child->layoutSpace = ReadInt(item, "space", child->layoutSpace);
}

void YLayoutGrid::LoadFromXml(YXmlItem* item)
{
    YLayout::LoadFromXml(item);
    // Both setters run even when the attributes are absent; they then receive the current counts
    // again.
    SetColumns(ReadInt(item, "columns", columns));
    SetRows(ReadInt(item, "rows", rows.GetCount()));
    verticalFill = ReadInt(item, "verticalfill", verticalFill ? 1 : 0) != 0;
    columnGroupPeriod = ReadInt(item, "columnspancount", columnGroupPeriod);
}

void YLayoutGrid::LoadControlFromXml(YControl* child, YXmlItem* item)
{
    // A child spanning several columns skips one cell fewer than its span: hspan="3" calls
    // SkipCell twice, hspan="1" not at all.
    const int32_t columnSpan = ReadInt(item, "hspan", GetColumnSpan(child));
    for (int32_t i = 1; i < columnSpan; ++i)
        SkipCell();
    SetSpans(child, columnSpan, ReadInt(item, "vspan", GetRowSpan(child)));
}

void YLayoutCorner::LoadControlFromXml(YControl* child, YXmlItem* item)
{
    // The position in the keyword table selects the place: 0 to 3 are corners holding one child
    // each, 4 to 7 the bands along the left, top, right and bottom edges.
    const int32_t target = YLayoutCornerKeywords.IndexOf(item->GetRequiredAttribute(YString("target")));
    YLayout* band = nullptr;
    switch (target) {
    case 0:
    case 1:
    case 2:
    case 3:
        SetCorner(target, child);
        return;
    case 4:
        band = &leftBand;
        break;
    case 5:
        band = &topBand;
        break;
    case 6:
        band = &rightBand;
        break;
    case 7:
        band = &bottomBand;
        break;
    default:
        throw YException(YString(), YTranslate("Invalid target for corner layout."), 0);
    }
    // The band receives the child first and then reads the item itself, so which further
    // attributes count depends on the band's layout.
    band->AddControl(child);
    band->LoadControlFromXml(child, item);
}

void YLayoutOccupyBorder::LoadFromXml(YXmlItem* item)
{
    YLayout::LoadFromXml(item);
    // Left, top and right each keep their present margin when their attribute is absent.
    marginLeft = ReadInt(item, "x1", marginLeft);
    marginTop = ReadInt(item, "y1", marginTop);
    marginRight = ReadInt(item, "x2", marginRight);
    // The bottom falls back to the top, as descriptions that give only "y1" expect.
    marginBottom = ReadInt(item, "y2", marginTop);
}
