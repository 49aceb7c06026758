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

/// How many event handlers the calling thread is in, one within another:
/// more than one when the toolkit runs a handler inside another's modal box,
/// wait or progress box.
int EventHandlerDepth();
/// Counts one handler while it runs; the application's dispatch makes one
/// around every handler.
class CHandlerRunning
{
public:
    CHandlerRunning();
    ~CHandlerRunning();
    CHandlerRunning(const CHandlerRunning&) = delete;
    CHandlerRunning& operator=(const CHandlerRunning&) = delete;
};

/// How many modal dialogs and boxes are open, the toolkit's own boxes and
/// pickers too; UI thread. The application's modal hook counts them.
int OpenModalDialogs();
void ModalDialogOpened();
void ModalDialogClosed();
/// The handler depth at which the innermost open modal dialog was shown (0:
/// none open): a handler one deeper is one the user's input in that dialog,
/// or in the main window, started, however many handlers it runs within it.
int ModalBaseDepth();

/// Whether a modal dialog or box is open, or the toolkit runs the caller
/// inside other work (its wait, progress box or drag); `ownHandlers`, the
/// handlers the caller runs in itself (a timer's tick: 1).
bool OtherWorkRuns(int ownHandlers);
