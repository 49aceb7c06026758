#pragma once
/// Work that the toolkit starts outside any event handler: a drop, whose
/// target it calls directly. Run through the application's handler dispatch,
/// it is one piece of work as a handler is: its failures are told once, and
/// a wait on the service the user ended ends with it instead of refusing
/// every later call of the session.
#include <wx/event.h>

#include <functional>

inline void RunAsEventHandler(const std::function<void()>& work)
{
    wxEvtHandler handler;
    handler.Bind(wxEVT_MENU, [&work](wxCommandEvent&) { work(); });
    wxCommandEvent event(wxEVT_MENU);
    handler.ProcessEvent(event);
}
