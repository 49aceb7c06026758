#include "src/shell/ui/CMainFrameHost.h"

#include "Common/Prefs/CReadPrefs.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "src/shell/ui/CFrame.h"
#include "src/shell/ui/CMainPropertySheet.h"
#include "src/shell/ui/CStatusBar.h"
#include "src/shell/ui/ShellPanes.h"
#include "src/shell/ui/Splitters.h"

namespace MainFrameHost
{
wxFrame* Create(const wxString& title)
{
    CFrame* frame = CFrame::Instance(title);
    if (frame)
        frame->ShowAtStartup();
    return frame;
}

void RestoreLayout(const CReadPrefs& prefs)
{
    const int page = prefs.GetLastPageSelected();
    CMainPropertySheet* sheet = CMainPropertySheet::Instance();
    if (sheet && page >= 0 && page <= 6)
        sheet->SetSelection(page);
    RestoreSplitterSashes();
    if (CFrame* frame = CFrame::Get())
        frame->FitMinimumSizeToPanes();
}

void ShowServiceStatus(const CServiceStatus::Entries& entries)
{
    CStatusBar* bar = CStatusBar::Instance();
    if (!bar)
        return;
    // In the order of CServiceStatus::ServiceNames.
    bar->SetPurgingServiceStatus(entries[0].status, entries[0].address);
    bar->SetPreflightServiceStatus(entries[1].status, entries[1].address);
    bar->SetCameraReadyServiceStatus(entries[2].status, entries[2].address);
    bar->SetSetupServiceStatus(entries[3].status, entries[3].address);
    bar->SetAdChangeServiceStatus(entries[4].status, entries[4].address);
    bar->SetWatchServiceStatus(entries[5].status, entries[5].address);
    bar->SetReminderServiceStatus(entries[6].status, entries[6].address);
    bar->SetJobJacketServiceStatus(entries[7].status, entries[7].address);
}

void MoveSearchSashBack()
{
    NudgeSearchSash();
}

void OnIdle()
{
    // A list's selection loads the detail page on show itself, once: idle
    // time only keeps the tools in step with the page.
    CCatalogNoteBook* catalog = CCatalogNoteBook::Instance();
    if (!catalog)
        return;
    const int page = catalog->GetCurrentPage();
    if (CFrame* frame = CFrame::Get())
        frame->EnableToolsForPage(page == 0, page);
}

bool IsSearchRunning()
{
    const auto& running = KvShellPanes().services.isSearchRunning;
    return running && running();
}

void RefreshLists()
{
    CCatalogNoteBook* catalog = CCatalogNoteBook::Instance();
    if (!catalog)
        return;
    if (IAdListView* print = catalog->GetPrintPage())
        print->RefreshList();
    if (IAdListView* internet = catalog->GetInternetPage())
        internet->RefreshList();
}
}  // namespace MainFrameHost
