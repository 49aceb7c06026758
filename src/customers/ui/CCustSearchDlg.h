#pragma once
/// "Customer Search": the customer picker. The user types part of a name
/// and/or account number, searches with "Go" or Enter and takes one row with
/// "&OK" or a double-click; the caller gets the row through its holders.
#include "src/customers/CustomerSearch.h"

#include <wx/dialog.h>

#include <cstdint>

class wxButton;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

class CCustSearchDlg : public wxDialog
{
public:
    /// `multiple`: the list allows several selected rows (only the first is returned).
    CCustSearchDlg(wxWindow* parent, bool multiple);

    /// Presets the name field (when not empty), keeps the holders (each may
    /// be null), searches at once when a field holds text and runs the dialog
    /// modally: 5100 when a row was taken, 5101 otherwise.
    int SetSearch(const wxString& customerName, wxString* name, int32_t* accountId, wxString* accountNumber);

    /// Searches with the fields' texts and refills the list; false when the
    /// search failed (the list is then empty as well).
    bool RunSearch();
    /// Writes the first selected row into the holders; false without one.
    bool TakeRow();
    void MoveColumn(int from, int to);

    wxTextCtrl* NameField() const { return m_name; }
    wxTextCtrl* AccountField() const { return m_account; }
    wxButton* GoButton() const { return m_go; }
    wxListCtrl* List() const { return m_list; }
    CCustSearchModel& Model() { return m_model; }

private:
    void FillList();
    void OnGo(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnEnter(wxCommandEvent& event);
    void OnTextChanged(wxCommandEvent& event);
    void OnActivated(wxListEvent& event);
    void OnMoveColumnCommand(wxCommandEvent& event);

    wxTextCtrl* m_name = nullptr;
    wxTextCtrl* m_account = nullptr;
    wxButton* m_go = nullptr;
    wxListCtrl* m_list = nullptr;
    CCustSearchModel m_model;
    wxString* m_nameHolder = nullptr;
    int32_t* m_idHolder = nullptr;
    wxString* m_numberHolder = nullptr;
};
