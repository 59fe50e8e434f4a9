#pragma once
// Notes and preset submissions to the maker: the two forms and the one sender that posts a
// form of text fields to the maker's web server.
#include <cstdint>

#include "core/YContentData.h"
#include "core/YString.h"
#include "gui/core/control/YControl.h"

class YEdit;
class YMultiLineEdit;
class YStream;
class YXmlItem;

// The page of the maker's server that takes notes and presets.
inline constexpr char YNotePagePath[] = "/submitnoteprog.php";
// A server's reply text is shown cut to this many characters.
inline constexpr int32_t YNoteReplyShownLength = 4096;

// The note form: an e-mail field and a note field, Ok and Cancel.
class YNoteWindow : public YWindow
{
public:
    YNoteWindow(YControl* owner, const YString& name, const YString& caption, const YContentRef& intro);

    YString GetEmail() const;
    YString GetNoteText() const;
    // Posts the note; an empty note throws "You did not specify any note." and sends nothing.
    void Send(const YString& address, const YString& subject, const YString& yearCode);

    YEdit* email = nullptr;
    YMultiLineEdit* text = nullptr;
};

// The preset submission form: name, e-mail, website and notes of the preset's author.
class YNoteWindowWithAttachement : public YWindow
{
public:
    YNoteWindowWithAttachement(const YString& name, const YString& caption);

    // "Name", "Email" and "WWW" from the fields that are not empty, the notes as the text.
    void StoreAuthorInfo(YXmlItem& element) const;
    // Posts the document (written as UTF-8 XML) as a hexadecimal attachment.
    void Send(YXmlItem& root, const YString& address, const YString& subject, const YString& yearCode,
              const YString& attachmentName);
    void SendStream(YStream& document, const YString& address, const YString& subject, const YString& yearCode,
                    const YString& attachmentName);
    // "TESTING PRESET" and a line for every field that is not empty.
    YString MakePresetText() const;

    YEdit* name = nullptr;
    YEdit* email = nullptr;
    YEdit* www = nullptr;
    YEdit* note = nullptr;
};

// A form's introduction: the translated text beside the "notice" bitmap, wrapped, justified
// and vertically centred.
YContentRef YNoteIntro(const char* text);

// Posts the fields "email", "text", "subject", "hash" and, with an attachment name, the
// attachment; any reply text, a failed request or a status other than 2xx throws YException.
void YPostNote(const YString& address, const YString& subject, const YString& yearCode, const YString& text,
               const YString& email, const YString& attachmentName, const YString& attachment, uint8_t hexadecimal);
// The current UTC year times the product's year-code factor, as decimal text.
YString MakeYearCode();
// The digest the server checks: MD5 over the year code, the subject and the e-mail address.
YString MakeNoteHash(const YString& yearCode, const YString& subject, const YString& email);
// A server's reply text as it may be shown: entities escaped, cut to its first 4096 characters.
YString ShownReplyText(const YString& reply);
