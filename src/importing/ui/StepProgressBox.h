#pragma once
/// The progress box of a long import or outsourcing step: application-modal,
/// range 100, shown over the window that runs the step at the first step and
/// gone with the object. While it shows it is the wait of the step's calls
/// and transfers: they keep it drawn, and its Cancel (Escape, its close
/// button) ends the one waiting and every later one of the step, so the step
/// fails as one piece. What the ended step still settles (CWsSettlingCalls:
/// a claim given back, a write read back) waits in the box anew, and its
/// Cancel ends that in its turn.
#include "src/importing/Outsourcing.h"
#include "webservice/CWsCallContext.h"

#include <wx/progdlg.h>

#include <chrono>
#include <memory>

class CStepProgressBox : public IWsCallWait
{
public:
    CStepProgressBox(wxWindow* parent, const wxString& title, const wxString& message);
    ~CStepProgressBox() override;
    CStepProgressBox(const CStepProgressBox&) = delete;
    CStepProgressBox& operator=(const CStepProgressBox&) = delete;

    /// What the step functions call; the box lives as long as this object.
    OutsourceProgress Steps();
    /// Whether the user ended the step.
    bool Cancelled() const { return m_cancelled; }

    bool MayCall() override;
    bool Waiting(std::chrono::milliseconds waited) override;
    void WaitOver() override;

private:
    wxWindow* m_parent;
    wxString m_title;
    wxString m_message;
    std::unique_ptr<wxProgressDialog> m_box;
    int m_value = 0;
    wxString m_text;
    // The wait installed before the box: the step's waits before its first
    // step are its.
    IWsCallWait* m_previous = nullptr;
    bool m_previousWaiting = false;
    bool m_cancelled = false;
    // Cancelled, the box shows a settling wait, with a Cancel of its own.
    bool m_settling = false;
};
