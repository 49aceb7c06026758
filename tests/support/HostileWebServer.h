#pragma once
// A web server on 127.0.0.1 that answers each path its own way, for the
// life of the object: a file, a 404, a redirect (relative, up a folder, to
// itself, to an address that is no web address), silence, a byte now and
// then, an answer without end, a length larger than a file may be, a file
// compressed on the way (Content-Encoding: gzip or deflate, whole or cut
// short, or br though not asked for) or compressed without end,
// an interim answer (100 Continue) before the file, a redirect to an address
// that carries a password, or bytes with no status line (HTTP/0.9), a coding
// named on two lines, a head of megabytes or without end, a raw deflate body
// whose first piece is one byte, or a redirect a test names. It listens on
// 127.0.0.1 unless told another loopback address. Each connection has a
// thread of its own; all end when the object goes.
#include "tests/support/Deflated.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

#include <zlib.h>

class HostileWebServer
{
public:
    explicit HostileWebServer(const std::string& address = "127.0.0.1") : m_address(address)
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        ::inet_pton(AF_INET, address.c_str(), &at.sin_addr);
        socklen_t size = sizeof at;
        if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&at), size) != 0 ||
            ::listen(m_listen, 16) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&at), &size) != 0)
            return;
        m_port = ntohs(at.sin_port);
        m_acceptor = std::thread([this] { Accept(); });
    }
    ~HostileWebServer()
    {
        m_stop = true;
        if (m_acceptor.joinable())
            m_acceptor.join();
        for (std::thread& t : m_connections)
            t.join();
        if (m_listen >= 0)
            ::close(m_listen);
    }
    HostileWebServer(const HostileWebServer&) = delete;
    HostileWebServer& operator=(const HostileWebServer&) = delete;

    int Port() const { return m_port; }
    std::string Url(const std::string& path) const
    {
        return "http://" + m_address + ":" + std::to_string(m_port) + path;
    }
    /// `path` answered with a redirect to `location`.
    void Redirect(const std::string& path, const std::string& location)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_redirects[path] = location;
    }
    /// The file served at `path`.
    void Serve(const std::string& path, const std::string& bytes)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_files[path] = bytes;
    }
    /// Requests taken so far, by their paths.
    std::vector<std::string> Requests()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_requests;
    }

private:
    void Accept()
    {
        while (!m_stop)
        {
            pollfd ready{m_listen, POLLIN, 0};
            if (::poll(&ready, 1, 50) <= 0)
                continue;
            const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0)
                m_connections.emplace_back([this, fd] {
                    // A redirect keeps its connection for the next request.
                    while (Answer(fd))
                    {
                    }
                    ::close(fd);
                });
        }
    }

    // Sends while the server runs and the client takes it; false once not.
    bool Send(int fd, const std::string& bytes)
    {
        size_t sent = 0;
        while (sent < bytes.size() && !m_stop)
        {
            pollfd ready{fd, POLLOUT, 0};
            if (::poll(&ready, 1, 50) <= 0)
                continue;
            const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            if (n > 0)
                sent += size_t(n);
        }
        return sent == bytes.size();
    }

    void Hold(int fd, std::chrono::milliseconds most)
    {
        const auto end = std::chrono::steady_clock::now() + most;
        char byte;
        while (!m_stop && std::chrono::steady_clock::now() < end)
        {
            pollfd ready{fd, POLLIN, 0};
            if (::poll(&ready, 1, 50) > 0 && ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0)
                return;
        }
    }

    // Answers one request; true when the connection is kept for another.
    bool Answer(int fd)
    {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536 && !m_stop)
        {
            pollfd ready{fd, POLLIN, 0};
            if (::poll(&ready, 1, 50) <= 0)
                continue;
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return false;
            request.append(buffer, size_t(n));
        }
        if (request.find("\r\n\r\n") == std::string::npos)
            return false;
        const size_t space = request.find(' ');
        const std::string path = request.substr(space + 1, request.find(' ', space + 1) - space - 1);
        std::string file, location;
        bool found = false;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_requests.push_back(path);
            if (auto it = m_files.find(path); it != m_files.end())
            {
                found = true;
                file = it->second;
            }
            if (auto it = m_redirects.find(path); it != m_redirects.end())
                location = it->second;
        }
        if (found)
            Send(fd, "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(file.size()) + "\r\n\r\n" + file);
        else if (!location.empty())
            return Send(fd, "HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\n\r\n");
        else if (path.rfind("/gzip-two-lines", 0) == 0 || path.rfind("/gzip-listed-twice", 0) == 0)
        {
            // Coded twice, named on two lines or in one list: one and the same answer.
            const std::string twice = Deflated(Deflated(Served("/art.pdf"), 15 + 16), 15 + 16);
            const std::string codings = path.rfind("/gzip-two-lines", 0) == 0
                                            ? "Content-Encoding: gzip\r\nContent-Type: application/pdf\r\n"
                                              "Content-Encoding: gzip\r\n"
                                            : "Content-Encoding: gzip, gzip\r\n";
            Send(fd, "HTTP/1.1 200 OK\r\n" + codings + "Content-Length: " + std::to_string(twice.size()) +
                         "\r\nConnection: close\r\n\r\n" + twice);
        }
        else if (path.rfind("/raw-deflate-in-pieces", 0) == 0)
        {
            // The body's first piece is shorter than a zlib header.
            const std::string raw = Deflated(Served("/art.pdf"), -15);
            Send(fd, "HTTP/1.1 200 OK\r\nContent-Encoding: deflate\r\nContent-Length: " + std::to_string(raw.size()) +
                         "\r\nConnection: close\r\n\r\n" + raw.substr(0, 1));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            Send(fd, raw.substr(1));
        }
        else if (path.rfind("/long-head", 0) == 0)
            Send(fd, "HTTP/1.1 200 OK\r\nX-Long: " + std::string(3 << 20, 'a') + "\r\n\r\n");
        else if (path.rfind("/endless-interim", 0) == 0)
        {
            // Interim answers without end, each a new head.
            for (int i = 0; i < 1000000 && !m_stop && Send(fd, "HTTP/1.1 100 Continue\r\n\r\n"); ++i)
            {
            }
        }
        else if (path.rfind("/endless-head", 0) == 0)
        {
            Send(fd, "HTTP/1.1 200 OK\r\n");
            for (int i = 0; i < 100000 && !m_stop && Send(fd, "X-More: " + std::to_string(i) + "\r\n"); ++i)
            {
            }
        }
        else if (path.rfind("/moved", 0) == 0)
            Send(fd, "HTTP/1.0 302 Found\r\nLocation: /art.pdf\r\nContent-Length: 0\r\n\r\n");
        else if (path.rfind("/dir/up", 0) == 0)
            Send(fd, "HTTP/1.1 301 Moved Permanently\r\nLocation: ../art.pdf\r\nContent-Length: 0\r\n\r\n");
        else if (path.rfind("/loop", 0) == 0)
            Send(fd, "HTTP/1.1 307 Temporary Redirect\r\nLocation: " + path + "\r\nContent-Length: 0\r\n\r\n");
        else if (path.rfind("/to-file", 0) == 0)
            Send(fd, "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\n\r\n");
        else if (path.rfind("/to-ftp", 0) == 0)
            Send(fd, "HTTP/1.1 302 Found\r\nLocation: ftp://127.0.0.1:" + std::to_string(m_port) +
                         "/art.pdf\r\nContent-Length: 0\r\n\r\n");
        else if (path.rfind("/creds-to-ftp", 0) == 0)
            Send(fd, "HTTP/1.1 302 Found\r\nLocation: ftp://ann:s3cret@127.0.0.1:" + std::to_string(m_port) +
                         "/art.pdf\r\nContent-Length: 0\r\n\r\n");
        else if (path.rfind("/creds-to-art", 0) == 0)
            Send(fd, "HTTP/1.1 302 Found\r\nLocation: http://ann:s3cret@127.0.0.1:" + std::to_string(m_port) +
                         "/art.pdf\r\nContent-Length: 0\r\n\r\n");
        else if (path.rfind("/bomb", 0) == 0)
        {
            // Zeros compressed a thousandfold, sent without end.
            Send(fd, "HTTP/1.0 200 OK\r\nContent-Encoding: gzip\r\n\r\n");
            z_stream z{};
            if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
                return false;
            const std::string zeros(1 << 20, '\0');
            std::string out(1 << 16, '\0');
            bool taken = true;
            for (int i = 0; i < 4096 && taken && !m_stop; ++i)
            {
                z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
                z.avail_in = uInt(zeros.size());
                do
                {
                    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
                    z.avail_out = uInt(out.size());
                    deflate(&z, Z_SYNC_FLUSH);
                    taken = Send(fd, out.substr(0, out.size() - z.avail_out));
                } while (taken && z.avail_out == 0);
            }
            deflateEnd(&z);
        }
        else if (path.rfind("/nine", 0) == 0)
            Send(fd, "%PDF-1.4 an answer with no status line\n");
        else if (path.rfind("/shouted-gzip", 0) == 0)
        {
            // Header names and codings are the same words in any case.
            const std::string packed = Deflated(Served("/art.pdf"), 15 + 16);
            Send(fd, "HTTP/1.1 200 OK\r\nCONTENT-ENCODING: GZIP\r\nCONTENT-LENGTH: " + std::to_string(packed.size()) +
                         "\r\nCONNECTION: close\r\n\r\n" + packed);
        }
        else if (path.rfind("/shouted", 0) == 0)
            Send(fd, "HTTP/1.1 302 FOUND\r\nLOCATION: /shouted-gzip.pdf\r\nCONTENT-LENGTH: 0\r\n\r\n");
        else if (path.rfind("/gzip-cut", 0) == 0)
        {
            // Half the coded stream, under a length that says so.
            const std::string packed = Deflated(Served("/art.pdf"), 15 + 16);
            SendCoded(fd, "gzip", packed.substr(0, packed.size() / 2));
        }
        else if (path.rfind("/length-", 0) == 0)
        {
            // A length read whole, given twice alike, twice otherwise, or in
            // a form no length has.
            const std::string art = Served("/art.pdf");
            const std::string size = std::to_string(art.size());
            const std::string given = path.rfind("/length-twice-alike", 0) == 0 ? size + "\r\nContent-Length: " + size
                                      : path.rfind("/length-listed-alike", 0) == 0 ? size + ", " + size
                                      : path.rfind("/length-twice", 0) == 0      ? size + "\r\nContent-Length: 5"
                                      : path.rfind("/length-listed", 0) == 0     ? "5, " + size
                                      : path.rfind("/length-exponent", 0) == 0   ? "2e5"
                                      : path.rfind("/length-two", 0) == 0        ? "20 0017"
                                                                                 : size + "x";
            Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: " + given + "\r\nConnection: close\r\n\r\n" + art);
        }
        else if (path.rfind("/long-trailer", 0) == 0)
        {
            const std::string art = Served("/art.pdf");
            std::ostringstream size;
            size << std::hex << art.size();
            Send(fd, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n" + size.str() +
                         "\r\n" + art + "\r\n0\r\nX-Long: " + std::string(3 << 20, 'a') + "\r\n\r\n");
        }
        else if (path.rfind("/bad-chunk", 0) == 0)
            Send(fd, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\nzz\r\nhello\r\n0\r\n\r\n");
        else if (path.rfind("/gzip-empty", 0) == 0)
            SendCoded(fd, "gzip", "");
        else if (path.rfind("/transfer-gzip", 0) == 0)
        {
            // Coded for the way, not named as the file's coding.
            const std::string packed = Deflated(Served("/art.pdf"), 15 + 16);
            std::ostringstream size;
            size << std::hex << packed.size();
            Send(fd, "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\nConnection: close\r\n\r\n" +
                         size.str() + "\r\n" + packed + "\r\n0\r\n\r\n");
        }
        else if (path.rfind("/gzip", 0) == 0)
            SendCoded(fd, "gzip", Deflated(Served("/art.pdf"), 15 + 16));
        else if (path.rfind("/deflate", 0) == 0)
            SendCoded(fd, "deflate", Deflated(Served("/art.pdf"), 15));
        else if (path.rfind("/raw-deflate", 0) == 0)
            SendCoded(fd, "deflate", Deflated(Served("/art.pdf"), -15));
        else if (path.rfind("/brotli", 0) == 0)
            SendCoded(fd, "br", Served("/art.pdf"));
        else if (path.rfind("/continue", 0) == 0)
        {
            const std::string art = Served("/art.pdf");
            Send(fd, "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(art.size()) +
                         "\r\nConnection: close\r\n\r\n" + art);
        }
        else if (path.rfind("/silent", 0) == 0)
            Hold(fd, std::chrono::seconds(120));
        else if (path.rfind("/drip", 0) == 0)
        {
            Send(fd, "HTTP/1.0 200 OK\r\n\r\n");
            for (int i = 0; i < 1200 && !m_stop && Send(fd, "x"); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        else if (path.rfind("/endless", 0) == 0)
        {
            const std::string chunk(65536, 'e');
            Send(fd, "HTTP/1.0 200 OK\r\nContent-Type: application/pdf\r\n\r\n");
            while (!m_stop && Send(fd, chunk))
            {
            }
        }
        else if (path.rfind("/huge", 0) == 0)
        {
            Send(fd, "HTTP/1.0 200 OK\r\nContent-Length: 4294967296\r\n\r\n");
            Hold(fd, std::chrono::seconds(120));
        }
        else if (path.rfind("/broken", 0) == 0)
            Send(fd, "HTTP/1.0 500 Internal Server Error\r\n\r\n");
        else
            Send(fd, "HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found");
        return false;
    }

    std::string Served(const std::string& path)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_files[path];
    }

    void SendCoded(int fd, const std::string& coding, const std::string& body)
    {
        Send(fd, "HTTP/1.1 200 OK\r\nContent-Encoding: " + coding + "\r\nContent-Length: " +
                     std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    }

    const std::string m_address;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_acceptor;
    std::vector<std::thread> m_connections;
    std::mutex m_lock;
    std::map<std::string, std::string> m_files;
    std::map<std::string, std::string> m_redirects;
    std::vector<std::string> m_requests;
};
