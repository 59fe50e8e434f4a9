/*
 * An editable text field of one or many lines, with caret, selection, clipboard, context menu and
 * an on-screen keyboard that edits a copy. The caret counts gaps between characters, from 0 to the
 * text's length; a selection runs from an anchor to an end, and an end of -1 means there is none.
 * Scrolling, hit tests and painting read the line table, so RebuildLines has to follow a change of
 * the text. What is drawn comes from GetDisplayText, which is as long as the text, so positions
 * fit both. Edits by the user finish with NotifyChange, while setters such as SetText only
 * repaint.
 */
#include "gui/controls/YEdit.h"

#include "core/YAccentTable.h"
#include "core/YTranslate.h"
#include "core/YXmlItem.h"
#include "graphics/YColorOp.h"
#include "graphics/YDrawer.h"
#include "graphics/YFont.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YKeyIcons.h"
#include "gui/controls/YKeyboardControl.h"
#include "gui/controls/YMessageBox.h"
#include "gui/controls/YScrollBar.h"
#include "gui/core/control/YHelp.h"
#include "gui/core/layout/YLayouts.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/core/xml/YXmlAttributeReader.h"
#include "gui/lists/YMenu.h"
#include "system/YClipboard.h"

#include <algorithm>

namespace {

constexpr int32_t CursorIBeam = 3;
constexpr int32_t FlagsMultiLine = 0x10;
constexpr int32_t FlagsSingleLine = 0x18;
constexpr int32_t FlagCentred = 0x01;

// These virtual keys have the codes of the capital letters and digits. The key handlers claim
// them, while the text itself arrives with the Character event.
bool IsLetterOrDigitKey(int32_t key)
{
    return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
}

// The accent is folded away before the test, so an accented Latin letter does not end a word.
bool IsWordChar(char16_t c)
{
    const char16_t folded = YFoldAccent(c);
    return (folded >= u'a' && folded <= u'z') || (folded >= u'A' && folded <= u'Z') ||
           (folded >= u'0' && folded <= u'9');
}

const YString ShowCharKey = YString("showchar");
const YString TextKey = YString("text");

} // namespace

// The order must match the Entry constants: ShowContextMenu gives each item its index here as its
// value, and that number comes back as the chosen entry.
const YEdit::ContextEntryLook YEdit::ContextEntryLooks[ContextEntryCount] = {
    {"Copy", 36}, {"Paste", 37}, {"Cut", 5}, {"Clear", 28}};

YEdit::YEdit(YControl* parentControl, const YString& controlName, const YString& initialText, bool withKeyButton)
    : YControl(parentControl, controlName), text(initialText)
{
    // Both scroll bars exist from the start, hidden, in single-line fields too. UpdateScrollBars
    // and the wheel handling use them without a null test; keyButton, in contrast, can be null.
    verticalScrollBar = new YScrollBar(this, YString("VScrollBar"), 0, 0, 0, 0, 1, 1);
    verticalScrollBar->visible = 0;
    verticalScrollBar->onChange.Connect<&YEdit::OnScrollBarChange>(this);
    (new YLayoutRight(this))->AddControl(verticalScrollBar);
    horizontalScrollBar = new YScrollBar(this, YString("HScrollBar"), 1, 0, 0, 0, 1, 1);
    horizontalScrollBar->visible = 0;
    horizontalScrollBar->onChange.Connect<&YEdit::OnScrollBarChange>(this);
    (new YLayoutBottom(this))->AddControl(horizontalScrollBar);
    if (withKeyButton) {
        const YMaskBlock block = YKeyIconBlock();
        YAlphaMask::LoadFromMemory(keyIcon, block.data, block.size);
        keyButton = new YButton(this, YString("Key"), -1);
        keyButton->controlType = TypeNoBackground;
        keyButton->tabStop = 0;
        keyButton->onClick.Connect<&YEdit::OpenKeyboard>(this);
        (new YLayoutRight(this))->AddControl(keyButton);
    }
    controlType = TypeEdit;
    showsHover = 1;
    layoutRatioY = 0;
    ApplyStyleSize();
    minimalClientWidth = 0;
    minimalClientHeight = 0;
    // The table holds at least one line at any time, because caret and hit-test code index it. The
    // first Arrange replaces this provisional entry.
    lines.push_back({0, text.GetLength()});
}

YEdit::~YEdit()
{
    // Both windows may still be open and have handlers that point into this control, so they go
    // before its members do.
    delete keyboardWindow;
    delete contextMenu;
}

// --- Text, caret and selection -------------------------------------------------------------

YString YEdit::GetText() const
{
    auto guard = LockShared();
    return text;
}

// Masks one for one: "abc" with '*' becomes "***", so caret and selection positions stay valid in
// the shown text. A multi-line field shows its text unmasked.
YString YEdit::GetDisplayText() const
{
    auto guard = LockShared();
    if (showChar == 0 || HasOption(MultiLine))
        return text;
    YString shown;
    shown.AppendRepeated(showChar, text.GetLength());
    return shown;
}

// Replaces the whole text without applying maxLength or charFilter; InsertText is where those are
// applied.
void YEdit::SetText(const YString& newText)
{
    auto guard = LockExclusive();
    if (newText == text)
        return;
    text = newText;
    // Setting the caret to itself clamps it to the new text: caret 5 in "hello" becomes 2 in "hi".
    // It has to come before ClearSelection, which puts the anchor at the caret.
    SetCursorPos(caret);
    RebuildLines();
    ClearSelection();
    InvalidateControl();
}

void YEdit::SetCursorPos(int32_t position)
{
    auto guard = LockExclusive();
    position = std::clamp(position, 0, text.GetLength());
    if (position == caret)
        return;
    caret = position;
    InvalidateControl();
}

// Stores the positions as given, in either order and without clamping. GetSelectionRange sorts and
// limits them when they are read.
void YEdit::SetSelection(int32_t anchor, int32_t end)
{
    auto guard = LockExclusive();
    if (anchor == selectionAnchor && end == selectionEnd)
        return;
    selectionAnchor = anchor;
    selectionEnd = end;
    InvalidateControl();
}

// The anchor goes to the caret, so a selection extended later starts from there.
void YEdit::ClearSelection()
{
    SetSelection(caret, -1);
}

void YEdit::ExtendSelectionToCaret()
{
    SetSelection(selectionAnchor, caret);
}

// Gives the selected characters with both ends included: anchor 5 and end 2 give first 2 and last
// 4. When anchor and end are equal, last falls below first and the result is false.
bool YEdit::GetSelectionRange(int32_t& first, int32_t& last) const
{
    auto guard = LockShared();
    if (selectionEnd == -1)
        return false;
    const int32_t length = text.GetLength();
    first = std::clamp(std::min(selectionAnchor, selectionEnd), 0, length);
    last = std::clamp(std::max(selectionAnchor, selectionEnd), 0, length) - 1;
    return last >= first;
}

void YEdit::DeleteSelection()
{
    auto guard = LockExclusive();
    int32_t first = 0, last = -1;
    if (!GetSelectionRange(first, last)) {
        ClearSelection();
        return;
    }
    text.Delete(first, last - first + 1);
    // The caret moves to the gap where the text was before ClearSelection takes it as the anchor.
    // NotifyChange is left to the callers, which often insert something next.
    caret = first;
    ClearSelection();
    RebuildLines();
    InvalidateControl();
}

void YEdit::SetMaxLength(int32_t length)
{
    auto guard = LockExclusive();
    // A negative limit counts as 0. Too long a text loses its end; the selection needs no change
    // here, because GetSelectionRange clamps it.
    maxLength = std::max(0, length);
    if (text.GetLength() <= maxLength)
        return;
    text = text.Mid(0, maxLength);
    caret = std::min(caret, maxLength);
    RebuildLines();
    InvalidateControl();
}

void YEdit::SetCharFilter(const YCharFilter::Interface* filter)
{
    auto guard = LockExclusive();
    // Null means that every character is allowed. charFilter is thus never null after this call
    // and can be used without a test.
    if (filter == nullptr)
        filter = &YCharFilter::AllFilter::Instance;
    if (filter == charFilter)
        return;
    charFilter = filter;
    UpdateLayout();
}

void YEdit::SetShowChar(char16_t character)
{
    auto guard = LockExclusive();
    if (character == showChar)
        return;
    showChar = character;
    InvalidateControl();
}

void YEdit::SetOption(uint8_t bit, bool on)
{
    auto guard = LockExclusive();
    const uint8_t changed = static_cast<uint8_t>(on ? options | bit : options & ~bit);
    if (changed == options)
        return;
    options = changed;
    // The on-screen keyboard's button is hidden while the field is read-only.
    if (bit == ReadOnly && keyButton != nullptr)
        keyButton->SetVisible(!on);
    if (bit == MultiLine || bit == WrapLines) {
        // horizontalScroll counts characters in a single-line field but pixels in a multi-line
        // one, so the old number means nothing after a switch.
        horizontalScroll = 0;
        RebuildLines();
    }
    InvalidateControl();
}

void YEdit::InsertChar(char16_t character)
{
    auto guard = LockExclusive();
    // Deleting first makes the character replace the selection, and leaves the caret where the
    // selection began.
    DeleteSelection();
    text.InsertChar(caret, character);
    ++caret;
    selectionAnchor = caret;
    RebuildLines();
    EnsureCaretVisible();
    InvalidateControl();
    NotifyChange();
}

void YEdit::InsertText(const YString& inserted)
{
    auto guard = LockExclusive();
    // Noted before the deletion, because a removed selection is a change to report even when
    // nothing can be inserted afterwards.
    const bool hadSelection = HasSelection();
    // Comes before the length test, since it makes room: a full field of 10 characters with 3
    // selected can take 3 new ones.
    DeleteSelection();
    if (text.GetLength() < maxLength) {
        YString piece = inserted;
        // A single-line field turns control characters, line breaks among them, into spaces. This
        // happens before the filter, which then judges the spaces.
        if (!HasOption(MultiLine))
            piece.ControlsToSpaces();
        piece.KeepAllowed(*charFilter);
        // Cut to the free room only after filtering, so that rejected characters use up none of
        // it.
        piece = piece.Mid(0, maxLength - text.GetLength());
        if (!piece.IsEmpty()) {
            text.Insert(caret, piece);
            caret += piece.GetLength();
        }
    } else if (!hadSelection) {
        // A full field without a selection has not changed, so there is no notification.
        return;
    }
    selectionAnchor = caret;
    RebuildLines();
    EnsureCaretVisible();
    InvalidateControl();
    NotifyChange();
}

// --- Clipboard and context menu ------------------------------------------------------------

void YEdit::ShowClipboardError(const YString& message)
{
    ShowErrorMessage(YContentRef(message, YContentData::DefaultTextFlags), this);
}

// True only when the text reached the clipboard. Cut depends on this before it deletes anything.
bool YEdit::CopyToClipboard()
{
    YString selected;
    {
        auto guard = LockShared();
        int32_t first = 0, last = -1;
        // A password never goes to the clipboard.
        if (showChar != 0 || !GetSelectionRange(first, last))
            return false;
        // A copy is taken under this method's guard, and the clipboard call then works on the
        // copy.
        selected = text.Mid(first, last - first + 1);
    }
    try {
        YClipboard::SetText(selected);
    } catch (const YException& failure) {
        ShowClipboardError(failure.GetMessage());
        return false;
    }
    return true;
}

void YEdit::PasteFromClipboard()
{
    YString pasted;
    try {
        pasted = YClipboard::GetText();
    } catch (const YException& failure) {
        ShowClipboardError(failure.GetMessage());
        return;
    }
    // Goes through InsertText, so pasted text obeys the filter and the length limit and replaces
    // the selection. After a clipboard error the field is left as it was.
    InsertText(pasted);
}

bool YEdit::IsContextEntryEnabled(int32_t entry) const
{
    auto guard = LockShared();
    const bool editable = !HasOption(ReadOnly);
    const bool clipboard = HasOption(ClipboardAllowed);
    // A drag that returns to its starting point leaves an end equal to the anchor. That is an end
    // other than -1 with nothing selected, so the two are compared as well.
    const bool selection = HasSelection() && selectionAnchor != selectionEnd;
    switch (entry) {
    case EntryCopy:
        return selection && clipboard && showChar == 0;
    case EntryPaste:
        return editable && clipboard;
    case EntryCut:
        return editable && selection && clipboard && showChar == 0;
    case EntryClear:
        return editable && !text.IsEmpty();
    default:
        return false;
    }
}

void YEdit::OnContextMenuChoice(int32_t entry)
{
    // The menu is modeless, so the field may have changed since its items were enabled. The entry
    // is tested again before it acts.
    if (!IsContextEntryEnabled(entry))
        return;
    switch (entry) {
    case EntryCopy:
        CopyToClipboard();
        break;
    case EntryPaste:
        PasteFromClipboard();
        break;
    case EntryCut:
        // Only what reached the clipboard is taken out of the field.
        if (CopyToClipboard()) {
            auto guard = LockExclusive();
            DeleteSelection();
            ClearSelection();
            InvalidateControl();
            NotifyChange();
        }
        break;
    case EntryClear: {
        auto guard = LockExclusive();
        SetText(YString());
        InvalidateControl();
        // SetText does not notify, so the change is reported here.
        NotifyChange();
        break;
    }
    default:
        break;
    }
}

void YEdit::ShowContextMenu()
{
    // The menu held from an earlier click is replaced, so a field has one context menu at most.
    YReplaceHeldMenu(contextMenu, nullptr, YString());
    for (int32_t i = 0; i < ContextEntryCount; ++i) {
        auto* entry = new YMenuItem(YTranslate(YString::BorrowStatic(ContextEntryLooks[i].text)),
                                    ContextEntryLooks[i].icon, i);
        entry->SetFlag(YItemFlags::Enabled, IsContextEntryEnabled(i));
        contextMenu->AddItem(entry);
    }
    contextMenu->onClose.Connect<&YEdit::OnContextMenuClose>(this);
    contextMenu->ShowModeless(this);
}

void YEdit::OnContextMenuClose(YOnNotifyParams*)
{
    if (contextMenu != nullptr && contextMenu->chosenValue >= 0)
        OnContextMenuChoice(contextMenu->chosenValue);
}

// --- Lines and scrolling -------------------------------------------------------------------

int32_t YEdit::LineHeight()
{
    YFont* shown = GetFont();
    // At least 1, because RebuildLines and PositionFromPoint divide by it.
    return shown != nullptr && shown->lineHeight > 0 ? shown->lineHeight : 1;
}

// Callers pass in the content rectangle and use it as it comes back; this version leaves it
// unchanged.
void YEdit::GetTextRect(YRectangle&) {}

// Fills the table with the start and length of each shown line, in rising order of start, which
// LineOfPosition's search needs. Separators belong to no line's length. Afterwards the first
// visible line is brought back into range and the scroll bars are matched to the result.
void YEdit::RebuildLines()
{
    auto guard = LockExclusive();
    lines.clear();
    widestLine = 0;
    if (!HasOption(MultiLine)) {
        lines.push_back({0, text.GetLength()});
        UpdateScrollBars();
        return;
    }
    YRectangle area;
    GetContentRect(area);
    GetTextRect(area);
    const int32_t available = area.right - area.left;
    YFont* shown = GetFont();
    const int32_t length = text.GetLength();
    if (available >= 0) {
        if (HasOption(WrapLines) && shown != nullptr) {
            int32_t position = 0;
            while (position < length) {
                int32_t used = 0;
                // The loop moves on by this count, so it relies on FindLineBreak taking at least
                // one character each time.
                const int32_t count = shown->FindLineBreak(text, available, used, position);
                const char16_t last = text.GetAt(position + count - 1);
                // The line break, or the space at which a line wraps, is left out of the length
                // but still passed over. "ab cd" wrapped after its space becomes {0, 2} and {3,
                // 2}. A space at the very end of the text is kept, so that the caret can stand
                // behind it.
                const bool dropLast = last == u'\n' || (last == u' ' && position + count < length);
                lines.push_back({position, dropLast ? count - 1 : count});
                position += count;
            }
            // After a final line break the caret needs an empty line to stand on.
            if (length > 0 && text.GetAt(length - 1) == u'\n')
                lines.push_back({length, 0});
        } else {
            int32_t start = 0;
            // Runs one step past the last character, so that the end of the text closes a line as
            // a break does: "ab\ncd" gives {0, 2} and {3, 2}, and "a\n" gives {0, 1} and an empty
            // {2, 0}.
            for (int32_t i = 0; i <= length; ++i) {
                if (i < length && text.GetAt(i) != u'\n')
                    continue;
                const Line line{start, i - start};
                lines.push_back(line);
                if (shown != nullptr)
                    widestLine = std::max(widestLine, shown->GetTextWidth(text.Mid(line.start, line.length)));
                start = i + 1;
            }
        }
    }
    // Reached with an empty text in wrapping mode, or when the area has a negative width.
    if (lines.empty())
        lines.push_back({0, length});
    firstVisibleLine = std::clamp(firstVisibleLine, 0, static_cast<int32_t>(lines.size()) - 1);
    // The rectangle includes its bottom row, hence the + 1: rows 0 to 99 at a line height of 20
    // give 5 lines. A row that fits only in part is not counted.
    visibleLines = std::max(1, (area.bottom - area.top + 1) / LineHeight());
    UpdateScrollBars();
}

void YEdit::UpdateScrollBars()
{
    auto guard = LockExclusive();
    if (!HasOption(MultiLine)) {
        if (verticalScrollBar->visible)
            verticalScrollBar->SetVisible(false);
        if (horizontalScrollBar->visible)
            horizontalScrollBar->SetVisible(false);
        return;
    }
    YRectangle area;
    GetContentRect(area);
    GetTextRect(area);
    // Wrapped lines fit the width, so the horizontal bar is shown only without wrapping.
    const bool sideways = !HasOption(WrapLines);
    if ((horizontalScrollBar->visible != 0) != sideways)
        horizontalScrollBar->SetVisible(sideways);
    if (sideways) {
        horizontalScrollBar->SetValues(0, widestLine, horizontalScroll, area.right - area.left + 1, false);
        // The position is read back from the bar, so that field and bar agree if the bar has
        // limited it. The vertical position below is treated the same way.
        horizontalScroll = horizontalScrollBar->position;
    }
    if (!verticalScrollBar->visible)
        verticalScrollBar->SetVisible(true);
    verticalScrollBar->SetValues(0, static_cast<int32_t>(lines.size()) - 1, firstVisibleLine, visibleLines, false);
    firstVisibleLine = verticalScrollBar->position;
}

void YEdit::OnScrollBarChange(YOnNotifyParams*)
{
    auto guard = LockExclusive();
    // Both bars share this handler, so both positions are taken over whichever bar moved.
    firstVisibleLine = verticalScrollBar->position;
    if (!HasOption(WrapLines))
        horizontalScroll = horizontalScrollBar->position;
    InvalidateControl();
}

int32_t YEdit::LineOfPosition(int32_t position) const
{
    // The last line that starts at or before the position.
    auto after = std::upper_bound(lines.begin(), lines.end(), position,
                                  [](int32_t value, const Line& line) { return value < line.start; });
    return after == lines.begin() ? 0 : static_cast<int32_t>(after - lines.begin()) - 1;
}

void YEdit::EnsureCaretVisible()
{
    auto guard = LockExclusive();
    if (!HasOption(MultiLine) || lines.empty())
        return;
    const int32_t line = LineOfPosition(caret);
    if (line < firstVisibleLine)
        firstVisibleLine = line;
    else if (line >= firstVisibleLine + visibleLines)
        firstVisibleLine = line - visibleLines + 1;
    if (!HasOption(WrapLines)) {
        YRectangle area;
        GetContentRect(area);
        GetTextRect(area);
        const int32_t textWidth = area.right - area.left + 1;
        const int32_t column = CaretColumn();
        // Column and scroll are both in pixels here, as this part runs only for multi-line fields.
        if (column < horizontalScroll)
            horizontalScroll = column;
        else if (column >= horizontalScroll + textWidth)
            horizontalScroll = column + 1 - textWidth;
    }
    UpdateScrollBars();
    InvalidateControl();
}

// The caret's distance from the start of its line in pixels, not in characters. Up, Down and the
// page keys pass it to PositionInLine to stay at about the same place across lines of different
// widths.
int32_t YEdit::CaretColumn()
{
    YFont* shown = GetFont();
    if (shown == nullptr || lines.empty())
        return 0;
    const Line& line = lines[LineOfPosition(caret)];
    // The caret can stand beyond the line's length, on a separator left out of it; it then counts
    // as the line's end.
    const int32_t before = std::clamp(caret - line.start, 0, line.length);
    return shown->GetTextWidth(GetDisplayText().Mid(line.start, before));
}

int32_t YEdit::PositionInLine(int32_t lineIndex, int32_t column)
{
    const Line& line = lines[lineIndex];
    YFont* shown = GetFont();
    if (shown == nullptr)
        return line.start;
    int32_t before = 0;
    return line.start + shown->GetCharIndexAtX(GetDisplayText().Mid(line.start, line.length), column, before);
}

int32_t YEdit::PositionFromPoint(int32_t px, int32_t py)
{
    auto guard = LockShared();
    // Points are not resolved in centred text. Returning the caret makes a click leave it where it
    // is.
    if (HasOption(CenterText))
        return caret;
    YFont* shown = GetFont();
    if (shown == nullptr)
        return caret;
    YRectangle area;
    GetContentRect(area);
    GetTextRect(area);
    const YString display = GetDisplayText();
    if (HasOption(MultiLine)) {
        const int32_t rowHeight = LineHeight();
        int32_t line = (rowHeight * firstVisibleLine + py - area.top) / rowHeight;
        line = std::clamp(line, 0, static_cast<int32_t>(lines.size()) - 1);
        return PositionInLine(line, px - area.left + horizontalScroll);
    }
    int32_t offset = px - area.left;
    const int32_t first = std::clamp(horizontalScroll, 0, display.GetLength());
    // A point left of the area, as in a drag to the left, walks back over the characters scrolled
    // out. With 8-pixel characters, scroll 5 and offset -10, two steps back lead to index 3.
    if (offset < 0) {
        int32_t index = first;
        while (offset < 0 && index > 0) {
            --index;
            offset += shown->GetCharWidth(display.GetAt(index));
        }
        // The result is -1 when the point lies before the first character. SetCursorPos clamps it
        // to 0.
        return offset < 0 ? index - 1 : index;
    }
    int32_t before = 0;
    return shown->GetCharIndexAtX(display, offset, before, first);
}

// --- Input ---------------------------------------------------------------------------------

void YEdit::MoveCaret(int32_t position, bool extend)
{
    // A new selection starts where the caret was.
    if (extend && !HasSelection())
        selectionAnchor = caret;
    // Callers may pass a position out of range: Left at the start passes -1, which is clamped to
    // 0. The caret has to move before the selection is set, since both branches below read it.
    SetCursorPos(position);
    if (extend)
        ExtendSelectionToCaret();
    else
        ClearSelection();
    EnsureCaretVisible();
}

// The common end of Backspace and Delete. These keys can change the text directly and leave the
// line table outdated, so it is rebuilt before EnsureCaretVisible reads it.
void YEdit::FinishDeletion()
{
    ClearSelection();
    RebuildLines();
    EnsureCaretVisible();
    InvalidateControl();
    NotifyChange();
}

// Widens both ways from the position as long as there are word characters: position 5 in "foo bar"
// selects 4 to 7, with the caret at 7. Away from any word both ends stay put and nothing is
// selected.
void YEdit::SelectWordAt(int32_t position)
{
    int32_t first = position, last = position;
    while (first > 0 && IsWordChar(text.GetAt(first - 1)))
        --first;
    while (last < text.GetLength() && IsWordChar(text.GetAt(last)))
        ++last;
    SetCursorPos(last);
    SetSelection(first, last);
    EnsureCaretVisible();
    InvalidateControl();
}

// True means the key was used; false lets OnEvent hand it to the base class. Some keys that do
// nothing still return true, so that they do not move the focus out of the field.
bool YEdit::HandleKeyDown(const YSystemEvent& event)
{
    const bool editable = !HasOption(ReadOnly);
    const bool multi = HasOption(MultiLine);
    const bool shift = (event.modifiers & YSystemEvent::Shift) != 0;
    const bool control = (event.modifiers & YSystemEvent::Control) != 0;
    const int32_t lineCount = static_cast<int32_t>(lines.size());
    switch (event.keyCode) {
    case VK_BACK:
        if (!editable)
            return false;
        if (HasSelection()) {
            DeleteSelection();
        } else if (caret > 0) {
            --caret;
            text.Delete(caret, 1);
        }
        FinishDeletion();
        return true;
    case VK_TAB:
        // Plain Tab is passed on and moves the focus; only Ctrl+Tab puts a tab character into the
        // text.
        if (!editable || !control)
            return false;
        InsertChar(u'\t');
        return true;
    case VK_RETURN:
        if (!editable)
            return false;
        if (multi) {
            InsertChar(u'\n');
            return true;
        }
        // A single-line field has no use for a line break, so Enter is offered to the onEnter
        // handlers, and the result of Post decides whether the key counts as used.
        return onEnter.Post(&YGlobalEventProcessor(), YOnNotifyParams{nullptr, this});
    case VK_SPACE:
        // Only claims the key; the space itself is inserted by the Character event.
        return editable;
    case VK_PRIOR:
    case VK_NEXT: {
        if (!multi)
            return editable && IsLetterOrDigitKey(event.keyCode);
        const int32_t line = LineOfPosition(caret);
        const bool up = event.keyCode == VK_PRIOR;
        if ((up && line == 0) || (!up && line == lineCount - 1))
            return true;
        const int32_t target = std::clamp(up ? line - visibleLines : line + visibleLines, 0, lineCount - 1);
        MoveCaret(PositionInLine(target, CaretColumn()), shift);
        return true;
    }
    case VK_END:
    case VK_HOME: {
        int32_t position = event.keyCode == VK_HOME ? 0 : text.GetLength();
        if (multi) {
            const Line& line = lines[LineOfPosition(caret)];
            // End stops behind the last shown character of the line, in front of its separator.
            position = event.keyCode == VK_HOME ? line.start : line.start + line.length;
        }
        MoveCaret(position, shift);
        return true;
    }
    case VK_LEFT:
    case VK_RIGHT: {
        const bool left = event.keyCode == VK_LEFT;
        int32_t first = 0, last = -1;
        // Without Shift an arrow first drops the selection and puts the caret at its near edge:
        // Left before the first selected character, Right behind the last. last is itself
        // selected, hence the + 1.
        if (!shift && GetSelectionRange(first, last)) {
            MoveCaret(left ? first : last + 1, false);
            return true;
        }
        MoveCaret(caret + (left ? -1 : 1), shift);
        return true;
    }
    case VK_UP:
    case VK_DOWN: {
        if (!multi)
            return false;
        const int32_t line = LineOfPosition(caret);
        const bool up = event.keyCode == VK_UP;
        if ((up && line == 0) || (!up && line == lineCount - 1))
            return true;
        MoveCaret(PositionInLine(up ? line - 1 : line + 1, CaretColumn()), shift);
        return true;
    }
    case VK_DELETE:
        if (!editable)
            return false;
        if (HasSelection())
            DeleteSelection();
        else if (caret < text.GetLength())
            text.Delete(caret, 1);
        FinishDeletion();
        return true;
    default:
        break;
    }
    // Selecting everything and copying do not test ReadOnly, so both work in a read-only field;
    // pasting does test it.
    if (control && event.keyCode == 'A') {
        selectionAnchor = 0;
        SetCursorPos(text.GetLength());
        ExtendSelectionToCaret();
        return true;
    }
    if (control && event.keyCode == 'C') {
        if (HasOption(ClipboardAllowed))
            CopyToClipboard();
        // The key is used up even when the clipboard is not allowed, so that it has no other
        // effect further on.
        return true;
    }
    if (control && event.keyCode == 'V') {
        if (!editable)
            return false;
        if (HasOption(ClipboardAllowed))
            PasteFromClipboard();
        return true;
    }
    return editable && IsLetterOrDigitKey(event.keyCode);
}

// Claims the release of keys that the field uses when pressed, so that the base class does not act
// on a release whose press it never saw.
bool YEdit::HandleKeyUp(const YSystemEvent& event)
{
    if (HasOption(ReadOnly))
        return false;
    const bool multi = HasOption(MultiLine);
    const bool control = (event.modifiers & YSystemEvent::Control) != 0;
    switch (event.keyCode) {
    case VK_BACK:
    case VK_SPACE:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_DELETE:
        return true;
    case VK_UP:
    case VK_DOWN:
        return multi;
    case VK_RETURN:
        // In a single-line field the release of Enter is kept only when somebody listens to
        // onEnter.
        return multi || onEnter.GetHandlerCount() > 0;
    default:
        break;
    }
    if (control && (event.keyCode == 'A' || event.keyCode == 'C' || event.keyCode == 'V'))
        return true;
    return IsLetterOrDigitKey(event.keyCode);
}

bool YEdit::OnEvent(YSystemEvent* event)
{
    // Held for the whole event. The methods called below take the lock again, which needs it to be
    // re-entrant.
    auto guard = LockExclusive();
    switch (event->type) {
    // Keys passed on get the common handling (Tab and the arrows move the focus, Escape
    // closes the window).
    case YSystemEvent::KeyDown:
        return HandleKeyDown(*event) || YControl::OnEvent(event);
    case YSystemEvent::KeyUp:
        return HandleKeyUp(*event) || YControl::OnEvent(event);
    case YSystemEvent::Character:
        // Control characters below 32 are dropped here, since tab and line break are inserted from
        // HandleKeyDown. A character that is refused still counts as handled.
        if (!HasOption(ReadOnly) && text.GetLength() < maxLength && event->character >= 32 &&
            charFilter->IsAllowed(event->character))
            InsertChar(event->character);
        return true;
    case YSystemEvent::LeftDown:
        // Without Shift, MoveCaret clears the selection and leaves the anchor at the pressed
        // position; a drag that follows extends from there.
        MoveCaret(PositionFromPoint(event->x - windowX, event->y - windowY),
                  (event->modifiers & YSystemEvent::Shift) != 0);
        // With the mouse captured, the drag goes on outside the field. MouseMove tests the
        // capture, so a button pressed elsewhere selects nothing here.
        CaptureMouse();
        YControl::OnEvent(event);
        return true;
    case YSystemEvent::LeftDoubleClick:
        SetCursorPos(PositionFromPoint(event->x - windowX, event->y - windowY));
        SelectWordAt(caret);
        return true;
    case YSystemEvent::MouseMove:
        if ((event->modifiers & YSystemEvent::LeftButton) != 0 && IsCaptureTarget()) {
            SetCursorPos(PositionFromPoint(event->x - windowX, event->y - windowY));
            if (!HasSelection())
                selectionEnd = selectionAnchor;
            ExtendSelectionToCaret();
            EnsureCaretVisible();
            return true;
        }
        break;
    case YSystemEvent::LeftUp:
        ReleaseMouse();
        break;
    case YSystemEvent::RightDown:
        // The press is only claimed; the context menu opens on the release.
        return true;
    case YSystemEvent::RightUp:
        ShowContextMenu();
        return true;
    case YSystemEvent::Wheel:
        if (HasOption(MultiLine))
            return verticalScrollBar->OnEvent(event);
        return false;
    case YSystemEvent::FocusGained:
        // The caret shows at once on gaining the focus, and OnTimer then toggles it to make it
        // blink.
        caretShown = true;
        InvalidateControl();
        StartTimer(200);
        break;
    case YSystemEvent::FocusLost:
        caretShown = false;
        InvalidateControl();
        StopTimer();
        break;
    default:
        break;
    }
    return YControl::OnEvent(event);
}

int32_t YEdit::GetCursor(int32_t, int32_t, YCursor*&)
{
    return CursorIBeam;
}

void YEdit::OnTimer()
{
    caretShown = !caretShown;
    YRectangle outer;
    GetContentRect(outer);
    InvalidateRect(outer);
    UpdateWindowNow();
}

// --- Size, painting, XML and state ---------------------------------------------------------

void YEdit::GetContentSize(int32_t& contentWidth, int32_t& contentHeight)
{
    (void)contentWidth;
    YFont* shown = GetFont();
    contentHeight = preferredRows * (shown != nullptr ? shown->lineHeight : 0);
}

void YEdit::GetStretchFlags(uint8_t& flags)
{
    // Only a multi-line field stretches in height; a single-line one keeps the height of its rows.
    flags = HasOption(MultiLine) ? StretchX | StretchY : StretchX;
}

void YEdit::Arrange()
{
    YControl::Arrange();
    // Wrapping and the number of visible lines depend on the size, so the table is rebuilt after
    // the base class has arranged the control.
    RebuildLines();
}

void YEdit::PaintContent(YDrawer* drawer)
{
    // Exclusive although this paints, because it may write selectionEnd and horizontalScroll.
    auto guard = LockExclusive();
    YFont* shown = drawer->GetStdFont(-1);
    if (shown == nullptr)
        return;
    YRectangle area;
    GetContentRect(area);
    GetTextRect(area);
    const YRectangle savedClip = drawer->GetClipRectangle();
    // Drawing is limited to the text area within the clip in force. Both ways out below restore
    // the saved clip.
    drawer->SetClipRectangle(YIntersect(savedClip, area));
    YColor colour;
    GetStateColor(colour, 0);
    const YString display = GetDisplayText();
    if (display.IsEmpty()) {
        selectionEnd = -1;
        // An empty field with the focus goes on past this block, so that its caret is still drawn.
        if (!IsFocusControl()) {
            // The hint stands in for an empty field until the field takes the focus.
            if (!cueText.IsEmpty()) {
                YColor hint = colour;
                hint.alpha = static_cast<uint8_t>(hint.alpha / 2);
                drawer->AlignedTextOut(shown, area, cueText, FlagsSingleLine, hint, YColorOp::Alphablend);
            }
            drawer->SetClipRectangle(savedClip);
            return;
        }
    }
    int32_t first = 0, last = -1;
    const bool selected = GetSelectionRange(first, last);
    const int32_t centred = HasOption(CenterText) ? FlagCentred : 0;
    if (HasOption(MultiLine)) {
        const int32_t rowHeight = LineHeight();
        YRectangle row = area;
        row.left -= horizontalScroll;
        row.top = area.top;
        const int32_t lineCount = static_cast<int32_t>(lines.size());
        for (int32_t i = firstVisibleLine; i < lineCount && row.top <= area.bottom; ++i, row.top += rowHeight) {
            const Line& line = lines[i];
            row.bottom = row.top + rowHeight - 1;
            const YString lineText = display.Mid(line.start, line.length);
            drawer->AlignedTextOut(shown, row, lineText, FlagsMultiLine | centred, colour, YColorOp::Alphablend);
            if (selected) {
                // The selection is cut to this line, both ends included. A line it does not touch
                // gets from greater than to and is skipped.
                const int32_t from = std::max(first, line.start), to = std::min(last, line.start + line.length - 1);
                if (from <= to) {
                    const int32_t x0 = row.left + shown->GetTextWidth(lineText.Mid(0, from - line.start));
                    const int32_t w = shown->GetTextWidth(lineText.Mid(from - line.start, to - from + 1));
                    drawer->FillRectangle({x0, row.top, x0 + w - 1, row.bottom}, colour, YColorOp::Invert);
                }
            }
            // Where a cut word goes on, the caret between the two lines belongs to the next.
            const int32_t offset = caret - line.start;
            const bool lastLine = i == lineCount - 1;
            // With lines {0, 2} and {3, 2} and a break between them, caret 2 is drawn at the end
            // of the first line. With {0, 5} and {5, 3}, a word cut in two, caret 5 is drawn only
            // at the start of the second.
            if (caretShown && offset >= 0 && (lastLine || (offset <= line.length && lines[i + 1].start > caret))) {
                const int32_t cx = row.left + shown->GetTextWidth(lineText.Mid(0, offset));
                drawer->MoveTo({cx, row.top});
                drawer->LineTo({cx, row.bottom}, colour, YColorOp::Invert);
            }
        }
    } else {
        // Scroll so that the caret shows; widths are kept as running sums, so that a long
        // text costs one walk.
        const int32_t length = display.GetLength();
        // Here the scroll is an index into the text, the first character shown.
        horizontalScroll = std::clamp(horizontalScroll, 0, length);
        if (caret < horizontalScroll) {
            horizontalScroll = caret;
        } else {
            const int32_t available = area.right - area.left + 1;
            int32_t toCaret = 0;
            for (int32_t i = horizontalScroll; i < caret; ++i)
                toCaret += shown->GetCharWidth(display.GetAt(i));
            // Drops characters on the left until the caret fits. With 8-pixel characters, 40
            // pixels of room and the caret 7 characters along, 56 shrinks to 40 and the text
            // scrolls by 2.
            while (toCaret > available && horizontalScroll < length && horizontalScroll < caret)
                toCaret -= shown->GetCharWidth(display.GetAt(horizontalScroll++));
        }
        const YString visibleText = display.Mid(horizontalScroll, length - horizontalScroll);
        drawer->AlignedTextOut(shown, area, visibleText, FlagsSingleLine | centred, colour, YColorOp::Alphablend);
        if (selected && last >= horizontalScroll) {
            // The part of the selection that is scrolled out on the left is skipped; on the right
            // the inverted box ends at the area's edge.
            const int32_t from = std::max(first, horizontalScroll);
            const int32_t x0 = area.left + shown->GetTextWidth(display.Mid(horizontalScroll, from - horizontalScroll));
            const int32_t w = shown->GetTextWidth(display.Mid(from, last - from + 1));
            drawer->FillRectangle({x0, area.top, std::min(area.right, x0 + w - 1), area.bottom}, colour,
                                  YColorOp::Invert);
        }
        if (caretShown) {
            const int32_t cx =
                area.left + shown->GetTextWidth(display.Mid(horizontalScroll, std::max(0, caret - horizontalScroll)));
            drawer->MoveTo({cx, area.top});
            drawer->LineTo({cx, area.bottom}, colour, YColorOp::Invert);
        }
    }
    drawer->SetClipRectangle(savedClip);
}

void YEdit::LoadFromXml(YXmlItem* item)
{
    YControl::LoadFromXml(item);
    auto guard = LockExclusive();
    const YXmlAttributeReader read(item);
    YString value;
    int32_t number = 0;
    // Order matters in this method: the length limit is set before the text, and the caret and
    // selection after it, because SetText clamps the caret and clears the selection.
    read.Flag("wraplines", [this](bool on) { SetOption(WrapLines, on); });
    read.Flag("readonly", [this](bool on) { SetOption(ReadOnly, on); });
    read.Flag("multiline", [this](bool on) {
        SetOption(MultiLine, on);
        UpdateScrollBars();
    });
    read.Flag("centertext", [this](bool on) { SetOption(CenterText, on); });
    if (read.Int("maxlength", number))
        SetMaxLength(number);
    if (read.Has("text", value))
        SetText(value);
    if (read.Int("cursorpos", number))
        SetCursorPos(number);
    if (read.Has("showchar", value) && !value.IsEmpty())
        SetShowChar(value.GetAt(0));
    // Starts from the present values, so giving only one of the two attributes leaves the other
    // end as it is.
    int32_t anchor = selectionAnchor, end = selectionEnd;
    const bool hasStart = read.Int("selectionstart", anchor);
    const bool hasEnd = read.Int("selectionend", end);
    if (hasStart || hasEnd)
        SetSelection(anchor, end);
    if (read.Has("filter", value)) {
        // The name is compared in lower case, and an unknown one allows every character.
        if (value.ToLower() == YString("int"))
            SetCharFilter(&YCharFilter::IntegerFilter::Instance);
        else if (value.ToLower() == YString("float"))
            SetCharFilter(&YCharFilter::FloatFilter::Instance);
        else
            SetCharFilter(&YCharFilter::AllFilter::Instance);
    }
}

bool YEdit::SaveState(YXmlItem* item)
{
    YControl::SaveState(item);
    auto guard = LockShared();
    item->SetAttribute(TextKey, text);
    return true;
}

void YEdit::LoadState(YXmlItem* item)
{
    YControl::LoadState(item);
    auto guard = LockExclusive();
    // Without the attribute the present text stays.
    text = item->GetAttribute(TextKey, text);
    caret = std::clamp(caret, 0, text.GetLength());
    selectionAnchor = std::clamp(selectionAnchor, 0, text.GetLength());
    // -1 means "no selection" and must survive; clamping it would turn it into a selection that
    // ends at 0.
    if (selectionEnd != -1)
        selectionEnd = std::clamp(selectionEnd, 0, text.GetLength());
    RebuildLines();
    InvalidateControl();
    onClose.Call(YOnNotifyParams{nullptr, this});
}

// Used in both directions: from the field to the copy on the keyboard window, and back when that
// closes. ReadOnly is not copied, and the target's key button is left alone.
void YEdit::CopySettingsTo(YEdit* target)
{
    auto guard = LockShared();
    target->SetText(text);
    target->SetStdFont(GetStdFontIndex());
    auto targetGuard = target->LockExclusive();
    // Clamped to the target's text, which SetText has already replaced above.
    target->caret = std::clamp(caret, 0, target->text.GetLength());
    target->selectionAnchor = selectionAnchor;
    target->selectionEnd = selectionEnd;
    target->maxLength = maxLength;
    target->charFilter = charFilter;
    target->showChar = showChar;
    target->preferredRows = preferredRows;
    const uint8_t lineBits = WrapLines | MultiLine;
    // Only the two line bits are written directly, without the rebuild SetOption would do for
    // each; the single RebuildLines at the end serves both.
    target->options = static_cast<uint8_t>((target->options & ~lineBits) | (options & lineBits));
    target->UpdateScrollBars();
    target->SetOption(CenterText, HasOption(CenterText));
    target->SetOption(ClipboardAllowed, HasOption(ClipboardAllowed));
    target->minimalClientWidth = minimalClientWidth;
    target->minimalClientHeight = minimalClientHeight;
    target->RebuildLines();
    target->InvalidateControl();
}

// --- On-screen keyboard --------------------------------------------------------------------

YKeyboardControl* YEdit::CreateKeyboard(YControl* parentControl)
{
    auto* keyboard = new YKeyboardControl(parentControl, YString("Keyboard"), charFilter, HasOption(MultiLine));
    // The keyboard types straight into this field here, while OpenKeyboard gives it a copy to work
    // on.
    keyboard->edit = this;
    return keyboard;
}

void YEdit::OpenKeyboard(YOnClickParams*)
{
    auto guard = LockExclusive();
    // A keyboard window from an earlier click goes first. Both pointers are cleared, since
    // keyboardEdit points to the field belonging to that window.
    delete keyboardWindow;
    keyboardWindow = nullptr;
    keyboardEdit = nullptr;
    auto* keyboard = new YKeyboardControl(nullptr, YString("Keyboard"), charFilter, HasOption(MultiLine));
    keyboardWindow = keyboard;
    keyboard->field = this;
    // Created without a key button, so the copy cannot open a keyboard of its own.
    auto* inner = new YEdit(keyboard, YString("Edit"), text, false);
    keyboard->edit = inner;
    keyboardEdit = inner;
    CopySettingsTo(inner);
    // Has to follow CopySettingsTo, which sets the copy's font to that of this field.
    inner->SetStdFont(4);
    keyboard->topLayout->AddControl(inner);
    auto* close = new YButton(keyboard, YString("Close"), 2);
    close->tabStop = 0;
    keyboard->bottomLayout->AddControl(close);
    keyboard->InitializeWindow(this, YString("Keyboard"), 0, {0, 0}, {1, 1}, 0);
    keyboard->captionType = 0;
    keyboard->autoSaveState = 0;
    keyboard->moveToScreenCenter = 0;
    keyboard->closeWhenDeactivated = 1;
    // Measured once the field and the Close button are in their layouts, because the placement
    // below uses the minimal sizes.
    keyboard->UpdateMinimalSizes();
    keyboard->autoDetectMinimalSize = 0;
    YVector2DT<int32_t> at;
    GetScreenPosition(at);
    const int32_t w = std::max(keyboard->minimalWidth, keyboard->width);
    const int32_t h = std::max(keyboard->minimalHeight, keyboard->height);
    // Centred below the field's top, then moved (not sized) into the work area.
    const YRectangle placed{at.x + width / 2 - w / 2, at.y, at.x + width / 2 - w / 2 + w - 1, at.y + h - 1};
    // A field at x 100 with width 200 and a window 300 wide give a left edge of 100 + 100 - 150 =
    // 50 and, both edges included, a right edge of 349.
    keyboard->SetWindowBounds(placed);
    keyboard->MoveWindowTo({placed.left, placed.top});
    keyboard->onClose.Connect<&YEdit::OnKeyboardClosed>(this);
    inner->SetFocus();
    keyboard->ShowModeless(this);
}

void YEdit::OnKeyboardClosed(YOnNotifyParams*)
{
    if (keyboardEdit == nullptr)
        return;
    // The keyboard's large font stays with the keyboard.
    const int32_t ownFont = GetStdFontIndex();
    // Takes over text, caret and selection however the window was closed; there is no way to
    // discard what was typed.
    keyboardEdit->CopySettingsTo(this);
    SetStdFont(ownFont);
    NotifyChange();
}

void YEdit::WriteHelp(YXmlItem* item)
{
    auto guard = LockShared();
    YControl::WriteHelp(item);
    YWriteHelpKind(item, "Edit",
                   "Edit control provides standard way to specify any kind of text string. It can have limited length "
                   "or limited set of allowed characters. ",
                   {"<control>Shift+arrows/home/end</control> modifies selection.",
                    "<control>Ctrl+C</control> copies selected text to clipboard.",
                    "<control>Ctrl+V</control> pastes text from clipboard replacing selected text or inserting it into "
                    "current cursor position.",
                    "<control>Ctrl+A</control> selects the whole text.",
                    "<control>Ctrl+Tab</control> inserts a tabulator character. This combination is provided because "
                    "tab key alone moves keyboard focus to the next control."});
}
