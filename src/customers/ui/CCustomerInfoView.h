#pragma once
/// The "Customer Info" page of the detail notebook: the customers of the
/// selected ad's order in one list of five columns that the user sorts,
/// resizes and moves. A thin window over CCustomerInfoController.
#include "src/customers/CCustomerInfoController.h"
#include "src/lists/DetailColumns.h"
#include "src/lists/ui/DetailPage.h"

#include <wx/panel.h>

#include <memory>

class CKvListCtrl;
class wxGridSizeEvent;

class wxStaticText;
class CCustomerInfoView : public wxPanel, public IDetailPage, public IDetailColumnMover
{
public:
    /// The page, created on the first call as a child of `parent`.
    static CCustomerInfoView* Instance(wxWindow* parent);
    /// The page; null before it is made and after it is gone.
    static CCustomerInfoView* Get();
    /// Stores the column layout in the preferences.
    ~CCustomerInfoView() override;

    // IDetailPage
    wxWindow* GetWindow() override { return this; }
    void LoadAd(const AdReference& ad) override;

    void MoveColumn(int from, int to) override;
    void FillList() { m_controller->FillList(); }

    CCustomerInfoController& Controller() { return *m_controller; }
    CKvListCtrl* List() const { return m_list; }

private:
    explicit CCustomerInfoView(wxWindow* parent);
    void OnColumnEndDrag(wxGridSizeEvent& event);
    void OnMoveColumnCommand(wxCommandEvent& event);

    CKvListCtrl* m_list = nullptr;
    wxStaticText* m_notRead = nullptr;
    std::unique_ptr<CCustomerInfoController> m_controller;
    // The layout as made from the stored text: written back only when it
    // differs, so a layout the user never changed keeps its stored text.
    wxString m_layoutAsMade;
};
