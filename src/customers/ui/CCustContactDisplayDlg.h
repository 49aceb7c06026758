#pragma once
/// "Customer Contact Record": one contact person of the current customer, or
/// a blank record for a new one, with its roles and notes; saved, deleted or
/// given a password from here. A thin window over CContactRecordModel and
/// CContactNotesPanel.
#include "src/customers/ContactNotes.h"
#include "src/customers/ContactRecord.h"
#include "src/Dialogs/MultilineLimit.h"

#include <wx/dialog.h>

class wxButton;
class wxCheckBox;
class wxComboBox;
class wxTextCtrl;

class CCustContactDisplayDlg : public wxDialog
{
public:
    explicit CCustContactDisplayDlg(wxWindow* parent);

    /// Shows entry `index` of CustomerContacts, or a new contact for -1;
    /// returns the modal result.
    int ShowContact(int index);
    /// Reads the notes of the contact shown again.
    void LoadNotes();

    CContactRecordModel& Model() { return m_model; }
    /// The fields as the save reads them.
    CContactRecordFields Fields() const;

    wxTextCtrl* GetField(int which) const { return m_fields[which]; }
    wxTextCtrl* GetNotesText() const { return m_notesText; }
    wxComboBox* GetSexChoice() const { return m_sex; }
    wxComboBox* GetBusinessArea() const { return m_businessArea; }
    wxCheckBox* GetPrimary() const { return m_primary; }
    wxCheckBox* GetRoleBox(int role) const { return m_roles[role]; }
    wxButton* GetSaveButton() const { return m_save; }
    wxButton* GetDeleteButton() const { return m_delete; }
    wxButton* GetPasswordButton() const { return m_password; }
    wxButton* GetNoteButton(int id) const;
    wxTextCtrl* GetCompanyName() const { return m_company; }
    wxTextCtrl* GetAccountNumber() const { return m_accountNumber; }

    /// The text fields, in the order of the record.
    enum Field
    {
        kFirstName,
        kMiddleInitial,
        kLastName,
        kTitle,
        kPhone,
        kExtension,
        kCellPhone,
        kEmail,
        kFieldCount
    };

    void OnDeleteContact(wxCommandEvent& event);
    void OnSetPassword(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnDeleteNote(wxCommandEvent& event);
    void OnNewNote(wxCommandEvent& event);
    void OnOlderNote(wxCommandEvent& event);
    void OnNewerNote(wxCommandEvent& event);
    void OnPhoneChanged(wxCommandEvent& event);
    void OnNotesChanged(wxCommandEvent& event);
    void OnSmsReminder(wxCommandEvent& event);
    void OnEmailReminder(wxCommandEvent& event);
    void OnAnyCheckBox(wxCommandEvent& event);
    void OnAnyText(wxCommandEvent& event);

private:
    void ApplyNotesState();
    void ReminderClicked(int role, wxTextCtrl* field);
    /// The sex and business area lists showing what `fields` hold.
    void ShowChoices(const CContactRecordFields& fields);

    CContactRecordModel m_model;
    CContactNotesPanel m_notes;
    CMultilineLimit m_notesLimit;
    wxTextCtrl* m_company = nullptr;
    wxTextCtrl* m_accountNumber = nullptr;
    wxTextCtrl* m_fields[kFieldCount] = {};
    wxComboBox* m_sex = nullptr;
    wxComboBox* m_businessArea = nullptr;
    CStoredChoice m_sexChoices;
    CStoredChoice m_areaChoices;
    wxTextCtrl* m_notesText = nullptr;
    wxButton* m_newNote = nullptr;
    wxButton* m_deleteNote = nullptr;
    wxButton* m_newer = nullptr;
    wxButton* m_older = nullptr;
    wxCheckBox* m_primary = nullptr;
    wxCheckBox* m_roles[kRoleCount] = {};
    wxButton* m_password = nullptr;
    wxButton* m_delete = nullptr;
    wxButton* m_save = nullptr;

    wxDECLARE_EVENT_TABLE();
};
