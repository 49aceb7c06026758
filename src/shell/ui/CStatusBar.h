#pragma once
/// The main window's status bar: the status text, eight dots telling whether
/// the production system's services run (a right click on them offers to
/// re-read their states), and the number of ads on the current catalog page.
/// Any thread may set the status text.
#include <wx/statusbr.h>
#include <wx/thread.h>

class wxBitmapButton;
class wxMenu;

class CStatusBar : public wxStatusBar
{
public:
    /// The frame's status bar; null before the frame made it and after it went.
    static CStatusBar* Instance();

    CStatusBar(wxWindow* parent, wxWindowID id, long style, const wxString& name);
    ~CStatusBar() override;

    /// Service setters: state 0 running (green dot), 1 stopped (red); `host`
    /// is the machine the service runs on.
    void SetCameraReadyServiceStatus(int state, const wxString& host) { SetServiceStatus(1, state, host); }
    void SetSetupServiceStatus(int state, const wxString& host) { SetServiceStatus(2, state, host); }
    void SetAdChangeServiceStatus(int state, const wxString& host) { SetServiceStatus(3, state, host); }
    void SetWatchServiceStatus(int state, const wxString& host) { SetServiceStatus(4, state, host); }
    void SetPurgingServiceStatus(int state, const wxString& host) { SetServiceStatus(5, state, host); }
    void SetPreflightServiceStatus(int state, const wxString& host) { SetServiceStatus(6, state, host); }
    void SetReminderServiceStatus(int state, const wxString& host) { SetServiceStatus(7, state, host); }
    void SetJobJacketServiceStatus(int state, const wxString& host) { SetServiceStatus(8, state, host); }

    /// Writes the ad count of the current catalog page into field 2.
    void UpdateAdCount();

    /// Sets a field's text. On the UI thread at once (under the text lock);
    /// from another thread the text is posted to the UI thread, as the toolkit
    /// must not be touched from there. (The toolkit's own is not virtual: set
    /// texts through this class, CStatusBar::Instance() or CFrame.)
    void SetStatusText(const wxString& text, int field = 0);
    /// A field's text as last set through this class on the UI thread; any
    /// thread may ask (the toolkit's own getter is for the UI thread only).
    wxString GetShownText(int field);

    /// The dot of a state: 10 x 9 pixels, green for 0, red otherwise.
    static wxBitmap MakeStatusIcon(int state);

    wxBitmapButton* GetServiceButton(int button) const;
    int GetServiceState(int button) const { return m_states[button - 1]; }
    wxMenu* GetPopupMenu() const { return m_popup; }
    /// Whether a point of the bar (its coordinates) lies on the dots' field.
    bool IsOnServiceField(const wxPoint& point) const;

private:
    void SetServiceStatus(int button, int state, const wxString& host);
    void FitFieldToText(const wxString& text, int field);
    void PlaceServiceButtons();
    void OnSize(wxSizeEvent& event);
    void OnServiceButton(wxCommandEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnRefreshServiceStatus(wxCommandEvent& event);

    wxBitmapButton* m_buttons[8] = {};
    int m_states[8] = {};
    wxMenu* m_popup = nullptr;
    wxMutex m_textLock;
    int m_widths[4] = {};
    wxString m_shownTexts[4];

    wxDECLARE_EVENT_TABLE();
};
