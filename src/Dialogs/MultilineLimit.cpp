#include "src/Dialogs/MultilineLimit.h"

#include <wx/textctrl.h>

void CMultilineLimit::Attach(wxTextCtrl* text, size_t limit)
{
    m_text = text;
    m_limit = limit;
    Remember();
}

bool CMultilineLimit::TakeBackTypedExcess()
{
    if (!m_text)
        return false;
    const wxString now = m_text->GetValue();
    if (m_limit > 0 && now.length() > m_limit && now.length() == m_last.length() + 1)
    {
        // The box is in the middle of its change: it is put back once that is done.
        wxTextCtrl* text = m_text;
        const wxString last = m_last;
        const long at = m_text->GetInsertionPoint();
        m_text->CallAfter([text, last, at] {
            text->ChangeValue(last);
            text->SetInsertionPoint(at > 0 ? at - 1 : 0);
        });
        return true;
    }
    m_last = now;
    return false;
}

void CMultilineLimit::Remember()
{
    if (m_text)
        m_last = m_text->GetValue();
}
