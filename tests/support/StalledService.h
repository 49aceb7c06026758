#pragma once
// A web service that takes requests and never answers them: a loopback
// listener whose connections are taken only when a test asks.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>

class StalledService
{
public:
    StalledService()
    {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(m_listener, 8) != 0
            || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            ADD_FAILURE() << "no loopback listener";
        m_url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/KVWebservice.asmx";
    }
    ~StalledService() { close(m_listener); }
    StalledService(const StalledService&) = delete;
    StalledService& operator=(const StalledService&) = delete;

    const char* Url() const { return m_url.c_str(); }

    // Takes the next connection and reads its whole request; the caller
    // then waits for the answer. The connection is returned, left open.
    int TakeRequest() const
    {
        const int connection = accept(m_listener, nullptr, nullptr);
        std::string request;
        char buffer[4096];
        while (request.find("Envelope>") == std::string::npos)
        {
            const ssize_t n = read(connection, buffer, sizeof buffer);
            if (n <= 0)
                break;
            request.append(buffer, static_cast<size_t>(n));
        }
        return connection;
    }

    // Takes the next connection and reads nothing from it.
    int TakeConnection() const { return accept(m_listener, nullptr, nullptr); }

    // Whether a connection waits to be taken (none is taken).
    bool Connected() const
    {
        fcntl(m_listener, F_SETFL, fcntl(m_listener, F_GETFL) | O_NONBLOCK);
        const int connection = accept(m_listener, nullptr, nullptr);
        const int error = errno;
        fcntl(m_listener, F_SETFL, fcntl(m_listener, F_GETFL) & ~O_NONBLOCK);
        if (connection < 0)
            return error != EAGAIN && error != EWOULDBLOCK;
        close(connection);
        return true;
    }

private:
    int m_listener = -1;
    std::string m_url;
};
