#pragma once
/// Holds the process-wide instance of a platform facility: made on first use
/// from the machine's own implementation, replaceable by a test's.
#include <functional>
#include <memory>
#include <mutex>

template <class Facility>
class CInstanceSlot
{
public:
    explicit CInstanceSlot(std::function<std::shared_ptr<Facility>()> makeDefault)
        : m_makeDefault(std::move(makeDefault))
    {
    }

    std::shared_ptr<Facility> Get()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_instance)
            m_instance = m_makeDefault();
        return m_instance;
    }

    /// Null restores the default (made again on next use); returns the
    /// instance replaced.
    std::shared_ptr<Facility> Replace(std::shared_ptr<Facility> instance)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        std::shared_ptr<Facility> previous = std::move(m_instance);
        m_instance = std::move(instance);
        return previous;
    }

private:
    std::function<std::shared_ptr<Facility>()> m_makeDefault;
    std::mutex m_lock;
    std::shared_ptr<Facility> m_instance;
};
