#pragma once
/// The "Proofing" page of the detail notebook: the e-proof deliveries of the
/// selected ad's order. A thin window over CEProofModel, which also answers
/// the delivery lines and proof addresses other commands ask for.
#include "src/lists/DetailColumns.h"
#include "src/lists/ui/DetailPage.h"
#include "src/panes/EProofModel.h"

#include <wx/panel.h>

#include <memory>

class wxStaticText;
class CKvListCtrl;
class wxGridSizeEvent;

class CEProofInfoPane : public wxPanel, public IDetailPage, public IDetailColumnMover
{
public:
    static CEProofInfoPane* Instance(wxWindow* parent);
    static CEProofInfoPane* Get();
    /// Stores the column layout in the preferences.
    ~CEProofInfoPane() override;

    // IDetailPage
    wxWindow* GetWindow() override { return this; }
    void LoadAd(const AdReference& ad) override;

    void ClearRows();
    void MoveColumn(int from, int to) override;
    /// The ad's deliveries as lines for the open-ad request; loads them first
    /// unless the Proofing page is on show and read them. False when they
    /// could not be read (the user has seen why).
    bool GetDeliveryLines(const AdReference& ad, bool pageShown, std::vector<std::string>& lines);
    /// False when the proof addresses could not be read.
    bool GetProofEmailList(long customerId, std::vector<std::string>& lines);
    /// Loads the ad's deliveries, then gives their e-mails and address ids;
    /// false when they could not be read.
    bool GetProofAddressLists(const AdReference& ad, std::vector<wxString>& emails,
                              std::vector<wxString>& addressIds);
    /// False when the addresses could not be read.
    bool GetProofEmailAddresses(long customerId, std::vector<wxString>& a, std::vector<wxString>& b,
                                bool allContacts);

    CEProofModel& Model() { return *m_model; }
    CKvListCtrl* List() const { return m_list; }

private:
    explicit CEProofInfoPane(wxWindow* parent);
    void OnColumnEndDrag(wxGridSizeEvent& event);
    void OnMoveColumnCommand(wxCommandEvent& event);

    CKvListCtrl* m_list = nullptr;
    std::unique_ptr<CEProofModel> m_model;
    wxStaticText* m_notRead = nullptr;
    // The layout as made from the stored text: written back only when it
    // differs, so a layout the user never changed keeps its stored text.
    wxString m_layoutAsMade;
};
