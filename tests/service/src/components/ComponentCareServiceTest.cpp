// Looking after components against the test service, in both dialects:
// links written and removed, status changes, camera-ready processing across
// production groups, copies into another group, the import's rollback, and
// two workstations importing one file.
#include "Common/Db/WriteResult.h"
#include "Common/Db/ComponentProcedures.h"
#include "Common/Db/DbText.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SpecialisedQueries.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CGraphicTypeTbl.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "Common/Session/CUser.h"
#include "Common/Session/CUtilsDb.h"
#include "Common/Session/ComponentFolders.h"
#include "src/components/ComponentActions.h"
#include "src/components/ComponentAssociations.h"
#include "src/components/ComponentImport.h"
#include "src/components/ComponentQueries.h"
#include "src/components/ComponentsModel.h"
#include "src/components/ComponentSizeCheck.h"
#include "src/components/ComponentStatusChange.h"
#include "src/components/ImportEngineCalls.h"
#include "src/components/ImportSave.h"
#include "src/printlist/PickupStep.h"
#include "tests/support/ComponentShare.h"
#include "tests/support/SendOnce.h"
#include "tests/support/DbServiceFixture.h"
#include "tests/support/NetworkBackend.h"
#include "tests/support/TempDir.h"
#include "webservice/WsOperations.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{
class ComponentCareServiceTest : public DbServiceFixture
{
protected:
    void SetUp() override
    {
        DbServiceFixture::SetUp();
        CProductionGroupTbl::Instance()->Insert(1, {"Display Ads", 1});
        CProductionGroupTbl::Instance()->Insert(2, {"Classified", 2});
    }
    void TearDown() override
    {
        CProductionGroupTbl::Reset();
        DbServiceFixture::TearDown();
    }
    static wxString Scalar(const wxString& sql)
    {
        wxString value;
        RunScalarQuery(sql, value);
        return value;
    }
    static std::vector<wxString> Targets(const wxString& componentId)
    {
        std::vector<CAssociatedAdInfo> ads;
        std::vector<wxString> customers;
        GetAdsUsingComponent(componentId, ads, customers);
        std::vector<wxString> lines;
        for (const CAssociatedAdInfo& ad : ads)
            lines.push_back(ad.adNumber + (ad.isPreprint ? " preprint" : ""));
        for (const wxString& customer : customers)
            lines.push_back("customer " + customer);
        return lines;
    }
    /// A component row of the file as an import writes it (by another
    /// workstation, or ours before its check).
    static CComponentFileInfo Record(const wxString& name, uint32_t checksum, const wxString& group)
    {
        CComponentFileInfo record;
        record.name = record.description = name;
        record.notes = " ";
        record.extension = record.extensionUpper = "txt";
        record.graphicTypeId = 3;
        record.dateCreated = record.dateLastModified = record.dateLastAccessed = wxDateTime(4, wxDateTime::Mar, 2026);
        record.checksum = checksum;
        record.productionGroupId = group;
        record.productionGroupName = group == "1" ? "Ads" : "Classified";
        return record;
    }
    static int32_t Insert(const wxString& name, uint32_t checksum, const wxString& group)
    {
        int32_t id = 0;
        EXPECT_TRUE(SaveComponentRecord(Record(name, checksum, group), id));
        return id;
    }
    /// A component's row as a page shows it: its status and file status as stored.
    static CComponentRow Shown(const wxString& id)
    {
        CComponentRow row;
        row.id = id;
        EXPECT_TRUE(ParseDbInteger(
            Scalar("SELECT STATUSID AS COL FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID = " + id), row.statusId));
        row.fileStatus = Scalar("SELECT FILESTATUS AS COL FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID = " + id);
        return row;
    }
    /// The ids of the file's rows, lowest first.
    static std::vector<wxString> RowsOf(uint32_t checksum)
    {
        std::vector<wxString> ids;
        RunListQuery(wxString::Format("SELECT GRAPHICADLOGOID AS COL FROM KV_GRAPHICADLOGO WHERE CHECKSUM = %u "
                                      "ORDER BY GRAPHICADLOGOID",
                                      checksum),
                     ids);
        return ids;
    }
};
} // namespace

TEST_P(ComponentCareServiceTest, LinksAreWrittenAndRemoved)
{
    EXPECT_EQ(Targets("7001"), (std::vector<wxString>{"0000000983-01 preprint", "0000000982-01", "customer 160"}))
        << "the demo links";
    ASSERT_TRUE(WriteComponentAssociations({"1000"}, {0}, {0}, {"7004"}, {"Black"}, {0}, {"A1000"}, true, "100,", 5,
                                           true, 0));
    const std::vector<wxString> linked = Targets("7004");
    EXPECT_NE(linked.end(), std::find(linked.begin(), linked.end(), "A1000"));
    EXPECT_NE(linked.end(), std::find(linked.begin(), linked.end(), "customer 100"));

    ASSERT_TRUE(UnassociateFromPrintAd({"7004"}, "1000", false));
    const std::vector<wxString> left = Targets("7004");
    EXPECT_EQ(left.end(), std::find(left.begin(), left.end(), "A1000"));
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(ComponentCareServiceTest, MarkArtUsableRecordsTheStatusThenResetsTheAttribute)
{
    CComponentStatusChange change;
    change.statusId = 2;
    change.actionName = "Mark Art Usable";
    change.comment = "checked";
    ASSERT_TRUE(ApplyComponentStatusChange({"7001", "7005"}, {Shown("7001"), Shown("7005")}, change));
    EXPECT_EQ("2", Scalar("SELECT STATUSID AS COL FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID = 7005"));
    EXPECT_EQ("6", Scalar("SELECT ATTRIBUTEID AS COL FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID = 7001"));

    // A status the service refuses changes no attribute.
    change.statusId = 99;
    EXPECT_FALSE(ApplyComponentStatusChange({"7002"}, {Shown("7002")}, change));
    EXPECT_EQ("4", Scalar("SELECT ATTRIBUTEID AS COL FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID = 7002"));
}

TEST_P(ComponentCareServiceTest, CameraReadyForAnAdOfTheOtherGroupUsesItsIdenticalComponent)
{
    // The identical component of the ad's group is whole: its original is stored.
    CProductionGroupTbl::Reset();
    const ComponentShare share;
    share.Put("Comp/Classified/7007/Original/7007.txt", "the bakery's logo");
    // A preprint sharing the ad's id keeps its own link's mark.
    m_service.RunSql("INSERT INTO KV_GRAPHICASADINFO (ADINFOID, ISPREPRINT, GRAPHICADLOGOID, ISCAMERAREADY) "
                     "VALUES (1002, 1, 7006, 1)");
    CComponentRow row;
    row.id = "7006";
    row.productionGroupId = "1";
    CCameraReadyAd ad;
    ad.adId = "1002";
    ad.productionGroupId = "2";
    ad.adNumber = "A1002";
    ASSERT_TRUE(AutoProcessCameraReady(row, ad));
    const wxString link = "SELECT ISCAMERAREADY AS COL FROM KV_GRAPHICASADINFO WHERE ADINFOID = 1002 AND "
                          "ISPREPRINT = 0 AND GRAPHICADLOGOID = ";
    EXPECT_EQ("0", Scalar(link + "7006"));
    EXPECT_EQ("2", Scalar(link + "7007")); // linked, then marked processed
    EXPECT_EQ("1", Scalar("SELECT ISCAMERAREADY AS COL FROM KV_GRAPHICASADINFO WHERE ADINFOID = 1002 AND "
                          "ISPREPRINT = 1 AND GRAPHICADLOGOID = 7006"));
    EXPECT_TRUE(m_prompt->Shown().empty());
}

// The link's state read before marking it processed only settles a lost
// answer later: refused, the mark goes out as the road sends it, untold.
TEST_P(ComponentCareServiceTest, CameraReadyGoesOnWhenItsLinkCannotBeReadFirst)
{
    CComponentRow row;
    row.id = "7006";
    row.productionGroupId = "1";
    CCameraReadyAd ad;
    ad.adId = "1002";
    ad.productionGroupId = "1";
    ad.adNumber = "A1002";
    ASSERT_TRUE(m_service.InjectFault("WS_ExecuteSelect", TestServiceProcess::FaultMode::SoapFault, 0, 0,
                                      "SELECT ISCAMERAREADY AS COL FROM KV_GRAPHICASADINFO"));
    EXPECT_TRUE(AutoProcessCameraReady(row, ad));
    ASSERT_TRUE(m_service.ClearFaults());
    EXPECT_EQ("2", Scalar("SELECT ISCAMERAREADY AS COL FROM KV_GRAPHICASADINFO WHERE ADINFOID = 1002 AND "
                          "GRAPHICADLOGOID = 7006"));
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(ComponentCareServiceTest, CameraReadyForAnInternetAdOfTheOtherGroupUsesItsIdenticalComponent)
{
    // As above for a campaign unit: its links are marked by the unit column
    // the link table has.
    CProductionGroupTbl::Reset();
    const ComponentShare share;
    share.Put("Comp/Classified/7007/Original/7007.txt", "the bakery's logo");
    m_service.RunSql("UPDATE KV_GRAPHICASINTERNETADINFO SET ISCAMERAREADY = 1 WHERE CAMPAIGNID = 4000 AND "
                     "GRAPHICADLOGOID = 7006");
    CComponentRow row;
    row.id = "7006";
    row.productionGroupId = "1";
    CCameraReadyAd ad;
    ad.internet = true;
    ad.adId = "4000";
    ad.unitId = "4100";
    ad.productionGroupId = "2";
    ad.adNumber = "W4000";
    ASSERT_TRUE(AutoProcessCameraReady(row, ad));
    const wxString link = "SELECT ISCAMERAREADY AS COL FROM KV_GRAPHICASINTERNETADINFO WHERE CAMPAIGNID = 4000 AND "
                          "CAMPAIGNUNIT = 4100 AND GRAPHICADLOGOID = ";
    EXPECT_EQ("0", Scalar(link + "7006"));
    EXPECT_EQ("2", Scalar(link + "7007"));  // linked, then marked processed
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(ComponentCareServiceTest, ACameraReadyStepWhoseProcessedAnswerIsLostIsReadBack)
{
    // As above; the step marks the group's component's link camera-ready,
    // then processed, which the procedure records in the ad's history: the
    // user hears only what the link's state settles, and a step told failed
    // is not recorded (done again, it would be recorded twice).
    CProductionGroupTbl::Reset();
    const ComponentShare share;
    share.Put("Comp/Classified/7007/Original/7007.txt", "the bakery's logo");
    using Fault = TestServiceProcess::FaultMode;
    const std::string entries = "SELECT COUNT(*) FROM KV_HISTORY WHERE PROCEDURENAME = "
                                "'PDU_KV_CRISPROCESSEDANDHISTORY' AND OBJECTID = 1002";
    const char* const notKnown = "The service did not answer: whether the camera-ready component was recorded as "
                                 "processed in the ad's history is not known. Look in the ad's history before doing it "
                                 "again.";
    const wxString markNotKnown = NotKnownText("component 7007 was marked camera-ready", "the ad's components");
    const struct
    {
        const char* what;
        Fault fault;
        const char* stateBefore;  ///< the link's state before the step
        bool done;
        int recorded;
        wxString box;  ///< empty: none
        bool sameGroup = false;  ///< the ad in the component's group: its own link is marked
        const char* operation = "WS_ExecuteProcedureRequest";
        const char* statement = "PDU_KV_CRISPROCESSEDANDHISTORY";
    } cases[] = {
        {"answer lost, recorded", Fault::Truncate, "1", true, 1, ""},
        {"answer lost, not run: not known", Fault::Http500, "1", false, 0, notKnown},
        {"refused", Fault::IsError, "1", false, 0, "The processed state could not be recorded."},
        {"processed before, answer lost, recorded: not known", Fault::Truncate, "2", false, 1, notKnown, true},
        {"the camera-ready mark's answer lost, written", Fault::Truncate, "0", true, 1, "", false,
         "WS_DoDatabaseWrite", "SET ISCAMERAREADY = 1"},
        {"the camera-ready mark's answer lost, not run", Fault::Http500, "0", false, 0, markNotKnown, false,
         "WS_DoDatabaseWrite", "SET ISCAMERAREADY = 1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_prompt->Clear();
        m_service.RunSql(std::string("UPDATE KV_GRAPHICASADINFO SET ISCAMERAREADY = ") + c.stateBefore +
                         " WHERE ADINFOID = 1002 AND GRAPHICADLOGOID IN (7006, 7007)");
        const int before = std::stoi(m_service.RunSql(entries)[0][0]);
        ASSERT_TRUE(m_service.InjectFault(c.operation, c.fault, 1, 0, c.statement));
        CComponentRow row;
        row.id = "7006";
        row.productionGroupId = "1";
        CCameraReadyAd ad;
        ad.adId = "1002";
        ad.productionGroupId = c.sameGroup ? "1" : "2";
        ad.adNumber = "A1002";
        EXPECT_EQ(AutoProcessCameraReady(row, ad), c.done);
        m_service.ClearFaults();
        EXPECT_EQ(std::stoi(m_service.RunSql(entries)[0][0]) - before, c.recorded);
        std::vector<wxString> boxes;
        for (const auto& shown : m_prompt->Shown())
            boxes.push_back(shown.message);
        EXPECT_EQ(boxes, c.box.empty() ? std::vector<wxString>{} : std::vector<wxString>{c.box});
    }
}

TEST_P(ComponentCareServiceTest, ACopyIntoTheOtherGroupIsANewLinkedComponent)
{
    // The copy is a new component only with its original beside it.
    CProductionGroupTbl::Reset();
    const ComponentShare share;
    CGraphicTypeTbl::Instance()->Insert(6, {"txt", true});
    CAssociatedAdInfo ad;
    ad.adNumber = "0000000982-01";
    ad.adId = "1600";
    ad.colorText = "0"; // no colour: the text component fits without a question
    const wxString rows = "SELECT COUNT(*) AS COL FROM KV_GRAPHICADLOGO";
    const wxString links = "SELECT COUNT(*) AS COL FROM KV_GRAPHICASADINFO WHERE ADINFOID = 1600";
    const wxString rowsBefore = Scalar(rows), linksBefore = Scalar(links);
    wxString newId, path;
    CComponentMatch first;
    CopyComponentToProductionGroup("7004", "2", "1", {ad}, 55, newId, path, 1, first);
    EXPECT_TRUE(newId.empty()) << "no original to copy";
    EXPECT_EQ(rowsBefore, Scalar(rows));
    EXPECT_EQ(linksBefore, Scalar(links));

    wxString original;
    BuildComponentFilePath("Classified", "7004", &original);
    wxString stored = original + ComponentStoredOriginalName("7004", "txt");
    stored.Replace("\\", "/");
    share.Put(stored.Mid(3)); // below "S:/"
    m_prompt->Clear();
    CopyComponentToProductionGroup("7004", "2", "1", {ad}, 55, newId, path, 1, first);
    ASSERT_FALSE(newId.empty());
    EXPECT_EQ("1", Scalar("SELECT ASSIGNEDPRODUCTIONGROUP AS COL FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID = " +
                          newId));
    EXPECT_EQ("1", Scalar("SELECT ISCAMERAREADY AS COL FROM KV_GRAPHICASADINFO WHERE ADINFOID = 1600 AND "
                          "GRAPHICADLOGOID = " +
                          newId));
    EXPECT_TRUE(m_prompt->Shown().empty());
}

/// The service over the network, but for the procedure that writes the
/// component links: another workstation's operation runs just before it
/// (`other`), the procedure runs only when `runs`, and its answer never
/// comes back; with `readsFail` every read after it fails too.
class LinksAnswerLost : public NetworkBackend
{
public:
    explicit LinksAnswerLost(std::function<void()> other, bool runs = false, bool readsFail = false)
        : m_other(std::move(other)), m_runs(runs), m_readsFail(readsFail)
    {
    }
    int ExecuteSelect(const char* url, const std::string& sql, std::string& xml) override
    {
        if (m_readsFail && m_sent)
            return 28;
        return NetworkBackend::ExecuteSelect(url, sql, xml);
    }
    int ExecuteProcedureRequest(const char* url, const CProcedureCall& call, CProcOutputList& outputs,
                                CWsErrorReport* report) override
    {
        if (call.procedureName != "PDU_KV_MANAGEASSOCIATIONUSAGE")
            return NetworkBackend::ExecuteProcedureRequest(url, call, outputs, report);
        if (m_other)
            std::exchange(m_other, nullptr)();
        if (m_runs)
            NetworkBackend::ExecuteProcedureRequest(url, call, outputs, report);
        m_sent = true;
        return 28;  // no answer
    }

private:
    std::function<void()> m_other;
    bool m_runs;
    bool m_readsFail;
    bool m_sent = false;
};

// ---- Unit links of a component --------------------------------------------------------

namespace
{
/// The component's unit links as "campaign-unit:flag", in order.
std::vector<std::string> UnitLinks(TestServiceProcess& service, const std::string& component)
{
    std::vector<std::string> links;
    for (const auto& row : service.RunSql("SELECT CAMPAIGNID, CAMPAIGNUNIT, ISCAMERAREADY FROM "
                                          "KV_GRAPHICASINTERNETADINFO WHERE GRAPHICADLOGOID = " +
                                          component + " ORDER BY CAMPAIGNID, CAMPAIGNUNIT"))
        links.push_back(row.at(0) + "-" + row.at(1) + ":" + row.at(2));
    return links;
}

void SeeInternetAds()
{
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsEnableInternetAd, "1");
    CUser::Reset();
    ASSERT_TRUE(CUser::Instance("1")->CanAccessInternetAds());
}
} // namespace

TEST_P(ComponentCareServiceTest, TheAssociationSaveWritesOnlyTheLinksTheUserChanged)
{
    // The dialog opened on 7004 linked to preprint 3600 or to unit 4600-4607
    // (neither camera-ready); another workstation then changed the links;
    // the user saves. The print links are saved with the units kept as
    // they are, the units with the print links kept.
    SeeInternetAds();
    const auto ad = [](const char* id, const char* number, bool preprint, bool cameraReady) {
        CAssociatedAdInfo info;
        info.adId = id;
        info.adNumber = number;
        info.isPreprint = preprint;
        info.isCameraReady = cameraReady;
        return info;
    };
    const auto unit = [&ad](const char* campaign, const char* number, bool cameraReady) {
        CAssociatedAdInfo info = ad(campaign, number, false, cameraReady);
        info.isInternet = true;
        return info;
    };
    const auto printLinks = [this] {
        std::vector<std::string> lines;
        for (const auto& row : m_service.RunSql("SELECT ADINFOID, ISPREPRINT, ISCAMERAREADY FROM KV_GRAPHICASADINFO "
                                                "WHERE GRAPHICADLOGOID = 7004 ORDER BY ADINFOID"))
            lines.push_back(row.at(0) + (row.at(1) == "1" ? "p" : "") + ":" + row.at(2));
        return lines;
    };
    const struct
    {
        const char* what;
        bool units;
        const char* meanwhile;
        std::vector<CAssociatedAdInfo> wanted;
        std::vector<std::string> links;
    } cases[] = {
        {"print: another's new link stays; the removed one goes, the added one comes", false,
         "INSERT INTO KV_GRAPHICASADINFO (ADINFOID, ISPREPRINT, GRAPHICADLOGOID, ISCAMERAREADY) VALUES (1000, 0, "
         "7004, 0)",
         {ad("1002", "A1002", false, false)},
         {"1000:0", "1002:0"}},
        {"print: a link another removed is not brought back by one the user left alone", false,
         "DELETE FROM KV_GRAPHICASADINFO WHERE GRAPHICADLOGOID = 7004",
         {ad("3600", "0000000983-01", true, false), ad("1002", "A1002", false, true)},
         {"1002:1"}},
        {"print: a camera-ready flag the user changed is written", false, "",
         {ad("3600", "0000000983-01", true, true)},
         {"3600p:1"}},
        {"units: another's new link stays; the removed one goes, the added one comes", true,
         "INSERT INTO KV_GRAPHICASINTERNETADINFO (CAMPAIGNID, CAMPAIGNUNIT, GRAPHICADLOGOID, ISCAMERAREADY) VALUES "
         "(4001, 4110, 7004, 0)",
         {unit("4600", "0000000982-01-4608", false)},
         {"4001-4110:0", "4600-4608:0"}},
        {"units: a link another removed is not brought back by one the user left alone", true,
         "DELETE FROM KV_GRAPHICASINTERNETADINFO WHERE GRAPHICADLOGOID = 7004",
         {unit("4600", "0000000982-01-4607", false), unit("4600", "0000000982-01-4608", true)},
         {"4600-4608:1"}},
        {"units: a camera-ready flag the user changed is written", true, "",
         {unit("4600", "0000000982-01-4607", true)},
         {"4600-4607:1"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_service.RunSql("DELETE FROM KV_GRAPHICASADINFO WHERE GRAPHICADLOGOID = 7004");
        m_service.RunSql("DELETE FROM KV_GRAPHICASINTERNETADINFO WHERE GRAPHICADLOGOID = 7004");
        m_service.RunSql(c.units ? "INSERT INTO KV_GRAPHICASINTERNETADINFO (CAMPAIGNID, CAMPAIGNUNIT, GRAPHICADLOGOID, "
                                   "ISCAMERAREADY) VALUES (4600, 4607, 7004, 0)"
                                 : "INSERT INTO KV_GRAPHICASADINFO (ADINFOID, ISPREPRINT, GRAPHICADLOGOID, "
                                   "ISCAMERAREADY) VALUES (3600, 1, 7004, 0)");
        if (*c.meanwhile)
            m_service.RunSql(c.meanwhile);
        std::vector<wxString> numbers, ids;
        std::vector<int> preprint, flags;
        for (const CAssociatedAdInfo& wanted : c.wanted)
        {
            numbers.push_back(wanted.adNumber);
            ids.push_back(wanted.adId);
            preprint.push_back(wanted.isPreprint ? 1 : 0);
            flags.push_back(wanted.isCameraReady ? 1 : 0);
        }
        const CAssociatedAdInfo shown =
            c.units ? unit("4600", "0000000982-01-4607", false) : ad("3600", "0000000983-01", true, false);
        EXPECT_TRUE(UpdateComponentAssociations(numbers, preprint, {}, "7004", flags, ids,
                                                std::vector<wxString>(numbers.size()),
                                                std::vector<int>(numbers.size(), c.units ? 1 : 0), 0, c.units, 0,
                                                {shown}));
        EXPECT_EQ(c.units ? UnitLinks(m_service, "7004") : printLinks(), c.links);
        EXPECT_TRUE(m_prompt->Shown().empty());
    }
    CUser::Reset();
}

TEST_P(ComponentCareServiceTest, ALinkWhoseAnswerIsLostIsReadBack)
{
    // The single links (a known component linked by a job jacket, a drop
    // or a camera-ready step) and the removals of the components pane: the
    // user hears only the settled outcome.
    SeeInternetAds();
    using Fault = TestServiceProcess::FaultMode;
    const wxString lostBox = NotKnownText("the links of component 7004 were changed", "the component's associations");
    const char* const refusedBox = "Operation could not be completed due to database error";
    const char* const removalRefusedBox = "Unable to update association, component might be deleted on other machine";
    const char* const groupUnreadBox =
        "Component 7004 is linked with the ad, but where its file is stored could not be read.";
    enum Road
    {
        SingleUnit,  ///< through the single-link procedure
        UnitOfPair,  ///< a unit through the procedure of the pair
        PrintAd,     ///< print ad A1000
        RemoveUnit,  ///< the unit's link removed
        RemovePrint  ///< A1000's link removed
    };
    const struct
    {
        const char* what;
        Road road;
        Fault fault;
        bool linked;
        wxString box;  ///< empty: none
        bool readBackFails = false;
        bool groupUnread = false;  ///< `fault` meets the read of the component's group, after the link
    } cases[] = {
        {"single link, answer lost, written", SingleUnit, Fault::Truncate, true, ""},
        {"single link, answer lost, not run", SingleUnit, Fault::Http500, false, lostBox},
        {"single link, refused", SingleUnit, Fault::IsError, false, refusedBox},
        {"link of the pair, answer lost, written", UnitOfPair, Fault::Truncate, true, ""},
        {"link of the pair, answer lost, not run", UnitOfPair, Fault::Http500, false, lostBox},
        {"link of the pair, refused", UnitOfPair, Fault::IsError, false, refusedBox},
        {"print link, answer lost, written", PrintAd, Fault::Truncate, true, ""},
        {"print link, answer lost, not run", PrintAd, Fault::Http500, false, lostBox},
        {"print link, answer lost, written, its read-back fails", PrintAd, Fault::Truncate, false, lostBox, true},
        {"print link, refused", PrintAd, Fault::IsError, false, refusedBox},
        // Linked, but where the component's file lies is not known: no path
        // is made up, and the user hears the link is there.
        {"print link written, the component's group not read", PrintAd, Fault::Http500, false, groupUnreadBox, false,
         true},
        {"link of the pair written, the component's group not read", UnitOfPair, Fault::Http500, false,
         groupUnreadBox, false, true},
        {"unit removal, answer lost, removed", RemoveUnit, Fault::Truncate, true, ""},
        {"unit removal, answer lost, not run", RemoveUnit, Fault::Http500, false, lostBox},
        {"unit removal, refused", RemoveUnit, Fault::IsError, false, removalRefusedBox},
        {"print removal, answer lost, removed", RemovePrint, Fault::Truncate, true, ""},
        {"print removal, answer lost, not run", RemovePrint, Fault::Http500, false, lostBox},
        {"print removal, refused", RemovePrint, Fault::IsError, false, removalRefusedBox},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_prompt->Clear();
        m_service.RunSql("DELETE FROM KV_GRAPHICASINTERNETADINFO WHERE GRAPHICADLOGOID = 7004");
        m_service.RunSql("DELETE FROM KV_GRAPHICASADINFO WHERE GRAPHICADLOGOID = 7004 AND ADINFOID = 1000");
        const bool removing = c.road == RemoveUnit || c.road == RemovePrint;
        if (c.road == RemoveUnit)
            m_service.RunSql("INSERT INTO KV_GRAPHICASINTERNETADINFO (CAMPAIGNID, CAMPAIGNUNIT, GRAPHICADLOGOID, "
                             "ISCAMERAREADY) VALUES (4001, 4110, 7004, 0)");
        if (c.road == RemovePrint)
            m_service.RunSql("INSERT INTO KV_GRAPHICASADINFO (ADINFOID, ISPREPRINT, GRAPHICADLOGOID, ISCAMERAREADY) "
                             "VALUES (1000, 0, 7004, 0)");
        std::shared_ptr<IWsBackend> previous;
        if (c.readBackFails)
            previous = IWsBackend::Replace(std::make_shared<LinksAnswerLost>(nullptr, true, true));
        else if (c.groupUnread)
            ASSERT_TRUE(m_service.InjectFault("WS_ExecuteSelect", c.fault, 1, 0, "AssignedProductionGroup"));
        else
            ASSERT_TRUE(m_service.InjectFault("WS_ExecuteProcedureRequest", c.fault, 1, 0,
                                              c.road == SingleUnit ? "PDU_KV_MANAGEINTERNETASSOC"
                                                                   : "PDU_KV_MANAGEASSOCIATIONUSAGE"));
        wxString path;
        bool linked = false;
        switch (c.road)
        {
        case SingleUnit: linked = AssociateInternetAdUnit("4001", "4110", 0, "7004", 1); break;
        case UnitOfPair: linked = AssociateComponentWithAd("4001", "7004", "1", false, "", path, true, "4110"); break;
        case PrintAd: linked = AssociateComponentWithAd("1000", "7004", "1", false, "", path, false, ""); break;
        case RemoveUnit: linked = UnassociateFromInternetAd("7004", "4001", "4110"); break;
        case RemovePrint: linked = UnassociateFromPrintAd({"7004"}, "1000", false); break;
        }
        if (c.readBackFails)
            IWsBackend::Replace(previous);
        m_service.ClearFaults();
        EXPECT_EQ(linked, c.linked);
        if (!linked && !removing)
        {
            EXPECT_TRUE(path.empty()) << path;
        }
        std::vector<wxString> boxes;
        for (const auto& shown : m_prompt->Shown())
            boxes.push_back(shown.message);
        EXPECT_EQ(boxes, c.box.empty() ? std::vector<wxString>{} : std::vector<wxString>{c.box});
        // A refused link, as every failure told, left no link behind.
        const bool written = removing ? !c.linked : c.linked || c.readBackFails || c.groupUnread;
        if (c.road == PrintAd || c.road == RemovePrint)
            EXPECT_EQ(Scalar("SELECT COUNT(*) AS COL FROM KV_GRAPHICASADINFO WHERE GRAPHICADLOGOID = 7004 AND "
                             "ADINFOID = 1000"),
                      written ? "1" : "0");
        else
            EXPECT_EQ(UnitLinks(m_service, "7004"),
                      written ? std::vector<std::string>{"4001-4110:0"} : std::vector<std::string>{});
    }
    CUser::Reset();
}

namespace
{
/// The service, with another workstation's work run just after the first
/// select holding `holding` was answered.
class AfterSelect : public NetworkBackend
{
public:
    AfterSelect(std::string holding, std::function<void()> other)
        : m_holding(std::move(holding)), m_other(std::move(other))
    {
    }
    int ExecuteSelect(const char* url, const std::string& sql, std::string& xml) override
    {
        const int rc = NetworkBackend::ExecuteSelect(url, sql, xml);
        if (m_other && sql.find(m_holding) != std::string::npos)
            std::exchange(m_other, nullptr)();
        return rc;
    }

private:
    std::string m_holding;
    std::function<void()> m_other;
};
} // namespace

// A pickup links the components the source ad 0000000982-01 uses (7001)
// with A1000: a lost answer is read back, the user hears only the settled
// outcome, and a link another workstation made after the pickup looked
// keeps its camera-ready mark.
TEST_P(ComponentCareServiceTest, APickupsLinksAreReadBackAndKeepAnotherLinksMark)
{
    using Fault = TestServiceProcess::FaultMode;
    const wxString lostBox = NotKnownText("the links of component 7001 were changed", "the component's associations");
    const char* const question = "Association with component of PickUp Ad failed.\nDo you want to continue ? ";
    const struct
    {
        const char* what;
        std::optional<Fault> fault;
        bool theirs;       ///< another's camera-ready link made after the pickup's look
        bool done;
        const char* mark;  ///< the link's camera-ready mark; "": no link
        wxString box;  ///< empty: none
    } cases[] = {
        {"answer lost, written", Fault::Truncate, false, true, "0", ""},
        {"answer lost, not run: told once, no question", Fault::Http500, false, false, "", lostBox},
        {"refused: the user asked, and stops", Fault::IsError, false, false, "", question},
        {"another's camera-ready link: kept as it is", std::nullopt, true, true, "1", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_prompt->Clear();
        m_prompt->Answer(wxNO);
        m_service.RunSql("DELETE FROM KV_GRAPHICASADINFO WHERE ADINFOID = 1000 AND GRAPHICADLOGOID = 7001");
        if (c.fault)
        {
            ASSERT_TRUE(m_service.InjectFault("WS_ExecuteProcedureRequest", *c.fault, 1, 0,
                                              "PDU_KV_MANAGEASSOCIATIONUSAGE"));
        }
        std::shared_ptr<IWsBackend> previous;
        if (c.theirs)
            previous = IWsBackend::Replace(std::make_shared<AfterSelect>("And isused = 1", [this] {
                m_service.RunSql("INSERT INTO KV_GRAPHICASADINFO (ADINFOID, ISPREPRINT, GRAPHICADLOGOID, "
                                 "ISCAMERAREADY) VALUES (1000, 0, 7001, 1)");
            }));
        const bool done = AssociatePickupComponents("0000000982-01", "1000", 0, false);
        if (c.theirs)
            IWsBackend::Replace(previous);
        m_service.ClearFaults();
        EXPECT_EQ(done, c.done);
        EXPECT_EQ(Scalar("SELECT ISCAMERAREADY AS COL FROM KV_GRAPHICASADINFO WHERE ADINFOID = 1000 AND "
                         "GRAPHICADLOGOID = 7001"),
                  c.mark);
        std::vector<wxString> boxes;
        for (const auto& shown : m_prompt->Shown())
            boxes.push_back(shown.message);
        EXPECT_EQ(boxes, c.box.empty() ? std::vector<wxString>{} : std::vector<wxString>{c.box});
    }
    m_service.RunSql("DELETE FROM KV_GRAPHICASADINFO WHERE ADINFOID = 1000 AND GRAPHICADLOGOID = 7001");
}

TEST_P(ComponentCareServiceTest, ALinkAnotherMadeKeepsItsCameraReadyMark)
{
    // 7004 is linked with A1000 or with unit 4001-4110 by another
    // workstation (camera-ready as given) after the caller looked; then the
    // caller writes its own link.
    SeeInternetAds();
    const char* const keptBox =
        "Component 7004 was already linked with A1000: the camera-ready mark of that link was left as it was.";
    const char* const keptUnitBox =
        "Component 7004 was already linked with W4001-4110: the camera-ready mark of that link was left as it was.";
    enum Road
    {
        Links,       ///< the links of an import, a copy or the association save
        SingleLink,  ///< a known component linked by a job jacket or a drop
        UnitLinks,   ///< the same for unit 4001-4110
        SingleUnit,  ///< through the single-link procedure
        UnitOfPair   ///< through the procedure of the pair
    };
    const struct
    {
        const char* what;
        Road road;
        const char* theirs;  ///< their link's camera-ready mark; null: none
        int ours;
        const char* mark;
        const char* box;
    } cases[] = {
        {"their link not camera-ready, ours is: theirs stays, the user hears", Links, "0", 1, "0", keptBox},
        {"their link camera-ready, ours is not: theirs stays, the user hears", Links, "1", 0, "1", keptBox},
        {"the same mark: nothing to say", Links, "1", 1, "1", nullptr},
        {"no link there: ours is written", Links, nullptr, 1, "1", nullptr},
        {"single link: their camera-ready link stays", SingleLink, "1", 0, "1", nullptr},
        {"single link: no link there, ours is written", SingleLink, nullptr, 0, "0", nullptr},
        {"unit: their link not camera-ready, ours is: theirs stays, the user hears", UnitLinks, "0", 1, "0",
         keptUnitBox},
        {"unit: their link camera-ready, ours is not: theirs stays, the user hears", UnitLinks, "1", 0, "1",
         keptUnitBox},
        {"unit: no link there, ours is written", UnitLinks, nullptr, 1, "1", nullptr},
        {"single unit link: their camera-ready link stays", SingleUnit, "2", 0, "2", nullptr},
        {"single unit link asked camera-ready: it is made so", SingleUnit, "0", 1, "1", nullptr},
        {"single unit link: no link there, ours is written", SingleUnit, nullptr, 1, "1", nullptr},
        {"unit of the pair: their camera-ready link stays", UnitOfPair, "1", 0, "1", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_prompt->Clear();
        const bool unit = c.road == UnitLinks || c.road == SingleUnit || c.road == UnitOfPair;
        m_service.RunSql("DELETE FROM KV_GRAPHICASADINFO WHERE GRAPHICADLOGOID = 7004 AND ADINFOID = 1000");
        m_service.RunSql("DELETE FROM KV_GRAPHICASINTERNETADINFO WHERE GRAPHICADLOGOID = 7004");
        if (c.theirs)
            m_service.RunSql(unit ? std::string("INSERT INTO KV_GRAPHICASINTERNETADINFO (CAMPAIGNID, CAMPAIGNUNIT, "
                                                "GRAPHICADLOGOID, ISCAMERAREADY) VALUES (4001, 4110, 7004, ") +
                                        c.theirs + ")"
                                  : std::string("INSERT INTO KV_GRAPHICASADINFO (ADINFOID, ISPREPRINT, "
                                                "GRAPHICADLOGOID, ISCAMERAREADY) VALUES (1000, 0, 7004, ") +
                                        c.theirs + ")");
        wxString path;
        bool linked = false;
        switch (c.road)
        {
        case Links:
            linked = WriteComponentAssociations({"1000"}, {0}, {c.ours}, {"7004"}, {"Black"}, {0}, {"A1000"}, true,
                                                "100,", 5, true, 0);
            break;
        case SingleLink: linked = AssociateComponentWithAd("1000", "7004", "1", false, "", path, false, ""); break;
        case UnitLinks:
            linked = WriteComponentAssociations({"4001"}, {0}, {c.ours}, {"7004"}, {""}, {1}, {"W4001-4110"}, true,
                                                "", 5, true, 0);
            break;
        case SingleUnit: linked = AssociateInternetAdUnit("4001", "4110", c.ours, "7004", 1); break;
        case UnitOfPair: linked = AssociateComponentWithAd("4001", "7004", "1", false, "", path, true, "4110"); break;
        }
        EXPECT_TRUE(linked);
        EXPECT_EQ(Scalar(unit ? "SELECT ISCAMERAREADY AS COL FROM KV_GRAPHICASINTERNETADINFO WHERE GRAPHICADLOGOID = "
                                "7004 AND CAMPAIGNID = 4001 AND CAMPAIGNUNIT = 4110"
                              : "SELECT ISCAMERAREADY AS COL FROM KV_GRAPHICASADINFO WHERE GRAPHICADLOGOID = 7004 AND "
                                "ADINFOID = 1000"),
                  c.mark);
        std::vector<wxString> boxes;
        for (const auto& shown : m_prompt->Shown())
            boxes.push_back(shown.message);
        EXPECT_EQ(boxes, c.box ? std::vector<wxString>{c.box} : std::vector<wxString>{});
    }
    CUser::Reset();
}

TEST_P(ComponentCareServiceTest, AFailedImportsRollbackTakesOnlyItsOwnUnitLinks)
{
    // Our links are in when the file cannot be stored; meanwhile another
    // workstation linked another unit of the same campaign to our row, or
    // our own unit as soon as the row was in (which our links then leave
    // as it is).
    SeeInternetAds();
    CProductionGroupTbl::Reset();
    const ComponentShare share;
    TempDir dir;
    const struct
    {
        const char* what;
        const char* on;     ///< the insert after which the other runs
        const char* other;
        std::vector<std::string> left;
    } cases[] = {
        {"another unit of the campaign linked meanwhile: it and the row stay",
         "KV_GRAPHICASINTERNETADINFO WHEN NEW.CAMPAIGNUNIT = 4110",
         "INSERT INTO KV_GRAPHICASINTERNETADINFO (CAMPAIGNID, CAMPAIGNUNIT, GRAPHICADLOGOID, ISCAMERAREADY) VALUES "
         "(4001, 4111, NEW.GRAPHICADLOGOID, 0)",
         {"4001-4111:0"}},
        {"nobody else: nothing of ours stays", "KV_GRAPHICASINTERNETADINFO WHEN NEW.CAMPAIGNUNIT = 4110", "SELECT 1",
         {}},
        {"our own unit linked as soon as the row is in: it and the row stay", "KV_GRAPHICADLOGO",
         "INSERT INTO KV_GRAPHICASINTERNETADINFO (CAMPAIGNID, CAMPAIGNUNIT, GRAPHICADLOGOID, ISCAMERAREADY) VALUES "
         "(4001, 4110, NEW.GRAPHICADLOGOID, 1)",
         {"4001-4110:1"}},
    };
    uint32_t crc = 4100000400u;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_service.RunSql(std::string("CREATE TRIGGER other_unit AFTER INSERT ON ") + c.on + " BEGIN " + c.other +
                         "; END");
        CComponentFileInfo record = Record("ours.txt", ++crc, "1");
        CChecksumLook look;
        int outcome = kImportDone;
        wxString original;
        const bool skip = true;
        EXPECT_FALSE(ImportComponentFiles(dir.File("not-there.txt"), record, {"W4001-4110"}, {0}, {}, {0}, outcome,
                                          {"4001"}, {""}, {1}, &skip, original, wxString(), look));
        m_service.RunSql("DROP TRIGGER other_unit");
        EXPECT_EQ(outcome, kImportCopyFailed);
        const std::vector<wxString> rows = RowsOf(crc);
        ASSERT_EQ(rows.size(), c.left.empty() ? 0u : 1u);
        if (!rows.empty())
        {
            EXPECT_EQ(UnitLinks(m_service, rows.front().ToStdString()), c.left);
        }
        const bool theirs = std::find(c.left.begin(), c.left.end(), "4001-4110:1") != c.left.end();
        EXPECT_EQ(theirs ? "1" : "0",
                  Scalar("SELECT COUNT(*) AS COL FROM KV_GRAPHICASINTERNETADINFO WHERE CAMPAIGNUNIT = 4110"));
    }
    CUser::Reset();
}

TEST_P(ComponentCareServiceTest, ALinkThatFailsInAnImportOrACopyIsToldOnce)
{
    // The import and the camera-ready copy into the ad's group write their
    // links, fail and take their row back: the link's own box is the only
    // one. 7006's twin in the ad's group is made another file, so the
    // camera-ready step copies 7006.
    SeeInternetAds();
    CProductionGroupTbl::Reset();
    const ComponentShare share;
    TempDir dir;
    m_service.RunSql("UPDATE KV_GRAPHICADLOGO SET CHECKSUM = 1 WHERE GRAPHICADLOGOID = 7007");
    using Fault = TestServiceProcess::FaultMode;
    const char* const refusedBox = "Operation could not be completed due to database error";
    // The import's new component has an id of its own.
    const char* const lostBox = "The service did not answer: whether the links of component ";
    enum Road { Import, CopyForPrintAd, CopyForUnit };
    const struct
    {
        const char* what;
        Road road;
        Fault fault;
        const char* box;
    } cases[] = {
        {"import, print link refused", Import, Fault::IsError, refusedBox},
        {"import, print link's answer lost", Import, Fault::Http500, lostBox},
        {"camera-ready copy, print link refused", CopyForPrintAd, Fault::IsError, refusedBox},
        {"camera-ready copy, print link's answer lost", CopyForPrintAd, Fault::Http500, lostBox},
        {"camera-ready copy, unit link refused", CopyForUnit, Fault::IsError, refusedBox},
        {"camera-ready copy, unit link's answer lost, not run", CopyForUnit, Fault::Http500, lostBox},
    };
    uint32_t crc = 4100000500u;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_prompt->Clear();
        ASSERT_TRUE(m_service.InjectFault("WS_ExecuteProcedureRequest", c.fault, 1, 0, "PDU_KV_MANAGEASSOCIATIONUSAGE"));
        if (c.road == Import)
        {
            CComponentFileInfo record = Record("ours.txt", ++crc, "1");
            CChecksumLook look;
            int outcome = kImportDone;
            wxString original;
            const bool skip = true;
            EXPECT_FALSE(ImportComponentFiles(dir.File("ours.txt"), record, {"A1000"}, {0}, {}, {0}, outcome,
                                              {"1000"}, {""}, {0}, &skip, original, wxString(), look));
            EXPECT_EQ(outcome, kImportDone) << "no outcome of its own to tell";
            EXPECT_TRUE(RowsOf(crc).empty());
        }
        else
        {
            CComponentRow row;
            row.id = "7006";
            row.productionGroupId = "1";
            CCameraReadyAd ad;
            ad.productionGroupId = "2";
            ad.internet = c.road == CopyForUnit;
            ad.adId = ad.internet ? "4001" : "1002";
            ad.unitId = ad.internet ? "4110" : "";
            ad.adNumber = ad.internet ? "W4001" : "A1002";
            EXPECT_FALSE(AutoProcessCameraReady(row, ad));
            EXPECT_EQ(RowsOf(3735928559u), std::vector<wxString>{"7006"}) << "the copy's row is taken back";
        }
        m_service.ClearFaults();
        std::vector<wxString> boxes;
        for (const auto& shown : m_prompt->Shown())
            boxes.push_back(shown.message);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].StartsWith(c.box)) << boxes[0];
    }
    CUser::Reset();
}

TEST_P(ComponentCareServiceTest, TheStatementsOfTheRollbackAndTheInternetLinkRun)
{
    for (const char* sql : {"DELETE KV_GRAPHICASADINFO WHERE GRAPHICADLOGOID IN (7003)",
                            "DELETE KV_GRAPHICASCUSTOMER WHERE GRAPHICADLOGOID IN (7001)",
                            "UPDATE KV_GRAPHICASINTERNETADINFO SET ISCAMERAREADY = 1 WHERE  GRAPHICADLOGOID = 7001 AND "
                            "CAMPAIGNID = 4600 AND CAMPAIGNUNIT =4607 "})
        EXPECT_TRUE(SendStatementOnce(sql)) << sql;
    EXPECT_EQ("", Scalar("SELECT CUSTOMERACCOUNTID AS COL FROM KV_GRAPHICASCUSTOMER WHERE GRAPHICADLOGOID = 7001"));
    EXPECT_EQ("1", Scalar("SELECT ISCAMERAREADY AS COL FROM KV_GRAPHICASINTERNETADINFO WHERE GRAPHICADLOGOID = 7001"));
}

// The file's dates land as the days they are in both dialects (on SQL
// Server a bare 12-16-2026 is a sum, and a quoted one is read in the order of
// the login's language); 5 March also tells day from month.
TEST_P(ComponentCareServiceTest, TheChecksumUpdateStoresTheFilesDatesAsTheirDays)
{
    const ComponentShare share;
    share.Put("Comp/Ads/7006/Original/7006.txt", "the bakery's logo");
    const wxDateTime accessed(16, wxDateTime::Dec, 2026, 9, 0);
    const wxDateTime modified(5, wxDateTime::Mar, 2026, 10, 0);
    ASSERT_TRUE(wxFileName(share.Local("Comp/Ads/7006/Original/7006.txt")).SetTimes(&accessed, &modified, nullptr));
    ASSERT_TRUE(UpdateComponentChecksum("S:\\Comp\\Ads\\7006\\Original\\7006.txt", "7006", "txt"));
    const auto day = [](const char* column) {
        wxString sql = IsOracleDialect ? "SELECT TO_CHAR(^1, 'yyyy-mm-dd') AS COL FROM KV_GRAPHICADLOGO WHERE "
                                         "GRAPHICADLOGOID = 7006"
                                       : "SELECT CONVERT(varchar(10), ^1, 120) AS COL FROM KV_GRAPHICADLOGO WHERE "
                                         "GRAPHICADLOGOID = 7006";
        sql.Replace("^1", column);
        return Scalar(sql);
    };
    EXPECT_EQ(day("DATELASTMODIFIED"), "2026-03-05");
    // Reading the file may have moved its access time.
    wxDateTime read;
    ASSERT_TRUE(wxFileName(share.Local("Comp/Ads/7006/Original/7006.txt")).GetTimes(&read, nullptr, nullptr));
    EXPECT_EQ(day("DATELASTACCESSED"), read.Format("%Y-%m-%d"));
    // Made now, or as modified where the file system keeps no birth time.
    const wxString created = day("DATECREATED");
    EXPECT_TRUE(created == wxDateTime::Today().Format("%Y-%m-%d") || created == "2026-03-05") << created;
    EXPECT_TRUE(m_prompt->Shown().empty());
}

// The size column holds bytes whichever road wrote it, and every reader
// divides it by 1024: the checksum update (Regenerate Preview, Update CRC, a
// reactivation) stores what the import stores, and the component reads back
// with its size in kilobytes, not the kilobytes divided again.
TEST_P(ComponentCareServiceTest, EveryRoadThatWritesTheSizeStoresBytes)
{
    const ComponentShare share;
    share.Put("Comp/Ads/7006/Original/7006.txt", std::string(115474, 'x'));
    ASSERT_TRUE(UpdateComponentChecksum("S:\\Comp\\Ads\\7006\\Original\\7006.txt", "7006", "txt"));
    EXPECT_EQ(Scalar("SELECT COMPSIZE AS COL FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID = 7006"), "115474");
    std::vector<CComponentFileInfo> read;
    ASSERT_GT(RunComponentDetailsQuery(ImportedComponentSql("7006"), read), 0);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_DOUBLE_EQ(read[0].size, 115474 / 1024.0);

    // The import's insert of a record of that size, and a copy of the row
    // read back, store the same bytes.
    CComponentFileInfo imported = Record("size.txt", 0x5A5A0001u, "1");
    imported.size = 115474 / 1024.0;
    int32_t id = 0;
    ASSERT_TRUE(SaveComponentRecord(imported, id));
    EXPECT_EQ(Scalar(wxString::Format("SELECT COMPSIZE AS COL FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID = %d", id)),
              "115474");
    int32_t copy = 0;
    ASSERT_TRUE(SaveComponentRecord(read[0], copy));
    EXPECT_EQ(Scalar(wxString::Format("SELECT COMPSIZE AS COL FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID = %d", copy)),
              "115474");
    EXPECT_TRUE(m_prompt->Shown().empty());
}

// Both workstations' Components pages show the florist's archived artwork
// as "New"; the other reactivates it as "Approved". This page's Reactivate,
// its rows as they were, writes nothing over it: no second reactivation
// entry, the status stays the other's, and the page is told so.
TEST_P(ComponentCareServiceTest, AReactivationFromAStalePageKeepsTheOtherWorkstationsStatus)
{
    AdReference ad;
    ad.kind = kAdRefPrint;
    ad.id = 1600;
    ad.row = 0;
    std::vector<CComponentRow> shown;
    for (const CComponentRow& row : LoadComponents(ad, 0))
        if (row.id == "7003")
            shown.push_back(row);
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].fileStatus, "1");
    ASSERT_EQ(shown[0].statusId, 1);

    // The other workstation's reactivation: its status and its files back.
    int32_t historyId = 0;
    ASSERT_TRUE(ChangeComponentStatus(historyId, "7003,", 2, "Component Reactivated", "ws-other", 5, 2, -1, -1, 0,
                                      Settle::None())
                    .IsLanded());
    m_service.RunSql("UPDATE KV_GRAPHICADLOGO SET FILESTATUS = 0 WHERE GRAPHICADLOGOID = 7003");
    // The service's own record of the procedure's entries.
    const auto entries = [this] {
        return m_service.RunSql("SELECT COUNT(*) FROM KV_HISTORY WHERE PROCEDURENAME = 'PDU_KV_CLCHANGESTATUS' AND "
                                "OBJECTID = 7003");
    };
    const TestServiceProcess::Rows before = entries();

    for (const bool reactivate : {true, false})
    {
        SCOPED_TRACE(reactivate ? "Reactivate" : "Mark Art Usable");
        m_prompt->Clear();
        CComponentStatusChange change;
        change.reactivate = reactivate;
        change.statusId = 1;
        change.actionName = reactivate ? "Change Status" : "Mark Art Usable";
        WriteResult record = WriteResult::Done();
        ShownCheck check = ShownCheck::AsShown;
        EXPECT_FALSE(ApplyComponentStatusChange({"7003"}, shown, change, &record, &check));
        EXPECT_EQ(check, ShownCheck::Changed);
        EXPECT_EQ(Scalar("SELECT STATUSID AS COL FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID = 7003"), "2");
        EXPECT_EQ(entries(), before);
        ASSERT_EQ(m_prompt->Shown().size(), 1u);
        EXPECT_EQ(m_prompt->Shown()[0].message,
                  "Another workstation changed the status of these components since it was shown, so nothing was "
                  "written; the Components page now shows what is stored.");
    }

    // The page read again goes on from what is stored.
    shown[0].statusId = 2;
    shown[0].fileStatus = "0";
    m_prompt->Clear();
    CComponentStatusChange usable;
    usable.statusId = 1;
    usable.actionName = "Mark Art Usable";
    EXPECT_TRUE(ApplyComponentStatusChange({"7003"}, shown, usable));
    EXPECT_EQ(Scalar("SELECT STATUSID AS COL FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID = 7003"), "1");
    EXPECT_TRUE(m_prompt->Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Dialects, ComponentCareServiceTest, ::testing::Values("oracle", "sqlserver"));

// ---- Two workstations importing one file ------------------------------------------------
// Both miss the lookup and both insert; after its insert each looks again
// where its road looked, and the row with the lower id stands.

TEST_P(ComponentCareServiceTest, AfterItsInsertTheFilesLowestIdStandsWhereTheRoadLooked)
{
    const uint32_t crc = 4100000001u;
    const int32_t lowest = Insert("theirs.txt", crc, "2");
    const int32_t first = Insert("first.txt", crc, "1");
    const int32_t second = Insert("second.txt", crc, "1");
    const wxString classified = wxString::Format("%d", lowest), firstText = wxString::Format("%d", first),
                   secondText = wxString::Format("%d", second);
    const struct
    {
        const char* name;
        int32_t ours;
        const char* group; // "" anywhere
        wxString winner;   // "" ours stands
        const char* winnerGroup;
        std::vector<wxString> left;
    } cases[] = {
        {"lowest in its group, another group's lower", first, "1", "", "", {classified, firstText, secondText}},
        {"a lower one in its group", second, "1", firstText, "1", {classified, firstText}},
        {"looked anywhere: another group's lower", first, "", classified, "2", {classified}},
        {"the lowest of all", lowest, "", "", "", {classified}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CComponentMatch winner;
        EXPECT_EQ(c.winner.empty() ? ChecksumClaim::Kept : ChecksumClaim::Lost,
                  SettleChecksumClaim(crc, c.group, c.ours, winner));
        EXPECT_EQ(c.winner, winner.id);
        EXPECT_EQ(c.winnerGroup, winner.group);
        EXPECT_EQ(c.winner.empty() ? "" : "3", winner.graphicType);
        EXPECT_EQ(c.left, RowsOf(crc));
    }
    EXPECT_TRUE(m_prompt->Shown().empty());

    // No answer to the look: nothing is removed on a guess, and the user is told.
    const int32_t late = Insert("late.txt", crc, "2");
    ASSERT_TRUE(m_service.InjectFault("WS_ExecuteSelect", TestServiceProcess::FaultMode::Http500, 1));
    CComponentMatch winner;
    EXPECT_EQ(ChecksumClaim::Kept, SettleChecksumClaim(crc, "", late, winner));
    EXPECT_EQ(2u, RowsOf(crc).size());
    EXPECT_EQ(1u, m_prompt->Shown().size());
    EXPECT_EQ(ChecksumClaim::Lost, SettleChecksumClaim(crc, "", late, winner)) << "the same look answered";
    EXPECT_EQ(classified, winner.id);

    // 0 is what an unread file gives: a row of it never lost to an unrelated one.
    Insert("unread.txt", 0, "1");
    const int32_t empty = Insert("empty.txt", 0, "1");
    const wxString zero = wxString::Format("%d", empty);
    EXPECT_EQ(ChecksumClaim::Kept, SettleChecksumClaim(0, "", empty, winner));
    EXPECT_EQ(zero, Scalar("SELECT GRAPHICADLOGOID AS COL FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID = " + zero));
}

TEST_P(ComponentCareServiceTest, AnImportOrCopyThatCameSecondUsesTheFirstAndLeavesNothingOfItsOwn)
{
    CProductionGroupTbl::Reset();
    const ComponentShare share;
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.File("art.txt"), "same file on two workstations"));
    CGraphicTypeTbl::Instance()->Insert(6, {"txt", true}); // the type of the demo's 7004
    wxString sourceOriginal;
    BuildComponentFilePath("Classified", "7004", &sourceOriginal);
    sourceOriginal += ComponentStoredOriginalName("7004", "txt");
    sourceOriginal.Replace("\\", "/");
    share.Put(sourceOriginal.Mid(3));

    // Each road's lookup found nothing; then the other workstation's row
    // came in, with a lower id than ours will get.
    enum class Road
    {
        ImportInGroup,
        ImportAnywhere,
        CopyToGroup
    };
    const struct
    {
        const char* name;
        Road road;
        const char* theirGroup;
    } cases[] = {
        {"import, looked in the group", Road::ImportInGroup, "1"},
        {"import, looked anywhere", Road::ImportAnywhere, "2"},
        {"copy into the group", Road::CopyToGroup, "1"},
    };
    uint32_t crc = 4100000100u;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ++crc;
        const wxString theirs = wxString::Format("%d", Insert("theirs.txt", crc, c.theirGroup));
        CComponentMatch winner;
        if (c.road == Road::CopyToGroup)
        {
            CAssociatedAdInfo ad;
            ad.adNumber = "0000000982-01";
            ad.adId = "1600";
            ad.colorText = "0";
            wxString newId, path;
            CopyComponentToProductionGroup("7004", "2", "1", {ad}, static_cast<int>(crc), newId, path, 1, winner);
            EXPECT_TRUE(newId.empty());
            EXPECT_TRUE(path.empty());
        }
        else
        {
            CComponentFileInfo record = Record("ours.txt", crc, "1");
            CChecksumLook look;
            look.perGroup = c.road == Road::ImportInGroup;
            int outcome = kImportDone;
            wxString original;
            const bool skip = true;
            EXPECT_FALSE(ImportComponentFiles(dir.File("art.txt"), record, {"0000000982-01"}, {0}, {}, {0}, outcome,
                                              {"1600"}, {"0"}, {0}, &skip, original, wxString(), look));
            EXPECT_EQ(kImportChecksumTaken, outcome);
            EXPECT_FALSE(share.Has("Comp/Ads/" + record.id + "/Original/" + record.id + ".txt"));
            winner = look.winner;
        }
        EXPECT_EQ(theirs, winner.id);
        EXPECT_EQ(c.theirGroup, winner.group);
        EXPECT_EQ(std::vector<wxString>{theirs}, RowsOf(crc));
        EXPECT_EQ("", Scalar("SELECT GRAPHICADLOGOID AS COL FROM KV_GRAPHICASADINFO WHERE ADINFOID = 1600 AND "
                             "GRAPHICADLOGOID > " + theirs));
    }
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(ComponentCareServiceTest, AnImportThatFailsAfterItsRowKeepsWhatAnotherImportLinkedToIt)
{
    // Our row is in (no other has the file); another workstation's job
    // jacket import finds it and links an ad to it: another ad just before
    // our links are written, or one of our own ads as soon as the row is
    // in, which our links then leave as it is. Our link's answer is lost.
    // Our import fails, and takes nothing of theirs with it: the row they
    // link to stays, with its file. Without their link nothing of ours stays.
    CProductionGroupTbl::Reset();
    const ComponentShare share;
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.File("art.txt"), "a file only this workstation has"));
    const struct
    {
        const char* what;
        const char* theirAd;  ///< the ad they link; null: nobody else
        bool atInsert;        ///< as soon as our row is in, else just before our links
        std::vector<wxString> ourIds, ourNumbers;
    } cases[] = {
        {"another ad linked just before our links", "1000", false, {"1600"}, {"0000000982-01"}},
        {"nobody else", nullptr, false, {"1600"}, {"0000000982-01"}},
        {"one of our ads linked as soon as our row is in", "1600", true, {"1600", "1000"}, {"0000000982-01", "A1000"}},
    };
    uint32_t crc = 4100000300u;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ++crc;
        CComponentFileInfo record = Record("ours.txt", crc, "1");
        CChecksumLook look;
        look.perGroup = true;
        int outcome = kImportDone;
        wxString original;
        const bool skip = true;
        const std::string theirLink = std::string("INSERT INTO KV_GRAPHICASADINFO (ADINFOID, ISPREPRINT, "
                                                  "GRAPHICADLOGOID, ISCAMERAREADY) SELECT ") +
                                      (c.theirAd ? c.theirAd : "") + ", 0, MAX(GRAPHICADLOGOID), 1 FROM KV_GRAPHICADLOGO";
        if (c.theirAd && c.atInsert)
            m_service.RunSql("CREATE TRIGGER their_link AFTER INSERT ON KV_GRAPHICADLOGO WHEN NEW.CHECKSUM = " +
                             std::to_string(crc) + " BEGIN " + theirLink + "; END");
        std::function<void()> other;
        if (c.theirAd && !c.atInsert)
            other = [&] { m_service.RunSql(theirLink); };
        const auto previous = IWsBackend::Replace(std::make_shared<LinksAnswerLost>(std::move(other)));
        const std::vector<wxString> colours(c.ourIds.size(), "0");
        const std::vector<int> zeros(c.ourIds.size(), 0);
        EXPECT_FALSE(ImportComponentFiles(dir.File("art.txt"), record, c.ourNumbers, zeros, {}, zeros, outcome,
                                          c.ourIds, colours, zeros, &skip, original, wxString(), look));
        IWsBackend::Replace(previous);
        m_service.RunSql("DROP TRIGGER IF EXISTS their_link");
        const std::vector<wxString> rows = RowsOf(crc);
        const wxString linked = "SELECT ADINFOID AS COL FROM KV_GRAPHICASADINFO WHERE GRAPHICADLOGOID IN (SELECT "
                                "GRAPHICADLOGOID FROM KV_GRAPHICADLOGO WHERE CHECKSUM = " +
                                std::to_string(crc) + ")";
        std::vector<wxString> links;
        RunListQuery(linked, links);
        if (c.theirAd)
        {
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(links, std::vector<wxString>{c.theirAd}) << "theirs alone";
            EXPECT_EQ("1", Scalar("SELECT ISCAMERAREADY AS COL FROM KV_GRAPHICASADINFO WHERE GRAPHICADLOGOID = " +
                                  rows.front()));
            EXPECT_TRUE(share.Has("Comp/Ads/" + rows.front() + "/Original/" + rows.front() + ".txt"));
        }
        else
        {
            EXPECT_TRUE(rows.empty());
            EXPECT_TRUE(links.empty());
        }
    }
}

TEST_P(ComponentCareServiceTest, TheImportButtonThatCameSecondGoesOnAsItsLookupWouldHave)
{
    CProductionGroupTbl::Reset();
    const ComponentShare share;
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.File("art.txt"), "same file on two workstations"));
    // Per group the button's own lookup closes on a hit; anywhere the lookup
    // was when the file was loaded, whose hit is offered for the ads.
    const struct
    {
        bool perGroup;
        const char* theirGroup;
        SaveImportOutcome outcome;
    } cases[] = {
        {true, "1", SaveImportOutcome::KnownInGroup},
        {false, "2", SaveImportOutcome::KnownAnywhere},
    };
    uint32_t crc = 4100000200u;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.perGroup ? "per group" : "anywhere");
        ++crc;
        wxString theirs;
        CSaveImportOps ops = DefaultSaveImportOps();
        const auto lookup = ops.findInGroup;
        // The other workstation's insert lands between our lookup and our insert.
        ops.findInGroup = [&](uint32_t checksum, const wxString& group, wxString& found) {
            const ChecksumLookup known = lookup(checksum, group, found);
            theirs = wxString::Format("%d", Insert("theirs.txt", crc, c.theirGroup));
            return known;
        };
        if (!c.perGroup)
            theirs = wxString::Format("%d", Insert("theirs.txt", crc, c.theirGroup));
        ops.selectGroup = [](const wxString&) {};
        ops.typeAllowed = [](const wxString&, const wxString&, int32_t, bool, const wxString&) { return true; };
        ops.templateAttribute = [](const wxString&, int32_t) { return -1; };
        ops.importFiles = [](CComponentFileInfo& record, const CImportAssocData& data, int& errorKind, bool asset,
                             const wxString& filePath, const wxString& previewPath, wxString& importedPath,
                             CChecksumLook& look) {
            return ImportDialogComponent(record, data, errorKind, asset, filePath, previewPath, importedPath, look);
        };
        CSaveImportInput input;
        input.groupName = "Ads";
        input.name = "ours.txt";
        input.filePath = dir.File("art.txt");
        input.extension = "txt";
        input.crc = crc;
        input.userId = 1;
        input.checkCrcPerGroup = c.perGroup;
        CImportAssocData data;
        const CSaveImportResult result = RunSaveImport(input, data, ops);
        EXPECT_EQ(c.outcome, result.outcome);
        EXPECT_EQ(theirs, result.componentId);
        EXPECT_EQ("3", result.graphicTypeId);
        EXPECT_EQ(std::vector<wxString>{theirs}, RowsOf(crc));
    }
    EXPECT_TRUE(m_prompt->Shown().empty());
}

// After an import's writes, the save looks for a camera-ready component of
// another workstation on each ad it marked: its own link is no second one,
// another's is, and a look without an answer shows the user nothing (the
// import landed).
TEST_P(ComponentCareServiceTest, TheLookAfterAnImportCountsOnlyAnotherCameraReadyComponent)
{
    SeeInternetAds();
    m_service.RunSql("DELETE FROM KV_GRAPHICASADINFO WHERE ADINFOID = 1000");
    m_service.RunSql("DELETE FROM KV_GRAPHICASINTERNETADINFO WHERE CAMPAIGNID = 4001 AND CAMPAIGNUNIT = 4110");
    m_service.RunSql("INSERT INTO KV_GRAPHICASADINFO (ADINFOID, ISPREPRINT, GRAPHICADLOGOID, ISCAMERAREADY) "
                     "VALUES (1000, 0, 7004, 1)");
    m_service.RunSql("INSERT INTO KV_GRAPHICASINTERNETADINFO (CAMPAIGNID, CAMPAIGNUNIT, GRAPHICADLOGOID, "
                     "ISCAMERAREADY) VALUES (4001, 4110, 7004, 1)");
    const CSaveImportOps ops = DefaultSaveImportOps();
    const struct
    {
        const char* number;
        int internet;
    } ads[] = {{"A1000", 0}, {"W4001-4110", 1}};
    for (const auto& ad : ads)
    {
        SCOPED_TRACE(ad.number);
        EXPECT_EQ(CameraReadyLookup::None, ops.hasCameraReady(ad.number, 0, ad.internet, "7004")) << "our own";
        EXPECT_EQ(CameraReadyLookup::Attached, ops.hasCameraReady(ad.number, 0, ad.internet, "7005"))
            << "another's";
        EXPECT_EQ(CameraReadyLookup::Attached, ops.hasCameraReady(ad.number, 0, ad.internet, wxString()))
            << "the look before the import";
        ASSERT_TRUE(m_service.InjectFault("WS_ExecuteSelect", TestServiceProcess::FaultMode::Http500, 1, 0,
                                          "GRAPHICADLOGOID <>"));
        EXPECT_EQ(CameraReadyLookup::Failed, ops.hasCameraReady(ad.number, 0, ad.internet, "7004"));
        m_service.ClearFaults();
    }
    EXPECT_TRUE(m_prompt->Shown().empty());
    m_service.RunSql("DELETE FROM KV_GRAPHICASADINFO WHERE ADINFOID = 1000 AND GRAPHICADLOGOID = 7004");
    m_service.RunSql("DELETE FROM KV_GRAPHICASINTERNETADINFO WHERE CAMPAIGNID = 4001 AND CAMPAIGNUNIT = 4110");
    CUser::Reset();
}
