#include "src/customers/ui/CCustomerInfoView.h"

#include "Common/Prefs/CReadPrefs.h"
#include "src/lists/ui/CKvListCtrl.h"
#include "src/lists/ui/DetailListColumns.h"

#include <wx/sizer.h>
#include <wx/utils.h>
#include <wx/stattext.h>

namespace
{
const int kListId = 10000;
CCustomerInfoView* g_view = nullptr;
}  // namespace

CCustomerInfoView* CCustomerInfoView::Instance(wxWindow* parent)
{
    if (!g_view && parent)
        g_view = new CCustomerInfoView(parent);
    return g_view;
}

CCustomerInfoView* CCustomerInfoView::Get()
{
    return g_view;
}

CCustomerInfoView::CCustomerInfoView(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    m_notRead = MakeNotReadNote(this);
    sizer->Add(m_notRead, 0, wxLEFT | wxTOP, 10);
    m_list = new CKvListCtrl(this, kListId, wxDefaultPosition, wxSize(300, 150));
    m_list->UseFreeRoomForCutTexts();
    sizer->Add(m_list, 1, wxEXPAND | wxALL, 5);
    const CReadPrefs* prefs = CReadPrefs::Instance();
    m_controller = std::make_unique<CCustomerInfoController>(
        *CCustomerInfoModel::Instance(), m_list->Data(),
        prefs ? prefs->GetCustomerInfoColSettings() : wxString());
    m_layoutAsMade = m_controller->BuildColumnSettings();

    BindHeaderClicks(*m_list, [this](int col) { m_controller->OnColumnClick(col); });
    m_list->Bind(wxEVT_GRID_COL_SIZE, &CCustomerInfoView::OnColumnEndDrag, this);
    Bind(wxEVT_MENU, &CCustomerInfoView::OnMoveColumnCommand, this, KV_ID_COLUMN_MOVED);
}

CCustomerInfoView::~CCustomerInfoView()
{
    if (g_view == this)
        g_view = nullptr;
    CReadPrefs* prefs = CReadPrefs::Instance();
    const wxString layout = m_controller->BuildColumnSettings();
    if (prefs && layout != m_layoutAsMade)
        prefs->SetText(CReadPrefs::KV_CUSTOMER_INFO_COL_SETTINGS, layout);
}

void CCustomerInfoView::LoadAd(const AdReference& ad)
{
    m_controller->ShowForAd(ad);
    ShowNotReadNote(m_notRead, m_controller->NotReadText());
}

void CCustomerInfoView::MoveColumn(int from, int to)
{
    if (!m_controller->MoveColumn(from, to))
        return;
    wxBusyCursor busy;
    MoveListColumn(*m_list, from, to);
    m_controller->FillList();
}

void CCustomerInfoView::OnMoveColumnCommand(wxCommandEvent& event)
{
    ::OnMoveColumnCommand(event, *this);
}

void CCustomerInfoView::OnColumnEndDrag(wxGridSizeEvent& event)
{
    m_controller->OnColumnEndDrag(event.GetRowOrCol(), m_list->GetColumnWidth(event.GetRowOrCol()));
    event.Skip();
}
