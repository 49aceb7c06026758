#pragma once
/// "Notes": the five account notes production keeps about a customer,
/// saved together or one category at a time through the notes editor. The
/// opener holds the customer lock around it. A thin window over
/// CCustomerNotesModel.
#include "src/customers/CustomerNotes.h"
#include "src/Dialogs/MultilineLimit.h"

#include <wx/dialog.h>

#include <functional>

class wxButton;
class wxStaticText;
class wxTextCtrl;

class CCustomerNotesDlg : public wxDialog
{
public:
    explicit CCustomerNotesDlg(wxWindow* parent);

    /// Shows the customer's name and number, loads the notes of the current
    /// account and runs the dialog; returns the modal result.
    int SetAccount(const wxString& name, const wxString& number);

    /// How the notes are written (tests answer without a service).
    void SetWriter(AccountNotesWriter writer) { m_writer = std::move(writer); }
    /// How one category is edited: runs the editor on (text, caption).
    using CategoryEditor = std::function<void(wxWindow* parent, const wxString& text, const wxString& caption)>;
    void SetCategoryEditor(CategoryEditor editor) { m_editCategory = std::move(editor); }

    CCustomerNotesModel& Model() { return m_model; }
    wxTextCtrl* GetText(int category) const { return m_texts[category]; }
    wxButton* GetEditButton(int category) const { return m_edit[category]; }
    wxButton* GetSaveButton() const { return m_save; }
    wxButton* GetCloseButton() const { return m_close; }
    wxStaticText* GetNameLabel() const { return m_name; }
    wxStaticText* GetNumberLabel() const { return m_number; }

    void OnTextChanged(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnCloseButton(wxCommandEvent& event);
    void OnEditCategory(wxCommandEvent& event);

private:
    CCustomerNotesModel::Texts Texts() const;
    void Load();

    CCustomerNotesModel m_model;
    AccountNotesWriter m_writer;
    CategoryEditor m_editCategory;
    wxStaticText* m_name = nullptr;
    wxStaticText* m_number = nullptr;
    wxTextCtrl* m_texts[kAccountNoteCount] = {};
    CMultilineLimit m_limits[kAccountNoteCount];
    wxButton* m_edit[kAccountNoteCount] = {};
    wxButton* m_save = nullptr;
    wxButton* m_close = nullptr;

    wxDECLARE_EVENT_TABLE();
};
