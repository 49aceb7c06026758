#pragma once
/// The progress box of a long import or outsourcing step: application-modal,
/// range 100, shown at the first step and gone with the object.
#include "src/importing/Outsourcing.h"

#include <wx/progdlg.h>

#include <memory>

class CStepProgressBox
{
public:
    CStepProgressBox(const wxString& title, const wxString& message) : m_title(title), m_message(message) {}

    /// What the step functions call; the box lives as long as this object.
    OutsourceProgress Steps()
    {
        return [this](int value, const wxString& message) {
            if (!m_box)
                m_box = std::make_unique<wxProgressDialog>(m_title, m_message, 100, nullptr,
                                                           wxPD_APP_MODAL | wxPD_SMOOTH | wxPD_AUTO_HIDE);
            m_box->Update(value, message);
        };
    }

private:
    wxString m_title;
    wxString m_message;
    std::unique_ptr<wxProgressDialog> m_box;
};
