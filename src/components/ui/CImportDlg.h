#pragma once
/// The component import dialog.
#include "Common/Db/CAssociatedAdInfo.h"
#include "src/layoutapps/PluginRequests.h"

#include <wx/dialog.h>

#include <vector>

class CImportDlg : public wxDialog
{
public:
    CImportDlg(wxWindow* parent, std::vector<wxEvtHandler*> listeners, int kind, long style);

    void LoadAdContext(const CImportRequest& request);
    /// 5100 imported, 5 checksum known in the group (the id text names it),
    /// 0 known outside the group and reused, other values cancelled.
    int LoadFile(const wxString& path, wxString& componentIdText, wxString& fileServerPath, long userId,
                 std::vector<CAssociatedAdInfo>& adContexts, int zero);
};
