#include "src/shell/ui/SearchRunWiring.h"

#include "src/dblayer/SearchFetches.h"
#include "src/search/SearchRun.h"
#include "src/search/ui/CAdvanceSearchPane.h"
#include "src/search/ui/CSearchPanel.h"
#include "Common/Base/CommandIds.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "src/shell/ui/CFrame.h"
#include "src/shell/ui/CStatusBar.h"
#include "src/shell/ui/ShellPanes.h"
#include "src/shell/ui/Splitters.h"

#include <wx/intl.h>
#include <wx/menu.h>

namespace
{
using PageGetter = IAdListView* (CCatalogNoteBook::*)() const;

wxWindow* ListWindow(PageGetter page)
{
    CCatalogNoteBook* catalog = CCatalogNoteBook::Instance();
    IAdListView* list = catalog ? (catalog->*page)() : nullptr;
    return list ? list->GetWindow() : nullptr;
}

/// The command goes to the window's own handlers only, not on to its parents.
void SendCommand(wxWindow* window, int id)
{
    if (!window)
        return;
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(window);
    event.StopPropagation();
    window->GetEventHandler()->ProcessEvent(event);
}

void EnableTopMenu(wxMenuBar* bar, const wxString& title, bool enable)
{
    const int index = bar->FindMenu(wxGetTranslation(title));
    if (index != wxNOT_FOUND)
        bar->EnableTop(index, enable);
}

void EnableSearchControls(bool enable)
{
    CFrame* frame = CFrame::Get();
    if (!frame)
        return;
    CVerticalSplitter* splitter = CVerticalSplitter::Instance();
    wxMenuBar* bar = frame->GetMenuBar();
    auto menus = [bar, enable] {
        if (!bar)
            return;
        if (bar->GetMenuCount() > 0)
            bar->EnableTop(0, enable);
        EnableTopMenu(bar, "View", enable);
        EnableTopMenu(bar, "Actions", enable);
    };
    // The search pages' own Search, Save and Clear wait for the search too.
    if (CSearchPanel* panel = CSearchPanel::Instance())
        panel->SetSearchRunning(!enable);
    if (CAdvanceSearchPane* pane = CAdvanceSearchPane::Instance())
        pane->SetSearchRunning(!enable);
    if (!enable)
    {
        if (splitter)
            splitter->Enable(false);
        frame->SetSearchState(true);
        menus();
    }
    else
    {
        menus();
        frame->SetSearchState(false);
        if (splitter)
            splitter->Enable(true);
    }
}
} // namespace

void WireSearchRun()
{
    SearchRunTargets& targets = SearchTargets();
    targets.fetchers.catalog = FetchCatalogData;
    targets.fetchers.joint = FetchJointData;
    targets.fetchers.preprint = FetchPrePrintData;
    targets.fetchers.internet = FetchInternetData;

    targets.getStatusText = [](int field) {
        CStatusBar* status = CFrame::Get() ? CStatusBar::Instance() : nullptr;
        return status ? status->GetStatusText(field) : wxString();
    };
    targets.setStatusText = [](const wxString& text, int field) {
        if (CFrame* frame = CFrame::Get())
            frame->SetStatusText(text, field);
    };
    targets.enableSearchControls = EnableSearchControls;

    targets.refillInternetList = [] { SendCommand(ListWindow(&CCatalogNoteBook::GetInternetPage), KV_ID_LISTS_REFILL); };
    targets.refillPrintList = [] { SendCommand(ListWindow(&CCatalogNoteBook::GetPrintPage), KV_ID_LISTS_REFILL); };
    targets.refillAllAdsList = [] { SendCommand(ListWindow(&CCatalogNoteBook::GetAllAdsPage), KV_ID_LISTS_REFILL); };
    targets.searchFinished = [] { SendCommand(CFrame::Get(), KV_ID_SEARCH_FINISHED); };
    targets.repaintLists = [] {
        for (PageGetter page :
             {&CCatalogNoteBook::GetInternetPage, &CCatalogNoteBook::GetPrintPage, &CCatalogNoteBook::GetAllAdsPage})
            if (wxWindow* list = ListWindow(page))
                list->Refresh(true);
    };

    KvShellServices& services = KvShellPanes().services;
    services.isSearchRunning = IsSearchRunning;
    services.cancelSearch = CancelSearch;
}
