#pragma once
/// Picks one production method (from the production-method table) and a
/// comment for the selected ads. Writes nothing: the caller presets and
/// writes.
#include "src/actions/ChoiceDlgModel.h"
#include "src/actions/ui/CChoiceCommentDlg.h"

class CChangeProdMethodDlg : public CChoiceCommentDlg
{
public:
    explicit CChangeProdMethodDlg(wxWindow* parent);

    /// Selects the method named `methodName` (none when empty or unknown),
    /// shows `adNumber` and runs modally. True when it ended by OK: the name
    /// and `comment` then hold the user's choice; otherwise both stay.
    bool Run(wxString& methodName, const wxString& adNumber, wxString& comment);

private:
    void OnOK(wxCommandEvent& event);
    void OnProdMethodChoice(wxCommandEvent& event);

    CChoiceDlgModel<wxString> m_model{wxString()};

    wxDECLARE_EVENT_TABLE();
};
