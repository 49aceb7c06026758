#include "src/actions/ui/CBleedInfoDlg.h"
#include "Common/DialogCommon/ControlNames.h"

#include "Common/Prefs/CReadPrefs.h"
#include "src/actions/BleedMargins.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <optional>

namespace
{
// Box ids by row; the columns are shown top, bottom, left, right.
constexpr int kBoxIds[12] = {100, 101, 103, 102, 104, 105, 107, 106, 108, 109, 111, 110};
}  // namespace

wxBEGIN_EVENT_TABLE(CBleedInfoDlg, wxDialog)
    EVT_BUTTON(CBleedInfoDlg::ID_OK_BUTTON, CBleedInfoDlg::OnOK)
wxEND_EVENT_TABLE()

CBleedInfoDlg::CBleedInfoDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Bleed Info"))
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* box = GroupSizer(wxHORIZONTAL, this, _("Bleed Info"));
    wxWindow* inside = box->GetStaticBox();

    auto* labels = new wxBoxSizer(wxVERTICAL);
    labels->Add(new CPlainText(inside, wxID_STATIC, wxString()), 1, wxALL, 3);
    const char* const rows[3] = {"Bleed Ad Margins :", "Page Bleed Margins :", "Ad Trim Margins :"};
    for (const char* label : rows)
        labels->Add(new CPlainText(inside, wxID_STATIC, wxGetTranslation(label)), 1, wxALL | wxALIGN_RIGHT, 3);
    box->Add(labels, 0, wxALL | wxEXPAND, 3);

    // 40 pixels, or as wide as a value needs where the toolkit pads its boxes more.
    const int boxWidth = std::max(40, GetTextExtent("0000.000").x + 20);
    const char* const sides[4] = {"Top", "Bottom", "Left", "Right"};
    for (size_t side = 0; side < 4; ++side)
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(new CPlainText(inside, wxID_STATIC, wxGetTranslation(sides[side])), 1,
                    wxALL | wxALIGN_CENTER_HORIZONTAL, 3);
        for (size_t row = 0; row < 3; ++row)
        {
            const size_t k = row * 4 + side;
            m_boxes[k] = new wxTextCtrl(inside, kBoxIds[k], wxString(), wxDefaultPosition, wxSize(boxWidth, -1));
            m_boxes[k]->SetEditable(false);
            // A box of the table is told by its row and its column.
            NameControl(m_boxes[k], wxGetTranslation(rows[row]) + " " + wxGetTranslation(sides[side]));
            column->Add(m_boxes[k], 1, wxALL, 3);
        }
        box->Add(column, 0, wxALL | wxEXPAND, 3);
    }

    auto* units = new wxBoxSizer(wxVERTICAL);
    units->Add(new CPlainText(inside, wxID_STATIC, wxString()), 1, wxALL, 3);
    for (wxStaticText*& unit : m_units)
    {
        unit = new CPlainText(inside, ID_UNIT_LABEL, "Millimeters");
        units->Add(unit, 1, wxALL, 3);
    }
    box->Add(units, 0, wxALL | wxEXPAND, 3);

    top->Add(box, 0, wxALL | wxEXPAND, 5);
    auto* ok = new wxButton(this, ID_OK_BUTTON, _("&OK"));
    ok->SetDefault();
    top->Add(ok, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    // OK has no standard id: name it as the button Enter and Escape press,
    // as in every other dialog of the program.
    SetAffirmativeId(ID_OK_BUTTON);
    SetEscapeId(ID_OK_BUTTON);
    SetSizerAndFit(top);
    Centre();
}

void CBleedInfoDlg::ShowForAd(const wxString& key, const bool& isPreprint)
{
    // Margins of a page type that could not be read are not shown as 0:
    // the failure box told why, and the dialog stays closed.
    const std::optional<CBleedMarginInfo> margins = LookUpBleedMargins(key, isPreprint);
    if (!margins)
        return;
    FillValues(*margins);
    ShowModal();
}

void CBleedInfoDlg::FillValues(const CBleedMarginInfo& margins)
{
    const CReadPrefs* prefs = CReadPrefs::Instance();
    const wxString unitName = prefs ? prefs->GetDepthUnits() : wxString();
    const std::array<wxString, 12> texts = BleedMarginTexts(margins, unitName);
    for (size_t k = 0; k < texts.size(); ++k)
        m_boxes[k]->ChangeValue(texts[k]);
    for (wxStaticText* unit : m_units)
        unit->SetLabel(unitName);
    GetSizer()->Fit(this);
}

void CBleedInfoDlg::OnOK(wxCommandEvent&)
{
    EndModal(wxID_OK);
}
