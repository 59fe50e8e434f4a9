// The tree selection window's contents: folders made from item paths, selection by value.
#include <gtest/gtest.h>

#include "core/YObject.h"
#include "gui/lists/YStringListBoxWithTreeWindow.h"

namespace {

// Builds the folder path of an item, which here holds folder names only because the text is passed
// separately; the tests fill a window through AddItem and check its folders and its selection
// without showing it.
YStringList Path(std::initializer_list<const char*> parts)
{
    YStringList path;
    for (const char* part : parts)
        path.Add(YString::CopyFromAnsi(part));
    return path;
}

TEST(YStringListBoxWithTreeWindow, FoldersFromPathsAndSelection)
{
    YStringListBoxWithTreeWindow window(YString("ParameterSelector"), YString("Select parameter"), YString("Global"));
    window.AddItem(YString("Input gain"), 0, Path({}));
    window.AddItem(YString("Gain"), 1, Path({"Band 1"}));
    // The second item for Band 1 reuses its folder, so the root has two folders in the end, not
    // three.
    window.AddItem(YString("Freq"), 2, Path({"Band 1"}));
    window.AddItem(YString("Q"), 3, Path({"Band 2", "Shape"}));
    EXPECT_EQ(window.GetRoot().name, YString("Global"));
    EXPECT_EQ(window.GetName(), YString("ParameterSelector"));
    ASSERT_EQ(window.GetRoot().folders.GetCount(), 2);
    EXPECT_EQ(window.GetRoot().folders[0]->items.GetCount(), 2);
    EXPECT_EQ(window.GetRoot().items.GetCount(), 1);
    // Nothing is selected until SelectValue is called, although an item with the value 0 exists.
    EXPECT_EQ(window.GetSelectedValue(), -1);

    window.SelectValue(3);
    EXPECT_EQ(window.GetSelectedValue(), 3);
    EXPECT_EQ(window.GetSelectedFolder().Join(YString("/")), YString("Band 2/Shape"));
    window.SelectValue(0);
    // An item directly in the root has an empty folder path; the root's own name is not part of
    // it.
    EXPECT_EQ(window.GetSelectedFolder().GetCount(), 0);
}

TEST(YStringListBoxWithTreeWindow, UnknownValueThrowsAndKeepsTheSelection)
{
    YStringListBoxWithTreeWindow window(YString("n"), YString("c"), YString("r"));
    window.AddItem(YString("a"), 5, Path({"F"}));
    // Gives the window a selection that the failing call could lose.
    window.SelectValue(5);
    try {
        // The exception must come before the selection changes, so 5 is still selected afterwards.
        window.SelectValue(6);
        FAIL() << "no exception";
    } catch (const YException& e) {
        EXPECT_EQ(e.GetMessage(), YString("Unknown item to set."));
    }
    EXPECT_EQ(window.GetSelectedValue(), 5);
}

} // namespace
