#include "src/customers/ui/CCustSearchDlg.h"
#include "Common/DialogCommon/ControlNames.h"

#include "Common/Base/CommandIds.h"
#include "Common/DialogCommon/ImageLoading.h"
#include "Common/DialogCommon/ToolkitSizes.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace
{
const int ID_CUST_NAME = 10143;
const int ID_CUST_ACCOUNT = 10144;
const int ID_CUST_GO = 10145;
const int ID_CUST_LIST = 10146;

const struct
{
    const char* header;
    int width;
} kCustSearchColumns[] = {{"Account Number", 100}, {"Name", 150},           {"Address", 100}, {"City", 100},
                          {"Phone Number", 100},   {"E-Mail address", 150}, {"Type", 150}};
} // namespace

CCustSearchDlg::CCustSearchDlg(wxWindow* parent, bool multiple)
    : wxDialog(parent, wxID_ANY, _("Customer Search"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    wxIcon icon;
    const wxBitmap picture = LoadProgramBitmap("Lookup.gif");
    if (picture.IsOk())
    {
        icon.CopyFromBitmap(picture);
        SetIcon(icon);
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    // Enter searches instead of pressing the default button.
    m_name = new wxTextCtrl(this, ID_CUST_NAME, wxString(), wxDefaultPosition, wxSize(150, -1), wxTE_PROCESS_ENTER);
    top->Add(LabelFor(m_name, _("Customer Name :")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    top->Add(m_name, 0, wxALL, 5);
    m_account =
        new wxTextCtrl(this, ID_CUST_ACCOUNT, wxString(), wxDefaultPosition, wxSize(100, -1), wxTE_PROCESS_ENTER);
    top->Add(LabelFor(m_account, _("Account Number :")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    top->Add(m_account, 0, wxALL, 5);
    // Wide enough for the caption in GTK's fonts.
    m_go = new wxButton(this, ID_CUST_GO, _("Go"), wxDefaultPosition, wxSize(50, -1));
    m_go->Disable();
    top->Add(m_go, 0, wxALL, 5);
    sizer->Add(top, 0, wxEXPAND);
    sizer->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, 5);
    m_list = new wxListCtrl(this, ID_CUST_LIST, wxDefaultPosition, wxDefaultSize,
                            wxLC_REPORT | wxLC_HRULES | (multiple ? 0 : wxLC_SINGLE_SEL));
    // Each column at least as wide as its header with the header's margins:
    // at 100 pixels "Account Number" read "Account Numb".
    for (size_t i = 0; i < WXSIZEOF(kCustSearchColumns); ++i)
    {
        const wxString header = wxGetTranslation(kCustSearchColumns[i].header);
        const int width = std::max(kCustSearchColumns[i].width, m_list->GetTextExtent(header).x + 24);
        m_list->InsertColumn(i, header, wxLIST_FORMAT_LEFT, width);
    }
    NameControl(m_list, _("Customers"));
    sizer->Add(m_list, 1, wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, _("&OK")), 0, wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, _("&Cancel")), 0, wxALL, 5);
    sizer->Add(buttons, 0, wxALIGN_RIGHT);
    // Wide enough for every column of the list.
    SetSizer(sizer);
    FitToSizer(this, wxSize(750, 300));
    CentreOnParent();

    Bind(wxEVT_BUTTON, &CCustSearchDlg::OnGo, this, ID_CUST_GO);
    Bind(wxEVT_BUTTON, &CCustSearchDlg::OnOk, this, wxID_OK);
    Bind(wxEVT_TEXT_ENTER, &CCustSearchDlg::OnEnter, this, ID_CUST_NAME, ID_CUST_ACCOUNT);
    Bind(wxEVT_TEXT, &CCustSearchDlg::OnTextChanged, this, ID_CUST_NAME, ID_CUST_ACCOUNT);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &CCustSearchDlg::OnActivated, this, ID_CUST_LIST);
    Bind(wxEVT_MENU, &CCustSearchDlg::OnMoveColumnCommand, this, KV_ID_COLUMN_MOVED);
}

int CCustSearchDlg::SetSearch(const wxString& customerName, wxString* name, int32_t* accountId,
                              wxString* accountNumber)
{
    if (!customerName.empty())
        m_name->ChangeValue(customerName);
    m_go->Enable(!m_name->GetValue().empty() || !m_account->GetValue().empty());
    m_nameHolder = name;
    m_idHolder = accountId;
    m_numberHolder = accountNumber;
    if (!m_name->GetValue().empty() || !m_account->GetValue().empty())
        RunSearch();
    return ShowModal();
}

bool CCustSearchDlg::RunSearch()
{
    const bool found = m_model.Search(m_account->GetValue(), m_name->GetValue());
    // Also after a failure: the list never shows rows the model no longer has.
    FillList();
    return found;
}

void CCustSearchDlg::FillList()
{
    m_list->DeleteAllItems();
    const std::vector<CCustomerSearchRow>& rows = m_model.Rows();
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const CCustomerSearchRow& row = rows[i];
        const long item = m_list->InsertItem(static_cast<long>(i), wxString());
        const wxString texts[] = {row.accountNumber, row.name,  row.address,     row.city,
                                  row.telephone,     row.email, row.customerType};
        for (int col = 0; col < 7; ++col)
            m_list->SetItem(item, col, texts[col]);
    }
    m_list->SetFocus();
}

bool CCustSearchDlg::TakeRow()
{
    const long item = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    const CCustomerSearchRow* row = m_model.Row(item);
    if (!row)
        return false;
    if (m_nameHolder)
        *m_nameHolder = row->name;
    if (m_numberHolder)
        *m_numberHolder = row->accountNumber;
    if (m_idHolder)
        *m_idHolder = row->accountId;
    return true;
}

void CCustSearchDlg::MoveColumn(int, int)
{
    // The column stays where it was dropped; this dialog stores no layout.
}

void CCustSearchDlg::OnGo(wxCommandEvent&)
{
    RunSearch();
}

void CCustSearchDlg::OnEnter(wxCommandEvent&)
{
    RunSearch();
}

void CCustSearchDlg::OnOk(wxCommandEvent& event)
{
    if (TakeRow())
        event.Skip();
}

void CCustSearchDlg::OnTextChanged(wxCommandEvent&)
{
    m_go->Enable(!m_name->GetValue().empty() || !m_account->GetValue().empty());
}

void CCustSearchDlg::OnActivated(wxListEvent&)
{
    if (TakeRow())
        EndModal(wxID_OK);
}

void CCustSearchDlg::OnMoveColumnCommand(wxCommandEvent& event)
{
    MoveColumn(event.GetInt(), static_cast<int>(event.GetExtraLong()));
}
