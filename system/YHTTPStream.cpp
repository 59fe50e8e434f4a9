#include "system/YHTTPStream.h"

#include "core/YFormatter.h"
#include "core/YPath.h"
#include "core/YTranslate.h"
#include "core/YUrl.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

[[noreturn]] void ThrowReply(const YString& message)
{
    throw YException(YString(), YTranslate(message), 513);
}

constexpr char kBadStatusLine[] = "Invalid HTTP reply header line.";
constexpr char kBadHeaderLine[] = "YHTTPStream invalid HTTP reply header line.";
constexpr char kHeaderTooLarge[] = "HTTP reply header is too large.";

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// A Content-Length: decimal digits only; a value past the body cap stays just past it.
int64_t ParseContentLength(const YString& value)
{
    const int n = value.GetLength();
    if (n == 0)
        ThrowReply(kBadHeaderLine);
    int64_t length = 0;
    for (int i = 0; i < n; ++i) {
        if (!IsDigit(value.GetAt(i)))
            ThrowReply(kBadHeaderLine);
        if (length <= YHTTPStream::MaxBodySize)
            length = length * 10 + (value.GetAt(i) - u'0');
    }
    return length;
}

// An absolute location's host part ("host" or "host:port", up to the first '/'): a host, no
// user information, and a port, when given, of 1 to 65535.
void CheckLocationHost(const YString& location)
{
    const int start = location.FindNoCase(YString("://")) + 3;
    int end = location.Find(u'/', start);
    if (end < 0)
        end = location.GetLength();
    const YString authority = location.Mid(start, end - start);
    const int colon = authority.Find(u':');
    if (authority.IsEmpty() || authority.Find(u'@') >= 0 || colon == 0)
        ThrowReply(kBadHeaderLine);
    if (colon < 0)
        return;
    const int digits = authority.GetLength() - colon - 1;
    if (digits < 1 || digits > 5)
        ThrowReply(kBadHeaderLine);
    int32_t port = 0;
    for (int i = colon + 1; i < authority.GetLength(); ++i) {
        if (!IsDigit(authority.GetAt(i)))
            ThrowReply(kBadHeaderLine);
        port = port * 10 + (authority.GetAt(i) - u'0');
    }
    if (port < 1 || port > 65535)
        ThrowReply(kBadHeaderLine);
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

bool StartsWithNoCase(const YString& text, const YString& prefix)
{
    return text.GetLength() >= prefix.GetLength() &&
           YString::CompareRegion(text, 0, prefix, 0, prefix.GetLength()) == 0;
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
    if (!readingBody_)
        return YSocketStream::Read(buffer, count);
    if (lengthGiven_) {
        // Whatever follows the announced body is no part of it.
        const int64_t left = contentLength_ - bodyRead_;
        if (left <= 0)
            return count > 0 ? -1 : 0;
        if (count > left)
            count = static_cast<int32_t>(left);
    }
    if (count <= 0)
        return 0;
    char* out = static_cast<char*>(buffer);
    int32_t received = 0;
    while (received < count) {
        const int32_t got = ReceiveBody(out + received, count - received);
        if (got == 0)
            break;
        received += got;
        bodyRead_ += got;
        if (bodyRead_ > MaxBodySize)
            ThrowReply("HTTP reply body is too large.");
    }
    return received > 0 ? received : -1;
}

int64_t YHTTPStream::ReadBody(YStream& target, int64_t maxBytes)
{
    // An announced body past the cap is refused before a byte of it is read.
    if (readingBody_ && lengthGiven_ && contentLength_ - bodyRead_ > maxBytes)
        ThrowReply("HTTP reply body is too large.");
    const auto chunk = std::make_unique_for_overwrite<char[]>(BodyChunkSize);
    int64_t total = 0;
    for (;;) {
        const int32_t got = Read(chunk.get(), BodyChunkSize);
        if (got <= 0)
            return total;
        total += got;
        if (total > maxBytes)
            ThrowReply("HTTP reply body is too large.");
        target.Write(chunk.get(), got);
        if (got < BodyChunkSize)
            return total;
    }
}

void YHTTPStream::WaitReadable(std::chrono::steady_clock::time_point deadline)
{
    CheckSocket();
    const int64_t left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    WSAPOLLFD poll = {};
    poll.fd = socket_;
    poll.events = POLLIN;
    // A server that trickles its reply byte by byte runs into the deadline all the same.
    if (left <= 0 || WSAPoll(&poll, 1, static_cast<int>(left < timeoutMs_ ? left : timeoutMs_)) == 0)
        throw YException(YString(), YTranslate("The network connection timed out."), 512);
}

int32_t YHTTPStream::ReceiveBody(char* buffer, int32_t count)
{
    for (;;) {
        WaitReadable(requestDeadline_);
        const int got = recv(socket_, buffer, count, 0);
        if (got >= 0)
            return got;
        const int error = WSAGetLastError();
        if (error == WSAEINTR || error == WSAEWOULDBLOCK)
            continue;
        if (error == WSAETIMEDOUT)
            throw YException(YString(), YTranslate("The network connection timed out."), 512);
        return 0;
    }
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
    headerDeadline_ =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int64_t>(timeoutMs_) * HeaderTimeouts);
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

bool YHTTPStream::ReceiveHeaderByte(uint8_t& byte)
{
    WaitReadable(headerDeadline_ < requestDeadline_ ? headerDeadline_ : requestDeadline_);
    return YSocketStream::Read(&byte, 1) == 1;
}

bool YHTTPStream::ReadReplyLine(YString& line, bool& ended, const YString& malformed)
{
    std::string bytes;
    ended = false;
    for (;;) {
        uint8_t byte = 0;
        if (!ReceiveHeaderByte(byte)) {
            ended = true;
            break;
        }
        if (++headerBytes_ > MaxHeaderSize)
            ThrowReply(kHeaderTooLarge);
        if (byte == '\n')
            break;
        if (byte == 0)
            ThrowReply(malformed);
        if (byte == '\r')
            continue;
        if (bytes.size() >= static_cast<size_t>(MaxLineSize))
            ThrowReply(kHeaderTooLarge);
        bytes.push_back(static_cast<char>(byte));
    }
    if (ended && bytes.empty())
        return false;
    YByteArray data = YByteArray::Allocate(static_cast<int32_t>(bytes.size()));
    if (!bytes.empty())
        std::memcpy(data.GetData(), bytes.data(), bytes.size());
    line = YEncoding::UTF8Codec::Instance.Decode(data);
    return true;
}

void YHTTPStream::ReadReplyHeader()
{
    YString line;
    bool ended = false;
    headerBytes_ = 0;
    if (!ReadReplyLine(line, ended, kBadStatusLine))
        ThrowReply("Invalid HTTP reply header.");
    const int space = line.Find(u' ');
    if (space < 0)
        ThrowReply(kBadStatusLine);
    // Exactly three digits, then a space or the end of the line.
    for (int i = space + 1; i <= space + 3; ++i)
        if (i >= line.GetLength() || !IsDigit(line.GetAt(i)))
            ThrowReply(kBadStatusLine);
    if (space + 4 < line.GetLength() && line.GetAt(space + 4) != u' ')
        ThrowReply(kBadStatusLine);
    status_ = static_cast<int32_t>(line.Mid(space + 1, 3).ToInt64());
    reason_ = line.Mid(space + 4, YString::WholeString);
    reason_.Trim();
    contentLength_ = 0;
    lengthGiven_ = false;

    replyHeaders_.Clear();
    for (int32_t lines = 0;; ++lines) {
        if (!ReadReplyLine(line, ended, kBadHeaderLine) || ended)
            ThrowReply("YHTTPStream reading HTTP reply header.");
        if (line.IsEmpty())
            break;
        if (lines >= MaxHeaderLines)
            ThrowReply(kHeaderTooLarge);
        const int colon = line.Find(u':');
        if (colon < 0)
            ThrowReply(kBadHeaderLine);
        YString name = line.Mid(0, colon);
        YString value = line.Mid(colon + 1, YString::WholeString);
        name.Trim();
        value.Trim();
        AddHeader(name, value);
        if (YString::CompareRegion(name, 0, YString("Content-length"), 0, YString::WholeString) == 0) {
            contentLength_ = ParseContentLength(value);
            lengthGiven_ = true;
        }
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
    requestDeadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs_);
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
    if (location.IsEmpty())
        ThrowReply(kBadHeaderLine);
    YString host = host_;
    YString path;
    uint16_t port = requestPort_;
    if (location.FindNoCase(YString("://")) >= 0) {
        // Only plain HTTP is followed; anything else ends as a failed request.
        if (!StartsWithNoCase(location, "http://"))
            return false;
        CheckLocationHost(location);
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
