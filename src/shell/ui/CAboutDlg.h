#pragma once
/// The about box: the program's image with the version text over it.
#include <wx/dialog.h>

class CAboutDlg : public wxDialog
{
public:
    explicit CAboutDlg(wxWindow* parent);
    /// Stores the text and runs the dialog; returns the modal result.
    int ShowWithText(const wxString& text);

private:
    void OnEraseBackground(wxEraseEvent& event);
    void OnPaint(wxPaintEvent& event);

    wxString m_text;

    wxDECLARE_EVENT_TABLE();
};
