#include "system/YHTTPStream.h"

#include "core/YFormatter.h"
#include "core/YPath.h"
#include "core/YTranslate.h"

namespace {

[[noreturn]] void ThrowReply(const char* message)
{
    throw YException(YString(), YTranslate(message), 513);
}

const char kHexDigits[] = "0123456789ABCDEF";

void AppendPercent(YString& out, unsigned byte)
{
    const char16_t escape[3] = {u'%', static_cast<char16_t>(kHexDigits[(byte >> 4) & 15]),
                                static_cast<char16_t>(kHexDigits[byte & 15])};
    out.AppendChars(escape, 3);
}

bool IsAlphanumeric(unsigned c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A form value of a POST: its UTF-8 bytes, every byte but a-z, A-Z and 0-9 as %XX, so that
// no "&", "=", "%" or "+" in the text can cut or add fields.
YString EncodeFormValueUTF8(const YString& value)
{
    const YByteArray bytes = value.ToUTF8(false);
    YString out;
    for (int32_t i = 0; i < bytes.GetSize(); ++i) {
        const unsigned b = bytes.GetData()[i];
        if (IsAlphanumeric(b)) {
            const char16_t c = static_cast<char16_t>(b);
            out.AppendChars(&c, 1);
        } else
            AppendPercent(out, b);
    }
    return out;
}

bool StartsWithNoCase(const YString& text, const char* prefix)
{
    const YString p(prefix);
    return text.GetLength() >= p.GetLength() && YString::CompareRegion(text, 0, p, 0, p.GetLength()) == 0;
}

} // namespace

YString YUrlEncodePath(const YString& path)
{
    YString out;
    const int n = path.GetLength();
    for (int i = 0; i < n; ++i) {
        const char16_t c = path.GetAt(i);
        const unsigned low = c & 0xFF;
        if (low >= 33 && low <= 127)
            out.AppendChars(&c, 1);
        else
            AppendPercent(out, low);
    }
    return out;
}

YString YUrlEncode(const YString& value)
{
    YString out;
    const int n = value.GetLength();
    for (int i = 0; i < n; ++i) {
        const char16_t c = value.GetAt(i);
        if (IsAlphanumeric(c))
            out.AppendChars(&c, 1);
        else
            AppendPercent(out, c & 0xFF);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------

YHTTPStream::YHTTPStream() = default;

YHTTPStream::~YHTTPStream() = default;

int32_t YHTTPStream::Read(void* buffer, int32_t count)
{
    int32_t got;
    try {
        got = YSocketStream::Read(buffer, count);
    } catch (const YException& e) {
        failure_.emplace(e);
        throw;
    }
    if (got <= 0 && count > 0)
        ended_ = true;
    if (readingBody_ && got > 0) {
        bodyRead_ += got;
        if (bodyRead_ > MaxBodySize)
            ThrowReply("HTTP reply body is too large.");
    }
    return got;
}

int64_t YHTTPStream::GetSize()
{
    return contentLength_;
}

void YHTTPStream::AddHeader(const YString& name, const YString& value)
{
    replyHeaders_.Add(new YAttribute(name, value));
}

void YHTTPStream::AddRequestHeader(const YString& name, const YString& value)
{
    requestHeaders_.Add(new YAttribute(name, value));
}

void YHTTPStream::ConnectBlocking(const YString& host, uint16_t port)
{
    Connect(port, host);
    u_long nonBlocking = 0;
    ioctlsocket(socket_, FIONBIO, &nonBlocking);
}

void YHTTPStream::Prepare(const YString& host, const YString& path, uint16_t port, int32_t method)
{
    status_ = -1;
    method_ = method;
    readingBody_ = false;
    bodyRead_ = 0;
    ConnectBlocking(host, port);
    body_.Clear();
    host_ = host;
    path_ = path;
    requestPort_ = port;
}

void YHTTPStream::Get(const YString& host, const YString& path, const YList<YAttribute>* pairs, uint16_t port)
{
    Prepare(host, path, port, YHTTPMethod::GET);
    query_.Clear();
    if (pairs == nullptr)
        return;
    for (int32_t i = 0; i < pairs->GetCount(); ++i) {
        const YAttribute* pair = (*pairs)[i];
        if (pair == nullptr)
            continue;
        if (!query_.IsEmpty())
            query_.Append("&");
        query_ += pair->Name;
        query_.Append("=");
        query_ += YUrlEncode(pair->Value);
    }
}

void YHTTPStream::Post(const YString& host, const YString& path, const YList<YAttribute>* pairs, uint16_t port)
{
    Prepare(host, path, port, YHTTPMethod::POST);
    if (pairs == nullptr)
        return;
    YTextWriter writer(body_, YString("utf-8"));
    bool first = true;
    for (int32_t i = 0; i < pairs->GetCount(); ++i) {
        const YAttribute* pair = (*pairs)[i];
        if (pair == nullptr)
            continue;
        if (!first)
            writer.WriteChars(YString("&"));
        first = false;
        writer.WriteChars(pair->Name);
        writer.WriteChars(YString("="));
        writer.WriteChars(EncodeFormValueUTF8(pair->Value));
    }
    writer.Finish();
}

void YHTTPStream::WriteRequestHeader()
{
    YTextWriter writer(*this, YString("utf-8"));
    YString target = YUrlEncodePath(path_);
    if (method_ == YHTTPMethod::GET) {
        if (!query_.IsEmpty()) {
            target.Append("?");
            target += query_;
        }
        writer.WriteChars(YFormatter("GET {0} HTTP/1.0\n").Arg(target).ToString());
    } else {
        writer.WriteChars(YFormatter("POST {0} HTTP/1.0\n").Arg(target).ToString());
        writer.WriteChars(YString("Content-Type: application/x-www-form-urlencoded\n"));
        writer.WriteChars(YFormatter("Content-Length: {0}\n").Arg(body_.GetSize()).ToString());
    }
    writer.WriteChars(YFormatter("Host: {0}:{1}\n").Arg(host_).Arg(YFormatPort(requestPort_)).ToString());
    writer.WriteChars(YString("Connection: Close\n"));
    for (int32_t i = 0; i < requestHeaders_.GetCount(); ++i) {
        const YAttribute* header = requestHeaders_[i];
        writer.WriteChars(YFormatter("{0}: {1}\n").Arg(header->Name).Arg(header->Value).ToString());
    }
    writer.WriteChars(YString("\n"));
    writer.Finish();
    if (body_.GetSize() > 0) {
        body_.Seek(0, 0);
        body_.CopyTo(*this);
    }
}

bool YHTTPStream::ReadReplyLine(YString& line, bool& ended)
{
    uint8_t byte = 0;
    YEncoding::ByteSource source;
    source.stream = this;
    source.buffer = &byte;
    source.bufferSize = 1;
    source.flags = 1;
    ended_ = false;
    failure_.reset();
    const bool read = YEncoding::UTF8Codec::Instance.ReadLine(source, line);
    // The codec turns a failing stream into the end of the lines; a time-out must stay one.
    if (failure_) {
        const YException failure = *failure_;
        failure_.reset();
        throw failure;
    }
    ended = ended_;
    return read;
}

void YHTTPStream::ReadReplyHeader()
{
    YString line;
    bool ended = false;
    if (!ReadReplyLine(line, ended))
        ThrowReply("Invalid HTTP reply header.");
    const int space = line.Find(u' ');
    if (space < 0)
        ThrowReply("Invalid HTTP reply header line.");
    status_ = static_cast<int32_t>(line.Mid(space + 1, 3).ToInt64());
    reason_ = line.Mid(space + 4, YString::WholeString);
    reason_.Trim();
    contentLength_ = 0;

    replyHeaders_.Clear();
    for (;;) {
        if (!ReadReplyLine(line, ended) || ended)
            ThrowReply("YHTTPStream reading HTTP reply header.");
        if (line.IsEmpty())
            break;
        const int colon = line.Find(u':');
        if (colon < 0)
            ThrowReply("YHTTPStream invalid HTTP reply header line.");
        YString name = line.Mid(0, colon);
        YString value = line.Mid(colon + 1, YString::WholeString);
        name.Trim();
        value.Trim();
        AddHeader(name, value);
        if (YString::CompareRegion(name, 0, YString("Content-length"), 0, YString::WholeString) == 0)
            contentLength_ = value.ToInt64();
    }
    if (replyHeaders_.GetCount() > 1)
        replyHeaders_.Sort(0, replyHeaders_.GetCount() - 1);
    if (contentLength_ > MaxBodySize)
        ThrowReply("HTTP reply body is too large.");
}

bool YHTTPStream::SendRequest(int32_t redirectsAllowed)
{
    if (method_ != YHTTPMethod::GET && method_ != YHTTPMethod::POST)
        return false;
    readingBody_ = false;
    bodyRead_ = 0;
    WriteRequestHeader();
    ReadReplyHeader();
    readingBody_ = true;
    if (redirectsAllowed >= 1 && status_ / 100 == 3)
        return FollowRedirect(redirectsAllowed);
    return status_ / 100 == 2;
}

bool YHTTPStream::FollowRedirect(int32_t redirectsAllowed)
{
    const YString location = GetHeader(YString("Location"));
    YString host = host_;
    YString path;
    uint16_t port = requestPort_;
    if (location.FindNoCase(YString("://")) >= 0) {
        // Only plain HTTP is followed; anything else ends as a failed request.
        if (!StartsWithNoCase(location, "http://"))
            return false;
        YSplitUrl(location, host, path, port);
        // A POST carries its body to the same server only.
        if (method_ == YHTTPMethod::POST &&
            (port != requestPort_ || YString::CompareRegion(host, 0, host_, 0, YString::WholeString) != 0))
            return false;
    } else if (location.GetAt(0) == u'/') {
        path = location;
    } else {
        path = YPath::CombineRelative(YPath::GetDirectoryPart(path_), location);
    }
    query_.Clear();
    host_ = host;
    path_ = path;
    requestPort_ = port;
    ConnectBlocking(host_, requestPort_);
    return SendRequest(redirectsAllowed - 1);
}

YString YHTTPStream::GetHeader(const YString& name) const
{
    const int32_t index = YList<YAttribute>::FindSorted(0, replyHeaders_.GetCount() - 1, &replyHeaders_, name);
    if (index < 0)
        ThrowReply("Requested HTTP header not found.");
    return replyHeaders_[index]->Value;
}
