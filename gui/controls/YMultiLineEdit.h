#pragma once
// An edit field that is multi-line from the start and grows vertically in layouts.
#include "gui/controls/YEdit.h"

class YMultiLineEdit : public YEdit
{
public:
    YMultiLineEdit(YControl* parent, const YString& name, const YString& initialText, bool withKeyButton);
    // The "multilineedit" element: empty text, with the key button.
    static YMultiLineEdit* CreateForXml(YControl* parentControl)
    {
        return new YMultiLineEdit(parentControl, YString(), YString(), true);
    }
};
