#include "src/customers/ui/CCustContactDisplayDlg.h"
#include "Common/DialogCommon/ControlNames.h"

#include "Common/Base/Prompt.h"
#include "Common/DialogCommon/MultiLineText.h"
#include "Common/DialogCommon/StoredText.h"
#include "Common/DialogCommon/ToolkitSizes.h"
#include "Common/Session/LoginState.h"
#include "src/Dialogs/CSetKVPasswordDlg.h"
#include "src/dialogmodels/DialogsState.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/font.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
enum
{
    ID_SAVE_CONTACT = 10701,
    ID_NEW_NOTE = 10702,
    ID_DELETE_NOTE = 10703,
    ID_OLDER_NOTE = 10704,
    ID_NEWER_NOTE = 10705,
    ID_SET_PASSWORD = 10706,
    ID_DELETE_CONTACT = 10707,
    ID_PRIMARY = 10721,
    ID_APPROVE = 10722,
    ID_READ = 10723,
    ID_EMAIL_REMINDER = 10724,
    ID_SMS_REMINDER = 10725,
    ID_CELL_PHONE = 10742,
    ID_PHONE = 10743,
    ID_EXTENSION = 10744,
    ID_NOTES_TEXT = 10745
};
}  // namespace

wxBEGIN_EVENT_TABLE(CCustContactDisplayDlg, wxDialog)
    EVT_BUTTON(ID_DELETE_CONTACT, CCustContactDisplayDlg::OnDeleteContact)
    EVT_BUTTON(ID_SET_PASSWORD, CCustContactDisplayDlg::OnSetPassword)
    EVT_BUTTON(ID_SAVE_CONTACT, CCustContactDisplayDlg::OnSave)
    EVT_BUTTON(ID_DELETE_NOTE, CCustContactDisplayDlg::OnDeleteNote)
    EVT_BUTTON(ID_NEW_NOTE, CCustContactDisplayDlg::OnNewNote)
    EVT_BUTTON(ID_OLDER_NOTE, CCustContactDisplayDlg::OnOlderNote)
    EVT_BUTTON(ID_NEWER_NOTE, CCustContactDisplayDlg::OnNewerNote)
    EVT_TEXT(ID_PHONE, CCustContactDisplayDlg::OnPhoneChanged)
    EVT_TEXT(ID_EXTENSION, CCustContactDisplayDlg::OnPhoneChanged)
    EVT_TEXT(ID_CELL_PHONE, CCustContactDisplayDlg::OnPhoneChanged)
    EVT_TEXT(ID_NOTES_TEXT, CCustContactDisplayDlg::OnNotesChanged)
    EVT_CHECKBOX(ID_SMS_REMINDER, CCustContactDisplayDlg::OnSmsReminder)
    EVT_CHECKBOX(ID_EMAIL_REMINDER, CCustContactDisplayDlg::OnEmailReminder)
    EVT_CHECKBOX(wxID_ANY, CCustContactDisplayDlg::OnAnyCheckBox)
    EVT_TEXT(wxID_ANY, CCustContactDisplayDlg::OnAnyText)
wxEND_EVENT_TABLE()

CCustContactDisplayDlg::CCustContactDisplayDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Customer Contact Record"), wxDefaultPosition, wxSize(-1, 530),
               wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER)
{
    const wxFont labelFont(wxFontInfo(8).Bold().FaceName("Trebuchet MS"));
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(4, wxSize(8, 4));
    const auto label = [&](const wxString& text) {
        auto* caption = new CFieldLabel(this, wxID_STATIC, text);
        caption->SetFont(labelFont);
        grid->Add(caption, 0, wxALIGN_CENTER_VERTICAL);
        return caption;
    };
    const auto text = [&](const wxString& caption, int id, int limit, int width = -1) {
        CFieldLabel* made = label(caption);
        auto* field = new wxTextCtrl(this, id, wxEmptyString, wxDefaultPosition, wxSize(width, -1));
        made->Names(field);
        if (limit > 0)
            field->SetMaxLength(limit);
        grid->Add(field, 0, wxEXPAND);
        return field;
    };
    m_company = text(_("Company Name"), wxID_ANY, 0, 175);
    m_company->Disable();
    m_accountNumber = text(_("Account Number"), wxID_ANY, 0);
    m_accountNumber->Disable();
    m_fields[kFirstName] = text(_("First Name*"), wxID_ANY, CContactFieldLimits::kFirstName);
    m_fields[kMiddleInitial] = text(_("MI"), wxID_ANY, CContactFieldLimits::kMiddleInitial);
    m_fields[kLastName] = text(_("Last Name*"), wxID_ANY, CContactFieldLimits::kLastName);
    CFieldLabel* sexLabel = label(_("Sex :"));
    m_sex = new wxComboBox(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                           wxCB_READONLY);
    sexLabel->Names(m_sex);
    grid->Add(m_sex, 0, wxEXPAND);
    CFieldLabel* areaLabel = label(_("Business Area Type"));
    m_businessArea = new wxComboBox(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                    wxCB_READONLY);
    areaLabel->Names(m_businessArea);
    grid->Add(m_businessArea, 0, wxEXPAND);
    ShowChoices(CContactRecordFields());
    m_fields[kTitle] = text(_("Title"), wxID_ANY, CContactFieldLimits::kTitle);
    m_fields[kPhone] = text(_("Phone*"), ID_PHONE, CContactFieldLimits::kPhone);
    m_fields[kExtension] = text(_("Ext"), ID_EXTENSION, CContactFieldLimits::kExtension);
    m_fields[kCellPhone] = text(_("Cell Phone"), ID_CELL_PHONE, CContactFieldLimits::kCellPhone);
    m_fields[kEmail] = text(_("Email"), wxID_ANY, CContactFieldLimits::kEmail, 175);
    grid->AddGrowableCol(1);
    grid->AddGrowableCol(3);
    top->Add(grid, 0, wxEXPAND | wxALL, 8);

    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    auto* notes = new wxBoxSizer(wxVERTICAL);
    auto* notesLabel = new CFieldLabel(this, wxID_STATIC, _("Notes"));
    notesLabel->SetFont(labelFont);
    notes->Add(notesLabel, 0, wxBOTTOM, 4);
    m_notesText = new CMultiLineText(this, ID_NOTES_TEXT, wxEmptyString, wxDefaultPosition, wxSize(320, 150),
                                 wxTE_MULTILINE);
    m_notesText->SetEditable(false);
    notesLabel->Names(m_notesText);
    m_notesLimit.Attach(m_notesText, kContactNoteLimit);
    notes->Add(m_notesText, 1, wxEXPAND);
    auto* noteButtons = new wxBoxSizer(wxHORIZONTAL);
    m_newNote = new wxButton(this, ID_NEW_NOTE, _("New"));
    m_deleteNote = new wxButton(this, ID_DELETE_NOTE, _("Delete"));
    m_newer = new wxButton(this, ID_NEWER_NOTE, _("<-"));
    m_older = new wxButton(this, ID_OLDER_NOTE, _("->"));
    for (wxButton* button : {m_newNote, m_deleteNote, m_newer, m_older})
        noteButtons->Add(button, 0, wxTOP | wxRIGHT, 4);
    m_deleteNote->Disable();
    m_newer->Disable();
    m_older->Disable();
    NameControl(m_newer, _("Newer Note"));
    NameControl(m_older, _("Older Note"));
    notes->Add(noteButtons);
    middle->Add(notes, 1, wxEXPAND | wxRIGHT, 8);

    auto* rolesBox = GroupSizer(wxVERTICAL, this);
    auto* rolesLabel = new CPlainText(rolesBox->GetStaticBox(), wxID_STATIC, _("Kestrovan  Roles"));
    wxFont bold = GetFont();
    bold.MakeBold();
    rolesLabel->SetFont(bold);
    rolesBox->Add(rolesLabel, 0, wxALL, 4);
    wxWindow* boxParent = rolesBox->GetStaticBox();
    m_primary = new wxCheckBox(boxParent, ID_PRIMARY, _("Primary Contact Person"));
    rolesBox->Add(m_primary, 0, wxALL, 3);
    const wxString roleCaptions[kRoleCount] = {_("Approve Eproof"), _("Read Eproof"), _("Ad Content Email Reminder"),
                                               _("Ad Content SMS Reminder")};
    for (int role = 0; role < kRoleCount; ++role)
    {
        m_roles[role] = new wxCheckBox(boxParent, ID_APPROVE + role, roleCaptions[role]);
        rolesBox->Add(m_roles[role], 0, wxALL, 3);
    }
    m_password = new wxButton(boxParent, ID_SET_PASSWORD, _("Set KV Password"));
    m_password->Disable();
    rolesBox->Add(m_password, 0, wxALL, 3);
    rolesBox->Add(new wxStaticLine(boxParent), 0, wxEXPAND | wxALL, 3);
    m_delete = new wxButton(boxParent, ID_DELETE_CONTACT, _("Delete"));
    m_delete->Disable();
    m_save = new wxButton(boxParent, ID_SAVE_CONTACT, _("Save"));
    auto* close = new wxButton(boxParent, wxID_OK, _("Close"));
    for (wxButton* button : {m_delete, m_save, close})
        rolesBox->Add(button, 0, wxALL | wxEXPAND, 3);
    middle->Add(rolesBox, 0, wxEXPAND);
    top->Add(middle, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(top);
    CentreOnParent();
}

wxButton* CCustContactDisplayDlg::GetNoteButton(int id) const
{
    switch (id)
    {
    case ID_NEW_NOTE: return m_newNote;
    case ID_DELETE_NOTE: return m_deleteNote;
    case ID_NEWER_NOTE: return m_newer;
    case ID_OLDER_NOTE: return m_older;
    default: return nullptr;
    }
}

int CCustContactDisplayDlg::ShowContact(int index)
{
    wxString number, name;
    if (CContactRecordModel::ReadCustomer(CurrentCustomerAccountId.Get(), number, name))
    {
        m_accountNumber->ChangeValue(number);
        m_company->ChangeValue(name);
    }
    m_delete->Disable();
    m_password->Disable();
    ShowChoices(CContactRecordFields());
    if (index >= 0)
    {
        m_save->SetLabel(_("Update"));
        CContactRecordFields fields = Fields();
        if (m_model.LoadContact(index, fields))
        {
            const wxString* texts[kFieldCount] = {&fields.firstName, &fields.middleInitial, &fields.lastName,
                                                  &fields.title,     &fields.phone,         &fields.extension,
                                                  &fields.cellPhone, &fields.email};
            const unsigned long limits[kFieldCount] = {
                CContactFieldLimits::kFirstName, CContactFieldLimits::kMiddleInitial, CContactFieldLimits::kLastName,
                CContactFieldLimits::kTitle,     CContactFieldLimits::kPhone,         CContactFieldLimits::kExtension,
                CContactFieldLimits::kCellPhone, CContactFieldLimits::kEmail};
            // The record may hold more than a new one may: shown whole.
            for (int f = 0; f < kFieldCount; ++f)
                ShowStoredText(m_fields[f], limits[f], *texts[f]);
            ShowChoices(fields);
            m_primary->SetValue(fields.primaryContact);
            for (int role = 0; role < kRoleCount; ++role)
                m_roles[role]->SetValue(fields.roles[role]);
            LoadNotes();
        }
        else if (m_model.ReadFailed())
            return wxID_CANCEL;  // the box has told why; nothing to show or save
        m_password->Enable();
        m_delete->Enable();
    }
    FitToSizer(this);
    Centre();
    return ShowModal();
}

CContactRecordFields CCustContactDisplayDlg::Fields() const
{
    CContactRecordFields fields;
    fields.firstName = m_fields[kFirstName]->GetValue();
    fields.middleInitial = m_fields[kMiddleInitial]->GetValue();
    fields.lastName = m_fields[kLastName]->GetValue();
    fields.title = m_fields[kTitle]->GetValue();
    fields.phone = m_fields[kPhone]->GetValue();
    fields.extension = m_fields[kExtension]->GetValue();
    fields.cellPhone = m_fields[kCellPhone]->GetValue();
    fields.email = m_fields[kEmail]->GetValue();
    fields.sexCode = m_sexChoices.ValueAt(m_sex->GetSelection());
    fields.businessAreaId = m_areaChoices.ValueAt(m_businessArea->GetSelection());
    fields.primaryContact = m_primary->GetValue();
    for (int role = 0; role < kRoleCount; ++role)
        fields.roles[role] = m_roles[role]->GetValue();
    return fields;
}

void CCustContactDisplayDlg::ShowChoices(const CContactRecordFields& fields)
{
    m_sexChoices = SexChoices(fields.sexCode);
    ShowStoredChoice(m_sex, m_sexChoices);
    m_areaChoices = BusinessAreaChoices(fields.businessAreaId, BusinessAreaTypeIds.Get(), BusinessAreaTypeNames.Get());
    ShowStoredChoice(m_businessArea, m_areaChoices);
}

void CCustContactDisplayDlg::LoadNotes()
{
    m_notes.LoadNotes(m_model.ContactPersonId());
    ApplyNotesState();
}

void CCustContactDisplayDlg::ApplyNotesState()
{
    const CContactNotesPanel::State& state = m_notes.GetState();
    m_notesText->SetEditable(state.editable);
    m_deleteNote->Enable(state.deleteEnabled);
    m_newer->Enable(state.newerEnabled);
    m_older->Enable(state.olderEnabled);
    if (state.setText)
    {
        // Emptied first, so that the length rule sees the note as it comes.
        m_notesText->ChangeValue(wxString());
        m_notesText->SetValue(state.text);
    }
}

void CCustContactDisplayDlg::OnDeleteContact(wxCommandEvent&)
{
    if (!m_model.Delete())
        return;
    m_delete->Disable();
    EndModal(wxID_CANCEL);
}

void CCustContactDisplayDlg::OnSetPassword(wxCommandEvent&)
{
    if (m_model.ContactPersonId().empty())
        return;
    CSetKVPasswordDlg dialog(this);
    dialog.Run(m_model.ContactPersonId(), false);
}

void CCustContactDisplayDlg::OnSave(wxCommandEvent&)
{
    int untick = -1;
    const wxString newNote = m_notes.IsNewNote() ? m_notesText->GetValue() : wxString();
    const bool saved = m_model.Save(Fields(), CurrentCustomerAccountId.Get(), newNote, untick);
    if (m_model.SaveNotKnown())
    {
        // What this record holds might be stored already: the contacts list
        // behind shows what is.
        EndModal(wxID_CANCEL);
        return;
    }
    if (untick >= 0)
        m_roles[untick]->SetValue(false);
    if (!saved)
        return;
    // The boxes show what is stored.
    for (int role = 0; role < kRoleCount; ++role)
        m_roles[role]->SetValue(m_model.RoleStored(role));
    m_save->Disable();
    // The new note is stored: the next save must not send it again.
    if (!newNote.empty())
        LoadNotes();
}

void CCustContactDisplayDlg::OnDeleteNote(wxCommandEvent&)
{
    m_notes.DeleteCurrent(m_model.ContactPersonId());
    ApplyNotesState();
}

void CCustContactDisplayDlg::OnNewNote(wxCommandEvent&)
{
    m_notes.NewNote();
    const bool hadText = !m_notesText->GetValue().empty();
    m_notesText->SetEditable(true);
    m_deleteNote->Disable();
    m_newer->Disable();
    m_older->Disable();
    NameControl(m_newer, _("Newer Note"));
    NameControl(m_older, _("Older Note"));
    if (hadText)
        m_notesText->SetValue(wxString());
    m_notesText->SetFocus();
}

void CCustContactDisplayDlg::OnOlderNote(wxCommandEvent&)
{
    m_notes.Older();
    ApplyNotesState();
}

void CCustContactDisplayDlg::OnNewerNote(wxCommandEvent&)
{
    m_notes.Newer();
    ApplyNotesState();
}

void CCustContactDisplayDlg::OnPhoneChanged(wxCommandEvent& event)
{
    auto* field = dynamic_cast<wxTextCtrl*>(event.GetEventObject());
    if (field)
    {
        wxString text = field->GetValue();
        long caret = field->GetInsertionPoint();
        if (FilterDigitsOnly(text, caret))
        {
            field->ChangeValue(text);
            field->SetInsertionPoint(caret);
        }
    }
    event.Skip();
}

void CCustContactDisplayDlg::OnNotesChanged(wxCommandEvent&)
{
    if (m_notesLimit.TakeBackTypedExcess())
        return;
    const COrderTextCheck check = CheckContactNoteLength(m_notesText->GetValue());
    if (check.cut)
    {
        // The box is in the middle of its change: told and cut once that is over.
        CallAfter([this, check] {
            ShowMessage(check.message, check.caption, wxOK | wxICON_ERROR);
            m_notesText->ChangeValue(check.text);
            m_notesText->SetInsertionPointEnd();
            m_notesLimit.Remember();
            m_save->Disable();
        });
        return;
    }
    m_notesLimit.Remember();
    if (check.save == 1)
        m_save->Enable();
}

void CCustContactDisplayDlg::ReminderClicked(int role, wxTextCtrl* field)
{
    if (!m_roles[role]->GetValue())
        return;
    const wxString message = ReminderCheckMessage(role, Fields());
    if (message.empty())
        return;
    ShowMessage(message, _("Customer Contact Record"), wxOK | wxCENTRE);
    m_roles[role]->SetValue(false);
    field->SetFocus();
}

void CCustContactDisplayDlg::OnSmsReminder(wxCommandEvent&)
{
    ReminderClicked(kRoleSmsReminder, m_fields[kCellPhone]);
}

void CCustContactDisplayDlg::OnEmailReminder(wxCommandEvent&)
{
    ReminderClicked(kRoleEmailReminder, m_fields[kEmail]);
}

void CCustContactDisplayDlg::OnAnyCheckBox(wxCommandEvent&)
{
    m_save->Enable();
}

void CCustContactDisplayDlg::OnAnyText(wxCommandEvent&)
{
    m_save->Enable();
}
