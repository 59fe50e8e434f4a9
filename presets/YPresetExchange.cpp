// The online preset exchange: one "receive" and at most one "send" request to the maker's
// exchange script, merging what arrives into the presets file. Every reply is bounded in
// time and size, and nothing of a reply that fails reaches the file.
#include <cstdint>
#include <limits>
#include <memory>

#include "core/YBoundary.h"
#include "core/YFormatter.h"
#include "core/YList.h"
#include "core/YTranslate.h"
#include "core/YUrl.h"
#include "core/YXmlItem.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "presets/YPresetDialogs.h"
#include "presets/YPresetManagerBase.h"
#include "system/YByteArray.h"
#include "system/YMemoryStream.h"

namespace {

using YPresets::ExchangeIndex;
using YPresets::FolderElement;
using YPresets::PresetElement;
using YPresets::PresetName;
const YString kLastOnlineExchange("LastOnlineExchange");

[[noreturn]] void ThrowNoServer()
{
    throw YException(YString(), YTranslate(YString("Could not access the preset exchange server.")));
}

// The exchange's progress window, when one is connected; it goes with the exchange.
class Progress
{
public:
    Progress(YControl* owner)
        : window_(YPresetDialog::OpenProgress(
              YTranslate(YString("Searching for internet connection for online preset exchange")), owner, 5))
    {}
    void Advance()
    {
        if (window_)
            window_->Advance();
    }
    void SetText(const YString& text)
    {
        if (window_)
            window_->SetText(text);
    }
    void Close() { window_.reset(); }

private:
    std::unique_ptr<YPresetProgress> window_;
};

void AddField(YList<YAttribute>& fields, const char* name, const YString& value)
{
    fields.Add(new YAttribute(YString::BorrowStatic(name), value));
}

// Connects to the script and prepares the form.
void Prepare(YHTTPStream& http, const YString& address, const YList<YAttribute>& fields,
             const YPresetExchangeLimits& limits)
{
    YString host;
    YString path;
    uint16_t port = 80;
    YSplitUrl(address, host, path, port);
    // The connect waits no longer than a reply may take.
    if (http.GetTimeout() > limits.RequestDeadlineMs)
        http.SetTimeout(limits.RequestDeadlineMs);
    http.SetDeadline(limits.RequestDeadlineMs);
    http.Post(host, path, &fields, port);
}

// Sends the request and reads its whole reply body, within the limits; a status other than
// 2xx is an error.
void SendAndRead(YHTTPStream& http, YMemoryStream& body, const YPresetExchangeLimits& limits)
{
    if (!http.SendRequest(1))
        throw YException(YString(), http.GetReason(), 513);
    http.ReadBody(body, limits.MaxReplyBytes);
}

// The received document: the body as hexadecimal text of zlib-packed (or plain) XML.
void DecodeReply(YMemoryStream& body, YXmlItem& received, const YPresetExchangeLimits& limits)
{
    const YByteArray text = body.ShareBuffer();
    YMemoryStream bytes;
    YPresets::DecodeHexadecimal(text.GetData(), body.GetSize(), bytes);
    YPresets::LoadPackedOrPlain(received, bytes, limits.MaxDocumentBytes);
}

int32_t ReadIndex(const YXmlItem& item, int64_t absent)
{
    const YString text = item.GetAttribute(ExchangeIndex);
    const int64_t value = text.IsEmpty() ? absent : text.ToInt64(10);
    constexpr int64_t low = std::numeric_limits<int32_t>::min();
    constexpr int64_t high = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value < low ? low : (value > high ? high : value));
}

// Drops the received presets older than the local index; answers the largest index received
// (at least 0), or -1 when a received preset has no name.
int32_t FilterReceived(YXmlItem& received, int32_t localIndex)
{
    int32_t largest = 0;
    YXmlTreeIterator walk;
    walk.Start(&received);
    while (YXmlItem* item = walk.Next()) {
        if (!YPresets::IsNamed(*item, PresetElement))
            continue;
        if (!item->HasAttribute(PresetName))
            return -1;
        const int32_t index = item->HasAttribute(ExchangeIndex) ? ReadIndex(*item, 0) : -1;
        if (index > largest)
            largest = index;
        if (index < localIndex)
            walk.RemoveCurrent();
    }
    return largest;
}

// Leaves in the copy of the local root only the own presets that may be offered: not yet
// offered (no "ExchangeIndex"), with a name that does not contain "preset". Answers their
// number.
int32_t KeepPresetsToSend(YXmlItem& sent)
{
    int32_t kept = 0;
    YXmlTreeIterator walk;
    walk.Start(&sent);
    while (YXmlItem* item = walk.Next()) {
        if (!YPresets::IsNamed(*item, PresetElement))
            continue;
        if (item->HasAttribute(ExchangeIndex)) {
            walk.RemoveCurrent();
            continue;
        }
        const YString name = item->GetRequiredAttribute(PresetName);
        if (name.IsEmpty() || name.FindNoCase(YString("preset")) >= 0)
            walk.RemoveCurrent();
        else
            ++kept;
    }
    walk.Start(&sent);
    while (YXmlItem* item = walk.Next())
        if (YPresets::IsNamed(*item, FolderElement) && item->GetAttributeCount() == 0 && item->GetSubItemCount() == 0)
            walk.RemoveCurrent();
    return kept;
}

bool IsOk(const YString& line)
{
    const YString ok("OK");
    const YString trimmed = line.Trimmed();
    return trimmed.GetLength() == ok.GetLength() && YString::CompareRegion(trimmed, 0, ok, 0, ok.GetLength()) == 0;
}

} // namespace

YString FormatExchangeTime(const YDateTime& time)
{
    return YFormatter("{0:04}-{1:02}-{2:02}")
               .Arg(static_cast<int64_t>(time.year))
               .Arg(static_cast<int64_t>(time.month))
               .Arg(static_cast<int64_t>(time.day))
               .ToString() +
           YString(" ") +
           YFormatter("{0:02}:{1:02}:{2:02}")
               .Arg(static_cast<int64_t>(time.hour))
               .Arg(static_cast<int64_t>(time.minute))
               .Arg(static_cast<int64_t>(time.second))
               .ToString();
}

int32_t YPresetManagerBase::ExchangeOnline(const YString& address, YControl* owner)
{
    const YString path = GetPresetsFilePath();
    YXmlItem root;
    YPresets::LoadPresetsForChange(path, NamePrefix, root);
    root.SetAttribute(kLastOnlineExchange, FormatExchangeTime(YDateTime::GetLocalTime()));
    Progress progress(owner);

    YXmlItem received;
    {
        YList<YAttribute> fields;
        AddField(fields, "id", NamePrefix);
        AddField(fields, "cmd", YString("receive"));
        YHTTPStream http;
        try {
            Prepare(http, address, fields, ExchangeLimits);
            progress.Advance();
            progress.SetText(YTranslate(YString("Performing online preset exchange")));
            YMemoryStream body;
            SendAndRead(http, body, ExchangeLimits);
            DecodeReply(body, received, ExchangeLimits);
        } catch (const YException&) {
            // No usable reply: whatever was read of it is dropped.
            received.ClearSubItems();
            received.ClearAttributes();
        }
    }
    if (received.GetAttributeCount() == 0 && received.GetSubItemCount() == 0) {
        YPresets::WritePresetsFile(path, root);
        ThrowNoServer();
    }
    progress.Advance();

    const int32_t largest = FilterReceived(received, ReadIndex(root, 0));
    if (largest < 0)
        return 0;
    const int32_t next = largest < std::numeric_limits<int32_t>::max() ? largest + 1 : largest;
    const int32_t added = MergePresetTrees(root, received, next);
    progress.Advance();

    YXmlItem sent;
    sent.Assign(root);
    const int32_t offered = KeepPresetsToSend(sent);
    progress.Advance();

    if (offered > 0) {
        SetExchangeIndex(root, false, YString("0"));
        YMemoryStream packed;
        sent.SavePacked(packed, YString("utf-8"));
        YList<YAttribute> fields;
        AddField(fields, "id", NamePrefix);
        AddField(fields, "cmd", YString("send"));
        AddField(fields, "data", YPresets::EncodeHexadecimal(packed));
        YHTTPStream http;
        Prepare(http, address, fields, ExchangeLimits);
        try {
            YMemoryStream reply;
            SendAndRead(http, reply, ExchangeLimits);
            reply.Seek(0, YStreamOrigin::Begin);
            const YString line = reply.ReadLineOrThrow();
            if (!IsOk(line))
                throw YException(YString(), line);
        } catch (const YException&) {
            ThrowNoServer();
        }
    }

    progress.Advance();
    root.SetAttribute(ExchangeIndex, next);
    YPresets::WritePresetsFile(path, root);
    progress.Advance();
    progress.Close();
    return added;
}

bool YPresetManagerBase::IsOnlineExchangeDue(YXmlItem& root) const
{
    if (ExchangeAddress.IsEmpty())
        return false;
    if (!root.HasAttribute(kLastOnlineExchange))
        return true;
    const YString text = root.GetAttribute(kLastOnlineExchange).Trimmed();
    YDateTime stamp;
    try {
        stamp = YParseDateTime(text);
    } catch (const YException&) {
        return true;
    }
    // A stamp that does not read back as written (a field out of range or left unread)
    // counts as none.
    if (FormatExchangeTime(stamp) != text)
        return true;
    int64_t apart = YDateTime::GetLocalTime().ToSeconds() - stamp.ToSeconds();
    if (apart < 0)
        apart = -apart; // a clock set back does not hold the exchange off for good
    return apart > static_cast<int64_t>(ExchangeIntervalDays) * 86400;
}

bool YPresetManagerBase::ExchangeOnlineWhenDue(YXmlItem& root, YControl* owner)
{
    if (!IsOnlineExchangeDue(root))
        return false;
    try {
        if (ExchangeOnline(ExchangeAddress, owner) <= 0)
            return false;
        YXmlItem fresh;
        fresh.LoadFromFile(GetPresetsFilePath());
        root.Assign(fresh);
        return true;
    } catch (const YException&) {
    }
    return false;
}

YString GetPresetExchangeAddress(const YString& serverAddress)
{
    const YString server = serverAddress.Trimmed();
    return server.IsEmpty() ? YString() : server + YString("/yonlinepresetexchange.php");
}

void OnExchangePresetsNow(YAudioEffectPluginToAudioPluginAdapter& plugin, YControl* owner)
{
    try {
        auto* manager = dynamic_cast<YPresetManagerBase*>(plugin.GetPresetManager());
        const YString address = GetPresetExchangeAddress(plugin.ReadServerAddress());
        if (manager == nullptr || address.IsEmpty())
            ThrowNoServer();
        const int32_t added = manager->ExchangeOnline(address, owner);
        if (added == 0)
            YPresetDialog::ShowInformation(
                YTranslate(YString("There are no new presets available. Note that presets are managed by our "
                                   "administrators and this is done usually once a week.")),
                owner);
        else
            YPresetDialog::ShowInformation(YFormatter(YTranslate(YString("{0} presets have been added.")))
                                               .Arg(static_cast<int64_t>(added))
                                               .ToString(),
                                           nullptr);
    } catch (const YException& e) {
        YPresetDialog::ShowError(e.GetMessage(), owner);
    } catch (...) {
        YReportSystemException("OnExchangePresetsNow");
    }
}
