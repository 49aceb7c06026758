#include "src/actions/ui/CAssignedToDlg.h"
#include "Common/Db/PrintAdFields.h"

#include "Common/Base/Prompt.h"
#include "src/actions/AssignedTo.h"
#include "src/actions/ComplexityUpdates.h"
#include "src/actions/StatusChanges.h"

#include <wx/button.h>
#include <algorithm>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
constexpr size_t kAssignCommentBytes = 255;
// Print-row field of the ad or preprint number.

CChoiceCommentDlg::ControlIds AssignDialogIds()
{
    CChoiceCommentDlg::ControlIds ids;
    ids.comment = CAssignedToDlg::ID_ASSIGN_COMMENT;
    ids.choice = CAssignedToDlg::ID_USER;
    ids.adLabel = CAssignedToDlg::ID_AD_LABEL;
    ids.counter = CAssignedToDlg::ID_COUNTER;
    return ids;
}
}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CAssignedToDlg, CChoiceCommentDlg)
    EVT_BUTTON(wxID_OK, CAssignedToDlg::OnOK)
    EVT_CHOICE(CAssignedToDlg::ID_USER, CAssignedToDlg::OnUserChoice)
    EVT_TEXT(CAssignedToDlg::ID_ASSIGN_COMMENT, CAssignedToDlg::OnCommentText)
wxEND_EVENT_TABLE()
// clang-format on

CAssignedToDlg::CAssignedToDlg(wxWindow* parent, const wxString& prodGroupIdText)
    : CChoiceCommentDlg(parent, _("Change Assigned To"), _("Assigned To"), AssignDialogIds())
{
    // wxChoice keeps its entries sorted only with wxCB_SORT, which it can't
    // take after creation: the entries go in sorted, the blank one first.
    std::vector<AssignChoice> users = LoadAssignableUsers(prodGroupIdText);
    std::stable_sort(users.begin(), users.end(),
                     [](const AssignChoice& a, const AssignChoice& b) { return a.text.Cmp(b.text) < 0; });
    m_choice->Append(" ");
    for (const AssignChoice& user : users)
        m_choice->Append(user.text, new CComboCtrlData(user.userId));
    GetSizer()->SetSizeHints(this);
}

void CAssignedToDlg::Prepare(const wxString& currentAssignedToName, bool internet)
{
    m_internet = internet;
    const size_t count = internet ? m_internetAds.size() : m_printAds.size();
    if (count == 1)
    {
        // By the user the cell names, as the list shows one: entries show
        // display names, the cell a login name.
        std::vector<AssignChoice> entries;
        for (unsigned int i = 0; i < m_choice->GetCount(); ++i)
        {
            AssignChoice entry{m_choice->GetString(i), -1};
            if (auto* data = dynamic_cast<CComboCtrlData*>(m_choice->GetClientObject(i)))
                entry.userId = data->GetValue();
            entries.push_back(entry);
        }
        const int index = AssignedToPreselection(entries, currentAssignedToName);
        if (index >= 0)
            m_choice->SetSelection(index);
        m_adLabel->SetLabel(internet ? m_internetAds.front().internet.campaignNumber + "-" +
                                           wxString::Format("%d", m_internetAds.front().internet.campaignUnitId)
                                     : m_printAds.front().print.Field(PrintAdField::AdNumber));
    }
    m_startingText = m_choice->GetStringSelection();
    m_ok->Disable();
    GetSizer()->Layout();
}

void CAssignedToDlg::SetupForSelection(const wxString& currentAssignedToName, bool internet)
{
    Prepare(currentAssignedToName, internet);
    ShowModal();
}

void CAssignedToDlg::OnUserChoice(wxCommandEvent&)
{
    m_ok->Enable(m_choice->GetStringSelection() != m_startingText);
}

bool CAssignedToDlg::ApplyPrintAssignment(const wxString& userIdText)
{
    m_writtenPrintAds.clear();
    if (m_choice->GetStringSelection() == m_startingText)
        return true;
    return WritePrintAssignment(m_printAds, userIdText, m_comment->GetValue(), m_rowChanges, &m_writtenPrintAds);
}

void CAssignedToDlg::ApplyInternetAssignment()
{
    AssignChoice choice;
    choice.text = m_choice->GetStringSelection();
    if (auto* data = dynamic_cast<CComboCtrlData*>(m_choice->GetClientObject(m_choice->GetSelection())))
        choice.userId = data->GetValue();
    // A failure is told there.
    WriteInternetAssignment(m_internetAds, choice, m_comment->GetValue(), m_rowChanges);
}

void CAssignedToDlg::OnOK(wxCommandEvent& event)
{
    const wxString comment = m_comment->GetValue();
    if (CommentBytes(comment) > kAssignCommentBytes)
    {
        ShowMessage(_("Comments size should not be more than 255 bytes"), _("User Error"), wxOK | wxICON_ERROR);
        return;
    }
    if (m_choice->GetSelection() == wxNOT_FOUND)
    {
        event.Skip();
        return;
    }
    if (m_internet)
    {
        ApplyInternetAssignment();
        event.Skip();
        return;
    }
    AssignChoice choice;
    choice.text = m_choice->GetStringSelection();
    if (auto* data = dynamic_cast<CComboCtrlData*>(m_choice->GetClientObject(m_choice->GetSelection())))
        choice.userId = data->GetValue();
    const wxString userIdText = choice.IsNobody() ? wxString() : wxString::Format("%d", choice.userId);
    ApplyPrintAssignment(userIdText);
    if (!m_writtenPrintAds.empty() && choice.text != m_startingText)
    {
        std::vector<wxString> numbers;
        for (const AdReference& ad : m_writtenPrintAds)
            numbers.push_back(ad.print.Field(PrintAdField::AdNumber));
        const wxString cellText = AssignedToCellText(choice);
        PrintAssignmentShown shown = ShowPrintAssignment(m_writtenPrintAds, choice);
        m_rerunSearch = shown.rerunSearchKeepingSelection;
        m_rowChanges.insert(m_rowChanges.end(), shown.changes.begin(), shown.changes.end());
        SendAdCommentUpdate(numbers, wxString(), "NA", comment, "Assigned To", CurrentDateText(), cellText);
    }
    event.Skip();
}
