#include "src/lists/ui/RefreshWork.h"

#include "Common/Base/Prompt.h"
#include "src/dblayer/HistoryEntries.h"
#include "webservice/WsSettlingCalls.h"

#include <wx/intl.h>

namespace
{
CRefreshWork* g_current = nullptr;
}  // namespace

CRefreshWork::CRefreshWork(const wxString& note, wxWindow* parent, const wxString& left)
    : m_outer(g_current), m_left(left)
{
    g_current = this;
    if (m_outer)
        return;
    // Its reads' failure is told once, when the refresh is over.
    m_quiet.emplace();
    m_note = std::make_unique<CBusyNote>(note, parent);
    // What a refresh shows counts from the server's clock as it is now.
    RereadServerTime();
}

CRefreshWork::~CRefreshWork()
{
    g_current = m_outer;
}

void CRefreshWork::Tell(bool read)
{
    if (m_outer)
    {
        m_outer->m_partsRead = m_outer->m_partsRead && read;
        return;
    }
    if (!m_quiet)
        return;
    m_note->StepAside();
    const bool failed = !read || !m_partsRead || m_quiet->Failed();
    m_quiet.reset();
    if (!failed)
        return;
    if (!CWsSettlingCalls::WorkCancelled())
    {
        ShowWebserviceError();
        return;
    }
    CountAsFailureBox();
    ShowMessage(wxString::Format(_("The refresh was cancelled: %s."), m_left), _("Kestrovan"),
                wxOK | wxCENTRE | wxICON_INFORMATION);
}
