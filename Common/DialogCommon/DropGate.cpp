#include "Common/DialogCommon/DropGate.h"

#include "Common/Base/ReentryGuard.h"
#include "Common/Log/CLogWriter.h"

#include <wx/thread.h>

namespace
{
bool g_dropRunning = false;
// The handlers the program's own drag runs in: a drop of it comes inside them.
int g_dragDepth = 0;
}  // namespace

bool DropMayStart()
{
    return wxThread::IsMain() && !g_dropRunning && !OtherWorkRuns(g_dragDepth);
}

bool RunDropWork(const std::function<void()>& work)
{
    if (!DropMayStart())
    {
        KVLOG("Drop refused", "a dialog is open or other work runs");
        return false;
    }
    const CReentryGuard guard(g_dropRunning);
    RunAsEventHandler(work);
    return true;
}

wxDragResult DragOut(wxDropSource& source, int flags)
{
    const int outer = g_dragDepth;
    g_dragDepth = EventHandlerDepth();
    const wxDragResult result = source.DoDragDrop(flags);
    g_dragDepth = outer;
    return result;
}
