#pragma once
// The network layer: WinSock started at library load, a host record, a stream over a
// connected socket and the TCP client that resolves a host and connects to it. Every connect,
// send and receive is bounded by a time-out.
#include <cstdint>

#include "core/YString.h"
#include "platform/win32/winsock.h"
#include "system/YStream.h"

struct hostent;

// A host: name, IPv4 address (network byte order, first dotted byte lowest) and port.
class YNetEntity
{
public:
    YNetEntity() = default;
    ~YNetEntity();

    // Starts WinSock 2.2 at library load; failure throws "WinSock could not be
    // initializated." (512).
    static void Startup();
    // Cleans WinSock up at unload (only after a successful Startup).
    static void Cleanup();

    void SetFromHostEntry(const hostent* entry);
    // The system's host-by-name resolution of the UTF-8 name; failure throws
    // "Could not resolve network name "{0}"." (512).
    void Resolve(const YString& hostName);
    // This machine's host name, then Resolve of it. Nothing in the library connects through
    // it: the client never needs the own name.
    void ResolveLocalHost();
    void SetAddress(uint32_t address);

    bool IsResolved() const { return resolved_ != 0; }
    const YString& GetHostName() const { return hostName_; }
    uint32_t GetAddress() const { return address_; }
    uint16_t GetPort() const { return port_; }
    void SetPort(uint16_t port) { port_ = port; }

protected:
    int32_t resolved_ = 0;
    YString hostName_;
    uint32_t address_ = 0;
    uint16_t port_ = 0;
};

class YSocketStream : public YStream, public YNetEntity
{
public:
    // Connect, send and receive time-out.
    static constexpr int32_t DefaultTimeoutMs = 30000;

    YSocketStream();
    ~YSocketStream() override;

    // Blocks until count bytes arrived or the peer closed; answers the count, or -1 when
    // nothing arrived. A time-out throws "The network connection timed out." (512).
    int32_t Read(void* buffer, int32_t count) override;
    void Write(const void* data, int32_t count) override;

    // "The network socket stream has not been initialized." (512) without a socket.
    void CheckSocket() const;
    void CloseSocket();

    SOCKET GetSocket() const { return socket_; }
    // Milliseconds for each connect, send and receive (at least 1).
    void SetTimeout(int32_t milliseconds);
    int32_t GetTimeout() const { return timeoutMs_; }

protected:
    SOCKET socket_ = INVALID_SOCKET;
    int32_t timeoutMs_ = DefaultTimeoutMs;
};

class YTCPClient : public YSocketStream
{
public:
    YTCPClient() = default;
    ~YTCPClient() override;

    // A new TCP socket (an old one is closed first); "Could not create TCP socket." (512).
    void CreateSocket();
    // CreateSocket, the server's address (dotted text or name resolution), ConnectToPort.
    void Connect(uint16_t port, const YString& host);
    // Port 0 keeps the port of the previous connection. Failure or time-out throws
    // "Could not connect to a TCP server (host {0}, port {1}, code {2})." (512).
    void ConnectToPort(uint16_t port);

    const YNetEntity& GetRemoteHost() const { return remote_; }

protected:
    YNetEntity remote_;
    sockaddr_in socketAddress_ = {};
};

// True when the text is NOT a dotted address; otherwise the address is set.
bool YParseDottedAddress(const YString& text, uint32_t& address);
// "{0}.{1}.{2}.{3}", first address byte first.
YString YFormatDottedAddress(uint32_t address);
YString YFormatPort(uint16_t port);
