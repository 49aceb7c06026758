#pragma once
// Logging in to the real program as a user would, for the GUI tests that
// start it against the local test service.
#include "src/shell/ui/CLoginDlg.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

// Toolkit log messages go to standard error: a log box would stop the test.
inline void LogToStderr()
{
    wxInitAllImageHandlers();
    if (!dynamic_cast<wxLogStderr*>(wxLog::GetActiveTarget()))
        delete wxLog::SetActiveTarget(new wxLogStderr());
}

// Fills the login dialog as a user would, one step per tick, while the
// dialog's modal loop runs; records how long the Login press took to give
// the main window.
class LoginDriver : public wxTimer
{
public:
    LoginDriver(wxString user, wxString password) : m_user(std::move(user)), m_password(std::move(password))
    {
        Start(250);
    }
    bool Pressed() const { return m_step > 5; }

    void Notify() override
    {
        CLoginDlg* dialog = FindDialog();
        if (!dialog)
            return;
        // Without a window manager a click does not move the keyboard focus
        // reliably, so the focus is put into each field and the keys typed.
        switch (m_step)
        {
        case 0:
        case 2:
        {
            wxTextCtrl* field = m_step == 0 ? dialog->GetUserField() : dialog->GetPasswordField();
            field->SetFocus();
            field->Clear();
            ++m_step;
            break;
        }
        case 1:
        case 3:
        {
            wxTextCtrl* field = m_step == 1 ? dialog->GetUserField() : dialog->GetPasswordField();
            const wxString& text = m_step == 1 ? m_user : m_password;
            if (!m_typed)
            {
                m_sim.Text(text.utf8_str());
                m_typed = true;
                m_waits = 0;
            }
            else if (field->GetValue() == text)
            {
                m_typed = false;
                ++m_step;
            }
            else if (++m_waits > 8)
            {
                m_typed = false;  // keys lost: type the field again
                --m_step;
            }
            break;
        }
        case 4:
            // Enter in the password field presses the default button, Login.
            dialog->GetPasswordField()->SetFocus();
            ++m_step;
            break;
        case 5:
            m_sim.Char(WXK_RETURN);
            ++m_step;
            Stop();
            break;
        default:
            break;
        }
    }

private:
    static CLoginDlg* FindDialog()
    {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<CLoginDlg*>(window); dialog && dialog->IsShown())
                return dialog;
        return nullptr;
    }

    wxString m_user;
    wxString m_password;
    int m_step = 0;
    int m_waits = 0;
    bool m_typed = false;
    wxUIActionSimulator m_sim;
};

