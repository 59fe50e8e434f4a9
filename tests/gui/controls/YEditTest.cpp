// The edit field: caret, selection, keys, characters, the mouse, the clipboard, lines and XML.
#include "gui/controls/YEdit.h"

#include "core/YXmlItem.h"
#include "gui/controls/YMessageBox.h"
#include "gui/controls/YMultiLineEdit.h"
#include "gui/controls/YStatics.h"
#include "support/YEditTestKit.h"
#include "support/YModalAnswer.h"
#include "system/YClipboard.h"

#include <gtest/gtest.h>

namespace {

constexpr uint8_t Shift = YSystemEvent::Shift;
constexpr uint8_t Ctrl = YSystemEvent::Control;
constexpr int32_t Backspace = 8, Enter = 13, End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40,
                  Delete = 46;

// Gives the selection as its first and last selected character, both inclusive, while SetSelection
// takes an exclusive end: SetSelection(1, 4) reads back as (1, 3). No selection gives (-1, -1),
// which cannot be a real range.
std::pair<int32_t, int32_t> Selection(const YEdit* edit)
{
    int32_t first = 0, last = -1;
    if (!edit->GetSelectionRange(first, last))
        return {-1, -1};
    return {first, last};
}

} // namespace

TEST_F(YEditTest, ShiftArrowsSelectAndAPlainArrowCollapsesToTheSelectionsEnd)
{
    // Three steps from 2 bring the caret to 5 and select 2 to 4. A plain Left then goes to the
    // start of the selection at 2, not one step back from 5.
    YEdit* edit = Make("abcdefgh");
    edit->SetCursorPos(2);
    for (int i = 0; i < 3; ++i)
        Press(edit, Right, Shift);
    EXPECT_EQ(Selection(edit), std::make_pair(2, 4));
    Press(edit, Left);
    EXPECT_EQ(edit->caret, 2);
    EXPECT_FALSE(edit->HasSelection());

    // Right goes to the other end; Home and End with Shift select to the ends.
    edit->SetSelection(1, 4);
    // The caret lands on the exclusive end of the selection, 4, which becomes the anchor for Shift
    // and Home, so characters 0 to 3 are selected next.
    Press(edit, Right);
    EXPECT_EQ(edit->caret, 4);
    Press(edit, Home, Shift);
    EXPECT_EQ(Selection(edit), std::make_pair(0, 3));
    Press(edit, End);
    EXPECT_EQ(edit->caret, 8);
    Press(edit, Right);
    EXPECT_EQ(edit->caret, 8) << "the caret stays inside the text";
    Press(edit, 'A', Ctrl);
    EXPECT_EQ(Selection(edit), std::make_pair(0, 7));
    // Moving and selecting do not count as changes of the text.
    EXPECT_EQ(Changes(), 0);
}

TEST_F(YEditTest, BackspaceAndDeleteRemoveACharacterOrTheSelectionAndAlwaysNotify)
{
    YEdit* edit = Make("abcdef");
    edit->SetCursorPos(0);
    EXPECT_TRUE(Key(edit, Backspace));
    EXPECT_EQ(Text(edit), "abcdef");
    EXPECT_EQ(Changes(), 1) << "even when nothing was deleted";
    Press(edit, Delete);
    EXPECT_EQ(Text(edit), "bcdef");
    // Backspace takes the character before the caret, 'd' at index 2, and the caret moves back
    // with it.
    edit->SetCursorPos(3);
    Press(edit, Backspace);
    EXPECT_EQ(Text(edit), "bcef");
    EXPECT_EQ(edit->caret, 2);
    // The range 1 to 3 holds "ce"; both characters go with one key, and the caret is left where
    // they began.
    edit->SetSelection(1, 3);
    Press(edit, Delete);
    EXPECT_EQ(Text(edit), "bf");
    EXPECT_EQ(edit->caret, 1);
    // The three deletions since the last call to Changes are counted; the 1 read above is not
    // included.
    EXPECT_EQ(Changes(), 3);
    // A read-only field passes them on.
    edit->SetOption(YEdit::ReadOnly, true);
    // Refusing the key, rather than consuming it without effect, lets something else handle it.
    EXPECT_FALSE(Key(edit, Backspace));
    EXPECT_FALSE(Key(edit, Delete));
    EXPECT_EQ(Text(edit), "bf");
}

TEST_F(YEditTest, TypedCharactersPassTheFilterAndTheMaximumLengthAndReplaceTheSelection)
{
    YEdit* edit = Make("");
    edit->SetCharFilter(&YCharFilter::IntegerFilter::Instance);
    // The letter and the point are dropped one by one and the rest still goes in, so a refused
    // character does not end the typing.
    Type(edit, u"1a2.3");
    EXPECT_EQ(Text(edit), "123");
    edit->SetSelection(0, 2);
    Type(edit, u"9");
    EXPECT_EQ(Text(edit), "93");
    // The caret stands at 1, behind the 9 that replaced "12". The 4 and the 5 go in there and fill
    // the field to four characters, so the 6 is dropped.
    edit->SetMaxLength(4);
    Type(edit, u"456");
    EXPECT_EQ(Text(edit), "9453") << "typing at the maximum length is ignored";
    Type(edit, u"\x01\x1f");
    EXPECT_EQ(Text(edit), "9453") << "control characters are not typed";
    // Three digits, the replacing 9, then 4 and 5 make six; a refused character sends no
    // notification.
    EXPECT_EQ(Changes(), 6);
    // With room for more characters, the read-only option alone has to stop the 7.
    edit->SetMaxLength(10);
    edit->SetOption(YEdit::ReadOnly, true);
    Type(edit, u"7");
    EXPECT_EQ(Text(edit), "9453");
}

TEST_F(YEditTest, LoweringTheMaximumLengthCutsTheText)
{
    YEdit* edit = Make("abcdefgh");
    edit->SetCursorPos(8);
    // The limit is applied to the present text at once, and the caret is pulled from 8 to the new
    // end. The maxlength attribute in the XML test, by contrast, leaves a longer text whole.
    edit->SetMaxLength(3);
    EXPECT_EQ(Text(edit), "abc");
    EXPECT_EQ(edit->caret, 3);
}

TEST_F(YEditTest, EnterReachesTheWindowUnlessTheFieldHasEnterHandlers)
{
    YEdit* edit = Make("x");
    // Without a handler both the press and the release are passed on; once one is connected, both
    // are consumed.
    EXPECT_FALSE(Key(edit, Enter));
    EXPECT_FALSE(Key(edit, Enter, 0, YSystemEvent::KeyUp));
    edit->onEnter.Connect<&YChangeCounter::OnEnter>(&counter);
    EXPECT_TRUE(Key(edit, Enter));
    EXPECT_TRUE(Key(edit, Enter, 0, YSystemEvent::KeyUp));
    // Pending events are run before the count is read. The press and the release together give one
    // call.
    YGlobalEventProcessor().ProcessEvents();
    EXPECT_EQ(counter.enters, 1);
    // In a multi-line field Enter inserts a line feed.
    auto* multi = Make<YMultiLineEdit>("ab", 120, 40);
    multi->SetCursorPos(1);
    EXPECT_TRUE(Key(multi, Enter));
    EXPECT_EQ(Text(multi), "a\nb");
}

TEST_F(YEditTest, ADoubleClickSelectsTheWordUnderTheMouseOnly)
{
    YEdit* edit = Make("well-known fact", 200);
    // Character 7 ('o' of "known") is at x 42..47.
    Mouse(edit, YSystemEvent::LeftDoubleClick, 44, 5);
    // The hyphen ends a word just as a space does, so "well-" stays outside and 5 to 9 is "known".
    EXPECT_EQ(Selection(edit), std::make_pair(5, 9));
    // Accented letters count as letters.
    edit->SetText(YString(u"caf\u00e9 bar"));
    Mouse(edit, YSystemEvent::LeftDoubleClick, 3, 5);
    EXPECT_EQ(Selection(edit), std::make_pair(0, 3));
}

TEST_F(YEditTest, PressingAndDraggingTheMouseMovesTheCaretAndSelects)
{
    YEdit* edit = Make("abcdefgh");
    // Characters are 6 pixels wide: x 13 lies in the third character, giving position 2, and x 31
    // in the sixth, giving 5. The press sets the anchor and the drag moves the other end.
    Mouse(edit, YSystemEvent::LeftDown, 13, 5, YSystemEvent::LeftButton);
    EXPECT_EQ(edit->caret, 2);
    Mouse(edit, YSystemEvent::MouseMove, 31, 5, YSystemEvent::LeftButton);
    EXPECT_EQ(edit->caret, 5);
    EXPECT_EQ(Selection(edit), std::make_pair(2, 4));
    Mouse(edit, YSystemEvent::LeftUp, 31, 5);
    // The anchor is still 2 after the release. Shift and a press at x 7, position 1, turn the
    // selection round to the single character 1.
    Mouse(edit, YSystemEvent::LeftDown, 7, 5, YSystemEvent::LeftButton | Shift);
    EXPECT_EQ(Selection(edit), std::make_pair(1, 1)) << "Shift extends from the anchor";
}

TEST_F(YEditTest, PastingAppliesTheSingleLineRuleTheFilterAndTheMaximumLength)
{
    // One paste into "[]" with the caret between the brackets, so that the expected text also
    // shows where the paste went in. The maximum length counts the brackets too.
    struct Case
    {
        const char16_t* pasted;
        bool multiLine;
        const YCharFilter::Interface* filter;
        int32_t maxLength;
        const char16_t* expected;
    };
    const YCharFilter::Interface* all = &YCharFilter::AllFilter::Instance;
    // In a single-line field tabs and both kinds of line break become a space each, while a
    // multi-line field keeps the tab. With a maximum of 5 the brackets leave room for three
    // characters, so "abcdef" is cut to "abc" instead of being refused.
    const Case cases[] = {
        {u"a\tb", false, all, 100, u"[a b]"},
        {u"a\tb", true, all, 100, u"[a\tb]"},
        {u"1\n2\r3", false, all, 100, u"[1 2 3]"},
        {u"12x34", false, &YCharFilter::IntegerFilter::Instance, 100, u"[1234]"},
        {u"abcdef", false, all, 5, u"[abc]"},
        {u"abcdef", false, all, 2, u"[]"}, // full: nothing goes in
    };
    for (const Case& c : cases) {
        YEdit* edit = Make("[]");
        edit->SetOption(YEdit::MultiLine, c.multiLine);
        edit->SetCharFilter(c.filter);
        // The option, the filter and the limit are all in place before the paste, since they are
        // applied to the text as it goes in.
        edit->SetMaxLength(c.maxLength);
        edit->SetCursorPos(1);
        YClipboard::SetText(YString(c.pasted));
        Press(edit, 'V', Ctrl);
        EXPECT_EQ(edit->GetText(), YString(c.expected));
        delete edit;
    }
}

TEST_F(YEditTest, AnyPastedTextIsTakenWithoutHarm)
{
    // A megabyte of every unit, lone surrogates and control characters included.
    std::u16string junk(1 << 20, u'\0');
    // 7919 is odd, so 65536 steps in a row reach every 16-bit value once, and the loop makes 16
    // such rounds. The value 0 is raised to 1.
    for (size_t i = 0; i < junk.size(); ++i)
        junk[i] = static_cast<char16_t>(std::max<size_t>(1, (i * 7919u) & 0xFFFFu)); // the clipboard ends at 0
    // A high surrogate followed by a letter, and a low one as the last unit, are halves without a
    // partner.
    junk[100] = 0xD800;
    junk[101] = u'a';
    junk.back() = 0xDC00;
    for (const bool multiLine : {false, true}) {
        YEdit* edit = Make("x", 120, 40);
        edit->SetOption(YEdit::MultiLine, multiLine);
        YClipboard::SetText(YString(std::u16string_view(junk)));
        edit->PasteFromClipboard();
        const YString text = edit->GetText();
        // The exact length is left open, as units may be dropped on the way in; more than half of
        // them must arrive.
        EXPECT_GT(text.GetLength(), 1 << 19);
        // 32 is the space, so nothing below it may be left in a single-line field.
        if (!multiLine) {
            for (int32_t i = 0; i < text.GetLength(); ++i)
                ASSERT_GE(text.GetAt(i), 32) << i;
        }
        // The text went in before the "x", which is now the one character behind the caret.
        EXPECT_EQ(edit->caret, text.GetLength() - 1);
        // The limit first cuts the text to 1000. Replacing ten selected characters then leaves
        // 990, and the huge paste may fill just the ten free places.
        edit->SetMaxLength(1000);
        edit->SetSelection(0, 10);
        edit->PasteFromClipboard();
        EXPECT_EQ(edit->GetText().GetLength(), 1000);
        // The caret is switched on by hand so that it is drawn too. The picture is not compared;
        // the painting has to get through such text.
        edit->caretShown = true;
        Paint(edit);
        delete edit;
    }
}

TEST_F(YEditTest, CutCopiesBeforeDeletingAndAPasswordNeverReachesTheClipboard)
{
    YEdit* edit = Make("secret word");
    edit->SetSelection(0, 6);
    // A known clipboard text shows afterwards whether the cut wrote to it.
    YClipboard::SetText(YString("before"));
    edit->OnContextMenuChoice(YEdit::EntryCut);
    EXPECT_EQ(YClipboard::GetText(), YString("secret"));
    EXPECT_EQ(Text(edit), " word");
    EXPECT_EQ(Changes(), 1);

    edit->SetText(YString("hidden"));
    edit->SetShowChar(u'*');
    EXPECT_EQ(edit->GetDisplayText(), YString("******"));
    // The whole text is selected, so a missing selection cannot be what disables copy and cut
    // below.
    edit->SetSelection(0, 6);
    YClipboard::SetText(YString("before"));
    Press(edit, 'C', Ctrl);
    EXPECT_FALSE(edit->IsContextEntryEnabled(YEdit::EntryCopy));
    EXPECT_FALSE(edit->IsContextEntryEnabled(YEdit::EntryCut));
    // The choices are run directly although their entries are disabled. The actions therefore have
    // to refuse on their own and not rely on the menu, and a refused cut must not delete the text
    // either.
    edit->OnContextMenuChoice(YEdit::EntryCopy);
    edit->OnContextMenuChoice(YEdit::EntryCut);
    EXPECT_EQ(YClipboard::GetText(), YString("before"));
    EXPECT_EQ(Text(edit), "hidden");
    // Pasting still works.
    EXPECT_TRUE(edit->IsContextEntryEnabled(YEdit::EntryPaste));
    // The six characters are still selected, so the paste replaces "hidden" as a whole.
    edit->OnContextMenuChoice(YEdit::EntryPaste);
    EXPECT_EQ(Text(edit), "before");
}

TEST_F(YEditTest, TheContextEntriesFollowTheirEnabledRules)
{
    // The state of a field in the first two rows of members, and in the last row which entries it
    // enables.
    struct Case
    {
        const char* text;
        bool selection, readOnly, clipboard;
        bool copy, paste, cut, clear;
    };
    // Copy needs a selection and the clipboard option; cut needs both and a field that is not
    // read-only. Paste needs the clipboard option and a writable field, with or without a
    // selection. Clear needs some text and a writable field, and works without the clipboard, as
    // the fourth case shows.
    const Case cases[] = {
        {"abc", true, false, true, true, true, true, true},   {"abc", false, false, true, false, true, false, true},
        {"abc", true, true, true, true, false, false, false}, {"abc", true, false, false, false, false, false, true},
        {"", false, false, true, false, true, false, false},
    };
    for (const Case& c : cases) {
        YEdit* edit = Make(c.text);
        if (c.selection)
            edit->SetSelection(0, 2);
        edit->SetOption(YEdit::ReadOnly, c.readOnly);
        edit->SetOption(YEdit::ClipboardAllowed, c.clipboard);
        EXPECT_EQ(edit->IsContextEntryEnabled(YEdit::EntryCopy), c.copy) << c.text << c.selection << c.readOnly;
        EXPECT_EQ(edit->IsContextEntryEnabled(YEdit::EntryPaste), c.paste) << c.text << c.selection << c.readOnly;
        EXPECT_EQ(edit->IsContextEntryEnabled(YEdit::EntryCut), c.cut) << c.text << c.selection << c.readOnly;
        EXPECT_EQ(edit->IsContextEntryEnabled(YEdit::EntryClear), c.clear) << c.text << c.selection << c.readOnly;
        delete edit;
    }
    YEdit* edit = Make("abc");
    // Clear removes the whole text though nothing is selected, and notifies once.
    edit->OnContextMenuChoice(YEdit::EntryClear);
    EXPECT_EQ(Text(edit), "");
    EXPECT_EQ(Changes(), 1);
}

TEST_F(YEditTest, AClipboardFailureShowsAnErrorBoxAndLeavesTheText)
{
    YEdit* edit = Make("abc");
    edit->SetSelection(0, 3);
    std::vector<std::string> captions;
    // Notes the caption of the box and closes it with Return. A null box is noted as an empty
    // caption, so it shows up as a difference in the list at the end.
    const YModalAnswer::Step close = [&](YControl* box) {
        captions.push_back(box != nullptr ? box->caption.ToStdString() : "");
        YModalAnswer::Key(VK_RETURN);
    };
    // The answers are set up before the failing calls, because a modal box holds its caller until
    // it is closed.
    YModalAnswer answer({close, close, close});
    Win32Testing::SetClipboardHeldElsewhere(true);
    EXPECT_FALSE(edit->CopyToClipboard());
    edit->PasteFromClipboard();
    // The cut stops when its copy fails. Deleting anyway would lose the text, as it is not on the
    // clipboard.
    edit->OnContextMenuChoice(YEdit::EntryCut);
    // Released before the checks, so that the held clipboard does not reach into later tests.
    Win32Testing::SetClipboardHeldElsewhere(false);
    EXPECT_EQ(Text(edit), "abc");
    EXPECT_EQ(Changes(), 0);
    // Copy, paste and the cut's copy.
    EXPECT_EQ(captions, (std::vector<std::string>{"Error", "Error", "Error"}));
}

TEST_F(YEditTest, ASingleLineFieldPaintsItsTextInvertsTheSelectionAndDrawsTheCaret)
{
    YEdit* edit = Make("ab", 24, 10);
    gui.style->SetColour(edit, 0xFF000000u);
    edit->SetCursorPos(2);
    edit->SetSelection(1, 2);
    edit->caretShown = true;
    const std::string rows = Paint(edit);
    // "a" black, "b" selected (inverted to white, the blank rows below it to black), the
    // caret after it.
    EXPECT_EQ(rows, "######......#...........\n"
                    "######......#...........\n"
                    "######......#...........\n"
                    "######......#...........\n"
                    "######......#...........\n"
                    "######......#...........\n"
                    "######......#...........\n"
                    "######......#...........\n"
                    "......#######...........\n"
                    "......#######...........\n");
}

TEST_F(YEditTest, AWrappedFieldPaintsItsLinesAndTheCaretOnceWhereAWordWasCut)
{
    // Four characters fit on a line: "aaaa" and "a"; the caret after the fourth is drawn at
    // the start of the second line only.
    auto* edit = Make<YMultiLineEdit>("aaaaa", 25, 20);
    ASSERT_EQ(Lines(edit), (std::vector<std::string>{"aaaa", "a"}));
    gui.style->SetColour(edit, 0xFF000000u);
    // Position 4 is both the end of the first line and the start of the second, so a caret drawn
    // for each line would appear twice.
    edit->SetCursorPos(4);
    edit->caretShown = true;
    // With 2, every second pixel row is printed, so the 20 rows of the field give 10.
    const std::string rows = Paint(edit, 2);
    // The caret inverts what lies under it: column 0 of the second line turns white across the "a"
    // and black in the blank row below. Column 24 behind the first line stays empty, so no caret
    // was drawn there.
    EXPECT_EQ(rows, "########################.\n"
                    "########################.\n"
                    "########################.\n"
                    "########################.\n"
                    ".........................\n"
                    ".#####...................\n"
                    ".#####...................\n"
                    ".#####...................\n"
                    ".#####...................\n"
                    "#........................\n");
}

TEST_F(YEditTest, ASingleLineFieldScrollsToTheCaretAndHitsTestFromTheFirstVisibleCharacter)
{
    // 10 characters of 6 fit into 60 pixels.
    YEdit* edit = Make("abcdefghijklmnopqrst", 60, 10);
    edit->SetCursorPos(20);
    // The scroll position is read after painting. From character 10 to the caret at 20 there are
    // 10 * 6 = 60 pixels, the full width.
    Paint(edit);
    EXPECT_EQ(edit->horizontalScroll, 10) << "the text up to the caret just fits";
    EXPECT_EQ(edit->PositionFromPoint(0, 5), 10);
    // Character 9 would cover x -6 to -1, so -7 falls into character 8.
    EXPECT_EQ(edit->PositionFromPoint(-7, 5), 8) << "left of the field walks back over 9 and 8";
    edit->SetCursorPos(3);
    Paint(edit);
    // A caret left of the visible part becomes the first visible position, so the field scrolls
    // back no further than 3.
    EXPECT_EQ(edit->horizontalScroll, 3);
}

TEST_F(YEditTest, TheCaretBlinksOnlyWhileTheFieldHasTheFocus)
{
    YEdit* edit = Make("abc");
    YSystemEvent focus;
    focus.type = YSystemEvent::FocusGained;
    // Gaining the focus shows the caret at once, without waiting for the first tick of the timer.
    edit->OnEvent(&focus);
    EXPECT_TRUE(edit->caretShown);
    EXPECT_TRUE(edit->timerRunning);
    // The ticks are called directly, so the test does not depend on real time.
    edit->OnTimer();
    EXPECT_FALSE(edit->caretShown);
    edit->OnTimer();
    EXPECT_TRUE(edit->caretShown);
    // The focus is lost while the caret is shown, so it must be hidden here and not merely left as
    // the last tick had it.
    focus.type = YSystemEvent::FocusLost;
    edit->OnEvent(&focus);
    EXPECT_FALSE(edit->caretShown);
    EXPECT_FALSE(edit->timerRunning);
}
