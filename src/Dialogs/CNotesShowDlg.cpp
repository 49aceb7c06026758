#include "src/Dialogs/CNotesShowDlg.h"
#include "Common/DialogCommon/ControlNames.h"

#include "Common/Base/Prompt.h"
#include "Common/DialogCommon/MultiLineText.h"
#include "Common/DialogCommon/ToolkitSizes.h"
#include "src/dialogmodels/DialogsState.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

namespace
{
enum
{
    ID_NOTES = 11001,
    ID_SAVE = 11002,
    ID_CANCEL_NOTES = 11003
};
}  // namespace

wxBEGIN_EVENT_TABLE(CNotesShowDlg, wxDialog)
    EVT_TEXT(ID_NOTES, CNotesShowDlg::OnTextChanged)
    EVT_BUTTON(ID_SAVE, CNotesShowDlg::OnSave)
    EVT_BUTTON(ID_CANCEL_NOTES, CNotesShowDlg::OnCancel)
wxEND_EVENT_TABLE()

CNotesShowDlg::CNotesShowDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Notes"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_writer(DatabaseAccountNotesWriter())
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* frame = new CGroupBox(this, wxID_ANY, _("Static"));
    m_box = frame;
    auto* box = new wxStaticBoxSizer(m_box, wxVERTICAL);
    top->Add(box, 1, wxALL | wxEXPAND, 5);
    m_text = new CMultiLineText(m_box, ID_NOTES, wxEmptyString, wxDefaultPosition, wxSize(400, 300), wxTE_MULTILINE);
    frame->Names(m_text);
    m_limit.Attach(m_text, kNotesInputLimit);
    box->Add(m_text, 1, wxALL | wxEXPAND, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    box->Add(buttons, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    m_save = new wxButton(m_box, ID_SAVE, _("&Save"));
    buttons->Add(m_save, 0, wxRIGHT, 5);
    buttons->Add(new wxButton(m_box, ID_CANCEL_NOTES, _("&Cancel")), 0);
    // Escape and the close box are this Cancel, its question on unsaved
    // notes among it.
    SetEscapeId(ID_CANCEL_NOTES);
    m_save->Disable();
    SetSizerAndFit(top);
    CentreOnParent();
}

int CNotesShowDlg::Run(const wxString& notesText, const wxString& categoryName)
{
    m_openingText = notesText;
    m_text->ChangeValue(notesText);
    m_limit.Remember();
    m_box->SetLabel(categoryName);
    m_saved = 0;
    FitToSizer(this);
    CentreOnParent();
    m_save->Disable();
    return ShowModal();
}

void CNotesShowDlg::OnTextChanged(wxCommandEvent&)
{
    if (m_limit.TakeBackTypedExcess())
        return;
    const wxString text = m_text->GetValue();
    if (text.length() > kNotesInputLimit)
    {
        // The box holds no more than its limit however the text came; it is
        // cut once its change is over.
        CallAfter([this, text] {
            m_text->ChangeValue(text.Left(kNotesInputLimit));
            m_text->SetInsertionPointEnd();
            m_limit.Remember();
        });
    }
    m_save->Enable(NotesTextSavable(text));
}

void CNotesShowDlg::OnSave(wxCommandEvent&)
{
    if (!SaveNotesCategory(CurrentCustomerAccountId.Get(), m_box->GetLabel(), m_text->GetValue(), m_writer))
        return;  // the service's message has been shown; the user may try again
    m_save->Disable();
    m_saved = 1;
    Close();
}

void CNotesShowDlg::OnCancel(wxCommandEvent&)
{
    if (m_saved == 0 && CloseNeedsQuestion(false, m_text->GetValue(), m_openingText) &&
        !AskYesNo(_(kLocalChangesQuestion), _("Confirm"), wxYES_NO | wxICON_QUESTION))
        return;
    // Ended here: the close box comes this way, and a Close would come back.
    EndModal(wxID_CANCEL);
}
