#pragma once
/// The modal picker in which the component dialogs find print ads,
/// preprints and internet campaign units by ad number, customer, customer
/// number or sales representative. The rules (statements, completion of the
/// typed number, order, cells, colours) are in src/dialogmodels/AdNumLookup.
#include "src/dialogmodels/AdNumLookup.h"

#include <wx/dialog.h>

#include <functional>
#include <vector>

class CKvListCtrl;
class wxBitmapButton;
class wxButton;
class wxComboBox;
class wxGridEvent;
class wxTextCtrl;

class CAdNumLookupDlg : public wxDialog
{
public:
    /// `oracle`: the dialect of the statements; `multiple`: several rows may
    /// be chosen.
    CAdNumLookupDlg(wxWindow* parent, bool oracle, bool multiple, long style);

    /// Searches for the first item's ad number (none: the user types one),
    /// runs the dialog and hands the chosen rows back in `items` (at least
    /// one item in). Returns wxID_OK when rows were chosen, else -1.
    int Search(std::vector<CAdNumLookupItem>& items);

    /// How the statements run (tests answer them without a service).
    using StatementRunner = std::function<std::vector<CAdLookupRow>(const CAdLookupStatements&)>;
    void SetStatementRunner(StatementRunner runner) { m_runner = std::move(runner); }

    wxComboBox* GetFieldChoice() const { return m_field; }
    wxTextCtrl* GetSearchText() const { return m_text; }
    CKvListCtrl* GetList() const { return m_list; }
    const std::vector<CAdNumLookupItem>& GetResults() const { return m_results; }

    void OnSearch(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnClear(wxCommandEvent& event);
    /// Header click on list column `col`.
    void OnColumnClick(int col);
    /// A row activated: by double-click, or by Enter when `enterKey`.
    void OnItemActivated(bool enterKey);
    void MoveColumn(int from, int to);
    void FillList();

private:
    void CreateControls();
    void SetupColumns();
    void RunSearch(const CAdLookupStatements& statements);
    CAdLookupListData& Data();

    void OnCancel(wxCommandEvent& event);
    void OnHeaderClick(wxGridEvent& event);
    void OnCellDoubleClick(wxGridEvent& event);
    void OnColumnMoved(wxCommandEvent& event);

    wxComboBox* m_field = nullptr;
    wxTextCtrl* m_text = nullptr;
    wxBitmapButton* m_searchButton = nullptr;
    CKvListCtrl* m_list = nullptr;
    wxButton* m_ok = nullptr;
    wxButton* m_cancel = nullptr;
    wxButton* m_clear = nullptr;
    std::vector<CAdNumLookupItem> m_results;
    bool m_oracle;
    StatementRunner m_runner;

    wxDECLARE_EVENT_TABLE();
};
