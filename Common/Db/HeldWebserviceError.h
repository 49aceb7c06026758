#pragma once
/// The database layers' own hold of failure boxes while a write's outcome is
/// settled (the write runner, the lock and session protocols): a road tells
/// its write's outcome through the one write result, and its own reads are
/// made quiet with CQuietReads.
#include "Common/Db/WebserviceErrors.h"

/// A call whose lost answer its road settles by reading back: while this
/// lives (until End) on its thread, the failure box is held back, so the
/// user hears only what the road settled. Tell shows the held box when the
/// read-back found the write not done or could not read.
class CHeldWebserviceError
{
public:
    CHeldWebserviceError();
    ~CHeldWebserviceError();
    CHeldWebserviceError(const CHeldWebserviceError&) = delete;
    CHeldWebserviceError& operator=(const CHeldWebserviceError&) = delete;
    /// Ends the hold; true when a failure was held.
    bool End();
    /// Ends the hold and shows the box of a failure held.
    void Tell();

private:
    bool m_outerHeld;
    bool m_ended = false;
    bool m_held = false;
};
