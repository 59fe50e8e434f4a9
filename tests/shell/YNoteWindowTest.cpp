// Notes and test presets posted to the maker's server, on a scripted loopback server; the
// forms answered through the modal-input hook.
#include "core/YXmlItem.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YMessageBox.h"
#include "gui/controls/YMultiLineEdit.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "product/YOmbrelAudioEffectPlugin.h"
#include "product/YOmbrelProduct.h"
#include "shell/YCorvalenAudioEffectPlugin.h"
#include "shell/YNoteWindow.h"
#include "support/YGuiTestKit.h"
#include "support/YModalAnswer.h"
#include "support/YScratchFolder.h"
#include "support/YScriptedHTTPServer.h"
#include "support/YSyntheticFont.h"
#include "system/YDateTime.h"
#include "system/YLibrary.h"
#include "system/YMemoryStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Reply = YScriptedHTTPServer::Reply;

YString Y(const std::string& text)
{
    return YString::CopyFromAnsi(text.c_str());
}

std::string PostOne(YScriptedHTTPServer& server, const std::string& text, const std::string& email,
                    const std::string& attachmentName = "", const std::string& attachment = "", uint8_t hex = 0)
{
    // Folds both outcomes into one string, so a test can check success or the exact error message
    // with a single EXPECT_EQ. The subject and year code are fixed, which lets tests compute the
    // expected digest themselves.
    try {
        YPostNote(Y(server.Address() + YNotePagePath), YString("SUBJ"), YString("123"), Y(text), Y(email),
                  Y(attachmentName), Y(attachment), hex);
        return "ok";
    } catch (const YException& e) {
        return "error: " + e.GetMessage().ToStdString();
    }
}

// The field names of a form body in the order they came.
std::vector<std::string> FieldNames(const std::string& body)
{
    std::vector<std::string> names;
    size_t start = 0;
    while (start < body.size()) {
        // The last field has no '&' after it; find then gives npos, and min turns that into the
        // body's end. For "a=1&b=" the first round takes "a" from 0 to 3, the second "b" from 4 to
        // 6, and start becomes 7, which ends the loop.
        const size_t end = std::min(body.find('&', start), body.size());
        // Relies on each field having an '='. Names are returned as sent, without decoding, and
        // duplicates would be kept.
        names.push_back(body.substr(start, body.find('=', start) - start));
        start = end + 1;
    }
    return names;
}

// Prepares the clock, font, data folder and GUI, but creates no product, since each test needs its
// own server address. A test makes its shell through MakeShell and holds it in a local, so the
// shell is gone before these members are destroyed.
class YNoteWindowTest : public ::testing::Test
{
protected:
    YNoteWindowTest()
    {
        Win32Testing::SetTestClock(1000);
        gui.style->font = &font;
        YEnsureModule();
    }
    ~YNoteWindowTest() override { Win32Testing::UseSteadyClock(); }

    // The product with the maker's server at the address (none when empty).
    std::unique_ptr<YCorvalenAudioEffectPlugin> MakeShell(const std::string& server)
    {
        std::unique_ptr<YCorvalenAudioEffectPlugin> shell(
            dynamic_cast<YCorvalenAudioEffectPlugin*>(YCreateEffectShellInstance(&YOmbrelAudioEffectPluginInterface)));
        // The address reaches the product through its stored configuration, the way a real one
        // would, rather than through a setter. Loading first keeps the other attributes.
        YXmlItem configuration;
        shell->LoadPluginConfiguration(configuration);
        configuration.SetAttribute(YString("ServerAddress"), Y(server));
        shell->SavePluginConfiguration(configuration);
        return shell;
    }

    // The folder comes before the data root that uses its path, and the font before the
    // environment whose style points to it; reverse destruction then keeps both valid for as long
    // as they are used.
    YScratchFolder folder;
    YScopedDataRoot dataRoot{folder.Posix()};
    YSyntheticFont font;
    YGuiEnvironment gui{new YWindowSystemMSWindows};
};

} // namespace

TEST(YPostNote, SendsTheFieldsInOrderWithTheDigest)
{
    YScriptedHTTPServer server({{""}, {""}});
    // MD5("abc"): the digest runs over year code, subject and e-mail joined.
    EXPECT_EQ(MakeNoteHash(YString("a"), YString("b"), YString("c")).ToStdString(), "900150983CD24FB0D6963F7D28E17F72");
    // The text holds the two characters that separate form fields. Sent unescaped, it would split
    // into an extra field, which the check of the field names below would show.
    EXPECT_EQ(PostOne(server, "a&b=c", "me@example.org"), "ok");
    // The last argument marks the attachment as hex text, and it then travels in the field
    // "attachementhex". The spelling of both attachment fields is part of the protocol and has to
    // match on both sides.
    EXPECT_EQ(PostOne(server, "preset", "", "name.xml", "00FF", 1), "ok");
    EXPECT_EQ(server.RequestLine(0), "POST /submitnoteprog.php HTTP/1.0");
    const std::string hash = MakeNoteHash(YString("123"), YString("SUBJ"), YString("me@example.org")).ToStdString();
    EXPECT_EQ(FieldNames(server.BodyOf(0)), (std::vector<std::string>{"email", "text", "subject", "hash"}))
        << "a note carries no attachment fields";
    EXPECT_EQ(server.FieldsOf(0).at("text"), "a&b=c") << "the note arrives as typed";
    EXPECT_EQ(server.FieldsOf(0).at("email"), "me@example.org");
    EXPECT_EQ(server.FieldsOf(0).at("hash"), hash);
    const auto& preset = server.FieldsOf(1);
    EXPECT_EQ(preset.at("email"), "") << "an empty e-mail is still sent";
    // The digest changes with the e-mail. With none given it covers only the year code and the
    // subject, so the empty field and the digest agree.
    EXPECT_EQ(preset.at("hash"), MakeNoteHash(YString("123"), YString("SUBJ"), YString()).ToStdString());
    EXPECT_EQ(FieldNames(server.BodyOf(1)),
              (std::vector<std::string>{"email", "text", "subject", "hash", "attachementname", "attachementhex"}));
    EXPECT_EQ(preset.at("attachementname"), "name.xml");
    EXPECT_EQ(preset.at("attachementhex"), "00FF");
}

TEST(YPostNote, AnyReplyTextIsTheErrorAndFailuresAreNotSuccess)
{
    // Success means that nothing is left of the reply once carriage returns are removed: the first
    // reply becomes empty and passes, while a lone line feed remains and is an error. The third
    // needs its explicit length of 5, because a plain C string would end at the zero byte. The
    // last has an empty body, so its reason phrase serves as the message.
    YScriptedHTTPServer server({{"\r"}, {"\n"}, {std::string("bad\0x", 5)}, {"Try later\r\n"}, {"", "500 Oops"}});
    EXPECT_EQ(PostOne(server, "n", ""), "ok") << "a lone carriage return is removed";
    EXPECT_EQ(PostOne(server, "n", ""), "error: \n");
    EXPECT_EQ(PostOne(server, "n", ""), "error: bad\nx") << "a zero byte reads as a line feed";
    EXPECT_EQ(PostOne(server, "n", ""), "error: Try later\n");
    EXPECT_EQ(PostOne(server, "n", ""), "error: Oops") << "a refused post with an empty body is no success";
}

TEST(YPostNote, ReplyTextIsShownEscapedAndCut)
{
    EXPECT_EQ(ShownReplyText(YString("<b>&")).ToStdString(), "&lt;b&gt;&amp;");
    // The letter x needs no escaping, so the length measured below comes from the cut alone and
    // not from entities making the text longer.
    const std::string longText(5000, 'x');
    EXPECT_EQ(ShownReplyText(Y(longText)).GetLength(), YNoteReplyShownLength);
}

TEST(YPostNote, TheYearCodeIsTheUtcYearTimesTheFactor)
{
    const int64_t year = YDateTime::GetSystemTime().year;
    // Expects the plain decimal product with no padding or separators. This code is the first part
    // of the digest, so a year taken from local time could give a different digest around New
    // Year.
    EXPECT_EQ(MakeYearCode().ToStdString(), std::to_string(year * YOmbrelProduct::YearCodeFactor));
}

TEST_F(YNoteWindowTest, ThePresetFormWritesTheAuthorAndTheText)
{
    // The form is built directly and never shown, so its fields can be filled and its text built
    // without a modal step.
    YNoteWindowWithAttachement form(YString("SendPreset"), YString());
    EXPECT_EQ(form.caption.ToStdString(), "Submit preset");
    EXPECT_EQ(form.name->cueText.ToStdString(), "Not required");
    EXPECT_TRUE(form.email->cueText.IsEmpty());
    // With nothing filled in, the author element gets no attributes and the text is the heading
    // line alone, so blank fields are left out rather than written empty.
    YXmlItem empty(YString("AUTHOR"));
    form.StoreAuthorInfo(empty);
    EXPECT_EQ(empty.GetAttributeCount(), 0);
    EXPECT_EQ(form.MakePresetText().ToStdString(), "TESTING PRESET\n");

    form.name->SetText(YString("Ann"));
    form.www->SetText(YString("example.org"));
    form.note->SetText(YString("Warm"));
    YXmlItem author(YString("AUTHOR"));
    form.StoreAuthorInfo(author);
    EXPECT_EQ(author.GetAttribute(YString("Name")).ToStdString(), "Ann");
    // The e-mail was left blank between two filled fields: it has neither an attribute here nor a
    // line in the text below, and the others keep their order.
    EXPECT_FALSE(author.HasAttribute(YString("Email")));
    EXPECT_EQ(author.GetAttribute(YString("WWW")).ToStdString(), "example.org");
    // The note becomes the element's own text, whereas name and web address become attributes.
    EXPECT_EQ(author.GetText().ToStdString(), "Warm");
    EXPECT_EQ(form.MakePresetText().ToStdString(), "TESTING PRESET\nName: Ann\nWWW: example.org\nNotes: Warm\n");
}

TEST_F(YNoteWindowTest, AFailedPostOpensTheFormAgainWithTheNote)
{
    // The non-empty first reply counts as a refusal and the empty second one as success, so a
    // single ContactSupport call goes through form, error, form and confirmation.
    YScriptedHTTPServer server({{"Server busy"}, {""}});
    auto shell = MakeShell(server.Address());
    std::vector<std::string> seen;
    YModalAnswer answer({
        [&](YControl* foreground) {
            auto* form = dynamic_cast<YNoteWindow*>(foreground);
            ASSERT_NE(form, nullptr);
            seen.push_back("form: " + form->caption.ToStdString());
            form->email->SetText(YString("me@example.org"));
            form->text->SetText(YString("a&b=c"));
            form->Close(1);
        },
        [&](YControl* foreground) {
            auto* box = dynamic_cast<YMessageDialogWindow*>(foreground);
            ASSERT_NE(box, nullptr);
            seen.push_back("box: " + box->caption.ToStdString());
            box->Close(1);
        },
        [&](YControl* foreground) {
            auto* form = dynamic_cast<YNoteWindow*>(foreground);
            ASSERT_NE(form, nullptr);
            // Read before anything is typed into this form, so the text can only come from the
            // first attempt. Closing with 1 then submits it unchanged.
            seen.push_back("form again: " + form->GetNoteText().ToStdString());
            form->Close(1);
        },
        [&](YControl* foreground) {
            auto* box = dynamic_cast<YMessageDialogWindow*>(foreground);
            ASSERT_NE(box, nullptr);
            seen.push_back("box: " + box->caption.ToStdString());
            box->Close(1);
        },
    });
    shell->ContactSupport(nullptr);
    // Fewer steps would mean that the form did not return after the error, or that no confirmation
    // was shown.
    EXPECT_EQ(answer.StepsTaken(), 4u);
    EXPECT_EQ(seen, (std::vector<std::string>{"form: Enter your note", "box: Error", "form again: a&b=c",
                                              "box: Information"}));
    // Index 1 is the second request, which proves that the retry sent the kept note and e-mail and
    // not empty fields.
    EXPECT_EQ(server.FieldsOf(1).at("text"), "a&b=c");
    EXPECT_EQ(server.FieldsOf(1).at("subject"), "YOMBREL (PROG)");
    EXPECT_EQ(server.FieldsOf(1).at("email"), "me@example.org");
}

TEST_F(YNoteWindowTest, AnEmptyNoteOrNoServerSendsNothingAndTellsWhy)
{
    auto shell = MakeShell("");
    std::vector<std::string> errors;
    auto submit = [](const char* note) {
        // Captures the pointer, not a copy of the text; that is enough because the callers pass
        // string literals, which live as long as the program.
        return [note](YControl* foreground) {
            auto* form = dynamic_cast<YNoteWindow*>(foreground);
            ASSERT_NE(form, nullptr);
            form->text->SetText(YString::CopyFromAnsi(note));
            form->Close(1);
        };
    };
    auto error = [&](YControl* foreground) {
        auto* box = dynamic_cast<YMessageDialogWindow*>(foreground);
        ASSERT_NE(box, nullptr);
        errors.push_back(box->caption.ToStdString());
        box->Close(1);
    };
    auto cancel = [](YControl* foreground) {
        ASSERT_NE(dynamic_cast<YNoteWindow*>(foreground), nullptr);
        foreground->Close(2);
    };
    // The empty note fails first, then "hello" fails for want of a server. The form comes back
    // after each error, so the closing cancel is needed to end the ContactSupport call.
    YModalAnswer answer({submit(""), error, submit("hello"), error, cancel});
    shell->ContactSupport(nullptr);
    EXPECT_EQ(answer.StepsTaken(), 5u);
    EXPECT_EQ(errors, (std::vector<std::string>{"Error", "Error"}));
}

TEST_F(YNoteWindowTest, ASubmittedPresetCarriesTheSettingsAndTheAuthor)
{
    YScriptedHTTPServer server({{""}});
    auto shell = MakeShell(server.Address());
    YModalAnswer answer({
        [&](YControl* foreground) {
            auto* form = dynamic_cast<YNoteWindowWithAttachement*>(foreground);
            ASSERT_NE(form, nullptr);
            form->name->SetText(YString("Ann"));
            form->Close(1);
        },
        [&](YControl* foreground) {
            ASSERT_NE(dynamic_cast<YMessageDialogWindow*>(foreground), nullptr);
            foreground->Close(1);
        },
    });
    shell->SubmitPreset(nullptr);
    EXPECT_EQ(answer.StepsTaken(), 2u);
    const auto& fields = server.FieldsOf(0);
    EXPECT_EQ(fields.at("subject"), "YOMBREL (PRESET)");
    EXPECT_EQ(fields.at("text"), "TESTING PRESET\nName: Ann\n");
    const std::string name = fields.at("attachementname");
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // name begins with this prefix. What lies between it and the extension is left unchecked.
    EXPECT_EQ(name.rfind("YOmbrelpresets", 0), 0u);
    EXPECT_EQ(name.substr(name.size() - 4), ".xml");
    YMemoryStream bytes;
    // Turns the posted hex text back into bytes. Writing leaves the position at the end, so the
    // stream is rewound before the document is loaded from it.
    bytes.WriteHexText(Y(fields.at("attachementhex")));
    bytes.Seek(0, 0);
    YXmlItem document;
    document.Load(bytes);
    EXPECT_EQ(document.GetName().ToStdString(), "TESTINGPRESET");
    // Fatal because both children are used by index below: the preset first, then the author.
    ASSERT_EQ(document.GetSubItemCount(), 2);
    YXmlItem* preset = document.GetSubItemAt(0);
    EXPECT_EQ(preset->GetName().ToStdString(), "preset");
    // The preset's name is "TEST " followed by the name typed into the form.
    EXPECT_EQ(preset->GetAttribute(YString("name")).ToStdString(), "TEST Ann");
    EXPECT_GT(preset->GetSubItemCount(), 0) << "the plug-in's settings";
    EXPECT_EQ(document.GetSubItemAt(1)->GetAttribute(YString("Name")).ToStdString(), "Ann");
}

TEST_F(YNoteWindowTest, AMissingMailClientIsTold)
{
    auto shell = MakeShell("");
    std::vector<Win32Testing::LaunchRequest> launched;
    // The hook takes the place of starting a program, so no mail client opens on the machine
    // running the test, and the -1 reports that the launch failed.
    Win32Testing::SetLaunchHook([&](const Win32Testing::LaunchRequest& r) {
        launched.push_back(r);
        return -1; // no such program
    });
    std::string shown;
    YModalAnswer answer({[&](YControl* foreground) {
        auto* box = dynamic_cast<YMessageDialogWindow*>(foreground);
        ASSERT_NE(box, nullptr);
        shown = box->caption.ToStdString();
        box->Close(1);
    }});
    shell->MailSupport(nullptr);
    // Removed before the checks, because a failing ASSERT returns early and would leave a hook
    // that refers to the destroyed local `launched`.
    Win32Testing::SetLaunchHook(nullptr);
    EXPECT_EQ(answer.StepsTaken(), 1u);
    // A missing mail client is told as information, not as an error.
    EXPECT_EQ(shown, "Information");
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0].arguments.back(), "mailto:?subject=YOmbrel");
}
