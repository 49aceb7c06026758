#pragma once
/// The production actions of the selected ads. One per process, made at the
/// end of start-up and released at exit.
#include "Common/Base/CSingleton.h"

class CActionManager : public CSingleton
{
public:
    /// The manager, created on the first call.
    static CActionManager* Instance();
    /// Deletes the manager; the next Instance() makes a new one.
    static void Reset();
    /// Whether the manager exists.
    static bool Exists();

private:
    CActionManager() = default;
};
