// Looking after components against the test service, in both dialects:
// links written and removed, status changes, camera-ready processing across
// production groups, copies into another group, the import's rollback, and
// two workstations importing one file.
#include "Common/Db/ComponentProcedures.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CGraphicTypeTbl.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "Common/Session/CUser.h"
#include "Common/Session/CUtilsDb.h"
#include "Common/Session/ComponentFolders.h"
#include "src/components/ComponentActions.h"
#include "src/components/ComponentAssociations.h"
#include "src/components/ComponentImport.h"
#include "src/components/ComponentStatusChange.h"
#include "src/components/ImportEngineCalls.h"
#include "src/components/ImportSave.h"
#include "tests/support/ComponentShare.h"
#include "tests/support/DbServiceFixture.h"
#include "tests/support/TempDir.h"
#include "webservice/WsOperations.h"

#include <algorithm>
#include <functional>
#include <memory>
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
    ASSERT_TRUE(ApplyComponentStatusChange({"7001", "7005"}, {}, change));
    EXPECT_EQ("2", Scalar("SELECT STATUSID AS COL FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID = 7005"));
    EXPECT_EQ("6", Scalar("SELECT ATTRIBUTEID AS COL FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID = 7001"));

    // A status the service refuses changes no attribute.
    change.statusId = 99;
    EXPECT_FALSE(ApplyComponentStatusChange({"7002"}, {}, change));
    EXPECT_EQ("4", Scalar("SELECT ATTRIBUTEID AS COL FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID = 7002"));
}

TEST_P(ComponentCareServiceTest, CameraReadyForAnAdOfTheOtherGroupUsesItsIdenticalComponent)
{
    // The identical component of the ad's group is whole: its original is stored.
    CProductionGroupTbl::Reset();
    const ComponentShare share;
    share.Put("Comp/Classified/7007/Original/7007.txt", "the bakery's logo");
    CComponentRow row;
    row.id = "7006";
    row.productionGroupId = "1";
    CCameraReadyAd ad;
    ad.adId = "1002";
    ad.productionGroupId = "2";
    ad.adNumber = "A1002";
    ASSERT_TRUE(AutoProcessCameraReady(row, ad));
    const wxString link = "SELECT ISCAMERAREADY AS COL FROM KV_GRAPHICASADINFO WHERE ADINFOID = 1002 AND "
                          "GRAPHICADLOGOID = ";
    EXPECT_EQ("0", Scalar(link + "7006"));
    EXPECT_EQ("2", Scalar(link + "7007")); // linked, then marked processed
    EXPECT_TRUE(m_prompt->Shown().empty());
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

TEST_P(ComponentCareServiceTest, TheAssociationSaveWritesOnlyTheUnitLinksTheUserChanged)
{
    // The dialog opened on 7004 linked to 4600-4607 (camera-ready as shown);
    // another workstation then changed the links; the user saves.
    SeeInternetAds();
    const auto unit = [](const char* campaign, const char* number, bool cameraReady) {
        CAssociatedAdInfo ad;
        ad.adId = campaign;
        ad.adNumber = number;
        ad.isInternet = true;
        ad.isCameraReady = cameraReady;
        return ad;
    };
    const struct
    {
        const char* what;
        const char* meanwhile;
        std::vector<CAssociatedAdInfo> wanted;
        std::vector<std::string> links;
    } cases[] = {
        {"another's new link stays; the removed one goes, the added one comes",
         "INSERT INTO KV_GRAPHICASINTERNETADINFO (CAMPAIGNID, CAMPAIGNUNIT, GRAPHICADLOGOID, ISCAMERAREADY) VALUES "
         "(4001, 4110, 7004, 0)",
         {unit("4600", "0000000982-01-4608", false)},
         {"4001-4110:0", "4600-4608:0"}},
        {"a link another removed is not brought back by one the user left alone",
         "DELETE FROM KV_GRAPHICASINTERNETADINFO WHERE GRAPHICADLOGOID = 7004",
         {unit("4600", "0000000982-01-4607", false), unit("4600", "0000000982-01-4608", true)},
         {"4600-4608:1"}},
        {"a camera-ready flag the user changed is written", "",
         {unit("4600", "0000000982-01-4607", true)},
         {"4600-4607:1"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_service.RunSql("DELETE FROM KV_GRAPHICASINTERNETADINFO WHERE GRAPHICADLOGOID = 7004");
        m_service.RunSql("INSERT INTO KV_GRAPHICASINTERNETADINFO (CAMPAIGNID, CAMPAIGNUNIT, GRAPHICADLOGOID, "
                         "ISCAMERAREADY) VALUES (4600, 4607, 7004, 0)");
        if (*c.meanwhile)
            m_service.RunSql(c.meanwhile);
        std::vector<wxString> numbers, ids;
        std::vector<int> flags;
        for (const CAssociatedAdInfo& ad : c.wanted)
        {
            numbers.push_back(ad.adNumber);
            ids.push_back(ad.adId);
            flags.push_back(ad.isCameraReady ? 1 : 0);
        }
        EXPECT_TRUE(UpdateComponentAssociations(numbers, std::vector<int>(numbers.size(), 0), {}, "7004", flags, ids,
                                                std::vector<wxString>(numbers.size()),
                                                std::vector<int>(numbers.size(), 1), 0, true, 0,
                                                {unit("4600", "0000000982-01-4607", false)}));
        EXPECT_EQ(UnitLinks(m_service, "7004"), c.links);
        EXPECT_TRUE(m_prompt->Shown().empty());
    }
    CUser::Reset();
}

TEST_P(ComponentCareServiceTest, TheAssociationSaveWritesOnlyThePrintLinksTheUserChanged)
{
    // The dialog opened on 7004 linked to preprint 3600 (not camera-ready);
    // another workstation then changed the links; the user saves.
    const auto ad = [](const char* id, const char* number, bool preprint, bool cameraReady) {
        CAssociatedAdInfo info;
        info.adId = id;
        info.adNumber = number;
        info.isPreprint = preprint;
        info.isCameraReady = cameraReady;
        return info;
    };
    const auto links = [this] {
        std::vector<std::string> lines;
        for (const auto& row : m_service.RunSql("SELECT ADINFOID, ISPREPRINT, ISCAMERAREADY FROM KV_GRAPHICASADINFO "
                                                "WHERE GRAPHICADLOGOID = 7004 ORDER BY ADINFOID"))
            lines.push_back(row.at(0) + (row.at(1) == "1" ? "p" : "") + ":" + row.at(2));
        return lines;
    };
    const struct
    {
        const char* what;
        const char* meanwhile;
        std::vector<CAssociatedAdInfo> wanted;
        std::vector<std::string> links;
    } cases[] = {
        {"another's new link stays; the removed one goes, the added one comes",
         "INSERT INTO KV_GRAPHICASADINFO (ADINFOID, ISPREPRINT, GRAPHICADLOGOID, ISCAMERAREADY) VALUES (1000, 0, "
         "7004, 0)",
         {ad("1002", "A1002", false, false)},
         {"1000:0", "1002:0"}},
        {"a link another removed is not brought back by one the user left alone",
         "DELETE FROM KV_GRAPHICASADINFO WHERE GRAPHICADLOGOID = 7004",
         {ad("3600", "0000000983-01", true, false), ad("1002", "A1002", false, true)},
         {"1002:1"}},
        {"a camera-ready flag the user changed is written", "",
         {ad("3600", "0000000983-01", true, true)},
         {"3600p:1"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_service.RunSql("DELETE FROM KV_GRAPHICASADINFO WHERE GRAPHICADLOGOID = 7004");
        m_service.RunSql("INSERT INTO KV_GRAPHICASADINFO (ADINFOID, ISPREPRINT, GRAPHICADLOGOID, ISCAMERAREADY) "
                         "VALUES (3600, 1, 7004, 0)");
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
        EXPECT_TRUE(UpdateComponentAssociations(numbers, preprint, {}, "7004", flags, ids,
                                                std::vector<wxString>(numbers.size()),
                                                std::vector<int>(numbers.size(), 0), 0, false, 0,
                                                {ad("3600", "0000000983-01", true, false)}));
        EXPECT_EQ(links(), c.links);
        EXPECT_TRUE(m_prompt->Shown().empty());
    }
}

TEST_P(ComponentCareServiceTest, AUnitLinkWhoseAnswerIsLostIsReadBack)
{
    // The single unit links (a known component linked by a job jacket or a
    // camera-ready step): the user hears only the settled outcome.
    SeeInternetAds();
    using Fault = TestServiceProcess::FaultMode;
    const char* const lostBox = "Problem with Webservice, Please contact your network administrator";
    const struct
    {
        const char* what;
        bool single;  ///< through the single-link procedure
        Fault fault;
        bool linked;
        const char* box;
    } cases[] = {
        {"single link, answer lost, written", true, Fault::Truncate, true, nullptr},
        {"single link, answer lost, not run", true, Fault::Http500, false, lostBox},
        {"link of the pair, answer lost, written", false, Fault::Truncate, true, nullptr},
        {"link of the pair, answer lost, not run", false, Fault::Http500, false, lostBox},
        {"link of the pair, refused", false, Fault::IsError, false,
         "Operation could not be completed due to database error"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_prompt->Clear();
        m_service.RunSql("DELETE FROM KV_GRAPHICASINTERNETADINFO WHERE GRAPHICADLOGOID = 7004");
        ASSERT_TRUE(m_service.InjectFault("WS_ExecuteProcedureRequest", c.fault, 1, 0,
                                          c.single ? "PDU_KV_MANAGEINTERNETASSOC" : "PDU_KV_MANAGEASSOCIATIONUSAGE"));
        wxString path;
        const bool linked = c.single ? AssociateInternetAdUnit("4001", "4110", 0, "7004", 1)
                                     : AssociateComponentWithAd("4001", "7004", "1", false, "", path, true, "4110");
        m_service.ClearFaults();
        EXPECT_EQ(linked, c.linked);
        std::vector<wxString> boxes;
        for (const auto& shown : m_prompt->Shown())
            boxes.push_back(shown.message);
        EXPECT_EQ(boxes, c.box ? std::vector<wxString>{c.box} : std::vector<wxString>{});
        if (c.fault != Fault::IsError)
        {
            EXPECT_EQ(UnitLinks(m_service, "7004"),
                      c.linked ? std::vector<std::string>{"4001-4110:0"} : std::vector<std::string>{});
        }
    }
    CUser::Reset();
}

TEST_P(ComponentCareServiceTest, AFailedImportsRollbackTakesOnlyItsOwnUnitLinks)
{
    // Our links are in when the file cannot be stored; meanwhile another
    // workstation linked another unit of the same campaign to our row.
    SeeInternetAds();
    CProductionGroupTbl::Reset();
    const ComponentShare share;
    TempDir dir;
    const struct
    {
        const char* what;
        const char* other;  ///< run as soon as our unit link is in
        std::vector<std::string> left;
    } cases[] = {
        {"another unit of the campaign linked meanwhile: it and the row stay",
         "INSERT INTO KV_GRAPHICASINTERNETADINFO (CAMPAIGNID, CAMPAIGNUNIT, GRAPHICADLOGOID, ISCAMERAREADY) VALUES "
         "(4001, 4111, NEW.GRAPHICADLOGOID, 0)",
         {"4001-4111:0"}},
        {"nobody else: nothing of ours stays", "SELECT 1", {}},
    };
    uint32_t crc = 4100000400u;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_service.RunSql(std::string("CREATE TRIGGER other_unit AFTER INSERT ON KV_GRAPHICASINTERNETADINFO WHEN "
                                     "NEW.CAMPAIGNUNIT = 4110 BEGIN ") +
                         c.other + "; END");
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
        EXPECT_EQ("0", Scalar("SELECT COUNT(*) AS COL FROM KV_GRAPHICASINTERNETADINFO WHERE CAMPAIGNUNIT = 4110"));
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
    const char* const lostBox = "Problem with Webservice, Please contact your network administrator";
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
        EXPECT_EQ(boxes, std::vector<wxString>{c.box});
    }
    CUser::Reset();
}

TEST_P(ComponentCareServiceTest, TheStatementsOfTheRollbackAndTheInternetLinkRun)
{
    for (const char* sql : {"DELETE KV_GRAPHICASADINFO WHERE GRAPHICADLOGOID IN (7003)",
                            "DELETE KV_GRAPHICASCUSTOMER WHERE GRAPHICADLOGOID IN (7001)",
                            "UPDATE KV_GRAPHICASINTERNETADINFO SET ISCAMERAREADY = 1 WHERE  GRAPHICADLOGOID = 7001 AND "
                            "CAMPAIGNID = 4600 AND CAMPAIGNUNITID =4607 "})
        EXPECT_TRUE(RunWriteQuery(sql)) << sql;
    EXPECT_EQ("", Scalar("SELECT CUSTOMERACCOUNTID AS COL FROM KV_GRAPHICASCUSTOMER WHERE GRAPHICADLOGOID = 7001"));
    EXPECT_EQ("1", Scalar("SELECT ISCAMERAREADY AS COL FROM KV_GRAPHICASINTERNETADINFO WHERE GRAPHICADLOGOID = 7001"));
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

/// The service over the network, with the links an import writes refused,
/// after another workstation's operation ran just before them.
class LinksRefusedAfterOther : public IWsBackend
{
public:
    explicit LinksRefusedAfterOther(std::function<void()> other) : m_other(std::move(other)) {}
    int UserLogon(const char* url, const std::string& user, const std::string& password, int& id,
                  std::string& text) override
    {
        return Network([&] { return WsUserLogon(url, user, password, id, text); });
    }
    int IsOracleDSN(const char* url, bool& oracle) override
    {
        return Network([&] { return WsIsOracleDSN(url, oracle); });
    }
    int ExecuteSelect(const char* url, const std::string& sql, std::string& xml) override
    {
        return Network([&] { return WsExecuteSelect(url, sql, xml); });
    }
    int DoDatabaseWrite(const char* url, const std::string& sql, bool& updated) override
    {
        return Network([&] { return WsDoDatabaseWrite(url, sql, updated); });
    }
    int GetPreview(const char* url, const std::string& sql, std::string& xml) override
    {
        return Network([&] { return WsGetPreview(url, sql, xml); });
    }
    int ExecuteProcedureRequest(const char* url, const CProcedureCall& call, CProcOutputList& outputs,
                                CWsErrorReport* report) override
    {
        if (call.procedureName != "PDU_KV_MANAGEASSOCIATIONUSAGE")
            return Network([&] { return WsExecuteProcedureRequest(url, call, outputs, report); });
        if (m_other)
            std::exchange(m_other, nullptr)();
        return 28;  // no answer
    }

private:
    static int Network(const std::function<int()>& call)
    {
        const auto self = IWsBackend::Replace(nullptr);
        const int rc = call();
        IWsBackend::Replace(self);
        return rc;
    }

    std::function<void()> m_other;
};

TEST_P(ComponentCareServiceTest, AnImportThatFailsAfterItsRowKeepsWhatAnotherImportLinkedToIt)
{
    // Our row is in (no other has the file); another workstation's job
    // jacket import finds it and links A1000 to it; our own links are
    // refused. Our import fails, and takes nothing of theirs with it: the
    // row they link to stays, with its file. Without their link nothing of
    // ours stays.
    CProductionGroupTbl::Reset();
    const ComponentShare share;
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.File("art.txt"), "a file only this workstation has"));
    uint32_t crc = 4100000300u;
    for (const bool linkedMeanwhile : {true, false})
    {
        SCOPED_TRACE(linkedMeanwhile ? "A1000 linked meanwhile" : "nobody else");
        ++crc;
        CComponentFileInfo record = Record("ours.txt", crc, "1");
        CChecksumLook look;
        look.perGroup = true;
        int outcome = kImportDone;
        wxString original;
        const bool skip = true;
        std::function<void()> other;
        if (linkedMeanwhile)
            other = [&] {
                m_service.RunSql("INSERT INTO KV_GRAPHICASADINFO (ADINFOID, ISPREPRINT, GRAPHICADLOGOID) SELECT 1000, "
                                 "0, MAX(GRAPHICADLOGOID) FROM KV_GRAPHICADLOGO");
            };
        const auto previous = IWsBackend::Replace(std::make_shared<LinksRefusedAfterOther>(std::move(other)));
        EXPECT_FALSE(ImportComponentFiles(dir.File("art.txt"), record, {"0000000982-01"}, {0}, {}, {0}, outcome,
                                          {"1600"}, {"0"}, {0}, &skip, original, wxString(), look));
        IWsBackend::Replace(previous);
        const std::vector<wxString> rows = RowsOf(crc);
        if (linkedMeanwhile)
        {
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows.front(), Scalar("SELECT GRAPHICADLOGOID AS COL FROM KV_GRAPHICASADINFO WHERE ADINFOID = "
                                           "1000 AND GRAPHICADLOGOID = " + rows.front()));
            EXPECT_TRUE(share.Has("Comp/Ads/" + rows.front() + "/Original/" + rows.front() + ".txt"));
        }
        else
            EXPECT_TRUE(rows.empty());
        EXPECT_EQ("", Scalar("SELECT GRAPHICADLOGOID AS COL FROM KV_GRAPHICASADINFO WHERE ADINFOID = 1600 AND "
                             "GRAPHICADLOGOID IN (SELECT GRAPHICADLOGOID FROM KV_GRAPHICADLOGO WHERE CHECKSUM = " +
                             std::to_string(crc) + ")"));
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
