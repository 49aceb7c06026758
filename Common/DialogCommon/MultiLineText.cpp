#include "Common/DialogCommon/MultiLineText.h"

#include "Common/Text/WrapRule.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <utility>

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
    g_signal_connect_after(GetHandle(), "size-allocate", G_CALLBACK(&CMultiLineText::OnAllocated), this);
    if (!value.empty())
        ChangeValue(value);
}

CMultiLineText::~CMultiLineText()
{
    g_signal_handlers_disconnect_by_data(GetHandle(), this);
}

void CMultiLineText::OnAllocated(void*, void* allocation, void* self)
{
    auto* field = static_cast<CMultiLineText*>(self);
    // The first size is a placeholder one pixel wide.
    if (field->m_sized || static_cast<GdkRectangle*>(allocation)->width <= 1)
        return;
    field->m_sized = true;
    // Not while the toolkit is giving sizes: the text changes the field's.
    if (field->m_held)
        field->CallAfter([field] { field->Release(); });
}

void CMultiLineText::Release() const
{
    if (!m_held)
        return;
    const wxString text = std::move(*m_held);
    m_held.reset();
    auto* self = const_cast<CMultiLineText*>(this);
    const bool modified = self->IsModified();
    self->wxTextCtrl::DoSetValue(text, 0);
    if (modified)
        self->MarkDirty();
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
    if (m_sized || !m_characterWrap)
    {
        m_held.reset();
        wxTextCtrl::DoSetValue(value, flags);
        return;
    }
    m_held.reset();
    wxTextCtrl::DoSetValue(wxString(), flags & ~SetValue_SendEvent);
    m_held = value;
    if (flags & SetValue_SendEvent)
        SendTextUpdatedEvent();
}

wxString CMultiLineText::GetValue() const
{
    return m_held ? *m_held : wxTextCtrl::GetValue();
}

bool CMultiLineText::IsEmpty() const
{
    return m_held ? m_held->empty() : wxTextCtrl::IsEmpty();
}

wxTextPos CMultiLineText::GetLastPosition() const
{
    return m_held ? static_cast<wxTextPos>(m_held->length()) : wxTextCtrl::GetLastPosition();
}

// What edits the text or asks for a place in it lays the held text out first.
void CMultiLineText::Remove(long from, long to)
{
    Release();
    wxTextCtrl::Remove(from, to);
}

void CMultiLineText::SetInsertionPoint(long pos)
{
    Release();
    wxTextCtrl::SetInsertionPoint(pos);
}

long CMultiLineText::GetInsertionPoint() const
{
    Release();
    return wxTextCtrl::GetInsertionPoint();
}

void CMultiLineText::SetSelection(long from, long to)
{
    Release();
    wxTextCtrl::SetSelection(from, to);
}

void CMultiLineText::GetSelection(long* from, long* to) const
{
    Release();
    wxTextCtrl::GetSelection(from, to);
}

int CMultiLineText::GetNumberOfLines() const
{
    Release();
    return wxTextCtrl::GetNumberOfLines();
}

int CMultiLineText::GetLineLength(long lineNo) const
{
    Release();
    return wxTextCtrl::GetLineLength(lineNo);
}

wxString CMultiLineText::GetLineText(long lineNo) const
{
    Release();
    return wxTextCtrl::GetLineText(lineNo);
}

long CMultiLineText::XYToPosition(long x, long y) const
{
    Release();
    return wxTextCtrl::XYToPosition(x, y);
}

bool CMultiLineText::PositionToXY(long pos, long* x, long* y) const
{
    Release();
    return wxTextCtrl::PositionToXY(pos, x, y);
}

void CMultiLineText::ShowPosition(long pos)
{
    Release();
    wxTextCtrl::ShowPosition(pos);
}

void CMultiLineText::WriteText(const wxString& text)
{
    Release();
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
