#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/YList.h"
#include "core/YObject.h"
#include "core/YXmlItem.h"
#include "support/LocalTestServer.h"
#include "support/YFailureMessage.h"
#include "system/YHTTPStream.h"
#include "system/YMemoryStream.h"

namespace {

// Serves scripted replies, one per connection, and records each request (header and body).
class ScriptedServer
{
public:
    explicit ScriptedServer(std::vector<std::string> replies, uint16_t port = 0)
        : replies_(std::move(replies)), requests_(replies_.size()),
          server_([this](int fd, int index) { Serve(fd, index); }, static_cast<int>(replies_.size()), port)
    {}
    uint16_t Port() const { return server_.Port(); }
    std::string Host() const { return "127.0.0.1:" + std::to_string(Port()); }
    const std::string& Request(size_t index)
    {
        server_.Join();
        return requests_[index];
    }

private:
    void Serve(int fd, int index)
    {
        std::string request = LocalTestServer::ReadUntil(fd, "\n\n");
        const size_t length = request.find("Content-Length: ");
        const size_t end = request.find("\n\n");
        if (length != std::string::npos && end != std::string::npos) {
            const size_t want = std::stoul(request.substr(length + 16));
            const size_t have = request.size() - (end + 2);
            if (want > have)
                request += LocalTestServer::ReadCount(fd, want - have);
        }
        requests_[static_cast<size_t>(index)] = request;
        LocalTestServer::SendAll(fd, replies_[static_cast<size_t>(index)]);
    }

    std::vector<std::string> replies_;
    std::vector<std::string> requests_;
    LocalTestServer server_;
};

YList<YAttribute> Pairs(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    YList<YAttribute> list;
    for (const auto& [name, value] : pairs)
        list.Add(new YAttribute(YString::BorrowStatic(name), YString::BorrowStatic(value)));
    return list;
}

std::string ReadBody(YHTTPStream& http)
{
    std::string body;
    char buffer[256];
    for (;;) {
        const int32_t got = http.Read(buffer, sizeof(buffer));
        if (got > 0)
            body.append(buffer, static_cast<size_t>(got));
        if (got < static_cast<int32_t>(sizeof(buffer)))
            return body;
    }
}

// Sends the head at once, then one byte every 10 ms until the client has gone.
LocalTestServer::Handler Trickling(std::string head)
{
    return [head](int fd, int) {
        LocalTestServer::ReadUntil(fd, "\n\n");
        LocalTestServer::SendAll(fd, head);
        for (int i = 0; i < 1000; ++i) {
            if (::send(fd, "x", 1, MSG_NOSIGNAL) != 1)
                return;
            ::usleep(10000);
        }
    };
}

const char* const kOk = "HTTP/1.0 200 OK\r\nContent-Length: 12\r\n\r\nhello world!";

} // namespace

TEST(YHTTPStreamTest, GetSendsTheEncodedPathAndQuery)
{
    // A host name as given and port 80 where it can be bound (else an ephemeral port): the
    // Host line carries the request's own host text and always the port.
    auto server = std::make_unique<ScriptedServer>(std::vector<std::string>{kOk}, 80);
    if (server->Port() == 0)
        server = std::make_unique<ScriptedServer>(std::vector<std::string>{kOk});
    YHTTPStream http;
    const YList<YAttribute> pairs = Pairs({{"x", "1 2"}, {"y", "a&b"}});
    http.Get(YString("localhost"), YString("/x y.php"), &pairs, server->Port());
    EXPECT_TRUE(http.SendRequest(1));
    EXPECT_EQ(server->Request(0), "GET /x%20y.php?x=1%202&y=a%26b HTTP/1.0\nHost: localhost:" +
                                      std::to_string(server->Port()) + "\nConnection: Close\n\n");
}

TEST(YHTTPStreamTest, PostSendsLengthTypeAndBody)
{
    ScriptedServer server({kOk});
    {
        YHTTPStream http;
        const YList<YAttribute> pairs = Pairs({{"cmd", "send"}, {"data", "0A1B"}});
        http.Post(YString("127.0.0.1"), YString("/p.php"), &pairs, server.Port());
        EXPECT_TRUE(http.SendRequest(1));
    }
    EXPECT_EQ(server.Request(0), "POST /p.php HTTP/1.0\nContent-Type: application/x-www-form-urlencoded\n"
                                 "Content-Length: 18\nHost: " +
                                     server.Host() + "\nConnection: Close\n\ncmd=send&data=0A1B");
}

TEST(YHTTPStreamTest, PostWithoutPairsAndWithSeparatorsInValues)
{
    ScriptedServer empty({kOk});
    {
        YHTTPStream http;
        http.Post(YString("127.0.0.1"), YString("/p.php"), nullptr, empty.Port());
        EXPECT_TRUE(http.SendRequest(1));
    }
    const std::string request = empty.Request(0);
    EXPECT_NE(request.find("\nContent-Length: 0\n"), std::string::npos);
    EXPECT_EQ(request.substr(request.size() - 2), "\n\n");

    // A note with "&", "=", "%", "+" and a non-ASCII letter cannot cut or add fields.
    ScriptedServer notes({kOk});
    YHTTPStream http;
    YList<YAttribute> pairs = Pairs({{"note", "a&b=c%+ "}});
    YString accented("x");
    accented += YString::FromChar(u'\u00E9');
    pairs.Add(new YAttribute(YString("name"), accented));
    http.Post(YString("127.0.0.1"), YString("/n.php"), &pairs, notes.Port());
    EXPECT_TRUE(http.SendRequest(1));
    const std::string sent = notes.Request(0);
    EXPECT_EQ(sent.substr(sent.find("\n\n") + 2), "note=a%26b%3Dc%25%2B%20&name=x%C3%A9");
}

TEST(YHTTPStreamTest, ReplyStatusHeadersAndBody)
{
    ScriptedServer server({kOk});
    YHTTPStream http;
    http.Get(YString("127.0.0.1"), YString("/"), nullptr, server.Port());
    EXPECT_TRUE(http.SendRequest(1));
    EXPECT_EQ(http.GetStatus(), 200);
    EXPECT_EQ(http.GetReason(), YString("OK"));
    EXPECT_EQ(http.GetSize(), 12);
    EXPECT_EQ(http.GetHeader(YString("content-LENGTH")), YString("12"));
    char body[32];
    EXPECT_EQ(http.Read(body, 12), 12);
    EXPECT_EQ(std::string(body, 12), "hello world!");
    EXPECT_EQ(http.Read(body, 12), -1);
    EXPECT_EQ(YExpectFailure(513, [&] { http.GetHeader(YString("X-Missing")); }), "Requested HTTP header not found.");
}

TEST(YHTTPStreamTest, NonSuccessStatusKeepsTheBodyReadable)
{
    ScriptedServer server({"HTTP/1.1 404 Not Found\nServer: test\n\nmissing page"});
    YHTTPStream http;
    http.Get(YString("127.0.0.1"), YString("/gone"), nullptr, server.Port());
    EXPECT_FALSE(http.SendRequest(1));
    EXPECT_EQ(http.GetStatus(), 404);
    EXPECT_EQ(http.GetReason(), YString("Not Found"));
    EXPECT_EQ(http.GetSize(), 0);
    EXPECT_EQ(ReadBody(http), "missing page");
}

TEST(YHTTPStreamTest, BrokenReplies)
{
    struct Case
    {
        const char* reply;
        const char* message;
    };
    const Case cases[] = {
        {"", "Invalid HTTP reply header."},
        {"HTTP/1.0\n\n", "Invalid HTTP reply header line."},
        {"HTTP/1.0 200 OK\nContent-Le", "YHTTPStream reading HTTP reply header."},
        {"HTTP/1.0 200 OK\nServer: x\n", "YHTTPStream reading HTTP reply header."},
        {"HTTP/1.0 200 OK\nno colon here\n\n", "YHTTPStream invalid HTTP reply header line."},
        {"HTTP/1.0 302 Found\n\n", "Requested HTTP header not found."},
        {"HTTP/1.0 200 OK\nContent-Length: 16777217\n\n", "HTTP reply body is too large."},
    };
    for (const Case& c : cases) {
        ScriptedServer server({c.reply});
        YHTTPStream http;
        http.Get(YString("127.0.0.1"), YString("/"), nullptr, server.Port());
        EXPECT_EQ(YExpectFailure(513, [&] { http.SendRequest(1); }), c.message) << c.reply;
    }
}

TEST(YHTTPStreamTest, BodyLargerThanTheCapFails)
{
    std::string reply = "HTTP/1.0 200 OK\n\n";
    reply.append(static_cast<size_t>(YHTTPStream::MaxBodySize) + 1, 'b');
    ScriptedServer server({reply});
    YHTTPStream http;
    http.Get(YString("127.0.0.1"), YString("/"), nullptr, server.Port());
    EXPECT_TRUE(http.SendRequest(1));
    EXPECT_EQ(YExpectFailure(513, [&] { ReadBody(http); }), "HTTP reply body is too large.");
}

TEST(YHTTPStreamTest, ReadBodyTakesTheWholeBodyUpToItsCap)
{
    const std::string body(3 * YHTTPStream::BodyChunkSize + 17, 'q');
    ScriptedServer server({"HTTP/1.0 200 OK\n\n" + body, "HTTP/1.0 200 OK\n\n" + body});
    YHTTPStream http;
    http.Get(YString("127.0.0.1"), YString("/"), nullptr, server.Port());
    ASSERT_TRUE(http.SendRequest(1));
    YMemoryStream exact;
    EXPECT_EQ(http.ReadBody(exact, static_cast<int64_t>(body.size())), static_cast<int64_t>(body.size()));
    EXPECT_EQ(exact.GetSize(), static_cast<int64_t>(body.size()));

    http.Get(YString("127.0.0.1"), YString("/"), nullptr, server.Port());
    ASSERT_TRUE(http.SendRequest(1));
    YMemoryStream capped;
    EXPECT_EQ(YExpectFailure(513, [&] { http.ReadBody(capped, static_cast<int64_t>(body.size()) - 1); }),
              "HTTP reply body is too large.");
    // Nothing past the cap was kept.
    EXPECT_LT(capped.GetSize(), static_cast<int64_t>(body.size()));

    // A Content-Length past the cap is refused before anything is read.
    ScriptedServer announced({"HTTP/1.0 200 OK\nContent-Length: 100\n\n" + std::string(100, 'a')});
    http.Get(YString("127.0.0.1"), YString("/"), nullptr, announced.Port());
    ASSERT_TRUE(http.SendRequest(1));
    YMemoryStream refused;
    EXPECT_EQ(YExpectFailure(513, [&] { http.ReadBody(refused, 99); }), "HTTP reply body is too large.");
    EXPECT_EQ(refused.GetSize(), 0);
    char first = 0;
    EXPECT_EQ(http.Read(&first, 1), 1); // the body is still there, unread
    EXPECT_EQ(first, 'a');
}

TEST(YHTTPStreamTest, AServerTricklingTheBodyRunsIntoTheRequestDeadline)
{
    // The header arrives at once, then a byte every 10 ms: no receive waits for its 80 ms
    // time-out, but header and body together may take only the 300 ms deadline.
    LocalTestServer server(Trickling("HTTP/1.0 200 OK\n\n"));
    YHTTPStream http;
    http.SetTimeout(80);
    http.SetDeadline(300);
    http.Get(YString("127.0.0.1"), YString("/"), nullptr, server.Port());
    ASSERT_TRUE(http.SendRequest(1));
    YMemoryStream body;
    EXPECT_EQ(YExpectFailure(512, [&] { http.ReadBody(body); }), "The network connection timed out.");
}

TEST(YHTTPStreamTest, AbsoluteRedirectIsFollowedOnce)
{
    ScriptedServer second({"HTTP/1.0 302 Found\nLocation: /again\n\n"});
    ScriptedServer first(
        {"HTTP/1.0 302 Found\nLocation: HTTP://127.0.0.1:" + std::to_string(second.Port()) + "/a/b.php\n\n"});
    YHTTPStream http;
    const YList<YAttribute> pairs = Pairs({{"q", "1"}});
    http.Get(YString("127.0.0.1"), YString("/start"), &pairs, first.Port());
    EXPECT_FALSE(http.SendRequest(1));
    EXPECT_EQ(http.GetStatus(), 302);
    EXPECT_EQ(first.Request(0).substr(0, 22), "GET /start?q=1 HTTP/1.");
    // The query is dropped; the port comes from the location.
    EXPECT_EQ(second.Request(0),
              "GET /a/b.php HTTP/1.0\nHost: 127.0.0.1:" + std::to_string(second.Port()) + "\nConnection: Close\n\n");
}

TEST(YHTTPStreamTest, RelativeRedirects)
{
    struct Case
    {
        const char* location;
        const char* path;
    };
    const Case cases[] = {{"b.php", "/dir/b.php"}, {"/other/c.php", "/other/c.php"}};
    for (const Case& c : cases) {
        ScriptedServer server({std::string("HTTP/1.0 301 Moved\nLocation: ") + c.location + "\n\n", kOk});
        YHTTPStream http;
        http.Get(YString("127.0.0.1"), YString("/dir/a.php"), nullptr, server.Port());
        EXPECT_TRUE(http.SendRequest(1)) << c.location;
        EXPECT_EQ(server.Request(1).substr(0, server.Request(1).find(' ', 4)), std::string("GET ") + c.path);
    }
}

TEST(YHTTPStreamTest, RedirectsThatAreNotFollowed)
{
    {
        // Another scheme: answered as a failed request, nothing connected.
        ScriptedServer server({"HTTP/1.0 302 Found\nLocation: ftp://127.0.0.1/x\n\n"});
        YHTTPStream http;
        http.Get(YString("127.0.0.1"), YString("/"), nullptr, server.Port());
        EXPECT_FALSE(http.SendRequest(1));
    }
    {
        // No redirect allowed.
        ScriptedServer server({"HTTP/1.0 302 Found\nLocation: /x\n\n"});
        YHTTPStream http;
        http.Get(YString("127.0.0.1"), YString("/"), nullptr, server.Port());
        EXPECT_FALSE(http.SendRequest(0));
        EXPECT_EQ(http.GetStatus(), 302);
    }
    {
        // A POST is not carried to another server (which accepts no connection).
        ScriptedServer other({});
        ScriptedServer server(
            {"HTTP/1.0 307 Temporary\nLocation: http://127.0.0.1:" + std::to_string(other.Port()) + "/x\n\n"});
        YHTTPStream http;
        const YList<YAttribute> pairs = Pairs({{"a", "1"}});
        http.Post(YString("127.0.0.1"), YString("/"), &pairs, server.Port());
        EXPECT_FALSE(http.SendRequest(1));
        EXPECT_EQ(http.GetStatus(), 307);
    }
    {
        // ... but to the same one, with its body.
        ScriptedServer server({"HTTP/1.0 307 Temporary\nLocation: /y\n\n", kOk});
        YHTTPStream http;
        const YList<YAttribute> pairs = Pairs({{"a", "1"}});
        http.Post(YString("127.0.0.1"), YString("/"), &pairs, server.Port());
        EXPECT_TRUE(http.SendRequest(1));
        const std::string again = server.Request(1);
        EXPECT_EQ(again.substr(0, 11), "POST /y HTT");
        EXPECT_EQ(again.substr(again.size() - 3), "a=1");
    }
}

TEST(YHTTPStreamTest, UrlEncoding)
{
    EXPECT_EQ(YUrlEncodePath(YString("a b/c")), YString("a%20b/c"));
    EXPECT_EQ(YUrlEncode(YString("a b/c")), YString("a%20b%2Fc"));
    EXPECT_EQ(YUrlEncode(YString("x-y")), YString("x%2Dy"));
    EXPECT_EQ(YUrlEncode(YString::FromChar(u'\u00E9')), YString("%E9"));
    EXPECT_EQ(YUrlEncodePath(YString::FromChar(u'\u00E9')), YString("%E9"));
    EXPECT_EQ(YUrlEncodePath(YString("/?&=%")), YString("/?&=%"));
}

TEST(YHTTPStreamTest, AServerTricklingTheHeaderRunsIntoTheRequestDeadline)
{
    // One byte every 10 ms never trips the 80 ms time-out per receive, but the header as a
    // whole may take only four of them. The server stops once the client has gone.
    LocalTestServer server(Trickling("HTTP/1.0 200 OK\n"));
    YHTTPStream http;
    http.SetTimeout(80);
    http.Get(YString("127.0.0.1"), YString("/"), nullptr, server.Port());
    EXPECT_EQ(YExpectFailure(512, [&] { http.SendRequest(1); }), "The network connection timed out.");
}

TEST(YHTTPStreamTest, HeaderBounds)
{
    struct Case
    {
        std::string reply;
        bool fits;
    };
    const std::string status = "HTTP/1.0 200 OK\n";
    std::string manyLines, bigHeader;
    for (int i = 0; i < YHTTPStream::MaxHeaderLines; ++i)
        manyLines += "X-" + std::to_string(i) + ": v\n";
    for (int i = 0; i < 9; ++i)
        bigHeader += "X-" + std::to_string(i) + ": " + std::string(8000, 'v') + "\n";
    const std::string longest = "X: " + std::string(static_cast<size_t>(YHTTPStream::MaxLineSize) - 3, 'v');
    const Case cases[] = {
        {status + longest + "\n\n", true},
        {status + longest + "v\n\n", false},
        {"HTTP/1.0 200 " + std::string(static_cast<size_t>(YHTTPStream::MaxLineSize), 'r') + "\n\n", false},
        {status + manyLines + "\n", true},
        {status + manyLines + "X-last: v\n\n", false},
        {status + bigHeader + "\n", false},
        // 20 MiB of one header line: refused after the first 8 KiB, not gathered.
        {status + "X: " + std::string(20u << 20, 'v') + "\n\n", false},
    };
    for (const Case& c : cases) {
        ScriptedServer server({c.reply});
        YHTTPStream http;
        http.Get(YString("127.0.0.1"), YString("/"), nullptr, server.Port());
        if (c.fits)
            EXPECT_TRUE(http.SendRequest(1)) << c.reply.size();
        else
            EXPECT_EQ(YExpectFailure(513, [&] { http.SendRequest(1); }), "HTTP reply header is too large.")
                << c.reply.size();
    }
}

TEST(YHTTPStreamTest, StrictParsing)
{
    struct Case
    {
        std::string reply;
        const char* message;
    };
    const std::string bad = "YHTTPStream invalid HTTP reply header line.";
    const std::string port = std::to_string(LocalTestServer::UnusedPort());
    const Case cases[] = {
        {"HTTP/1.0 20 OK\n\n", "Invalid HTTP reply header line."},
        {"HTTP/1.0 2000 OK\n\n", "Invalid HTTP reply header line."},
        {"HTTP/1.0 2x0 OK\n\n", "Invalid HTTP reply header line."},
        {"HTTP/1.0 200\n\n", nullptr}, // no reason phrase is fine
        {std::string("HTTP/1.0 200 O\0K\n\n", 19), "Invalid HTTP reply header line."},
        {std::string("HTTP/1.0 200 OK\nX: a\0b\n\n", 24), bad.c_str()},
        {"HTTP/1.0 200 OK\nContent-Length: -5\n\n", bad.c_str()},
        {"HTTP/1.0 200 OK\nContent-Length: 12abc\n\n", bad.c_str()},
        {"HTTP/1.0 200 OK\nContent-Length:\n\n", bad.c_str()},
        {"HTTP/1.0 302 Found\nLocation: http://127.0.0.1:0/x\n\n", bad.c_str()},
        {"HTTP/1.0 302 Found\nLocation: http://127.0.0.1:65536/x\n\n", bad.c_str()},
        {"HTTP/1.0 302 Found\nLocation: http://127.0.0.1:4294967377/x\n\n", bad.c_str()},
        {"HTTP/1.0 302 Found\nLocation: http://127.0.0.1:/x\n\n", bad.c_str()},
        {"HTTP/1.0 302 Found\nLocation: http://user:pw@127.0.0.1:" + port + "/x\n\n", bad.c_str()},
        {"HTTP/1.0 302 Found\nLocation: http:///x\n\n", bad.c_str()},
        {"HTTP/1.0 302 Found\nLocation:   \n\n", bad.c_str()},
    };
    for (const Case& c : cases) {
        ScriptedServer server({c.reply});
        YHTTPStream http;
        http.Get(YString("127.0.0.1"), YString("/"), nullptr, server.Port());
        if (c.message)
            EXPECT_EQ(YExpectFailure(513, [&] { http.SendRequest(1); }), c.message) << c.reply;
        else
            EXPECT_TRUE(http.SendRequest(1)) << c.reply;
    }
}

TEST(YHTTPStreamTest, TheBodyEndsAtItsContentLength)
{
    ScriptedServer server({"HTTP/1.0 200 OK\nContent-Length: 5\n\nhelloTRAILING"});
    YHTTPStream http;
    http.Get(YString("127.0.0.1"), YString("/"), nullptr, server.Port());
    EXPECT_TRUE(http.SendRequest(1));
    EXPECT_EQ(ReadBody(http), "hello");
    char rest[8];
    EXPECT_EQ(http.Read(rest, sizeof(rest)), -1);
}
