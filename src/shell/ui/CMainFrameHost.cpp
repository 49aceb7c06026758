#include "src/shell/ui/CMainFrameHost.h"

#include "Common/Prefs/CReadPrefs.h"

#include <wx/frame.h>
#include <wx/statusbr.h>

namespace
{
wxFrame* g_frame = nullptr;
}

namespace MainFrameHost
{
wxFrame* Create(const wxString& title)
{
    g_frame = new wxFrame(nullptr, wxID_ANY, title);
    g_frame->CreateStatusBar(2);
    g_frame->Bind(wxEVT_DESTROY, [](wxWindowDestroyEvent& event) {
        if (event.GetWindow() == g_frame)
            g_frame = nullptr;
        event.Skip();
    });
    return g_frame;
}

void RestoreLayout(const CReadPrefs&)
{
}

void ShowServiceStatus(const CServiceStatus::Entries& entries)
{
    if (!g_frame || !g_frame->GetStatusBar())
        return;
    int running = 0;
    for (const auto& entry : entries)
        running += entry.status == 0 ? 1 : 0;
    g_frame->GetStatusBar()->SetStatusText(wxString::Format("Services running: %d", running), 1);
}

void MoveSearchSashBack()
{
}

void OnIdle()
{
}

bool IsSearchRunning()
{
    return false;
}

void RefreshLists()
{
}
}  // namespace MainFrameHost
