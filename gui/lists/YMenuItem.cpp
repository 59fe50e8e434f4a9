/*
 * Builds the content of menu entries by putting texts and an icon or bitmap into one of three STML
 * table rows. The constructors differ only in the row and its arguments; a menu later measures and
 * draws the finished content without knowing which one made it.
 */
#include "gui/lists/YMenuItem.h"

#include "core/YFormatter.h"
#include "gui/core/stml/YSTML.h"
#include "gui/core/control/YStdTypes.h"
#include "gui/lists/YMenu.h"

#include <memory>

namespace {

// Every row has the icon column, as wide as the style's widest icon, so texts line up.
constexpr char IconAndTextRow[] = "<tr padding=0 cellspaces=0 height=100%><td valign=center width=MaxStdIconSizeX "
                                  "fillalpha=50 padding=3>{0}</td><td valign=center>{1}</td></tr>";
// Image number 0 is the bitmap that the constructor adds to the document.
constexpr char BitmapAndTextRow[] = "<tr padding=0 cellspaces=0 height=100%><td valign=center width=MaxStdIconSizeX "
                                    "fillalpha=50 padding=3><img number=0 align=center valign=center></td><td "
                                    "valign=center>{0}</td></tr>";
constexpr char TitleAndInfoRow[] = "<tr padding=0 cellspaces=0 height=100%><td valign=center width=MaxStdIconSizeX "
                                   "fillalpha=50 padding=3>{0}</td><td valign=center "
                                   "autosize=1><p><b>{1}</b><p>{2}</td></tr>";

// The borders are zero because the rows bring their own padding.
YContentRef StmlContent(const YString& markup)
{
    YContentRef content = YContentRef::MakeNew();
    content->SetSTML(markup);
    content->SetBorders(0, 0);
    return content;
}

} // namespace

YString YMenuItem::IconCell(int32_t stdIcon)
{
    if (stdIcon == -1)
        return YString();
    // The result is markup that goes into the first cell of a row, so it must reach the formatter
    // unescaped.
    return YFormatter(YString("<img icon={0} align=center valign=center>"))
        .Arg(YKeywordTable<YStdIcon>::NameAt(stdIcon))
        .ToString();
}

YMenuItem::YMenuItem(const YContentRef& shared, int32_t entryValue) : value(entryValue), content(shared) {}

YMenuItem::YMenuItem(const YString& text, int32_t stdIcon, int32_t entryValue)
    : value(entryValue),
      content(StmlContent(YFormatter(YString(IconAndTextRow)).Arg(IconCell(stdIcon)).Arg(text).ToString()))
{}

YMenuItem::YMenuItem(const YString& text, YBitmap* bitmap, int32_t entryValue) : value(entryValue)
{
    // The pointer frees the document if setting the text or adding the image throws; release hands
    // it to the content afterwards.
    auto document = std::make_unique<YSTML>();
    document->SetText(YFormatter(YString(BitmapAndTextRow)).Arg(text).ToString());
    document->AddImage(0, 0, reinterpret_cast<intptr_t>(bitmap));
    content = YContentRef::MakeNew();
    content->SetSTML(document.release());
    content->SetBorders(0, 0);
}

YMenuItem::YMenuItem(const YString& title, const YString& info, int32_t stdIcon, int32_t entryValue)
    : value(entryValue),
      content(StmlContent(YFormatter(YString(TitleAndInfoRow)).Arg(IconCell(stdIcon)).Arg(title).Arg(info).ToString()))
{}

YMenuItem::~YMenuItem()
{
    // A sub-menu set without the flag belongs to someone else and must be deleted there.
    if (ownsSubMenu)
        delete subMenu;
    data.Reset();
}

void YMenuItemList::Clear(YList<YMenuItem, 2>& entries)
{
    entries.Clear(false);
}
