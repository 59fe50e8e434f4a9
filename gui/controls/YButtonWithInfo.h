#pragma once
// A button whose caption is a row of two cells: a standard icon in a cell as wide as the
// style's largest icon, then a bold title over a paragraph of information.
#include "gui/controls/YButton.h"

class YButtonWithInfo : public YButton
{
public:
    // Title and info are read as markup, so that program texts may carry tags; a caller with
    // outside text (a file or preset name) escapes it first. An icon of -1 leaves the cell
    // empty at its full width.
    YButtonWithInfo(YControl* parent, const YString& name, const YString& title, const YString& info, int32_t icon);

    // The row's markup for the icon, title and info.
    static YString MakeCaptionRow(const YString& title, const YString& info, int32_t icon);
};
