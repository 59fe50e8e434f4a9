#include "system/YSocket.h"

#include <cstring>

#include "core/YFormatter.h"
#include "core/YObject.h"
#include "core/YTranslate.h"
#include "system/YByteArray.h"

namespace {

[[noreturn]] void ThrowNetwork(const YString& message)
{
    throw YException(YString(), YTranslate(message), 512);
}

[[noreturn]] void ThrowUnresolved(const YString& name)
{
    throw YException(YString(), YFormatter(YTranslate("Could not resolve network name \"{0}\".")).Arg(name).ToString(),
                     512);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// YNetEntity

YNetEntity::~YNetEntity() = default;

void YNetEntity::Startup()
{
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
        ThrowNetwork("WinSock could not be initializated.");
}

void YNetEntity::Cleanup()
{
    WSACleanup();
}

void YNetEntity::SetFromHostEntry(const hostent* entry)
{
    uint32_t address = 0;
    if (entry->h_addr_list != nullptr && entry->h_addr_list[0] != nullptr)
        std::memcpy(&address, entry->h_addr_list[0], sizeof(address));
    address_ = address;
    hostName_ = YString::FromAnsiOrEmpty(entry->h_name);
    resolved_ = 1;
}

void YNetEntity::Resolve(const YString& hostName)
{
    const YByteArray name = hostName.ToUTF8(true);
    const hostent* entry = gethostbyname(reinterpret_cast<const char*>(name.GetData()));
    if (entry == nullptr || entry->h_addrtype != AF_INET || entry->h_addr_list == nullptr ||
        entry->h_addr_list[0] == nullptr)
        ThrowUnresolved(hostName);
    SetFromHostEntry(entry);
}

void YNetEntity::ResolveLocalHost()
{
    char name[257] = {};
    if (gethostname(name, 256) != 0)
        ThrowNetwork("Could not resolve host network name.");
    hostName_ = YString::CopyFromAnsi(name);
    Resolve(hostName_);
}

void YNetEntity::SetAddress(uint32_t address)
{
    address_ = address;
    resolved_ = 1;
}

// ---------------------------------------------------------------------------------------------
// YSocketStream

YSocketStream::YSocketStream() = default;

YSocketStream::~YSocketStream()
{
    CloseSocket();
}

void YSocketStream::CheckSocket() const
{
    if (socket_ == INVALID_SOCKET)
        ThrowNetwork("The network socket stream has not been initialized.");
}

void YSocketStream::CloseSocket()
{
    if (socket_ != INVALID_SOCKET) {
        closesocket(socket_);
        socket_ = INVALID_SOCKET;
    }
}

void YSocketStream::SetTimeout(int32_t milliseconds)
{
    timeoutMs_ = milliseconds > 0 ? milliseconds : 1;
    if (socket_ != INVALID_SOCKET) {
        const DWORD timeout = static_cast<DWORD>(timeoutMs_);
        setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof(timeout));
        setsockopt(socket_, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout), sizeof(timeout));
    }
}

int32_t YSocketStream::Read(void* buffer, int32_t count)
{
    CheckSocket();
    if (count <= 0)
        return 0;
    char* out = static_cast<char*>(buffer);
    int32_t received = 0;
    while (received < count) {
        const int got = recv(socket_, out + received, count - received, 0);
        if (got > 0) {
            received += got;
            continue;
        }
        if (got == 0)
            return received > 0 ? received : -1;
        const int error = WSAGetLastError();
        if (error == WSAEINTR)
            continue;
        if (error == WSAEWOULDBLOCK)
            return received;
        if (error == WSAETIMEDOUT)
            ThrowNetwork("The network connection timed out.");
        return received > 0 ? received : -1;
    }
    return count;
}

void YSocketStream::Write(const void* data, int32_t count)
{
    if (socket_ == INVALID_SOCKET)
        ThrowNetwork("Could not write to socket stream.");
    if (count <= 0)
        return;
    const char* p = static_cast<const char*>(data);
    int32_t sent = 0;
    while (sent < count) {
        const int done = send(socket_, p + sent, count - sent, 0);
        if (done > 0) {
            sent += done;
            continue;
        }
        if (done < 0 && WSAGetLastError() == WSAEINTR)
            continue;
        break;
    }
    if (sent == 0)
        ThrowNetwork("All data were not sent before target disconnected.");
    if (sent < count)
        ThrowNetwork("Not all data have been sent.");
}

// ---------------------------------------------------------------------------------------------
// YTCPClient

YTCPClient::~YTCPClient() = default;

void YTCPClient::CreateSocket()
{
    CloseSocket();
    // TCP by its protocol number: no protocols-file look-up.
    socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (socket_ == INVALID_SOCKET)
        ThrowNetwork("Could not create TCP socket.");
    SetTimeout(timeoutMs_);
}

void YTCPClient::Connect(uint16_t port, const YString& host)
{
    CreateSocket();
    uint32_t address = 0;
    if (!YParseDottedAddress(host, address)) {
        remote_.SetAddress(address);
    } else {
        remote_.Resolve(host);
    }
    ConnectToPort(port);
}

void YTCPClient::ConnectToPort(uint16_t port)
{
    CheckSocket();
    if (port != 0)
        remote_.SetPort(port);
    std::memset(&socketAddress_, 0, sizeof(socketAddress_));
    socketAddress_.sin_family = AF_INET;
    socketAddress_.sin_port = htons(remote_.GetPort());
    socketAddress_.sin_addr.s_addr = remote_.GetAddress();

    // Connect without blocking and wait for the outcome with the time-out.
    u_long nonBlocking = 1;
    ioctlsocket(socket_, FIONBIO, &nonBlocking);
    int result = connect(socket_, reinterpret_cast<const sockaddr*>(&socketAddress_), sizeof(socketAddress_));
    if (result == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) {
        WSAPOLLFD poll = {};
        poll.fd = socket_;
        poll.events = POLLOUT;
        result = SOCKET_ERROR;
        if (WSAPoll(&poll, 1, timeoutMs_) > 0) {
            int error = 0;
            int size = sizeof(error);
            if (getsockopt(socket_, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) == 0 && error == 0)
                result = 0;
        }
    }
    nonBlocking = 0;
    ioctlsocket(socket_, FIONBIO, &nonBlocking);
    if (result != 0)
        throw YException(YString(),
                         YFormatter(YTranslate("Could not connect to a TCP server (host {0}, port {1}, code {2})."))
                             .Arg(YFormatDottedAddress(remote_.GetAddress()))
                             .Arg(YFormatPort(remote_.GetPort()))
                             .Arg(static_cast<int64_t>(SOCKET_ERROR))
                             .ToString(),
                         512);
}

// ---------------------------------------------------------------------------------------------

bool YParseDottedAddress(const YString& text, uint32_t& address)
{
    const YByteArray bytes = text.ToAnsi(true);
    const char* chars = reinterpret_cast<const char*>(bytes.GetData());
    if (chars == nullptr || chars[0] == 0)
        return true;
    const in_addr_t value = inet_addr(chars);
    if (value == INADDR_NONE)
        return true;
    address = static_cast<uint32_t>(value);
    return false;
}

YString YFormatDottedAddress(uint32_t address)
{
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&address);
    return YFormatter("{0}.{1}.{2}.{3}")
        .Arg(static_cast<int64_t>(b[0]))
        .Arg(static_cast<int64_t>(b[1]))
        .Arg(static_cast<int64_t>(b[2]))
        .Arg(static_cast<int64_t>(b[3]))
        .ToString();
}

YString YFormatPort(uint16_t port)
{
    return YString::FromInteger(port);
}
