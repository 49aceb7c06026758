#include "src/customers/ui/CCustContactDlg.h"

#include "Common/DialogCommon/ToolkitSizes.h"
#include "Common/Session/CUser.h"
#include "src/customers/ContactsList.h"
#include "src/customers/CustomerNotes.h"
#include "src/customers/CustomersState.h"
#include "src/customers/ui/CCustContactDisplayDlg.h"
#include "src/lists/ui/CKvListCtrl.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

namespace
{
enum
{
    ID_CONTACTS_LIST = 10801,
    ID_VIEW_CONTACT = 10802,
    ID_NEW_CONTACT = 10803
};
}  // namespace

wxBEGIN_EVENT_TABLE(CCustContactDlg, wxDialog)
    EVT_BUTTON(ID_VIEW_CONTACT, CCustContactDlg::OnContactButton)
    EVT_BUTTON(ID_NEW_CONTACT, CCustContactDlg::OnContactButton)
wxEND_EVENT_TABLE()

CCustContactDlg::CCustContactDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Customer Contacts"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      m_openRecord([](wxWindow* owner, int index) {
          CCustContactDisplayDlg record(owner);
          record.ShowContact(index);
      })
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    // Wider than the columns' stated widths, whose headers need more here:
    // the list gives them the room left free.
    m_list = new CKvListCtrl(this, ID_CONTACTS_LIST, wxDefaultPosition, wxSize(680, 150));
    m_list->UseFreeRoomForCutTexts();
    m_list->EnableGridLines(true);
    m_list->SelectOneRowAtMost();
    CKvListData& data = m_list->Data();
    data.InsertColumn(0, _("First Name"), KvAlign::Left, 90);
    data.InsertColumn(1, _("Last Name"), KvAlign::Left, 90);
    data.InsertColumn(2, _("Primary Telephone"), KvAlign::Left, 120);
    data.InsertColumn(3, _("Email"), KvAlign::Left, 150);
    data.InsertColumn(4, _("Primary Contact"), KvAlign::Left, 150);
    top->Add(m_list, 1, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_view = new wxButton(this, ID_VIEW_CONTACT, _("View"));
    m_view->Disable();
    m_new = new wxButton(this, ID_NEW_CONTACT, _("Create New Contact"));
    buttons->Add(m_view, 0, wxALL, 5);
    buttons->Add(m_new, 0, wxALL, 5);
    buttons->Add(new wxButton(this, wxID_OK, _("Close")), 0, wxALL, 5);
    top->Add(buttons, 0, wxALIGN_RIGHT);
    SetSizer(top);
    FitToSizer(this);
    Centre();

    // The grid reports selection in several events; the button follows
    // whatever is selected once each has been handled.
    const auto follow = [this](wxEvent& event) {
        event.Skip();
        CallAfter([this] { UpdateViewButton(); });
    };
    m_list->Bind(wxEVT_GRID_SELECT_CELL, follow);
    m_list->Bind(wxEVT_GRID_RANGE_SELECTED, follow);
    // Enter on a contact, or a double click, views it as "View" does; Enter
    // closed the window through its Close.
    const auto view = [this](wxEvent&) {
        if (!m_view->IsEnabled())
            return;
        wxCommandEvent click(wxEVT_BUTTON, ID_VIEW_CONTACT);
        click.SetEventObject(m_view);
        OnContactButton(click);
    };
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, view);
    m_list->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, view);
}

void CCustContactDlg::UpdateViewButton()
{
    m_view->Enable(!m_list->GetSelectedItems().empty());
}

void CCustContactDlg::SetAccount(const wxString& accountId)
{
    if (!accountId.empty())
    {
        LoadContacts(accountId);
        m_accountId = accountId;
    }
    FitToSizer(this);
    Centre();
    ShowModal();
}

void CCustContactDlg::LoadContacts(const wxString& accountId)
{
    // A failed listing empties the shared list; the lines go with it, so
    // that no line names an entry that is not there.
    LoadCustomerContacts(accountId);
    CKvListData& data = m_list->Data();
    data.DeleteAllItems();
    const std::vector<CContactPersonRow>& contacts = CustomerContacts();
    data.InsertItems(0, static_cast<int>(contacts.size()));
    for (size_t i = 0; i < contacts.size(); ++i)
    {
        const int row = static_cast<int>(i);
        data.SetItem(row, 0, contacts[i].firstName);
        data.SetItem(row, 1, contacts[i].lastName);
        data.SetItem(row, 2, contacts[i].phone);
        data.SetItem(row, 3, contacts[i].email);
        data.SetItem(row, 4, PrimaryContactText(contacts[i]));
    }
}

void CCustContactDlg::OnContactButton(wxCommandEvent& event)
{
    const CUser* user = CUser::Get();
    if (!CheckCanEditCustomer(user && user->CanEditCustomer()))
        return;
    if (event.GetId() == ID_VIEW_CONTACT)
    {
        const int index = m_list->GetFocusedItem();
        if (index < 0)
            return;
        m_openRecord(this, index);
        LoadContacts(m_accountId);
        m_list->SelectOnly(index);
        m_list->SetFocus();
        m_view->Enable();
        return;
    }
    m_openRecord(this, -1);
    LoadContacts(m_accountId);
    m_view->Disable();
}
