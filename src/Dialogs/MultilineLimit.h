#pragma once
/// An input limit for a multi-line text box, which GTK's text view does not
/// offer: a character typed beyond the limit is taken back, as a limited box
/// refuses it. Longer text that arrives at once (pasted, or set by the
/// program) is left to the box's own change handler.
#include <wx/string.h>

class wxTextCtrl;

class CMultilineLimit
{
public:
    /// `limit` 0: none.
    void Attach(wxTextCtrl* text, size_t limit);
    void SetLimit(size_t limit) { m_limit = limit; }
    size_t GetLimit() const { return m_limit; }
    /// Call first in the box's change handler: true when a typed character
    /// went past the limit; it is taken back once the box's change is over
    /// (the handler then has nothing more to do).
    bool TakeBackTypedExcess();
    /// The text now in the box is the one the next change is compared with.
    void Remember();

private:
    wxTextCtrl* m_text = nullptr;
    size_t m_limit = 0;
    wxString m_last;
};
