#pragma once
// The library's HTTP/1.0 client: connects, sends one GET or POST with form data, reads the
// reply's status and header lines, follows a redirect, and then lets its owner read the body
// straight from the socket.
#include <chrono>
#include <cstdint>

#include "core/YEncoding.h"
#include "core/YList.h"
#include "core/YObject.h"
#include "core/YString.h"
#include "core/YXmlItem.h"
#include "system/YMemoryStream.h"
#include "system/YSocket.h"

namespace YHTTPMethod {
enum : int32_t
{
    GET = 0,
    POST = 1,
};
}

class YHTTPStream : public YTCPClient
{
public:
    // A reply body (by its Content-Length or by what is read) may not exceed this.
    static constexpr int64_t MaxBodySize = 16 * 1024 * 1024;
    // Reply header bounds: one line, the whole header, its header lines.
    static constexpr int32_t MaxLineSize = 8 * 1024;
    static constexpr int32_t MaxHeaderSize = 64 * 1024;
    static constexpr int32_t MaxHeaderLines = 100;
    // From the connect to the end of the reply header a request may take this many of the
    // connection's time-outs.
    static constexpr int32_t HeaderTimeouts = 4;
    // From sending the request to the last byte of the body, header and body together.
    static constexpr int32_t DefaultDeadlineMs = 20000;
    // Bytes ReadBody takes from the socket at a time.
    static constexpr int32_t BodyChunkSize = 64 * 1024;

    YHTTPStream();
    ~YHTTPStream() override;

    using YStream::ReadLine;

    // The body, up to its Content-Length when the reply gives one; more than MaxBodySize
    // bytes throws "HTTP reply body is too large." (513). Blocks until count bytes arrived or
    // the peer closed, within the request's deadline.
    int32_t Read(void* buffer, int32_t count) override;
    // Appends the whole body to target in chunks and answers its size; a body of more than
    // maxBytes throws "HTTP reply body is too large." (513), one whose Content-Length says
    // so before it is read, any other once the excess arrives.
    int64_t ReadBody(YStream& target, int64_t maxBytes = MaxBodySize);
    // The content length of the reply.
    int64_t GetSize() override;

    // Added operation: appends a reply header pair (the reply parser calls it per line).
    virtual void AddHeader(const YString& name, const YString& value);

    // Connect and prepare a request; pairs may be null. Form values are percent-encoded.
    void Get(const YString& host, const YString& path, const YList<YAttribute>* pairs, uint16_t port);
    void Post(const YString& host, const YString& path, const YList<YAttribute>* pairs, uint16_t port);
    // Sends the prepared request and reads the reply header; true when the final status is 2xx.
    bool SendRequest(int32_t redirectsAllowed);
    // "Requested HTTP header not found." (513) for a missing name.
    YString GetHeader(const YString& name) const;

    // Extra request header lines (none by default).
    void AddRequestHeader(const YString& name, const YString& value);

    // Milliseconds each request may take from sending it to the end of its body (at least 1);
    // past that a read throws "The network connection timed out." (512).
    void SetDeadline(int32_t milliseconds) { deadlineMs_ = milliseconds > 0 ? milliseconds : 1; }
    int32_t GetDeadline() const { return deadlineMs_; }

    int32_t GetStatus() const { return status_; }
    const YString& GetReason() const { return reason_; }
    int64_t GetContentLength() const { return contentLength_; }
    int32_t GetMethod() const { return method_; }
    const YString& GetHost() const { return host_; }
    const YString& GetPath() const { return path_; }
    const YString& GetQuery() const { return query_; }
    uint16_t GetRequestPort() const { return requestPort_; }
    const YList<YAttribute>& GetReplyHeaders() const { return replyHeaders_; }

private:
    void Prepare(const YString& host, const YString& path, uint16_t port, int32_t method);
    void ConnectBlocking(const YString& host, uint16_t port);
    void WriteRequestHeader();
    // One byte of the reply header within the request's deadline; false at the end of the
    // connection.
    bool ReceiveHeaderByte(uint8_t& byte);
    // Waits until the socket has data, for at most one time-out and never past the deadline;
    // throws the time-out otherwise.
    void WaitReadable(std::chrono::steady_clock::time_point deadline);
    // One receive of at most count bytes within the request's deadline; 0 at the end.
    int32_t ReceiveBody(char* buffer, int32_t count);
    // One reply line (UTF-8, carriage returns dropped), one byte per read so that no body
    // byte is taken; false when the connection ended before anything. A zero byte throws
    // the malformed message.
    bool ReadReplyLine(YString& line, bool& ended, const YString& malformed);
    void ReadReplyHeader();
    bool FollowRedirect(int32_t redirectsAllowed);

    YList<YAttribute> requestHeaders_;
    YList<YAttribute> replyHeaders_;
    YString host_;
    YString path_;
    YString query_;
    uint16_t requestPort_ = 0;
    YMemoryStream body_;
    int64_t contentLength_ = 0;
    int32_t status_ = -1;
    YString reason_;
    int32_t method_ = YHTTPMethod::GET;
    // The reply carried a Content-Length.
    bool lengthGiven_ = false;
    // Counting the body starts once the reply header has been read.
    bool readingBody_ = false;
    int64_t bodyRead_ = 0;
    // The end of the time the reply header may take; the bytes of the header so far.
    std::chrono::steady_clock::time_point headerDeadline_;
    std::chrono::steady_clock::time_point requestDeadline_;
    int32_t deadlineMs_ = DefaultDeadlineMs;
    int32_t headerBytes_ = 0;
};

// Percent-encoding of a request path: characters whose low 8 bits lie in 33..127 stay.
YString YUrlEncodePath(const YString& path);
// Percent-encoding of a form value: a-z, A-Z and 0-9 stay, every other character becomes
// "%" and two upper-case hex digits of its low 8 bits.
YString YUrlEncode(const YString& value);
