#pragma once
/// Asks for the name and folder of a search to save. The folders offered
/// and the names accepted are the rules of src/search/SaveSearchModel.h.
#include <wx/dialog.h>

class wxChoice;
class wxTextCtrl;

class CSaveSearchDlg : public wxDialog
{
public:
    explicit CSaveSearchDlg(wxWindow* parent);

    /// Offers "User Searches" and, when different, the proposed folder.
    void FillFolders(const wxString& proposedFolder);
    /// Shows the dialog until it is cancelled or a valid name is given. On
    /// OK both texts are set; a cancel empties `name` and leaves `folder`.
    void AskName(wxString& folder, wxString& name);

    wxTextCtrl* GetNameBox() const { return m_name; }
    wxChoice* GetFolderChoice() const { return m_folders; }

private:
    void OnOk(wxCommandEvent& event);

    wxTextCtrl* m_name = nullptr;
    wxChoice* m_folders = nullptr;

    wxDECLARE_EVENT_TABLE();
};
