#include "Common/RefData/CPrefsReferenceTables.h"
#include "Common/Prefs/PrefsState.h"
#include "Common/Prefs/CProdGroupPrefs.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "platform/SystemPaths.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// Workers read the current group's settings while the UI thread switches
// groups: every read is one group's whole value.
TEST(CurrentGroup, WorkersReadWholeValuesWhileTheGroupChanges)
{
    TempDir config;
    CSystemPaths::ReplaceUserConfigFolder(config.Path());
    CReadPrefs::SetReferenceData(std::make_shared<CPrefsReferenceTables>());
    CProductionGroupTbl::Instance()->Insert(1, {"Display", 1});
    CProductionGroupTbl::Instance()->Insert(2, {"Classified", 2});
    CKvProdGroupUsersTbl::Instance()->AppendGroupId(1);
    CKvProdGroupUsersTbl::Instance()->AppendGroupId(2);
    CKvProdGroupUsersTbl::Instance()->BuildGroupList();
    const wxString first = "S:\\" + wxString('d', 300);
    const wxString second = "T:\\" + wxString('c', 500);
    ProdGroupSettingsList.resize(2);
    ProdGroupSettingsList[0].Set(CProdGroupPrefs::RootPath, first);
    ProdGroupSettingsList[1].Set(CProdGroupPrefs::RootPath, second);
    CReadPrefs& prefs = *CReadPrefs::Instance();
    prefs.SelectProdGroup(1);

    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 3; ++w)
        workers.emplace_back([&] {
            while (!stop)
            {
                const wxString root = prefs.GetRootPath();
                if (root != first && root != second)
                    ++torn;
            }
        });
    for (int i = 0; i < 3000; ++i)
        prefs.SelectProdGroup(i % 2 ? 1 : 2);
    stop = true;
    for (std::thread& worker : workers)
        worker.join();

    EXPECT_EQ(torn, 0);
    CReadPrefs::Reset();
    ProdGroupSettingsList.clear();
    CReadPrefs::SetReferenceData(nullptr);
    CKvProdGroupUsersTbl::Reset();
    CProductionGroupTbl::Reset();
    CSystemPaths::ReplaceUserConfigFolder("");
}
