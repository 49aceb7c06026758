#include "src/dialogmodels/EProofMail.h"

#include "Common/Base/SessionState.h"
#include "Common/Prefs/CReadPrefs.h"
#include "webservice/CWsCallContext.h"
#include "tests/support/DbTestFixture.h"

#include <gtest/gtest.h>

namespace
{
/// Answers the three mail calls with set codes and keeps what they carried.
class MailBackend : public FakeWsBackend
{
public:
    int SendMailForProofing(const char*, const CProofMailCall& call, int& historyId) override
    {
        proof.push_back(call);
        return Answer(historyId);
    }
    int SendMailToSalesRep(const char*, const char* mailXml, int& historyId) override
    {
        salesRep.push_back(mailXml);
        return Answer(historyId);
    }
    int SendMailToCustomer(const char*, const CCustomerMailCall& call, int& historyId) override
    {
        customer.push_back(call);
        return Answer(historyId);
    }
    int Answer(int& historyId) const
    {
        if (neverLeft)
            WsNoteRequestNotSent();
        if (proofStatus == 0)
            historyId = answer;
        return proofStatus;
    }
    int answer = 0;
    int proofStatus = 0;
    bool neverLeft = false;  ///< the connection was refused: no byte of the mail left
    std::vector<CProofMailCall> proof;
    std::vector<std::string> salesRep;
    std::vector<CCustomerMailCall> customer;
};

class EProofMailTest : public DbTestFixture
{
protected:
    EProofMailTest()
    {
        m_service = m_mail;
        request.adNumber = "A-100";
    }
    CEProofMailOutcome Send(const std::vector<wxString>& to, const std::vector<wxString>& cc = {},
                            const std::vector<wxString>& bcc = {}, const wxString& comment = "Please check")
    {
        return SendProofMail(request, comment, to, cc, bcc);
    }

    std::shared_ptr<MailBackend> m_mail = std::make_shared<MailBackend>();
    CEProofMailRequest request;
};
}  // namespace

TEST(EProofMailRules, AddressRuleAndListSearch)
{
    const struct
    {
        const char* address;
        bool valid;
    } cases[] = {
        {"a@b.c.de", true},  // eight characters
        {"a@b.cde", false},  // seven
        {"someone.example.org", false},
        {"someone@example", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidMailAddress(c.address), c.valid) << c.address;

    const std::vector<wxString> list = {"Ann@Example.org"};
    EXPECT_TRUE(ListHoldsAddress(list, "Ann@Example.org"));
    EXPECT_FALSE(ListHoldsAddress(list, "ann@example.ORG"));
    EXPECT_FALSE(ListHoldsAddress(list, "ann@example.net"));
}

TEST(EProofMailRules, OpenerListsSplitOnSemicolonsAndCommas)
{
    EXPECT_EQ(SplitAddressList(" a@x.org; b@y.org,,c@z.org ;"),
              (std::vector<wxString>{"a@x.org", "b@y.org", "c@z.org"}));
    EXPECT_TRUE(SplitAddressList("").empty());
}

TEST(EProofMailRules, CounterCountsWindows1252Bytes)
{
    EXPECT_EQ(CommentCounterText(""), "0/255");
    EXPECT_EQ(CommentCounterText(wxString::FromUTF8("Grüße €")), "7/255");
    // A character the code page lacks still counts as one byte.
    EXPECT_EQ(CommentCounterText(wxString::FromUTF8("中")), "1/255");
}

TEST(EProofMailRules, CameraReadyRecipientsKeepEmptyParts)
{
    EXPECT_EQ(BuildCameraReadyRecipients({"x", "y"}, {}, {"z"}), "x;y;,,z;");
    EXPECT_EQ(BuildCameraReadyRecipients({"x", "y"}, {}, {}), "x;y;,,");
    EXPECT_EQ(BuildCameraReadyRecipients({"x"}, {"c"}, {}), "x;,c;,");
}

// Only an exact repeat goes: the part before "@" may be read case for case,
// so an administrator's list of proofs@, Proofs@, new@ and NEW@ is four
// mailboxes, every one of them sent to.
TEST(EProofMailRules, AListDropsOnlyExactRepeats)
{
    const std::vector<wxString> listed = {"proofs@x.org", "Proofs@x.org", "new@x.org", "NEW@x.org"};
    EXPECT_EQ(AddressesOnce(listed), listed);
    const std::vector<wxString> to = {"A@x.org", "c@x.org", "a@x.org", "A@x.org", "d@x.org"};
    EXPECT_EQ(AddressesOnce(to), (std::vector<wxString>{"A@x.org", "c@x.org", "a@x.org", "d@x.org"}));
    EXPECT_TRUE(AddressesOnce({}).empty());
    // A typed address with blanks around it is the one already listed.
    EXPECT_EQ(AddressesOnce({" a@x.org", "a@x.org ", "\ta@x.org", "A@x.org"}),
              (std::vector<wxString>{"a@x.org", "A@x.org"}));
    EXPECT_TRUE(ListHoldsAddress({"a@x.org"}, "  a@x.org "));
    EXPECT_TRUE(ListHoldsAddress({" a@x.org"}, "a@x.org"));
    EXPECT_FALSE(ListHoldsAddress({"a@x.org"}, "A@x.org"));
}

TEST(EProofMailRules, SalesRepDocumentIsEscapedAndUtf8)
{
    CEProofMailRequest request;
    request.adNumber = "A<1>&2";
    request.preprint = 1;
    request.sides = -1;
    const std::string xml = BuildSalesRepMailXml(request, 42, wxString::FromUTF8("Grüße ]]> ok"),
                                                 {"r&d@x.org", "b,c@y.org"}, {}, {"<z>@q.org"});
    EXPECT_EQ(xml,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Kestrovan Type=\"MailToSalesRep\"><Request>"
              "<UserId>42</UserId><AdNumber>A&lt;1&gt;&amp;2</AdNumber><IsPreprint>1</IsPreprint>"
              "<Sides>-1</Sides><AppId>2</AppId>"
              "<EmailComments><![CDATA[Gr\xC3\xBC\xC3\x9F" "e ]]]]><![CDATA[> ok]]></EmailComments>"
              "<TO>r&amp;d@x.org;b;c@y.org</TO><CC></CC><BCC>&lt;z&gt;@q.org</BCC></Request></Kestrovan>");

    request.internet = true;
    EXPECT_NE(BuildSalesRepMailXml(request, 1, "", {}, {}, {}).find("<IsPreprint>2</IsPreprint>"), std::string::npos);
}

// Control characters in the comment, the ad number or an address (pasted
// from a word processor) are left out: the service's reader would refuse the
// whole document. Tab and line breaks stay.
TEST(EProofMailRules, SalesRepDocumentLeavesOutControlCharacters)
{
    CEProofMailRequest request;
    request.adNumber = "A\x01" "1";
    const std::string xml = BuildSalesRepMailXml(request, 42, "line\x0B" "two\r\nthree\tfour\x0C",
                                                 {"a\x1F@x.org"}, {}, {});
    EXPECT_NE(xml.find("<AdNumber>A1</AdNumber>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<![CDATA[linetwo\r\nthree\tfour]]>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<TO>a@x.org</TO>"), std::string::npos) << xml;
}

TEST_F(EProofMailTest, EmptyToListSendsNothing)
{
    const CEProofMailOutcome outcome = Send({}, {"cc@x.org"}, {"bcc@x.org"});
    EXPECT_FALSE(outcome.close);
    EXPECT_EQ(Boxes(), std::vector<wxString>{"To Address field is blank."});
    EXPECT_TRUE(m_mail->proof.empty());
    EXPECT_TRUE(m_mail->Sent().empty());
}

TEST_F(EProofMailTest, ResultCodesPerKind)
{
    // The openers run their status step on 0 only: the sales-rep and customer
    // mails always end with 0, the e-proof mail with its history id.
    const char* const failed = "Send mail operation failed.";
    const char* const notFound = "Send mail operation failed.Recipient address not found";
    const char* const notKnown = "The service did not answer: whether the mail was sent is not known. Look in the "
                                 "ad's history or ask the recipient before doing it again.";
    const char* const outage = "Problem with Webservice, Please contact your network administrator";
    const struct
    {
        const char* kind;
        int callStatus;  // the call's own status (transport)
        int answer;      // history id or code the service answers
        int result;
        const char* box;  // null: none
        bool close = true;
        bool neverLeft = false;
    } cases[] = {
        {"sales rep", 0, 17, 0, nullptr},
        {"sales rep", 0, 0, 0, nullptr},
        {"sales rep", 0, -2, 0, nullptr},  // sent without a history row
        {"sales rep", 0, -1, 0, failed},
        {"sales rep", 0, -7, 0, notFound},
        {"customer", 0, 17, 0, nullptr},
        {"customer", 0, -2, 0, nullptr},
        {"customer", 0, -7, 0, notFound},
        {"e-proof", 0, 17, 17, nullptr},
        {"e-proof", 0, 0, 0, nullptr},
        {"e-proof", 0, -2, -2, failed},  // for the e-proof mail -2 is a refusal
        {"e-proof", 0, -7, -7, notFound},
        // No answer (cut, timed out, or without its result): the mail may
        // have gone, and sending again would mail the customer twice.
        {"e-proof", 28, 17, -1, notKnown},
        {"sales rep", 28, 17, 0, notKnown},
        {"sales rep", -2, 17, 0, notKnown},
        {"customer", 28, -1, 0, notKnown},
        {"customer", -2, 17, 0, notKnown},
        // The connection refused: the mail never left. That is the outage,
        // not a mail whose fate is not known, and the dialog stays for
        // another try.
        {"e-proof", 28, 17, 0, outage, false, true},
        {"sales rep", 28, 17, 0, outage, false, true},
        {"customer", 28, 17, 0, outage, false, true},
    };
    for (const auto& c : cases)
    {
        request.toSalesRep = std::string(c.kind) == "sales rep";
        request.toCustomer = std::string(c.kind) == "customer";
        m_prompt->Clear();
        m_mail->answer = c.answer;
        m_mail->proofStatus = c.callStatus;
        m_mail->neverLeft = c.neverLeft;
        const CEProofMailOutcome outcome = Send({"to@example.org"});
        EXPECT_EQ(outcome.close, c.close) << c.kind << " " << c.answer;
        EXPECT_EQ(outcome.result, c.result) << c.kind << " " << c.answer;
        EXPECT_EQ(Boxes(), c.box ? std::vector<wxString>{c.box} : std::vector<wxString>{}) << c.kind << " " << c.answer;
    }
}

// Each kind mails what its lists show, each address once: an exact repeat
// goes, an address in other letters is another mailbox and is sent to.
TEST_F(EProofMailTest, EachKindSendsWhatItsListsShowOnce)
{
    request.toCustomer = true;
    Send({"a@x.org", "b@x.org", "a@x.org", "A@x.org"}, {"c@x.org", "C@x.org", "c@x.org"}, {});
    ASSERT_EQ(m_mail->customer.size(), 1u);
    EXPECT_EQ(m_mail->customer.front().toList, (std::vector<std::string>{"a@x.org", "b@x.org", "A@x.org"}));
    EXPECT_EQ(m_mail->customer.front().ccList, (std::vector<std::string>{"c@x.org", "C@x.org"}));
}

// The e-proof leaves the customer's contacts to the service, which reaches
// them through the customer number: its To list holds the other addresses
// (compared exactly), and is sent empty when every address is a contact.
TEST_F(EProofMailTest, EProofLeavesTheContactsToTheCustomer)
{
    request.contactAddresses = {"contact@x.org", "other@x.org"};
    Send({"contact@x.org", "Other@x.org"});
    Send({"contact@x.org", "other@x.org"});
    ASSERT_EQ(m_mail->proof.size(), 2u);
    EXPECT_EQ(m_mail->proof[0].toList, std::vector<std::string>{"Other@x.org"});
    EXPECT_TRUE(m_mail->proof[1].toList.empty());
    // The other kinds mail every address their To list shows.
    request.toCustomer = true;
    Send({"contact@x.org", "proof@x.org"});
    ASSERT_EQ(m_mail->customer.size(), 1u);
    EXPECT_EQ(m_mail->customer.front().toList, (std::vector<std::string>{"contact@x.org", "proof@x.org"}));
}

// What the dialog names under its To list is what the e-proof leaves out.
TEST(EProofMailRules, TheAddressesReachedThroughTheCustomerAreNamed)
{
    CEProofMailRequest request;
    request.contactAddresses = {"c@x.org", "d@x.org"};
    const std::vector<wxString> to = {"a@x.org", "c@x.org", "D@x.org", "d@x.org"};
    const std::vector<wxString> contacts = {"c@x.org", "d@x.org"};
    EXPECT_EQ(AddressesThroughCustomer(request, to), contacts);
    EXPECT_EQ(ReduceToAddresses(to, request.contactAddresses), (std::vector<wxString>{"a@x.org", "D@x.org"}));
    EXPECT_EQ(ThroughCustomerText(contacts), "Sent through the customer's account, not in To: c@x.org, d@x.org");
    EXPECT_EQ(ThroughCustomerText({}), "");
    for (bool* kind : {&request.toCustomer, &request.toSalesRep, &request.cameraReady})
    {
        *kind = true;
        EXPECT_TRUE(AddressesThroughCustomer(request, to).empty());
        *kind = false;
    }
}

TEST_F(EProofMailTest, EProofCarriesItsListAndCustomer)
{
    request.customerNumber = "C-77";
    request.contactAddresses = {"contact@x.org"};
    request.internet = true;
    LoggedInUserId = 12;
    CReadPrefs::Instance()->SetFlag(CReadPrefs::PrefsEmbedCustomerCredentials, true);
    Send({"contact@x.org", "proof@x.org", "Contact@x.org"}, {"cc@x.org"}, {}, wxString::FromUTF8("é"));
    ASSERT_EQ(m_mail->proof.size(), 1u);
    const CProofMailCall& call = m_mail->proof.front();
    EXPECT_EQ(call.toList, (std::vector<std::string>{"proof@x.org", "Contact@x.org"}));
    EXPECT_EQ(call.ccList, std::vector<std::string>{"cc@x.org"});
    EXPECT_EQ(call.isPreprint, 2);
    EXPECT_EQ(call.IsCustLinkLogin, 1);
    EXPECT_EQ(call.strCustNum, "C-77");
    EXPECT_EQ(call.userId, "12");
    EXPECT_EQ(call.adNumber, "A-100");
    EXPECT_EQ(call.notes, "\xC3\xA9");
}

TEST_F(EProofMailTest, CameraReadyQueuesOnlyAKnownAd)
{
    request.cameraReady = true;
    request.adNumber = "O'Brien-1";
    const std::string lookup = "Select ID from AOADINFO where AdNumber='O''Brien-1'";

    // No such ad: refused before the queue, the dialog stays open.
    m_service->Answer(lookup, ResultXml({}));
    CEProofMailOutcome outcome = Send({"x@example.org", "y@example.org"}, {}, {"z@example.org"}, "note");
    EXPECT_FALSE(outcome.close);
    EXPECT_EQ(Boxes(), std::vector<wxString>{"CameraReady Mail Not queued."});
    EXPECT_TRUE(m_service->Procedures().empty());

    // The ad's id not read: the failure box alone, the dialog stays open.
    m_prompt->Clear();
    m_service->Fail(lookup);
    outcome = Send({"x@example.org", "y@example.org"}, {}, {"z@example.org"}, "note");
    EXPECT_FALSE(outcome.close);
    EXPECT_EQ(Boxes(), std::vector<wxString>{kWebserviceProblem});
    EXPECT_TRUE(m_service->Procedures().empty());

    m_prompt->Clear();
    m_service->Answer(lookup, ResultXml({{{"ID", "981"}}}));
    // Its answer lost and the queue read back without the row: not known,
    // and the dialog closes rather than invite a second mail.
    m_service->AnswerProcedure("PI_KV_CAMERAREADYQUEUE", 28, 0, {});
    outcome = Send({"x@example.org", "y@example.org"}, {}, {"z@example.org"}, "note");
    EXPECT_TRUE(outcome.close);
    EXPECT_EQ(outcome.result, -1);
    EXPECT_EQ(Boxes(), std::vector<wxString>{"The service did not answer: whether the CameraReady Mail was queued is "
                                             "not known. Look in the queue before doing it again."});

    // Refused by the service: not queued, said so, the dialog stays open.
    m_prompt->Clear();
    m_service->AnswerProcedure("PI_KV_CAMERAREADYQUEUE", 0, 1, {});
    outcome = Send({"x@example.org", "y@example.org"}, {}, {"z@example.org"}, "note");
    EXPECT_FALSE(outcome.close);
    EXPECT_EQ(Boxes(), std::vector<wxString>{"CameraReady Mail Not queued."});

    m_prompt->Clear();
    m_service->AnswerProcedure("PI_KV_CAMERAREADYQUEUE", 0, 0, {});
    outcome = Send({"x@example.org", "y@example.org"}, {}, {"z@example.org"}, "note");
    EXPECT_TRUE(outcome.close);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(Boxes(), std::vector<wxString>{"CameraReady Mail is Successfully queued."});
    const std::vector<CProcedureCall> calls = m_service->Procedures();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().values, (std::vector<std::string>{"981", "x@example.org;y@example.org;,,z@example.org;", "note"}));
}

TEST_F(EProofMailTest, CustomerMailNamesTheSenderWhenTheSettingSaysSo)
{
    request.toCustomer = true;
    request.application = 1;
    request.sides = 4;
    request.preprint = 1;
    LoggedInUserId = 12;
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppProofFromUser, "1");
    Send({"to@example.org", "to@example.org"});
    ASSERT_EQ(m_mail->customer.size(), 1u);
    const CCustomerMailCall& call = m_mail->customer.front();
    EXPECT_EQ(call.toList, std::vector<std::string>{"to@example.org"});
    EXPECT_EQ(call.appId, 1);
    EXPECT_EQ(call.sides, 4);
    EXPECT_EQ(call.isPreprint, 1);
    EXPECT_EQ(call.fromEmailId, "");  // the users table does not know user 12
}
