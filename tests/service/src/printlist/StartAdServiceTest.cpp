// What Start Ad reads and writes, against the test service in both dialects:
// the proof rule, the pickup look-up in both number forms, the insertion
// days, a joint child's order colours, and a pickup that links the source's
// components to the new ad and brings those in the archive back.
#include "Common/Db/LookupLoaders.h"
#include "Common/Db/SettingsLoaders.h"
#include "Common/Db/UserDirectory.h"
#include "Common/Session/StartupLoaders.h"
#include "platform/PathMap.h"
#include "platform/WallTime.h"
#include "src/dblayer/NamedSelects.h"
#include "src/panes/HistorySql.h"
#include "src/dblayer/AdLocks.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/OpenAdSend.h"
#include "src/printlist/PickupStep.h"
#include "tests/service/Common/Session/SettingsServiceFixture.h"
#include "tests/support/CancellingWait.h"
#include "tests/support/DecimalCommaLocale.h"
#include "tests/support/FakeAdLists.h"
#include "tests/support/TempDir.h"

#include <wx/filename.h>

#include <algorithm>
#include <clocale>
#include <regex>

namespace
{
// Adds to the settings fixture what starting an ad needs: users, statuses, actions, group settings
// and a current user, with a temporary folder in place of the file server.
class StartAdServiceTest : public SettingsServiceTest
{
protected:
    void SetUp() override
    {
        SettingsServiceTest::SetUp();
        CorvexDbVersion = 240;
        UseGroupsOfUser(1);
        LoadUsers();
        LoadProdStatuses();
        LoadProdActions();
        ASSERT_TRUE(LoadProdGroupSettings());
        CUser::Instance("1");
        CPathMap::SetTable({{"S:\\", m_share.Path() + "/"}});
    }
    void TearDown() override
    {
        // The list and the path table are shared by the whole process. Left alone, they would
        // carry this test's rows and a path to a deleted folder into the next one.
        CPrintAdController::Reset();
        CPathMap::SetTable({});
        SettingsServiceTest::TearDown();
    }
    // For statements that yield a single value. A result without rows makes at() throw, so the
    // test fails there instead of comparing an empty value.
    std::string One(const std::string& sql) { return m_service.RunSql(sql).at(0).at(0); }
    static CPrintAdSearch Row(const char* number, int32_t id)
    {
        CPrintAdSearch row(0);
        row.m_strAdNumber = number;
        row.m_nAdId = id;
        row.m_strOrderNumber = "O-500";
        row.m_nProdGroupId = 1;
        row.m_nStatusId = 1;
        row.m_strCustomerName = "Harbour Bakery";
        return row;
    }

    TempDir m_share;
    ScopedFakeAdLists m_lists;
};
}  // namespace

// The entries add up, so their order matters: no entry gives 1, a proof output turns it to 0, a
// disapproval turns it back to 1, and a restart after that leaves it at 1.
TEST_P(StartAdServiceTest, ProofRuleFollowsTheHistory)
{
    EXPECT_EQ(ProofDoneFor("1000", false), "1");
    m_service.RunSql("INSERT INTO AOADHISTORY (ID, ADINFOID, USERID, ACTION) VALUES (9901, 1000, 1, 'Proof Output')");
    EXPECT_EQ(ProofDoneFor("1000", false), "0");
    m_service.RunSql(
        "INSERT INTO AOADHISTORY (ID, ADINFOID, USERID, ACTION) VALUES (9902, 1000, 1, 'EProof Disapproved')");
    EXPECT_EQ(ProofDoneFor("1000", false), "1");
    m_service.RunSql("INSERT INTO AOADHISTORY (ID, ADINFOID, USERID, ACTION) VALUES (9903, 1000, 1, 'Restart an Ad')");
    EXPECT_EQ(ProofDoneFor("1000", false), "1");
    EXPECT_EQ(ProofDoneFor("3000", true), "1");
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(StartAdServiceTest, RequestValuesComeFromTheDatabase)
{
    // A pickup source known only by its padded number, in the other group.
    m_service.RunSql("INSERT INTO AOADINFO (ID, ADNUMBER, ASSIGNEDPRODUCTIONGROUP, PRODUCTIONCOLORS) VALUES "
                     "(1099, '0000000555-01', 2, 'CMYK')");
    // The inserted ad names no customer itself. The run schedule ties it to order 500, and the
    // customer expected below is reached through that link.
    m_service.RunSql("INSERT INTO AOADRUNSCHEDULE (ID, ADID, ADORDERID) VALUES (2099, 1099, 500)");
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppIsRemoveLeadZero, "0");
    COpenAdRequest pickup;
    // The short form 555 has to be padded to ten digits and given the version, 0000000555-01, to
    // match the stored number.
    FillPickupValues("555", pickup);
    EXPECT_EQ(pickup.m_pickupNo, "0000000555-01");
    EXPECT_EQ(pickup.m_pickUpCustomer, "Harbour Bakery");
    EXPECT_EQ(pickup.m_pickupProdGrp, "2");

    // A1000 runs on two days; its joint child's colours come from its order.
    CPrintAdController& rows = *CPrintAdController::Instance();
    // BuildOpenAdRequest is given a row position, not an ad, so the list has to hold A1000 at row
    // 0 first.
    rows.TakeRows({Row("A1000", 1000)});
    COpenAdRequest request;
    BuildOpenAdRequest(0, false, "", request);
    EXPECT_EQ(request.m_totalInsertions, "2");
    EXPECT_EQ(request.m_insertions.size(), 2u);
    EXPECT_EQ(request.m_proofDone, "1");
    // The colours are the last item, after the final separator. If the entry could not be read,
    // rfind finds nothing, npos + 3 wraps round to 2 and the comparison sees "t read", which fails
    // plainly.
    const std::string child = JointChildEntry(Row("0000000555-01", 1099)).value_or("not read");
    EXPECT_EQ(child.substr(child.rfind("[#]") + 3), "CMYK");
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(StartAdServiceTest, APickupLinksTheSourcesComponentsInUse)
{
    CPrintAdSearch ad = Row("A1000", 1000);
    ad.m_strPickupNumber = "0000000982-01";
    CPrintAdController::Instance()->TakeRows({ad});
    // The source has no document on the file server: the user goes on.
    m_prompt->Answer(wxYES);
    // The question comes up inside this call, so its answer has to be queued beforehand.
    EXPECT_TRUE(ApplyPickup("A1000", 0, 1, 0));
    std::vector<wxString> shown;
    for (const RecordedPrompt& prompt : m_prompt->Shown())
        shown.push_back(prompt.message);
    // Requests the service did not answer with ok are gathered only to explain a failure of the
    // next check, which wants exactly one prompt: an error message shown to the user would be a
    // second one.
    std::string faults;
    for (const TestServiceProcess::LoggedRequest& request : m_service.RequestLog())
        if (request.outcome != "ok")
            faults += request.text + " => " + request.outcome + "\n";
    EXPECT_EQ(shown, std::vector<wxString>{"Document is missing for Pickup, do you want to continue"}) << faults;
    // Only the component in use (7001) of the source is linked.
    const auto linked = [&](const char* component) {
        // Counting, rather than testing for a row, also catches a component linked twice.
        return One(std::string("SELECT COUNT(*) FROM KV_GRAPHICASADINFO WHERE ADINFOID = 1000 AND ISPREPRINT = 0 "
                               "AND GRAPHICADLOGOID = ") +
                   component);
    };
    EXPECT_EQ(linked("7001"), "1");
    EXPECT_EQ(linked("7002"), "0");
}

TEST_P(StartAdServiceTest, APickupBringsTheSourcesArchivedComponentsBack)
{
    // The demo's 0000000984-01 uses artwork 7008, whose files lie in the archive.
    LoadComponentPreferences(CompGroupPrefsList);
    ASSERT_TRUE(wxFileName::Mkdir(m_share.Path() + "/Comp/Display", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    // The archive sorts by kind and then by component, Original/7008/7008.eps, while the live
    // folder sorts by component and then by kind, 7008/Original/7008.eps. Bringing files back
    // therefore rearranges the path, and the live 7008 folder, which the test does not create, has
    // to be made on the way.
    const wxString archive = m_share.Path() + "/Archive/Display/";
    ASSERT_TRUE(wxFileName::Mkdir(archive + "Original/7008", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxFileName::Mkdir(archive + "HighRes/7008", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(WriteFileBytes(archive + "Original/7008/7008.eps", "%!PS-Adobe-3.0 EPSF-3.0\n"));
    ASSERT_TRUE(WriteFileBytes(archive + "HighRes/7008/7008.jpg", "high"));
    CPrintAdSearch ad = Row("A1000", 1000);
    ad.m_strPickupNumber = "0000000984-01";
    CPrintAdController::Instance()->TakeRows({ad});
    m_prompt->Answer(wxYES);  // the source has no document on the file server
    EXPECT_TRUE(ApplyPickup("A1000", 0, 1, 0));

    const wxString live = m_share.Path() + "/Comp/Display/7008/";
    EXPECT_EQ(ReadFileBytes(live + "Original/7008.eps"), "%!PS-Adobe-3.0 EPSF-3.0\n");
    EXPECT_EQ(ReadFileBytes(live + "HighRes/7008.jpg"), "high");
    // The file must be moved, not copied.
    EXPECT_FALSE(wxFileExists(archive + "Original/7008/7008.eps"));
    EXPECT_EQ(One("SELECT FILESTATUS FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID = 7008"), "0");
    EXPECT_EQ(One("SELECT COUNT(*) FROM KV_GRAPHICASADINFO WHERE ADINFOID = 1000 AND GRAPHICADLOGOID = 7008"), "1");
    // Comparing the whole result means exactly one history entry for the component, although two
    // of its files came back.
    EXPECT_EQ(m_service.RunSql("SELECT COMMENTS, ACTIONID FROM KV_HISTORY WHERE PROCEDURENAME = "
                               "'PDU_KV_CLCHANGESTATUS' AND OBJECTID = 7008"),
              (TestServiceProcess::Rows{{"Component Reactivated", "42"}}));
}

// A rebill writes "Order Rebilled" into the ad's history, as an entry the
// History page lists.
TEST_P(StartAdServiceTest, ARebillsEntryShowsOnTheHistoryPage)
{
    m_service.RunSql("INSERT INTO AOADINFO (ID, ADNUMBER, ASSIGNEDPRODUCTIONGROUP) VALUES (1099, '0000000555-01', 1)");
    m_service.RunSql("INSERT INTO AOADRUNSCHEDULE (ID, ADID, ADORDERID) VALUES (2099, 1099, 500)");
    CPrintAdSearch ad = Row("A1000-01", 1000);
    // A rebill names its source by order, not by ad number; the schedule row above is what leads
    // from order 500 to ad 1099.
    ad.m_nRebillSourceOrderId = 500;
    CPrintAdController::Instance()->TakeRows({ad});
    EXPECT_TRUE(ApplyPickup("A1000-01", 0, 1, 1));
    std::vector<CHistoryRow> rows;
    ASSERT_TRUE(FetchHistoryPane(PrintHistorySql(false, 1000), rows));
    // The page may list other entries of the ad too, so one match is enough here; the count below
    // then checks that the entry was written only once.
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const CHistoryRow& row) {
        return row.action == "Order Rebilled";
    })) << rows.size() << " entries listed";
    EXPECT_EQ(One("SELECT COUNT(*) FROM AOADHISTORY WHERE ADINFOID = 1000 AND ACTION = 'Order Rebilled'"), "1");
}

TEST_P(StartAdServiceTest, TheOpenAdMessageKeepsOneFormInADecimalCommaLanguage)
{
    TempDir locales;
    if (!UseDecimalCommaLocale(locales.Path()))
        GTEST_SKIP() << "no decimal-comma locale is installed or can be built here";
    CPrintAdSearch ad = Row("A1000", 1000);
    // The message carries the depth divided by 20, so 2880 becomes 144.00000000, while the joint
    // child's entry keeps its width undivided as 2340.00000000.
    ad.m_dProducedWidth = 2340;
    ad.m_dProducedDepth = 2880;
    ad.m_dtStart = WallTime::Make(2026, 12, 21);
    ad.m_dtEnd = WallTime::Make(2026, 12, 22);
    CPrintAdController::Instance()->TakeRows({ad});
    COpenAdRequest request;
    BuildOpenAdRequest(0, false, "", request);
    const std::string child = JointChildEntry(ad).value_or("not read");
    // The locale belongs to the whole process. It is put back before the first ASSERT that could
    // leave the test early, and after both the request and the child entry were built under the
    // decimal comma.
    std::setlocale(LC_ALL, "C");

    const std::string xml = request.ToXml();
    // Gives the text between the first opening tag of that name and the next '<'. For ProdDepth,
    // nine letters, the text starts eleven characters after the tag does. An absent element gives
    // "missing", which fits none of the patterns or values below.
    const auto element = [&](const std::string& name) {
        const size_t at = xml.find("<" + name + ">");
        return at == std::string::npos ? std::string("missing")
                                       : xml.substr(at + name.size() + 2, xml.find('<', at + 1) - at - name.size() - 2);
    };
    EXPECT_EQ(element("ProdDepth"), "144.00000000");
    // Whole numbers pass, as do numbers with a point and exactly eight decimals; a comma fails the
    // match.
    for (const char* number : {"ProdWidth", "ColumnWidth", "ColumnGutterSize"})
        EXPECT_TRUE(std::regex_match(element(number), std::regex("[0-9]+(\\.[0-9]{8})?"))) << number << " " << element(number);
    EXPECT_EQ(element("StartDate"), "2026-12-21");
    EXPECT_EQ(element("EndDate"), "2026-12-22");
    ASSERT_FALSE(request.m_insertions.empty());
    for (const CInsertionEntry& run : request.m_insertions)
        EXPECT_TRUE(std::regex_match(run.m_endDate, std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}"))) << run.m_endDate;
    // A joint child: its width in twips, its start date twice.
    std::vector<std::string> items;
    // Splits at each "[#]", three characters long. Neighbouring separators yield an empty item, so
    // later positions do not shift, and the text after the last separator counts too: 21
    // separators make 22 items.
    for (size_t from = 0;;)
    {
        const size_t at = child.find("[#]", from);
        items.push_back(child.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            break;
        from = at + 3;
    }
    // Stops the test on a short entry, before the fixed positions below are read.
    ASSERT_EQ(items.size(), 22u) << child;
    EXPECT_EQ(items[2], "2340.00000000");
    EXPECT_EQ(items[5], "2026-12-21");
    EXPECT_EQ(items[14], "2026-12-21");
}

// The user ends the wait on the plug-in: the start is over, and the ad's lock
// taken for it goes, as for a plug-in that cannot be reached.
TEST_P(StartAdServiceTest, AWaitOnThePlugInEndedByTheUserLeavesNoLock)
{
    CPrintAdController::Instance()->TakeRows({Row("A1000", 1000)});
    CAdLock taken;
    ASSERT_EQ(LockAdForEditing("A1000", "1000", false, taken), AdLockResult::Locked);
    // Shows that the lock really is in the table, so the zero at the end means it was removed and
    // not that it was never there.
    ASSERT_EQ(One("SELECT COUNT(*) FROM KV_LOCKOBJECT WHERE OBJECTID = 1000"), "1");
    CancelPressedWait wait;
    const ScopedCallWait installed(&wait);
    // Stands in for the plug-in: the user's cancel arrives while the send is under way, and the
    // send reports failure. The lambda refers to wait, so the previous sender has to be back
    // before wait goes out of scope.
    const OpenAdSender previous = ReplaceOpenAdSender([&wait](int, const COpenAdRequest&) {
        wait.Press();
        return false;
    });
    // The lock and its key are handed over with the request, which leaves its release to this
    // call; the test itself never unlocks.
    SendOpenAdRequest(0, COpenAdRequest(), "1", "", 1, PrintAdLockKey("1000", false), taken);
    ReplaceOpenAdSender(previous);
    EXPECT_EQ(One("SELECT COUNT(*) FROM KV_LOCKOBJECT WHERE OBJECTID = 1000"), "0");
}

INSTANTIATE_TEST_SUITE_P(Dialects, StartAdServiceTest, ::testing::Values("oracle", "sqlserver"));
