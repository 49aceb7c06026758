#pragma once
/// The "EProof Admin" page of the preferences: a customer's contacts with
/// their proof roles, the sales rep's approval, new passwords for contacts
/// and the customer's proof e-mail addresses. Every change is written at
/// once by the page's own buttons. One page per preferences dialog.
#include "Common/Base/CSingleton.h"
#include "Common/Db/CContactDetailsRow.h"
#include "src/prefs/EproofAdmin.h"

#include <wx/scrolwin.h>
#include <wx/textctrl.h>

#include <functional>
#include <vector>

class wxBitmapButton;
class wxButton;
class wxCheckBox;
class wxCheckListBox;
class wxListCtrl;
class wxRadioBox;
class wxStaticText;

/// A text field that keeps the caret keys to itself: Backspace empties it.
class CTextControl : public wxTextCtrl
{
public:
    CTextControl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos, const wxSize& size,
                 long style);

private:
    void OnKeyDown(wxKeyEvent& event);
    wxDECLARE_EVENT_TABLE();
};

class CEproofAdminPanel : public wxScrolledWindow, public CSingleton
{
public:
    /// The page, made under `notebook` on the first call; null when it could not be made.
    static CEproofAdminPanel* Instance(wxWindow* notebook);
    static CEproofAdminPanel* Get();
    /// Deletes the page (taking it out of its notebook first).
    static void Release();

    /// The new password, empty after Cancel or two different entries.
    using PasswordPrompt = std::function<wxString(wxWindow* parent)>;
    static void SetPasswordPrompt(PasswordPrompt prompt);

    // The page's handlers, public so that a test can drive them as clicks do.
    void OnLookupCustomer();
    void OnShowContacts();
    void OnContactSelected();
    void OnContactChecked();
    void OnRoleClicked();
    void OnSalesRepChoice();
    void OnApply();
    void OnResetPassword();
    void OnEmailTextChanged();
    void OnEmailItemSelected();
    void OnAddEmail();
    void OnRemoveEmail();
    void OnSaveEmails();

    int32_t GetCustomerId() const { return m_customerId; }
    wxCheckListBox* GetContactList() const { return m_contacts; }
    wxCheckBox* GetApproveProofBox() const { return m_approveProof; }
    wxCheckBox* GetReadOnlyBox() const { return m_readOnly; }
    wxRadioBox* GetSalesRepRole() const { return m_salesRep; }
    wxButton* GetApplyButton() const { return m_apply; }
    wxButton* GetResetPasswordButton() const { return m_resetPassword; }
    wxButton* GetSaveButton() const { return m_save; }
    wxBitmapButton* GetAddButton() const { return m_add; }
    wxBitmapButton* GetRemoveButton() const { return m_remove; }
    wxTextCtrl* GetEmailField() const { return m_email; }
    wxListCtrl* GetEmailList() const { return m_emails; }
    wxString GetDetailText(int line) const;

private:
    explicit CEproofAdminPanel(wxWindow* parent);
    ~CEproofAdminPanel() override;

    void ClearContactDetails();
    void LoadContacts();
    void LoadSalesRepApproval();
    void LoadProofEmails();
    /// Reads the list back; true when it holds addresses.
    bool FillProofEmails();
    void ShowCheckedContactRoles();
    std::vector<wxString> CheckedContactIds() const;
    bool AnyRoleUndetermined() const;
    /// Save, add and remove as `wanted`, as far as the list allows.
    void ShowEmailButtons(EproofAdmin::EmailButtons wanted);
    std::vector<long> ListedEmailIds() const;
    /// The parts the page could not read for its customer.
    EproofAdmin::UnreadParts Unread() const;

    int32_t m_customerId = 0;
    std::vector<CContactDetailsRow> m_rows;
    /// The contacts were read for this customer.
    bool m_contactsRead = false;
    /// The e-mail list was read for this customer: only then is it edited
    /// and saved.
    bool m_emailsRead = false;
    /// The row each entry of the contacts list was made from.
    std::vector<size_t> m_entryRows;
    int32_t m_storedApproval = 2;
    /// The stored choice was read for this customer: only then is it
    /// offered and applied.
    bool m_approvalKnown = true;
    /// The user picked a choice since it was read: Apply stores it even when
    /// it is the one read (another workstation may have changed it since).
    bool m_approvalPicked = false;
    wxStaticText* m_values[9] = {};
    CTextControl* m_customerName = nullptr;
    wxCheckListBox* m_contacts = nullptr;
    wxCheckBox* m_readOnly = nullptr;
    wxCheckBox* m_approveProof = nullptr;
    wxButton* m_apply = nullptr;
    wxButton* m_resetPassword = nullptr;
    wxRadioBox* m_salesRep = nullptr;
    wxTextCtrl* m_email = nullptr;
    wxBitmapButton* m_add = nullptr;
    wxBitmapButton* m_remove = nullptr;
    wxListCtrl* m_emails = nullptr;
    /// The role boxes as read for the checked contacts: Apply writes only
    /// the boxes the user changed.
    EproofAdmin::RoleBox m_shownApprove = EproofAdmin::RoleBox::Undetermined;
    EproofAdmin::RoleBox m_shownReadOnly = EproofAdmin::RoleBox::Undetermined;
    /// The stored addresses' ids the list was filled with: a save removes
    /// only those the user took out.
    std::vector<long> m_shownEmailIds;
    wxButton* m_save = nullptr;
};
