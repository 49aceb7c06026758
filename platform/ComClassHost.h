#pragma once
/// Where Windows registers a local server's class object and marshals the
/// clients' calls into the server's thread, this host listens on a
/// Unix-domain socket named after the class id in the plug-ins' private
/// folder (CPluginEndpoints). Each connection is one created object: the
/// host asks the class factory for it when the peer connects and releases it
/// when the peer goes. Calls arrive as plug-in frames (int32 LE kind, int32
/// LE length, the XML bytes), run one at a time on the thread of RunLoop,
/// and are answered with int32 LE status (the method's HRESULT) and int32 LE
/// result. Only processes of this same user are served. The loop never waits
/// on one peer: each connection's frame and reply are kept as far as they
/// got, so a slow or silent peer holds nobody else.
#include "platform/ComTypes.h"

#include <wx/string.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// Runs the method `kind` names on one server object; returns its HRESULT
/// (E_NOTIMPL for a kind the interface has not), `result` its out value.
using ComCallDispatch = std::function<HRESULT(IUnknown& object, int32_t kind, const std::string& xml, int32_t& result)>;

class CComClassHost
{
public:
    CComClassHost();
    ~CComClassHost();
    CComClassHost(const CComClassHost&) = delete;
    CComClassHost& operator=(const CComClassHost&) = delete;

    /// Makes `factory` the class object of `clsid` (the host holds a
    /// reference until Revoke); each connection gets an object asked for
    /// `iid`. False when the folder is not private, a live server of the
    /// class already answers there, or the socket cannot be made.
    bool RegisterClassObject(REFCLSID clsid, IClassFactory* factory, REFIID iid, ComCallDispatch dispatch,
                             uint32_t& cookie);
    /// Why the last RegisterClassObject refused, naming the path it could
    /// not use; empty after one that served.
    const wxString& Refusal() const { return m_refusal; }
    /// Serves connections and calls on the calling thread until Quit.
    void RunLoop();
    /// Ends RunLoop, or makes the next one return at once; any thread.
    void Quit();
    /// Stops listening, drops every connection and releases its object and
    /// the factory. Call on the loop's thread, or after it ended.
    void Revoke(uint32_t cookie);

    /// What the host grants its peers, so that slow, idle or too many of them
    /// can't hold its descriptors or its thread.
    struct Limits
    {
        /// How long a frame may take from its first byte to its last, and its
        /// reply to be taken; a slower peer is cut off.
        std::chrono::milliseconds frameTimeout{5000};
        /// A connection with no call under way for this long is dropped.
        std::chrono::milliseconds idleTimeout{std::chrono::minutes(5)};
        /// Connections served at once; a newcomer beyond them takes the place
        /// of the connection quiet the longest.
        size_t maxConnections = 64;
        /// How long the listener rests when a connection can't be taken (no
        /// descriptor left): the waiting peer keeps it readable.
        std::chrono::milliseconds acceptPause{250};
    };
    /// Set before RunLoop.
    void SetLimits(const Limits& limits) { m_limits = limits; }
    /// Connections being served (the loop's thread, or after it ended).
    size_t ConnectionCount() const { return m_connections.size(); }

private:
    using Clock = std::chrono::steady_clock;
    struct Connection
    {
        int fd = -1;
        IUnknown* object = nullptr;
        std::string frame;  ///< the call read so far
        std::string reply;  ///< what the peer has not taken yet
        /// When the call or reply under way began; with none, since when
        /// the connection is idle.
        Clock::time_point since;
    };
    void Accept(Clock::time_point now);
    /// Reads what the peer has sent and answers a call once it is whole;
    /// false when the connection must go.
    bool Receive(Connection& connection, Clock::time_point now);
    /// Sends what it can of the reply; false when the connection must go.
    bool SendReply(Connection& connection, Clock::time_point now);
    /// When the connection is dropped unless something happens.
    Clock::time_point DeadlineOf(const Connection& connection) const;
    void Drop(Connection& connection);

    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_quit{false};
    std::string m_path;
    wxString m_refusal;
    IClassFactory* m_factory = nullptr;
    IID m_iid{};
    ComCallDispatch m_dispatch;
    uint32_t m_cookie = 0;
    Limits m_limits;
    Clock::time_point m_listenAgainAt;
    std::vector<Connection> m_connections;
};

/// Whether the process at the other end of a Unix-domain socket runs as this
/// user.
bool IsPeerSameUser(int fd);
