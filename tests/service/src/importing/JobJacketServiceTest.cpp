// A job jacket end to end against the test service in both dialects: the
// archive from the loopback FTP server, the files in the ad folder, the
// status and history rows, the mail to the outsourcer; and what the user is
// told when one of its statements meets a fault.
#include "src/importing/JobJacketImport.h"

#include "Common/Db/InternetAdminProcedures.h"
#include "Common/Db/OutsourcingSettings.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Session/LoginState.h"
#include "platform/PathMap.h"
#include "src/dblayer/AdLocks.h"
#include "tests/support/DbServiceFixture.h"
#include "tests/support/SendOnce.h"
#include "tests/support/LoopbackFtpServer.h"
#include "tests/support/PipedWalkBackend.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <utility>
#include <wx/filename.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

namespace
{
class JobJacketService : public DbServiceFixture
{
protected:
    void SetUp() override
    {
        DbServiceFixture::SetUp();
        CPathMap::SetTable({{"S:", m_files.Path()}});
        ASSERT_TRUE(wxFileName::Mkdir(m_files.File("Ads/A1000"), 0777, wxPATH_MKDIR_FULL));
        ASSERT_TRUE(wxFileName::Mkdir(m_server.File("in/proof"), 0777, wxPATH_MKDIR_FULL));
        CReadPrefs::Instance()->SetText(CReadPrefs::RootPath, "S:\\Ads");
        ProdActionIds.Set("Import Job Jacket", "54");
        Serve("A1000_12-05-2026.zip", "A1000/A1000.indd");
    }
    /// An archive on the FTP server of one entry with a layout.
    void Serve(const wxString& name, const wxString& entry)
    {
        wxFFileOutputStream file(m_server.File("in/proof/" + name));
        wxZipOutputStream zip(file);
        zip.PutNextEntry(entry);
        zip.Write("new layout", 10);
        zip.Close();
    }
    void Settings(const wxString& port)
    {
        OutsourcingSettingsList = {{"1", "OSConnectivityPath", "127.0.0.1"}, {"1", "OSftpPort", port},
                                   {"1", "OSftpUsername", kFtpTestUser},     {"1", "OSftpPassword", kFtpTestPassword},
                                   {"1", "OSFtpInProof", "in/proof"},        {"1", "OSJJProof", "3"}};
    }
    /// The bakery's print ad A1000, in its folder on the share.
    static CJobJacketAd BakeryAd()
    {
        CJobJacketAd ad;
        ad.groupId = "1";
        ad.adId = "1000";
        ad.adNumber = "A1000";
        ad.customerName = "Bakery";
        ad.adFolder = "S:\\Ads\\A1000";
        ad.colourText = "Black";
        return ad;
    }
    TempDir m_files;
    TempDir m_server;
};

enum class JacketFate
{
    Refused,  ///< never reaches the service; the client hears nothing
    Lost,     ///< runs, its answer never comes back
    Held      ///< held past the client's time-out, runs once the import is over
};

/// Sends every statement of the import to the service but the first one
/// whose text holds `holding`, which meets `fate`; `before`, when given, is
/// another workstation's work, done just before the first statement that
/// looks for an entry after the history's mark.
class OneJacketStatementFault : public IWalkRouter
{
public:
    OneJacketStatementFault(TestServiceProcess& service, const char* holding, JacketFate fate,
                            std::function<void()> before)
        : m_service(service), m_holding(holding), m_fate(fate), m_before(std::move(before))
    {
    }
    bool Route(const WalkStatement& sent, std::string& reply) override
    {
        if (m_before && sent.text.find(" AND ID > ") != std::string::npos)
            std::exchange(m_before, nullptr)();
        if (!m_met && sent.text.find(m_holding) != std::string::npos)
        {
            m_met = true;
            if (m_fate == JacketFate::Lost)
                m_service.Exchange(sent.request);
            else if (m_fate == JacketFate::Held)
                m_held.push_back(sent.request);
            return false;
        }
        reply = m_service.Exchange(sent.request);
        return !reply.empty();
    }
    void RunHeld()
    {
        for (const std::string& request : m_held)
            m_service.Exchange(request);
        m_held.clear();
    }
    bool Met() const { return m_met; }

private:
    TestServiceProcess& m_service;
    const char* m_holding;
    JacketFate m_fate;
    std::function<void()> m_before;
    bool m_met = false;
    std::vector<std::string> m_held;
};
}  // namespace

TEST_P(JobJacketService, ArchiveArrivesWithStatusHistoryAndMail)
{
    LoopbackFtpServer server(m_server.Path());
    ASSERT_TRUE(server.Ok());
    Settings(server.Port());
    CJobJacketAd ad = BakeryAd();
    ad.row = 4;
    CAdRowChanges changes;
    EXPECT_TRUE(ImportJobJacket(ad, {"Proof", false, 0}, nullptr, nullptr, changes));
    // The print list finds the row by the ad and shows the status written.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].adNumber, "A1000");
    EXPECT_FALSE(changes[0].preprint);
    EXPECT_EQ(changes[0].statusId, 3);

    EXPECT_EQ(ReadFileBytes(m_files.File("Ads/A1000/A1000.indd")), "new layout");
    EXPECT_TRUE(wxFileName::FileExists(m_server.File("in/proof/processed_A1000_12-05-2026.zip")));
    EXPECT_EQ(m_service.RunSql("SELECT PRODSTATUSID FROM AOADINFO WHERE ID = 1000")[0][0], "3");
    const TestServiceProcess::Rows history =
        m_service.RunSql("SELECT STATUSID, ACTIONID, COMMENTS FROM KV_HISTORY WHERE OBJECTID = 1000 "
                         "AND PROCEDURENAME = 'PDU_KV_CHANGESTATUS' ORDER BY ID");
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0], (std::vector<std::string>{"3", "54", "The file S:\\Ads\\A1000\\A1000.indd is copied"}));
    EXPECT_EQ(history[1], (std::vector<std::string>{"3", "54", "Importing JobJacket Success"}));
    const TestServiceProcess::Rows mails = m_service.Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0][1], "WS_SendMailToOutsourcer");
    EXPECT_EQ(mails[0][2], "A1000");
}

// jdoe has the ad open: the import replaces nothing under the open
// document, claims no archive and leaves jdoe's lock; once jdoe closed it the
// import goes, under a lock of its own that it gives back.
TEST_P(JobJacketService, AnImportIsRefusedWhileAnotherUserHasTheAdOpen)
{
    LoopbackFtpServer server(m_server.Path());
    ASSERT_TRUE(server.Ok());
    Settings(server.Port());
    ASSERT_TRUE(WriteFileBytes(m_files.File("Ads/A1000/A1000.indd"), "jdoe's work"));
    CJobJacketAd ad = BakeryAd();
    const CAdLockKey key = PrintAdLockKey("1000", false);
    LoggedInUserId = 2;
    CAdLock theirs;
    ASSERT_EQ(TakeAdLock(key, kAdOpenedLockReason, theirs), AdLockResult::Locked);
    LoggedInUserId = 1;

    CAdRowChanges changes;
    EXPECT_FALSE(ImportJobJacket(ad, {"Proof", false, 0}, nullptr, nullptr, changes));
    EXPECT_EQ(ReadFileBytes(m_files.File("Ads/A1000/A1000.indd")), "jdoe's work");
    EXPECT_TRUE(wxFileName::FileExists(m_server.File("in/proof/A1000_12-05-2026.zip")));
    EXPECT_EQ(m_service.RunSql("SELECT USERID, REASON FROM KV_LOCKOBJECT WHERE OBJECTID = 1000"),
              (TestServiceProcess::Rows{{"2", "Ad is Opened"}}));
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "Ad Is Currently Locked, So Import Job Jacket Is not possible");

    LoggedInUserId = 2;
    ASSERT_TRUE(ReleaseAdLock(key, theirs));
    LoggedInUserId = 1;
    EXPECT_TRUE(ImportJobJacket(ad, {"Proof", false, 0}, nullptr, nullptr, changes));
    EXPECT_EQ(ReadFileBytes(m_files.File("Ads/A1000/A1000.indd")), "new layout");
    EXPECT_TRUE(m_service.RunSql("SELECT USERID FROM KV_LOCKOBJECT WHERE OBJECTID = 1000").empty());
}

// An archive found claimed on the server was left so by an earlier import
// only when the ad's own history (print ad, preprint, or campaign unit) holds
// the row that import writes for it; another archive's row, another ad's, or
// a history that cannot be read is no such word.
TEST_P(JobJacketService, AClaimedArchiveIsTakenAsLeftOnlyByItsAdsOwnHistoryRow)
{
    const wxString left = LeftClaimedHistoryText("A1000_12-05-2026.zip", "A1000/extra.txt: not a component");
    const wxString other = LeftClaimedHistoryText("A1000_01-05-2026.zip", "A1000/extra.txt: not a component");
    const std::string kept = left.utf8_string();
    const std::string elsewhere = other.utf8_string();
    ASSERT_TRUE(m_service.RunScript(
        "INSERT INTO AOADHISTORY (ADINFOID, REASON) VALUES (1000, 'Importing JobJacket Success');"
        "INSERT INTO AOADHISTORY (ADINFOID, REASON) VALUES (1000, '" + kept + "');"
        "INSERT INTO AOADHISTORY (ADINFOID, REASON) VALUES (1001, '" + elsewhere + "');"
        "INSERT INTO KV_AOPREPRINTHISTORY (PREPRINTINFOID, REASON) VALUES (2000, '" + kept + "');"
        "INSERT INTO KV_INTERNETADHISTORY (CAMPAIGNID, CAMPAIGNUNITID, REASON) VALUES (4000, 4100, '" + kept + "');"
        "INSERT INTO KV_INTERNETADHISTORY (CAMPAIGNID, CAMPAIGNUNITID, REASON) VALUES (4000, 4101, '" + elsewhere +
        "')"));
    const struct
    {
        const char* what;
        const char* id;
        const char* preprint;
        bool internet;
        uint32_t unit;
        ClaimedArchive expected;
    } cases[] = {
        {"print ad that left it", "1000", "0", false, 0, ClaimedArchive::LeftWithFilesNotTaken},
        {"print ad with another archive's row", "1001", "0", false, 0, ClaimedArchive::NotLeft},
        {"preprint that left it", "2000", "1", false, 0, ClaimedArchive::LeftWithFilesNotTaken},
        {"print ad of the preprint's id", "2000", "0", false, 0, ClaimedArchive::NotLeft},
        {"campaign unit that left it", "4000", "0", true, 4100, ClaimedArchive::LeftWithFilesNotTaken},
        {"another unit of the campaign", "4000", "0", true, 4101, ClaimedArchive::NotLeft},
        {"an id that is no number", "10 OR 1=1", "0", false, 0, ClaimedArchive::NotKnown},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CJobJacketAd ad;
        ad.adId = c.id;
        ad.preprintText = c.preprint;
        ad.internet = c.internet;
        ad.campaignUnitId = c.unit;
        EXPECT_EQ(ReadWhyClaimed(ad, "A1000_12-05-2026.zip"), c.expected);
    }
    // A read the service fails is not known, never "not left".
    ASSERT_TRUE(m_service.InjectFault("WS_ExecuteSelect", TestServiceProcess::FaultMode::SoapFault, 1, 0, "AOADHISTORY"));
    CJobJacketAd ad;
    ad.adId = "1000";
    EXPECT_EQ(ReadWhyClaimed(ad, "A1000_12-05-2026.zip"), ClaimedArchive::NotKnown);
}

TEST_P(JobJacketService, ARowShowsOnlyAStatusTheDatabaseTook)
{
    LoopbackFtpServer server(m_server.Path());
    ASSERT_TRUE(server.Ok());
    Settings(server.Port());
    const struct
    {
        bool internet;
        const char *adId, *adNumber, *jobNumber, *heldStatus;
    } cases[] = {
        {true, "4000", "W4000", "W4000-4100",
         "SELECT STATUSID FROM KV_INTERNETADINFO WHERE CAMPAIGNID = 4000 AND CAMPAIGNUNITID = 4100"},
        {false, "1000", "A1000", "A1000", "SELECT PRODSTATUSID FROM AOADINFO WHERE ID = 1000"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.adNumber);
        m_prompt->Clear();
        CJobJacketAd ad;
        ad.internet = c.internet;
        ad.groupId = "1";
        ad.adId = c.adId;
        ad.adNumber = c.adNumber;
        ad.customerName = "Bakery";
        ad.adFolder = "S:\\Ads\\A1000";
        ad.colourText = "Black";
        ad.campaignUnitId = 4100;
        ad.row = 2;
        const wxString job = c.jobNumber;

        // Every status write refused (answered with the service's error
        // report): the row keeps what the database holds.
        Serve(job + "_12-05-2026.zip", job + "/" + job + ".indd");
        ASSERT_TRUE(m_service.InjectFault("WS_ExecuteProcedureRequest", TestServiceProcess::FaultMode::IsError));
        CAdRowChanges changes;
        EXPECT_FALSE(ImportJobJacket(ad, {"Proof", false, 0}, nullptr, nullptr, changes));
        EXPECT_TRUE(changes.empty());
        EXPECT_EQ(m_service.RunSql(c.heldStatus)[0][0], "1");
        const std::vector<RecordedPrompt> shown = m_prompt->Shown();
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const RecordedPrompt& box) {
            return box.message == "Unable to Update Comments in Database";
        }));

        // A damaged archive changes no status.
        ASSERT_TRUE(m_service.ClearFaults());
        ASSERT_TRUE(WriteFileBytes(m_server.File("in/proof/" + job + "_12-06-2026.zip"), "PK\x03\x04 broken"));
        EXPECT_FALSE(ImportJobJacket(ad, {"Proof", false, 0}, nullptr, nullptr, changes));
        EXPECT_TRUE(changes.empty());
        EXPECT_EQ(m_service.RunSql(c.heldStatus)[0][0], "1");

        // Whole, the database takes the status, and the row shows it.
        Serve(job + "_12-07-2026.zip", job + "/" + job + ".indd");
        EXPECT_TRUE(ImportJobJacket(ad, {"Proof", false, 0}, nullptr, nullptr, changes));
        EXPECT_EQ(m_service.RunSql(c.heldStatus)[0][0], "3");
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].row, 2);
        EXPECT_EQ(changes[0].statusId, 3);
        EXPECT_EQ(changes[0].adNumber, c.internet ? "" : c.adNumber);
    }
}

// An ad whose every history entry the service refuses: the user is told
// once for the import, not once for each of its files.
TEST_P(JobJacketService, EntriesTheServiceRefusesAreToldOnce)
{
    LoopbackFtpServer server(m_server.Path());
    ASSERT_TRUE(server.Ok());
    Settings(server.Port());
    {
        wxFFileOutputStream file(m_server.File("in/proof/A1000_12-07-2026.zip"));
        wxZipOutputStream zip(file);
        for (const char* entry : {"A1000/A1000.indd", "A1000/A1000.xml", "A1000/A1000.txt"})
        {
            zip.PutNextEntry(entry);
            zip.Write("text", 4);
        }
        zip.Close();
    }
    ASSERT_TRUE(m_service.InjectFault("WS_ExecuteProcedureRequest", TestServiceProcess::FaultMode::IsError, 0, 0,
                                      "PDU_KV_CHANGESTATUS"));
    CJobJacketAd ad = BakeryAd();
    CAdRowChanges changes;
    bool imported = true;
    {
        const CWebserviceErrorScope click;
        imported = ImportJobJacket(ad, {"Proof", false, 0}, nullptr, nullptr, changes);
    }
    EXPECT_FALSE(imported);
    EXPECT_TRUE(changes.empty());
    const std::vector<RecordedPrompt> shown = m_prompt->Shown();
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                            [](const RecordedPrompt& box) {
                                return box.message == "Unable to Update Comments in Database";
                            }),
              1);
}

// One statement of the import faulted at a time, for a print ad and an
// internet unit: the import says it is done exactly when its final history
// entry is in the database, a write that went in is not told as a failure,
// and a failure is told; another workstation's entry on the ad just before
// the history is read back is not taken for ours. The mail goes once
// whatever its answer.
TEST_P(JobJacketService, EachStatementsFaultIsToldAsWhatBecameOfIt)
{
    LoopbackFtpServer server(m_server.Path());
    ASSERT_TRUE(server.Ok());
    Settings(server.Port());
    const char* const notKnown = "The service did not answer: whether the mail to the outsourcer was sent is not "
                                 "known. Look in the ad's history or ask the outsourcer before doing it again.";
    const struct
    {
        bool internet;
        const char* holding;
        JacketFate fate;
        bool imported;
        const char* box;  ///< the one box; null: none; "*": the failure's own
        bool other = false;  ///< another workstation's import entry before the read-back
    } cases[] = {
        // The answer lost, the entry in: told a failure, Import offered again.
        {false, "Importing JobJacket Success", JacketFate::Lost, true, nullptr},
        {true, "Importing JobJacket Success", JacketFate::Lost, true, nullptr},
        {false, "is copied", JacketFate::Lost, true, nullptr},
        {true, "is copied", JacketFate::Lost, true, nullptr},
        {false, "Importing JobJacket Success", JacketFate::Refused, false, "*"},
        {true, "Importing JobJacket Success", JacketFate::Held, false, "*"},
        {false, "Importing JobJacket Success", JacketFate::Held, false, "*"},
        {false, "WS_SendMailToOutsourcer", JacketFate::Lost, true, notKnown},
        {false, "Importing JobJacket Success", JacketFate::Refused, false, "*", true},
        {true, "Importing JobJacket Success", JacketFate::Refused, false, "*", true},
        {false, "Importing JobJacket Success", JacketFate::Lost, true, nullptr, true},
    };
    for (const auto& c : cases)
    {
        const std::string name = std::string(c.internet ? "internet, " : "print, ") + c.holding + " " +
                                 (c.fate == JacketFate::Lost ? "lost" : c.fate == JacketFate::Held ? "held" : "refused");
        SCOPED_TRACE(name);
        m_prompt->Clear();
        CJobJacketAd ad;
        ad.internet = c.internet;
        ad.groupId = "1";
        ad.adId = c.internet ? "4000" : "1000";
        ad.adNumber = c.internet ? "W4000" : "A1000";
        ad.customerName = "Bakery";
        ad.adFolder = "S:\\Ads\\A1000";
        ad.colourText = "Black";
        ad.campaignUnitId = 4100;
        const wxString job = c.internet ? "W4000-4100" : "A1000";
        Serve(job + "_12-05-2026.zip", job + "/" + job + ".indd");
        const std::string finalEntries =
            std::string("SELECT COUNT(*) FROM KV_HISTORY WHERE ") +
            (c.internet ? "OBJECTKIND = 2 AND OBJECTID = 4000" : "OBJECTKIND = 0 AND OBJECTID = 1000") +
            " AND COMMENTS = 'Importing JobJacket Success'";
        const int before = std::stoi(m_service.RunSql(finalEntries)[0][0]);
        const size_t mailsBefore = m_service.Mails().size();

        // The same user, on another workstation, records a job jacket of
        // the ad with the same status and action.
        const auto other = [&] {
            ReplaceWorkStationHost("OTHERDESK");
            int32_t historyId = 0;
            if (c.internet)
                SendOnceForId(ChangeInternetAdStatus("4000,", "4100,", 3, "Importing JobJacket Success", 54), historyId);
            else
                SendOnceForId(ChangeAdStatusCall("1000,", 3, "Importing JobJacket Success", 54, 0, 0), historyId);
            ReplaceWorkStationHost(wxString());
        };
        const std::string otherEntries = finalEntries + " AND WORKSTATION = 'OTHERDESK'";
        const int othersBefore = std::stoi(m_service.RunSql(otherEntries)[0][0]);
        OneJacketStatementFault router(m_service, c.holding, c.fate, c.other ? std::function<void()>(other) : nullptr);
        const std::shared_ptr<IWsBackend> previous = IWsBackend::Replace(std::make_shared<PipedWalkBackend>(router));
        CAdRowChanges changes;
        bool imported = false;
        {
            // The click's one piece of work, as the program runs it.
            const CWebserviceErrorScope click;
            imported = ImportJobJacket(ad, {"Proof", false, 0}, nullptr, nullptr, changes);
        }
        IWsBackend::Replace(previous);
        EXPECT_TRUE(router.Met());
        EXPECT_EQ(imported, c.imported);
        const int others = std::stoi(m_service.RunSql(otherEntries)[0][0]) - othersBefore;
        EXPECT_EQ(others, c.other ? 1 : 0);
        EXPECT_EQ(std::stoi(m_service.RunSql(finalEntries)[0][0]) - before - others, imported ? 1 : 0)
            << "told " << (imported ? "done" : "failed");
        std::vector<wxString> boxes;
        for (const RecordedPrompt& shown : m_prompt->Shown())
            if (shown.message != "File has been downloaded!")
                boxes.push_back(shown.message);
        if (!c.box)
            EXPECT_TRUE(boxes.empty()) << boxes.front();
        else if (std::string(c.box) == "*")
            EXPECT_EQ(boxes.size(), 1u);
        else
            EXPECT_EQ(boxes, std::vector<wxString>{c.box});
        // The status a list row shows is one the database took.
        if (imported)
        {
            ASSERT_FALSE(changes.empty());
            EXPECT_EQ(changes.back().statusId, 3);
        }
        router.RunHeld();
        EXPECT_EQ(m_service.Mails().size(), mailsBefore + 1) << "the mail goes once";
        EXPECT_LE(std::stoi(m_service.RunSql(finalEntries)[0][0]) - before - others, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Dialects, JobJacketService, ::testing::Values("oracle", "sqlserver"));
