#pragma once
// What the file list and the directory tree share for their buttons: the prompts and
// questions they put to the user, the folders they never delete, and their button rows.
#include "core/YString.h"
#include "gui/core/control/YControl.h"

class YButton;
class YLayout;

namespace YFileActions {

// The user's answers. The texts are markup: names in them are escaped by the caller.
struct Prompts
{
    // True with the edited text when the prompt was confirmed.
    bool (*editText)(const YString& prompt, YString& text, YControl* owner) = nullptr;
    // True for "Yes".
    bool (*question)(const YString& text, YControl* owner) = nullptr;
    void (*error)(const YString& text, YControl* owner) = nullptr;
};
// The prompts in force: by default the text prompt and the message boxes of the controls.
const Prompts& GetPrompts();
// Installs other prompts (null members keep the defaults); answers those replaced.
Prompts SetPrompts(const Prompts& prompts);

bool EditText(const YString& prompt, YString& text, YControl* owner);
bool Ask(const YString& text, YControl* owner);
void ShowError(const YString& text, YControl* owner);

// The pattern translated and filled with the name, escaped for markup.
YString FillEscaped(const char* pattern, const YString& name);

// A typed name of one entry of a folder: a name holding a path separator ("/" or "\\"), or
// "." or "..", would reach another folder, so it is refused with a message (false).
bool CheckEntryName(const YString& name, YControl* owner);

// Folders that a delete must never reach: none, a drive or the file system's root, the
// user's home folder and every folder that holds it.
bool IsProtectedFolder(const YString& path);

// A button of a file control's row: translated text, no tab stop, "nobackground" or "button".
YButton* AddButton(YControl* parent, YLayout* layout, const char* name, const char* text, bool noBackground);

} // namespace YFileActions
