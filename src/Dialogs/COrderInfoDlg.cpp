#include "src/Dialogs/COrderInfoDlg.h"
#include "Common/DialogCommon/ControlNames.h"

#include "Common/Base/Prompt.h"
#include "Common/DialogCommon/MultiLineText.h"
#include "Common/DialogCommon/ToolkitSizes.h"
#include "Common/Session/CUser.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

namespace
{
enum
{
    ID_ORDERINFO_FIRST = 10001,
    ID_ORDERINFO_SAVE = 10002,
    ID_ORDERINFO_SECOND = 10003,
    ID_ORDERINFO_CLOSE = 10004
};
}  // namespace

wxBEGIN_EVENT_TABLE(COrderInfoDlg, wxDialog)
    EVT_TEXT(ID_ORDERINFO_FIRST, COrderInfoDlg::OnInfoTextChanged)
    EVT_TEXT(ID_ORDERINFO_SECOND, COrderInfoDlg::OnEditTextChanged)
    EVT_BUTTON(ID_ORDERINFO_SAVE, COrderInfoDlg::OnSave)
    EVT_BUTTON(ID_ORDERINFO_CLOSE, COrderInfoDlg::OnClose)
    EVT_BUTTON(wxID_OK, COrderInfoDlg::OnOk)
wxEND_EVENT_TABLE()

COrderInfoDlg::COrderInfoDlg(wxWindow* parent, IOrderInfoPanel* panel)
    : wxDialog(parent, wxID_ANY, _("Comments"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_panel(panel),
      m_writers(DatabaseOrderTextWriters())
{
    Build(false);
}

COrderInfoDlg::COrderInfoDlg(wxWindow* parent, const wxString& orderId, IOrderInfoPanel* panel)
    : wxDialog(parent, wxID_ANY, _("Comments"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_orderId(orderId),
      m_panel(panel),
      m_writers(DatabaseOrderTextWriters())
{
    Build(true);
}

void COrderInfoDlg::Build(bool twoSections)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    const wxSize textSize = twoSections ? wxSize(400, 200) : wxSize(400, 300);

    auto* firstFrame = new CGroupBox(this, wxID_ANY, _("Static"));
    m_firstBox = firstFrame;
    auto* first = new wxStaticBoxSizer(m_firstBox, wxVERTICAL);
    m_first = new CMultiLineText(m_firstBox, ID_ORDERINFO_FIRST, wxEmptyString, wxDefaultPosition, textSize,
                             wxTE_MULTILINE | wxTE_READONLY);
    firstFrame->Names(m_first);
    m_firstLimit.Attach(m_first, 160);
    first->Add(m_first, 1, wxALL | wxEXPAND, 5);
    top->Add(first, 1, wxALL | wxEXPAND, 5);

    if (twoSections)
    {
        auto* secondFrame = new CGroupBox(this, wxID_ANY, _("Static"));
        m_secondBox = secondFrame;
        auto* second = new wxStaticBoxSizer(m_secondBox, wxVERTICAL);
        m_second = new CMultiLineText(m_secondBox, ID_ORDERINFO_SECOND, wxEmptyString, wxDefaultPosition, textSize,
                                  wxTE_MULTILINE | wxTE_READONLY);
        secondFrame->Names(m_second);
        m_secondLimit.Attach(m_second, 0);
        second->Add(m_second, 1, wxALL | wxEXPAND, 5);
        top->Add(second, 1, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 5);
    }

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_save = new wxButton(this, ID_ORDERINFO_SAVE, _("&Save"));
    buttons->Add(m_save, 0, wxRIGHT, 5);
    if (twoSections)
        buttons->Add(new wxButton(this, ID_ORDERINFO_CLOSE, _("Close")), 0);
    else
        buttons->Add(new wxButton(this, wxID_OK, _("&OK")), 0);
    top->Add(buttons, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    m_save->Disable();
    SetSizerAndFit(top);
    CentreOnParent();
}

int COrderInfoDlg::SetupFields(const wxString& adNumber, const wxString& firstLabel, const wxString& firstText,
                               bool isInternet, bool isPreprint, const wxString& secondLabel,
                               const wxString& secondText)
{
    const CUser* user = CUser::Get();
    m_model = std::make_unique<COrderTextsModel>(adNumber, m_orderId, firstLabel, m_second ? secondLabel : wxString(),
                                                 isInternet, isPreprint, user && user->CanModifyAd());
    SetTitle(m_model->Title());
    // What Save compares with what is stored: the texts as the page read
    // them, not as a box gives them back.
    m_model->Opened(firstText, m_second && !secondLabel.empty() ? secondText : wxString(), m_orderKey);
    // The texts go in before their boxes are labelled: as loaded they pass no
    // length check, only the user's edits do.
    m_first->ChangeValue(firstText);
    m_openingFirst = m_first->GetValue();
    m_firstLimit.Remember();
    m_firstBox->SetLabel(firstLabel);
    if (m_second && !secondLabel.empty())
    {
        m_second->ChangeValue(secondText);
        m_secondLimit.Remember();
        m_secondBox->SetLabel(secondLabel);
        m_openingText = m_second->GetValue();
        if (m_model->SecondEditable())
        {
            m_second->SetEditable(true);
            m_secondEditable = true;
            m_secondLimit.SetLimit(static_cast<size_t>(m_model->SecondInputLimit()));
            m_second->SetFocus();
        }
    }
    FitToSizer(this);
    CentreOnParent();
    if (m_model->FirstEditable())
    {
        m_firstLimit.SetLimit(static_cast<size_t>(m_model->FirstInputLimit()));
        m_first->SetEditable(true);
        m_firstEditable = true;
    }
    m_save->Disable();
    return ShowModal();
}

void COrderInfoDlg::Apply(const COrderTextCheck& check, wxTextCtrl* text, CMultilineLimit& limit)
{
    if (check.cut)
    {
        // The box is in the middle of its change: told and cut once that is over.
        CallAfter([this, check, text, &limit] {
            ShowMessage(check.message, check.caption, wxOK | wxICON_ERROR);
            text->ChangeValue(check.text);
            text->SetInsertionPoint(static_cast<long>(check.text.length()));
            limit.Remember();
            m_save->Enable(check.save == 1);
        });
        return;
    }
    if (check.save >= 0)
        m_save->Enable(check.save == 1);
}

void COrderInfoDlg::OnInfoTextChanged(wxCommandEvent&)
{
    if (m_model && !m_firstLimit.TakeBackTypedExcess())
        Apply(m_model->FirstTextChanged(m_first->GetValue()), m_first, m_firstLimit);
}

void COrderInfoDlg::OnEditTextChanged(wxCommandEvent&)
{
    if (m_model && m_second && !m_secondLimit.TakeBackTypedExcess())
        Apply(m_model->SecondTextChanged(m_second->GetValue()), m_second, m_secondLimit);
}

void COrderInfoDlg::OnSave(wxCommandEvent&)
{
    if (!m_model)
        return;
    const wxString second = m_second ? m_second->GetValue() : wxString();
    if (m_model->Save(m_first->GetValue(), second, m_writers, m_panel))
        m_save->Disable();
}

void COrderInfoDlg::OnClose(wxCommandEvent&)
{
    const bool saved = m_model && m_model->IsSaved();
    const wxString second = m_second ? m_second->GetValue() : wxString();
    if (CloseNeedsQuestion(saved, second, m_openingText) &&
        !AskYesNo(_(kLocalChangesQuestion), _("Confirm"), wxYES_NO | wxICON_QUESTION))
        return;
    Close();
}

void COrderInfoDlg::OnOk(wxCommandEvent& event)
{
    // OK of the one-text form closes it as Close does the other's: typed
    // text not saved is not dropped without a word.
    const bool saved = m_model && m_model->IsSaved();
    if (m_firstEditable && CloseNeedsQuestion(saved, m_first->GetValue(), m_openingFirst) &&
        !AskYesNo(_(kLocalChangesQuestion), _("Confirm"), wxYES_NO | wxICON_QUESTION))
        return;
    event.Skip();
}
