#pragma once
/// Requests the layout-application plug-ins send to the program, and the
/// queue through which plug-in threads hand them to the UI thread's request
/// timer.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class ARequest
{
public:
    explicit ARequest(int32_t type) : m_type(type) {}
    virtual ~ARequest() = default;
    /// 4 and 5 status changes, 8 application quit, 9 document closed, 11 refresh.
    int32_t GetType() const { return m_type; }

private:
    int32_t m_type;
};

/// A document was closed in a layout application (type 9). Texts are narrow,
/// as the plug-in sent them; nothing in them is trusted.
class CQxpIndnDocQuitRequest : public ARequest
{
public:
    CQxpIndnDocQuitRequest() : ARequest(9) {}
    /// "Order": the ad or preprint number.
    std::string m_order;
    /// "Revert": "true" or other.
    std::string m_revert;
    /// "AdIdleTime".
    std::string m_adIdleTime;
    /// "IsPrePrint": non-zero for a preprint.
    int32_t m_isPrePrint = 0;
};

/// A layout application quit (type 8).
class CQxpIndnQuitRequest : public ARequest
{
public:
    CQxpIndnQuitRequest() : ARequest(8) {}
    /// Non-zero: InDesign; zero: QuarkXPress.
    int32_t m_application = 0;
};

/// A plug-in asks for a refresh (type 11).
class CRefreshRequest : public ARequest
{
public:
    CRefreshRequest() : ARequest(11) {}
};

/// Requests waiting for the request timer, in arrival order. Producers run on
/// plug-in threads, the timer on the UI thread: every use takes the lock.
class CPluginRequestQueue
{
public:
    void Push(std::unique_ptr<ARequest> request);
    /// Takes every queued request, leaving the queue empty.
    std::vector<std::unique_ptr<ARequest>> TakeAll();
    bool IsEmpty() const;
    void Clear();

private:
    mutable std::mutex m_lock;
    std::vector<std::unique_ptr<ARequest>> m_requests;
};

