/*
 * Builds two entry forms and posts what the user typed to a web address as a set of named text
 * fields. Both forms end in YPostNote: the note form passes its own text, the preset form passes a
 * text made from its fields together with a document in hexadecimal. YPostNote adds a digest of
 * the year code, subject and e-mail and sends the request within a deadline. It throws when the
 * request fails and also when the reply holds any text, so a normal return means the reply was
 * empty after filtering.
 */
#include "shell/YNoteWindow.h"

#include "core/YObject.h"
#include "core/YList.h"
#include "core/YTranslate.h"
#include "core/YUrl.h"
#include "core/YXmlItem.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YMultiLineEdit.h"
#include "gui/controls/YStatics.h"
#include "gui/core/layout/YGridLayout.h"
#include "gui/core/layout/YLayouts.h"
#include "product/YOmbrelProduct.h"
#include "system/YByteArray.h"
#include "system/YDateTime.h"
#include "system/YHTTPStream.h"
#include "system/YHashStream.h"
#include "system/YMemoryStream.h"

namespace {

constexpr int32_t BitmapNotice = 2;
// Wrapped lines, justified, vertically centred.
constexpr uint8_t IntroTextFlags = 11;
constexpr uint8_t LabelTextFlags = 24;
// A reply body larger than this is not a message for the user.
constexpr int64_t MaxReplyBytes = int64_t{1} << 20;

YContentRef Label(const char* text)
{
    return YContentRef(YTranslate(YString::BorrowStatic(text)), LabelTextFlags);
}

YEdit* AddField(YControl* window, const char* label, const char* name)
{
    // The window is the field's parent; the returned pointer is only for reading the field later
    // and must not outlive the window.
    auto* field = new YEdit(window, YString::BorrowStatic(name), YString(), false);
    window->AddLabeledRow(Label(label), field);
    return field;
}

void AddField(YList<YAttribute>& fields, const char* name, const YString& value)
{
    fields.Add(new YAttribute(YString::BorrowStatic(name), value));
}

// The body as text, one character a byte; a zero byte reads as a line feed, and control
// characters other than tab and line feed are dropped.
YString ReplyText(YMemoryStream& body)
{
    // Bytes are read as unsigned, so 0x80 to 0xFF become characters 128 to 255 and not
    // sign-extended values. The bytes 4F 4B 0D 0A give "OK" and a line feed, since the carriage
    // return is dropped. A body of carriage returns alone gives an empty text, but a single zero
    // byte gives a line feed and therefore a text that is not empty.
    const YByteArray bytes = body.ShareBuffer();
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.GetData());
    YString text;
    for (int64_t i = 0; i < body.GetSize(); ++i) {
        const char16_t c = data[i] == 0 ? u'\n' : static_cast<char16_t>(data[i]);
        if (c >= 0x20 || c == u'\t' || c == u'\n')
            text.AppendChars(&c, 1);
    }
    return text;
}

} // namespace

YNoteWindow::YNoteWindow(YControl* windowOwner, const YString& windowName, const YString& windowCaption,
                         const YContentRef& intro)
    : YWindow(windowOwner, windowName,
              windowCaption.IsEmpty() ? YTranslate(YString::BorrowStatic("Enter your note")) : windowCaption, 1)
{
    // The introduction is optional. Its own text flags go to the control, so the content decides
    // the text layout and not the window.
    if (intro) {
        auto* info = new YStaticMultiLine(this, YString("info"), YString(), intro->textFlags);
        info->ReplaceContent(intro);
        info->plastic = 1;
        info->aspectFactor = 2.0f;
        (new YLayoutTop(this))->AddControl(info);
    }
    new YLayoutGrid(this, 2, 0);
    email = AddField(this, "E-mail", "email");
    text = new YMultiLineEdit(this, YString("text"), YString(), false);
    text->enableSaveState = 0;
    text->minimalClientWidth = 300;
    text->minimalClientHeight = 300;
    SetClientControl(text);
    AddOkCancelButtons(this, true);
}

YString YNoteWindow::GetEmail() const
{
    return email->GetText();
}

YString YNoteWindow::GetNoteText() const
{
    return text->GetText();
}

// Only a note of no characters at all is refused; one made of spaces is sent. The e-mail may be
// empty, and the empty attachment name makes YPostNote leave out both attachment fields.
void YNoteWindow::Send(const YString& address, const YString& subject, const YString& yearCode)
{
    const YString note = GetNoteText();
    if (note.IsEmpty())
        throw YException(YString(), YTranslate(YString::BorrowStatic("You did not specify any note.")), 0);
    YPostNote(address, subject, yearCode, note, GetEmail(), YString(), YString(), 0);
}

YNoteWindowWithAttachement::YNoteWindowWithAttachement(const YString& windowName, const YString& windowCaption)
    : YWindow(nullptr, windowName,
              windowCaption.IsEmpty() ? YTranslate(YString::BorrowStatic("Submit preset")) : windowCaption, 1)
{
    auto* info = new YStaticMultiLine(this, YString("info"), YString(), IntroTextFlags);
    info->ReplaceContent(YNoteIntro(
        "If you click Ok, current settings will be sent to Corvalen. We can then make it public in the next version "
        "or even create a template from it. You can specify info about you, which may be seen by all users of the "
        "preset. Creators of good presets may be also awarded by software for free."));
    info->minimalClientWidth = 300;
    info->plastic = 1;
    (new YLayoutTop(this))->AddControl(info);
    AddOkCancelButtons(this, true);
    new YLayoutOccupyBorder(this, 0, 8, 0, 8);
    new YLayoutGrid(this, 2, 0);
    // One translated cue serves the three optional fields. The e-mail field has none, so the form
    // does not present it as optional.
    const YString notRequired = YTranslate(YString::BorrowStatic("Not required"));
    name = AddField(this, "Name", "name");
    name->cueText = notRequired;
    email = AddField(this, "E-mail", "email");
    www = AddField(this, "Website", "www");
    www->cueText = notRequired;
    note = AddField(this, "Notes", "note");
    note->cueText = notRequired;
}

// An empty field leaves the element as it was: an attribute or text already there stays and is not
// cleared.
void YNoteWindowWithAttachement::StoreAuthorInfo(YXmlItem& element) const
{
    const YString nameText = name->GetText();
    const YString emailText = email->GetText();
    const YString wwwText = www->GetText();
    const YString noteText = note->GetText();
    if (!nameText.IsEmpty())
        element.SetAttribute(YString("Name"), nameText);
    if (!emailText.IsEmpty())
        element.SetAttribute(YString("Email"), emailText);
    if (!wwwText.IsEmpty())
        element.SetAttribute(YString("WWW"), wwwText);
    if (!noteText.IsEmpty())
        element.Text = noteText;
}

// With the name "Ann", the notes "Warm" and the other fields empty, the result is three lines:
// "TESTING PRESET", "Name: Ann" and "Notes: Warm". The heading is written even when all fields are
// empty, so the posted text is never empty and no check like the one in YNoteWindow::Send is
// needed.
YString YNoteWindowWithAttachement::MakePresetText() const
{
    YString result("TESTING PRESET");
    result.AppendNewLine();
    const struct
    {
        const char* prefix;
        YEdit* field;
    } lines[] = {{"Name: ", name}, {"E-mail: ", email}, {"WWW: ", www}, {"Notes: ", note}};
    for (const auto& line : lines) {
        const YString value = line.field->GetText();
        if (value.IsEmpty())
            continue;
        result += YString::BorrowStatic(line.prefix);
        result += value;
        result.AppendNewLine();
    }
    return result;
}

void YNoteWindowWithAttachement::Send(YXmlItem& root, const YString& address, const YString& subject,
                                      const YString& yearCode, const YString& attachmentName)
{
    YMemoryStream document;
    root.Write(document, false, YString("utf-8"));
    SendStream(document, address, subject, yearCode, attachmentName);
}

// The attachment name must not be empty, because YPostNote takes an empty name to mean that there
// is no attachment and would post the text alone. The final 1 selects the field name that marks
// the content as hexadecimal.
void YNoteWindowWithAttachement::SendStream(YStream& document, const YString& address, const YString& subject,
                                            const YString& yearCode, const YString& attachmentName)
{
    YString attachment;
    document.ReadAllHex(attachment, true);
    YPostNote(address, subject, yearCode, MakePresetText(), email->GetText(), attachmentName, attachment, 1);
}

YContentRef YNoteIntro(const char* text)
{
    YContentRef content = YContentRef::WithStdBitmap(YTranslate(YString::BorrowStatic(text)), BitmapNotice, 0);
    content->textFlags = IntroTextFlags;
    return content;
}

// The three parts are hashed one after another with nothing between them: the year code "10", the
// subject "Hi" and an empty e-mail digest the bytes of "10Hi". The order of the parts and the
// conversion to bytes are both part of the result, so a change to either gives a digest the server
// does not expect.
YString MakeNoteHash(const YString& yearCode, const YString& subject, const YString& email)
{
    YMD5Stream digest;
    for (const YString* part : {&yearCode, &subject, &email}) {
        const YByteArray bytes = part->ToAnsi(false);
        digest.Write(bytes.GetData(), bytes.GetSize());
    }
    digest.Finish();
    return digest.GetDigestHex();
}

void YPostNote(const YString& address, const YString& subject, const YString& yearCode, const YString& text,
               const YString& email, const YString& attachmentName, const YString& attachment, uint8_t hexadecimal)
{
    YList<YAttribute> fields;
    AddField(fields, "email", email);
    AddField(fields, "text", text);
    AddField(fields, "subject", subject);
    // The digest is made from the same subject and e-mail that are posted above, so the receiver
    // can compute it again from the fields. Change one of them only before this point and for both
    // uses.
    AddField(fields, "hash", MakeNoteHash(yearCode, subject, email));
    // The name alone decides whether there is an attachment; an empty attachment under a name is
    // still sent as an empty field. The field names, spelled as they are, belong to the protocol.
    if (!attachmentName.IsEmpty()) {
        AddField(fields, "attachementname", attachmentName);
        AddField(fields, hexadecimal != 0 ? "attachementhex" : "attachement", attachment);
    }
    YString host;
    YString path;
    uint16_t port = 80;
    YSplitUrl(address, host, path, port);
    YHTTPStream http;
    // The connect waits no longer than the whole request may take.
    if (http.GetTimeout() > YHTTPStream::DefaultDeadlineMs)
        http.SetTimeout(YHTTPStream::DefaultDeadlineMs);
    http.SetDeadline(YHTTPStream::DefaultDeadlineMs);
    http.Post(host, path, &fields, port);
    // A refused post must not read as a sent one, even with an empty body.
    if (!http.SendRequest(1))
        throw YException(YString(), http.GetReason(), 513);
    YMemoryStream body;
    http.ReadBody(body, MaxReplyBytes);
    // Success is an empty text after filtering, so even a greeting or a lone line feed from the
    // server is thrown as the message. The message is the reply as it came; ShownReplyText
    // prepares such a text for display.
    const YString reply = ReplyText(body);
    if (!reply.IsEmpty())
        throw YException(YString(), reply, 0);
}

// The multiplication is done unsigned because it may wrap, and signed overflow is undefined in
// C++. With the year 2024 and a factor of 2000000, say, the product 4048000000 does not fit and
// becomes -246967296, which is returned with its minus sign. The clock is read on each call, so
// the code changes with the UTC year.
YString MakeYearCode()
{
    const int32_t year = YDateTime::GetSystemTime().year;
    // A signed 32-bit product, as the server computes it.
    const auto product = static_cast<int32_t>(static_cast<uint32_t>(year) *
                                              static_cast<uint32_t>(YOmbrelProduct::YearCodeFactor));
    return YString::FromInteger(static_cast<int64_t>(product), 10);
}

// The cut comes before the escaping, so it cannot split an entity in the middle. The limit
// therefore counts characters of the reply, and the escaped result may be longer than that.
YString ShownReplyText(const YString& reply)
{
    const YString cut = reply.GetLength() > YNoteReplyShownLength ? reply.Mid(0, YNoteReplyShownLength) : reply;
    return YXmlEscapeEntities(YXmlEntityTable(), cut);
}
