// The proof and camera-ready mails of the print list: addresses, the proof
// check by recipient, the service URL and what the mail dialog is given.
#include "tests/unit/src/printlist/PrintListFixture.h"
#include "Common/Session/LoginState.h"
#include "Common/RefData/CAoProdMethodTbl.h"
#include "platform/PathMap.h"
#include "src/printlist/ProofMails.h"
#include "tests/support/LocalPaths.h"

#include <functional>

#include <wx/ffile.h>
#include <wx/filename.h>

namespace
{
// The "Proofing" page's answers, with what it was asked.
class FakeProofing : public IProofAddresses
{
public:
    bool GetProofAddressLists(const AdReference& ad, std::vector<wxString>& emails,
                              std::vector<wxString>& ids) override
    {
        asked.push_back(wxString::Format("deliveries %d", ad.row));
        if (whileRead)
            whileRead();
        emails = {"delivery@bloom.example", "bad@x.y"};
        ids = {"7", "8"};
        return !deliveriesUnread;
    }
    bool GetProofEmailAddresses(long customerId, std::vector<wxString>& to, std::vector<wxString>& bcc,
                                bool allContacts) override
    {
        asked.push_back(wxString::Format("customer %ld all %d", customerId, allContacts ? 1 : 0));
        if (!allContacts)
            to.push_back("proof@bloom.example");
        to.push_back("anna@bloom.example");
        bcc.push_back("anna@bloom.example");
        return !addressesUnread;
    }
    std::vector<wxString> asked;
    std::function<void()> whileRead;  ///< what happens while the service is waited for
    bool deliveriesUnread = false;  ///< the deliveries' read failed
    bool addressesUnread = false;   ///< the customer's addresses' read failed
};

class ProofMailsTest : public PrintListTest
{
protected:
    void SetUp() override
    {
        PrintListTest::SetUp();
        CPathMap::SetTable({{"M:\\", m_share.Path() + "/"}});
        for (auto entry : {std::make_pair(CProdGroupPrefs::PrefsProofColorPath, "M:\\proofcol"),
                           std::make_pair(CProdGroupPrefs::PrefsProofBWPath, "M:\\proofbw"),
                           std::make_pair(CProdGroupPrefs::PrefsEProofPath, "M:\\eproof"),
                           std::make_pair(CProdGroupPrefs::PrefsEproofArchivePath, "M:\\eproofarch"),
                           std::make_pair(CProdGroupPrefs::PrefsProofFormat, "pdf"),
                           std::make_pair(CProdGroupPrefs::PrefsProofNamingConvn, "AdNumber")})
            ProdGroupSettingsList[0].Set(entry.first, entry.second);
        SetSalesRepFlag("0");
        CReadPrefs::Instance()->SetText(CReadPrefs::WebserviceUrl, "http://localhost/kv");
        SetMail(11, "rep@paper.example");
        SetMail(12, "taker@paper.example");
        CPrintAdSearch ad = Ad("Q-982");
        ad.m_strOrderNumber = "";
        ad.m_nSalesRepId = 11;
        ad.m_nOrderTakerId = 12;
        ad.m_nAccountId = 77;
        ad.m_strCustomerNumber = "C-77";
        ad.m_strCustomerName = "Bloom";
        Load({ad});
        m_previousAccess = SetProofAddresses(m_proofing);
        m_previousDialog = ProofMailDialogRunner();
        ProofMailDialogRunner() = [this](const ProofMailArgs& args) {
            m_opened.push_back(args);
            return m_dialogResult;
        };
    }
    void TearDown() override
    {
        ProofMailDialogRunner() = m_previousDialog;
        SetProofAddresses(m_previousAccess);
        CAoProdMethodTbl::Instance()->Clear();
        CameraReadyProdMethodId = -2;
        PrintListTest::TearDown();
    }
    void SetSalesRepFlag(const wxString& flag)
    {
        ProdGroupSettingsList[0].Set(CProdGroupPrefs::SalesRepEmailFlag, flag);
        CReadPrefs::Instance()->LoadGroupSettings(0);
    }
    static void SetMail(int32_t user, const wxString& address)
    {
        // The table keeps a row once inserted; the fixture's users get an address.
        const_cast<CUsrUsersRow*>(CUsrUsersTbl::Instance()->Find(user))->emailAddress = address;
    }
    void Touch(const wxString& windowsPath)
    {
        const wxString local = LocalPathOf(windowsPath);
        wxFileName::Mkdir(wxFileName(local).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxFFile(local, "w").Write("x");
    }
    /// The row's production method (9 "Camera Ready") against the one the
    /// settings name camera ready.
    void SetCameraReady(int32_t settingId)
    {
        CAoProdMethodTbl::Instance()->Insert(9, "Camera Ready");
        CAoProdMethodTbl::Instance()->Insert(10, "Build");
        Rows().GetRow(0).m_nProdMethodId = 9;
        CameraReadyProdMethodId = settingId;
    }

    TempDir m_share;
    std::shared_ptr<FakeProofing> m_proofing = std::make_shared<FakeProofing>();
    std::shared_ptr<IProofAddresses> m_previousAccess;
    std::function<int(const ProofMailArgs&)> m_previousDialog;
    std::vector<ProofMailArgs> m_opened;
    int m_dialogResult = -1;
};
}  // namespace

TEST(ProofMailAddresses, AreUsedWithAtSignDotAndMoreThanSevenCharacters)
{
    const struct
    {
        const char* address;
        bool usable;
    } cases[] = {
        {"a@b.cdef", true},  // 8 characters
        {"a@b.cde", false},  // 7
        {"ab.cdefgh", false},
        {"ab@cdefgh", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsUsableMailAddress(c.address), c.usable) << c.address;
    EXPECT_EQ(KeepUsableMailAddresses({"x@y.z", "ann@bloom.example", "", "bob@bloom.example"}),
              (std::vector<wxString>{"ann@bloom.example", "bob@bloom.example"}));
    EXPECT_EQ(JoinMailAddresses({"a@b.example", "c@d.example"}), "a@b.example;c@d.example");
}

TEST_F(ProofMailsTest, TheSalesRepMailFollowsTheGroupsSetting)
{
    const struct
    {
        const char* flag;
        const char* takerMail;
        std::vector<wxString> to;
    } cases[] = {
        {"0", "taker@paper.example", {"rep@paper.example"}},
        {"1", "taker@paper.example", {"taker@paper.example"}},
        {"2", "taker@paper.example", {"rep@paper.example", "taker@paper.example"}},
        {"2", "rep@paper.example", {"rep@paper.example"}},
        {"2", "", {"rep@paper.example"}},
    };
    for (const auto& c : cases)
    {
        SetSalesRepFlag(c.flag);
        SetMail(12, c.takerMail);
        m_opened.clear();
        EmailProofToSalesRep(0);
        ASSERT_EQ(m_opened.size(), 1u) << c.flag;
        EXPECT_EQ(m_opened[0].to, c.to) << c.flag << " " << c.takerMail;
        EXPECT_TRUE(m_opened[0].toSalesRep);
        EXPECT_FALSE(m_opened[0].toCustomer);
        EXPECT_TRUE(m_opened[0].bcc.empty());
    }
    // The sales rep's mail needs no proof file, and the page is not asked.
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(m_proofing->asked.empty());
}

TEST_F(ProofMailsTest, EachRecipientHasItsOwnProofCheck)
{
    // Only the e-proof image exists.
    Touch("M:\\eproof\\Q-982.jpg");
    const struct
    {
        bool toCustomer;
        bool toSalesRep;
        bool opens;
        std::vector<wxString> asked;
    } cases[] = {
        {false, false, true, {"deliveries 0", "customer 77 all 0"}},
        {true, false, false, {"deliveries 0", "customer 77 all 1"}},
        {false, true, true, {}},
    };
    for (const auto& c : cases)
    {
        m_opened.clear();
        m_proofing->asked.clear();
        m_prompt->Clear();
        SendEproofMail(false, "Q-982", 0, c.toCustomer, c.toSalesRep, 2);
        EXPECT_EQ(m_opened.size(), c.opens ? 1u : 0u) << c.toCustomer << c.toSalesRep;
        EXPECT_EQ(m_proofing->asked, c.asked);
        EXPECT_EQ(Boxes(), c.opens ? std::vector<wxString>{} : std::vector<wxString>{"Proof Document missing"});
    }
    // The e-proof: deliveries and proof addresses, usable ones only, the
    // contacts also as blind copies, the customer number, an ordinary dialog.
    m_opened.clear();
    SendEproofMail(false, "Q-982", 0, false, false, 2);
    ASSERT_EQ(m_opened.size(), 1u);
    const ProofMailArgs& mail = m_opened[0];
    EXPECT_EQ(mail.adNumber, "Q-982");
    EXPECT_EQ(mail.to, (std::vector<wxString>{"delivery@bloom.example", "proof@bloom.example", "anna@bloom.example"}));
    EXPECT_EQ(mail.bcc, std::vector<wxString>{"anna@bloom.example"});
    EXPECT_EQ(mail.accountNumber, "C-77");
    EXPECT_EQ(mail.sides, 0);
    EXPECT_FALSE(mail.cameraReady);
    EXPECT_FALSE(mail.stayOnTop);
    EXPECT_EQ(mail.appKind, 2);
}

TEST_F(ProofMailsTest, TheMailStaysOnItsAdWhenASearchRefillsTheRowsWhileTheAddressesAreRead)
{
    Touch("M:\\eproof\\Q-982.jpg");
    const CPrintAdSearch ours = Rows().GetRow(0);
    CPrintAdSearch other = Ad("R-5");
    other.m_nAccountId = 88;
    other.m_strCustomerNumber = "C-88";
    other.m_strCustomerName = "Thorn";
    m_proofing->whileRead = [&] { Load({other, ours}); };
    SendEproofMail(false, "Q-982", 0, false, false, 2);
    m_proofing->whileRead = nullptr;
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_proofing->asked, (std::vector<wxString>{"deliveries 0", "customer 77 all 0"}));
    EXPECT_EQ(m_opened[0].adNumber, "Q-982");
    EXPECT_EQ(m_opened[0].accountNumber, "C-77");
}

TEST_F(ProofMailsTest, AddressesThatCouldNotBeReadOpenNoDialog)
{
    // Both proof files exist: only the failed read may stop the mail.
    Touch("M:\\eproof\\Q-982.jpg");
    Touch("M:\\proofcol\\Q-982.pdf");
    const struct
    {
        const char* name;
        bool deliveriesUnread;
        bool addressesUnread;
        bool toCustomer;
    } cases[] = {
        {"e-proof, deliveries unread", true, false, false},
        {"e-proof, proof addresses unread", false, true, false},
        {"to the customer, contacts unread", false, true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_opened.clear();
        m_prompt->Clear();
        m_proofing->deliveriesUnread = c.deliveriesUnread;
        m_proofing->addressesUnread = c.addressesUnread;
        SendEproofMail(false, "Q-982", 0, c.toCustomer, false, 2);
        // The reader has told why; no proof-file box follows it.
        EXPECT_TRUE(m_opened.empty());
        EXPECT_TRUE(Boxes().empty());
    }

    // An ad outside the list whose recipients can't be read: the service's
    // box alone, and no dialog with an empty To list.
    m_opened.clear();
    m_service->Answer("SELECT AssignedProductionGroup as COL FROM AOADINFO WHERE AdNumber = 'Z-1'",
                      ResultXml({{{"COL", "4"}}}));
    m_service->FailUnknown(28);
    SendEproofMail(false, "Z-1", -1, false, false, 0);
    EXPECT_TRUE(m_opened.empty());
    EXPECT_EQ(Boxes(), std::vector<wxString>{kWebserviceProblem});
}

TEST_F(ProofMailsTest, APreprintsSidesAreMultipliedByItsPageCount)
{
    CPrintAdSearch preprint = Preprint("P-100");
    preprint.m_nSides = 4;
    preprint.m_nPageCount = 3;
    Load({preprint});
    SendEproofMail(true, "P-100", 0, false, true, 1);
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0].sides, 12);
    EXPECT_TRUE(m_opened[0].preprint);
    // A layout application asked: the dialog stays above it.
    EXPECT_TRUE(m_opened[0].stayOnTop);
    EXPECT_EQ(m_opened[0].appKind, 1);
}

TEST_F(ProofMailsTest, AGroupSidesOrPagesThatCouldNotBeReadOpenNoDialog)
{
    // The sales rep's mail checks no proof file: only the failed read may stop it.
    const struct
    {
        const char* number;
        bool preprint;
        const char* refused;
    } cases[] = {
        {"Z-1", false, "SELECT AssignedProductionGroup as COL FROM AOADINFO WHERE AdNumber = 'Z-1'"},
        {"P-9", true,
         "SELECT KV_PREPRINTINFO.AssignedProductionGroup AS COL1, AOPREPRINTINFO.SIDES AS COL2, "
         "AOPREPRINTINFO.PageCount AS COL3 FROM AOPREPRINTINFO INNER JOIN KV_PREPRINTINFO ON "
         "KV_PREPRINTINFO.PREPRINTINFOID = AOPREPRINTINFO.ID WHERE AOPREPRINTINFO.PREPRINTNUMBER = 'P-9'"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.number);
        m_opened.clear();
        m_prompt->Clear();
        m_service->Fail(c.refused);
        SendEproofMail(c.preprint, c.number, -1, false, true, 0);
        EXPECT_TRUE(m_opened.empty());
        EXPECT_EQ(Boxes(), std::vector<wxString>{kWebserviceProblem});
    }
}

TEST_F(ProofMailsTest, AnAdOutsideTheListIsLookedUpByItsNumber)
{
    m_service->Answer("SELECT AssignedProductionGroup as COL FROM AOADINFO WHERE AdNumber = 'Z-1'",
                      ResultXml({{{"COL", "4"}}}));
    m_service->Answer("SELECT U.EMAILADDRESS FROM USRUSERS U INNER JOIN AOADORDER A ON U.USERID = A.SELLERID INNER "
                      "JOIN AOADRUNSCHEDULE G ON A.ID = G.ADORDERID INNER JOIN AOADINFO AD ON G.ADID = AD.ID AND "
                      "AD.ADNUMBER = 'Z-1' ",
                      ResultXml({{{"COL", "seller@paper.example"}}}));
    SendEproofMail(false, "Z-1", -1, false, true, 0);
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0].to, std::vector<wxString>{"seller@paper.example"});
    EXPECT_TRUE(m_opened[0].accountNumber.empty());
    EXPECT_TRUE(m_proofing->asked.empty());
    EXPECT_EQ(CReadPrefs::Instance()->GetCurrentGroupIndex(), 1);  // group 4
}

TEST_F(ProofMailsTest, AnEmptyServiceUrlEndsTheMailBeforeTheDialog)
{
    CReadPrefs::Instance()->SetText(CReadPrefs::WebserviceUrl, "   ");
    EmailProofToSalesRep(0);
    SetCameraReady(9);
    EmailCameraReady(0);
    EXPECT_TRUE(m_opened.empty());
    EXPECT_EQ(Boxes(), (std::vector<wxString>{"Webservice URL seems to be incorrect",
                                                 "Webservice URL seems to be incorrect"}));
    EXPECT_EQ(m_prompt->Shown()[0].caption, "Webservice Error");
}

TEST_F(ProofMailsTest, ASentMailWritesNoStatus)
{
    m_dialogResult = 0;
    EmailProofToSalesRep(0);
    EXPECT_EQ(m_opened.size(), 1u);
    EXPECT_TRUE(m_service->Procedures().empty());
}

TEST_F(ProofMailsTest, TheCameraReadyMailNeedsTheCameraReadyMethod)
{
    SetCameraReady(10);
    EmailCameraReady(0);
    EXPECT_TRUE(m_opened.empty());
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "CameraReady Production Method mismatch. ");
    EXPECT_EQ(m_prompt->Shown()[0].caption, "Camera Ready Error");
}

TEST_F(ProofMailsTest, TheCameraReadyMailLeavesTheAddressesToTheUser)
{
    SetCameraReady(9);
    Rows().GetRow(0).m_strCustomerNumber = "O'Brien-7";
    EmailCameraReady(0);
    ASSERT_EQ(m_opened.size(), 1u);
    const ProofMailArgs& mail = m_opened[0];
    EXPECT_TRUE(mail.cameraReady);
    EXPECT_TRUE(mail.toCustomer);
    EXPECT_FALSE(mail.toSalesRep);
    EXPECT_TRUE(mail.to.empty());
    EXPECT_TRUE(mail.bcc.empty());
    EXPECT_EQ(mail.accountNumber, "O'Brien-7");
    EXPECT_EQ(mail.appKind, 2);
    // The customer's addresses are looked up with the number quoted.
    const std::vector<std::string> sent = m_service->Sent();
    EXPECT_NE(std::find(sent.begin(), sent.end(),
                        "select  emailaddress as COL7  from customer where LOWER(accountnumber) = lower('O''Brien-7')"),
              sent.end());
    EXPECT_TRUE(m_proofing->asked.empty());
}
