#include "src/shell/ui/SearchPanesWiring.h"

#include "Common/Session/CUser.h"
#include "src/search/AllAdsSearch.h"
#include "src/search/QuickPanelSearches.h"
#include "src/search/SearchPanelModel.h"
#include "src/search/SearchRun.h"
#include "src/search/SearchTreeModel.h"
#include "src/search/ui/CAdvanceSearchPane.h"
#include "src/search/ui/CSaveSearchDlg.h"
#include "src/search/ui/CSearchPanel.h"
#include "src/search/ui/CTreeCntrlPane.h"
#include "src/shell/ui/ShellPanes.h"


namespace
{
/// The notebook's view of the pane.
class AdvancedSearchPage : public IDetailPage
{
public:
    wxWindow* GetWindow() override { return CAdvanceSearchPane::Instance(); }
    void LoadAd(const AdReference&) override {}
};

bool HasRight9()
{
    const CUser* user = CUser::Get();
    return user && user->HasRight9();
}

void AddToSearchTree(const wxString& storedName, int position)
{
    if (CTreeCntrlPane* tree = CTreeCntrlPane::Get())
        tree->AddSearchItem(storedName, static_cast<size_t>(position));
}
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
        pane->SetHooks(hooks, AddToSearchTree);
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

void WireQuickSearchSaving()
{
    CSearchPanel::SetSaveHandler([](CSearchPanel& panel) {
        SaveSearchHooks hooks;
        hooks.askName = [&panel](const wxString& proposed, wxString& folder, wxString& name) {
            CSaveSearchDlg dialog(&panel);
            dialog.FillFolders(proposed);
            dialog.AskName(folder, name);
        };
        hooks.addTreeItem = AddToSearchTree;
        SaveQuickSearch(panel.GetModel(), IsSearchRunning(), HasRight9(), hooks);
        panel.ShowModel();
    });

    CSearchTreeHooks& tree = CSearchTreeHooks::Instance();
    tree.editQuick = [](const wxString& storedName, bool general, const wxString& owner) {
        CSearchPanel* panel = CSearchPanel::Instance();
        if (!panel)
            return;
        panel->ClearCriteria();
        panel->LoadedSearchName() = storedName;
        panel->IsGeneralSearch() = general;
        panel->RestoreCriteria(owner);
    };
    tree.quickLoadedName = [] {
        CSearchPanel* panel = CSearchPanel::Instance();
        return panel ? panel->LoadedSearchName() : wxString();
    };
    tree.clearQuick = [] {
        if (CSearchPanel* panel = CSearchPanel::Instance())
            panel->ClearCriteria();
    };
}
