// The lines of multi-line fields, moving through them, and the fields' XML and state.
#include "core/YXmlItem.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YComboEdit.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YMultiLineEdit.h"
#include "gui/controls/YScrollBar.h"
#include "gui/controls/YStatics.h"
#include "gui/core/xml/YXmlLoader.h"
#include "support/YEditTestKit.h"
#include "support/YXmlText.h"

#include <gtest/gtest.h>

#include <mutex>

namespace {

using Strings = std::vector<std::string>;
// These values are the Windows virtual-key codes of the keys.
constexpr int32_t Up = 38, Down = 40, PageDown = 34, End = 35, Home = 36;

// The dropped break characters and the lines give back the whole text.
std::string Rejoin(const YEdit* edit)
{
    std::string joined;
    for (size_t i = 0; i < edit->lines.size(); ++i) {
        const YEdit::Line& line = edit->lines[i];
        joined += edit->text.Mid(line.start, line.length).ToStdString();
        const int32_t next = i + 1 < edit->lines.size() ? edit->lines[i + 1].start : edit->text.GetLength();
        joined += edit->text.Mid(line.start + line.length, next - line.start - line.length).ToStdString();
    }
    return joined;
}

} // namespace

// 120 pixels wide: 19 characters of 6 fit on a line.
TEST_F(YEditTest, WrappingCutsAWordLongerThanTheLineAndLosesNoCharacter)
{
    struct Case
    {
        const char* text;
        Strings lines;
    };
    // A word longer than a line begins on a line of its own and is cut there, so "ab" stands alone
    // although more characters would fit beside it. The 25 x's split into 19 and 6, and " cd"
    // still fits behind the remaining 6.
    const std::string x25(25, 'x');
    // A final line feed leaves an empty last line, and the empty text still has one line. The long
    // row of a's is cut into 19, 19 and 3.
    const Case cases[] = {
        {"", {""}},
        {"ab cd", {"ab cd"}},
        {"ab\n", {"ab", ""}},
        {"ab\n\ncd", {"ab", "", "cd"}},
        {"one two three four five", {"one two three four", "five"}},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", {"aaaaaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaaaaa", "aaa"}},
    };
    for (const Case& c : cases) {
        auto* edit = Make<YMultiLineEdit>(c.text, 120, 60);
        EXPECT_EQ(Lines(edit), c.lines) << c.text;
        EXPECT_EQ(Rejoin(edit), c.text);
        delete edit;
    }
    const std::string text = "ab " + x25 + " cd";
    auto* edit = Make<YMultiLineEdit>(text.c_str(), 120, 60);
    EXPECT_EQ(Lines(edit), (Strings{"ab", std::string(19, 'x'), "xxxxxx cd"}));
    EXPECT_EQ(Rejoin(edit), text);
}

TEST_F(YEditTest, WithoutWrappingLinesEndOnlyAtLineFeedsAndTheWidestIsKept)
{
    auto* edit = Make<YMultiLineEdit>("ab\ncdef\n", 60, 60);
    // Changing the option splits the existing text anew, so the lines can be read right after it.
    edit->SetOption(YEdit::WrapLines, false);
    EXPECT_EQ(Lines(edit), (Strings{"ab", "cdef", ""}));
    // "cdef" is four characters of 6 pixels.
    EXPECT_EQ(edit->widestLine, 24);
    // The bars show although 24 pixels of text fit into a width of 60, so their visibility does
    // not depend on an overflow.
    EXPECT_TRUE(edit->horizontalScrollBar->visible);
    EXPECT_TRUE(edit->verticalScrollBar->visible);
    // A single-line field has one line and no bars.
    YEdit* single = Make("ab\ncd");
    // The line feed stays in the text of a single-line field but starts no new line.
    EXPECT_EQ(single->lines.size(), 1u);
    EXPECT_FALSE(single->verticalScrollBar->visible);
    EXPECT_FALSE(single->horizontalScrollBar->visible);
}

TEST_F(YEditTest, UpDownAndPageKeysKeepThePixelColumnAndStopAtTheEnds)
{
    // Lines "abcd", "ef", "ghijk", visible two at a time (20 pixels high).
    auto* edit = Make<YMultiLineEdit>("abcd\nef\nghijk", 120, 20);
    EXPECT_EQ(edit->visibleLines, 2);
    // The lines start at 0, 5 and 8, and the text is 13 long. Position 3 is 18 pixels in, beyond
    // the end of "ef", so Down stops at 7.
    edit->SetCursorPos(3);
    Press(edit, Down);
    EXPECT_EQ(edit->caret, 7) << "the end of the shorter line";
    Press(edit, Down);
    // The column is taken anew from where the caret stands, now 2 and no longer 3: 8 + 2 = 10.
    EXPECT_EQ(edit->caret, 10);
    EXPECT_EQ(edit->firstVisibleLine, 1) << "the caret is kept in view";
    Press(edit, Down);
    EXPECT_EQ(edit->caret, 10) << "nothing on the last line";
    Press(edit, Home);
    EXPECT_EQ(edit->caret, 8);
    Press(edit, End);
    EXPECT_EQ(edit->caret, 13);
    // From 13, column 5, the first Up is cut to the end of "ef" at 7, and the second goes on from
    // column 2.
    Press(edit, Up);
    Press(edit, Up);
    EXPECT_EQ(edit->caret, 2) << "the column of the end of \"ef\"";
    EXPECT_EQ(edit->firstVisibleLine, 0);
    Press(edit, Up);
    EXPECT_EQ(edit->caret, 2);
    Press(edit, PageDown);
    EXPECT_EQ(edit->caret, 10);
    // A single-line field passes Up and Down on.
    YEdit* single = Make("abc");
    single->SetCursorPos(1);
    Key(single, Down);
    EXPECT_EQ(single->caret, 1);
}

TEST_F(YEditTest, EditElementsReadTheirAttributes)
{
    static std::once_flag registered;
    // The registration is made through a static function and outlives the test, so the flag keeps
    // a repeated run in the same process from adding it again. It has to come before LoadFromXml,
    // which needs the creators for the elements.
    std::call_once(registered, [] { YControl::YXmlLoader::AddLayerRegistration(&YRegisterControlCreators); });
    // The line break is written as &#10; because XML turns a literal one inside an attribute into
    // a space.
    const std::string xml = "<panel>"
                            "<edit text=\"hello\" maxlength=\"4\" cursorpos=\"2\" showchar=\"*\" readonly=\"1\" "
                            "filter=\"INT\" selectionstart=\"1\" selectionend=\"3\"/>"
                            "<multilineedit text=\"a&#10;b\" wraplines=\"0\"/>"
                            "<comboedit text=\"x\"><items><item text=\"one\"/><item text=\"two\"/>"
                            "<item text=\"three\"/></items></comboedit>"
                            "</panel>";
    YXmlItem item;
    ASSERT_TRUE(YLoadXmlText(item, xml));
    YPanel root(nullptr, YString("root"), false);
    root.LoadFromXml(&item);
    // The test ends here on a wrong count, before the children are indexed below.
    ASSERT_EQ(root.children.GetCount(), 3);
    auto* edit = dynamic_cast<YEdit*>(root.children[0]);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(Text(edit), "hello") << "the maximum length limits typing, not the given text";
    EXPECT_EQ(edit->caret, 2);
    EXPECT_EQ(edit->showChar, u'*');
    EXPECT_TRUE(edit->HasOption(YEdit::ReadOnly));
    EXPECT_FALSE(edit->keyButton->visible);
    // The name is resolved to the shared filter instance, so the address can be compared. The
    // filter does not touch the given text either: "hello" has no digit and stays.
    EXPECT_EQ(edit->charFilter, &YCharFilter::IntegerFilter::Instance);
    // The selection attributes leave the caret at 2, where cursorpos put it.
    EXPECT_EQ(edit->selectionAnchor, 1);
    EXPECT_EQ(edit->selectionEnd, 3);
    auto* multi = dynamic_cast<YMultiLineEdit*>(root.children[1]);
    ASSERT_NE(multi, nullptr);
    EXPECT_TRUE(multi->HasOption(YEdit::MultiLine));
    EXPECT_FALSE(multi->HasOption(YEdit::WrapLines));
    EXPECT_NE(multi->keyButton, nullptr);
    auto* combo = dynamic_cast<YComboEdit*>(root.children[2]);
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->GetItems().GetCount(), 3);
    EXPECT_EQ(combo->GetItems()[0], YString("one"));
    EXPECT_EQ(combo->GetItems()[2], YString("three"));
    EXPECT_EQ(Text(combo), "x");
    // Another element without "items" empties the list.
    YXmlItem bare;
    combo->LoadFromXml(&bare);
    EXPECT_EQ(combo->GetItems().GetCount(), 0);
}

TEST_F(YEditTest, TheStateKeepsTheTextAndKeepsTheCaretInsideIt)
{
    YEdit* edit = Make("longer text");
    edit->SetCursorPos(11);
    YXmlItem state;
    EXPECT_TRUE(edit->SaveState(&state));
    EXPECT_EQ(state.GetAttribute(YString("text")), YString("longer text"));
    // The saved text is shortened from 11 to 3 characters while the caret still stands at 11, so
    // loading has to pull it back to 3.
    state.SetAttribute(YString("text"), YString("abc"));
    edit->LoadState(&state);
    EXPECT_EQ(Text(edit), "abc");
    EXPECT_EQ(edit->caret, 3);
}

TEST_F(YEditTest, AComboTakesAChosenEntryWithoutAChangeAndIgnoresADismissal)
{
    auto* combo = Place(new YComboEdit(window, YString("combo"), YString("start")), 120, 20);
    YStringList texts;
    texts.Add(YString("alpha"));
    texts.Add(YString("beta"));
    combo->SetItems(texts);
    // An index of -1 means the list closed without a choice; other values index the items, so 1 is
    // "beta".
    combo->OnDropDownClosed(-1);
    EXPECT_EQ(Text(combo), "start");
    combo->OnDropDownClosed(1);
    EXPECT_EQ(Text(combo), "beta");
    EXPECT_EQ(Changes(), 0);
    // Up and Down open the list instead of moving the caret.
    combo->SetCursorPos(2);
    EXPECT_TRUE(Key(combo, Down));
    // The release is consumed as well as the press, so neither half of the key stroke is passed
    // on.
    EXPECT_TRUE(Key(combo, Down, 0, YSystemEvent::KeyUp));
    EXPECT_EQ(combo->caret, 2);
    EXPECT_EQ(combo->menuButton->GetName(), YString("Menu"));
    EXPECT_NE(combo->keyButton, nullptr);
}
