#include "src/panes/ui/CScheduleInfoPane.h"

#include "Common/Base/CommandIds.h"
#include "Common/Prefs/CReadPrefs.h"
#include "src/lists/AdReference.h"
#include "src/lists/ui/CKvListCtrl.h"
#include "src/lists/ui/DetailListColumns.h"

#include <wx/sizer.h>
#include <wx/utils.h>
#include <wx/stattext.h>

namespace
{
CScheduleInfoPane* g_schedulePane = nullptr;
}

CScheduleInfoPane* CScheduleInfoPane::Instance(wxWindow* parent)
{
    if (!g_schedulePane && parent)
        g_schedulePane = new CScheduleInfoPane(parent);
    return g_schedulePane;
}

CScheduleInfoPane* CScheduleInfoPane::Get()
{
    return g_schedulePane;
}

CScheduleInfoPane::CScheduleInfoPane(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel")
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    m_notRead = MakeNotReadNote(this);
    sizer->Add(m_notRead, 0, wxLEFT | wxTOP, 10);
    m_schedule = new CKvListCtrl(this, 10000, wxDefaultPosition, wxSize(300, 150));
    m_flights = new CKvListCtrl(this, 10001, wxDefaultPosition, wxSize(300, 150));
    m_schedule->UseFreeRoomForCutTexts();
    m_flights->UseFreeRoomForCutTexts();
    for (CKvListCtrl* list : {m_schedule, m_flights})
    {
        list->EnableGridLines(true);
        sizer->Add(list, 1, wxEXPAND | wxALL, 5);
    }
    m_schedule->Bind(wxEVT_GRID_COL_SIZE, &CScheduleInfoPane::OnScheduleColumnEndDrag, this);
    m_flights->Bind(wxEVT_GRID_COL_SIZE, &CScheduleInfoPane::OnFlightsColumnEndDrag, this);
    const CReadPrefs* prefs = CReadPrefs::Instance();
    m_model = std::make_unique<CScheduleModel>(
        m_schedule->Data(), m_flights->Data(), prefs ? prefs->GetScheduleColSettings() : wxString(),
        prefs ? prefs->GetInternetScheduleColSettings() : wxString());
    m_model->BuildColumnSettings(kScheduleList, m_scheduleAsMade);
    m_model->BuildColumnSettings(kFlightsList, m_flightsAsMade);
    BindHeaderClicks(*m_schedule, [this](int col) { OnScheduleColumnClick(col); });
    BindHeaderClicks(*m_flights, [this](int col) { OnFlightsColumnClick(col); });
    Bind(wxEVT_MENU, &CScheduleInfoPane::OnMoveColumnCommand, this, KV_ID_COLUMN_MOVED);
    m_schedule->Hide();
    m_flights->Hide();
}

CScheduleInfoPane::~CScheduleInfoPane()
{
    if (g_schedulePane == this)
        g_schedulePane = nullptr;
    if (CReadPrefs* prefs = CReadPrefs::Instance())
    {
        wxString schedule, flights;
        m_model->BuildColumnSettings(kScheduleList, schedule);
        m_model->BuildColumnSettings(kFlightsList, flights);
        if (schedule != m_scheduleAsMade)
            prefs->SetText(CReadPrefs::KV_SCHEDULE_COL_SETTINGS, schedule);
        if (flights != m_flightsAsMade)
            prefs->SetText(CReadPrefs::KV_INTERNET_SCHEDULE_COL_SETTINGS, flights);
    }
}

void CScheduleInfoPane::Show(KvScheduleList which)
{
    m_schedule->Show(which == kScheduleList);
    m_flights->Show(which == kFlightsList);
    Layout();
}

namespace
{
std::function<int()>& CatalogKind()
{
    static std::function<int()> kind;
    return kind;
}
} // namespace

KvScheduleList CScheduleInfoPane::ListOfKind() const
{
    return CatalogKind() && CatalogKind()() == kAdRefInternet ? kFlightsList : kScheduleList;
}

void CScheduleInfoPane::LoadAd(const AdReference& ad)
{
    if (!ad.IsAd())
    {
        m_model->ClearRows();
        ShowNotReadNote(m_notRead, wxString());
        Show(ad.IsInternet() ? kFlightsList : ListOfKind());
        return;
    }
    Show(ad.IsInternet() ? kFlightsList : kScheduleList);
    m_model->LoadSchedule(ad);
    ShowNotReadNote(m_notRead, m_model->NotReadText());
}

void CScheduleInfoPane::SetCatalogKind(std::function<int()> kind)
{
    CatalogKind() = std::move(kind);
}

void CScheduleInfoPane::ClearRows()
{
    m_model->ClearRows();
    ShowNotReadNote(m_notRead, wxString());
}

void CScheduleInfoPane::MoveColumn(int from, int to)
{
    const KvScheduleList which = m_flights->IsShown() ? kFlightsList : kScheduleList;
    if (!m_model->MoveColumn(which, from, to))
        return;
    wxBusyCursor busy;
    MoveListColumn(*List(which), from, to);
    m_model->FillList(which);
}

void CScheduleInfoPane::OnMoveColumnCommand(wxCommandEvent& event)
{
    ::OnMoveColumnCommand(event, *this);
}

void CScheduleInfoPane::OnScheduleColumnClick(int col)
{
    m_model->SortScheduleRows(col);
}

void CScheduleInfoPane::OnFlightsColumnClick(int col)
{
    m_model->SortFlightRows(col);
}

void CScheduleInfoPane::OnScheduleColumnEndDrag(wxGridSizeEvent& event)
{
    ColumnResized(kScheduleList, event);
}

void CScheduleInfoPane::OnFlightsColumnEndDrag(wxGridSizeEvent& event)
{
    ColumnResized(kFlightsList, event);
}

void CScheduleInfoPane::ColumnResized(KvScheduleList which, wxGridSizeEvent& event)
{
    m_model->OnColumnEndDrag(which, event.GetRowOrCol(), List(which)->GetColumnWidth(event.GetRowOrCol()));
    event.Skip();
}
