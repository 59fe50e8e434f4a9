#include <gtest/gtest.h>

#include <vector>

#include <thread>

#include <atomic>

#include <cstring>
#include <netinet/in.h>
#include <unistd.h>

#include "platform/win32/cryptrandom.h"
#include "platform/win32/dl.h"
#include "platform/win32/winsock.h"

TEST(Win32SocketTest, StartupAnswersVersion22)
{
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    // MAKEWORD puts the major version in the low byte and the minor in the high one: 2 | (2 << 8)
    // = 0x0202.
    EXPECT_EQ(data.wVersion, 0x0202);
    EXPECT_EQ(WSACleanup(), 0);
    EXPECT_EQ(WSAStartup(MAKEWORD(0, 0), &data), WSAVERNOTSUPPORTED);
}

TEST(Win32SocketTest, ReceiveTimeOutIsReportedAsWSAETIMEDOUT)
{
    // A connected pair through a listening socket on 127.0.0.1.
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // The port stays 0, so bind picks a free one; getsockname writes it back into address, which
    // connect then uses.
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = inet_addr("127.0.0.1");
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    socklen_t size = sizeof(address);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    SOCKET client = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // One thread can do both ends, because the listening socket's backlog completes the connection
    // before accept is called.
    ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    SOCKET server = accept(listener, nullptr, nullptr);
    ASSERT_NE(server, INVALID_SOCKET);

    // Winsock takes this option as a DWORD of milliseconds, not as a timeval.
    const DWORD timeout = 100;
    ASSERT_EQ(setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof(timeout)), 0);
    char buffer[4];
    // Nothing has been sent yet, so this receive waits out the 100 ms.
    EXPECT_EQ(recv(client, buffer, 4, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAETIMEDOUT);

    // Non-blocking: would-block instead.
    u_long on = 1;
    ASSERT_EQ(ioctlsocket(client, FIONBIO, &on), 0);
    EXPECT_EQ(recv(client, buffer, 4, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    EXPECT_EQ(send(server, "ab", 2, 0), 2);
    WSAPOLLFD poll = {client, POLLIN, 0};
    // Waits until the two bytes have arrived, so the FIONREAD count below does not race with the
    // send. Polling leaves them unread.
    EXPECT_EQ(WSAPoll(&poll, 1, 1000), 1);
    u_long available = 0;
    EXPECT_EQ(ioctlsocket(client, FIONREAD, &available), 0);
    EXPECT_EQ(available, 2u);

    // Sending to a closed peer fails without a signal.
    closesocket(server);
    // Back to blocking mode. The first receive returns the two bytes still pending, the second
    // returns 0 for the closed peer.
    on = 0;
    ioctlsocket(client, FIONBIO, &on);
    EXPECT_EQ(recv(client, buffer, 4, 0), 2);
    EXPECT_EQ(recv(client, buffer, 4, 0), 0);
    int result = 0;
    // The first send after the peer closed may still succeed, since the reset arrives only in
    // answer to it; hence up to ten tries.
    for (int i = 0; i < 10 && result != SOCKET_ERROR; ++i)
        result = send(client, "xyz", 3, 0);
    EXPECT_EQ(result, SOCKET_ERROR);
    closesocket(client);
    closesocket(listener);
}

TEST(Win32SocketTest, RefusedNonBlockingConnectReportsTheError)
{
    // Binding and closing a socket yields a port on which nobody listens, so a connect to it is
    // refused.
    SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = inet_addr("127.0.0.1");
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t size = sizeof(address);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
    closesocket(probe);

    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    u_long on = 1;
    ioctlsocket(s, FIONBIO, &on);
    // The refusal may come at once or while the connect is pending. Only the pending case has to
    // wait, and a failed connect also ends the poll.
    if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == SOCKET_ERROR &&
        WSAGetLastError() == WSAEWOULDBLOCK) {
        WSAPOLLFD poll = {s, POLLOUT, 0};
        EXPECT_EQ(WSAPoll(&poll, 1, 2000), 1);
    }
    int error = 0;
    int length = sizeof(error);
    ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length), 0);
    EXPECT_EQ(error, WSAECONNREFUSED);
    closesocket(s);
}

TEST(Win32SocketTest, HostLookupsKeepOneRecordPerThread)
{
    // The C library's own gethostbyname shares one record among all threads; the layer's
    // keeps one per thread, so concurrent look-ups neither race nor overwrite each other.
    hostent* mine = gethostbyname("localhost");
    ASSERT_NE(mine, nullptr);
    ASSERT_EQ(mine->h_addrtype, AF_INET);
    ASSERT_NE(mine->h_addr_list[0], nullptr);
    // The record holds addresses in network byte order, so the expected value is converted before
    // the bytes are compared.
    const uint32_t loopback = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(std::memcmp(mine->h_addr_list[0], &loopback, 4), 0);
    std::vector<std::thread> threads;
    std::atomic<int> resolved{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20; ++i) {
                hostent* entry = gethostbyname(i % 2 ? "127.0.0.1" : "localhost");
                if (entry != nullptr && entry->h_addr_list[0] != nullptr &&
                    std::memcmp(entry->h_addr_list[0], &loopback, 4) == 0)
                    resolved++;
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    // Four threads with 20 look-ups each, half by name and half by number, must all find the
    // loopback address: 4 * 20 = 80.
    EXPECT_EQ(resolved.load(), 80);
    // Has to come before the look-ups below, which run on this thread and may reuse its record.
    EXPECT_EQ(std::memcmp(mine->h_addr_list[0], &loopback, 4), 0); // this thread's record kept
    EXPECT_EQ(gethostbyname("no-such-host.invalid"), nullptr);
    EXPECT_EQ(gethostbyname(nullptr), nullptr);
}

TEST(Win32DynamicLibraryTest, MissingLibraryAndNullHandles)
{
    EXPECT_EQ(LoadLibraryW(u"Z:/no/such/library.so"), nullptr);
    EXPECT_EQ(LoadLibraryW(u"C:/other/drive.dll"), nullptr);
    EXPECT_EQ(GetProcAddress(nullptr, "x"), nullptr);
    EXPECT_EQ(FreeLibrary(nullptr), FALSE);
    // The C library is always there and exports strlen.
    HMODULE libc = LoadLibraryW(u"libc.so.6");
    ASSERT_NE(libc, nullptr);
    EXPECT_NE(GetProcAddress(libc, "strlen"), nullptr);
    EXPECT_EQ(GetProcAddress(libc, "NoSuchSymbolAnywhere"), nullptr);
    EXPECT_EQ(FreeLibrary(libc), TRUE);
}

TEST(Win32CryptRandomTest, FillsTheBuffer)
{
    unsigned char a[32] = {}, b[32] = {};
    EXPECT_NE(RtlGenRandom(a, sizeof(a)), 0);
    EXPECT_NE(RtlGenRandom(b, sizeof(b)), 0);
    // Random content cannot be predicted, so two fills are compared with each other; 32 equal
    // bytes by chance are practically impossible.
    EXPECT_NE(std::memcmp(a, b, sizeof(a)), 0);
}
