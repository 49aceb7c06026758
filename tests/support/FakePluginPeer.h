#pragma once
/// Plays the plug-ins inside the layout applications: listens on the
/// sockets of the QuarkXPress plug-in's class and of an InDesign class,
/// records every call, reads it with the program's own message classes and
/// answers. On cue an endpoint fails its calls, stalls them until released,
/// or is withdrawn so that creating its object is refused.
#include "src/layoutapps/PluginRequests.h"

#include <wx/string.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct CPeerCall
{
    wxString classId;
    int32_t kind = 0;
    std::string xml;
    /// The message read back with its class; null when the kind has none.
    std::shared_ptr<ARequest> message;
    bool parsed = false;
};

class CFakePluginPeer
{
public:
    enum class Cue
    {
        Answer,
        Fail,  ///< answers with an error status
        Stall  ///< holds the answer until Release() or Stop()
    };
    /// The class id of InDesign CC's automation object.
    static const char* const kInDesignCCClassId;

    /// Sockets in `folder` (made private when missing); the program's
    /// endpoint folder is pointed there too when `redirect`, and back to
    /// its default when the peer goes.
    explicit CFakePluginPeer(const wxString& folder, bool redirect = true);
    ~CFakePluginPeer();

    /// Starts listening for the class; false when the socket can't be made.
    bool Serve(const wxString& classId);
    /// Stops listening for the class and removes its socket: creating its
    /// object is refused from then on.
    void Withdraw(const wxString& classId);
    void Stop();

    void SetCue(Cue cue);
    void Release();

    std::vector<CPeerCall> Calls() const;
    /// Waits until at least `count` calls arrived; false on timeout.
    bool WaitForCalls(size_t count, std::chrono::milliseconds timeout) const;
    /// Called with each call as it arrives (the peer program logs with it).
    void OnCall(std::function<void(const CPeerCall&)> observer);

private:
    struct Endpoint;
    void Listen(Endpoint& endpoint);
    void Serve(Endpoint& endpoint, int connection);

    wxString m_folder;
    bool m_redirected;
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::map<wxString, std::unique_ptr<Endpoint>> m_endpoints;
    std::vector<CPeerCall> m_calls;
    std::function<void(const CPeerCall&)> m_observer;
    Cue m_cue = Cue::Answer;
    bool m_released = false;
    bool m_stopping = false;
};

/// Runs the peer program (built with the tests) for a test: start, stop.
/// Started from the test's main thread, it ends with the test program even
/// when that crashes, and never writes to the test's output.
class CPluginPeerProcess
{
public:
    /// Starts it with its sockets in `folder`, serving QuarkXPress and
    /// InDesign CC, logging each call to `logFile`; returns once both
    /// sockets answer (a minute at most) or the peer has ended.
    CPluginPeerProcess(const wxString& folder, const wxString& logFile);
    ~CPluginPeerProcess();
    bool IsRunning() const { return m_pid > 0; }
    /// The logged calls: one line each, kind, a blank, then the XML.
    std::vector<std::string> LoggedCalls() const;

private:
    long m_pid = 0;
    wxString m_log;
};

/// Plays a plug-in calling back into the program: connects to the callback
/// server's socket (or, for the socket server, to a loopback port) and sends
/// calls, well formed or broken on purpose.
class CPluginCaller
{
public:
    CPluginCaller() = default;
    ~CPluginCaller();
    CPluginCaller(const CPluginCaller&) = delete;
    CPluginCaller& operator=(const CPluginCaller&) = delete;

    /// Creates the callback server's object: connects to its socket in the
    /// endpoint folder. False when nothing answers there.
    bool Connect();
    bool ConnectLoopback(uint16_t port);
    /// One call of method `kind` (0 Ping; else the message kind); false when
    /// the server closed the connection instead of answering.
    bool Call(int32_t kind, const std::string& xml, int32_t& status, int32_t& result);
    /// Sends bytes as they are: a frame whose length lies, half a frame.
    bool SendRaw(const std::string& bytes);
    /// The answer to what SendRaw sent; false when the connection ended.
    bool ReadReply(int32_t& status, int32_t& result);
    /// As ReadReply, but false when no answer began within `timeout`.
    bool ReadReplyWithin(std::chrono::milliseconds timeout, int32_t& status, int32_t& result);
    /// Whether the other end closed the connection within `timeout`.
    bool ClosedByServer(std::chrono::milliseconds timeout);
    void Close();

    /// A frame header announcing `length` bytes, then `body` as it is.
    static std::string Frame(int32_t kind, int32_t length, const std::string& body = std::string());

private:
    int m_fd = -1;
};
