#pragma once
/// A section header: a pill-shaped coloured field with an icon at its left
/// and a centred text. The toolkit can create it by name ("wxOvalBitmapLabel").
#include <wx/control.h>
#include <wx/icon.h>

class wxOvalBitmapLabel : public wxControl
{
public:
    wxOvalBitmapLabel();
    wxOvalBitmapLabel(wxWindow* parent, wxWindowID id, const wxString& label, const wxIcon& icon,
                      const wxPoint& pos = wxDefaultPosition, int fixedWidth = 0, int fixedHeight = 0,
                      long style = wxBORDER_NONE, const wxFont& font = *wxNORMAL_FONT,
                      const wxColour& textColour = *wxBLACK, const wxColour& secondTextColour = *wxBLACK);

    /// Replaces the icon when `icon` is valid and differs; then resizes and repaints.
    virtual void SetBitmap(const wxIcon& icon);
    /// Stores both texts and installs the first as the tooltip.
    virtual void SetToolTips(const wxString& toolTip, const wxString& help);
    /// Stores the margins and resizes; the next paint uses them.
    virtual void SetMargins(int horizontal, int vertical);
    virtual void Draw(wxDC& dc);
    /// Draws the icon at (x, y) and returns its size (0 x 0 without one).
    virtual wxSize DrawBitmap(wxDC& dc, int x, int y);
    virtual void DrawContent(wxDC& dc, int x, int y);
    virtual void DrawBackground(wxDC& dc);
    virtual void RecalcSize();

    bool Enable(bool enable = true) override;
    /// Shows `label`, by which a screen reader tells the heading too.
    void SetLabel(const wxString& label) override;

    int GetHorizontalMargin() const { return m_horizontalMargin; }
    int GetVerticalMargin() const { return m_verticalMargin; }
    const wxString& GetHelpText() const { return m_help; }

private:
    void Init();
    void OnPaint(wxPaintEvent& event);
    void OnFocus(wxFocusEvent& event);
    void OnSize(wxSizeEvent& event);

    wxColour m_fillColour{189, 197, 220};
    wxIcon m_icon;
    wxString m_toolTip;
    wxString m_help;
    int m_horizontalMargin = 2;
    int m_verticalMargin = 2;
    wxColour m_borderColour{189, 197, 220};
    int m_fixedWidth = 0;
    int m_fixedHeight = 0;
    wxFont m_font;
    wxColour m_secondTextColour;
    wxColour m_textColour;

    wxDECLARE_DYNAMIC_CLASS(wxOvalBitmapLabel);
    wxDECLARE_EVENT_TABLE();
};
