#pragma once
/// Picks one priority (None, 1 to 10) and a comment for the selected ads.
/// Knows nothing of the database: the caller presets and writes.
#include "src/actions/ChoiceDlgModel.h"
#include "src/actions/ui/CChoiceCommentDlg.h"

#include <cstdint>

class CAssignPriorityDlg : public CChoiceCommentDlg
{
public:
    explicit CAssignPriorityDlg(wxWindow* parent);

    /// Presets `priority` (0 none, 1 to 10) and shows `adNumber`, then runs
    /// modally. True when it ended by OK: `priority` and `comment` then hold
    /// the user's choice; otherwise both stay as they were.
    bool Run(int32_t& priority, const wxString& adNumber, wxString& comment);

private:
    void OnOK(wxCommandEvent& event);
    void OnPriorityChoice(wxCommandEvent& event);

    CChoiceDlgModel<int32_t> m_model{0};

    wxDECLARE_EVENT_TABLE();
};
