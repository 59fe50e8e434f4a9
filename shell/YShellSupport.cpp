// The shell's ways to reach the maker: a note posted to the maker's server, a mail, and the
// current settings sent as a test preset.
#include "core/YObject.h"
#include "core/YStoreContext.h"
#include "core/YTranslate.h"
#include "core/YXmlItem.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YMessageBox.h"
#include "shell/YCorvalenAudioEffectPlugin.h"
#include "shell/YNoteWindow.h"
#include "system/YDateTime.h"
#include "system/YFile.h"

namespace {

constexpr uint8_t MessageTextFlags = 24;
constexpr int32_t ResultOk = 1;

YContentRef Message(const YString& text)
{
    return YContentRef(text, MessageTextFlags);
}

YControl* SenderControl(YOnNotifyParams* params)
{
    return params != nullptr ? dynamic_cast<YControl*>(params->sender) : nullptr;
}

} // namespace

YString YCorvalenAudioEffectPlugin::GetNoteAddress()
{
    return ReadServerAddress() + YString::BorrowStatic(YNotePagePath);
}

YString YCorvalenAudioEffectPlugin::GetNoteSubject(const char* kind) const
{
    return (pluginName + YString::BorrowStatic(kind)).ToUpper();
}

void YCorvalenAudioEffectPlugin::ContactSupport(YOnNotifyParams* params)
{
    YControl* sender = SenderControl(params);
    auto* editorControl = dynamic_cast<YControl*>(GetEditor());
    try {
        const YContentRef intro = YNoteIntro(
            "You can use this form to contact Corvalen directly. You can present your notes, opinions, ideas, bugs or "
            "just anything you want our people to know. This way we would like to improve our software as much as "
            "possible!");
        YNoteWindow window(sender, YString("note"), YString(), intro);
        // A failed post shows why, then the form again with what was typed.
        while (window.ShowModal(sender) == ResultOk) {
            try {
                window.Send(GetNoteAddress(), GetNoteSubject(" (prog)"), MakeYearCode());
                ShowInformationMessage(
                    Message(YTranslate(YString::BorrowStatic("Your note has successfully been posted."))), &window);
                break;
            } catch (const YException& e) {
                ShowErrorMessage(Message(ShownReplyText(e.GetMessage())), editorControl);
            }
        }
    } catch (const YException& e) {
        ShowErrorMessage(Message(ShownReplyText(e.GetMessage())), sender);
    }
}

void YCorvalenAudioEffectPlugin::MailSupport(YOnNotifyParams* params)
{
    try {
        YFile::ExecuteMail(ReadSupportMailAddress(), pluginName);
    } catch (const YException&) {
        ShowInformationMessage(
            Message(YTranslate(YString::BorrowStatic(
                "Could not open your mail client. There is probably none configured in your system."))),
            SenderControl(params));
    }
}

void YCorvalenAudioEffectPlugin::SubmitPreset(YOnNotifyParams* params)
{
    YControl* sender = SenderControl(params);
    try {
        YNoteWindowWithAttachement window(YString("SendPreset"), YString());
        while (window.ShowModal(sender) == ResultOk) {
            YXmlItem root(YString("TESTINGPRESET"));
            YXmlItem* preset = root.AddSubItem(YString("preset"));
            {
                YStoreContext context(true, preset);
                StoreSettings(context);
            }
            preset->SetAttribute(YString("name"), YString("TEST ") + window.name->GetText());
            window.StoreAuthorInfo(*root.GetSubItem(YString("AUTHOR")));
            const YString attachmentName = pluginName + YString("presets") + YDateTime::GetLocalTime().ToText() +
                                           YString(".xml");
            try {
                window.Send(root, GetNoteAddress(), GetNoteSubject(" (preset)"), MakeYearCode(), attachmentName);
                ShowInformationMessage(
                    Message(YTranslate(YString::BorrowStatic("Your preset has successfully been submitted."))),
                    &window);
                break;
            } catch (const YException& e) {
                ShowErrorMessage(Message(ShownReplyText(e.GetMessage())), sender);
            }
        }
    } catch (const YException& e) {
        ShowErrorMessage(Message(ShownReplyText(e.GetMessage())), sender);
    }
}
