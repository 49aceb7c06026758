#include "src/actions/ui/CAssignedToDlg.h"

// Stands in until the assigned-to dialog lands: nothing is shown or changed.
CAssignedToDlg::CAssignedToDlg(wxWindow* parent, const wxString&) : wxDialog(parent, wxID_ANY, wxString()) {}

void CAssignedToDlg::SetupForSelection(const wxString&, bool) {}
