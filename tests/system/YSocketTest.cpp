#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/YObject.h"
#include "support/LocalTestServer.h"
#include "support/YFailureMessage.h"
#include "system/YSocket.h"

namespace {

std::string ExpectNetworkFailure(const std::function<void()>& action)
{
    return YExpectFailure(512, action);
}

} // namespace

TEST(YSocketTest, RefusedConnectionNamesHostPortAndCode)
{
    const uint16_t port = LocalTestServer::UnusedPort();
    YTCPClient client;
    const std::string message = ExpectNetworkFailure([&] { client.Connect(port, YString("127.0.0.1")); });
    EXPECT_EQ(message,
              "Could not connect to a TCP server (host 127.0.0.1, port " + std::to_string(port) + ", code -1).");
}

TEST(YSocketTest, UnresolvableNameIsNamed)
{
    // A label longer than 63 bytes cannot be put into a query, so no name server is asked.
    const std::string name = std::string(64, 'n') + ".invalid";
    YTCPClient client;
    EXPECT_EQ(ExpectNetworkFailure([&] { client.Connect(80, YString::CopyFromAnsi(name.c_str())); }),
              "Could not resolve network name \"" + name + "\".");
}

TEST(YSocketTest, ShortReplyThenEndOfConnection)
{
    LocalTestServer server([](int fd, int) { LocalTestServer::SendAll(fd, std::string(40, 'x')); });
    YTCPClient client;
    client.Connect(server.Port(), YString("127.0.0.1"));
    EXPECT_EQ(client.GetRemoteHost().GetPort(), server.Port());
    // The machine's own name is never looked up.
    EXPECT_FALSE(client.IsResolved());
    char buffer[100];
    EXPECT_EQ(client.Read(buffer, 100), 40);
    EXPECT_EQ(buffer[39], 'x');
    EXPECT_EQ(client.Read(buffer, 100), -1);
    EXPECT_EQ(client.Read(buffer, 0), 0);
}

TEST(YSocketTest, WriteAndReadBothWays)
{
    std::string received;
    LocalTestServer server([&](int fd, int) {
        received = LocalTestServer::ReadCount(fd, 5);
        LocalTestServer::SendAll(fd, "world!");
    });
    YTCPClient client;
    client.Connect(server.Port(), YString("127.0.0.1"));
    client.Write("hello", 5);
    char buffer[6];
    EXPECT_EQ(client.Read(buffer, 6), 6);
    EXPECT_EQ(std::string(buffer, 6), "world!");
    server.Join();
    EXPECT_EQ(received, "hello");
}

TEST(YSocketTest, ReconnectToTheLastPort)
{
    std::atomic<int> served{0};
    LocalTestServer server(
        [&](int fd, int index) {
            LocalTestServer::SendAll(fd, std::string(1, static_cast<char>('A' + index)));
            ++served;
        },
        2);
    YTCPClient client;
    client.Connect(server.Port(), YString("127.0.0.1"));
    char c = 0;
    EXPECT_EQ(client.Read(&c, 1), 1);
    EXPECT_EQ(c, 'A');
    client.CreateSocket();
    client.ConnectToPort(0);
    EXPECT_EQ(client.Read(&c, 1), 1);
    EXPECT_EQ(c, 'B');
    server.Join();
    EXPECT_EQ(served.load(), 2);
}

TEST(YSocketTest, ReceiveTimesOutAsNetworkFailure)
{
    LocalTestServer server([](int fd, int) { LocalTestServer::ReadUntil(fd, "never"); });
    YTCPClient client;
    client.SetTimeout(150);
    client.Connect(server.Port(), YString("127.0.0.1"));
    char buffer[4];
    EXPECT_EQ(ExpectNetworkFailure([&] { client.Read(buffer, 4); }), "The network connection timed out.");
    client.CloseSocket();
}

TEST(YSocketTest, StreamWithoutSocket)
{
    YTCPClient client;
    char buffer[4] = {};
    EXPECT_EQ(ExpectNetworkFailure([&] { client.Write(buffer, 4); }), "Could not write to socket stream.");
    EXPECT_EQ(ExpectNetworkFailure([&] { client.Read(buffer, 4); }),
              "The network socket stream has not been initialized.");
    EXPECT_THROW(client.GetSize(), YException);
}

TEST(YSocketTest, WritingToAClosedPeerFails)
{
    LocalTestServer server([](int, int) {});
    YTCPClient client;
    client.Connect(server.Port(), YString("127.0.0.1"));
    server.Join();
    // The first send may still be taken by the system; a later one meets the reset.
    std::string big(1 << 20, 'z');
    const std::string message = ExpectNetworkFailure([&] {
        for (int i = 0; i < 50; ++i)
            client.Write(big.data(), static_cast<int32_t>(big.size()));
    });
    EXPECT_TRUE(message == "All data were not sent before target disconnected." ||
                message == "Not all data have been sent.")
        << message;
}

TEST(YSocketTest, AddressText)
{
    uint32_t address = 0;
    EXPECT_FALSE(YParseDottedAddress(YString("10.1.2.255"), address));
    EXPECT_EQ(YFormatDottedAddress(address), YString("10.1.2.255"));
    EXPECT_TRUE(YParseDottedAddress(YString("example"), address));
    EXPECT_EQ(YFormatPort(8080), YString("8080"));
    EXPECT_EQ(YFormatPort(0), YString("0"));
}

TEST(YSocketTest, ConcurrentResolutionsKeepTheirOwnAnswers)
{
    // The system's host-by-name look-up answers one record for the whole process; threads that
    // resolve at the same time must each get their own name and address.
    std::atomic<int> wrong{0};
    auto resolve = [&wrong](const char* name, uint32_t address) {
        for (int i = 0; i < 300; ++i) {
            YNetEntity entity;
            try {
                entity.Resolve(YString::BorrowStatic(name));
            } catch (const YException&) {
                ++wrong;
                continue;
            }
            if (entity.GetAddress() != address || entity.GetHostName() != YString::BorrowStatic(name))
                ++wrong;
        }
    };
    uint32_t first = 0, second = 0;
    ASSERT_FALSE(YParseDottedAddress(YString("127.0.0.2"), first));
    ASSERT_FALSE(YParseDottedAddress(YString("127.0.0.3"), second));
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back(resolve, "127.0.0.2", first);
        threads.emplace_back(resolve, "127.0.0.3", second);
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}
