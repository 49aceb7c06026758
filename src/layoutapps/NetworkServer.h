#pragma once
/// The plug-ins' socket server: a TCP listener that reads one framed message
/// (int32 LE kind, int32 LE length, the XML bytes) from each connection and
/// writes nothing back. The program creates it at start-up and keeps it
/// until exit without starting its listener.
///
/// Started, it listens on the loopback interface only, refuses lengths of 0
/// or less and over 1 MiB, cuts a connection off when its frame has not
/// arrived in full within the frame timeout (5 s), and drops a message it
/// cannot read. It reads at most 64 connections at once; a newcomer beyond
/// them waits in the listen queue until one ends. Kinds 2 and 3 go to PluginRequestQueue, 4, 5, 8 and 9 to
/// their handlers on the UI thread (CallbackHandlers.h); the others are
/// closed unread.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

class ListenThread;

class NetworkServer
{
public:
    /// `address` must be an IPv4 address of the loopback network; port 0
    /// lets the system choose (see Port).
    explicit NetworkServer(std::string address = "127.0.0.1", uint16_t port = 3101);
    ~NetworkServer();
    NetworkServer(const NetworkServer&) = delete;
    NetworkServer& operator=(const NetworkServer&) = delete;

    /// Starts listening once; a second call does nothing. False (and
    /// logged) when the address is not a loopback one or cannot be listened
    /// on, e.g. the port is taken.
    bool Start();
    bool IsStarted() const { return m_listener != nullptr; }
    /// The port listened on; 0 before a successful Start.
    uint16_t Port() const;
    /// What the server grants its peers, so that slow or too many of them
    /// can't hold its descriptors and threads.
    struct Limits
    {
        /// How long a connection may take to deliver its whole frame.
        std::chrono::milliseconds frameTimeout{5000};
        /// Connections read at once, each on a thread of its own. A newcomer
        /// beyond them is not taken until one ends: the server answers
        /// nothing, so a peer closed unread could not tell its message was
        /// lost, while one left waiting is read in its turn.
        size_t maxConnections = 64;
        /// How long the listener rests when a connection can't be taken (no
        /// descriptor left): the waiting peer keeps it readable.
        std::chrono::milliseconds acceptPause{250};
    };
    /// Set before Start.
    void SetLimits(const Limits& limits) { m_limits = limits; }
    /// Connections being read at this moment.
    size_t ActiveConnections() const;

private:
    std::string m_address;
    uint16_t m_port;
    Limits m_limits;
    std::unique_ptr<ListenThread> m_listener;
};

/// Reads one frame from a connected socket and hands its message on, as
/// the socket server does for each connection; the caller closes the
/// socket. Stops early when `wakeFd` (when >= 0) becomes readable.
void EchoThreadRead(int fd, std::chrono::milliseconds frameTimeout, int wakeFd = -1);
