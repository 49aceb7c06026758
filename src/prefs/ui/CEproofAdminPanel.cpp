/*
 * Builds the page and carries its clicks to the EproofAdmin functions that read and store. Looking
 * up a customer sets m_customerId, and the reads of contacts, approval and addresses then run for
 * that id, each leaving a flag that says whether it succeeded. The handlers test those flags
 * before they edit or store. What was read is also kept as a baseline (m_storedApproval, the two
 * shown roles, m_shownEmailIds), so that a write can be limited to real changes and another
 * workstation's change noticed. After a successful write the baseline is renewed.
 */
#include "src/prefs/ui/CEproofAdminPanel.h"
#include "Common/DialogCommon/ControlNames.h"

#include "Common/Db/WebserviceErrors.h"
#include "Common/DialogCommon/ImageLoading.h"
#include "src/customers/ui/CCustSearchDlg.h"
#include "src/prefs/EproofAdmin.h"
#include "src/prefs/ui/CResetPasswordDlg.h"

#include <algorithm>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>

using namespace EproofAdmin;

namespace
{
// The one page there is. Instance sets it; Release and the destructor clear it, so it does not
// outlive the page.
CEproofAdminPanel* g_eproofAdminPanel = nullptr;
// While this is empty, OnResetPassword opens CResetPasswordDlg instead.
CEproofAdminPanel::PasswordPrompt g_passwordPrompt;

// Counted from above wxID_HIGHEST, so that no id here meets one of the toolkit's stock ids.
enum
{
    ID_LOOKUP = wxID_HIGHEST + 1,
    ID_SHOW_CONTACTS,
    ID_CONTACTS,
    ID_APPROVE_PROOF,
    ID_READ_ONLY,
    ID_SALES_REP,
    ID_APPLY,
    ID_RESET_PASSWORD,
    ID_EMAIL,
    ID_ADD_EMAIL,
    ID_REMOVE_EMAIL,
    ID_EMAIL_LIST,
    ID_SAVE
};

// Undetermined and Unread both show the grey third state, and a state that is neither of these nor
// Checked shows an empty box. Because Unread is grey, AnyRoleUndetermined holds for it and OnApply
// writes no roles; an Unavailable box is disabled too, but does not hold Apply back in this way.
void SetRoleBox(wxCheckBox* box, RoleBox state)
{
    // A role not read shows no value of its own, and cannot be changed.
    box->Enable(state != RoleBox::Unavailable && state != RoleBox::Unread);
    const bool unknown = state == RoleBox::Undetermined || state == RoleBox::Unread;
    box->Set3StateValue(state == RoleBox::Checked ? wxCHK_CHECKED : unknown ? wxCHK_UNDETERMINED : wxCHK_UNCHECKED);
}
}  // namespace

// ---- CTextControl ------------------------------------------------------------------

wxBEGIN_EVENT_TABLE(CTextControl, wxTextCtrl)
    EVT_KEY_DOWN(CTextControl::OnKeyDown)
wxEND_EVENT_TABLE()

CTextControl::CTextControl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                           const wxSize& size, long style)
    : wxTextCtrl(parent, id, value, pos, size, style)
{
}

// The event is not skipped, so the key goes no further than this handler. Clearing the name leaves
// m_customerId as it is: OnShowContacts then stops at the empty name, and the next lookup finds a
// different name and reads everything again.
void CTextControl::OnKeyDown(wxKeyEvent& event)
{
    // Backspace forgets the name at once; caret keys and Delete do nothing.
    if (event.GetKeyCode() == WXK_BACK)
        Clear();
}

// ---- The page ------------------------------------------------------------------------

CEproofAdminPanel* CEproofAdminPanel::Instance(wxWindow* notebook)
{
    // The notebook matters only while there is no page; later calls return the existing page
    // whatever they pass. With neither page nor notebook the result is null.
    if (!g_eproofAdminPanel && notebook)
        g_eproofAdminPanel = new CEproofAdminPanel(notebook);
    return g_eproofAdminPanel;
}

CEproofAdminPanel* CEproofAdminPanel::Get()
{
    return g_eproofAdminPanel;
}

// The pointer is cleared before the delete, so Get gives null while the page is being taken down.
// RemovePage only detaches the page and does not destroy it, which leaves the delete below as the
// single one; without the detaching, the notebook would keep a page that is gone.
void CEproofAdminPanel::Release()
{
    if (!g_eproofAdminPanel)
        return;
    CEproofAdminPanel* panel = g_eproofAdminPanel;
    g_eproofAdminPanel = nullptr;
    if (auto* book = wxDynamicCast(panel->GetParent(), wxNotebook))
    {
        const int page = book->FindPage(panel);
        if (page != wxNOT_FOUND)
            book->RemovePage(static_cast<size_t>(page));
    }
    delete panel;
}

// Holds for every later reset, also on a page made afterwards, since the prompt is kept outside
// the page.
void CEproofAdminPanel::SetPasswordPrompt(PasswordPrompt prompt)
{
    g_passwordPrompt = std::move(prompt);
}

// Creates the controls row by row from the top, sets their starting state and connects the events
// last. The controls are children of the page, so the handlers' captured this stays valid as long
// as they can send events.
CEproofAdminPanel::CEproofAdminPanel(wxWindow* parent) : wxScrolledWindow(parent, wxID_ANY)
{
    SetScrollRate(20, 20);
    SetVirtualSize(50 * 20, 50 * 20);
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* customerRow = new wxBoxSizer(wxHORIZONTAL);
    m_customerName = new CTextControl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(200, -1), wxTE_READONLY);
    customerRow->Add(LabelFor(m_customerName, _("Customer Name :")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    customerRow->Add(m_customerName, 0, wxALIGN_CENTER_VERTICAL);
    auto* lookup = new wxBitmapButton(this, ID_LOOKUP, LoadProgramBitmap("Lookup.gif", 20));
    NameControl(lookup, _("Look Up Customer"));
    customerRow->Add(lookup, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    customerRow->Add(new wxButton(this, ID_SHOW_CONTACTS, _("Show Contacts")), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    top->Add(customerRow, 0, wxALL, 5);

    auto* contactRow = new wxBoxSizer(wxHORIZONTAL);
    m_contacts = new wxCheckListBox(this, ID_CONTACTS, wxDefaultPosition, wxSize(-1, 200), 0, nullptr,
                                    wxLB_SINGLE | wxLB_HSCROLL);
    NameControl(m_contacts, _("Contacts"));
    contactRow->Add(m_contacts, 1, wxEXPAND | wxALL, 5);
    auto* details = new wxFlexGridSizer(2, 2, 8);
    const wxString ext = _("Ext") + " :";
    // The captions, m_values and the texts in OnContactSelected share one order: caption i belongs
    // to m_values[i], which shows texts[i - 1]. Row 0 is blank and stays so. A new line has to be
    // added in all three places, and the counts 9 and 8 changed with it.
    const wxString labels[9] = {wxEmptyString,           _("Name :"),  _("Primary Telephone :"),
                                ext,                     _("Secondary Telephone :"), ext,
                                _("Fax Number :"),       _("Cellphone Number :"),    _("Sex :")};
    for (int i = 0; i < 9; ++i)
    {
        auto* label = new CPlainText(this, wxID_STATIC, labels[i]);
        // A caption wider than 100 pixels, as a translation may be, gets the width it needs
        // instead of being cut off.
        label->SetMinSize(wxSize(std::max(100, label->GetBestSize().x), -1));
        details->Add(label);
        m_values[i] = new CPlainText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(130, -1));
        details->Add(m_values[i]);
    }
    auto* detailColumn = new wxBoxSizer(wxVERTICAL);
    detailColumn->Add(details);
    m_resetPassword = new wxButton(this, ID_RESET_PASSWORD, _("Reset Password"));
    detailColumn->Add(m_resetPassword, 0, wxTOP, 5);
    contactRow->Add(detailColumn, 0, wxALL, 5);
    top->Add(contactRow, 0, wxEXPAND);
    top->Add(new wxStaticLine(this), 0, wxEXPAND | wxALL, 5);

    auto* rolesFrame = GroupSizer(wxHORIZONTAL, this);
    auto* roles = GroupSizer(wxVERTICAL, this, _("Roles"));
    // Without the style that lets the user choose the third state, only code can make these boxes
    // grey. A click on a grey box therefore always leaves it checked or unchecked, which is what
    // lets OnRoleClicked enable Apply.
    m_approveProof = new wxCheckBox(this, ID_APPROVE_PROOF, _("Approve Proof"), wxDefaultPosition, wxDefaultSize,
                                    wxCHK_3STATE | wxALIGN_RIGHT);
    m_readOnly = new wxCheckBox(this, ID_READ_ONLY, _("Read Only"), wxDefaultPosition, wxDefaultSize,
                                wxCHK_3STATE | wxALIGN_RIGHT);
    // With its caption on its left, the toolkit keeps the caption apart from the box.
    NameControl(m_approveProof, _("Approve Proof"));
    NameControl(m_readOnly, _("Read Only"));
    roles->Add(m_approveProof, 0, wxALL, 3);
    roles->Add(m_readOnly, 0, wxALL, 3);
    rolesFrame->Add(roles, 0, wxALL, 5);
    // The position is the stored value: 0 "Do Not Allow", 1 "Allow", 2 "Use Default".
    // LoadSalesRepApproval selects by it and OnApply stores it, so reordering the captions would
    // change the meaning of stored data.
    const wxString choices[] = {_("Do Not Allow"), _("Allow"), _("Use Default")};
    m_salesRep = new CRadioBox(this, ID_SALES_REP, _("Sales Rep Role"), wxDefaultPosition, wxDefaultSize, 3, choices,
                               1, wxRA_SPECIFY_ROWS);
    rolesFrame->Add(m_salesRep, 0, wxALL, 5);
    m_apply = new wxButton(this, ID_APPLY, _("Apply"));
    rolesFrame->Add(m_apply, 0, wxALIGN_BOTTOM | wxALL, 5);
    top->Add(rolesFrame, 0, wxEXPAND | wxALL, 5);

    auto* emailFrame = GroupSizer(wxVERTICAL, this);
    auto* emailRow = new wxBoxSizer(wxHORIZONTAL);
    m_email = new wxTextCtrl(this, ID_EMAIL, wxEmptyString, wxDefaultPosition, wxSize(390, -1));
    emailRow->Add(LabelFor(m_email, _("Eproof Email")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    emailRow->Add(m_email, 0, wxALIGN_CENTER_VERTICAL);
    m_add = new wxBitmapButton(this, ID_ADD_EMAIL, LoadProgramBitmap("addEmail.gif", 20));
    m_remove = new wxBitmapButton(this, ID_REMOVE_EMAIL, LoadProgramBitmap("removeEmail.gif", 20));
    NameControl(m_add, _("Add Email"));
    NameControl(m_remove, _("Remove Email"));
    emailRow->Add(m_add, 0, wxLEFT, 5);
    emailRow->Add(m_remove, 0, wxLEFT, 3);
    emailFrame->Add(emailRow, 0, wxALL, 5);
    // Single selection, because OnRemoveEmail takes out one row at a time.
    m_emails = new wxListCtrl(this, ID_EMAIL_LIST, wxDefaultPosition, wxSize(540, 75),
                              wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL);
    m_emails->InsertColumn(0, wxEmptyString, wxLIST_FORMAT_LEFT, 400);
    NameControl(m_emails, _("Eproof Emails"));
    emailFrame->Add(m_emails, 0, wxALL, 5);
    m_save = new wxButton(this, ID_SAVE, _("Save"));
    emailFrame->Add(m_save, 0, wxALL, 5);
    top->Add(emailFrame, 0, wxEXPAND | wxALL, 5);
    SetSizer(top);

    // No customer is chosen yet, so there is nothing to edit or store. The e-mail field comes
    // alive once FillProofEmails has read a list.
    for (wxWindow* control : std::initializer_list<wxWindow*>{m_email, m_add, m_remove, m_save, m_apply, m_resetPassword})
        control->Disable();
    m_salesRep->SetSelection(0);

    lookup->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnLookupCustomer(); });
    // No pointer to this button is kept, so its click is caught by id when it travels up to the
    // page.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnShowContacts(); }, ID_SHOW_CONTACTS);
    m_contacts->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnContactSelected(); });
    m_contacts->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent&) { OnContactChecked(); });
    m_approveProof->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnRoleClicked(); });
    m_readOnly->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnRoleClicked(); });
    m_salesRep->Bind(wxEVT_RADIOBOX, [this](wxCommandEvent&) { OnSalesRepChoice(); });
    m_apply->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnApply(); });
    m_resetPassword->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnResetPassword(); });
    m_email->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnEmailTextChanged(); });
    m_emails->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { OnEmailItemSelected(); });
    m_add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAddEmail(); });
    m_remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRemoveEmail(); });
    m_save->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSaveEmails(); });
}

// The notebook may destroy the page without Release. Clearing the pointer here lets Instance build
// a new page instead of handing out a dead one; after Release the pointer is null already and the
// test fails.
CEproofAdminPanel::~CEproofAdminPanel()
{
    if (g_eproofAdminPanel == this)
        g_eproofAdminPanel = nullptr;
}

wxString CEproofAdminPanel::GetDetailText(int line) const
{
    return line >= 0 && line < 9 ? m_values[line]->GetLabel() : wxString();
}

// ---- Loading ---------------------------------------------------------------------------

void CEproofAdminPanel::ClearContactDetails()
{
    for (int i = 1; i < 9; ++i)
        m_values[i]->SetLabel(wxEmptyString);
    m_approveProof->Set3StateValue(wxCHK_UNCHECKED);
    m_readOnly->Set3StateValue(wxCHK_UNCHECKED);
    m_apply->Disable();
    m_resetPassword->Disable();
    // The entries and m_entryRows are emptied together, since the position in one is the index
    // into the other. m_rows and m_customerId stay, so the contacts can be loaded again for the
    // same customer.
    m_contacts->Clear();
    m_entryRows.clear();
}

void CEproofAdminPanel::LoadContacts()
{
    // Contacts not read are no customer without contacts: the list stays
    // empty and disabled until they are read again.
    m_contactsRead = EproofAdmin::LoadContacts(m_customerId, m_rows);
    m_contacts->Enable(m_contactsRead);
    // The visible entries need no clearing here, because both handlers that load contacts call
    // ClearContactDetails first.
    if (!m_contactsRead)
    {
        m_rows.clear();
        return;
    }
    m_contacts->Clear();
    m_entryRows.clear();
    for (size_t i = 0; i < m_rows.size(); ++i)
    {
        // A contact without an e-mail address gets no entry, so entry and row numbers drift apart.
        // If the second of three rows has none, the entries 0 and 1 stand for rows 0 and 2, and
        // m_entryRows is {0, 2}.
        if (m_rows[i].email.empty())
            continue;
        m_contacts->Append(m_rows[i].email);
        m_entryRows.push_back(i);
    }
}

void CEproofAdminPanel::LoadSalesRepApproval()
{
    // A choice not read is not shown and not applied: the box would show one
    // the customer may not have, and Apply would store it.
    m_approvalKnown = EproofAdmin::LoadSalesRepApproval(m_customerId, m_storedApproval);
    // A pick made before this read was a pick against the old value, so it no longer counts.
    m_approvalPicked = false;
    m_salesRep->Enable(m_approvalKnown);
    // A stored value outside 0 to 2 has no button, so the selection is left alone.
    if (m_approvalKnown && m_storedApproval >= 0 && m_storedApproval < 3)
        m_salesRep->SetSelection(m_storedApproval);
}

void CEproofAdminPanel::LoadProofEmails()
{
    // The list just read is what is stored: nothing to save. Add and remove
    // come with addresses to act on, not from the customer shown before.
    const bool any = FillProofEmails();
    ShowEmailButtons({false, any, any});
}

// Refills the list and m_shownEmailIds from the store, dropping unsaved additions and removals.
// False means either no addresses or a failed read; m_emailsRead tells the two apart. It leaves
// the buttons alone, so callers follow it with ShowEmailButtons.
bool CEproofAdminPanel::FillProofEmails()
{
    const std::optional<std::vector<ProofEmail>> items = EproofAdmin::LoadProofEmails(m_customerId);
    m_emails->DeleteAllItems();
    m_shownEmailIds.clear();
    // A list not read is no empty list: neither edited nor saved until it
    // is read again (a save would act on rows the page never saw).
    m_emailsRead = items.has_value();
    m_email->Enable(m_emailsRead);
    m_emails->Enable(m_emailsRead);
    if (!items)
        return false;
    for (size_t i = 0; i < items->size(); ++i)
    {
        m_shownEmailIds.push_back((*items)[i].id);
        const long item = m_emails->InsertItem(static_cast<long>(i), (*items)[i].address);
        // The row carries its stored id from here on, through removals and additions around it,
        // until OnSaveEmails hands it back. Rows added by the user carry -1.
        m_emails->SetItemData(item, (*items)[i].id);
    }
    return !items->empty();
}

// The callers say what they want, and EmailButtonsOnList decides from the read flag and the row
// count what is shown. To leave a button as it is, a caller passes its present IsEnabled state.
void CEproofAdminPanel::ShowEmailButtons(EmailButtons wanted)
{
    const EmailButtons shown = EmailButtonsOnList(m_emailsRead, m_emails->GetItemCount(), wanted);
    m_save->Enable(shown.save);
    m_add->Enable(shown.add);
    m_remove->Enable(shown.remove);
}

// Turns the three read flags round into what is missing. Roles are not among them: they are read
// when a contact is checked, and OnContactChecked reports them itself.
UnreadParts CEproofAdminPanel::Unread() const
{
    UnreadParts unread;
    unread.contacts = !m_contactsRead;
    unread.approval = !m_approvalKnown;
    unread.addresses = !m_emailsRead;
    return unread;
}

// The ids in list order, with -1 for each address not stored yet; OnRemoveEmail compares them with
// m_shownEmailIds.
std::vector<long> CEproofAdminPanel::ListedEmailIds() const
{
    std::vector<long> ids;
    for (long i = 0; i < m_emails->GetItemCount(); ++i)
        ids.push_back(static_cast<long>(m_emails->GetItemData(i)));
    return ids;
}

std::vector<wxString> CEproofAdminPanel::CheckedContactIds() const
{
    std::vector<wxString> ids;
    // Goes from entry to row through m_entryRows, because the entry number alone may point to
    // another contact. The second bound keeps the lookup inside m_entryRows.
    for (unsigned i = 0; i < m_contacts->GetCount() && i < m_entryRows.size(); ++i)
        if (m_contacts->IsChecked(i))
            ids.push_back(m_rows[m_entryRows[i]].contactPersonId);
    return ids;
}

bool CEproofAdminPanel::AnyRoleUndetermined() const
{
    return m_approveProof->Get3StateValue() == wxCHK_UNDETERMINED ||
           m_readOnly->Get3StateValue() == wxCHK_UNDETERMINED;
}

// Shows the roles of all checked contacts together and keeps them as the baseline OnApply compares
// with. With nothing checked it changes nothing, so OnContactChecked empties the boxes itself.
void CEproofAdminPanel::ShowCheckedContactRoles()
{
    const std::vector<wxString> ids = CheckedContactIds();
    if (ids.empty())
        return;
    m_shownApprove = CheckedContactRole(ids, kApproveProofRole);
    // Roles not read for one box are not asked again for the other: the
    // failure is told once, and neither box can be applied.
    m_shownReadOnly = m_shownApprove == RoleBox::Unread ? RoleBox::Unread : CheckedContactRole(ids, kReadOnlyRole);
    SetRoleBox(m_approveProof, m_shownApprove);
    SetRoleBox(m_readOnly, m_shownReadOnly);
}

// ---- Handlers --------------------------------------------------------------------------

void CEproofAdminPanel::OnLookupCustomer()
{
    wxString name;
    int32_t picked = m_customerId;
    {
        // The inner block destroys the picker before the first read starts. Cancel or an empty
        // name leaves the page and m_customerId untouched.
        CCustSearchDlg picker(this, false);
        if (picker.SetSearch(m_customerName->GetValue(), &name, &picked, nullptr) != wxID_OK || name.empty())
            return;
    }
    // One piece of work: a service that fails gets one box for all its reads.
    const CWebserviceErrorScope oneReport;
    // Two customers may share a name: the id tells another customer, whose
    // contacts and approval replace the ones shown.
    const bool another = name != m_customerName->GetValue() || picked != m_customerId;
    m_customerId = picked;
    if (another)
    {
        m_customerName->ChangeValue(name);
        ClearContactDetails();
        LoadContacts();
        LoadSalesRepApproval();
    }
    else
    {
        // The same customer: what could not be read for it is read again.
        if (!m_contactsRead)
        {
            ClearContactDetails();
            LoadContacts();
        }
        if (!m_approvalKnown)
            LoadSalesRepApproval();
    }
    // Addresses are read on every lookup, for the same customer too, so unsaved changes to the
    // list are replaced by what is stored.
    LoadProofEmails();
    TellReadsCancelled(Unread());
}

// Reads again for the customer already chosen. The contacts are cleared before the name is tested,
// so an emptied name also empties the list. An approval that is known is not read again, which
// keeps a choice the user picked but has not applied.
void CEproofAdminPanel::OnShowContacts()
{
    const CWebserviceErrorScope oneReport;
    ClearContactDetails();
    if (m_customerName->GetValue().empty())
        return;
    LoadContacts();
    // An approval that could not be read is read again with the rest.
    if (!m_approvalKnown)
        LoadSalesRepApproval();
    LoadProofEmails();
    TellReadsCancelled(Unread());
}

void CEproofAdminPanel::OnContactSelected()
{
    const int entry = m_contacts->GetSelection();
    // No selection, or an entry without a row, leaves the details as they are.
    if (entry == wxNOT_FOUND || static_cast<size_t>(entry) >= m_entryRows.size())
        return;
    const CContactDetailsRow& row = m_rows[m_entryRows[static_cast<size_t>(entry)]];
    const wxString texts[] = {row.fullName,           row.primaryTelephone, row.primaryExtension, row.secondaryTelephone,
                              row.secondaryExtension, row.faxNumber,        row.cellPhone,        row.sex};
    // SetLabelText shows an ampersand in a name as a character, where SetLabel would take it for a
    // shortcut mark.
    for (int i = 0; i < 8; ++i)
        m_values[i + 1]->SetLabelText(texts[i]);
}

// Runs after each tick or untick. The roles are read first, because the state of Apply depends on
// whether a box came out grey.
void CEproofAdminPanel::OnContactChecked()
{
    const CWebserviceErrorScope oneReport;
    if (m_contacts->IsEmpty())
        return;
    ShowCheckedContactRoles();
    UnreadParts roles;
    roles.roles = m_shownApprove == RoleBox::Unread;
    TellReadsCancelled(roles);
    if (!CheckedContactIds().empty())
    {
        // Only switches Apply off. With both boxes determined it stays as it was, since nothing
        // has been changed until a role is clicked.
        if (AnyRoleUndetermined())
            m_apply->Disable();
        m_resetPassword->Enable();
    }
    else
    {
        m_apply->Disable();
        m_resetPassword->Disable();
        m_approveProof->Set3StateValue(wxCHK_UNCHECKED);
        m_readOnly->Set3StateValue(wxCHK_UNCHECKED);
    }
    // Comes last on purpose: the approval belongs to the customer and not to the checked contacts,
    // so a choice still to be stored overrides the disabling above. With 2 stored and "Allow" (1)
    // selected, Apply is enabled even when no contact is checked.
    if (m_approvalKnown && m_salesRep->GetSelection() != m_storedApproval)
        m_apply->Enable();
}

void CEproofAdminPanel::OnRoleClicked()
{
    if (m_contacts->IsEmpty())
        return;
    // Roles can be applied only to checked contacts and only when both boxes have a definite
    // value.
    m_apply->Enable(!CheckedContactIds().empty() && !AnyRoleUndetermined());
}

void CEproofAdminPanel::OnSalesRepChoice()
{
    // The id is 0 until a customer is looked up, while m_approvalKnown starts out true, so the id
    // test is what keeps Apply off on a fresh page.
    if (m_customerId > 0 && m_approvalKnown)
    {
        m_approvalPicked = true;
        m_apply->Enable();
    }
}

// Stores the approval first and then the roles. The two are independent: a failure of the first
// does not stop the second, and either failure leaves Apply enabled.
void CEproofAdminPanel::OnApply()
{
    const CWebserviceErrorScope oneReport;
    const int choice = m_salesRep->GetSelection();
    // What was not stored stays to be applied again: Apply stays enabled.
    bool done = true;
    if (m_approvalKnown && (m_approvalPicked || choice != m_storedApproval))
    {
        // Stays -1 unless the call reports a value found in the store. A failure with -1 changes
        // neither the baseline nor the pick, so the next Apply tries the same choice again.
        int32_t storedNow = -1;
        done = ApplySalesRepApproval(m_customerId, m_storedApproval, choice, &storedNow);
        if (done)
        {
            m_storedApproval = choice;
            m_approvalPicked = false;
        }
        else if (storedNow >= 0)
        {
            // Another workstation's choice, as stored: the page shows it, and
            // the user's choice is to be made again from it.
            m_storedApproval = storedNow;
            m_approvalPicked = false;
            if (storedNow < 3)
                m_salesRep->SetSelection(storedNow);
        }
    }
    // One grey box holds back both roles, because a grey box has no value to write. This does not
    // count as a failure.
    if (!AnyRoleUndetermined())
    {
        const bool approve = m_approveProof->Get3StateValue() == wxCHK_CHECKED;
        const bool readOnly = m_readOnly->Get3StateValue() == wxCHK_CHECKED;
        // Only the boxes the user changed are written. Then the page shows
        // what is stored: another workstation may have changed a role since
        // it was shown, and the user hears so.
        const std::vector<wxString> checked = CheckedContactIds();
        if (ApplyContactRoles(checked, approve, readOnly, m_shownApprove, m_shownReadOnly))
        {
            if (!checked.empty())
            {
                // Overwrites the boxes and the baseline with what is stored. The user's values
                // were copied into approve and readOnly beforehand, so the comparison below still
                // has them.
                ShowCheckedContactRoles();
                if (RolesChangedElsewhere(approve, readOnly, m_shownApprove, m_shownReadOnly))
                    TellRolesChangedElsewhere();
            }
        }
        else
            done = false;
    }
    m_apply->Enable(!done);
}

void CEproofAdminPanel::OnResetPassword()
{
    // The prompt comes before the contacts are collected, and an empty password ends the handler
    // without a write.
    const wxString password = g_passwordPrompt ? g_passwordPrompt(this) : CResetPasswordDlg(this).GetPassword();
    if (password.empty())
        return;
    ResetContactPasswords(CheckedContactIds(), password);
}

// Save keeps its state, since typing alone changes nothing in the list. Adding and removing empty
// the field with ChangeValue, which sends no text event and so does not lead here.
void CEproofAdminPanel::OnEmailTextChanged()
{
    ShowEmailButtons({m_save->IsEnabled(), true, true});
}

void CEproofAdminPanel::OnEmailItemSelected()
{
    if (m_emails->GetItemCount() > 0)
        ShowEmailButtons({m_save->IsEnabled(), true, true});
}

void CEproofAdminPanel::OnAddEmail()
{
    if (!m_emailsRead)
        return;
    const wxString address = m_email->GetValue();
    if (!AcceptProofEmail(address))
        return;
    // An address already in the list is not added twice. The comparison is exact, letter case
    // included, and the field keeps its text.
    for (long i = 0; i < m_emails->GetItemCount(); ++i)
        if (m_emails->GetItemText(i) == address)
            return;
    const long item = m_emails->InsertItem(0, address);
    // Marks the row as not stored yet. It is not entered in m_shownEmailIds, which holds only what
    // was read, and nothing is written before Save.
    m_emails->SetItemData(item, -1);
    m_email->ChangeValue(wxEmptyString);
    ShowEmailButtons({true, m_add->IsEnabled(), m_remove->IsEnabled()});
}

void CEproofAdminPanel::OnRemoveEmail()
{
    if (!m_emailsRead)
        return;
    // Gives -1 when no row is selected; then only the field is emptied and the buttons are set
    // again.
    const long selected = m_emails->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (selected != -1)
        m_emails->DeleteItem(selected);
    m_email->ChangeValue(wxEmptyString);
    // The list against the rows it was read with says whether a save would
    // change anything: a save removes only rows the page showed.
    ShowEmailButtons({EmailListChanged(m_shownEmailIds, ListedEmailIds()), m_add->IsEnabled(), m_remove->IsEnabled()});
}

void CEproofAdminPanel::OnSaveEmails()
{
    const CWebserviceErrorScope oneReport;
    if (!m_emailsRead)
        return;
    std::vector<ProofEmail> items;
    for (long i = 0; i < m_emails->GetItemCount(); ++i)
        items.push_back({static_cast<long>(m_emails->GetItemData(i)), m_emails->GetItemText(i)});
    // Taken before the save, so that EmailButtonsAfterSave has the state the user saw to work
    // from.
    const EmailButtons before{m_save->IsEnabled(), m_add->IsEnabled(), m_remove->IsEnabled()};
    const SaveEmailsResult result = SaveProofEmails(m_customerId, m_shownEmailIds, items);
    // The list shows what is stored now, with the ids of the new rows, so a
    // second save does not store them again.
    if (result == SaveEmailsResult::Saved || result == SaveEmailsResult::NothingNew)
        FillProofEmails();
    ShowEmailButtons(EmailButtonsAfterSave(result, before));
    UnreadParts addresses;
    // The read after a save can fail as well. The list is then empty and locked, and this reports
    // it as addresses not read.
    addresses.addresses = !m_emailsRead;
    TellReadsCancelled(addresses);
}
