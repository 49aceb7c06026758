#include "src/prefs/ui/PrefsWiring.h"

#include "src/prefs/PrefsApply.h"
#include "src/prefs/PrefsHost.h"
#include "src/prefs/ui/CPrefsDlg.h"
#include "src/internetads/ui/CInternetAdView.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "src/search/ui/CTreeCntrlPane.h"

void WirePreferencesToWindows()
{
    CPrefsHost& host = CPrefsHost::Instance();
    host.savedSearchNames = [] {
        std::vector<wxString> names;
        if (CTreeCntrlPane* tree = CTreeCntrlPane::Get())
            tree->CollectSearchNames(names);
        return names;
    };
    host.markDefaultSearch = [] {
        if (CTreeCntrlPane* tree = CTreeCntrlPane::Get())
            tree->ColourDefaultSearch();
    };
    host.updateToDoLabel = [] {
        if (CTreeCntrlPane* tree = CTreeCntrlPane::Get())
            tree->UpdateToDoLabel();
    };
    CPrintAdView::SetColumnDialog([](wxWindow* parent) {
        ShowPreferencesIfSettingsRead([parent] {
            CPrefsDlg dialog(parent);
            dialog.SelectPage(5);
            dialog.SelectColumnListPage(false);
            dialog.ShowModal();
        });
    }, [] { ResetAndApplyColumns(false); });
    CInternetAdView::SetColumnDialog([](wxWindow* parent) {
        ShowPreferencesIfSettingsRead([parent] {
            CPrefsDlg dialog(parent);
            dialog.SelectPage(5);
            dialog.SelectColumnListPage(true);
            dialog.ShowModal();
        });
    }, [] { ResetAndApplyColumns(true); });
    CPrefsListRefresh& lists = host.lists;
    lists.collectPrintSelection = [] {
        CPrintAdView* view = CPrintAdView::Instance();
        return view ? view->CollectSelectedAdKeys() : std::vector<wxString>();
    };
    lists.setupPrintColumns = [] {
        if (CPrintAdView* view = CPrintAdView::Instance())
            view->SetupColumns();
    };
    // The rows selected before are selected again next: the refill's pick
    // of the first row would read that ad's detail pages first.
    lists.refillPrintRows = [] {
        if (CPrintAdView* view = CPrintAdView::Instance())
            view->RefillRowsForReselect();
    };
    lists.reselectPrintRows = [](const std::vector<wxString>& numbers) {
        CPrintAdView* view = CPrintAdView::Instance();
        if (!view || view->GetItemCount() == 0)
            return;
        std::vector<int> rows;
        ReselectRows(
            numbers, [](const wxString& key) { return CPrintAdController::Instance()->FindRowByAdKey(key); },
            [&rows] { rows.clear(); }, [&rows](int row) { rows.push_back(row); });
        view->SelectRowsLoadingOnce(rows);
    };
    lists.collectInternetSelection = [] {
        std::vector<wxString> numbers;
        if (CInternetAdView* view = CInternetAdView::Instance())
        {
            wxArrayString campaigns;
            view->GetSelectedUnitKeys(campaigns);
            numbers.assign(campaigns.begin(), campaigns.end());
        }
        return numbers;
    };
    lists.insertInternetColumns = [] {
        if (CInternetAdView* view = CInternetAdView::Instance())
            view->InsertColumns();
    };
    // Each fill is followed by the reselection of the rows selected before.
    lists.fillInternetList = [] {
        if (CInternetAdView* view = CInternetAdView::Instance())
            view->FillListForReselect();
    };
    lists.reselectInternetRows = [](const std::vector<wxString>& numbers) {
        if (CInternetAdView* view = CInternetAdView::Instance())
        {
            wxArrayString campaigns;
            for (const wxString& n : numbers)
                campaigns.Add(n);
            view->SelectByUnitKeys(campaigns);
        }
    };
}
