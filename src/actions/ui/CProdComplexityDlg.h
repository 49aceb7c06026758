#pragma once
/// Sets or removes the production complexity of the selected print ads and
/// preprints, or of the selected internet ads, with a comment recorded in
/// their history. The writes are
/// ComplexityUpdates'; the caller hands in the selected rows and what shows
/// a new complexity in its list.
#include "src/actions/ComplexityUpdates.h"
#include "src/lists/AdReference.h"
#include "src/lists/AdRowChange.h"

#include <wx/dialog.h>

#include <functional>

class wxButton;
class wxChoice;
class wxStaticText;
class wxTextCtrl;

class CProdComplexityDlg : public wxDialog
{
public:
    enum
    {
        ID_COMMENT = 10002,
        ID_COMPLEXITY = 10003
    };

    explicit CProdComplexityDlg(wxWindow* parent);

    /// The selected print rows in list order, and what shows a row's ad's
    /// new complexity name in the list (controller row and "Complexity" cell).
    void SetPrintRows(std::vector<ComplexityRow> rows,
                      std::function<void(const ComplexityRow& ad, const wxString& name)> show);
    /// Presets the choice with `text` (the row's complexity when one row is
    /// selected), runs modally and tells whether it ended by OK.
    bool SetupForSelection(const wxString& text, bool internet);
    /// The same without the modal loop (tests drive the open dialog).
    void Prepare(const wxString& text, bool internet);

    /// The internet ads the dialog is for (the list's selection); call
    /// before SetupForSelection(…, true).
    void SetInternetAds(std::vector<AdReference> ads) { m_internetAds = std::move(ads); }
    /// The internet mode's OK work: the internet ads' campaign units get the
    /// chosen complexity, recorded with the comment.
    void ApplyInternetComplexity();
    /// What the stored complexity changed of the internet ads' rows.
    const CAdRowChanges& RowChanges() const { return m_rowChanges; }

private:
    void OnOK(wxCommandEvent& event);
    void OnComplexityChoice(wxCommandEvent& event);
    void OnCommentText(wxCommandEvent& event);

    wxChoice* m_choice = nullptr;
    wxTextCtrl* m_comment = nullptr;
    wxString m_startingText;
    wxButton* m_ok = nullptr;
    wxStaticText* m_adLabel = nullptr;
    wxStaticText* m_counter = nullptr;
    bool m_internet = false;

    std::vector<ComplexityRow> m_rows;
    std::vector<AdReference> m_internetAds;
    CAdRowChanges m_rowChanges;
    std::function<void(const ComplexityRow&, const wxString&)> m_show;

    wxDECLARE_EVENT_TABLE();
};
