#include "Common/DialogCommon/MultiLineText.h"

#include "Common/Text/WrapRule.h"

#include <algorithm>

namespace
{
constexpr long kWrapStyles = wxTE_WORDWRAP | wxTE_CHARWRAP | wxTE_BESTWRAP | wxTE_DONTWRAP;
}  // namespace

CMultiLineText::CMultiLineText(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                               const wxSize& size, long style)
    : wxTextCtrl(parent, id, wxString(), pos, size, (style & ~kWrapStyles) | wxTE_MULTILINE)
{
    // What the user types or pastes is wrapped as it lands, before the
    // field lays it out.
    Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        WrapFor(GetValue());
        event.Skip();
    });
    if (!value.empty())
        ChangeValue(value);
}

void CMultiLineText::WrapFor(const wxString& text)
{
    const bool characters = NeedsCharacterWrap(text);
    if (characters == m_characterWrap)
        return;
    m_characterWrap = characters;
    SetWindowStyleFlag((GetWindowStyleFlag() & ~kWrapStyles) | (characters ? wxTE_CHARWRAP : wxTE_BESTWRAP));
}

void CMultiLineText::DoSetValue(const wxString& value, int flags)
{
    WrapFor(value);
    wxTextCtrl::DoSetValue(value, flags);
}

void CMultiLineText::WriteText(const wxString& text)
{
    // The text as it will read once `text` replaces the selection.
    wxString after = GetValue();
    long from = 0;
    long to = 0;
    GetSelection(&from, &to);
    if (from == to)
        from = to = GetInsertionPoint();
    const size_t start = std::min(static_cast<size_t>(std::max(0L, from)), after.length());
    const size_t end = std::min(std::max(static_cast<size_t>(std::max(0L, to)), start), after.length());
    after.replace(start, end - start, text);
    WrapFor(after);
    wxTextCtrl::WriteText(text);
}
