#include "src/shell/ui/CEventWorkApp.h"

#include "Common/Db/WebserviceErrors.h"

#include <wx/modalhook.h>

#include <memory>
#include <vector>

namespace
{
/// What the user does in a modal dialog is not a part of the work that
/// opened it: its failures get their own box.
class CModalDialogWork : public wxModalDialogHook
{
protected:
    int Enter(wxDialog*) override
    {
        m_boundaries.push_back(std::make_unique<CWebserviceErrorBoundary>());
        return wxID_NONE;
    }
    void Exit(wxDialog*) override
    {
        if (!m_boundaries.empty())
            m_boundaries.pop_back();
    }

private:
    std::vector<std::unique_ptr<CWebserviceErrorBoundary>> m_boundaries;
};
}  // namespace

CEventWorkApp::CEventWorkApp()
{
    // One hook for the process, however many application objects are made.
    static CModalDialogWork hook;
    static const bool registered = (hook.Register(), true);
    (void)registered;
}

void CEventWorkApp::CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor, wxEvent& event) const
{
    const CWebserviceErrorScope oneReport;
    wxApp::CallEventHandler(handler, functor, event);
}
