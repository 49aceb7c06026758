// The proof mails' look-ups and the components dropped on an ad against the
// test service, in both dialects: the sales rep of an ad outside the list,
// the camera-ready method test and the customer's addresses, and the one
// association write with the camera-ready size check's two records.
#include "Common/Db/LookupLoaders.h"
#include "Common/Db/SettingsLoaders.h"
#include "Common/Db/UserDirectory.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Session/LoginState.h"
#include "Common/Session/StartupLoaders.h"
#include "src/dialogmodels/EProofMail.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/ComponentDrops.h"
#include "src/printlist/ProofMails.h"
#include "src/components/ComponentDrop.h"
#include "tests/service/Common/Session/SettingsServiceFixture.h"

#include <functional>
#include <utility>

namespace
{
class MailsAndDropsServiceTest : public SettingsServiceTest
{
protected:
    void SetUp() override
    {
        SettingsServiceTest::SetUp();
        UseGroupsOfUser(1);
        LoadUsers();
        LoadProdActions();
        LoadProdMethods();
        ASSERT_TRUE(LoadProdGroupSettings());
        m_previousDialog = ProofMailDialogRunner();
        ProofMailDialogRunner() = [this](const ProofMailArgs& args) {
            m_opened.push_back(args);
            return -1;
        };
        m_previousSizeCheck = ComponentSizeToleranceCheck();
        ComponentSizeToleranceCheck() = [this](CComponentFileInfo&, const wxString&, bool) {
            if (m_meanwhile)
                std::exchange(m_meanwhile, nullptr)();
            return m_sizeFits;
        };
        CPrintAdSearch ad(0);
        ad.m_strAdNumber = "A1000";
        ad.m_nAdId = 1000;
        ad.m_strOrderNumber = "O-500";
        ad.m_nProdGroupId = 1;
        ad.m_nAccountId = 100;
        ad.m_strCustomerNumber = "C-1000";
        ad.m_nProdMethodId = 4;
        CPrintAdController::Instance()->TakeRows({ad});
    }
    void TearDown() override
    {
        ProofMailDialogRunner() = m_previousDialog;
        ComponentSizeToleranceCheck() = m_previousSizeCheck;
        CPrintAdController::Reset();
        SettingsServiceTest::TearDown();
    }
    std::vector<std::vector<std::string>> Sql(const std::string& sql) { return m_service.RunSql(sql); }

    std::vector<ProofMailArgs> m_opened;
    bool m_sizeFits = true;
    /// What happens elsewhere while the drop's questions are open: run once,
    /// from the size check, the last step before the link is written.
    std::function<void()> m_meanwhile;
    std::function<int(const ProofMailArgs&)> m_previousDialog;
    std::function<bool(CComponentFileInfo&, const wxString&, bool)> m_previousSizeCheck;
};
}  // namespace

TEST_P(MailsAndDropsServiceTest, TheMailsFindTheirRecipientsAndTheCameraReadyMethod)
{
    // An ad outside the list: its order's seller, no customer number.
    SendEproofMail(false, "A1001", -1, false, true, 1);
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0].to, std::vector<wxString>{"rep@example.invalid"});
    EXPECT_TRUE(m_opened[0].accountNumber.empty());

    // The demo's camera-ready method is 4; the customer's addresses are
    // looked up by its number without a fault.
    CameraReadyProdMethodId = 4;
    EmailCameraReady(0);
    ASSERT_EQ(m_opened.size(), 2u);
    EXPECT_TRUE(m_opened[1].cameraReady);
    EXPECT_EQ(m_opened[1].accountNumber, "C-1000");
    CameraReadyProdMethodId = 1;
    EmailCameraReady(0);
    EXPECT_EQ(m_opened.size(), 2u);
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "CameraReady Production Method mismatch. ");
}

TEST_P(MailsAndDropsServiceTest, DroppedComponentsAreAssociatedInOneWrite)
{
    AssociateComponent("Florist logo,7001,1,f,eps,3,Active#Spring artwork,7003,1,f,eps,4,Active#", 0, 1);
    EXPECT_TRUE(m_prompt->Shown().empty());
    EXPECT_EQ(Sql("SELECT GRAPHICADLOGOID, ISPREPRINT, ISCAMERAREADY FROM KV_GRAPHICASADINFO WHERE ADINFOID = 1000 "
                  "AND GRAPHICADLOGOID IN (7001, 7003) ORDER BY GRAPHICADLOGOID"),
              (std::vector<std::vector<std::string>>{{"7001", "0", "1"}, {"7003", "0", "0"}}));

    // A camera-ready component that does not fit loses the mark; the ad and
    // the component record why, under the action "CameraReady fail".
    m_sizeFits = false;
    AssociateComponent("Banner,7005,1,f,eps,3,Active#", 0, 1);
    EXPECT_TRUE(m_prompt->Shown().empty());
    EXPECT_EQ(Sql("SELECT ISCAMERAREADY FROM KV_GRAPHICASADINFO WHERE ADINFOID = 1000 AND GRAPHICADLOGOID = 7005"),
              (std::vector<std::vector<std::string>>{{"0"}}));
    EXPECT_EQ(Sql("SELECT OBJECTID, ACTIONID, COMMENTS FROM KV_HISTORY WHERE ACTIONID = 44 ORDER BY ID"),
              (std::vector<std::vector<std::string>>{{"1000", "44", "CameraReady manual Import, Size Validation fail"},
                                                     {"7005", "44", "Size Validation fail for AdNumber:A1000"}}));
}

TEST_P(MailsAndDropsServiceTest, ADropWhoseLinkAnswerIsLostIsReadBack)
{
    // Banner 7005 dropped camera-ready on A1000, fitting: the user hears
    // only what the links read back settle; a drop told failed would be
    // done again.
    using Fault = TestServiceProcess::FaultMode;
    const struct
    {
        const char* what;
        Fault fault;
        std::vector<std::vector<std::string>> links;
        std::vector<wxString> boxes;
    } cases[] = {
        {"answer lost, written", Fault::Truncate, {{"1"}}, {}},
        // The request left: whether it ran is not known, and the link read
        // back without it may still come.
        {"answer lost, not run", Fault::Http500, {},
         {"The service did not answer: whether the links of component 7005 were changed is not known. Look in the "
          "component's associations before doing it again."}},
        {"refused", Fault::IsError, {}, {"Operation could not be completed due to database error"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_prompt->Clear();
        Sql("DELETE FROM KV_GRAPHICASADINFO WHERE ADINFOID = 1000 AND GRAPHICADLOGOID = 7005");
        ASSERT_TRUE(m_service.InjectFault("WS_ExecuteProcedureRequest", c.fault, 1, 0, "PDU_KV_MANAGEASSOCIATIONUSAGE"));
        AssociateComponent("Banner,7005,1,f,eps,3,Active#", 0, 1);
        m_service.ClearFaults();
        EXPECT_EQ(Sql("SELECT ISCAMERAREADY FROM KV_GRAPHICASADINFO WHERE ADINFOID = 1000 AND GRAPHICADLOGOID = 7005"),
                  c.links);
        std::vector<wxString> boxes;
        for (const auto& shown : m_prompt->Shown())
            boxes.push_back(shown.message);
        EXPECT_EQ(boxes, c.boxes);
    }
}

TEST_P(MailsAndDropsServiceTest, ALinkMadeElsewhereWhileTheDropAskedIsNotWrittenOver)
{
    // Banner 7005 dropped camera-ready on A1000, by the list's Associate
    // All and by the drop dialog's OK; meanwhile another workstation links
    // it, or another camera-ready component, or the links cannot be read.
    using Fault = TestServiceProcess::FaultMode;
    const std::string linkSql = "INSERT INTO KV_GRAPHICASADINFO (ADINFOID, ISPREPRINT, GRAPHICADLOGOID, ISCAMERAREADY, "
                                "ISUSED, ISPROCESSED) VALUES (1000, 0, ";
    const wxString webservice = "Problem with Webservice, Please contact your network administrator";
    const struct
    {
        const char* what;
        bool fits;
        std::string linkedMeanwhile;  ///< "component, mark" linked by the other
        const char* unread;           ///< the read again that fails: "" the next one
        std::vector<std::vector<std::string>> links;  ///< 7001's and 7005's marks
        std::vector<wxString> boxes;
        bool outage = false;  ///< every call fails from the size check on
    } cases[] = {
        {"our link unmarked, the other's camera-ready: its mark stays", false, "7005, 1", nullptr, {{"7005", "1"}},
         {" Component is already associated with AD number: A1000"}},
        {"another camera-ready component linked: ours goes without the mark", true, "7001, 1", nullptr,
         {{"7001", "1"}, {"7005", "0"}},
         {"AdNumber A1000 has already camera ready component associated with it: component 7005 was associated "
          "without the camera-ready mark."}},
        {"the links not read again: nothing written", true, "", "", {}, {webservice}},
        {"the camera-ready links not read again: nothing written", true, "", "ISCAMERAREADY = 1", {}, {webservice}},
        {"the service gone from the misfit's records on: one box", false, "", nullptr, {}, {webservice}, true},
    };
    for (const bool dialog : {false, true})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(dialog ? "dialog's OK, " : "Associate All, ") + c.what);
            m_prompt->Clear();
            Sql("DELETE FROM KV_GRAPHICASADINFO WHERE ADINFOID = 1000 AND GRAPHICADLOGOID IN (7001, 7005)");
            m_sizeFits = c.fits;
            m_meanwhile = [&] {
                if (!c.linkedMeanwhile.empty())
                    Sql(linkSql + c.linkedMeanwhile + ", 0, 0)");
                if (c.unread)
                {
                    ASSERT_TRUE(m_service.InjectFault("WS_ExecuteSelect", Fault::Http500, 1, 0, c.unread));
                }
                if (c.outage)
                {
                    ASSERT_TRUE(m_service.InjectFault("*", Fault::Http500));
                }
            };
            if (dialog)
            {
                CDroppedComponent component;
                component.componentId = "7005";
                component.productionGroupId = "1";
                component.name = "Banner";
                component.extension = "eps";
                component.colorContent = 3;
                CDropTargetAd ad;
                ad.adNumber = "A1000";
                ad.adId = "1000";
                ad.colour = "0";
                // As the dialog's OK handler runs it: one piece of work.
                const CWebserviceErrorScope handler;
                EXPECT_EQ(AssociateDroppedComponent(component, ad, true), c.boxes.size() == 1 && c.links.size() == 2);
            }
            else
                AssociateComponent("Banner,7005,1,f,eps,3,Active#", 0, 1);
            m_service.ClearFaults();
            EXPECT_EQ(Sql("SELECT GRAPHICADLOGOID, ISCAMERAREADY FROM KV_GRAPHICASADINFO WHERE ADINFOID = 1000 AND "
                          "GRAPHICADLOGOID IN (7001, 7005) ORDER BY GRAPHICADLOGOID"),
                      c.links);
            std::vector<wxString> boxes;
            for (const auto& shown : m_prompt->Shown())
                boxes.push_back(shown.message);
            // A size failure recorded is no box of this case's.
            EXPECT_EQ(boxes, c.boxes);
        }
}

INSTANTIATE_TEST_SUITE_P(Dialects, MailsAndDropsServiceTest, ::testing::Values("oracle", "sqlserver"));

// A seller's address stored with a line break (by another client or a hand
// edit) is found by the mail's look-up and stopped where the mail leaves:
// nothing reaches the service, and the user is told which address it was.
TEST_P(MailsAndDropsServiceTest, AStoredAddressWithALineBreakDoesNotLeave)
{
    Sql("UPDATE USRUSERS SET EMAILADDRESS = 'rep@example.invalid' || char(13) || char(10) || "
        "'Bcc: spy@example.invalid' WHERE USERID = 5");
    // As the mail dialog does: the addresses go into its To field and Send
    // takes them from there.
    ProofMailDialogRunner() = [](const ProofMailArgs& args) {
        CEProofMailRequest request;
        request.adNumber = args.adNumber;
        request.toSalesRep = args.toSalesRep;
        return SendProofMail(request, "", SplitAddressList(JoinMailAddresses(args.to)), {}, {}).close ? 0 : 1;
    };
    SendEproofMail(false, "A1001", -1, false, true, 1);
    EXPECT_TRUE(m_service.Mails().empty());
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_TRUE(m_prompt->Shown()[0].message.Contains("rep@example.invalid<CR><LF>Bcc: spy@example.invalid"))
        << m_prompt->Shown()[0].message;
}
