#pragma once
/// Shows a text in one field of the main window's status bar for as long as
/// the guard lives, then puts the field's previous text back. The main
/// window installs the sink; without one (tests, no window) nothing shows.
#include <wx/string.h>
#include <functional>

class CStatusTextGuard
{
public:
    CStatusTextGuard(const wxString& text, int field);
    ~CStatusTextGuard();
    CStatusTextGuard(const CStatusTextGuard&) = delete;
    CStatusTextGuard& operator=(const CStatusTextGuard&) = delete;

    struct Sink
    {
        std::function<wxString(int field)> get;
        std::function<void(const wxString& text, int field)> set;
    };
    /// Installs the main window's status bar (an empty sink removes it).
    static void SetSink(Sink sink);

private:
    int m_field;
    wxString m_saved;
    bool m_shown = false;
};
