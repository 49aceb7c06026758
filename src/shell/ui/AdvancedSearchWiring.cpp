#include "src/shell/ui/AdvancedSearchWiring.h"

#include "src/search/AllAdsSearch.h"
#include "src/search/SearchRun.h"
#include "src/search/SearchTreeModel.h"
#include "src/search/ui/CAdvanceSearchPane.h"
#include "src/shell/ui/ShellPanes.h"

namespace
{
/// The notebook's view of the pane.
class AdvancedSearchPage : public IDetailPage
{
public:
    wxWindow* GetWindow() override { return CAdvanceSearchPane::Instance(); }
};
}  // namespace

void WireAdvancedSearchPane()
{
    KvShellPanes().detailPages[kDetailAdvancedSearch] = [](wxWindow* parent) -> IDetailPage* {
        static AdvancedSearchPage page;
        CAdvanceSearchPane* pane = CAdvanceSearchPane::Instance(parent);
        AdvancedSearchHooks hooks;
        hooks.isSearchRunning = IsSearchRunning;
        hooks.startSearch = [](bool allAds) {
            if (allAds)
                StartAllAdsSearch(nullptr);
            else
                StartSearch(nullptr);
        };
        pane->SetHooks(hooks, nullptr);
        return &page;
    };

    CSearchTreeHooks& tree = CSearchTreeHooks::Instance();
    tree.editAdvanced = [](const wxString& storedName, bool general, const wxString& owner) {
        if (CAdvanceSearchPane* pane = CAdvanceSearchPane::Instance())
        {
            pane->ClearCriteria();
            pane->SetLoadedSearch(storedName, general);
            pane->RestoreSearch(owner);
        }
    };
    tree.advancedLoadedName = [] {
        CAdvanceSearchPane* pane = CAdvanceSearchPane::Instance();
        return pane ? pane->GetLoadedSearchName() : wxString();
    };
    tree.clearAdvanced = [] {
        if (CAdvanceSearchPane* pane = CAdvanceSearchPane::Instance())
            pane->ClearCriteria();
    };
}
