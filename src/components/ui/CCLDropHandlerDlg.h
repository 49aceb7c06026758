#pragma once
/// The dialog shown for one component dropped on an ad.
#include <wx/dialog.h>

class CCLDropHandlerDlg : public wxDialog
{
public:
    explicit CCLDropHandlerDlg(wxWindow* parent);

    /// -1 refused, 0 OK (associated here), 1 Cancel, 2 Cancel All, 4 Associate All.
    int Init(const wxString& entry, long row, bool severalEntries, int& cameraReady);
};
