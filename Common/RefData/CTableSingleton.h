#pragma once
/// The accessor every lookup table shares: Instance() creates the empty
/// table on first use and registers its Reset() with the session state, so
/// that ResetSessionState() starts every table from empty again.
#include "Common/Base/SessionState.h"

#include <mutex>
#include <new>

template <class T>
class CTableSingleton
{
public:
    static T* Instance()
    {
        static const bool resetRegistered = (RegisterSessionReset(&CTableSingleton::Reset), true);
        (void)resetRegistered;
        std::lock_guard<std::mutex> guard(Lock());
        if (!Pointer())
            Pointer() = new (std::nothrow) T();
        return Pointer();
    }
    /// Deletes the table; the next Instance() makes a new empty one.
    static void Reset()
    {
        std::lock_guard<std::mutex> guard(Lock());
        delete Pointer();
        Pointer() = nullptr;
    }

private:
    static T*& Pointer()
    {
        static T* instance = nullptr;
        return instance;
    }
    static std::mutex& Lock()
    {
        static std::mutex lock;
        return lock;
    }
};
