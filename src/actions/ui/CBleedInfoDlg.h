#pragma once
/// Shows, read-only, the bleed and trim margins that apply to one ad (its
/// page type's) or preprint (its preprint type's) in the user's unit.
#include "Common/RefData/CBleedMarginInfo.h"

#include <wx/dialog.h>

#include <array>

class wxStaticText;
class wxTextCtrl;

class CBleedInfoDlg : public wxDialog
{
public:
    enum
    {
        ID_OK_BUTTON = 112,
        ID_UNIT_LABEL = 5105
    };

    explicit CBleedInfoDlg(wxWindow* parent);

    /// `key` is a preprint's type name (`isPreprint`) or an ad's database
    /// id: looks the margins up, fills the boxes and runs modally.
    void ShowForAd(const wxString& key, const bool& isPreprint);
    /// The margins into the boxes, the user's unit into the labels.
    void FillValues(const CBleedMarginInfo& margins);

    /// Box k of the twelve: rows bleed-ad, page, trim; in each top, bottom,
    /// left, right.
    wxTextCtrl* GetBox(size_t k) const { return m_boxes[k]; }
    wxStaticText* GetUnitLabel(size_t row) const { return m_units[row]; }

private:
    void OnOK(wxCommandEvent& event);

    std::array<wxTextCtrl*, 12> m_boxes{};
    std::array<wxStaticText*, 3> m_units{};

    wxDECLARE_EVENT_TABLE();
};
