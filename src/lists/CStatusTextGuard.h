#pragma once
/// A progress text in one field of the main window's status bar for the
/// length of a block: made, it saves the field's text and shows its own;
/// destroyed, on every way out of the block, it puts the saved text back.
/// Guards nest on one field, each restoring what it found.
///
/// It holds no window: it asks the status-text sink the shell installs,
/// both when made and when destroyed, so a main window that is gone by then
/// is simply not touched.
#include <wx/string.h>

/// The main window's status bar as the guard sees it.
class IStatusTextSink
{
public:
    virtual ~IStatusTextSink() = default;
    virtual bool HasStatusBar() const = 0;
    virtual wxString GetStatusText(int field) const = 0;
    /// Ignored by a window without a status bar.
    virtual void SetStatusText(const wxString& text, int field) = 0;
};

/// The main window's sink (not owned); null while there is no main window.
void SetStatusTextSink(IStatusTextSink* sink);
IStatusTextSink* GetStatusTextSink();

class CStatusTextGuard
{
public:
    CStatusTextGuard(int field, wxString text);
    ~CStatusTextGuard();
    CStatusTextGuard(const CStatusTextGuard&) = delete;
    CStatusTextGuard& operator=(const CStatusTextGuard&) = delete;

private:
    int m_field;
    wxString m_saved;
};
