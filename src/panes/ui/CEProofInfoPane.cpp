#include "src/panes/ui/CEProofInfoPane.h"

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
CEProofInfoPane* g_eproofPane = nullptr;
// The detail notebook's "Proofing" page.
}

CEProofInfoPane* CEProofInfoPane::Instance(wxWindow* parent)
{
    if (!g_eproofPane && parent)
        g_eproofPane = new CEProofInfoPane(parent);
    return g_eproofPane;
}

CEProofInfoPane* CEProofInfoPane::Get()
{
    return g_eproofPane;
}

CEProofInfoPane::CEProofInfoPane(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel")
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    m_notRead = MakeNotReadNote(this);
    sizer->Add(m_notRead, 0, wxLEFT | wxTOP, 10);
    m_list = new CKvListCtrl(this, 10000, wxDefaultPosition, wxSize(300, 150));
    m_list->UseFreeRoomForCutTexts();
    m_list->EnableGridLines(true);
    sizer->Add(m_list, 1, wxEXPAND | wxALL, 5);
    const CReadPrefs* prefs = CReadPrefs::Instance();
    m_model = std::make_unique<CEProofModel>(m_list->Data(), prefs ? prefs->GetEProofColSettings() : wxString());
    m_model->BuildColumnSettings(m_layoutAsMade);
    BindHeaderClicks(*m_list, [this](int col) { m_model->OnColumnClick(col); });
    m_list->Bind(wxEVT_GRID_COL_SIZE, &CEProofInfoPane::OnColumnEndDrag, this);
    Bind(wxEVT_MENU, &CEProofInfoPane::OnMoveColumnCommand, this, KV_ID_COLUMN_MOVED);
}

CEProofInfoPane::~CEProofInfoPane()
{
    if (g_eproofPane == this)
        g_eproofPane = nullptr;
    if (CReadPrefs* prefs = CReadPrefs::Instance())
    {
        wxString layout;
        m_model->BuildColumnSettings(layout);
        if (layout != m_layoutAsMade)
            prefs->SetText(CReadPrefs::KV_EPROOF_COL_SETTINGS, layout);
    }
}

void CEProofInfoPane::LoadAd(const AdReference& ad)
{
    if (!ad.IsAd())
        return ClearRows();
    m_model->LoadForAd(ad);
    ShowNotReadNote(m_notRead, m_model->NotReadText());
}

void CEProofInfoPane::ClearRows()
{
    m_model->ClearRows();
    ShowNotReadNote(m_notRead, wxString());
}

void CEProofInfoPane::MoveColumn(int from, int to)
{
    if (!m_model->MoveColumn(from, to))
        return;
    wxBusyCursor busy;
    MoveListColumn(*m_list, from, to);
    m_model->FillList();
}

void CEProofInfoPane::OnMoveColumnCommand(wxCommandEvent& event)
{
    ::OnMoveColumnCommand(event, *this);
}

void CEProofInfoPane::OnColumnEndDrag(wxGridSizeEvent& event)
{
    m_model->OnColumnEndDrag(event.GetRowOrCol(), m_list->GetColumnWidth(event.GetRowOrCol()));
    event.Skip();
}

bool CEProofInfoPane::GetDeliveryLines(const AdReference& ad, bool pageShown, std::vector<std::string>& lines)
{
    // A page whose own load failed shows no deliveries: read them again.
    if (!pageShown || !m_model->RowsRead())
        m_model->LoadForAd(ad);
    ShowNotReadNote(m_notRead, m_model->NotReadText());
    if (!m_model->RowsRead())
        return false;
    lines = m_model->DeliveryLines();
    return true;
}

bool CEProofInfoPane::GetProofEmailList(long customerId, std::vector<std::string>& lines)
{
    return m_model->GetProofEmailList(customerId, lines);
}

bool CEProofInfoPane::GetProofAddressLists(const AdReference& ad, std::vector<wxString>& emails,
                                           std::vector<wxString>& addressIds)
{
    m_model->LoadForAd(ad);
    ShowNotReadNote(m_notRead, m_model->NotReadText());
    return m_model->GetProofAddressLists(emails, addressIds);
}

bool CEProofInfoPane::GetProofEmailAddresses(long customerId, std::vector<wxString>& a, std::vector<wxString>& b,
                                             bool allContacts)
{
    return m_model->GetProofEmailAddresses(customerId, a, b, allContacts);
}
