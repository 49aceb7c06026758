#include "Common/Files/ServerConnection.h"

#include "Common/Log/CLogWriter.h"
#include "webservice/WsSettlingCalls.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <poll.h>
#include <system_error>
#include <thread>
#include <unistd.h>

CServerConnection::CServerConnection(std::chrono::seconds timeout, ServerNameLookup lookup)
    : m_timeout(timeout), m_lookup(lookup ? lookup : &::getaddrinfo), m_wait(ThreadCallWait())
{
}

CServerConnection::~CServerConnection()
{
    CServerConnection::Close();
    EndWait();
}

bool CServerConnection::Refused()
{
    // Work that gives back what it took goes on after the user's Cancel, as
    // its calls to the service do.
    if (m_wait && !m_wait->MayCall() && !CWsSettlingCalls::ThreadSettles())
        m_cancelled = true;
    return m_cancelled;
}

void CServerConnection::EndWait()
{
    if (m_wait && m_asked)
        m_wait->WaitOver();
    m_asked = false;
    m_waitBegan = Clock::time_point();
}

void CServerConnection::RestartWait()
{
    if (!m_asked)
        m_waitBegan = Clock::time_point();
}

void CServerConnection::Close()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
    m_in.clear();
}

bool CServerConnection::Open(const std::string& host, const std::string& service)
{
    addrinfo* found = Resolve(host, service);
    if (!found)
        return false;
    for (addrinfo* a = found; a && m_fd < 0 && !m_cancelled; a = a->ai_next)
        m_fd = ConnectTo(a->ai_addr, a->ai_addrlen);
    ::freeaddrinfo(found);
    return m_fd >= 0;
}

// A name server may stall the look-up for long: it runs on a thread of its
// own, which frees its result itself once nobody waits for it. An address
// needs no name server.
addrinfo* CServerConnection::Resolve(const std::string& host, const std::string& service)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) == 0)
        return found;
    struct Lookup
    {
        std::mutex lock;
        std::condition_variable ended;
        bool done = false;
        bool abandoned = false;
        addrinfo* found = nullptr;
    };
    const auto lookup = std::make_shared<Lookup>();
    const ServerNameLookup resolve = m_lookup;
    try
    {
        std::thread([lookup, resolve, host, service] {
            addrinfo hints{};
            hints.ai_family = AF_UNSPEC;
            hints.ai_socktype = SOCK_STREAM;
            addrinfo* found = nullptr;
            if (resolve(host.c_str(), service.c_str(), &hints, &found) != 0)
                found = nullptr;
            std::lock_guard<std::mutex> hold(lookup->lock);
            if (lookup->abandoned)
            {
                if (found)
                    ::freeaddrinfo(found);
                return;
            }
            lookup->found = found;
            lookup->done = true;
            lookup->ended.notify_all();
        }).detach();
    }
    catch (const std::system_error&)
    {
        return nullptr;
    }
    const Clock::time_point limit = Clock::now() + m_timeout;
    std::unique_lock<std::mutex> hold(lookup->lock);
    while (!lookup->done)
    {
        hold.unlock();
        const Clock::time_point now = Clock::now();
        const bool goOn = AskWait(now) && now < limit;
        hold.lock();
        if (lookup->done)
            break;
        if (!goOn)
        {
            KVLOG("The server's name was not looked up in time", wxString::FromUTF8(host.c_str()));
            lookup->abandoned = true;
            return nullptr;
        }
        lookup->ended.wait_for(hold, kSlice);
    }
    return lookup->found;
}

bool CServerConnection::WaitFor(int fd, short events, Clock::time_point limit)
{
    for (;;)
    {
        const Clock::time_point now = Clock::now();
        if (!AskWait(now))
            return false;
        if (now >= limit)
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - now);
        pollfd ready{fd, events, 0};
        const int n = ::poll(&ready, 1, int(std::min<long long>(kSlice.count(), left.count() + 1)));
        if (n > 0)
            return true;
        if (n < 0 && errno != EINTR)
            return false;
    }
}

bool CServerConnection::AskWait(Clock::time_point now)
{
    if (m_cancelled)
        return false;
    if (!m_wait)
        return true;
    if (m_waitBegan == Clock::time_point())
        m_waitBegan = m_lastAsked = now;
    if (now - m_lastAsked < kSlice)
        return true;
    m_lastAsked = now;
    m_asked = true;
    const CWaitSubject subject(m_subject);
    if (m_wait->Waiting(std::chrono::duration_cast<std::chrono::milliseconds>(now - m_waitBegan)))
        return true;
    m_cancelled = true;
    KVLOG("A transfer from a server was ended by the user", "");
    return false;
}

int CServerConnection::ConnectTo(const sockaddr* address, socklen_t length)
{
    const int fd = ::socket(address->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, address, length) != 0 && errno != EINPROGRESS)
    {
        ::close(fd);
        return -1;
    }
    int error = 0;
    socklen_t size = sizeof error;
    if (!WaitFor(fd, POLLOUT, Clock::now() + m_timeout) ||
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
    {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool CServerConnection::SendAll(const std::string& bytes)
{
    const Clock::time_point limit = Clock::now() + m_timeout;
    size_t sent = 0;
    while (m_fd >= 0 && sent < bytes.size())
    {
        if (!WaitFor(m_fd, POLLOUT, limit))
            return false;
        const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        if (n > 0)
            sent += size_t(n);
    }
    return sent == bytes.size();
}

bool CServerConnection::ReadLine(std::string& line, Clock::time_point limit, size_t most)
{
    for (;;)
    {
        const size_t end = m_in.find('\n');
        if (end != std::string::npos && end <= most)
        {
            line = m_in.substr(0, end);
            m_in.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return true;
        }
        if (m_in.size() > most)
        {
            KVLOG("A server's line was too long", "");
            return false;
        }
        if (m_fd < 0 || !WaitFor(m_fd, POLLIN, limit))
            return false;
        char buffer[1024];
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
            return false;
        if (n > 0)
            m_in.append(buffer, size_t(n));
    }
}

long CServerConnection::ReadSome(char* buffer, size_t most, Clock::time_point limit)
{
    if (!m_in.empty())
    {
        const size_t n = std::min(most, m_in.size());
        std::copy_n(m_in.data(), n, buffer);
        m_in.erase(0, n);
        return long(n);
    }
    for (;;)
    {
        if (m_fd < 0 || !WaitFor(m_fd, POLLIN, limit))
            return -1;
        const ssize_t n = ::recv(m_fd, buffer, most, 0);
        if (n >= 0)
            return long(n);
        if (errno != EAGAIN && errno != EINTR)
            return -1;
    }
}
