#pragma once
/// A small window saying what the program is busy with ("Refreshing
/// Kestrovan......"), shown for as long as it lives and drawn whole before
/// the work goes on: the toolkit's busy box showed an empty frame while the
/// handler held the loop. While the UI thread waits on the service, the
/// wait's window says the same above its Cancel and this one steps aside,
/// so that the user sees one window for the work.
#include <wx/string.h>

class wxFrame;
class wxWindow;

class CBusyNote
{
public:
    /// Centred on `parent`, or on the screen without one.
    explicit CBusyNote(const wxString& text, wxWindow* parent = nullptr);
    ~CBusyNote();
    CBusyNote(const CBusyNote&) = delete;
    CBusyNote& operator=(const CBusyNote&) = delete;

    /// The innermost note alive on the UI thread, or null.
    static CBusyNote* Get();
    const wxString& GetText() const { return m_text; }
    /// The note's window (named "BusyNote"), for tests.
    wxFrame* GetWindow() const { return m_window; }

    /// Steps aside while another window says the same, and comes back, drawn whole.
    void StepAside();
    void ComeBack();

private:
    void ShowDrawn();

    wxString m_text;
    wxFrame* m_window = nullptr;
    CBusyNote* m_outer = nullptr;
};
