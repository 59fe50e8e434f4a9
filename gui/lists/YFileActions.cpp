/*
 * Sends the prompts, questions and errors of the file controls through one replaceable set of
 * functions, and supplies the checks and buttons those controls share. Texts reach the default
 * functions as markup, so FillEscaped escapes the names put into them. CheckEntryName reports a
 * refusal itself, while IsProtectedFolder only answers.
 */
#include "gui/lists/YFileActions.h"

#include "core/YFormatter.h"
#include "core/YObject.h"
#include "core/YPath.h"
#include "core/YTranslate.h"
#include "core/YXmlItem.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YEditTextDialog.h"
#include "gui/controls/YMessageBox.h"
#include "gui/core/layout/YLayouts.h"
#include "system/YFile.h"

namespace {

constexpr int32_t TypeNoBackground = 1;
constexpr int32_t TypeButton = 6;

YContentRef Markup(const YString& text)
{
    YContentRef content = YContentRef::MakeNew();
    content->SetSTML(text);
    return content;
}

bool EditPrompt(const YString& prompt, YString& text, YControl* owner)
{
    return RunEditTextDialog(Markup(prompt), text, true, owner, YString());
}

bool Question(const YString& text, YControl* owner)
{
    return ShowQuestionMessage(Markup(text), owner, true);
}

void Error(const YString& text, YControl* owner)
{
    ShowErrorMessage(Markup(text), owner);
}

const YXmlEntityTable& Entities()
{
    static const YXmlEntityTable table;
    return table;
}

YFileActions::Prompts& Current()
{
    // Built at the first call and shared by the whole program, so SetPrompts affects every file
    // control.
    static YFileActions::Prompts prompts{&EditPrompt, &Question, &Error};
    return prompts;
}

// Whether the folder is the other path or holds it, letter case ignored.
bool HoldsOrIs(const YString& folder, const YString& path)
{
    const int32_t n = folder.GetLength();
    if (path.GetLength() < n || YString::CompareRegion(folder, 0, path, 0, n) != 0)
        return false;
    // A match must end at a separator: "/home" holds "/home/u", where path[5] is a slash, but not
    // "/homes/u", where it is "s". The folder must not be empty.
    return path.GetLength() == n || path[n] == u'/' || path[n] == u'\\';
}

} // namespace

namespace YFileActions {

const Prompts& GetPrompts()
{
    return Current();
}

Prompts SetPrompts(const Prompts& prompts)
{
    Prompts& current = Current();
    // A copy taken before the change, so a caller can pass it back to restore the earlier
    // functions.
    const Prompts previous = current;
    current.editText = prompts.editText != nullptr ? prompts.editText : &EditPrompt;
    current.question = prompts.question != nullptr ? prompts.question : &Question;
    current.error = prompts.error != nullptr ? prompts.error : &Error;
    return previous;
}

bool EditText(const YString& prompt, YString& text, YControl* owner)
{
    return Current().editText(prompt, text, owner);
}

bool Ask(const YString& text, YControl* owner)
{
    return Current().question(text, owner);
}

void ShowError(const YString& text, YControl* owner)
{
    Current().error(text, owner);
}

YString FillEscaped(const char* pattern, const YString& name)
{
    // The pattern is translated with "{0}" still in it, and only the name is escaped, so markup in
    // the pattern keeps its effect.
    return YFormatter(YTranslate(YString::CopyFromAnsi(pattern))).Arg(YXmlEscapeEntities(Entities(), name)).ToString();
}

bool CheckEntryName(const YString& name, YControl* owner)
{
    // An empty name passes, so callers have to turn it away themselves, as the directory tree
    // does.
    bool valid = name != YString(".") && name != YString("..");
    for (int32_t i = 0; valid && i < name.GetLength(); ++i)
        valid = name[i] != u'/' && name[i] != u'\\';
    if (!valid)
        ShowError(FillEscaped("The name \"{0}\" cannot be used: a name cannot hold \"/\" or \"\\\", nor be \".\" "
                              "or \"..\".",
                              name),
                  owner);
    return valid;
}

bool IsProtectedFolder(const YString& path)
{
    // Any normalised path of up to three characters is refused, so "/ab" is protected as well as
    // "Z:/".
    const YString folder = YPath::Normalize(path);
    // "Z:" and "Z:/" and the like: a drive is the root of its file system.
    if (folder.IsEmpty() || folder.GetLength() <= 3 || folder == YString("/"))
        return true;
    try {
        // With the home folder "/home/u", both "/home" and "/home/u" are refused, while
        // "/home/u/x" is allowed.
        if (HoldsOrIs(folder, YPath::Normalize(YFile::GetSystemPath(YFile::User))))
            return true;
    } catch (const YException&) {
        // Without a known home folder nothing above it can be told apart: refuse.
        return true;
    }
    return false;
}

YButton* AddButton(YControl* parent, YLayout* layout, const char* name, const char* text, bool noBackground)
{
    // Only the label is translated; the control's name stays the same in every language.
    const YString label = YTranslate(YString::CopyFromAnsi(text));
    auto* button = new YButton(parent, YString::CopyFromAnsi(name), YContentRef(label, YContentData::DefaultTextFlags));
    button->caption = label;
    button->SetControlType(noBackground ? TypeNoBackground : TypeButton);
    button->tabStop = 0;
    layout->AddControl(button);
    return button;
}

} // namespace YFileActions
