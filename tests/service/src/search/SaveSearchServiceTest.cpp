// Saving the advanced pane's search into the local service and putting it
// back: the folder the dialog proposes, the kind of search stored, its place
// in the searches tree, name clashes, cancel, and editing a loaded search.
#include "tests/support/DbServiceFixture.h"

#include "Common/Db/WebserviceErrors.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "platform/Clock.h"
#include "src/dblayer/ProcedureOperations.h"
#include "src/search/AdvancedSearchModel.h"
#include "src/search/QuickPanelSearches.h"
#include "src/search/SearchPanelModel.h"
#include "src/search/SavedSearch.h"
#include "src/search/SearchState.h"
#include "tests/support/SearchPaneTables.h"
#include "platform/WallTime.h"

namespace
{
// gtest builds a new fixture for each test and dialect, so the members below start afresh there,
// but inside one test they keep their values from save to save. The hooks from Dialog write them
// and the tests read them after Save returns, which is why a test resets a member by hand before
// using it to show that a hook was not called.
class SaveSearchServiceTest : public DbServiceFixture
{
protected:
    void SetUp() override
    {
        DbServiceFixture::SetUp();
        // Ids 3 and 4 are the ones the expected rows name: box index 1 stores "null/3/1" and index
        // 2 stores "null/4/1", while index 0 stands for no single group.
        CProductionGroupTbl::Instance()->Insert(3, {"Display", 1});
        CProductionGroupTbl::Instance()->Insert(4, {"Classified", 2});
        CKvProdGroupUsersTbl::Instance()->AppendGroupId(3);
        CKvProdGroupUsersTbl::Instance()->AppendGroupId(4);
        CKvProdGroupUsersTbl::Instance()->BuildGroupList();
        CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppIsDisableIgnorePG, "0");
        FillSearchPaneTables();
        // The dates the tests set are offsets from SearchPaneNow(), so the clock is replaced to
        // match. The replacement is static and would outlast the fixture, hence the second Replace
        // in TearDown.
        CClock::Replace([] { return SearchPaneClock(); });
        g_bPrintListConstructing = false;
        CSearchState::Instance().SetSearchOrigin(3);
        SetGroupLinkWriter(SaveProdGroupShAppSettings);
    }
    void TearDown() override
    {
        // The writer and the clock are shared by the whole process, so both are put back before
        // the base class takes its own set-up down.
        SetGroupLinkWriter(nullptr);
        CClock::Replace(nullptr);
        DbServiceFixture::TearDown();
    }

    /// Hooks that answer the dialog with `folder` and `name` and record what
    /// was proposed and added to the tree.
    SaveSearchHooks Dialog(const wxString& folder, const wxString& name)
    {
        SaveSearchHooks hooks;
        // Folder and name are captured by value, so the hooks do not depend on the caller's
        // strings, but `this` is a plain pointer and the fixture must outlive them. An empty name
        // is how a test plays the cancelled dialog.
        hooks.askName = [this, folder, name](const wxString& proposed, wxString& f, wxString& n) {
            ++m_asked;
            m_proposed = proposed;
            f = folder;
            n = name;
        };
        // The members change only when the hook runs. After a save that adds nothing they still
        // hold the previous save's values.
        hooks.addTreeItem = [this](const wxString& stored, int position) {
            m_added = stored;
            m_position = position;
        };
        return hooks;
    }
    // The left join keeps a setting that has no link, and the third column tells that case from a
    // link without a group: a user's own search reads 1, null, 0 and a general one null, null, 1.
    // Rows come in the order of their ids, so the first is the earliest stored.
    TestServiceProcess::Rows Rows(const std::string& name)
    {
        return m_service.RunSql("SELECT COALESCE(s.USERID, 'null'), COALESCE(l.PRODUCTIONGROUPID, 'null'), "
                                "l.ID IS NOT NULL FROM SHAPPSETTINGS s LEFT JOIN KV_PRODGROUPSHAPPSETTINGS l "
                                "ON l.SHAPPSETTINGID = s.ID WHERE s.VARNAME = '" + name + "' ORDER BY s.ID");
    }
    // Joins the criteria now in CSearchState as "key=value;key=value", in their stored order, so
    // comparing two results also compares the order. The state is shared: call this straight after
    // the collect or load it is meant to show, before another replaces the criteria.
    static wxString Criteria()
    {
        wxString out;
        for (const CSearchCriterion& c : CSearchState::Instance().GetSearchCriteria())
            if (c.key != "VarName" && c.key != "UserId")
                out += (out.empty() ? "" : ";") + c.key + "=" + c.value;
        return out;
    }

    int m_asked = 0;
    wxString m_proposed, m_added;
    // Starts outside the 0 to 3 that the cases expect, so a first save that never reached the tree
    // hook would not match.
    int m_position = -1;
};

/// A pane with something in every kind of control.
void Compose(CAdvancedSearchModel& model)
{
    // The leading zeros would go if the number were kept as a number, and the next line's &, <, >
    // and quotes need escaping in markup or SQL, so both put the round trip to the test.
    model.m_adNumber = "00011";
    model.m_customerName = "Smith & <Co> 'x'";
    model.m_searchBy = 1;
    model.m_checks[kAdvRecentAds].checked = true;
    model.m_checks[kAdvSearchFrom].checked = true;
    model.m_fromDate = WallTime::AddDays(SearchPaneNow(), -2);
    // Two values of one category, so that a restore keeping a single value for each category would
    // come back short.
    model.AddCriterion(kAdvStatus, 31, "Final");
    model.AddCriterion(kAdvStatus, 12, "Proofed");
    model.AddCriterion(kAdvSalesRep, 202, "bob");
    model.AddCriterion(kAdvZone, 102, "East");
}

// The cases share one service and its rows, so each save takes a new numbered name; a repeated one
// would be answered NameExists.
TEST_P(SaveSearchServiceTest, NewSearchesGoToTheFolderChosenAndComeBackWhole)
{
    struct Case
    {
        const char* name;
        bool right9;
        int group;  // box index
        bool ignorePG;
        const char* proposed;
        // Differs from the proposal in the last case only: General Searches is proposed, User
        // Searches is chosen, and the stored row has to follow the choice with "1/null/0".
        const char* chosen;
        const char* rows;  // USERID/group/linked of the first row
        // The user's own searches come at 0, the two groups at 1 and 2, and the general searches
        // after them at 3.
        int position;
    } cases[] = {
        {"own search without the right", false, 1, false, "User Searches", "User Searches", "1/null/0", 0},
        {"group search", true, 1, false, "Display", "Display", "null/3/1", 1},
        {"second group", true, 2, false, "Classified", "Classified", "null/4/1", 2},
        {"general search", true, 0, true, "General Searches", "General Searches", "null/null/1", 3},
        {"own search with the right", true, 0, false, "General Searches", "User Searches", "1/null/0", 0},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CAdvancedSearchModel model;
        model.m_groupSelection = c.group;
        model.m_checks[kAdvIgnorePG].checked = c.ignorePG;
        model.OnProdGroupChanged();
        // Filled in after the group change has been handled, so nothing that handler does to the
        // controls can undo these values before the save.
        Compose(model);
        const wxString name = wxString::Format("Late ads %d", ++n);
        ASSERT_EQ(model.Save(false, c.right9, Dialog(c.chosen, name)), SaveSearchOutcome::Saved);
        EXPECT_EQ(m_proposed, c.proposed);
        EXPECT_EQ(m_added, name + ".kvx");
        EXPECT_EQ(m_position, c.position);
        const auto rows = Rows((name + ".kvx").ToStdString());
        ASSERT_FALSE(rows.empty());
        // For the second group the columns "null", "4" and "1" join to "null/4/1". A long search
        // may be cut into several rows, so the number of rows is not fixed here and the first one
        // stands for the search.
        EXPECT_EQ(rows[0][0] + "/" + rows[0][1] + "/" + rows[0][2], c.rows);
        // Save leaves the category texts empty, which is why they are built again below before the
        // criteria are collected for the comparison.
        for (const wxString& text : model.m_valueTexts)
            EXPECT_TRUE(text.empty());

        // Read back and put into a fresh pane: it collects what was saved.
        model.BuildCategoryTexts();
        model.CollectCriteria();
        const wxString saved = Criteria();
        // Emptied so that the criteria just collected cannot pass for loaded ones if the load
        // brings nothing back.
        CSearchState::Instance().SetSearchCriteria({});
        ASSERT_TRUE(LoadSavedSearch(name + ".kvx"));
        EXPECT_EQ(GetLastSavedSearchType(), kSaveAdvanceSearch);
        CAdvancedSearchModel restored;
        // LoadSavedSearch leaves the criteria in CSearchState and RestoreSearch is handed only the
        // folder, so the restore has to come before anything else replaces that state.
        restored.m_loadedName = name + ".kvx";
        restored.RestoreSearch(c.chosen);
        EXPECT_EQ(restored.m_list.size(), model.m_list.size());
        EXPECT_EQ(restored.m_customerName, "Smith & <Co> 'x'");
        restored.BuildCategoryTexts();
        restored.CollectCriteria();
        EXPECT_EQ(Criteria(), saved);
    }
    EXPECT_EQ(m_prompt->Shown().size(), 0u);
}

// The steps build on one another: "Weekly" from the first save is the name that clashes, then the
// search that is edited, then the one that must survive the failed stores.
TEST_P(SaveSearchServiceTest, ClashesCancelsAndEditedSearches)
{
    CAdvancedSearchModel model;
    Compose(model);
    ASSERT_EQ(model.Save(false, true, Dialog("General Searches", "Weekly")), SaveSearchOutcome::Saved);

    // Another letter case of the name is the same name; a cancel says nothing.
    const auto before = m_service.RunSql("SELECT COUNT(*) FROM SHAPPSETTINGS");
    // The first save filled this in; once cleared, it shows below that neither the clash nor the
    // cancel reached the tree.
    m_added.clear();
    // The folder differs as well, General Searches before and User Searches now, so a name is
    // taken across folders and not just within one.
    EXPECT_EQ(model.Save(false, true, Dialog("User Searches", "WEEKLY")), SaveSearchOutcome::NameExists);
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "Search already exists with this name");
    EXPECT_EQ(m_prompt->Shown()[0].caption, "Search Error");
    EXPECT_EQ(model.Save(false, true, Dialog("User Searches", "")), SaveSearchOutcome::Cancelled);
    EXPECT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_TRUE(m_added.empty());
    EXPECT_EQ(m_service.RunSql("SELECT COUNT(*) FROM SHAPPSETTINGS"), before);

    // A refused date range stops before the dialog.
    model.m_checks[kAdvSearchTo].checked = true;
    model.m_fromDate = WallTime::AddDays(SearchPaneNow(), 4);
    EXPECT_EQ(model.Save(false, true, Dialog("User Searches", "Other")), SaveSearchOutcome::Cancelled);
    // The refused range and a cancelled dialog give the same outcome, so only the count tells them
    // apart: "Weekly", "WEEKLY" and the empty name make 3, and the fourth save must not add to it.
    EXPECT_EQ(m_asked, 3);
    m_prompt->Clear();

    // The general search loaded for editing is saved under its name without
    // the dialog, stays general and is not added to the tree again.
    ASSERT_TRUE(LoadSavedSearch("Weekly.kvx"));
    CAdvancedSearchModel edited;
    edited.m_loadedName = "Weekly.kvx";
    edited.m_loadedGeneral = true;
    edited.RestoreSearch(wxString());
    edited.m_customerName = "Jones";
    m_asked = 0;
    // The folder and name given here are decoys. Had the dialog been used, the search would be
    // stored as "ignored.kvx" under the user's own searches, and the checks on the rows of
    // "Weekly.kvx" would fail.
    ASSERT_EQ(edited.Save(false, true, Dialog("User Searches", "ignored")), SaveSearchOutcome::Saved);
    EXPECT_EQ(m_asked, 0);
    EXPECT_TRUE(m_added.empty());
    EXPECT_EQ(m_prompt->Shown().size(), 0u);
    const auto rows = Rows("Weekly.kvx");
    ASSERT_FALSE(rows.empty());
    // Checks each row, since a piece with an owner or a group would make the search no longer
    // wholly general.
    for (const auto& row : rows)
        EXPECT_EQ(row[0] + "/" + row[1], "null/null");
    ASSERT_TRUE(LoadSavedSearch("Weekly.kvx"));
    EXPECT_NE(Criteria().Find("CustomerName=Jones"), wxNOT_FOUND);

    // A store that fails keeps the old search.
    m_service.RunSql("CREATE TRIGGER fail_pieces BEFORE INSERT ON SHAPPSETTINGS WHEN NEW.VARNAME LIKE '%.kvx' "
                     "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    // The trigger aborts the insert of any name ending in .kvx, so this value must never be read
    // back; the reload below still has to find "Jones".
    edited.m_customerName = "Lost";
    EXPECT_EQ(edited.Save(false, true, Dialog("User Searches", "ignored")), SaveSearchOutcome::Failed);
    ASSERT_FALSE(m_prompt->Shown().empty());
    EXPECT_EQ(m_prompt->Shown().back().message, "Search could not be saved to db");
    ASSERT_TRUE(LoadSavedSearch("Weekly.kvx"));
    EXPECT_NE(Criteria().Find("CustomerName=Jones"), wxNOT_FOUND);

    // A store the service fails on is told once, by the failure's own box.
    m_prompt->Clear();
    // The trigger is still in place, but the box expected now is the web service's and not "Search
    // could not be saved to db". The count of one shows that the two are not both shown.
    ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::Http500));
    {
        const CWebserviceErrorScope okButton;
        EXPECT_EQ(edited.Save(false, true, Dialog("User Searches", "ignored")), SaveSearchOutcome::Failed);
    }
    m_service.ClearFaults();
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "Problem with Webservice, Please contact your network administrator");

    // A store that never left is the outage, once.
    m_prompt->Clear();
    // Comes last because no later statement of the test could be answered.
    m_service.Stop();
    {
        const CWebserviceErrorScope okButton;
        EXPECT_EQ(edited.Save(false, true, Dialog("User Searches", "ignored")), SaveSearchOutcome::Failed);
    }
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "Problem with Webservice, Please contact your network administrator");
}

// Reads the model itself and not CSearchState, so a load in between does not alter the result, and
// it leaves no key out, unlike Criteria.
wxString Collected(const CSearchPanelModel& model)
{
    wxString out;
    for (const CSearchCriterion& c : model.CollectCriteria())
        out += (out.empty() ? "" : ";") + c.key + "=" + c.value;
    return out;
}

// A name that is not in the list gives the list's size, one past the last index: 3 for a list of
// three. Callers must therefore use names the filled tables contain.
int IndexOf(const CSearchPanelModel& model, CSearchPanelModel::Filter filter, const wxString& name)
{
    const auto& entries = model.GetEntries(filter);
    return static_cast<int>(std::find(entries.begin(), entries.end(), name) - entries.begin());
}

TEST_P(SaveSearchServiceTest, QuickPanelSearchesComeBackAsSaved)
{
    struct Case
    {
        const char* name;
        std::function<void(CSearchPanelModel&)> compose;
        bool prePrintEnabled;  // after restoring
    } cases[] = {
        {"filters, texts and dates",
         [](CSearchPanelModel& m) {
             m.SelectProdGroup(1);
             m.SetText(CSearchPanelModel::CustomerName, "Smith & <Co>");
             m.SetText(CSearchPanelModel::AdNumber, "00011");
             // The index is looked up at the moment of selection, after SelectProdGroup, so it
             // fits the list the model holds then.
             m.Select(CSearchPanelModel::Status, IndexOf(m, CSearchPanelModel::Status, "New"));
             m.Select(CSearchPanelModel::Product, IndexOf(m, CSearchPanelModel::Product, "Beta Sunday"));
             m.Select(CSearchPanelModel::Zone, IndexOf(m, CSearchPanelModel::Zone, "East"));
             m.Select(CSearchPanelModel::BookingStatus, IndexOf(m, CSearchPanelModel::BookingStatus, "Cancelled"));
             m.SetSearchBy(2);
             m.SetFromDate(WallTime::AddDays(SearchPaneNow(), -2));
             m.SetChecked(CSearchPanelModel::SearchFrom, true);
             m.SetToDate(WallTime::AddDays(SearchPaneNow(), 5));
             m.SetChecked(CSearchPanelModel::SearchTo, true);
         },
         true},
        {"boxes",
         [](CSearchPanelModel& m) {
             m.SetChecked(CSearchPanelModel::IgnorePG, true);
             m.SetChecked(CSearchPanelModel::ColorAds, true);
             m.SetChecked(CSearchPanelModel::JointAds, true);
             m.SetChecked(CSearchPanelModel::MyAds, true);
             m.SetChecked(CSearchPanelModel::RecentAds, true);
         },
         false},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CSearchPanelModel model(true);
        c.compose(model);
        // Collected before the save, so whatever saving does to the panel cannot change what the
        // restored one is measured against.
        const wxString saved = Collected(model);
        const wxString name = wxString::Format("Quick %d", ++n);
        ASSERT_EQ(SaveQuickSearch(model, false, false, Dialog("User Searches", name)), SaveSearchOutcome::Saved);
        EXPECT_EQ(m_position, 0);
        ASSERT_TRUE(LoadSavedSearch(name + ".kvx"));
        EXPECT_EQ(GetLastSavedSearchType(), kSaveNormalSearch);

        CSearchPanelModel restored(true);
        restored.m_loadedSearchName = name + ".kvx";
        EXPECT_EQ(RestoreQuickSearch(restored, wxString()), name + ".kvx");
        EXPECT_EQ(Collected(restored), saved);
        EXPECT_FALSE(restored.IsProdGroupEnabled());
        EXPECT_FALSE(restored.IsEnabled(CSearchPanelModel::IgnorePG));
        EXPECT_TRUE(restored.AreButtonsEnabled());
        EXPECT_EQ(restored.IsEnabled(CSearchPanelModel::OnlyPrePrint), c.prePrintEnabled);
        // The counter was raised above, so 1 is the case with the dates and 2 the one with the
        // boxes.
        if (n == 1)
        {
            EXPECT_TRUE(restored.IsFromPickerEnabled());
            EXPECT_EQ(restored.GetToDate(), WallTime::AddDays(SearchPaneNow(), 5));
        }
        else
        {
            EXPECT_FALSE(restored.IsEnabled(CSearchPanelModel::OnlyInternet));
            EXPECT_FALSE(restored.IsEnabled(CSearchPanelModel::AssignedTo)) << "My Ads locks Assigned To";
        }
    }

    // The loaded search saves again under its name, as the user's own.
    CSearchPanelModel edited(true);
    // Uses the search the loop's first case stored, so that case has to have been saved under this
    // name.
    edited.m_loadedSearchName = "Quick 1.kvx";
    ASSERT_TRUE(LoadSavedSearch("Quick 1.kvx"));
    RestoreQuickSearch(edited, wxString());
    edited.SetText(CSearchPanelModel::CustomerName, "Jones");
    m_asked = 0;
    // Still holds "Quick 2.kvx" from the loop, which would hide whether this save adds to the
    // tree.
    m_added.clear();
    ASSERT_EQ(SaveQuickSearch(edited, false, true, Dialog("General Searches", "x")), SaveSearchOutcome::Saved);
    EXPECT_EQ(m_asked, 0);
    EXPECT_TRUE(m_added.empty());
    const auto rows = Rows("Quick 1.kvx");
    ASSERT_FALSE(rows.empty());
    // The decoy folder was General Searches, which would have stored no user id; the 1 shows the
    // search kept its owner.
    EXPECT_EQ(rows[0][0], "1");
    ASSERT_TRUE(LoadSavedSearch("Quick 1.kvx"));
    EXPECT_NE(Criteria().Find("CustomerName=Jones"), wxNOT_FOUND);
    EXPECT_EQ(m_prompt->Shown().size(), 0u);
}

// Runs each of the three tests above once for each dialect, six runs in all, so an expectation
// added to them must hold in both.
INSTANTIATE_TEST_SUITE_P(BothDialects, SaveSearchServiceTest, ::testing::Values("oracle", "sqlserver"));
}  // namespace
