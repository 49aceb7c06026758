#pragma once
/// The progress box of a long import or outsourcing step: application-modal,
/// range 100, shown over the window that runs the step at the first step and
/// gone with the object.
#include "src/importing/Outsourcing.h"

#include <wx/progdlg.h>

#include <memory>

class CStepProgressBox
{
public:
    CStepProgressBox(wxWindow* parent, const wxString& title, const wxString& message)
        : m_parent(parent), m_title(title), m_message(message)
    {
    }

    /// What the step functions call; the box lives as long as this object.
    OutsourceProgress Steps()
    {
        return [this](int value, const wxString& message) {
            if (!m_box)
            {
                m_box = std::make_unique<wxProgressDialog>(m_title, m_message, 100, m_parent,
                                                           wxPD_APP_MODAL | wxPD_SMOOTH | wxPD_AUTO_HIDE);
                // A progress box calls itself short-lived, so a box would not
                // take it as its parent and would open under it ("File has
                // been downloaded!"). This one outlives every box of its step:
                // the step waits for each box to be answered.
                m_box->SetExtraStyle(m_box->GetExtraStyle() & ~wxWS_EX_TRANSIENT);
            }
            m_box->Update(value, message);
        };
    }

private:
    wxWindow* m_parent;
    wxString m_title;
    wxString m_message;
    std::unique_ptr<wxProgressDialog> m_box;
};
