#pragma once
// WinSock on BSD sockets. The BSD calls that WinSock shares (socket, connect, recv, select,
// getsockopt, gethostbyname, inet_addr, htons) and their records come from the system's
// headers unchanged; this header adds what only WinSock has: start-up and clean-up, the
// SOCKET type, closesocket, ioctlsocket and the WSA error numbers.
#include "platform/win32/wintypes.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/types.h>

typedef int SOCKET;
typedef pollfd WSAPOLLFD;
typedef WSAPOLLFD* LPWSAPOLLFD;
#define INVALID_SOCKET (-1)
#define SOCKET_ERROR (-1)

#ifndef MAKEWORD
#define MAKEWORD(low, high) \
    (static_cast<WORD>((static_cast<BYTE>(low)) | (static_cast<WORD>(static_cast<BYTE>(high)) << 8)))
#endif

#define WSADESCRIPTION_LEN 256
#define WSASYS_STATUS_LEN 128

struct WSADATA
{
    WORD wVersion;
    WORD wHighVersion;
    unsigned short iMaxSockets;
    unsigned short iMaxUdpDg;
    char* lpVendorInfo;
    char szDescription[WSADESCRIPTION_LEN + 1];
    char szSystemStatus[WSASYS_STATUS_LEN + 1];
};
typedef WSADATA* LPWSADATA;

#define WSABASEERR 10000
#define WSAEINTR 10004
#define WSAEBADF 10009
#define WSAEACCES 10013
#define WSAEFAULT 10014
#define WSAEINVAL 10022
#define WSAEMFILE 10024
#define WSAEWOULDBLOCK 10035
#define WSAEINPROGRESS 10036
#define WSAEALREADY 10037
#define WSAENOTSOCK 10038
#define WSAEMSGSIZE 10040
#define WSAEADDRINUSE 10048
#define WSAEADDRNOTAVAIL 10049
#define WSAENETDOWN 10050
#define WSAENETUNREACH 10051
#define WSAECONNABORTED 10053
#define WSAECONNRESET 10054
#define WSAENOBUFS 10055
#define WSAEISCONN 10056
#define WSAENOTCONN 10057
#define WSAESHUTDOWN 10058
#define WSAETIMEDOUT 10060
#define WSAECONNREFUSED 10061
#define WSAEHOSTUNREACH 10065
#define WSASYSNOTREADY 10091
#define WSAVERNOTSUPPORTED 10092
#define WSANOTINITIALISED 10093

// Starts the socket layer; only version 2.2 and lower versions ask for nothing we lack.
int WINAPI WSAStartup(WORD versionRequested, LPWSADATA data);
int WINAPI WSACleanup();
// The last socket error of the calling thread as a WSA error number.
int WINAPI WSAGetLastError();

int WINAPI closesocket(SOCKET s);
// Waits up to timeout milliseconds (-1: without limit) for the events asked of the sockets.
int WINAPI WSAPoll(LPWSAPOLLFD fdArray, ULONG fds, INT timeout);
// FIONBIO switches non-blocking mode on (non-zero) or off; FIONREAD answers the bytes that
// can be read at once.
#define FIONBIO (static_cast<long>(0x8004667Eu))
#define FIONREAD (static_cast<long>(0x4004667Fu))
int WINAPI ioctlsocket(SOCKET s, long cmd, u_long* argp);
// WinSock's forms of the calls whose POSIX forms differ: send never raises a signal when the
// peer has gone; a blocking send or recv that runs into its SO_SNDTIMEO / SO_RCVTIMEO fails
// with WSAETIMEDOUT; those two options take a DWORD of milliseconds (0 = no time-out); SO_ERROR
// answers a WSA error number.
int WINAPI send(SOCKET s, const char* buf, int len, int flags);
int WINAPI recv(SOCKET s, char* buf, int len, int flags);
int WINAPI setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen);
int WINAPI getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen);

namespace Win32Socket {
// gethostbyname as WinSock has it: IPv4 addresses only, the record kept per thread and valid
// until the same thread's next call, so that threads may resolve at the same time (the C
// library's own call shares one record among all threads). Null when the name is unknown.
hostent* GetHostByName(const char* name);
} // namespace Win32Socket
// The C library declares the same signature, so the layer's form is reached by its name.
#define gethostbyname(name) Win32Socket::GetHostByName(name)
