#pragma once
// A clean search environment for one dialect: search state and templates
// reset, preferences with every optional column shown, two production groups
// of which the user holds 3 and 4.
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Db/DbSession.h"
#include "Common/RefData/CAoColorsTbl.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "platform/SystemPaths.h"
#include "src/search/SearchState.h"
#include "tests/support/TempDir.h"

#include <string>

inline void ResetSearchEnvironment(const std::string& dialect, const wxString& configFolder)
{
    ResetSearchState();
    CSystemPaths::ReplaceUserConfigFolder(configFolder);
    CReadPrefs::Reset();
    CReadPrefs* prefs = CReadPrefs::Instance();
    for (CReadPrefs::Key key :
         {CReadPrefs::PrefsAppShowCustomerAlias, CReadPrefs::PrefsAppShowComplexity, CReadPrefs::PrefsAppShowManuScript,
          CReadPrefs::PrefsAppShowSortText, CReadPrefs::PrefsAppShowBleed, CReadPrefs::PrefsAppShowExternal,
          CReadPrefs::PrefsAppShowTimeStatusChange, CReadPrefs::PrefsAppShowPayor, CReadPrefs::PrefsAppShowPriority})
        prefs->SetText(key, "1");
    for (CReadPrefs::Key key : {CReadPrefs::ShowArchivedAds, CReadPrefs::PrefsSearchOnAllCustomer,
                                CReadPrefs::PrefsShowExactChildAd, CReadPrefs::PrefsIsSearchPreprints,
                                CReadPrefs::PrefsAppIsRemoveLeadZero})
        prefs->SetText(key, "0");
    prefs->SetText(CReadPrefs::PrefsAppTimeLeftOn, "3");
    IsOracleDialect = dialect == "oracle";
    CorvexDbVersion = 240;
    LoggedInUserId = 1;
    CProductionGroupTbl::Reset();
    CProductionGroupTbl::Instance()->Insert(3, {"Display", 1});
    CProductionGroupTbl::Instance()->Insert(4, {"Classified", 2});
    CKvProdGroupUsersTbl::Reset();
    CKvProdGroupUsersTbl::Instance()->AppendGroupId(3);
    CKvProdGroupUsersTbl::Instance()->AppendGroupId(4);
    CKvProdGroupUsersTbl::Instance()->BuildGroupList();
    CAoColorsTbl::Reset();
}

inline void ClearSearchEnvironment()
{
    ResetSearchState();
    CProductionGroupTbl::Reset();
    CKvProdGroupUsersTbl::Reset();
    CAoColorsTbl::Reset();
    CReadPrefs::Reset();
}
