// The on-screen keyboard: its keys by filter, the capital modes, and its window for a field.
#include "gui/controls/YKeyboardControl.h"

#include "gui/controls/YButton.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YMultiLineEdit.h"
#include "support/YEditTestKit.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Searches depth first and tests the root before its children, so of several controls with the
// same name the first in that order wins. Null means that no control in the whole tree has the
// name.
YControl* FindNamed(YControl* root, const YString& wanted)
{
    if (root->GetName() == wanted)
        return root;
    for (YControl* child : root->children)
        if (YControl* found = FindNamed(child, wanted))
            return found;
    return nullptr;
}

// Fires the key's click event directly instead of sending mouse input, so the tests can read the
// edit's text right after the call. A missing key fails the test but ends only this helper, not
// the calling test.
void Click(YControl* root, const char* name)
{
    auto* key = dynamic_cast<YButton*>(FindNamed(root, YString::BorrowStatic(name)));
    ASSERT_NE(key, nullptr) << name;
    key->onClick.FireNow(YOnClickParams{nullptr, key, 0, 0});
}

} // namespace

TEST_F(YEditTest, AutomaticCapitalsStartEverySentence)
{
    YEdit* edit = Make("");
    YKeyboardControl* keyboard = edit->CreateKeyboard(window);
    // The start of the text makes "H" a capital and "I" then stays small. The period followed by a
    // space makes "O" a capital again, while the space after "Ok" has no period before it and
    // leaves "y" small.
    for (const char* key : {"H", "I", ".", "Spacebar", "O", "K", "Spacebar", "Y"})
        Click(keyboard, key);
    EXPECT_EQ(Text(edit), "Hi. Ok y");
    // Caps lock makes every letter a capital, "Disabled" none.
    auto* lock = dynamic_cast<YCheckBox*>(FindNamed(keyboard, YString("CapsLock")));
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->GetContent().GetText(), YString(" Caps Lock ")) << "the mode shows its name";
    keyboard->capsModeGroup.Select(lock);
    // Emptied so that the keys start a sentence again. In the last mode this matters most: "ab"
    // shows that even the first letter is no longer raised.
    edit->SetText(YString());
    for (const char* key : {"A", "B"})
        Click(keyboard, key);
    EXPECT_EQ(Text(edit), "AB");
    keyboard->capsModeGroup.Select(dynamic_cast<YCheckBox*>(FindNamed(keyboard, YString("NoCapsLock"))));
    edit->SetText(YString());
    for (const char* key : {"A", "B"})
        Click(keyboard, key);
    EXPECT_EQ(Text(edit), "ab");
}

TEST_F(YEditTest, TheFilterChoosesTheKeyBlocksAndDisablesRefusedKeys)
{
    YEdit* edit = Make("");
    // Set before the keyboard is created, because the filter decides which blocks are built.
    edit->SetCharFilter(&YCharFilter::IntegerFilter::Instance);
    YKeyboardControl* keyboard = edit->CreateKeyboard(window);
    EXPECT_EQ(FindNamed(keyboard, YString("Letters")), nullptr);
    EXPECT_EQ(FindNamed(keyboard, YString("SpecChar")), nullptr);
    ASSERT_NE(FindNamed(keyboard, YString("Numbers")), nullptr);
    EXPECT_EQ(FindNamed(keyboard, YString("Numbers"))->minimalClientWidth, 150);
    // A refused key inside a block that is built stays in its place and is only disabled: the
    // integer filter refuses "." and takes "7".
    EXPECT_FALSE(FindNamed(keyboard, YString("."))->enabled);
    EXPECT_TRUE(FindNamed(keyboard, YString("7"))->enabled);
    // Keys show what they type.
    for (const char* name : {"7", "BackSpace"}) {
        auto* key = dynamic_cast<YButton*>(FindNamed(keyboard, YString::FromAnsiOrEmpty(name)));
        ASSERT_NE(key, nullptr) << name;
        EXPECT_EQ(key->GetContent().GetText(), key->caption) << name;
        EXPECT_FALSE(key->GetContent().GetText().IsEmpty()) << name;
    }
    EXPECT_NE(FindNamed(keyboard, YString("BackSpace")), nullptr);
    EXPECT_NE(FindNamed(keyboard, YString("Delete")), nullptr);
    // A single-line field gets neither key; the keyboard of a multi-line edit has both.
    EXPECT_EQ(FindNamed(keyboard, YString("Tab")), nullptr);
    EXPECT_EQ(FindNamed(keyboard, YString("Enter")), nullptr);
    EXPECT_EQ(keyboard->enterIcon.GetWidth(), 24);
    EXPECT_EQ(keyboard->backspaceIcon.GetHeight(), 5);
    EXPECT_EQ(edit->keyIcon.GetWidth(), 0) << "no key button, no icon";
    // Every character filter gets the sign block.
    YEdit* all = Make("");
    YKeyboardControl* full = all->CreateKeyboard(window);
    EXPECT_NE(FindNamed(full, YString("Letters")), nullptr);
    EXPECT_NE(FindNamed(full, YString("SpecChar")), nullptr);
}

TEST_F(YEditTest, AMultiLineKeyboardTypesTabsAndLineFeedsAndEditsLikeKeys)
{
    auto* edit = Make<YMultiLineEdit>("ab", 120, 40);
    // The cursor goes behind "ab", so the tab and the line feed are appended. Each BackSpace then
    // removes one of them, and Delete at position 0 removes the "a" and leaves "b".
    edit->SetCursorPos(2);
    YKeyboardControl* keyboard = edit->CreateKeyboard(window);
    Click(keyboard, "Tab");
    Click(keyboard, "Enter");
    EXPECT_EQ(Text(edit), "ab\t\n");
    Click(keyboard, "BackSpace");
    Click(keyboard, "BackSpace");
    EXPECT_EQ(Text(edit), "ab");
    edit->SetCursorPos(0);
    Click(keyboard, "Delete");
    EXPECT_EQ(Text(edit), "b");
}

TEST_F(YEditTest, TheKeyButtonsKeyboardWindowHandsTheEditedTextBackWithOneChange)
{
    // The final true gives the field its key button, and with it the key icon that a field without
    // the button lacks.
    auto* edit = Place(new YEdit(window, YString("field"), YString("old"), true), 120, 20);
    ASSERT_NE(edit->keyButton, nullptr);
    EXPECT_EQ(edit->keyIcon.GetWidth(), 19);
    EXPECT_EQ(edit->keyIcon.GetHeight(), 11);
    // The window is placed during the click, so the narrow work area must be set before it and can
    // be reset directly after.
    Win32Testing::SetWorkArea(RECT{0, 0, 300, 1000});
    edit->keyButton->onClick.FireNow(YOnClickParams{nullptr, edit->keyButton, 0, 0});
    Win32Testing::ResetWorkArea();
    ASSERT_NE(edit->keyboardWindow, nullptr);
    // Centred on the field, then moved into the work area.
    YRectangle placed;
    gui.windowSystem->GetWindowRect(edit->keyboardWindow, placed);
    EXPECT_GE(placed.left, 0);
    // A window wider than the work area cannot fit, so then only its left edge is checked. The
    // columns run from 0 to 299, hence the limit of 299 for the right edge.
    if (placed.right - placed.left < 300) {
        EXPECT_LE(placed.right, 299);
    }
    EXPECT_EQ(placed.top, 110) << "at the field's top";
    ASSERT_NE(edit->keyboardEdit, nullptr);
    EXPECT_EQ(edit->keyboardWindow->caption, YString("Keyboard"));
    EXPECT_EQ(Text(edit->keyboardEdit), "old");
    // Behind the three characters of "old", so the key appends; in the middle of a sentence it
    // types a small "s".
    edit->keyboardEdit->SetCursorPos(3);
    Click(edit->keyboardWindow, "S");
    // The result is dropped: the call takes the changes up to here out of the count, so the last
    // check sees only what closing the window causes.
    Changes();
    // The field receives the edited text at this point, as a single change however many keys were
    // pressed.
    edit->keyboardWindow->Close(0);
    EXPECT_EQ(Text(edit), "olds");
    EXPECT_EQ(edit->GetStdFontIndex(), 0) << "the field keeps its own font";
    EXPECT_EQ(Changes(), 1);
}
