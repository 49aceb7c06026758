#include "src/shell/ui/CServiceWait.h"
#include "Common/DialogCommon/ControlNames.h"

#include "Common/DialogCommon/BoxText.h"
#include "Common/DialogCommon/BusyNote.h"
#include "Common/DialogCommon/FocusKeeper.h"
#include "Common/DialogCommon/HandlerWork.h"
#include "Common/DialogCommon/HeldInput.h"
#include "src/shell/ui/CGuiPromptHandler.h"

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/thread.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>

namespace
{
CServiceWait* g_serviceWait = nullptr;
std::function<void(wxDialog&)>& ShownHook()
{
    static std::function<void(wxDialog&)> hook;
    return hook;
}
}  // namespace

CServiceWait::CServiceWait()
{
    m_previous = ReplaceThreadCallWait(this);
    m_previousChildWait = CChildProcess::ReplaceThreadWait(this);
    wxEvtHandler::AddFilter(this);
    g_serviceWait = this;
}

CServiceWait::~CServiceWait()
{
    CloseWindow();
    // The program ends: nothing is left to take what was held.
    CHeldInput::Drop();
    wxEvtHandler::RemoveFilter(this);
    // A wait installed after this one stays.
    if (IWsCallWait* current = ReplaceThreadCallWait(m_previous); current != this)
        ReplaceThreadCallWait(current);
    if (IChildWait* current = CChildProcess::ReplaceThreadWait(m_previousChildWait); current != this)
        CChildProcess::ReplaceThreadWait(current);
    if (g_serviceWait == this)
        g_serviceWait = nullptr;
}

CServiceWait* CServiceWait::Get()
{
    return g_serviceWait;
}

void CServiceWait::SetShownHook(std::function<void(wxDialog&)> hook)
{
    ShownHook() = std::move(hook);
}

void CServiceWait::HandlerReturned(int depth)
{
    if (m_cancelled && depth <= m_cancelDepth)
        m_cancelled = false;
}

void CServiceWait::HandlerEnded(int depth)
{
    if (m_working && depth < m_workDepth)
        EndWork();
}

void CServiceWait::WorkEnded()
{
    m_cancelled = false;
    if (m_working)
        EndWork();
}

void CServiceWait::EndWork()
{
    m_working = false;
    m_workDepth = 0;
    CHeldInput::Release();
}

bool CServiceWait::MayCall()
{
    return !m_cancelled;
}

bool CServiceWait::Waiting(std::chrono::milliseconds waited)
{
    // Where the user may click, the wait shows from its start.
    if (!m_busy)
    {
        m_busy = true;
        wxBeginBusyCursor();
    }
    // What the user does from now on is held until the work is over.
    // The work is the handler the user's input started: a handler it runs
    // within itself (a command it sends on) that waits is part of it, and
    // what was held stays held until the whole of it is over, not between
    // its waits.
    if (!m_working)
    {
        m_working = true;
        const int depth = EventHandlerDepth();
        m_workDepth = depth == 0 ? 0 : std::min(depth, ModalBaseDepth() + 1);
    }
    const bool show = waited >= kShowAfter;
    if (show && !m_window)
        ShowWindow();
    // Only drawing and the wait's own window: no timer, thread notice, queued
    // call, idle handler or other window's input runs in the middle of the
    // waiting handler; that input is held for after it.
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!loop)
    {
        // Start-up runs before the main loop.
        if (!m_ownLoop)
            m_ownLoop.reset(wxTheApp->GetTraits()->CreateEventLoop());
        loop = m_ownLoop.get();
    }
    // Before the window shows, the input of the program's windows (the
    // main window, a modal dialog over it, a preview the work began in) is
    // taken too, as it comes: a click is named by what was under it then,
    // before the work that waits replaces the rows it was given to, and a
    // key waits for the window it was typed in instead of answering a box
    // the work shows after; Escape is the wait's Cancel already. A box of
    // the work's own (a progress with its Cancel) still takes its input
    // where the work lets it.
    if (!loop->IsYielding())
    {
        m_takingInput = true;
        if (show)
            CHeldInput::Yield(m_window, m_keysFor.get(), *loop);
        else if (CHeldInput::Take())
            m_cancelClicked = true;
        m_takingInput = false;
    }
    // Once the window had time to be placed and drawn.
    if (m_window && !m_hookCalled && ShownHook() && waited >= kShowAfter + std::chrono::milliseconds(600))
    {
        m_hookCalled = true;
        ShownHook()(*m_window);
    }
    if (!m_cancelClicked)
        return true;
    m_cancelClicked = false;
    CancelWork();
    return false;
}

void CServiceWait::CancelWork()
{
    m_cancelled = true;
    m_cancelDepth = EventHandlerDepth();
}

void CServiceWait::WaitOver()
{
    CloseWindow();
    // A click or key given during the wait but not yet read when the answer
    // came was given to what the window showed then, before the answer
    // changes it: it is held with the rest, its click named now. An Escape
    // among it came too late for this call: the work's next one is not made.
    if (m_working && CHeldInput::Take())
        CancelWork();
    // Outside any handler (the start-up, a drop) the call is the work.
    if (m_working && m_workDepth == 0)
        EndWork();
}

bool CServiceWait::MayStart()
{
    return MayCall();
}

bool CServiceWait::ChildRunning(std::chrono::milliseconds waited)
{
    m_onChild = true;
    return Waiting(waited);
}

void CServiceWait::ChildOver()
{
    WaitOver();
    m_onChild = false;
}

void CServiceWait::ShowWindow()
{
    wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    // Keys typed on while the wait shows are meant for the window they were
    // typed in.
    wxWindow* focus = wxWindow::FindFocus();
    m_keysFor = focus ? wxGetTopLevelParent(focus) : parent;
    m_window = new wxDialog(parent, wxID_ANY, _("Kestrovan"), wxDefaultPosition, wxDefaultSize, wxCAPTION,
                            "ServiceWait");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The work's own note ("Refreshing Kestrovan......") is said here, above
    // the wait, and its window steps aside: one window for the work.
    m_note = CBusyNote::Get();
    if (m_note)
    {
        m_note->StepAside();
        sizer->Add(new CPlainText(m_window, wxID_ANY, m_note->GetText()), 0,
                   wxLEFT | wxRIGHT | wxTOP | wxALIGN_CENTER_HORIZONTAL, 12);
    }
    const std::string& subject = CWaitSubject::Current();
    const wxString text = m_onChild         ? _("Waiting for Ghostscript to draw the file...")
                          : !subject.empty() ? wxString::FromUTF8(subject.data(), subject.size())
                                             : _("Waiting for the web service to answer...");
    // A file deep in the share or a long address is cut and broken into
    // lines, as a box's text is: on one line it ran off both edges of the
    // screen.
    const wxString lines = FitBoxText(text, parent);
    // A name's "&" is shown as it is, not taken as a mnemonic.
    sizer->Add(new CPlainText(m_window, wxID_ANY, wxControl::EscapeMnemonics(lines)), 0,
               wxALL | wxALIGN_CENTER_HORIZONTAL, 12);
    auto* cancel = new wxButton(m_window, wxID_CANCEL, _("Cancel"));
    sizer->Add(cancel, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 12);
    m_window->SetSizerAndFit(sizer);
    cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_cancelClicked = true; });
    m_window->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        m_cancelClicked = true;
        if (event.CanVeto())
            event.Veto();
    });
    m_window->CentreOnParent();
    // The keys stay where the user typed them, held for that window; the
    // wait's own key, Escape, is its wherever it is typed.
    m_window->ShowWithoutActivating();
    m_disabler = std::make_unique<wxWindowDisabler>(m_window);
    cancel->SetFocus();
    m_hookCalled = false;
}

void CServiceWait::CloseWindow()
{
    if (m_busy)
    {
        m_busy = false;
        wxEndBusyCursor();
    }
    m_disabler.reset();
    if (m_window)
    {
        // The window the user typed in lost its focus as it was disabled:
        // the control that had it takes it back before the keys held for it
        // land.
        FocusKeeper::GiveBack(m_keysFor.get());
        m_window->Hide();
        m_window->Destroy();
        m_window = nullptr;
        // The note comes back only while its work goes on.
        if (m_note && m_note == CBusyNote::Get())
            m_note->ComeBack();
        m_note = nullptr;
    }
    m_cancelClicked = false;
    for (auto& [owner, event] : m_deferred)
    {
        if (owner)
            owner->QueueEvent(event);
        else
            delete event;
    }
    m_deferred.clear();
}

int CServiceWait::FilterEvent(wxEvent& event)
{
    if ((!m_window && !m_takingInput) || !wxThread::IsMain())
        return Event_Skip;
    const wxEventType type = event.GetEventType();
    // A tick that comes while the handler waits is handled after the wait,
    // whatever yields meanwhile.
    // A timer that ticked more than once meanwhile runs once, as it would
    // after any long handler: a burst of its ticks, each of which may call
    // the service, would hold the window again.
    if (type == wxEVT_TIMER)
    {
        auto* owner = wxDynamicCast(event.GetEventObject(), wxEvtHandler);
        const bool held = std::any_of(m_deferred.begin(), m_deferred.end(), [&](const auto& deferred) {
            return deferred.first.get() == owner && deferred.second->GetId() == event.GetId();
        });
        if (owner && !held)
            m_deferred.emplace_back(owner, event.Clone());
        return Event_Processed;
    }
    auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
    const bool ours = window && wxGetTopLevelParent(window) == m_window;
    // Closing another window while it waits ends the wait instead.
    if (type == wxEVT_CLOSE_WINDOW && !ours)
    {
        auto& close = static_cast<wxCloseEvent&>(event);
        if (!close.CanVeto())
            return Event_Skip;
        close.Veto();
        m_cancelClicked = true;
        return Event_Processed;
    }
    // The pointer dragged with a button held tells a held press from a drag.
    if (type == wxEVT_MOTION && window && !ours)
        CHeldInput::PointerMoved(window->ClientToScreen(static_cast<wxMouseEvent&>(event).GetPosition()));
    if (event.GetEventCategory() == wxEVT_CATEGORY_USER_INPUT && !ours)
        return Event_Ignore;
    return Event_Skip;
}
