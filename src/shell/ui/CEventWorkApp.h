#pragma once
/// The application object's event dispatch: every event handler the toolkit
/// calls (a key, a click, a menu command, a timer's tick) is one piece of
/// work (a queued call too), so with the service gone one event gives at most one failure box,
/// and a modal dialog shown meanwhile is work of its own.
#include <wx/app.h>

class CEventWorkApp : public wxApp
{
public:
    CEventWorkApp();

    void CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor, wxEvent& event) const override;
    /// A queued call (CallAfter: the mailbox's notices, work a key or a
    /// click left for later) is run by the toolkit without any handler: here
    /// it is one piece of work as a handler is.
    int FilterEvent(wxEvent& event) override;
};
