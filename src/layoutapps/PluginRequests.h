#pragma once
/// Requests from the layout-application plug-ins waiting for the UI thread:
/// the reader threads add them, the application's request timer takes them
/// all at once and handles them in arrival order.
#include <memory>
#include <mutex>
#include <vector>

class ARequest
{
public:
    explicit ARequest(int type) : m_type(type) {}
    virtual ~ARequest() = default;
    /// 4/5 change status or add comment, 8 application quit, 9 document
    /// closed, 11 refresh; other kinds are not handled on the UI thread.
    int GetType() const { return m_type; }

private:
    int m_type;
};

class CPluginRequestQueue
{
public:
    void Push(std::unique_ptr<ARequest> request);
    /// Empties the queue and returns what it held, oldest first.
    std::vector<std::unique_ptr<ARequest>> TakeAll();
    bool IsEmpty() const;

private:
    mutable std::mutex m_lock;
    std::vector<std::unique_ptr<ARequest>> m_requests;
};

extern CPluginRequestQueue PluginRequestQueue;
