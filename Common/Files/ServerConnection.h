#pragma once
/// One connection to a server outside (the job jackets' FTP server), every
/// wait on it bounded: the look-up of the host's name and each read or write
/// within the time-out, a line by its length (the web download asks the
/// user's wait through it too, its transfer being libcurl's). On a thread with a call wait installed (the UI thread) the waits
/// are shown and ended by the user through it (IWsCallWait), asked between
/// slices of at most kSlice; once the user ended one, every later one fails
/// at once.
#include "webservice/CWsCallContext.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <sys/socket.h>

struct addrinfo;

/// The host-name look-up (getaddrinfo's contract) for a name that is no address.
using ServerNameLookup = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);

class CServerConnection
{
public:
    using Clock = std::chrono::steady_clock;
    /// How often the user's wait is asked, whether or not bytes flow.
    static constexpr std::chrono::milliseconds kSlice{50};
    /// What a download must receive within each time-out: a server that
    /// drips a byte now and then is given up as one that sends nothing.
    static constexpr uint64_t kProgressBytes = 64 * 1024;

    CServerConnection(std::chrono::seconds timeout, ServerNameLookup lookup);
    virtual ~CServerConnection();
    CServerConnection(const CServerConnection&) = delete;
    CServerConnection& operator=(const CServerConnection&) = delete;

    /// The user ended an earlier wait of the same work: nothing is sent, and
    /// the work counts as cancelled.
    bool Refused();
    bool Cancelled() const { return m_cancelled; }
    /// The wait shown so far is over (a box is shown next, or the work ends).
    void EndWait();
    /// The next wait counts its time from now, unless the user was asked
    /// already: a step that settles what the work left (after its Cancel,
    /// too) is asked about when it itself is slow, as a call to the service is.
    void RestartWait();
    /// Closes the connection, if open.
    virtual void Close();
    std::chrono::seconds Timeout() const { return m_timeout; }
    /// What the user's wait says it waits on (CWaitSubject), in UTF-8.
    void SetWaitSubject(std::string text) { m_subject = std::move(text); }

protected:
    /// Opens the connection to `host` at `service` (a port); false when the
    /// name has no address, or no connection was made in time.
    bool Open(const std::string& host, const std::string& service);
    /// The host's addresses (freeaddrinfo them), null when it has none or
    /// the look-up did not end within the time-out or the user's wait.
    addrinfo* Resolve(const std::string& host, const std::string& service);
    /// A connected non-blocking socket, -1 when none was made in time.
    int ConnectTo(const sockaddr* address, socklen_t length);
    /// Waits until `fd` is ready for `events`, at most until `limit`; false
    /// when the time is out or the user ended the wait.
    bool WaitFor(int fd, short events, Clock::time_point limit);
    /// Asks the user's wait whether to go on, at most once a slice.
    bool AskWait(Clock::time_point now);
    bool SendAll(const std::string& bytes);
    /// One line of the connection, without its end; false when the server
    /// closed it, stayed silent past `limit`, or sent a line longer than `most`.
    bool ReadLine(std::string& line, Clock::time_point limit, size_t most);
    /// Up to `most` bytes: first what ReadLine read ahead, else what the
    /// server sends within `limit`; 0 when it closed the connection, -1 when
    /// it failed, stayed silent past `limit` or the user ended the wait.
    long ReadSome(char* buffer, size_t most, Clock::time_point limit);

    int m_fd = -1;

private:
    const std::chrono::seconds m_timeout;
    const ServerNameLookup m_lookup;
    IWsCallWait* const m_wait;
    std::string m_subject;
    std::string m_in;
    bool m_cancelled = false;
    bool m_asked = false;
    Clock::time_point m_waitBegan;
    Clock::time_point m_lastAsked;
};
