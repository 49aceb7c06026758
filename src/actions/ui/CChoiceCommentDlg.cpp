#include "src/actions/ui/CChoiceCommentDlg.h"
#include "Common/DialogCommon/ControlNames.h"

#include "Common/DialogCommon/MultiLineText.h"
#include "src/actions/ChoiceDlgModel.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxBEGIN_EVENT_TABLE(CChoiceCommentDlg, wxDialog)
    EVT_TEXT(CChoiceCommentDlg::ID_COMMENT, CChoiceCommentDlg::OnCommentText)
wxEND_EVENT_TABLE()

CChoiceCommentDlg::CChoiceCommentDlg(wxWindow* parent, const wxString& caption, const wxString& choiceLabel)
    : CChoiceCommentDlg(parent, caption, choiceLabel, ControlIds())
{
}

CChoiceCommentDlg::CChoiceCommentDlg(wxWindow* parent, const wxString& caption, const wxString& choiceLabel,
                                     const ControlIds& ids)
    : wxDialog(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* adRow = new wxBoxSizer(wxHORIZONTAL);
    auto* commentLabel = new CFieldLabel(this, wxID_STATIC, _("Enter Comments for Ad :"));
    adRow->Add(commentLabel, 0, wxALIGN_CENTER_VERTICAL);
    m_adLabel = new CPlainText(this, ids.adLabel, wxString());
    adRow->Add(m_adLabel, 1, wxLEFT | wxALIGN_CENTER_VERTICAL, 5);
    top->Add(adRow, 0, wxALL | wxEXPAND, 5);

    m_comment = new CMultiLineText(this, ids.comment, wxString(), wxDefaultPosition, wxSize(280, 80), wxTE_MULTILINE);
    commentLabel->Names(m_comment);
    top->Add(m_comment, 1, wxLEFT | wxRIGHT | wxEXPAND, 5);
    m_counter = new CPlainText(this, ids.counter, CommentCounterText(wxString()));
    top->Add(m_counter, 0, wxLEFT | wxRIGHT | wxTOP, 5);

    auto* choiceRow = new wxBoxSizer(wxHORIZONTAL);
    m_choice = new wxChoice(this, ids.choice);
    choiceRow->Add(LabelFor(m_choice, choiceLabel), 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
    choiceRow->Add(m_choice, 1, wxALIGN_CENTER_VERTICAL);
    top->Add(choiceRow, 0, wxALL | wxEXPAND, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_ok = new wxButton(this, wxID_OK, _("&OK"));
    m_cancel = new wxButton(this, wxID_CANCEL, _("&Cancel"));
    buttons->Add(m_ok, 0, wxRIGHT, 5);
    buttons->Add(m_cancel, 0);
    top->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 5);

    m_ok->Disable();
    SetSizerAndFit(top);
    CentreOnParent(wxBOTH);
}

void CChoiceCommentDlg::OnCommentText(wxCommandEvent&)
{
    // GTK's multi-line box has no length limit of its own: text beyond the
    // limit is cut here (without a new change event, so this comes to rest).
    const wxString comment = m_comment->GetValue();
    if (comment.length() > static_cast<size_t>(kChoiceCommentLimit))
    {
        m_comment->ChangeValue(comment.Left(kChoiceCommentLimit));
        m_comment->SetInsertionPointEnd();
    }
    m_counter->SetLabel(CommentCounterText(m_comment->GetValue()));
}
