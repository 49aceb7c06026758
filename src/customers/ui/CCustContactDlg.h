#pragma once
/// "Customer Contacts": the contact persons of one customer, and the door to
/// the contact record for viewing, editing or creating one. The opener holds
/// the customer lock around it.
#include <wx/dialog.h>

#include <functional>

class CKvListCtrl;
class wxButton;

class CCustContactDlg : public wxDialog
{
public:
    explicit CCustContactDlg(wxWindow* parent);

    /// Lists the contacts of the account (when the id is not empty) and
    /// shows the dialog modally.
    void SetAccount(const wxString& accountId);
    /// Lists the contacts again; a failed listing leaves the list empty.
    void LoadContacts(const wxString& accountId);

    /// How a contact record is opened (index into CustomerContacts, -1 for
    /// a new contact); tests replace the record dialog.
    using RecordOpener = std::function<void(wxWindow* parent, int index)>;
    void SetRecordOpener(RecordOpener opener) { m_openRecord = std::move(opener); }

    CKvListCtrl* GetList() const { return m_list; }
    wxButton* GetViewButton() const { return m_view; }
    wxButton* GetNewButton() const { return m_new; }

    void OnContactButton(wxCommandEvent& event);

private:
    void UpdateViewButton();

    CKvListCtrl* m_list = nullptr;
    wxButton* m_view = nullptr;
    wxButton* m_new = nullptr;
    wxString m_accountId;
    RecordOpener m_openRecord;

    wxDECLARE_EVENT_TABLE();
};
