#pragma once
/// The program's multi-line text field. Whatever it is given (a stored
/// comment, notes, an order's texts, what the user pastes) it wraps in time
/// that grows with the text's length: at words, or at any character while
/// the text holds a run without a blank too long for word wrap (see
/// Common/Text/WrapRule.h). Only the wrapping changes: the text itself, and
/// what is read back from the field, is what it was given.
///
/// Laid out before the toolkit has given the field its size, such a run
/// still costs seconds; a dialog builds its fields with their stored texts
/// and shows them afterwards. So a text holding such a run, given before the
/// field has its size, is held back until then: meanwhile the field reads
/// (GetValue, IsEmpty, GetLastPosition) as if it held it, its change events
/// come as they would, and an edit or a position asked for lays it out at
/// once.
#include <wx/textctrl.h>

#include <optional>

class CMultiLineText : public wxTextCtrl
{
public:
    /// A wxTextCtrl with wxTE_MULTILINE added to `style`.
    CMultiLineText(wxWindow* parent, wxWindowID id, const wxString& value = wxString(),
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);

    ~CMultiLineText() override;

    void WriteText(const wxString& text) override;
    wxString GetValue() const override;
    bool IsEmpty() const override;
    wxTextPos GetLastPosition() const override;
    void Remove(long from, long to) override;
    void SetInsertionPoint(long pos) override;
    long GetInsertionPoint() const override;
    void SetSelection(long from, long to) override;
    void GetSelection(long* from, long* to) const override;
    int GetNumberOfLines() const override;
    int GetLineLength(long lineNo) const override;
    wxString GetLineText(long lineNo) const override;
    long XYToPosition(long x, long y) const override;
    bool PositionToXY(long pos, long* x, long* y) const override;
    void ShowPosition(long pos) override;

    /// True while the field wraps at any character.
    bool WrapsCharacters() const { return m_characterWrap; }

protected:
    void DoSetValue(const wxString& value, int flags) override;

private:
    /// Wraps as `text`, the field's whole text about to be shown, needs.
    void WrapFor(const wxString& text);
    /// The toolkit's signal as it gives the field (`self`) a size.
    static void OnAllocated(void* widget, void* allocation, void* self);
    /// Lays out the text held back, if any.
    void Release() const;

    bool m_characterWrap = false;
    bool m_sized = false;
    /// The field's whole text while it is held back.
    mutable std::optional<wxString> m_held;
};
