#pragma once
/// The program's multi-line text field. Whatever it is given (a stored
/// comment, notes, an order's texts, what the user pastes) it wraps in time
/// that grows with the text's length: at words, or at any character while
/// the text holds a run without a blank too long for word wrap (see
/// Common/Text/WrapRule.h). Only the wrapping changes: the text itself, and
/// what is read back from the field, is what it was given.
#include <wx/textctrl.h>

class CMultiLineText : public wxTextCtrl
{
public:
    /// A wxTextCtrl with wxTE_MULTILINE added to `style`.
    CMultiLineText(wxWindow* parent, wxWindowID id, const wxString& value = wxString(),
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);

    void WriteText(const wxString& text) override;

    /// True while the field wraps at any character.
    bool WrapsCharacters() const { return m_characterWrap; }

protected:
    void DoSetValue(const wxString& value, int flags) override;

private:
    /// Wraps as `text`, the field's whole text about to be shown, needs.
    void WrapFor(const wxString& text);

    bool m_characterWrap = false;
};
