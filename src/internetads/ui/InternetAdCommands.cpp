#include "src/internetads/ui/InternetAdCommands.h"

#include "Common/Base/CommandIds.h"
#include "Common/Prefs/CUtilsLists.h"
#include "src/internetads/ui/CInternetAdView.h"
#include "src/lists/AdCommands.h"
#include "src/printlist/AdCommandChecks.h"

#include <wx/busyinfo.h>
#include <wx/toplevel.h>

namespace
{
void RefreshSelectedRows(CInternetAdView& view)
{
    if (view.GetNumberRows() == 0)
        return;
    wxBusyInfo busy(_("Refreshing Selected Ad......"), wxGetTopLevelParent(&view));
    for (int row : view.GetSelectedRows())
        view.RefreshRow(row);
}

/// One ad selected, for the commands that act on exactly one.
bool OneSelected(CInternetAdView& view)
{
    return view.GetSelectedCount() == 1;
}
}  // namespace

void AddInternetAdCommands(CInternetAdView& view)
{
    CInternetAdView* v = &view;
    CAdCommands& table = CAdCommands::Instance();
    const auto add = [&](int id, std::function<void()> run, std::function<bool()> enabled = {}) {
        table.Add(v, {id, kInternetAdPage, std::move(run), std::move(enabled)});
    };
    add(KV_ID_REFRESH_SELECTED, [v] { RefreshSelectedRows(*v); });
    add(KV_ID_EMAIL_AS_EPROOF, [v] {
        if (CheckEproofRight() && v->SelectionHasOneProdGroup() && v->NoSelectedRowWithThirdFlag())
            v->OnEmailProof(false, false);
    });
    add(KV_ID_MODIFY_ASSIGNED_TO, [v] {
        if (v->NoSelectedRowWithThirdFlag() && v->SelectionHasOneProdGroup())
            v->OnModifyAssignedTo();
    });
    add(KV_ID_MODIFY_STATUS, [v] {
        if (v->NoSelectedRowWithThirdFlag())
            v->OnChangeStatus();
    });
    add(KV_ID_ASSIGN_COMPLEXITY, [v] {
        if (CheckComplexityRight() && v->NoSelectedRowWithThirdFlag())
            v->OnAssignComplexity();
    });
    add(KV_ID_START_AD, [v] {
        if (OneSelected(*v) && JsflScriptExists())
            v->OnStartAdLaunch();
    });
    add(KV_ID_LOCATE_AD, [v] { v->OnLocateAd(); }, [v] { return v->IsAdFolderPresent(); });
    add(KV_ID_RESTART_AD,
        [v] {
            if (v->HasProofFile())
                v->OnRestartAd();
        },
        [v] { return v->HasProofFile(); });
    add(KV_ID_ASSIGN_PRIORITY, [v] { v->OnAssignPriority(); });
    add(KV_ID_EMAIL_PROOF_TO_SALES_REP, [v] { v->OnEmailProof(false, true); });
    add(KV_ID_EMAIL_PROOF_TO_CUSTOMER, [v] { v->OnEmailProof(true, false); });
    add(KV_ID_OUTSOURCER, [v] {
        if (OneSelected(*v))
            v->OnOutsource();
    });
    add(KV_ID_IMPORT_JOB_JACKET, [v] {
        if (OneSelected(*v))
            v->OnImportJobJacket();
    });

    KvAdSelectionRules rules;
    rules.selectedRows = [v] { return v->GetSelectedRows(); };
    rules.rowCount = [v] { return v->GetNumberRows(); };
    rules.noSelectedRowOutsideGroups = [v] { return v->NoSelectedRowWithThirdFlag(); };
    table.SetSelectionRules(v, kInternetAdPage, rules);
}
