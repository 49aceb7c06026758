#pragma once
/// A program-wide value that the UI thread changes while worker threads read
/// it: every read is a whole copy, never half of a change.
#include <mutex>

template <class T>
class CGuardedValue
{
public:
    explicit CGuardedValue(T initial = T()) : m_value(std::move(initial)) {}
    CGuardedValue(const CGuardedValue&) = delete;
    CGuardedValue& operator=(const CGuardedValue&) = delete;

    T Get() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_value;
    }
    void Set(T value)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_value = std::move(value);
    }

private:
    mutable std::mutex m_lock;
    T m_value;
};
