#include "src/actions/ui/CProdComplexityDlg.h"
#include "Common/DialogCommon/ControlNames.h"
#include "src/lists/HistoryPage.h"

#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/CHistoryRow.h"
#include "Common/DialogCommon/MultiLineText.h"
#include "Common/RefData/CKVProductionComplexityTbl.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace
{
constexpr size_t kMaxCommentBytes = 255;
}

// clang-format off
wxBEGIN_EVENT_TABLE(CProdComplexityDlg, wxDialog)
    EVT_BUTTON(wxID_OK, CProdComplexityDlg::OnOK)
    EVT_CHOICE(CProdComplexityDlg::ID_COMPLEXITY, CProdComplexityDlg::OnComplexityChoice)
    EVT_TEXT(CProdComplexityDlg::ID_COMMENT, CProdComplexityDlg::OnCommentText)
wxEND_EVENT_TABLE()
// clang-format on

CProdComplexityDlg::CProdComplexityDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Assign Complexity"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX)
{
    const int border = 5;
    wxBoxSizer* main = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* adRow = new wxBoxSizer(wxHORIZONTAL);
    auto* commentLabel = new CFieldLabel(this, wxID_ANY, _("Enter Comments for Ad :"));
    adRow->Add(commentLabel, 0, wxALIGN_CENTER_VERTICAL);
    m_adLabel = new CPlainText(this, wxID_ANY, wxString());
    adRow->Add(m_adLabel, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, border);
    main->Add(adRow, 0, wxALL, border);
    m_comment = new CMultiLineText(this, ID_COMMENT, wxString(), wxDefaultPosition, wxSize(280, 80), wxTE_MULTILINE);
    commentLabel->Names(m_comment);
    main->Add(m_comment, 0, wxLEFT | wxRIGHT, border);
    m_counter = new CPlainText(this, wxID_ANY, "0/255");
    main->Add(m_counter, 0, wxALL, border);
    wxBoxSizer* choiceRow = new wxBoxSizer(wxHORIZONTAL);
    m_choice = new wxChoice(this, ID_COMPLEXITY);
    choiceRow->Add(LabelFor(m_choice, _("Complexity:")), 0, wxALIGN_CENTER_VERTICAL);
    choiceRow->Add(m_choice, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, border);
    main->Add(choiceRow, 0, wxEXPAND | wxALL, border);
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_ok = new wxButton(this, wxID_OK, _("&OK"));
    buttons->Add(m_ok, 0, wxALL, border);
    buttons->Add(new wxButton(this, wxID_CANCEL, _("&Cancel")), 0, wxALL, border);
    main->Add(buttons, 0, wxALIGN_RIGHT | wxALL, border);
    SetSizerAndFit(main);
    Centre();

    m_ok->Disable();
    m_choice->Append(wxString());
    std::vector<const wxString*> names;
    if (const CKVProductionComplexityTbl* table = CKVProductionComplexityTbl::Instance())
        table->GetAllNames(names);
    for (const wxString* name : names)
        m_choice->Append(*name);
}

void CProdComplexityDlg::SetPrintRows(std::vector<ComplexityRow> rows,
                                      std::function<void(const ComplexityRow& ad, const wxString& name)> show)
{
    m_rows = std::move(rows);
    m_show = std::move(show);
}

void CProdComplexityDlg::Prepare(const wxString& text, bool internet)
{
    m_internet = internet;
    if (internet && m_internetAds.size() == 1)
    {
        const CInternetRowFacts& ad = m_internetAds.front().internet;
        m_adLabel->SetLabel(ad.campaignNumber + "-" + wxString::Format("%d", ad.campaignUnitId));
        const int index = m_choice->FindString(text, true);
        if (index != wxNOT_FOUND)
            m_choice->SetSelection(index);
    }
    if (!internet && m_rows.size() == 1)
    {
        m_adLabel->SetLabel(m_rows.front().number);
        const int index = m_choice->FindString(text, true);
        if (index != wxNOT_FOUND)
            m_choice->SetSelection(index);
    }
    m_startingText = m_choice->GetStringSelection();
    Layout();
}

bool CProdComplexityDlg::SetupForSelection(const wxString& text, bool internet)
{
    Prepare(text, internet);
    return ShowModal() == wxID_OK;
}

void CProdComplexityDlg::OnComplexityChoice(wxCommandEvent&)
{
    const size_t selected = m_internet ? m_internetAds.size() : m_rows.size();
    m_ok->Enable(selected > 1 || m_choice->GetStringSelection() != m_startingText);
}

void CProdComplexityDlg::OnCommentText(wxCommandEvent&)
{
    // GTK's multi-line box has no length limit of its own: the text is cut here.
    const wxString comment = m_comment->GetValue();
    if (comment.length() > kMaxCommentBytes)
    {
        m_comment->ChangeValue(comment.Left(kMaxCommentBytes));
        m_comment->SetInsertionPointEnd();
    }
    m_counter->SetLabel(wxString::Format("%zu/255", CommentBytes(m_comment->GetValue())));
}

void CProdComplexityDlg::OnOK(wxCommandEvent& event)
{
    if (m_internet)
    {
        ApplyInternetComplexity();
        event.Skip();
        return;
    }
    const wxString comment = m_comment->GetValue();
    if (CommentBytes(comment) > kMaxCommentBytes)
    {
        ShowMessage(_("Comments size should not be more than 255 bytes"), _("User Error"), wxOK | wxICON_ERROR);
        return;
    }
    const wxString chosen = m_choice->GetStringSelection().Strip(wxString::both);
    const CKVProductionComplexityTbl* table = CKVProductionComplexityTbl::Instance();
    const int32_t id = table ? table->FindIdByName(chosen) : -1;
    const bool ok = chosen.empty() ? ClearPrintComplexity(m_rows)
                                   : UpdatePrintComplexity(m_rows, wxString::Format("%d", id));
    // Only a stored change is shown and recorded.
    if (ok)
    {
        for (const ComplexityRow& r : m_rows)
            if (m_show)
                m_show(r, chosen);
        if (RecordComplexityAction(m_rows, comment) && m_rows.size() == 1)
            ShowComplexityHistoryRow(comment);
    }
    event.Skip();
}

void CProdComplexityDlg::ApplyInternetComplexity()
{
    const wxString comment = m_comment->GetValue();
    if (CommentBytes(comment) > kMaxCommentBytes)
    {
        ShowMessage(_("Comments size should not be more than 255 bytes"), _("User Error"), wxOK | wxICON_ERROR);
        return;
    }
    const wxString chosen = m_choice->GetStringSelection().Strip(wxString::both);
    const CKVProductionComplexityTbl* table = CKVProductionComplexityTbl::Instance();
    const int32_t id = chosen.empty() || !table ? -1 : table->FindIdByName(chosen);
    std::vector<InternetComplexityRow> units;
    for (const AdReference& ad : m_internetAds)
        units.push_back({ad.row, wxString::Format("%d", ad.internet.campaignId),
                         static_cast<uint32_t>(ad.internet.campaignUnitId)});
    // Only a stored change is shown and recorded.
    if (!UpdateInternetComplexity(units, id))
        return;
    for (const AdReference& ad : m_internetAds)
    {
        CAdRowChange change(ad);
        change.complexityId = id;
        change.complexityName = chosen;
        m_rowChanges.push_back(change);
    }
    if (RecordInternetComplexityAction(units, comment) && m_internetAds.size() == 1)
        ShowComplexityHistoryRow(comment);
}

