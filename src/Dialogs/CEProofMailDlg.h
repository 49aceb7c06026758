#pragma once
/// The "Mail" dialog: sends one ad's proof by mail (e-proof, to the sales
/// rep, to the customer) or queues a camera-ready mail. The addresses are
/// collected on the To, Cc and Bcc pages; the rules and the requests are in
/// src/dialogmodels/EProofMail.
#include "src/Dialogs/MultilineLimit.h"
#include "src/dialogmodels/EProofMail.h"

#include <wx/dialog.h>

class wxBitmapButton;
class wxButton;
class wxListBox;
class wxNotebook;
class wxStaticText;
class wxTextCtrl;

class CEProofMailDlg : public wxDialog
{
public:
    /// `appKind`: who asked for the mail (0 QuarkXPress, 1 InDesign, 2 this
    /// program); the layout applications come to the front afterwards.
    CEProofMailDlg(wxWindow* parent, long style, int appKind);
    ~CEProofMailDlg() override;

    /// Runs the dialog. `toList` and `bccList` hold addresses separated by
    /// ";" or ","; `toList` fills the To page, `bccList` names the
    /// customer's contact addresses, which the e-proof kind leaves out of its
    /// To list (the dialog names those under the list). `cameraReady` non-zero queues a camera-ready mail; `last`
    /// non-zero marks an internet ad. Returns 0 when the mail was sent (or,
    /// camera-ready, queued), -1 when cancelled, and the failure code
    /// (negative) after "Send mail operation failed.".
    int Run(const wxString& adNumber, int preprint, const wxString& toList, bool toCustomer, bool toSalesRep,
            int sides, const wxString& accountNumber, const wxString& bccList, int cameraReady, int last);

    /// The page controls, To, Cc, Bcc in that order (for tests).
    wxTextCtrl* GetEntry(int page) const { return m_pages[page].entry; }
    wxBitmapButton* GetAddButton(int page) const { return m_pages[page].add; }
    wxBitmapButton* GetRemoveButton(int page) const { return m_pages[page].remove; }
    wxListBox* GetList(int page) const { return m_pages[page].list; }
    wxNotebook* GetNotebook() const { return m_notebook; }
    wxTextCtrl* GetComment() const { return m_comment; }
    wxStaticText* GetCounter() const { return m_counter; }
    /// The line naming the To addresses reached through the customer.
    wxStaticText* GetThroughCustomer() const { return m_throughCustomer; }
    wxButton* GetSendButton() const { return m_send; }
    CEProofMailRequest& Request() { return m_request; }

    void OnAddTo(wxCommandEvent& event);
    void OnAddCc(wxCommandEvent& event);
    void OnAddBcc(wxCommandEvent& event);
    void OnRemoveTo(wxCommandEvent& event);
    void OnRemoveCc(wxCommandEvent& event);
    void OnRemoveBcc(wxCommandEvent& event);
    void OnToText(wxCommandEvent& event);
    void OnCcText(wxCommandEvent& event);
    void OnBccText(wxCommandEvent& event);
    void OnToSelected(wxCommandEvent& event);
    void OnCcSelected(wxCommandEvent& event);
    void OnBccSelected(wxCommandEvent& event);
    void OnSend(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnCommentText(wxCommandEvent& event);

    /// The entries of the three lists, each in list order.
    void CollectAddresses(std::vector<wxString>& to, std::vector<wxString>& cc, std::vector<wxString>& bcc) const;

private:
    struct CAddressPage
    {
        wxTextCtrl* entry = nullptr;
        wxBitmapButton* add = nullptr;
        wxBitmapButton* remove = nullptr;
        wxListBox* list = nullptr;
    };

    void CreateControls();
    wxWindow* CreatePage(int page, int entryHeight);
    void AddAddress(int page);
    /// The address rule; tells the user when the address breaks it.
    static bool IsValidMailId(const wxString& address);
    void RemoveAddress(int page);
    void EntryChanged(int page);
    void AddressSelected(int page);
    /// Names the To addresses the mail reaches through the customer.
    void ShowThroughCustomer();

    CAddressPage m_pages[3];
    wxNotebook* m_notebook = nullptr;
    wxTextCtrl* m_comment = nullptr;
    wxStaticText* m_counter = nullptr;
    wxStaticText* m_throughCustomer = nullptr;
    wxButton* m_send = nullptr;
    CEProofMailRequest m_request;
    CMultilineLimit m_limit;
    int m_appKind = 2;

    wxDECLARE_EVENT_TABLE();
};
