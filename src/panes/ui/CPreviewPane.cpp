#include "src/panes/ui/CPreviewPane.h"

#include "Common/Base/CommandIds.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/DialogCommon/ImageLoading.h"
#include "Common/Prefs/CReadPrefs.h"
#include "src/Dialogs/CPrevDlg.h"
#include "src/lists/AdReference.h"
#include "src/lists/ui/CStaticBitmap.h"
#include "src/panes/PanesState.h"
#include "src/panes/PreviewFit.h"
#include "src/panes/PreviewRequests.h"
#include "src/panes/ui/CPreviewThread.h"
#include "webservice/WsSettlingCalls.h"

#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/statbmp.h>

#include <memory>

namespace
{
CPreviewPane* g_previewPane = nullptr;
std::function<wxDropTarget*(CPreviewPane*)> g_dropTargetFactory;
std::shared_ptr<IPreviewSelection> g_selection;
/// The ad a loader is about to start for: the one asked for, or the one the
/// list selects when a loader ends. The requests name it by its row.
AdReference g_launchAd;
/// The newest click's piece of work: a loader started for it, or when a
/// running one ends, is a part of it.
CWebserviceWork g_launchWork;

/// What the loader needs of the ad, read here on the UI thread. The ad's
/// group is made current to read its settings, as the folders need it, and
/// the group current before is again after: a loader ending inside a
/// command's box starts the next one there.
bool MakeRequest(int row, const wxString& adNumber, CPreviewRequest& request)
{
    const CProdGroupKeeper keepGroup;
    request.row = row;
    request.adNumber = adNumber;
    request.work = g_launchWork;
    if (row < 0)
        return false;
    CReadPrefs* prefs = CReadPrefs::Instance();
    const AdReference& ad = g_launchAd;
    if (!prefs || !ad.IsPrint() || ad.row != row)
        return false;
    const CPrintRowFacts& facts = ad.print;
    request.preprint = facts.preprint;
    request.pageCount = facts.preprint ? facts.pageCount : 1;
    prefs->SelectProdGroup(facts.prodGroupId);
    request.adPreview = prefs->GetGroupFlag();
    request.previewPath = prefs->GetPreviewPath();
    request.subfolderCheck = prefs->Text(CReadPrefs::PrefsIsSrchSubfolderCheck);
    request.adFolder = g_selection ? g_selection->OutputFolder(ad) : wxString();
    return true;
}

/// The loader thread last started; joined before the next one starts and
/// before the pane goes, so that none outlives the program's windows.
std::unique_ptr<CPreviewThread>& LastLoader()
{
    static std::unique_ptr<CPreviewThread> loader;
    return loader;
}

void JoinLoader()
{
    if (std::unique_ptr<CPreviewThread>& loader = LastLoader())
    {
        // Asked to stop first: a page it is drawing ends at once instead of
        // holding the window until it is done.
        loader->Stop();
        loader->Wait();
        loader.reset();
    }
}

/// Makes the row's request and runs a loader thread for it.
bool LaunchLoader(int row, const wxString& adNumber)
{
    CPreviewRequest request;
    // Without an ad there is nothing to load: no thread for it.
    if (!MakeRequest(row, adNumber, request))
        return false;
    // One loader at a time: the last one has handed over its picture, and
    // ends as soon as it has.
    JoinLoader();
    auto thread = std::make_unique<CPreviewThread>(request);
    if (thread->Create() != wxTHREAD_NO_ERROR || thread->Run() != wxTHREAD_NO_ERROR)
        return false;
    LastLoader() = std::move(thread);
    return true;
}

CPreviewRequests& Requests()
{
    static CPreviewRequests requests(LaunchLoader, [] {
        if (LastLoader())
            LastLoader()->Stop();
    });
    return requests;
}
} // namespace

CPreviewPane* CPreviewPane::Instance(wxWindow* parent)
{
    if (!g_previewPane && parent)
        g_previewPane = new CPreviewPane(parent);
    return g_previewPane;
}

CPreviewPane* CPreviewPane::Get()
{
    return g_previewPane;
}

void CPreviewPane::SetDropTargetFactory(std::function<wxDropTarget*(CPreviewPane*)> factory)
{
    g_dropTargetFactory = std::move(factory);
}

CPreviewPane::CPreviewPane(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel")
{
    // Registered here, on the UI thread, before any loader decodes.
    EnsureImageHandlers();
    m_bitmap = new CStaticBitmap(this, wxID_ANY, wxNullBitmap, wxDefaultPosition, wxDefaultSize, 0, "staticBitmap");
    m_bitmap->SetToolTip(_("Ad Preview"));
    if (g_dropTargetFactory)
    {
        if (wxDropTarget* target = g_dropTargetFactory(this))
            SetDropTarget(target);
        // On GTK the picture takes the drops over it itself.
        if (wxDropTarget* target = g_dropTargetFactory(this))
            m_bitmap->SetDropTarget(target);
    }
    Bind(wxEVT_MENU, &CPreviewPane::OnPreviewReady, this, KV_ID_PREVIEW_READY);
    Bind(wxEVT_SIZE, &CPreviewPane::OnSize, this);
    Bind(wxEVT_LEFT_DCLICK, &CPreviewPane::OnLeftDoubleClick, this);
    LoadNoPreviewImage();
    // No smaller than the no-preview picture: the splitters keep a pane at
    // least this size, where a stored sash would leave a strip.
    if (m_image.IsOk())
        SetMinSize(m_image.GetSize());
    FitPreview();
}

CPreviewPane::~CPreviewPane()
{
    if (g_previewPane == this)
        g_previewPane = nullptr;
    // A loader still at work reads the program's settings and files: it ends
    // before what it reads goes with the program.
    JoinLoader();
}

void CPreviewPane::LoadNoPreviewImage()
{
    m_image = LoadProgramImage("nopreview.gif");
}

void CPreviewPane::FitPreview()
{
    m_bitmap->SetBitmap(wxNullBitmap);
    m_bitmap->Refresh(true);
    if (!m_image.IsOk())
        return;
    const wxSize client = GetClientSize();
    const CPreviewFit fit = FitPreviewSize(m_image.GetWidth(), m_image.GetHeight(), client.x, client.y);
    const wxImage scaled = m_image.Scale(fit.width, fit.height);
    m_bitmap->SetBitmap(wxBitmap(scaled));
    m_bitmap->SetSize(fit.width, fit.height);
    m_bitmap->CentreOnParent();
    m_bitmap->Refresh();
}

void CPreviewPane::ShowNoPreview()
{
    m_asked = AskedAd();
    ResetPicture();
}

void CPreviewPane::ResetPicture()
{
    const wxSize size = m_bitmap->GetClientSize();
    LoadNoPreviewImage();
    if (size.x > 0 && size.y > 0)
        FitPreview();
}

void CPreviewPane::SetSelection(std::shared_ptr<IPreviewSelection> selection)
{
    g_selection = std::move(selection);
}

void CPreviewPane::ShowPreview(const AdReference& ad, const CWebserviceWork& work)
{
    const bool printAd = ad.IsPrint() && ad.IsAd();
    const int row = printAd ? ad.row : -1;
    const AskedAd asked{true, ad.kind, ad.id, ad.adNumber, row};
    // Work the user ended (a refresh cancelled, its lists put back) leaves
    // the picture of the ad it shows, or its loader, as it was: loading it
    // again would show no preview while the service is not answering.
    if (CWsSettlingCalls::WorkCancelled() && m_asked == asked)
        return;
    m_asked = asked;
    g_launchWork = work;
    // While a loader runs only the requested row changes: the loader looks
    // at the selection when it ends.
    if (!Requests().Request(row))
        return;
    ResetPicture();
    m_pageCount = printAd && ad.print.preprint ? ad.print.pageCount : 1;
    g_launchAd = printAd ? ad : AdReference();
    Requests().Start(row, printAd ? ad.adNumber : wxString());
}

void CPreviewPane::OnLoaderDone(const CPreviewRequest& request, const CPreviewResult& result, const wxImage& image)
{
    // The pane went while it loaded: nothing to show, nothing to load again.
    if (!Get())
    {
        Requests().Finished(request.adNumber, false, -1, wxString());
        return;
    }
    const AdReference selected = g_selection ? g_selection->SelectedPrintAd() : AdReference();
    g_launchAd = selected;
    if (Requests().Finished(request.adNumber, result.attempted, selected.IsAd() ? selected.row : -1,
                            selected.adNumber) !=
        CPreviewRequests::Outcome::Delivered)
        return;
    CPreviewPane* pane = Get();
    if (!pane)
        return;
    pane->SetImage(image, result.sourcePath);
    pane->ShowRefusal(result.refused);
    wxCommandEvent ready(wxEVT_MENU, KV_ID_PREVIEW_READY);
    ready.SetExtraLong(request.row);
    pane->GetEventHandler()->AddPendingEvent(ready);
}

int CPreviewPane::GetRequestedRow() const
{
    return Requests().RequestedRow();
}

void CPreviewPane::SetImage(const wxImage& image, const wxString& sourcePath)
{
    m_image = image;
    m_sourcePath = sourcePath;
}

void CPreviewPane::ShowRefusal(const wxString& refused)
{
    m_bitmap->SetToolTip(refused.empty() ? _("Ad Preview") : refused);
    if (wxFrame* frame = wxDynamicCast(wxGetTopLevelParent(this), wxFrame))
        if (!refused.empty() && frame->GetStatusBar())
            frame->SetStatusText(refused, 0);
}

void CPreviewPane::OnPreviewReady(wxCommandEvent& event)
{
    if (Requests().Shows(static_cast<int>(event.GetExtraLong())))
        FitPreview();
}

void CPreviewPane::OnSize(wxSizeEvent& event)
{
    m_bitmap->SetSize(event.GetSize());
    FitPreview();
    event.Skip();
}

void CPreviewPane::OnLeftDoubleClick(wxMouseEvent&)
{
    OpenPreviewDialog();
}

bool CPreviewPane::OpenPreviewDialog()
{
    CPrevDlg dialog(this);
    dialog.ShowFile(m_image, m_sourcePath, m_pageCount);
    return true;
}
