#include "src/shell/ui/FrameResultListHosts.h"

#include "src/allads/IAllAdsHost.h"
#include "src/allads/ui/CAllAdView.h"
#include "src/internetads/ui/CInternetAdView.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "src/shell/ui/CFrame.h"
#include "src/shell/ui/CMainFrameHost.h"
#include "src/shell/ui/CStatusBar.h"
#include "src/shell/ui/FramePrintListHost.h"
#include "src/shell/ui/ShellPanes.h"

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
    void ShowAdCount() override
    {
        if (CStatusBar* status = CStatusBar::Instance())
            status->UpdateAdCount();
    }
};

}  // namespace

IAllAdsHost& MainFrameAllAdsHost()
{
    static CFrameAllAdsHost host;
    return host;
}

void InstallResultLists()
{
    InstallInternetAdList(MainFramePrintListHost(), KvShellPanes().internetAds);
    InstallAllAdsList(MainFrameAllAdsHost(), KvShellPanes().allAds);
}
