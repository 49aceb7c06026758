#pragma once
/// Lets the user choose the folder of the main log. The caller hands in the
/// folder and the log level and gets them back, the folder changed by Save.
#include <wx/dialog.h>

#include <utility>

class wxBitmapButton;
class wxButton;
class wxTextCtrl;

class CLogPathDlg : public wxDialog
{
public:
    explicit CLogPathDlg(wxWindow* parent);

    /// `values`: first the log folder, second the log level. With Save the
    /// folder becomes the path field's text (unchecked); the level is never
    /// changed. Returns the modal result.
    int Run(std::pair<wxString, wxString>& values);

    wxTextCtrl* GetPathField() const { return m_path; }

private:
    void OnSave(wxCommandEvent& event);
    void OnCancelButton(wxCommandEvent& event);
    void OnChooseFolder(wxCommandEvent& event);

    wxButton* m_save = nullptr;
    wxButton* m_cancel = nullptr;
    wxBitmapButton* m_folderButton = nullptr;
    wxTextCtrl* m_path = nullptr;
    wxString m_folderAtEntry;

    wxDECLARE_EVENT_TABLE();
};
