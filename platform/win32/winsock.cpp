#include "platform/win32/winsock.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <netdb.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
std::atomic<int> gStartups{0};

int ErrnoToWSA(int error)
{
    switch (error) {
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    // A non-blocking connect in progress is WSAEWOULDBLOCK on WinSock.
    case EINPROGRESS:
        return WSAEWOULDBLOCK;
    case EINTR:
        return WSAEINTR;
    case EBADF:
        return WSAEBADF;
    case EACCES:
        return WSAEACCES;
    case EFAULT:
        return WSAEFAULT;
    case EINVAL:
        return WSAEINVAL;
    case EMFILE:
        return WSAEMFILE;
    case EALREADY:
        return WSAEALREADY;
    case ENOTSOCK:
        return WSAENOTSOCK;
    case EMSGSIZE:
        return WSAEMSGSIZE;
    case EADDRINUSE:
        return WSAEADDRINUSE;
    case EADDRNOTAVAIL:
        return WSAEADDRNOTAVAIL;
    case ENETDOWN:
        return WSAENETDOWN;
    case ENETUNREACH:
        return WSAENETUNREACH;
    case ECONNABORTED:
        return WSAECONNABORTED;
    case ECONNRESET:
        return WSAECONNRESET;
    case ENOBUFS:
        return WSAENOBUFS;
    case EISCONN:
        return WSAEISCONN;
    case ENOTCONN:
        return WSAENOTCONN;
    case EPIPE:
    case ESHUTDOWN:
        return WSAESHUTDOWN;
    case ETIMEDOUT:
        return WSAETIMEDOUT;
    case ECONNREFUSED:
        return WSAECONNREFUSED;
    case EHOSTUNREACH:
        return WSAEHOSTUNREACH;
    default:
        return error == 0 ? 0 : WSABASEERR + error;
    }
}
} // namespace

int WINAPI WSAStartup(WORD versionRequested, LPWSADATA data)
{
    if (data == nullptr)
        return WSAEFAULT;
    std::memset(data, 0, sizeof(WSADATA));
    const WORD supported = MAKEWORD(2, 2);
    data->wHighVersion = supported;
    // Version 0.x does not exist; anything newer than 2.2 is answered with 2.2, as WinSock does.
    if ((versionRequested & 0xFF) == 0)
        return WSAVERNOTSUPPORTED;
    const unsigned requested = ((versionRequested & 0xFF) << 8) | (versionRequested >> 8);
    data->wVersion = requested >= 0x0202u ? supported : versionRequested;
    std::strcpy(data->szDescription, "WinSock 2.2 on BSD sockets");
    std::strcpy(data->szSystemStatus, "Running");
    gStartups.fetch_add(1);
    return 0;
}

int WINAPI WSACleanup()
{
    int count = gStartups.load();
    while (count > 0 && !gStartups.compare_exchange_weak(count, count - 1)) {
    }
    if (count <= 0) {
        errno = 0;
        return SOCKET_ERROR; // WSANOTINITIALISED, but errno cannot carry it
    }
    return 0;
}

int WINAPI WSAGetLastError()
{
    return ErrnoToWSA(errno);
}

int WINAPI closesocket(SOCKET s)
{
    return ::close(s) == 0 ? 0 : SOCKET_ERROR;
}

int WINAPI WSAPoll(LPWSAPOLLFD fdArray, ULONG fds, INT timeout)
{
    for (;;) {
        const int ready = ::poll(fdArray, static_cast<nfds_t>(fds), timeout < 0 ? -1 : timeout);
        // WinSock knows no signals; an interrupted wait simply goes on (with its full time-out).
        if (ready >= 0 || errno != EINTR)
            return ready < 0 ? SOCKET_ERROR : ready;
    }
}

int WINAPI ioctlsocket(SOCKET s, long cmd, u_long* argp)
{
    if (argp == nullptr) {
        errno = EFAULT;
        return SOCKET_ERROR;
    }
    if (cmd == FIONBIO) {
        const int flags = ::fcntl(s, F_GETFL);
        if (flags < 0)
            return SOCKET_ERROR;
        const int wanted = *argp != 0 ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
        return ::fcntl(s, F_SETFL, wanted) == 0 ? 0 : SOCKET_ERROR;
    }
    if (cmd == FIONREAD) {
        // What a receive could take now without waiting.
        char probe[65536];
        const ssize_t available = ::recv(s, static_cast<void*>(probe), sizeof(probe), MSG_PEEK | MSG_DONTWAIT);
        if (available < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return SOCKET_ERROR;
        *argp = static_cast<u_long>(available < 0 ? 0 : available);
        return 0;
    }
    errno = EINVAL;
    return SOCKET_ERROR;
}

namespace {
// A blocking call that ran into its time-out reports EAGAIN on POSIX; WinSock says
// WSAETIMEDOUT, and would-block is reserved to non-blocking sockets.
void MapTimeout(SOCKET s)
{
    if (errno != EAGAIN && errno != EWOULDBLOCK)
        return;
    const int flags = ::fcntl(s, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK) == 0)
        errno = ETIMEDOUT;
}
} // namespace

int WINAPI send(SOCKET s, const char* buf, int len, int flags)
{
    if (len < 0) {
        errno = EINVAL;
        return SOCKET_ERROR;
    }
    const ssize_t sent = ::send(s, static_cast<const void*>(buf), static_cast<size_t>(len), flags | MSG_NOSIGNAL);
    if (sent < 0) {
        MapTimeout(s);
        return SOCKET_ERROR;
    }
    return static_cast<int>(sent);
}

int WINAPI recv(SOCKET s, char* buf, int len, int flags)
{
    if (len < 0) {
        errno = EINVAL;
        return SOCKET_ERROR;
    }
    const ssize_t got = ::recv(s, static_cast<void*>(buf), static_cast<size_t>(len), flags);
    if (got < 0) {
        MapTimeout(s);
        return SOCKET_ERROR;
    }
    return static_cast<int>(got);
}

int WINAPI setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen)
{
    if (optval == nullptr || optlen < 0) {
        errno = EFAULT;
        return SOCKET_ERROR;
    }
    if (level == SOL_SOCKET && (optname == SO_RCVTIMEO || optname == SO_SNDTIMEO)) {
        if (optlen < static_cast<int>(sizeof(DWORD))) {
            errno = EFAULT;
            return SOCKET_ERROR;
        }
        DWORD milliseconds = 0;
        std::memcpy(&milliseconds, optval, sizeof(DWORD));
        timeval tv = {};
        tv.tv_sec = static_cast<time_t>(milliseconds / 1000);
        tv.tv_usec = static_cast<suseconds_t>((milliseconds % 1000) * 1000);
        return ::setsockopt(s, level, optname, &tv, sizeof(tv)) == 0 ? 0 : SOCKET_ERROR;
    }
    return ::setsockopt(s, level, optname, static_cast<const void*>(optval), static_cast<socklen_t>(optlen)) == 0
               ? 0
               : SOCKET_ERROR;
}

int WINAPI getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen)
{
    if (optval == nullptr || optlen == nullptr || *optlen < 0) {
        errno = EFAULT;
        return SOCKET_ERROR;
    }
    if (level == SOL_SOCKET && optname == SO_ERROR) {
        if (*optlen < static_cast<int>(sizeof(int))) {
            errno = EFAULT;
            return SOCKET_ERROR;
        }
        int error = 0;
        socklen_t size = sizeof(error);
        if (::getsockopt(s, level, optname, &error, &size) != 0)
            return SOCKET_ERROR;
        const int wsa = error == 0 ? 0 : ErrnoToWSA(error);
        std::memcpy(optval, &wsa, sizeof(int));
        *optlen = sizeof(int);
        return 0;
    }
    socklen_t size = static_cast<socklen_t>(*optlen);
    if (::getsockopt(s, level, optname, static_cast<void*>(optval), &size) != 0)
        return SOCKET_ERROR;
    *optlen = static_cast<int>(size);
    return 0;
}

namespace Win32Socket {

hostent* GetHostByName(const char* name)
{
    // Plain data only: a thread_local object with a destructor would keep the library loaded
    // past its last dlclose. Names and address lists beyond the room are cut.
    struct Record
    {
        hostent entry;
        char name[NI_MAXHOST];
        in_addr addresses[32];
        char* list[33];
        char* noAliases[1];
    };
    thread_local Record record;
    if (name == nullptr) {
        errno = EFAULT;
        return nullptr;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* found = nullptr;
    const int rc = ::getaddrinfo(name, nullptr, &hints, &found);
    if (rc != 0 || found == nullptr) {
        if (found != nullptr)
            ::freeaddrinfo(found);
        return nullptr;
    }
    const char* canonical = found->ai_canonname != nullptr ? found->ai_canonname : name;
    std::snprintf(record.name, sizeof(record.name), "%s", canonical);
    size_t count = 0;
    for (const addrinfo* a = found; a != nullptr && count < std::size(record.addresses); a = a->ai_next) {
        if (a->ai_family != AF_INET || a->ai_addr == nullptr)
            continue;
        const in_addr address = reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr;
        bool seen = false;
        for (size_t k = 0; k < count; ++k)
            seen = seen || record.addresses[k].s_addr == address.s_addr;
        if (!seen)
            record.addresses[count++] = address;
    }
    ::freeaddrinfo(found);
    for (size_t k = 0; k < count; ++k)
        record.list[k] = reinterpret_cast<char*>(&record.addresses[k]);
    record.list[count] = nullptr;
    record.noAliases[0] = nullptr;
    record.entry.h_name = record.name;
    record.entry.h_aliases = record.noAliases;
    record.entry.h_addrtype = AF_INET;
    record.entry.h_length = sizeof(in_addr);
    record.entry.h_addr_list = record.list;
    return &record.entry;
}

} // namespace Win32Socket
