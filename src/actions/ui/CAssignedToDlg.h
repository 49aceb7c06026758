#pragma once
/// The assigned-to dialog: picks the user the selected ads are assigned to
/// and applies the choice itself.
#include <wx/dialog.h>

class CAssignedToDlg : public wxDialog
{
public:
    CAssignedToDlg(wxWindow* parent, const wxString& prodGroupIdText);
    /// Runs the dialog with `currentAssignedToName` chosen and applies the choice.
    void SetupForSelection(const wxString& currentAssignedToName, bool internet);
};
