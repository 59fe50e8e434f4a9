#pragma once
// The text field: one line or several, with a caret, a selection, keyboard and mouse editing,
// the clipboard, an optional show character (passwords), a character filter and a maximum
// length. Multi-line fields wrap or scroll sideways and carry their own scroll bars. The field
// paints its text itself, in the control's font.
#include "core/YCharClass.h"
#include "graphics/YAlphaMask.h"
#include "gui/core/control/YControl.h"

#include <vector>

class YButton;
class YKeyboardControl;
class YMenu;
class YScrollBar;

class YEdit : public YControl
{
public:
    // Option bits.
    static constexpr uint8_t WrapLines = 0x01;
    static constexpr uint8_t ReadOnly = 0x02;
    static constexpr uint8_t MultiLine = 0x04;
    static constexpr uint8_t CenterText = 0x08;
    static constexpr uint8_t ClipboardAllowed = 0x10;
    static constexpr int32_t TypeEdit = 14;
    // The context menu's entries, by index.
    enum ContextEntry : int32_t
    {
        EntryCopy = 0,
        EntryPaste = 1,
        EntryCut = 2,
        EntryClear = 3,
        ContextEntryCount = 4
    };

    // What the context menu shows for each entry: its text (translated when shown) and its
    // standard icon.
    struct ContextEntryLook
    {
        const char* text;
        int32_t icon;
    };
    static const ContextEntryLook ContextEntryLooks[ContextEntryCount];

    // A visual line: its first character and count, the break character left out.
    struct Line
    {
        int32_t start = 0;
        int32_t length = 0;
    };

    YEdit(YControl* parent, const YString& name, const YString& initialText, bool withKeyButton);
    ~YEdit() override;
    void WriteHelp(YXmlItem* item) override;
    // The "edit" element: empty text, with the key button.
    static YEdit* CreateForXml(YControl* parentControl) { return new YEdit(parentControl, YString(), YString(), true); }

    void LoadFromXml(YXmlItem* item) override;
    void GetContentSize(int32_t& contentWidth, int32_t& contentHeight) override;
    void GetStretchFlags(uint8_t& flags) override;
    void Arrange() override;
    void PaintContent(YDrawer* drawer) override;
    bool OnEvent(YSystemEvent* event) override;
    int32_t GetCursor(int32_t px, int32_t py, YCursor*& custom) override;
    void OnTimer() override;
    bool SaveState(YXmlItem* item) override;
    void LoadState(YXmlItem* item) override;
    // The text rectangle inside the content rectangle; the field's own is the same.
    virtual void GetTextRect(YRectangle& rectangle);

    YString GetText() const;
    // Shown in place of the text while the field is empty and not its window's focus.
    YString cueText;
    // The text, or a single-line field's show character once per character.
    YString GetDisplayText() const;
    // Replaces a different text, keeps the caret inside it, clears the selection; no change
    // is posted.
    void SetText(const YString& newText);
    void SetCursorPos(int32_t position);
    int32_t GetCursorPos() const { return caret; }
    void SetSelection(int32_t anchor, int32_t end);
    void ClearSelection();
    void ExtendSelectionToCaret();
    bool HasSelection() const { return selectionEnd != -1; }
    // Inclusive; false without a selection or when it selects nothing.
    bool GetSelectionRange(int32_t& first, int32_t& last) const;
    void DeleteSelection();
    // Cuts a longer text.
    void SetMaxLength(int32_t length);
    void SetCharFilter(const YCharFilter::Interface* filter);
    void SetShowChar(char16_t character);
    void SetOption(uint8_t bit, bool on);
    bool HasOption(uint8_t bit) const { return (options & bit) != 0; }
    // Neither the filter nor the maximum length: the callers apply them.
    void InsertChar(char16_t character);
    // False when nothing was copied (no selection, a show character, or a clipboard failure,
    // which is shown in an error box).
    bool CopyToClipboard();
    void PasteFromClipboard();
    // Puts a text in at the caret as pasting does: the single-line rule, the filter and the
    // maximum length apply.
    void InsertText(const YString& inserted);
    // The context menu's entries: whether one may run now, and running it (nothing when it
    // may not).
    bool IsContextEntryEnabled(int32_t entry) const;
    void OnContextMenuChoice(int32_t entry);
    // Opens the context menu of ContextEntryLooks at the mouse (the right button's release),
    // each entry enabled by IsContextEntryEnabled and chosen through OnContextMenuChoice.
    void ShowContextMenu();
    void OnContextMenuClose(YOnNotifyParams* params);
    void CopySettingsTo(YEdit* target);

    // On-screen keyboard: one embedded in the parent that types into this field, or a window
    // of its own for this field (the "Key" button).
    YKeyboardControl* CreateKeyboard(YControl* parentControl);
    void OpenKeyboard(YOnClickParams* params);
    void OnKeyboardClosed(YOnNotifyParams* params);

    void RebuildLines();
    void UpdateScrollBars();
    void OnScrollBarChange(YOnNotifyParams* params);
    void EnsureCaretVisible();
    // Control coordinates to a character position.
    int32_t PositionFromPoint(int32_t px, int32_t py);
    // The line that holds the position (the last one for the end).
    int32_t LineOfPosition(int32_t position) const;

    std::vector<Line> lines;
    int32_t caret = 0;
    // Single-line: the first visible character; multi-line: a pixel offset.
    int32_t horizontalScroll = 0;
    int32_t firstVisibleLine = 0;
    int32_t visibleLines = 1;
    int32_t widestLine = 0;
    bool caretShown = false;
    YString text;
    int32_t selectionAnchor = 0;
    int32_t selectionEnd = -1;
    YScrollBar* verticalScrollBar = nullptr;
    YScrollBar* horizontalScrollBar = nullptr;
    int32_t maxLength = 0x7FFFFFFF;
    const YCharFilter::Interface* charFilter = &YCharFilter::AllFilter::Instance;
    char16_t showChar = 0;
    int32_t preferredRows = 1;
    YAlphaMask keyIcon;
    YButton* keyButton = nullptr;
    // Posted when Enter is pressed in a single-line field.
    YEvent<YOnNotifyParams> onEnter;
    YKeyboardControl* keyboardWindow = nullptr;
    // The last context menu, owned.
    YMenu* contextMenu = nullptr;
    YEdit* keyboardEdit = nullptr;
    uint8_t options = WrapLines | ClipboardAllowed;

protected:
    // The common tail of moving the caret by a key or click.
    void MoveCaret(int32_t position, bool extend);
    // After Backspace and Delete.
    void FinishDeletion();
    // The position at the same pixel column in another line.
    int32_t PositionInLine(int32_t line, int32_t column);
    int32_t CaretColumn();
    bool HandleKeyDown(const YSystemEvent& event);
    bool HandleKeyUp(const YSystemEvent& event);
    void SelectWordAt(int32_t position);
    void ShowClipboardError(const YString& message);
    int32_t LineHeight();
};
