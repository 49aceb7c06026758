#pragma once
/// Changes the production size of one print ad: its width, typed or as a
/// number of columns of the ad type's grid, and its depth, in the user's
/// unit. The arithmetic is ResizeCalc's; this window shows it, routes the
/// edits and, on OK, stores the size and hands it to the list.
#include "src/actions/ResizeCalc.h"

#include <wx/dialog.h>
#include <wx/valtext.h>

#include <functional>

class wxButton;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

/// The number boxes' filter: digits, '.', ',', '+', '-', 'e' and 'E' only.
class CDecimalValidators : public wxTextValidator
{
public:
    CDecimalValidators();
    wxObject* Clone() const override { return new CDecimalValidators(*this); }
};

class CResizeAdDlg : public wxDialog
{
public:
    enum
    {
        ID_COLUMNS_CHOICE = 10001,
        ID_WIDTH_CHOICE = 10002,
        ID_WIDTH = 10003,
        ID_DEPTH = 10004,
        ID_WIDTH_UNIT = 10005,
        ID_DEPTH_UNIT = 10006,
        ID_COLUMNS = 10007,
        ID_GUTTER = 10008,
        ID_GUTTER_UNIT = 10009
    };

    /// `parent` may be null.
    explicit CResizeAdDlg(wxWindow* parent);

    /// The ad whose AOADCONTENT row OK writes, and what follows once the new
    /// size is stored (the list row, its history); set before ShowForAd.
    void SetTarget(const wxString& adId, std::function<void(const ResizeOutcome&)> stored);
    /// Fills the boxes from the row's size (twips) and runs modally.
    void ShowForAd(double width, double depth, const wxString& adTypeId, int columns, bool doubleTruck,
                   double gutter);
    /// The same without the modal loop (tests drive the open dialog).
    void FillForAd(double width, double depth, const wxString& adTypeId, int columns, bool doubleTruck,
                   double gutter);
    void UpdateOkButton();

private:
    void BuildControls();
    /// Puts `text` into `box` unless it holds it already, so that the
    /// box's own edit handling comes to rest; the caret goes to the end.
    void PutText(wxTextCtrl* box, const wxString& text);
    void ApplyEdit(wxTextCtrl* own, const ResizeBoxEdit& edit);
    ResizeContext Context() const { return ResizeContext::FromSettings(m_adTypeId); }

    void OnOK(wxCommandEvent& event);
    void OnWidthText(wxCommandEvent& event);
    void OnDepthText(wxCommandEvent& event);
    void OnColumnsText(wxCommandEvent& event);
    void OnColumnsChoice(wxCommandEvent& event);
    void OnWidthChoice(wxCommandEvent& event);

    wxTextCtrl* m_columns = nullptr;
    wxTextCtrl* m_width = nullptr;
    wxTextCtrl* m_depth = nullptr;
    wxButton* m_ok = nullptr;
    wxStaticText* m_widthUnit = nullptr;
    wxStaticText* m_depthUnit = nullptr;
    wxRadioButton* m_columnsChoice = nullptr;
    wxRadioButton* m_widthChoice = nullptr;
    wxString m_adTypeId;
    double m_startWidth = 0, m_startDepth = 0;
    double m_shownWidth = 0, m_shownDepth = 0;
    int m_startColumns = 0;
    bool m_doubleTruck = false;
    wxTextCtrl* m_gutter = nullptr;
    wxStaticText* m_gutterUnit = nullptr;

    wxString m_adId;
    std::function<void(const ResizeOutcome&)> m_stored;

    wxDECLARE_EVENT_TABLE();
};
