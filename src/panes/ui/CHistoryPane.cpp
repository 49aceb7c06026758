#include "src/panes/ui/CHistoryPane.h"
#include "Common/DialogCommon/ControlNames.h"
#include "Common/DialogCommon/ToolkitSizes.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Db/ShownCopy.h"
#include "src/Dialogs/CCommentDetailDlg.h"
#include "src/lists/ui/CKvListCtrl.h"
#include "src/lists/ui/DetailListColumns.h"

#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/thread.h>
#include <wx/utils.h>

namespace
{
const int kNotebookId = 10038;
const int kPageId = 10038;
const int kLastPageId = 10039;
const int kCommentsId = 10042;
const int kSessionsId = 10043;
const int kHistoryId = 10044;
// A list takes no more room than this in its page: it scrolls beyond it, so
// its page (and the detail notebook) need not be as large as all its columns.
const wxSize kListLeast(300, 100);

CHistoryPane* g_historyPane = nullptr;
std::function<bool(AdReference&)> g_selectedAd;

wxString HistoryLayoutText()
{
    const CReadPrefs* prefs = CReadPrefs::Instance();
    return prefs ? prefs->GetHistoryColSettings() : wxString();
}
} // namespace

CHistoryPane* CHistoryPane::Instance(wxWindow* parent)
{
    if (!g_historyPane && parent)
        g_historyPane = new CHistoryPane(parent);
    return g_historyPane;
}

CHistoryPane* CHistoryPane::Get()
{
    return g_historyPane;
}

void CHistoryPane::SetSelectedAdSource(std::function<bool(AdReference&)> source)
{
    g_selectedAd = std::move(source);
}

CHistoryPane::CHistoryPane(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
{
    CreateControls();
    m_model = std::make_unique<CHistoryModel>(m_lists[kHistoryComments]->Data(), m_lists[kHistorySessions]->Data(),
                                              m_lists[kHistoryAll]->Data(), HistoryLayoutText());
    m_model->BuildColumnSettings(m_layoutAsMade);
    RefreshLabels();

    for (int page = kHistoryComments; page <= kHistoryAll; ++page)
    {
        BindHeaderClicks(*m_lists[page], [this](int col) { OnColumnClick(col); });
        m_lists[page]->Bind(wxEVT_GRID_COL_SIZE, &CHistoryPane::OnColumnEndDrag, this);
    }
    m_lists[kHistoryComments]->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &CHistoryPane::OnItemActivated, this);
    m_notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CHistoryPane::OnPageChanged, this);
    Bind(wxEVT_MENU, &CHistoryPane::OnMoveColumnCommand, this, KV_ID_COLUMN_MOVED);
}

CHistoryPane::~CHistoryPane()
{
    if (g_historyPane == this)
        g_historyPane = nullptr;
    if (CReadPrefs* prefs = CReadPrefs::Instance())
    {
        wxString layout;
        m_model->BuildColumnSettings(layout);
        if (layout != m_layoutAsMade)
            prefs->SetText(CReadPrefs::KV_HISTORY_COL_SETTINGS, layout);
        prefs->SetLastHistoryTabSelected(GetSelectedTab());
    }
}

void CHistoryPane::CreateControls()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    m_notRead = MakeNotReadNote(this);
    sizer->Add(m_notRead, 0, wxLEFT | wxTOP, 10);
    m_notebook = new wxNotebook(this, kNotebookId, wxDefaultPosition, wxDefaultSize, 0);
    KeepPagesAtBookSize(m_notebook);

    const auto countRow = [](wxWindow* page, wxSizer* pageSizer, const wxString& caption, int flags,
                             int rowFlags) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new CPlainText(page, wxID_ANY, caption), 0, flags, 5);
        auto* value = new CPlainText(page, wxID_ANY, wxString());
        row->Add(value, 0, flags, 5);
        pageSizer->Add(row, 0, rowFlags, 5);
        return value;
    };
    const auto makePage = [&](int pageId, int listId, int index) {
        auto* page = new wxPanel(m_notebook, pageId, wxDefaultPosition, wxDefaultSize,
                                 wxSUNKEN_BORDER | wxTAB_TRAVERSAL);
        auto* pageSizer = new wxBoxSizer(wxVERTICAL);
        page->SetSizer(pageSizer);
        m_lists[index] = new CKvListCtrl(page, listId, wxDefaultPosition, wxDefaultSize, nullptr, wxBORDER_SUNKEN);
        m_lists[index]->EnableGridLines(true);
        m_lists[index]->UseFreeRoomForCutTexts();
        m_lists[index]->SetMinSize(kListLeast);
        pageSizer->Add(m_lists[index], 1, wxEXPAND | wxALL, 5);
        return std::make_pair(page, pageSizer);
    };

    const int labelFlags = wxALIGN_BOTTOM | wxALL;
    auto comments = makePage(kPageId, kCommentsId, kHistoryComments);
    m_commentCount = countRow(comments.first, comments.second, _("No. of Actions:"), labelFlags, wxEXPAND | wxALL);
    m_notebook->AddPage(comments.first, _("Comments"), false);

    auto sessions = makePage(kPageId, kSessionsId, kHistorySessions);
    const int sessionFlags = wxALIGN_BOTTOM | wxLEFT | wxRIGHT;
    m_sessionCount = countRow(sessions.first, sessions.second, _("Total Sessions:"), sessionFlags, wxEXPAND | wxALL);
    m_effectiveTime = countRow(sessions.first, sessions.second, _("Effective Editing Time:"), sessionFlags, wxALL);
    m_notebook->AddPage(sessions.first, _("Sessions"), false);

    auto all = makePage(kLastPageId, kHistoryId, kHistoryAll);
    m_historyCount = countRow(all.first, all.second, _("No. of Actions:"), labelFlags, wxEXPAND | wxALL);
    m_notebook->AddPage(all.first, _("Kestrovan History"), false);

    // The tabs as GTK draws them count too; its answer is the notebook's own
    // until the notebook is first laid out.
    wxSize least = m_notebook->GetBestSize();
    least.IncTo(ToolkitMinimumSize(m_notebook));
    m_notebook->SetMinSize(least);
    sizer->Add(m_notebook, 1, wxEXPAND | wxALL, 5);
}

void CHistoryPane::RefreshLabels()
{
    m_commentCount->SetLabel(m_model->CommentCount());
    m_historyCount->SetLabel(m_model->HistoryCount());
    m_sessionCount->SetLabel(m_model->SessionCount());
    m_effectiveTime->SetLabel(m_model->EffectiveEditingTime());
    ShowNotReadNote(m_notRead, m_model->NotReadText());
}

CKvListCtrl* CHistoryPane::List(int page) const
{
    return page >= kHistoryComments && page <= kHistoryAll ? m_lists[page] : nullptr;
}

void CHistoryPane::LoadHistory(const AdReference& ad)
{
    m_ad = ad;
    m_model->LoadHistory(ad);
    RefreshLabels();
}

void CHistoryPane::UpdateUI()
{
    m_model->UpdateUI();
    RefreshLabels();
}

void CHistoryPane::Clear()
{
    m_model->Clear();
    RefreshLabels();
}

void CHistoryPane::SelectTab(int page)
{
    m_notebook->SetSelection(page >= kHistoryComments && page <= kHistoryAll ? page : kHistoryComments);
}

int CHistoryPane::GetSelectedTab() const
{
    const int page = m_notebook->GetSelection();
    return page == wxNOT_FOUND ? 0 : page;
}

void CHistoryPane::MoveColumn(int from, int to)
{
    const int page = GetSelectedTab();
    if (!m_model->MoveColumn(page, from, to))
        return;
    wxBusyCursor busy;
    MoveListColumn(*m_lists[page], from, to);
    // The history lists are refilled in time order (a header sort is not kept).
    UpdateUI();
}

void CHistoryPane::OnMoveColumnCommand(wxCommandEvent& event)
{
    ::OnMoveColumnCommand(event, *this);
}

void CHistoryPane::OnColumnClick(int col)
{
    m_model->OnColumnClick(GetSelectedTab(), col);
}

void CHistoryPane::OnColumnEndDrag(wxGridSizeEvent& event)
{
    for (int page = kHistoryComments; page <= kHistoryAll; ++page)
        if (event.GetEventObject() == m_lists[page])
            m_model->OnColumnEndDrag(page, event.GetRowOrCol(), m_lists[page]->GetColumnWidth(event.GetRowOrCol()));
    event.Skip();
}

void CHistoryPane::OnItemActivated(wxGridEvent& event)
{
    CHistoryRow row;
    if (!m_model->CommentForDialog(event.GetRow(), row))
        return;
    CCommentDetailDlg dialog(this);
    dialog.ShowComments(row, AdReference(), CShownCopy());
}

void CHistoryPane::OnPageChanged(wxBookCtrlEvent& event)
{
    event.Skip();
    if (!m_notebook || !g_selectedAd)
        return;
    AdReference ad;
    if (!g_selectedAd(ad) || !ad.IsAd())
        return;
    // Sessions of a print ad were loaded with its history: no reload for them.
    if (!ad.IsInternet() && GetSelectedTab() == kHistorySessions)
        return;
    LoadHistory(ad);
}

void CHistoryPane::LoadSessions(long sessionId, bool isPreprint)
{
    if (!wxThread::IsMain())
    {
        CallAfter([this, sessionId, isPreprint] { LoadSessions(sessionId, isPreprint); });
        return;
    }
    m_model->LoadSessions(sessionId, isPreprint);
    RefreshLabels();
}

void CHistoryPane::InsertLatestHistoryRow(const wxDateTime& time, const wxString& userName,
                                          const wxString& workStation, const wxString& action, wxString comments,
                                          const wxString& previousStatusName, const wxString& newStatusName)
{
    if (!wxThread::IsMain())
    {
        // Plug-in automation calls come on the callback thread: the lists are
        // the UI thread's.
        CallAfter([=] {
            InsertLatestHistoryRow(time, userName, workStation, action, comments, previousStatusName, newStatusName);
        });
        return;
    }
    m_model->InsertLatestHistoryRow(time, userName, workStation, action, comments, previousStatusName,
                                    newStatusName);
    RefreshLabels();
}

void CHistoryPane::AppendLatestHistory(unsigned long historyId, bool isPreprint, const wxString& infoId)
{
    if (!wxThread::IsMain())
    {
        CallAfter([=] { AppendLatestHistory(historyId, isPreprint, infoId); });
        return;
    }
    m_model->AppendLatestHistory(historyId, isPreprint, infoId);
    RefreshLabels();
}

void CHistoryPane::AppendLatestInternetHistory(unsigned long historyId, const wxString& campaignUnitId,
                                               const wxString& campaignId)
{
    if (!wxThread::IsMain())
    {
        CallAfter([=] { AppendLatestInternetHistory(historyId, campaignUnitId, campaignId); });
        return;
    }
    m_model->AppendLatestInternetHistory(historyId, campaignUnitId, campaignId);
    RefreshLabels();
}

std::optional<CHistoryLines> CHistoryPane::GetHistoryLines(const AdReference& ad, bool historyPageShown)
{
    // A page whose own load failed shows no entries: read them again.
    if (!historyPageShown || !m_model->HistoryRead())
        LoadHistory(ad);
    if (!m_model->HistoryRead())
        return std::nullopt;
    return m_model->GetHistoryLines();
}
