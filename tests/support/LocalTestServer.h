#pragma once
// A TCP server on 127.0.0.1 for the network tests: listens on an ephemeral port and runs a
// handler for each of a fixed number of connections on its own thread. Every wait is bounded.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LocalTestServer
{
public:
    using Handler = std::function<void(int fd, int index)>;

    // Port 0 takes an ephemeral port; a fixed port that cannot be bound leaves the server
    // not listening (Port() answers 0).
    explicit LocalTestServer(Handler handler, int connections = 1, uint16_t port = 0) : handler_(std::move(handler))
    {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(listen_, 4) != 0)
            return;
        socklen_t size = sizeof(address);
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this, connections] {
            for (int i = 0; i < connections; ++i) {
                pollfd p = {listen_, POLLIN, 0};
                if (::poll(&p, 1, 10000) <= 0)
                    return;
                const int fd = ::accept(listen_, nullptr, nullptr);
                if (fd < 0)
                    return;
                handler_(fd, i);
                ::close(fd);
            }
        });
    }

    ~LocalTestServer()
    {
        ::shutdown(listen_, SHUT_RDWR);
        if (thread_.joinable())
            thread_.join();
        ::close(listen_);
    }

    uint16_t Port() const { return port_; }

    // Waits for the handler thread (its results are then safe to read).
    void Join()
    {
        if (thread_.joinable())
            thread_.join();
    }

    // A port on which nobody listens (bound, then released).
    static uint16_t UnusedPort()
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t size = sizeof(address);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
        ::close(fd);
        return ntohs(address.sin_port);
    }

    static void SendAll(int fd, const std::string& data)
    {
        size_t sent = 0;
        while (sent < data.size()) {
            const ssize_t n =
                ::send(fd, static_cast<const void*>(data.data() + sent), data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += static_cast<size_t>(n);
        }
    }

    // Reads until the text contains the marker (or the peer closes, or 5 s pass quietly).
    static std::string ReadUntil(int fd, const std::string& marker)
    {
        std::string text;
        char buffer[1024];
        while (text.find(marker) == std::string::npos) {
            pollfd p = {fd, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0)
                break;
            const ssize_t n = ::recv(fd, static_cast<void*>(buffer), sizeof(buffer), 0);
            if (n <= 0)
                break;
            text.append(buffer, static_cast<size_t>(n));
        }
        return text;
    }

    // Reads exactly n more bytes (fewer when the peer closes or 5 s pass quietly).
    static std::string ReadCount(int fd, size_t n)
    {
        std::string text;
        char buffer[1024];
        while (text.size() < n) {
            pollfd p = {fd, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0)
                break;
            const size_t want = n - text.size() < sizeof(buffer) ? n - text.size() : sizeof(buffer);
            const ssize_t got = ::recv(fd, static_cast<void*>(buffer), want, 0);
            if (got <= 0)
                break;
            text.append(buffer, static_cast<size_t>(got));
        }
        return text;
    }

private:
    Handler handler_;
    int listen_ = -1;
    uint16_t port_ = 0;
    std::thread thread_;
};
