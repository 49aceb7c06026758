#include "src/shell/ui/FrameResultListHosts.h"

#include "src/allads/IAllAdsHost.h"
#include "src/allads/ui/CAllAdView.h"
#include "src/internetads/ui/CInternetAdView.h"
#include "src/lists/CStatusTextGuard.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "src/shell/ui/CFrame.h"
#include "src/shell/ui/CMainFrameHost.h"
#include "src/shell/ui/CMainPropertySheet.h"
#include "src/shell/ui/FramePrintListHost.h"
#include "src/shell/ui/ShellPanes.h"

#include <wx/statusbr.h>

namespace
{
class CFrameAllAdsHost : public IAllAdsHost
{
public:
    bool IsSearchRunning() const override { return MainFrameHost::IsSearchRunning(); }
    void ShowCatalogPage(int page) override
    {
        if (CCatalogNoteBook* catalog = CCatalogNoteBook::Instance())
            catalog->SetSelection(page);
    }
    void ReloadDetailPage() override
    {
        if (CMainPropertySheet* sheet = CMainPropertySheet::Instance())
            sheet->UpdateScheduleTabTitle(-1);
    }
};

class CFrameStatusTextSink : public IStatusTextSink
{
public:
    bool HasStatusBar() const override { return Bar() != nullptr; }
    wxString GetStatusText(int field) const override
    {
        wxStatusBar* bar = Bar();
        return bar && field < bar->GetFieldsCount() ? bar->GetStatusText(field) : wxString();
    }
    void SetStatusText(const wxString& text, int field) override
    {
        wxStatusBar* bar = Bar();
        if (bar && field < bar->GetFieldsCount())
            bar->SetStatusText(text, field);
    }

private:
    static wxStatusBar* Bar()
    {
        CFrame* frame = CFrame::Get();
        return frame ? frame->GetStatusBar() : nullptr;
    }
};
}  // namespace

IAllAdsHost& MainFrameAllAdsHost()
{
    static CFrameAllAdsHost host;
    return host;
}

IStatusTextSink& MainFrameStatusTextSink()
{
    static CFrameStatusTextSink sink;
    return sink;
}

void InstallResultLists()
{
    InstallInternetAdList(MainFramePrintListHost(), KvShellPanes().internetAds);
    InstallAllAdsList(MainFrameAllAdsHost(), KvShellPanes().allAds);
    SetStatusTextSink(&MainFrameStatusTextSink());
}
