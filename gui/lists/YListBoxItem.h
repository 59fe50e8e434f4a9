#pragma once
// The plain item types of the list box: an item that shows a content of its own, and an item
// that shows a text. Both may carry a user object, which they delete when they own it.
#include "core/YCallbackSlot.h"
#include "core/YContentData.h"
#include "core/YList.h"
#include "core/YString.h"
#include "gui/lists/YItemFlags.h"

#include <cstdint>

class YControl;
class YXmlItem;

namespace YListItemContent {
// Text flags of a row content built from a text: one line, centred vertically.
constexpr uint8_t RowTextFlags = 24;
constexpr uint8_t AlignLeftCenter = 1;
constexpr uint8_t SingleLine = 0x10;
} // namespace YListItemContent

class YListBoxItem : public YItemFlagWord
{
public:
    // An empty text, left and vertically centred, on one line.
    YListBoxItem();
    explicit YListBoxItem(const YContentRef& shown) : content(shown) {}
    YListBoxItem(const YListBoxItem&) = delete;
    YListBoxItem& operator=(const YListBoxItem&) = delete;

    YString GetText() const { return content.GetText(); }
    YContentRef GetDisplayContent(YControl*, int32_t) const { return content; }
    // The content attributes into a private copy, then "check", "hascheckbox", "enabled" and
    // "selected".
    void LoadFromXml(YXmlItem* item);

    YContentRef content;
    YCallbackSlot userData;
};

class YStringListBoxItem : public YItemFlagWord
{
public:
    explicit YStringListBoxItem(const YString& itemText = YString()) : text(itemText) {}
    YStringListBoxItem(const YStringListBoxItem&) = delete;
    YStringListBoxItem& operator=(const YStringListBoxItem&) = delete;

    YString GetText() const { return text; }
    // Built anew for every paint and measurement, so a changed text shows at once.
    YContentRef GetDisplayContent(YControl*, int32_t) const
    {
        return YContentRef(text, YListItemContent::RowTextFlags);
    }

    YString text;
    YCallbackSlot userData;
};

// An owning list of text entries.
class YStringItemList : public YList<YStringListBoxItem, 2>
{
public:
    // The first entry whose text equals the text, or -1.
    int32_t FindByText(const YString& text) const
    {
        for (int32_t i = 0; i < count; ++i)
            if (items[i]->text == text)
                return i;
        return -1;
    }
};
