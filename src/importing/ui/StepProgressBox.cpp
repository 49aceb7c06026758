#include "src/importing/ui/StepProgressBox.h"

#include "webservice/WsSettlingCalls.h"

CStepProgressBox::CStepProgressBox(wxWindow* parent, const wxString& title, const wxString& message)
    : m_parent(parent), m_title(title), m_message(message), m_previous(ReplaceThreadCallWait(this))
{
}

CStepProgressBox::~CStepProgressBox()
{
    if (m_previousWaiting && m_previous)
        m_previous->WaitOver();
    // A wait installed after this one stays.
    if (IWsCallWait* current = ReplaceThreadCallWait(m_previous); current != this)
        ReplaceThreadCallWait(current);
}

OutsourceProgress CStepProgressBox::Steps()
{
    return [this](int value, const wxString& message) {
        if (!m_box)
        {
            m_box = std::make_unique<wxProgressDialog>(m_title, m_message, 100, m_parent,
                                                       wxPD_APP_MODAL | wxPD_SMOOTH | wxPD_AUTO_HIDE |
                                                           wxPD_CAN_ABORT);
            // A progress box calls itself short-lived, so a box would not
            // take it as its parent and would open under it ("File has
            // been downloaded!"). This one outlives every box of its step:
            // the step waits for each box to be answered.
            m_box->SetExtraStyle(m_box->GetExtraStyle() & ~wxWS_EX_TRANSIENT);
        }
        m_value = value;
        m_text = message;
        if (!m_box->Update(value, message))
            m_cancelled = true;
    };
}

bool CStepProgressBox::MayCall()
{
    return !m_cancelled && (!m_previous || m_previous->MayCall());
}

bool CStepProgressBox::Waiting(std::chrono::milliseconds waited)
{
    if (!m_box)
    {
        if (!m_previous)
            return true;
        m_previousWaiting = true;
        return m_previous->Waiting(waited);
    }
    // A step ended by the user may still settle what it left; asked at once
    // again, each of those waits would end in its first moment, and on a
    // server farther away than that nothing would be given back.
    const bool settling = m_cancelled && CWsSettlingCalls::ThreadSettles();
    if (settling && !m_settling)
    {
        m_box->Resume();
        m_settling = true;
    }
    // Drawing and the user's input only: the box's own Cancel among it.
    const bool clicked = !m_box->Update(m_value, m_text) || m_box->WasCancelled();
    if (settling)
    {
        if (clicked)
            m_settling = false;
        return !clicked;
    }
    if (clicked)
        m_cancelled = true;
    return !m_cancelled;
}

void CStepProgressBox::WaitOver()
{
    if (m_previousWaiting && m_previous)
        m_previous->WaitOver();
    m_previousWaiting = false;
}
