// The attributes every control reads from its element of an XML user-interface description.
#include "core/YXmlItem.h"
#include "graphics/YGraphicsKeywordTables.h"
#include "gui/core/control/YControl.h"
#include "gui/core/control/YStdTypes.h"
#include "gui/core/xml/YXmlAttributeReader.h"
#include "gui/core/xml/YXmlLoader.h"

// Attributes are applied in the order of this code, not in the order of the XML text. Those that
// are absent leave the control's current values, apart from showhelp, whose absence has an effect
// of its own.
void YControl::LoadFromXml(YXmlItem* item)
{
    const YXmlAttributeReader read(item);
    YString text;
    // Left without a value on purpose of use: it may be read only after read.Int has answered
    // true, which the short-circuit conditions below ensure.
    int32_t number;
    if (read.Has("id", text))
        name = text;
    // Flags are numbers: "1" switches on and "0" off, while a word such as "true" is no number,
    // reads as 0 and so switches off.
    read.Flag("visible", [this](bool on) { SetVisible(on); });
    if (read.Has("controltype", text))
        SetControlType(YKeywordTable<YControlType>::Find(text));
    read.Flag("enabled", [this](bool on) { SetEnabled(on); });
    read.Flag("tabstop", [this](bool on) { tabStop = on; });
    if (read.Has("font", text))
        SetStdFont(YKeywordTable<YStdFont>::Find(text));
    read.Int("posx", x);
    read.Int("posy", y);
    read.Int("sizex", width);
    read.Int("sizey", height);
    read.Int("minclientsizex", minimalClientWidth);
    read.Int("minclientsizey", minimalClientHeight);
    read.Flag("autodetectminimalsize", [this](bool on) { autoDetectMinimalSize = on; });
    read.Flag("overlaycontrol", [this](bool on) { overlay = on; });
    read.Flag("adaptsize", [this](bool on) { adaptSize = on; });
    read.Flag("plastic", [this](bool on) { plastic = on; });
    read.Flag("plasticadaptsize", [this](bool on) { plasticAdaptSize = on; });
    read.Flag("collapsable", [this](bool on) { collapsible = on; });
    read.Flag("collapsed", [this](bool on) { SetCollapsed(on); });
    read.Int("layoutratiox", layoutRatioX);
    read.Int("layoutratioy", layoutRatioY);
    read.Int("layoutborderx", layoutBorderX);
    read.Int("layoutbordery", layoutBorderY);
    // Happens while the control reads its element, before Control::Create compares it with the
    // parent's client control; a control that has become the client control is therefore not added
    // to a layout as well.
    if (read.Int("clientlayout", number) && number != 0 && parent != nullptr)
        parent->SetClientControl(this);
    if (read.Has("layoutplacement", text))
        layoutPlacement = static_cast<uint8_t>(ParseAlignment(text));
    read.Flag("layoutsaveratio", [this](bool on) { saveLayoutRatio = on; });
    if (read.Has("caption", text))
        SetCaption(text, 2);
    if (read.Has("captiontype", text))
        SetCaptionType(YKeywordTable<YCaptionType>::Find(text));
    // Absent or not 0 sets the bit, so options of 3 become 11. An explicit 0 leaves the options as
    // they are and does not clear a bit that is already set.
    if (!read.Int("showhelp", number) || number != 0)
        SetCaptionOptions(static_cast<uint8_t>(captionOptions | 8));
    if (read.Has("help", text))
        SetHelpText(text);
    read.Flag("useparenthelp", [this](bool on) { usesParentHelp = on; });
    read.Flag("closeonescape", [this](bool on) { closeOnEscape = on; });
    read.Flag("movetoscreencenter", [this](bool on) { moveToScreenCenter = on; });
    read.Flag("autosavestate", [this](bool on) { autoSaveState = on; });
    read.Flag("savewindowpos", [this](bool on) { saveWindowPos = on; });
    read.Flag("savewindowsize", [this](bool on) { saveWindowSize = on; });
    read.Flag("enablesavestate", [this](bool on) { enableSaveState = on; });
    read.Flag("savesubcontrolstate", [this](bool on) { saveSubControlState = on; });
    // Comes last, so the children are built on a control whose own attributes are in place. With
    // false, a control directly below this element joins no layout; one inside a layout element
    // does, since Layout::Create passes true for its children.
    YXmlLoader::CreateChildren(this, item, false);
}
