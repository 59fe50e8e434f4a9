/*
 * Holds the simple display controls, the helper that adds a labelled row to a layout, and the
 * table that makes controls available by name to the XML loader. Most constructors here do nothing
 * but set type, sizes and layout ratios, and a derived class corrects afterwards what its base has
 * set, so the order of these assignments matters. The gradient panels are the exception: they
 * paint edges, gradient and content in turn and report a press as a change.
 */
#include "gui/controls/YColorButton.h"
#include "gui/controls/YColorEditor.h"
#include "gui/controls/YStatics.h"

#include "gui/controls/YButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YComboEdit.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YMessageBox.h"
#include "gui/controls/YMultiLineEdit.h"
#include "gui/controls/YProgressBar.h"
#include "gui/controls/YRepeaterButton.h"
#include "gui/controls/YScrollBar.h"
#include "gui/controls/YSplitter.h"
#include "gui/controls/YTabSet.h"
#include "gui/controls/YZoomer.h"
#include "gui/controls/YKnob.h"
#include "gui/controls/YRotator.h"
#include "gui/controls/YSwitcher.h"
#include "gui/controls/YTracker.h"
#include "gui/lists/YDirectoryTree.h"
#include "gui/lists/YFileListBox.h"
#include "gui/lists/YFileSelector.h"
#include "gui/lists/YListBox.h"
#include "gui/lists/YMenuBar.h"
#include "gui/lists/YTreeControl.h"
#include "graphics/YColorOp.h"
#include "graphics/YDrawer.h"
#include "gui/core/xml/YElementCreators.h"
#include "gui/core/layout/YGridLayout.h"
#include "gui/core/control/YStyle.h"
#include "gui/core/events/YSystemEvent.h"

#include <algorithm>

namespace {

constexpr int32_t TypePanel = 3;
constexpr int32_t TypeStatic = 5;
constexpr int32_t LinkCursor = 4;

// The style's default size of the control's type, with no minimal size.
void TakeDefaultSize(YControl* control)
{
    // Without a style the width and height stay as they are; the minimal sizes are cleared in
    // either case.
    if (YStyle* style = control->GetStyle())
        style->GetDefaultSize(control, control->width, control->height);
    control->minimalWidth = 0;
    control->minimalHeight = 0;
}

// Alpha is kept and each channel is capped: 200 * 1.5 gives 255 instead of 300. Only the top is
// limited, so the factor must not be negative. YColor takes blue, green and red in that order.
YColor Scaled(YColor colour, float factor)
{
    const auto scale = [factor](uint8_t channel) {
        return static_cast<uint8_t>(std::min(255.0f, static_cast<float>(channel) * factor));
    };
    return YColor(scale(colour.blue), scale(colour.green), scale(colour.red), colour.alpha);
}

template <class T>
void AddControl(const char* name)
{
    // The name is borrowed, so pass a literal that lives as long as the program.
    YControl::YXmlLoader::AddCreator(new YControl::YXmlLoader::Control<T>(YString::BorrowStatic(name)));
}

} // namespace

YPanel::YPanel(YControl* parentControl, const YString& controlName, bool framed) : YControl(parentControl, controlName)
{
    // The type is set before TakeDefaultSize, because the style looks up the size by it. A derived
    // class that changes the type later keeps the size found here.
    controlType = framed ? TypePanel : TypeEmpty;
    tabStop = 0;
    passive = 1;
    TakeDefaultSize(this);
}

YContainer* YContainer::CreateForXml(YControl* parentControl)
{
    auto* container = new YContainer(parentControl, YString());
    // Set only for containers made from XML; those built in code keep the default.
    container->helpGroup = 1;
    return container;
}

YSpacer::YSpacer(YControl* parentControl, const YString& controlName, int32_t spaceWidth, int32_t spaceHeight)
    : YControl(parentControl, controlName)
{
    controlType = TypeEmpty;
    minimalClientWidth = spaceWidth;
    minimalClientHeight = spaceHeight;
    // Ratios of 0 mean no wish to grow: a splitter holding a spacer, for instance, sets no stretch
    // flag for it.
    layoutRatioX = 0;
    layoutRatioY = 0;
}

YStatic::YStatic(YControl* parentControl, const YString& controlName, const YContentRef& content, bool keepRatio)
    : YControlContent(parentControl, controlName, content)
{
    controlType = TypeStatic;
    tabStop = 0;
    passive = 1;
    // Only the horizontal ratio is dropped; the vertical one stays what the base class chose.
    if (!keepRatio)
        layoutRatioX = 0;
    TakeDefaultSize(this);
}

YStatic* YStatic::CreateForXml(YControl* parentControl)
{
    return new YStatic(parentControl, YString(), YContentRef(YString(), 24), false);
}

// Bit 16 is always removed from the flags, so 24 arrives as 8. The ratios set in the body let the
// text grow both ways.
YStaticMultiLine::YStaticMultiLine(YControl* parentControl, const YString& controlName, const YString& text,
                                   uint8_t textFlags)
    : YStatic(parentControl, controlName, YContentRef(text, static_cast<uint8_t>(textFlags & ~16)), true)
{
    layoutRatioX = 100;
    layoutRatioY = 100;
}

YStaticMultiLine* YStaticMultiLine::CreateForXml(YControl* parentControl)
{
    return new YStaticMultiLine(parentControl, YString(), YString(), 8);
}

YPanelGradient::YPanelGradient(YControl* parentControl, const YString& controlName, const YContentRef& content)
    : YStatic(parentControl, controlName, content, true)
{
    // The base has already taken the default size of a static, which stays; only the type changes.
    controlType = TypeNoBackground;
    layoutRatioX = 100;
    layoutRatioY = 100;
}

// Every edge takes its line off the rectangle before the next is drawn, so no pixel is blended
// twice. In a 100 x 100 area the left edge covers rows 0 to 99 at x = 0, the top one x = 1 to 99,
// the right one rows 1 to 99, and the bottom one x = 1 to 98. The gradient fills what remains, and
// the content comes last, on top.
void YPanelGradient::PaintContent(YDrawer* drawer)
{
    YRectangle r = clientRect;
    // Left, top, right, bottom; the edge indices and factors are stored left, right, top, bottom.
    static constexpr int32_t order[4] = {0, 2, 1, 3};
    for (int32_t edge : order) {
        // An index of -1 means no such edge, and the area goes to the gradient.
        if (edgeIndices[edge] == -1)
            continue;
        YColor colour;
        GetStateColor(colour, edgeIndices[edge]);
        // The first two factors belong to the gradient's ends, so those of the edges start at 2:
        // the top edge, number 2, uses factors[4].
        colour = Scaled(colour, factors[2 + edge]);
        YRectangle line = r;
        switch (edge) {
        case 0:
            line.right = r.left;
            ++r.left;
            break;
        case 1:
            line.left = r.right;
            --r.right;
            break;
        case 2:
            line.bottom = r.top;
            ++r.top;
            break;
        default:
            line.top = r.bottom;
            --r.bottom;
            break;
        }
        drawer->FillRectangle(line, colour, YColorOp::Alphablend);
    }
    // An explicit colour with alpha 0 counts as not set and is replaced by the scaled state
    // colour. The alpha is then forced to 255, so the gradient always covers what lies below it.
    const auto pick = [this](const YColor& explicitColour, int32_t index, float factor) {
        YColor colour = explicitColour;
        if (colour.alpha == 0) {
            GetStateColor(colour, index);
            colour = Scaled(colour, factor);
        }
        colour.alpha = 255;
        return colour;
    };
    drawer->FillRectangleGradient(r, pick(explicitColour1, colourIndex1, factors[0]),
                                  pick(explicitColour2, colourIndex2, factors[1]), 2, YColorOp::Alphablend);
    YControlContent::PaintContent(drawer);
}

int32_t YPanelGradient::GetCursor(int32_t px, int32_t py, YCursor*& custom)
{
    // The base constructor makes the panel passive, so the link cursor appears only once that has
    // been cleared.
    if (!passive)
        return LinkCursor;
    return YControl::GetCursor(px, py, custom);
}

bool YPanelGradient::OnEvent(YSystemEvent* event)
{
    // The press is reported first and then still passed to the base class, so a listener runs
    // before the base handles the event.
    if (event->type == YSystemEvent::LeftDown)
        OnPress();
    return YControl::OnEvent(event);
}

void YPanelGradient::OnPress()
{
    NotifyChange();
}

YPanelGradientBlack::YPanelGradientBlack(YControl* parentControl, const YString& controlName,
                                         const YContentRef& content, bool withBorders)
    : YPanelGradient(parentControl, controlName, content)
{
    // Alpha 255 marks both colours as set, so painting uses them unscaled and ignores the colour
    // indices.
    explicitColour1 = YColor(64, 64, 64, 255);
    explicitColour2 = YColor(0, 0, 0, 255);
    // The content may be shared with the caller, so it is made private before its colour and
    // borders are changed.
    YContentData* own = content_.MakePrivate();
    own->colourIndex = -1;
    own->explicitColour = 0xFFFFFFFFu;
    if (withBorders)
        own->SetBorders(8, 8);
}

YPanelGradientRed::YPanelGradientRed(YControl* parentControl, const YString& controlName, const YContentRef& content)
    : YPanelGradient(parentControl, controlName, content)
{
    // The order is blue, green, red, so this runs from a medium to a very dark red.
    explicitColour1 = YColor(0x20, 0x20, 0x80, 255);
    explicitColour2 = YColor(0, 0, 0x40, 255);
    YContentData* own = content_.MakePrivate();
    own->colourIndex = -1;
    own->explicitColour = 0xFFFFFFFFu;
    own->SetBorders(5, 5);
}

// The control must not be null. The row goes into the layout added last, and a grid is created
// only when there is none yet. The label is named after the control, so "Volume" gets
// "VolumeLabel", and is returned for further changes.
YControl* YControl::AddLabeledRow(const YContentRef& label, YControl* control)
{
    auto guard = LockExclusive();
    YLayout* layout =
        layouts.GetCount() > 0 ? layouts[layouts.GetCount() - 1] : static_cast<YLayout*>(new YLayoutGrid(this, 2, 0));
    auto* labelStatic = new YStatic(this, control->GetName() + YString("Label"), label, false);
    labelStatic->layoutRatioX = 0;
    labelStatic->layoutRatioY = 0;
    // The label is added before its control, so that it comes first in the row. Its ratios of 0
    // leave the spare width to the control.
    layout->AddControl(labelStatic);
    control->layoutRatioX = 100;
    control->linkedControl = labelStatic;
    layout->AddControl(control);
    return labelStatic;
}

// Has to run before a description that uses these elements is loaded. The strings are the element
// names, so changing one breaks the descriptions that contain it. A new control type needs its own
// entry here; spacers and gradient panels have none and are built in code.
void YRegisterControlCreators()
{
    AddControl<YPanel>("panel");
    AddControl<YContainer>("container");
    AddControl<YStatic>("static");
    AddControl<YStaticMultiLine>("multilinestatic");
    AddControl<YButton>("button");
    AddControl<YRepeaterButton>("repeaterbutton");
    AddControl<YCheckBox>("checkbox");
    AddControl<YProgressBar>("progressbar");
    AddControl<YScrollBar>("scrollbar");
    AddControl<YTracker>("tracker");
    AddControl<YRotator>("rotator");
    AddControl<YKnob>("knob");
    AddControl<YSwitcher>("switcher");
    AddControl<YListBox>("listbox");
    AddControl<YTreeControl>("treecontrol");
    AddControl<YFileListBox>("filelistbox");
    AddControl<YDirectoryTreeControl>("directorytree");
    AddControl<YFileSelector>("fileselector");
    AddControl<YMenuBar>("menubar");
    AddControl<YEdit>("edit");
    AddControl<YMultiLineEdit>("multilineedit");
    AddControl<YComboEdit>("comboedit");
    AddControl<YZoomer>("zoomer");
    AddControl<YTabSet>("tabset");
    AddControl<YSplitter>("splitter");
    AddControl<YColorEditor>("coloreditor");
    AddControl<YColorSelectButton>("colorselectbutton");
}
