#pragma once
// A scripted HTTP/1.0 server on 127.0.0.1: answers the n-th connection with the n-th reply of
// its script, sent whole, truncated, trickled or not at all, and records each request's form
// fields. Every wait is bounded.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "support/LocalTestServer.h"

class YScriptedHTTPServer
{
public:
    enum class Delivery
    {
        Whole,     // the header and the whole body
        Truncated, // the header announces the body, half of it comes, then the connection ends
        Trickled,  // the header, then one body byte every 20 ms while the client listens
        Silent,    // nothing, until the client gives up
    };

    struct Reply
    {
        std::string body;
        std::string status = "200 OK";
        Delivery delivery = Delivery::Whole;
    };

    using Fields = std::map<std::string, std::string>;

    explicit YScriptedHTTPServer(std::vector<Reply> replies)
        : replies_(std::move(replies)), fields_(replies_.size()), requestLines_(replies_.size()), bodies_(replies_.size()),
          server_([this](int fd, int index) { Serve(fd, static_cast<size_t>(index)); },
                  static_cast<int>(replies_.size()))
    {}

    uint16_t Port() const { return server_.Port(); }
    // "http://127.0.0.1:port", the form of a server address.
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(Port()); }

    // After the last expected connection (or the 10 s the server waits for one).
    void Join() { server_.Join(); }
    // The number of requests that arrived; waits for the server first.
    size_t RequestCount()
    {
        Join();
        size_t count = 0;
        for (const std::string& line : requestLines_)
            count += line.empty() ? 0 : 1;
        return count;
    }
    const Fields& FieldsOf(size_t index)
    {
        Join();
        return fields_[index];
    }
    const std::string& RequestLine(size_t index)
    {
        Join();
        return requestLines_[index];
    }
    // The form body as it came, for checks of the fields' order.
    const std::string& BodyOf(size_t index)
    {
        Join();
        return bodies_[index];
    }

    // The percent-decoded pairs of a form body.
    static Fields ParseForm(const std::string& body)
    {
        Fields fields;
        size_t start = 0;
        while (start < body.size()) {
            size_t end = body.find('&', start);
            if (end == std::string::npos)
                end = body.size();
            const std::string pair = body.substr(start, end - start);
            const size_t equals = pair.find('=');
            if (equals != std::string::npos)
                fields[Decode(pair.substr(0, equals))] = Decode(pair.substr(equals + 1));
            start = end + 1;
        }
        return fields;
    }

private:
    static std::string Decode(const std::string& text)
    {
        std::string out;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '%' && i + 2 < text.size()) {
                out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
                i += 2;
            } else {
                out.push_back(text[i]);
            }
        }
        return out;
    }

    void Serve(int fd, size_t index)
    {
        std::string request = LocalTestServer::ReadUntil(fd, "\n\n");
        const size_t end = request.find("\n\n");
        if (end == std::string::npos)
            return;
        const size_t length = request.find("Content-Length: ");
        std::string body = request.substr(end + 2);
        if (length != std::string::npos && length < end) {
            const size_t want = std::stoul(request.substr(length + 16));
            if (want > body.size())
                body += LocalTestServer::ReadCount(fd, want - body.size());
        }
        requestLines_[index] = request.substr(0, request.find('\n'));
        fields_[index] = ParseForm(body);
        bodies_[index] = body;

        const Reply& reply = replies_[index];
        if (reply.delivery == Delivery::Silent) {
            LocalTestServer::ReadUntil(fd, "the client closes first");
            return;
        }
        const std::string header =
            "HTTP/1.0 " + reply.status + "\r\nContent-Length: " + std::to_string(reply.body.size()) + "\r\n\r\n";
        switch (reply.delivery) {
        case Delivery::Whole:
            LocalTestServer::SendAll(fd, header + reply.body);
            break;
        case Delivery::Truncated:
            LocalTestServer::SendAll(fd, header + reply.body.substr(0, reply.body.size() / 2));
            break;
        case Delivery::Trickled:
            LocalTestServer::SendAll(fd, header);
            for (char c : reply.body) {
                if (::send(fd, &c, 1, MSG_NOSIGNAL) != 1)
                    return;
                ::usleep(20000);
            }
            break;
        case Delivery::Silent:
            break;
        }
    }

    std::vector<Reply> replies_;
    std::vector<Fields> fields_;
    std::vector<std::string> requestLines_;
    std::vector<std::string> bodies_;
    LocalTestServer server_;
};
