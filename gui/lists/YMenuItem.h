#pragma once
// The entry of popup menus: a shared content drawn in the row, the value the menu reports
// when the entry is chosen, an optional sub-menu, the event posted on the choice and a user
// slot. Entries are plain records: the menu reads their fields, they draw nothing themselves.
#include "core/YCallbackSlot.h"
#include "core/YContentData.h"
#include "core/YList.h"
#include "core/YObject.h"
#include "core/YString.h"
#include "gui/core/events/YEvent.h"
#include "gui/lists/YItemFlags.h"

#include <cstdint>

class YBitmap;
class YControl;
class YMenu;

class YMenuItem : public YObject, public YItemFlagWord
{
public:
    // Shares the content as it is.
    YMenuItem(const YContentRef& shared, int32_t entryValue);
    // An icon cell (empty for icon -1) and the text, both STML: a caller that shows outside
    // text (a preset, file or folder name) escapes it first (YXmlEscapeEntities).
    YMenuItem(const YString& text, int32_t stdIcon, int32_t entryValue);
    // The bitmap (not owned) shown in the icon cell as the document's image number 0.
    YMenuItem(const YString& text, YBitmap* bitmap, int32_t entryValue);
    // An icon cell, a bold title and an info paragraph below it.
    YMenuItem(const YString& title, const YString& info, int32_t stdIcon, int32_t entryValue);
    ~YMenuItem() override;
    YMenuItem(const YMenuItem&) = delete;
    YMenuItem& operator=(const YMenuItem&) = delete;

    YString GetText() const { return content.GetText(); }
    YContentRef GetDisplayContent(YControl*, int32_t) const { return content; }

    // The icon cell markup of a standard icon; empty for -1.
    static YString IconCell(int32_t stdIcon);

    int32_t value;
    YMenu* subMenu = nullptr;
    bool ownsSubMenu = false;
    YContentRef content;
    YEvent<YOnNotifyParams> onChoose;
    YCallbackSlot data;
};

// The entry list a menu keeps.
struct YMenuItemList
{
    // Deletes every entry and empties the list.
    static void Clear(YList<YMenuItem, 2>& entries);
};
