// A job jacket end to end against the test service in both dialects: the
// archive from the loopback FTP server, the files in the ad folder, the
// status and history rows, the mail to the outsourcer.
#include "src/importing/JobJacketImport.h"

#include "Common/Db/OutsourcingSettings.h"
#include "Common/Session/LoginState.h"
#include "platform/PathMap.h"
#include "tests/support/DbServiceFixture.h"
#include "tests/support/LoopbackFtpServer.h"

#include <gtest/gtest.h>
#include <algorithm>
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
    TempDir m_files;
    TempDir m_server;
};
}  // namespace

TEST_P(JobJacketService, ArchiveArrivesWithStatusHistoryAndMail)
{
    LoopbackFtpServer server(m_server.Path());
    ASSERT_TRUE(server.Ok());
    Settings(server.Port());
    CJobJacketAd ad;
    ad.groupId = "1";
    ad.adId = "1000";
    ad.adNumber = "A1000";
    ad.customerName = "Bakery";
    ad.adFolder = "S:\\Ads\\A1000";
    ad.colourText = "Black";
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

        // Every status write refused: the row keeps what the database holds.
        Serve(job + "_12-05-2026.zip", job + "/" + job + ".indd");
        ASSERT_TRUE(m_service.InjectFault("WS_ExecuteProcedureRequest", TestServiceProcess::FaultMode::SoapFault));
        CAdRowChanges changes;
        EXPECT_FALSE(ImportJobJacket(ad, {"Proof", false, 0}, nullptr, nullptr, changes));
        EXPECT_TRUE(changes.empty());
        EXPECT_EQ(m_service.RunSql(c.heldStatus)[0][0], "1");
        const std::vector<RecordedPrompt> shown = m_prompt->Shown();
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const RecordedPrompt& box) {
            return box.message == "Unable to Update Comments in Database";
        }));

        // A damaged archive: its history note sets the status, and the row shows it.
        ASSERT_TRUE(m_service.ClearFaults());
        ASSERT_TRUE(WriteFileBytes(m_server.File("in/proof/" + job + "_12-06-2026.zip"), "PK\x03\x04 broken"));
        EXPECT_FALSE(ImportJobJacket(ad, {"Proof", false, 0}, nullptr, nullptr, changes));
        EXPECT_EQ(m_service.RunSql(c.heldStatus)[0][0], "3");
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].row, 2);
        EXPECT_EQ(changes[0].statusId, 3);
        EXPECT_EQ(changes[0].adNumber, c.internet ? "" : c.adNumber);
    }
}

INSTANTIATE_TEST_SUITE_P(Dialects, JobJacketService, ::testing::Values("oracle", "sqlserver"));
