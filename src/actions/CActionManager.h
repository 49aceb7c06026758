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

    /// Removes the change markers of print row `row` (an ad or a preprint,
    /// both keyed by their id): the database rows first, then, only when
    /// they went, the row's value and its "Ad Changes" cell.
    void ClearAdChanges(int row);

private:
    CActionManager() = default;
};
