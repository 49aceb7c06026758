// The plug-ins' requests and the proof mails of the print list.
#include "src/printlist/ui/PrintListPluginRequests.h"

#include "Common/Base/CommandIds.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/DialogCommon/HandlerWork.h"
#include "Common/Text/CodePage.h"
#include "src/layoutapps/CallbackHandlers.h"
#include "src/printlist/ComponentDrops.h"
#include "src/printlist/PluginReports.h"
#include "src/printlist/ProofMails.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/ui/CPrintAdView.h"

#include <wx/event.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <set>

namespace
{
// The component timer as the import queue drives it.
class CWxImportTimer : public IImportTimer
{
public:
    explicit CWxImportTimer(wxTimer& timer) : m_timer(timer) {}
    bool IsRunning() const override { return m_timer.IsRunning(); }
    void Start(int milliseconds) override { m_timer.Start(milliseconds, wxTIMER_CONTINUOUS); }
    void Stop() override { m_timer.Stop(); }

private:
    wxTimer& m_timer;
};

class CPluginRequestData;

// The requests riding on command events the list has not handled yet; UI
// thread. The toolkit drops an event still waiting when the list goes (the
// program quits) without freeing what rides on it.
std::set<CPluginRequestData*>& RidingRequests()
{
    static std::set<CPluginRequestData*> riding;
    return riding;
}

// A plug-in's request riding on its command event; whoever takes it owns it.
class CPluginRequestData : public wxClientData
{
public:
    explicit CPluginRequestData(std::unique_ptr<ARequest> request) : request(std::move(request))
    {
        RidingRequests().insert(this);
    }
    ~CPluginRequestData() override { RidingRequests().erase(this); }
    CPluginRequestData(const CPluginRequestData&) = delete;
    CPluginRequestData& operator=(const CPluginRequestData&) = delete;
    std::unique_ptr<ARequest> request;
};

template <class T>
std::unique_ptr<T> TakePluginRequest(wxCommandEvent& event)
{
    std::unique_ptr<wxClientData> data(event.GetClientObject());
    event.SetClientObject(nullptr);
    auto* held = dynamic_cast<CPluginRequestData*>(data.get());
    if (!held || !dynamic_cast<T*>(held->request.get()))
        return nullptr;
    return std::unique_ptr<T>(static_cast<T*>(held->request.release()));
}

}  // namespace

std::unique_ptr<IImportTimer> MakeImportTimer(wxTimer& timer)
{
    return std::make_unique<CWxImportTimer>(timer);
}

void LogPluginRequestsLeftAtQuit()
{
    while (!RidingRequests().empty())
    {
        std::unique_ptr<CPluginRequestData> left(*RidingRequests().begin());
        if (left->request)
            LogReportNotHandledAtQuit(*left->request);
    }
}


void CPrintAdView::EmailProofToSalesRep()
{
    ::EmailProofToSalesRep(GetFirstSelected());
}

void CPrintAdView::EmailProofToCustomer()
{
    ::EmailProofToCustomer(GetFirstSelected());
}

void CPrintAdView::EmailCameraReady()
{
    ::EmailCameraReady(GetFirstSelected());
}

void CPrintAdView::SendEproofMail(bool selectRow, bool preprint, const wxString& adNumber, int row, bool toCustomer,
                                  bool toSalesRep, int appKind)
{
    if (selectRow)
    {
        const int first = GetFirstSelected();
        if (first >= 0)
            SelectItem(first, false);
        if (m_controller.IsInside(row))
        {
            SelectItem(row, true);
            EnsureVisible(row);
        }
    }
    ::SendEproofMail(preprint, adNumber, row, toCustomer, toSalesRep, appKind);
}

void CPrintAdView::SendCameraReadyMail(bool preprint, const wxString& adNumber, int row)
{
    ::SendCameraReadyMail(preprint, adNumber, row);
}

void CPrintAdView::AssociateComponent(const wxString& text, int row, int cameraReady)
{
    ::AssociateComponent(text, row, cameraReady);
}

void CPrintAdView::OnEmailProofToSalesRep(wxCommandEvent&)
{
    EmailProofToSalesRep();
}

void CPrintAdView::OnEmailProofToCustomer(wxCommandEvent&)
{
    EmailProofToCustomer();
}

void CPrintAdView::OnEmailCameraReady(wxCommandEvent&)
{
    EmailCameraReady();
}

void CPrintAdView::PostPluginRequest(int command, std::unique_ptr<ARequest> request)
{
    CPrintAdView* view = Instance();
    if (!view)
        return;
    // At quit the command would never come: the request is logged instead.
    if (request && !ReportCanRunLater(*request))
        return;
    auto* event = new wxCommandEvent(wxEVT_MENU, command);
    // The callback server marks its requests with 1.
    event->SetInt(1);
    if (request)
        event->SetClientObject(new CPluginRequestData(std::move(request)));
    view->GetEventHandler()->QueueEvent(event);
}

void CPrintAdView::MinimiseMainWindow()
{
    auto* frame = wxDynamicCast(wxGetTopLevelParent(this), wxTopLevelWindow);
    if (!frame || frame == static_cast<wxWindow*>(this))
        return;
    // The window manager tells of a minimising and of a restore as it comes
    // to them: a request that follows one just done (a mail, then an
    // import) may be told the window is minimised while the restore is
    // still on its way, and left it on the screen through its dialog. Only
    // a window the user minimised is left as it is.
    if (!m_watchingMainWindow)
    {
        m_watchingMainWindow = true;
        // Unbound by the toolkit when this list goes.
        frame->Bind(wxEVT_ICONIZE, &CPrintAdView::OnMainWindowIconized, this);
        frame->Bind(wxEVT_ACTIVATE, &CPrintAdView::OnMainWindowActivated, this);
    }
    if (frame->IsIconized() && !m_restoreUntold)
        return;
    m_restoreUntold = false;
    frame->Iconize(true);
    m_minimiseUntold = true;
    m_minimisedForPlugin = true;
}

void CPrintAdView::OnMainWindowIconized(wxIconizeEvent& event)
{
    event.Skip();
    // A word that the window is minimised that is not of this list's
    // minimising is the user's: the window stays as the user left it.
    if (event.IsIconized() && m_minimiseUntold)
        m_minimiseUntold = false;
    else
        m_restoreUntold = false;
}

void CPrintAdView::OnMainWindowActivated(wxActivateEvent& event)
{
    event.Skip();
    if (event.GetActive())
        m_restoreUntold = false;
}

void CPrintAdView::RestoreMainWindow()
{
    // Only a window this list minimised, once the plug-in's work is done:
    // the user finds it as it was before the request.
    if (!m_minimisedForPlugin || m_importQueue->GetQueueLength() != 0 || m_importQueue->GetWaitingMails() != 0)
        return;
    m_minimisedForPlugin = false;
    // The window manager may not have minimised it yet: asked in turn, it
    // minimises and restores it.
    if (auto* frame = wxDynamicCast(wxGetTopLevelParent(this), wxTopLevelWindow))
        if (frame != static_cast<wxWindow*>(this))
        {
            frame->Iconize(false);
            // A window not minimised (the user gave it back meanwhile) has
            // no restore to tell: a word that it is minimised after this is
            // the user's.
            m_restoreUntold = frame->IsIconized() || m_minimiseUntold;
        }
}

void CPrintAdView::OnEproofMailRequest(wxCommandEvent& event)
{
    std::unique_ptr<CMailRequest> request = TakePluginRequest<CMailRequest>(event);
    // A request without its mail is refused: the window stays as it was.
    if (!request)
    {
        KVLOG("Plug-in e-proof mail request without its data, dropped", "");
        return;
    }
    const int kind = event.GetInt() == 0 || event.GetInt() == 1 ? event.GetInt() : 2;
    // Posted by the callback server, it comes inside any modal box or wait
    // too: the mail dialog waits until nothing but this command runs.
    m_importQueue->OnMailRequest(std::move(request), kind, !OtherWorkRuns(1));
}

void CPrintAdView::RunEproofMailRequest(const CMailRequest& request, int appKind)
{
    const CProdGroupKeeper keepGroup;
    MinimiseMainWindow();
    const wxString adNumber = FromSystemCodePage(request.m_adNumber);
    const bool preprint = request.m_isPrePrint == 1;
    const int row = m_controller.FindRowByAdNumberAndKind(adNumber, preprint);
    SendEproofMail(true, preprint, adNumber, row, request.m_isSendToCustomer, request.m_isSalesRepMail, appKind);
    RestoreMainWindow();
}

void CPrintAdView::OnImportComponentRequest(wxCommandEvent& event)
{
    const CProdGroupKeeper keepGroup;
    // Only a request the queue takes minimises the window, which its tick
    // gives back; one refused leaves the window as it was.
    if (m_importQueue->OnImportComponentRequest(TakePluginRequest<CImportRequest>(event)))
        MinimiseMainWindow();
}

void CPrintAdView::OnImportTimer(wxTimerEvent&)
{
    const CProdGroupKeeper keepGroup;
    // The toolkit ticks inside any modal box or wait too: the import's
    // dialogs wait until nothing but this tick runs.
    m_importQueue->OnImportTimer(!OtherWorkRuns(1));
    RestoreMainWindow();
}
