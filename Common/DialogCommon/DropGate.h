#pragma once
/// The one gate of every drop on the program's windows. The toolkit calls a
/// drop target from whatever event loop runs, also the one of a modal box,
/// of a wait on the service or of a progress box, and so inside the work
/// that opened it. The work a drop starts opens dialogs of its own: over
/// that box they would stand on work that has not ended, and a second drop
/// would open its dialog over the first one's. So while a modal dialog or
/// box is open, or other work runs (another drop's too), a drop is refused:
/// the pointer says no, and nothing opens.
#include "Common/DialogCommon/HandlerWork.h"

#include <wx/dnd.h>

#include <functional>

/// Whether a drop may start its work now; UI thread.
bool DropMayStart();

/// Runs a drop's work as one handler's work (RunAsEventHandler); false,
/// without running it, when DropMayStart refuses it.
bool RunDropWork(const std::function<void()>& work);

/// Drags `source` out of the program's own window: a drop of it on another
/// of the program's windows is the drag's own work, not other work under
/// way, although the toolkit delivers it inside the drag's handler.
wxDragResult DragOut(wxDropSource& source, int flags);

/// The base of every drop target of the program (`Target` the toolkit's
/// file or text drop target): the pointer says no while a drop would be
/// refused. The drop itself runs its work through RunDropWork.
template <class Target>
class CGatedDropTarget : public Target
{
public:
    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult suggested) final
    {
        return DropMayStart() ? Offered(x, y, suggested) : wxDragNone;
    }
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult suggested) final
    {
        return DropMayStart() ? Offered(x, y, suggested) : wxDragNone;
    }
    bool OnDrop(wxCoord x, wxCoord y) final { return DropMayStart() && Target::OnDrop(x, y); }

protected:
    /// What the pointer says over the target while drops are taken.
    virtual wxDragResult Offered(wxCoord x, wxCoord y, wxDragResult suggested)
    {
        return Target::OnDragOver(x, y, suggested);
    }
};
