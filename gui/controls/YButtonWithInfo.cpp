/*
 * Builds the caption as one markup row and installs it as the button's content. The base button
 * starts with an empty content, which the constructor swaps for the finished row.
 */
#include "gui/controls/YButtonWithInfo.h"

#include "core/YFormatter.h"
#include "gui/core/control/YStdTypes.h"

namespace {

constexpr uint8_t kAlignLeftCentred = 1;

} // namespace

YButtonWithInfo::YButtonWithInfo(YControl* parentControl, const YString& buttonName, const YString& title,
                                 const YString& info, int32_t icon)
    : YButton(parentControl, buttonName, YContentRef::MakeNew())
{
    YContentRef row = YContentRef::MakeNew();
    row->SetSTML(MakeCaptionRow(title, info, icon));
    // Past the button's own centring, which every assignment applies.
    ReplaceContent(row);
    // Must follow ReplaceContent: content_ is the new row only from then on.
    content_->alignment = kAlignLeftCentred;
}

YString YButtonWithInfo::MakeCaptionRow(const YString& title, const YString& info, int32_t icon)
{
    // A negative icon never reaches NameAt. The empty part still fills {0}, so the first cell
    // stays in the row and captions with and without icons line up.
    const YString iconPart = icon < 0 ? YString()
                                      : YFormatter(YString("<img icon={0} align=center valign=center>"))
                                            .Arg(YStdIconKeywords.NameAt(icon))
                                            .ToString();
    return YFormatter(YString("<tr padding=0 cellspaces=0 height=100%><td valign=center width=MaxStdIconSizeX "
                              "padding=3>{0}</td><td valign=center autosize=1><p><b>{1}</b><p>{2}</td></tr>"))
        .Arg(iconPart)
        .Arg(title)
        .Arg(info)
        .ToString();
}
