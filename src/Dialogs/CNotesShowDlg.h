#pragma once
/// Edits one category of a customer's account notes for the customer-notes
/// dialog, which reads the saved text back from LastSavedNotesCategory and
/// LastSavedNotesText afterwards. The rules are in
/// src/dialogmodels/NotesAndOrderTexts.
#include "src/Dialogs/MultilineLimit.h"
#include "src/dialogmodels/NotesAndOrderTexts.h"

#include <wx/dialog.h>

class wxButton;
class wxStaticBox;
class wxTextCtrl;

class CNotesShowDlg : public wxDialog
{
public:
    explicit CNotesShowDlg(wxWindow* parent);

    /// Runs the editor for `categoryName` with its current `notesText`.
    int Run(const wxString& notesText, const wxString& categoryName);

    /// How the notes are written (tests answer without a service).
    void SetWriter(AccountNotesWriter writer) { m_writer = std::move(writer); }

    wxTextCtrl* GetText() const { return m_text; }
    wxButton* GetSaveButton() const { return m_save; }
    wxStaticBox* GetBox() const { return m_box; }
    bool IsSaved() const { return m_saved != 0; }

    void OnTextChanged(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

private:
    wxTextCtrl* m_text = nullptr;
    wxStaticBox* m_box = nullptr;
    wxButton* m_save = nullptr;
    int m_saved = 0;
    wxString m_openingText;
    AccountNotesWriter m_writer;
    CMultilineLimit m_limit;

    wxDECLARE_EVENT_TABLE();
};
