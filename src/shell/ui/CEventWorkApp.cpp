#include "src/shell/ui/CEventWorkApp.h"

#include "Common/Db/WebserviceErrors.h"
#include "Common/DialogCommon/DialogKeys.h"
#include "Common/DialogCommon/FocusKeeper.h"
#include "Common/DialogCommon/HandlerWork.h"
#include "Common/DialogCommon/ListMenuKeys.h"
#include "Common/DialogCommon/ToolkitSizes.h"
#include "src/lists/AdCommands.h"
#include "src/shell/ui/CServiceWait.h"

#include <wx/event.h>
#include <wx/modalhook.h>
#include <wx/thread.h>
#include <wx/dialog.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <memory>
#include <optional>
#include <vector>

namespace
{
/// What the user does in a modal dialog is not a part of the work that
/// opened it: its failures get their own box.
class CModalDialogWork : public wxModalDialogHook
{
protected:
    int Enter(wxDialog*) override
    {
        m_boundaries.push_back(std::make_unique<CWebserviceErrorBoundary>());
        if (wxThread::IsMain())
            ModalDialogOpened();
        return wxID_NONE;
    }
    void Exit(wxDialog*) override
    {
        if (!m_boundaries.empty())
            m_boundaries.pop_back();
        if (wxThread::IsMain())
            ModalDialogClosed();
    }

private:
    std::vector<std::unique_ptr<CWebserviceErrorBoundary>> m_boundaries;
};
}  // namespace

CEventWorkApp::CEventWorkApp()
{
    // One hook for the process, however many application objects are made.
    static CModalDialogWork hook;
    static const bool registered = (hook.Register(), true);
    (void)registered;
}

void CEventWorkApp::CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor, wxEvent& event) const
{
    // Ends the handler's work however it returns.
    struct Depth
    {
        std::optional<CHandlerRunning> running;
        // Run by the loop (not within another handler) for a control of the
        // window the user is in, while that window had the focus.
        wxWeakRef<wxWindow> focusedWindow;
        explicit Depth(const wxEvent& event)
        {
            if (wxThread::IsMain() && EventHandlerDepth() <= ModalBaseDepth())
                focusedWindow = FocusKeeper::HandlerBegins(event);
            running.emplace();
            if (wxThread::IsMain())
                RowGroupHandlerStarted();
        }
        ~Depth()
        {
            if (CServiceWait* wait = CServiceWait::Get(); wait && wxThread::IsMain())
                wait->HandlerReturned(EventHandlerDepth());
            running.reset();
            if (wxThread::IsMain())
                RowGroupHandlerReturned();
            // The loop that ran the handler hands on the next key: the
            // focus the handler took is back first.
            if (focusedWindow)
                FocusKeeper::HandlerReturned(focusedWindow);
            // What the user did during the handler's waits goes on now, after it.
            if (CServiceWait* wait = CServiceWait::Get(); wait && wxThread::IsMain())
                wait->HandlerEnded(EventHandlerDepth());
        }
    } depth(event);
    const CWebserviceErrorScope oneReport;
    wxApp::CallEventHandler(handler, functor, event);
    // A button that disables itself when clicked (a Save with nothing left
    // to save) would keep the focus, or leave none, and every key (Escape
    // among them) went nowhere until Tab: the focus moves on to the next
    // control that takes it.
    if (event.GetEventType() == wxEVT_BUTTON && wxThread::IsMain())
        if (auto* button = wxDynamicCast(event.GetEventObject(), wxWindow);
            button && !button->IsEnabled() && button->GetParent())
        {
            wxWindow* focus = wxWindow::FindFocus();
            if (!focus || focus == button || focus == wxGetTopLevelParent(button))
                FocusKeeper::MoveOn(button);
        }
}

int CEventWorkApp::FilterEvent(wxEvent& event)
{
    // The focus comes back to where the user had it after every modal
    // window, preview and wait, whichever window it was.
    FocusKeeper::Watch(event);
    // Run outside any handler, a Cancel in its wait on the service would
    // refuse every later call of the session, and each failure would get a
    // box of its own.
    if (event.GetEventType() == wxEVT_ASYNC_METHOD_CALL && wxThread::IsMain())
    {
        RunAsEventHandler([&event] { static_cast<wxAsyncMethodCallEvent&>(event).Execute(); });
        return Event_Processed;
    }
    if (event.GetEventType() == wxEVT_CHAR_HOOK && wxThread::IsMain() &&
        HandleDialogKey(static_cast<wxKeyEvent&>(event)))
        return Event_Processed;
    // Shift+F10 and the Menu key open a list's menu as its right click does,
    // in every list, tree and grid.
    if (wxThread::IsMain() && OpenListMenuByKey(event))
        return Event_Processed;
    if (event.GetEventType() == wxEVT_CLOSE_WINDOW && wxThread::IsMain() &&
        HoldDialogClose(static_cast<wxCloseEvent&>(event)))
        return Event_Processed;
    // Every dialog as it shows, the toolkit's boxes too, gets the width of
    // its title, within the screen's work area.
    if (event.GetEventType() == wxEVT_SHOW && static_cast<wxShowEvent&>(event).IsShown())
        if (auto* dialog = wxDynamicCast(event.GetEventObject(), wxDialog))
        {
            FitTitle(dialog);
            FitToWorkArea(dialog);
        }
    return wxApp::FilterEvent(event);
}
