// The operation wrappers over a fake transport: what each sends, what it
// copies back, and what it returns when the answer is not the one expected.
#include "tests/unit/webservice/WsTestSupport.h"

#include "Common/Db/DbText.h"
#include "webservice/CWsCallContext.h"
#include "webservice/WsOperations.h"

#include "tests/support/CancellingWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <locale.h>

namespace
{
// Answers every call with the reply the current test chose for its operation.
class WrapperFixture : public ::testing::Test
{
protected:
    // Installs the default responder, which finds the reply by the operation named in the request
    // and answers 404 when the test has set none. The reply is returned as a copy made under the
    // lock, so a later Reply call cannot change a text that is being sent.
    WrapperFixture()
    {
        Respond([this](const std::string& request) {
            std::lock_guard<std::mutex> guard(m_lock);
            auto it = m_replies.find(ActionOperation(request));
            return it == m_replies.end() ? HttpReply("", 404, "Not Found") : it->second;
        });
    }

    // Puts a fake with this responder under every call from now on.
    void Respond(FakeWsTransport::Responder responder)
    {
        // The old fake goes before the new one is built, so two are never alive together. Requests
        // and Connections are read through m_fake and from then on speak of the new fake alone.
        m_fake.reset();
        m_fake = std::make_unique<FakeWsTransport>(std::move(responder));
        m_fake->AttachToAllCalls();
    }

    // Wraps the content in the operation's response element and a normal SOAP reply. With no
    // content the response element is still there but its result is missing, which the wrappers
    // treat differently from a SOAP body without any response element.
    void Answer(const std::string& op, const std::string& resultContent)
    {
        Reply(op, SoapReply("<k:" + op + "Response>" + resultContent + "</k:" + op + "Response>"));
    }
    // Stores a complete HTTP reply, so faults and bare status codes can be set too. It stays in
    // force for every later call of the operation until it is replaced, and has no effect once
    // Respond has put another responder in place.
    void Reply(const std::string& op, const std::string& reply)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_replies[op] = reply;
    }
    // The request element of the last call, as a canonical text.
    std::string LastRequestElement()
    {
        auto requests = m_fake->Requests();
        // Calling back() on an empty list is undefined, so a wrapper that sent nothing yields a
        // text that makes the comparison fail readably.
        if (requests.empty())
            return "<no request>";
        std::string body = SplitHttp(requests.back()).body;
        // 15 is the length of the opening Body tag, so the cut starts right behind it. The end is
        // searched from the back, to take the envelope's own closing tag.
        size_t start = body.find("<SOAP-ENV:Body>") + 15;
        size_t end = body.rfind("</SOAP-ENV:Body>");
        return CanonicalXml(Declared(body.substr(start, end - start)));
    }
    // A fragment cut from its envelope loses the namespace declarations it relied on, so they are
    // supplied again by an outer element. Kestrovan, the prefix found in requests, and k, used in
    // the expected texts, are bound to the same namespace, so both forms can be compared once
    // CanonicalXml has run over them.
    static std::string Declared(const std::string& content)
    {
        return "<b xmlns:Kestrovan=\"KestrovanVelt\" xmlns:k=\"KestrovanVelt\""
               " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">" +
               content + "</b>";
    }

    std::mutex m_lock;
    std::map<std::string, std::string> m_replies;
    // Declared last and therefore destroyed first: the responder inside it uses m_replies and
    // m_lock, which have to outlive it.
    std::unique_ptr<FakeWsTransport> m_fake;
};

const std::string kFault =
    HttpReply(SoapEnvelope("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>down</faultstring>"
                           "</soap:Fault>"),
              500, "Internal Server Error");

// Builds the three report elements that several results start with. The arguments are pasted in as
// they are, so any markup characters in them must already be escaped.
std::string Report(const char* code, const char* description, const char* isError)
{
    return std::string("<k:errorCode>") + code + "</k:errorCode><k:errorDescription>" + description +
           "</k:errorDescription><k:isError>" + isError + "</k:isError>";
}
}  // namespace

// Every call has its own context set up the one way: the time-outs, the
// header with the fixed user, the number formats, and UTF-8 input for the
// long texts only.
TEST_F(WrapperFixture, EveryCallHasItsOwnContext)
{
    // A copy of the settings taken while the call's context exists, because the context belongs to
    // the call and the checks run after all calls are over.
    struct Seen
    {
        // In the order in which the hook fills them: receive, send, connect, accept.
        int timeouts[4];
        std::string user;
        std::string floatFormat;
        bool utf8Input;
    };
    // The hook is a lambda without captures, so what it uses must be static. Static data also
    // survives a repeated run of the test in the same process, hence the clear() before use.
    static std::vector<Seen> seen;
    static std::mutex seenLock;
    static FakeWsTransport* fake;
    seen.clear();
    fake = m_fake.get();
    ReplaceWsTransportHook([](struct soap* s) {
        std::lock_guard<std::mutex> guard(seenLock);
        // The header is checked before it is read, so a context set up without one gives an empty
        // user and a failed comparison instead of a null access.
        auto* header = static_cast<SOAP_ENV__Header*>(s->header);
        seen.push_back({{s->recv_timeout, s->send_timeout, s->connect_timeout, s->accept_timeout},
                        header && header->KVUserAuthInfo ? header->KVUserAuthInfo->m_strUser : "",
                        s->float_format + std::string("|") + s->double_format,
                        (s->imode & SOAP_C_UTFSTRING) != 0});
        // The hook has to attach the fake itself; the three connections expected at the end depend
        // on this line.
        fake->Attach(s);
    });
    std::string xml;
    WsExecuteSelect(kTestUrl, "SELECT 1", xml);
    WsExecuteSelect(kTestUrl, "SELECT 2", xml);
    CBlobTexts texts;
    WsGetAdBlobData(kTestUrl, CBlobDataCall(), texts, "1");
    // Taken out before the checks, so that a failing one cannot leave the hook and its pointer to
    // this test's fake behind.
    ReplaceWsTransportHook(nullptr);

    // Has to stop the test on a mismatch, as elements 0 and 2 are read below.
    ASSERT_EQ(seen.size(), 3u);
    for (const Seen& s : seen)
    {
        EXPECT_EQ(std::vector<int>(s.timeouts, s.timeouts + 4), std::vector<int>(4, 600));
        EXPECT_EQ(s.user, "Kestrovan");
        EXPECT_EQ(s.floatFormat, "%G|%lG");
    }
    // Selects and the blob call read texts as UTF-8: nothing is cut to eight bits.
    EXPECT_TRUE(seen[0].utf8Input);
    EXPECT_TRUE(seen[2].utf8Input);
    EXPECT_EQ(m_fake->Connections(), 3);
}

// What each wrapper puts into its request from the caller's values.
TEST_F(WrapperFixture, RequestsCarryTheCallersValues)
{
    struct Case
    {
        const char* op;
        // Runs one wrapper with its values. Outputs and return codes are ignored, because this
        // test looks only at what was sent.
        std::function<void()> call;
        // The expected content of the SOAP body, with elements in the order of the wire and not in
        // the order in which the lambda sets the fields.
        const char* request;
    } cases[] = {
        // The login name travels in the request only; the header keeps its fixed user.
        {"WS_UserLogon",
         [] {
             // The name is two UTF-8 bytes for its accented letter, and each byte travels as a
             // character of its own: C3 is 195 and A9 is 169, hence the two character references
             // in the expected text.
             int ret = 0;
             std::string user;
             WsUserLogon(kTestUrl, "j\xC3\xA9", "", ret, user);
         },
         "<k:WS_UserLogon><k:strUser>j&#195;&#169;</k:strUser><k:strPassword/></k:WS_UserLogon>"},
        {"WS_IsOracleDSN",
         [] {
             bool oracle = false;
             WsIsOracleDSN(kTestUrl, oracle);
         },
         ""},
        {"WS_SendMailToSalesRep", [] { WsSendMailToSalesRep(kTestUrl, nullptr); },
         "<k:WS_SendMailToSalesRep><k:strXML/></k:WS_SendMailToSalesRep>"},
        // Empty texts are left out except the customer number; the sides go as 0.
        {"WS_SendMailForProofing",
         [] {
             CProofMailCall call;
             call.isPreprint = 2;
             // A list becomes one repeated element per entry, so the two addresses give two
             // toEmailIdList elements in the same order.
             call.toList = {"a@x.test", "b@x.test"};
             call.bccList = {"c@x.test"};
             call.adNumber = "A1";
             call.IsCustLinkLogin = 1;
             int history = 0;
             WsSendMailForProofing(kTestUrl, call, history);
         },
         "<k:WS_SendMailForProofing><k:objRequest xsi:type=\"k:SendMailProofRequest\"><k:adNumber>A1</k:adNumber>"
         "<k:isPreprint>2</k:isPreprint><k:sides>0</k:sides><k:toEmailIdList>a@x.test</k:toEmailIdList>"
         "<k:toEmailIdList>b@x.test</k:toEmailIdList><k:bccEmailIdList>c@x.test</k:bccEmailIdList>"
         "<k:strCustNum/><k:IsCustLinkLogin>1</k:IsCustLinkLogin></k:objRequest></k:WS_SendMailForProofing>"},
        // The notes are always sent; an empty user id is left out.
        {"WS_SendMailToCustomer",
         [] {
             CCustomerMailCall call;
             // Numbers are sent even when the caller leaves them alone: isPreprint is not set and
             // still arrives as 0.
             call.appId = 161;
             call.sides = 2;
             call.fromEmailId = "me@x.test";
             call.ccList = {"cc@x.test"};
             WsSendMailToCustomer(kTestUrl, call);
         },
         "<k:WS_SendMailToCustomer><k:objRequest xsi:type=\"k:SendMailCustomerRequest\"><k:appId>161</k:appId>"
         "<k:isPreprint>0</k:isPreprint><k:sides>2</k:sides><k:notes/><k:fromEmailId>me@x.test</k:fromEmailId>"
         "<k:ccEmailIdList>cc@x.test</k:ccEmailIdList></k:objRequest></k:WS_SendMailToCustomer>"},
        // One userId, the record's own, after appId.
        {"WS_SendMailToOutsourcer",
         [] {
             COutsourceMailCall call;
             call.appId = 3;
             call.userId = "12";
             call.adNumber = "A2";
             call.isInternet = 1;
             call.isftpUploadSuccess = 1;
             call.ToEmailId = "out@x.test";
             WsSendMailToOutsourcer(kTestUrl, call);
         },
         "<k:WS_SendMailToOutsourcer><k:objRequest xsi:type=\"k:SendMailOutsourceRequest\"><k:appId>3</k:appId>"
         "<k:userId>12</k:userId><k:adNumber>A2</k:adNumber><k:isPreprint>0</k:isPreprint>"
         "<k:isftpUploadSuccess>1</k:isftpUploadSuccess><k:ToEmailId>out@x.test</k:ToEmailId>"
         "<k:isInternet>1</k:isInternet></k:objRequest></k:WS_SendMailToOutsourcer>"},
        {"WS_DoCompPreflight",
         [] {
             CCompPreflightCall call;
             call.applicationId = 161;
             call.componentId = 44;
             call.preflightStatus = 2;
             // Set last but expected first, since userId leads the request on the wire.
             call.userId = "7";
             CCompPreflightResult result;
             WsDoCompPreflight(kTestUrl, call, result);
         },
         "<k:WS_DoCompPreflight><k:objRequest xsi:type=\"k:CompPreflightRequest\"><k:userId>7</k:userId>"
         "<k:componentId>44</k:componentId><k:applicationId>161</k:applicationId>"
         "<k:preflightStatus>2</k:preflightStatus></k:objRequest></k:WS_DoCompPreflight>"},
        {"WS_RevertStatus",
         [] {
             CRevertStatusCall call;
             call.adInfoId = 9;
             call.preprintFlag = 1;
             call.workStation = "WS-07";
             call.userId = "7";
             CRevertStatusResult result;
             WsRevertStatus(kTestUrl, call, result);
         },
         "<k:WS_RevertStatus><k:objRequest xsi:type=\"k:RevertStatusRequest\"><k:userId>7</k:userId>"
         "<k:adInfoId>9</k:adInfoId><k:preprintFlag>1</k:preprintFlag><k:workStation>WS-07</k:workStation>"
         "</k:objRequest></k:WS_RevertStatus>"},
        {"WS_ResetContactPersonPassword",
         [] {
             CResetPasswordCall call;
             // Each id is its own arrContactPersonId element, and the flag below is written as the
             // word true, not as 1.
             call.contactIds = {"31", "32"};
             call.bCorvexChangePassword = true;
             int outcome = 0;
             WsResetContactPersonPassword(kTestUrl, call, outcome);
         },
         "<k:WS_ResetContactPersonPassword><k:objRequest xsi:type=\"k:ResetPasswordRequest\">"
         "<k:arrContactPersonId>31</k:arrContactPersonId><k:arrContactPersonId>32</k:arrContactPersonId>"
         "<k:bCorvexChangePassword>true</k:bCorvexChangePassword></k:objRequest>"
         "</k:WS_ResetContactPersonPassword>"},
        {"WS_HandleRestartAd",
         [] {
             CRestartAdCall call;
             // This id is text, while the two ids after it are numbers. IsPreprint is not set and
             // is expected as 0.
             call.AdInfoId = "501";
             call.userId = "7";
             call.NewStatusId = 3;
             call.ActionId = 1;
             int ret = 0;
             WsHandleRestartAd(kTestUrl, call, ret);
         },
         "<k:WS_HandleRestartAd><k:objRequest xsi:type=\"k:RestartAdRequest\"><k:userId>7</k:userId>"
         "<k:AdInfoId>501</k:AdInfoId><k:NewStatusId>3</k:NewStatusId><k:ActionId>1</k:ActionId>"
         "<k:IsPreprint>0</k:IsPreprint></k:objRequest></k:WS_HandleRestartAd>"},
        {"WS_ExecuteProcedureRequest",
         [] {
             CProcedureCall call;
             call.procedureName = "PDU_KV_CHANGESTATUS";
             call.noOfOutputParams = 1;
             // The values carry no names, so their position is all that identifies them. An empty
             // one must still be sent as an empty element, or those after it would move up; DBNull
             // travels as ordinary text.
             call.values = {"12", "DBNull", ""};
             CProcOutputList out;
             WsExecuteProcedureRequest(kTestUrl, call, out);
         },
         "<k:WS_ExecuteProcedureRequest><k:objRequest xsi:type=\"k:ExecuteProcedureReq\">"
         "<k:parameterValue>12</k:parameterValue><k:parameterValue>DBNull</k:parameterValue><k:parameterValue/>"
         "<k:procedureName>PDU_KV_CHANGESTATUS</k:procedureName><k:noOfOutputParams>1</k:noOfOutputParams>"
         "</k:objRequest></k:WS_ExecuteProcedureRequest>"},
        {"WS_GetAdBlobData",
         [] {
             CBlobDataCall call;
             call.adNumber = "A3";
             // The flags and ids left unset are sent as false and 0 beside this one. IsKVRequest
             // is expected as true although the caller never sets it.
             call.IsUpdate = true;
             call.NotesId = 2;
             call.Notes = "new";
             CBlobTexts texts;
             WsGetAdBlobData(kTestUrl, call, texts, "");
         },
         "<k:WS_GetAdBlobData><k:objRequest xsi:type=\"k:BlobDataRequest\"><k:adNumber>A3</k:adNumber>"
         "<k:IsDigital>false</k:IsDigital><k:IsInternet>false</k:IsInternet><k:InternalNotesId>0</k:InternalNotesId>"
         "<k:IsUpdate>true</k:IsUpdate><k:NotesId>2</k:NotesId><k:Notes>new</k:Notes>"
         "<k:IsKVRequest>true</k:IsKVRequest></k:objRequest></k:WS_GetAdBlobData>"},
        {"WS_ExecuteInternetSelect",
         [] { WsExecuteInternetSelect(kTestUrl, "", [](const Kestrovan__Internet_USCORETableRow&) {}); },
         "<k:WS_ExecuteInternetSelect><k:strQuery/></k:WS_ExecuteInternetSelect>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.op);
        // A response without a result is enough to let the wrapper finish, whatever code it then
        // returns.
        Answer(c.op, "");
        c.call();
        // Both sides pass through Declared and CanonicalXml, so differences of prefix do not count
        // while names, order and values do.
        EXPECT_EQ(LastRequestElement(), CanonicalXml(Declared(c.request)));
        // The operation is also named in the request's action, apart from the element in the body,
        // so the two are checked separately.
        EXPECT_EQ(ActionOperation(m_fake->Requests().back()), c.op);
    }
}

TEST_F(WrapperFixture, TextOperations)
{
    // A result, then no result, then a failure: outputs change only on success.
    int ret = 99;
    // A start value no reply contains, so a name that was not written can be told from one that
    // was.
    std::string user = "before";
    Answer("WS_UserLogon", "<k:WS_UserLogonResult><k:m_nRetCode>0</k:m_nRetCode><k:m_strUser>admin</k:m_strUser>"
                           "</k:WS_UserLogonResult>");
    EXPECT_EQ(WsUserLogon(kTestUrl, "admin", "admin", ret, user), 0);
    EXPECT_EQ(ret, 0);
    EXPECT_EQ(user, "admin");
    Answer("WS_UserLogon", "<k:WS_UserLogonResult><k:m_nRetCode>1</k:m_nRetCode></k:WS_UserLogonResult>");
    // A refused login is still a successful call: the wrapper returns 0 and the service's verdict
    // is in ret. Callers have to look at both.
    EXPECT_EQ(WsUserLogon(kTestUrl, "admin", "x", ret, user), 0);
    EXPECT_EQ(ret, 1);
    EXPECT_EQ(user, "");  // absent name: empty
    ret = 99;
    Answer("WS_UserLogon", "");
    EXPECT_EQ(WsUserLogon(kTestUrl, "admin", "x", ret, user), kWsNoResult);
    EXPECT_EQ(ret, 99);
    // After a fault ret is neither 0 nor the 99 it held before, so the wrapper has written a
    // failure value. A caller that looks at ret alone cannot take the fault for a login.
    Reply("WS_UserLogon", kFault);
    EXPECT_EQ(WsUserLogon(kTestUrl, "admin", "x", ret, user), kWsNoResult);
    EXPECT_NE(ret, 0);
    EXPECT_NE(ret, 99);

    // Starts as true so that the answer without a result can be seen to set it to false. This
    // operation counts such an answer as a plain no and returns 0, unlike the login, which returns
    // kWsNoResult.
    bool oracle = true;
    Answer("WS_IsOracleDSN", "");
    EXPECT_EQ(WsIsOracleDSN(kTestUrl, oracle), 0);
    EXPECT_FALSE(oracle);
    Answer("WS_IsOracleDSN", "<k:WS_IsOracleDSNResult>true</k:WS_IsOracleDSNResult>");
    EXPECT_EQ(WsIsOracleDSN(kTestUrl, oracle), 0);
    EXPECT_TRUE(oracle);
    // The HTTP status comes back unchanged as the wrapper's result, and oracle keeps the true of
    // the call before.
    Reply("WS_IsOracleDSN", HttpReply("", 404, "Not Found"));
    EXPECT_EQ(WsIsOracleDSN(kTestUrl, oracle), 404);
    EXPECT_TRUE(oracle);

    // For a select, an empty result and a missing one both return 0 and leave the text alone. A
    // caller must therefore clear its string first, or it may take an older answer for the new
    // one.
    std::string xml = "unchanged";
    Answer("WS_ExecuteSelect", "<k:WS_ExecuteSelectResult/>");
    EXPECT_EQ(WsExecuteSelect(kTestUrl, "SELECT 1", xml), 0);
    EXPECT_EQ(xml, "unchanged");
    Answer("WS_ExecuteSelect", "");
    EXPECT_EQ(WsExecuteSelect(kTestUrl, "SELECT 1", xml), 0);
    EXPECT_EQ(xml, "unchanged");
    // The SOAP body has no response element at all. That is an error with the toolkit's own code,
    // unlike the response without a result just before it.
    Reply("WS_ExecuteSelect", SoapReply(""));
    EXPECT_EQ(WsExecuteSelect(kTestUrl, "SELECT 1", xml), SOAP_NO_TAG);
    EXPECT_EQ(xml, "unchanged");
    // The document travels escaped inside m_strXML and arrives with its angle brackets restored.
    Answer("WS_GetPreview", "<k:WS_GetPreviewResult><k:m_strXML>&lt;Response/&gt;</k:m_strXML></k:WS_GetPreviewResult>");
    EXPECT_EQ(WsGetPreview(kTestUrl, "SELECT P", xml), 0);
    EXPECT_EQ(xml, "<Response/>");

    bool updated = false;
    Answer("WS_DoDatabaseWrite", "<k:WS_DoDatabaseWriteResult><k:m_bUpdate>true</k:m_bUpdate></k:WS_DoDatabaseWriteResult>");
    EXPECT_EQ(WsDoDatabaseWrite(kTestUrl, "UPDATE T SET A = 1", updated), 0);
    EXPECT_TRUE(updated);
    Answer("WS_DoDatabaseWrite", "");
    // The successful write above left this true, so it is put back before checking that a missing
    // result does not report an update.
    updated = false;
    EXPECT_EQ(WsDoDatabaseWrite(kTestUrl, "UPDATE T SET A = 1", updated), kWsNoResult);
    EXPECT_FALSE(updated);
}

// Text to the service and back: UTF-8 out, one byte per character up to 255
// in, a higher one whole; a value that is not UTF-8 still reads as the
// characters it holds.
TEST_F(WrapperFixture, TextRoadThroughTheService)
{
    std::string sent;
    // The responder holds sent by reference, so no call may go through it once the test body has
    // ended.
    Respond([&sent](const std::string& request) {
        sent = SplitHttp(request).body;
        return SoapReply("<k:WS_ExecuteSelectResponse><k:WS_ExecuteSelectResult><k:m_strXML>"
                         "Caf\xC3\xA9 \xE2\x82\xAC &#233;</k:m_strXML></k:WS_ExecuteSelectResult>"
                         "</k:WS_ExecuteSelectResponse>");
    });
    std::string xml;
    // EncodeSqlText hands over the accented letter as the two bytes C3 A9.
    ASSERT_EQ(WsExecuteSelect(kTestUrl, EncodeSqlText(wxString::FromUTF8("SELECT 'Caf\xC3\xA9'")), xml), 0);
    // Each byte is then sent as a character of its own: C3 becomes C3 83 and A9 becomes C2 A9,
    // which gives the four bytes looked for in the request.
    EXPECT_NE(CanonicalXml(sent).find("text \"SELECT 'Caf\xC3\x83\xC2\xA9'\""), std::string::npos) << sent;
    // U+00E9 fits one byte and comes back as E9, whether the reply held it raw or as a character
    // reference. U+20AC is above 255 and keeps its three UTF-8 bytes, so one string mixes both
    // forms.
    EXPECT_EQ(xml, "Caf\xE9 \xE2\x82\xAC \xE9");
    // The decoder has to cope with that mixture: a lone E9 is not valid UTF-8 and is read as the
    // character of that value, while E2 82 AC is read as one character.
    EXPECT_EQ(DecodeDbText(xml.c_str()), wxString::FromUTF8("Caf\xC3\xA9 \xE2\x82\xAC \xC3\xA9"));
}

TEST_F(WrapperFixture, MailResults)
{
    int history = 5;
    // The id is 2 to the power of 32 plus 1. It is read as a 64-bit number and then narrowed to an
    // int, which leaves 1.
    Answer("WS_SendMailForProofing",
           "<k:WS_SendMailForProofingResult><k:m_nHistoryId>4294967297</k:m_nHistoryId></k:WS_SendMailForProofingResult>");
    EXPECT_EQ(WsSendMailForProofing(kTestUrl, CProofMailCall(), history), 0);
    EXPECT_EQ(history, 1);  // the low 32 bits
    Answer("WS_SendMailForProofing", "");
    EXPECT_EQ(WsSendMailForProofing(kTestUrl, CProofMailCall(), history), kWsNoResult);
    Reply("WS_SendMailForProofing", kFault);
    // Restored to a value no reply contains, to show that a fault leaves the id alone.
    history = 5;
    EXPECT_NE(WsSendMailForProofing(kTestUrl, CProofMailCall(), history), 0);
    EXPECT_EQ(history, 5);

    // The transport's result apart: 0 only when the service answered, its
    // refusal (a negative id) included; the id untouched otherwise.
    struct Case
    {
        // Holds the result with the neutral tag k:Result, which the loop renames for each
        // operation. The word fault is a marker for kFault and is never sent as it stands.
        std::string reply;
        // What the form without an id argument returns: the history id itself, or kWsMailFailed
        // when no result came.
        int expected;
        // Whether the form with an id argument has to return 0 and write the id.
        bool answered;
    } cases[] = {
        {"<k:Result><k:m_nHistoryId>812</k:m_nHistoryId></k:Result>", 812, true},
        {"<k:Result><k:m_nHistoryId>-7</k:m_nHistoryId></k:Result>", -7, true},  // the service's own failure report
        {"", kWsMailFailed, false},
        {"fault", kWsMailFailed, false},
    };
    const char* ops[] = {"WS_SendMailToSalesRep", "WS_SendMailToCustomer", "WS_SendMailToOutsourcer"};
    for (const Case& c : cases)
        for (const char* op : ops)
        {
            SCOPED_TRACE(std::string(op) + " " + c.reply);
            // A copy, because the same case is renamed afresh for each of the three operations.
            std::string result = c.reply;
            size_t at = result.find("k:Result");
            while (at != std::string::npos)
            {
                // 8 is the length of k:Result. The new tag has WS_ after the prefix, so the next
                // search from the same position cannot match it again and goes on to the closing
                // tag.
                result.replace(at, 8, std::string("k:") + op + "Result");
                at = result.find("k:Result", at);
            }
            if (c.reply == "fault")
                Reply(op, kFault);
            else
                Answer(op, result);
            // This form has a single int for both the id and the failure. The operation is
            // compared as std::string, since comparing the char pointers would compare addresses
            // and not texts.
            int got = std::string(op) == "WS_SendMailToSalesRep" ? WsSendMailToSalesRep(kTestUrl, "<Mail/>")
                      : std::string(op) == "WS_SendMailToCustomer"
                          ? WsSendMailToCustomer(kTestUrl, CCustomerMailCall())
                          : WsSendMailToOutsourcer(kTestUrl, COutsourceMailCall());
            EXPECT_EQ(got, c.expected);
            // 99 occurs in no reply, so finding it afterwards proves that the id was not written.
            int historyId = 99;
            // Asks the same stored reply a second time through the form that keeps the status and
            // the id apart.
            const int transport = std::string(op) == "WS_SendMailToSalesRep"
                                      ? WsSendMailToSalesRep(kTestUrl, "<Mail/>", historyId)
                                  : std::string(op) == "WS_SendMailToCustomer"
                                      ? WsSendMailToCustomer(kTestUrl, CCustomerMailCall(), historyId)
                                      : WsSendMailToOutsourcer(kTestUrl, COutsourceMailCall(), historyId);
            EXPECT_EQ(transport == 0, c.answered);
            EXPECT_EQ(historyId, c.answered ? c.expected : 99);
        }
}

TEST_F(WrapperFixture, TypedResultsAndErrorReports)
{
    CCompPreflightResult preflight;
    preflight.errorDescription = "kept";
    CWsErrorReport report;
    Answer("WS_DoCompPreflight", "<k:WS_DoCompPreflightResult><k:errorCode>2</k:errorCode><k:isError>1</k:isError>"
                                 "<k:isUpdated>true</k:isUpdated><k:historyId>40</k:historyId>"
                                 "</k:WS_DoCompPreflightResult>");
    // The answer reports an error of its own, yet the call returns 0: the status covers the
    // exchange, and the service's verdict is found in the result and the report.
    EXPECT_EQ(WsDoCompPreflight(kTestUrl, CCompPreflightCall(), preflight, &report), 0);
    // The wire says true and the result keeps it as the number 1.
    EXPECT_EQ(preflight.isUpdated, 1);
    EXPECT_EQ(preflight.errorCode, 2);
    EXPECT_EQ(preflight.historyId, 40);
    EXPECT_EQ(preflight.errorDescription, "kept");  // assigned only when the answer has one
    EXPECT_EQ(report.isError, 1);

    CRevertStatusResult revert;
    Answer("WS_RevertStatus", "<k:WS_RevertStatusResult>" + Report("0", "reverted", "0") +
                                  "<k:historyId>4294967299</k:historyId><k:statusId>-1</k:statusId>"
                                  "</k:WS_RevertStatusResult>");
    // Called without a report, which is optional. The id 4294967299 is 2 to the power of 32 plus 3
    // and is kept as 3, while the negative status passes through unchanged.
    EXPECT_EQ(WsRevertStatus(kTestUrl, CRevertStatusCall(), revert), 0);
    EXPECT_EQ(revert.historyId, 3);
    EXPECT_EQ(revert.statusId, -1);
    EXPECT_EQ(revert.errorDescription, "reverted");

    int outcome = 9;
    // Two values come back for one output; 1 is expected, not the 0 that follows it.
    Answer("WS_ResetContactPersonPassword", "<k:WS_ResetContactPersonPasswordResult><k:retVal>1</k:retVal>"
                                            "<k:retVal>0</k:retVal></k:WS_ResetContactPersonPasswordResult>");
    EXPECT_EQ(WsResetContactPersonPassword(kTestUrl, CResetPasswordCall(), outcome), 0);
    EXPECT_EQ(outcome, 1);
    // A result that is present but has no value counts as an answer: the call returns 0 and
    // outcome is overwritten with 0. A missing result element, tried further down, gives
    // kWsNoResult instead.
    Answer("WS_ResetContactPersonPassword", "<k:WS_ResetContactPersonPasswordResult/>");
    EXPECT_EQ(WsResetContactPersonPassword(kTestUrl, CResetPasswordCall(), outcome), 0);
    EXPECT_EQ(outcome, 0);

    int ret = 0;
    // The value is twice 2 to the power of 32 plus 2, so the low 32 bits leave 2.
    Answer("WS_HandleRestartAd",
           "<k:WS_HandleRestartAdResult><k:retVal>8589934594</k:retVal></k:WS_HandleRestartAdResult>");
    EXPECT_EQ(WsHandleRestartAd(kTestUrl, CRestartAdCall(), ret), 0);
    EXPECT_EQ(ret, 2);

    // A result element that did not come is no success, whatever the wrapper.
    const char* typedOps[] = {"WS_DoCompPreflight", "WS_RevertStatus", "WS_ResetContactPersonPassword",
                              "WS_HandleRestartAd", "WS_ExecuteProcedureRequest", "WS_GetAdBlobData"};
    for (const char* op : typedOps)
        Answer(op, "");
    CProcOutputList outputs;
    CBlobTexts texts;
    EXPECT_EQ(WsDoCompPreflight(kTestUrl, CCompPreflightCall(), preflight), kWsNoResult);
    EXPECT_EQ(WsRevertStatus(kTestUrl, CRevertStatusCall(), revert), kWsNoResult);
    EXPECT_EQ(WsResetContactPersonPassword(kTestUrl, CResetPasswordCall(), outcome), kWsNoResult);
    EXPECT_EQ(WsHandleRestartAd(kTestUrl, CRestartAdCall(), ret), kWsNoResult);
    EXPECT_EQ(WsExecuteProcedureRequest(kTestUrl, CProcedureCall(), outputs), kWsNoResult);
    EXPECT_EQ(WsGetAdBlobData(kTestUrl, CBlobDataCall(), texts, "1"), kWsNoResult);
}

// The toolkit reads a typed number whole: one that only begins with a number,
// or is past its type's range, fails the call and leaves the outputs alone.
// Blanks around it are the schema's own (a number's text is collapsed).
TEST_F(WrapperFixture, TypedNumbersAreReadWholeOrTheCallFails)
{
    const struct
    {
        const char* text;
        bool asInt;   // read by an int column (the preflight's error code)
        bool asLong;  // read by a 64-bit one (a mail's history id, kept as its low 32 bits)
        // The number expected when a read succeeds. 2147483648 is one past the int range and fails
        // there, but it fits 64 bits, and its low 32 bits read as INT32_MIN. The value of twenty
        // nines fits neither type.
        int32_t value;
    } cases[] = {{"12", true, true, 12},        {" 12 ", true, true, 12},  {"-7", true, true, -7},
                 {"+8", true, true, 8},         {"12x", false, false, 0},  {"1e6", false, false, 0},
                 {"12 34", false, false, 0},    {"4.9", false, false, 0},  {"0x10", false, false, 0},
                 {"", false, false, 0},         {"x", false, false, 0},    {"2147483648", false, true, INT32_MIN},
                 {"99999999999999999999", false, false, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        CCompPreflightResult preflight;
        // 99 is not among the cases, so it survives only if the failed call wrote nothing.
        preflight.errorCode = 99;
        Answer("WS_DoCompPreflight", std::string("<k:WS_DoCompPreflightResult><k:errorCode>") + c.text +
                                         "</k:errorCode></k:WS_DoCompPreflightResult>");
        // Compares two booleans: whether the call succeeded and whether this text should be
        // readable as an int.
        EXPECT_EQ(WsDoCompPreflight(kTestUrl, CCompPreflightCall(), preflight) == 0, c.asInt);
        EXPECT_EQ(preflight.errorCode, c.asInt ? c.value : 99);

        int history = 99;
        // Sends the same text to the 64-bit column, where the one case that differs is the number
        // just past the int range.
        Answer("WS_SendMailForProofing", std::string("<k:WS_SendMailForProofingResult><k:m_nHistoryId>") +
                                             c.text + "</k:m_nHistoryId></k:WS_SendMailForProofingResult>");
        EXPECT_EQ(WsSendMailForProofing(kTestUrl, CProofMailCall(), history) == 0, c.asLong);
        EXPECT_EQ(history, c.asLong ? c.value : 99);
    }
}

TEST_F(WrapperFixture, ProcedureOutputs)
{
    struct Case
    {
        const char* result;
        // The caller's whole list after the call. In the first case the old entry is gone, and a
        // parameter without a name or a value still takes its place with empty text, so later
        // outputs keep their positions.
        std::vector<std::pair<std::string, std::string>> expected;
        int isError;
    } cases[] = {
        {"<k:parameters><k:parameterName>p_Id</k:parameterName><k:parameterValue>41</k:parameterValue></k:parameters>"
         "<k:parameters><k:parameterValue>x</k:parameterValue></k:parameters><k:parameters/>",
         {{"p_Id", "41"}, {"", "x"}, {"", ""}},
         0},
        // A failure the service reports keeps the caller's list as it was.
        {"<k:errorCode>20001</k:errorCode><k:errorDescription>ORA-20001</k:errorDescription><k:isError>1</k:isError>"
         "<k:parameters><k:parameterName>p</k:parameterName></k:parameters>",
         {{"mine", "kept"}},
         1},
        {"", {{"mine", "kept"}}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.result);
        Answer("WS_ExecuteProcedureRequest",
               std::string("<k:WS_ExecuteProcedureRequestResult>") + c.result + "</k:WS_ExecuteProcedureRequestResult>");
        CProcOutputList outputs;
        // An entry from before the call shows whether the list was replaced or left alone. It is
        // also left alone when the service reports success but sends no parameters.
        outputs.items = {{"mine", "kept"}};
        CWsErrorReport report;
        // Expected to be 0 for the reported failure too, so a caller learns of a failed procedure
        // only from the report.
        ASSERT_EQ(WsExecuteProcedureRequest(kTestUrl, CProcedureCall(), outputs, &report), 0);
        // Copied into pairs because these can be compared as a whole list and are printed by the
        // test library on a mismatch.
        std::vector<std::pair<std::string, std::string>> got;
        for (const CProcOutputPair& p : outputs.items)
            got.emplace_back(p.parameterName, p.parameterValue);
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(report.isError, c.isError);
    }
}

TEST_F(WrapperFixture, BlobTexts)
{
    CBlobTexts texts;
    // This element is not in the answer, so its old text has to survive, whereas the empty
    // adProdComment element is read as an empty text.
    texts.adOrderNotes = "kept";
    Answer("WS_GetAdBlobData", "<k:WS_GetAdBlobDataResult><k:adOrderMsg>Caf\xC3\xA9</k:adOrderMsg>"
                               "<k:adProdComment/><k:adManusText>&#8364;</k:adManusText></k:WS_GetAdBlobDataResult>");
    ASSERT_EQ(WsGetAdBlobData(kTestUrl, CBlobDataCall(), texts, "7"), 0);
    // Long texts stay UTF-8, so the accented letter keeps its two bytes C3 A9. A select's text
    // would hold it as the single byte E9.
    EXPECT_EQ(texts.adOrderMsg, "Caf\xC3\xA9");
    EXPECT_EQ(texts.adProdComment, "");
    // The reference 8364 is U+20AC, written as three bytes in UTF-8.
    EXPECT_EQ(texts.adManusText, "\xE2\x82\xAC");
    EXPECT_EQ(texts.adOrderNotes, "kept");
}

namespace
{
// A null text reads as an empty one, so a comparison through Str cannot tell an absent column from
// an empty column; SearchEdges checks the pointers for that. The overloads let KV_FIELD handle any
// column by the type of its field.
std::string Str(const char* s)
{
    return s ? std::string(s) : std::string();
}
std::string Str(int v)
{
    return std::to_string(v);
}
std::string Str(LONG64 v)
{
    return std::to_string(v);
}
/// The C library's numbers in the C locale's form while it lives: the
/// expected texts are the wire's, whatever language the test runs in.
class CNumberForm
{
public:
    // The new locale is created first and then made current, which relies on m_c being declared
    // before m_old. uselocale changes the calling thread only, so other threads keep their number
    // format.
    CNumberForm() : m_c(newlocale(LC_ALL_MASK, "C", nullptr)), m_old(uselocale(m_c)) {}
    ~CNumberForm()
    {
        // The old locale has to be current again before the new one is freed, because freeing a
        // locale still in use is undefined.
        uselocale(m_old);
        freelocale(m_c);
    }
    // A copy would restore the old locale and free m_c a second time.
    CNumberForm(const CNumberForm&) = delete;
    CNumberForm& operator=(const CNumberForm&) = delete;

private:
    locale_t m_c;
    locale_t m_old;
};

std::string Str(float v)
{
    // Without it the decimal separator would follow the process locale, and a comma would not
    // match the wire's point.
    const CNumberForm c;
    char buf[32];
    // Prints up to six significant digits without trailing zeros, so 2.5 gives "2.5" however many
    // zeros the wire had.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// What a column of the test rows must read as in the record handed over.
std::string Expected(const SearchColumn& c, int index, int row)
{
    // ColumnText derives the text from the column's index and the row number, so both must be
    // those with which the row was built.
    std::string wire = ColumnText(c, index, row);
    if (c.kind == 'f')
    {
        // A float column is read into a float and printed again, so that it takes the same road as
        // the record's field: "2.50" and 2.5 both end as "2.5". The guard is needed for stof,
        // which also follows the locale's decimal separator.
        const CNumberForm form;
        return Str(std::stof(wire));
    }
    return wire;
}

// A column's name together with a function that reads this column from a row as text.
template <class Row>
using Field = std::pair<const char*, std::function<std::string(const Row&)>>;
// The name comes from the spelling of the member itself, so it can only match a column of exactly
// the same name. The overload of Str follows from the member's type.
#define KV_FIELD(Row, f) Field<Row>(#f, [](const Row& r) { return Str(r.f); })

// Compares one row with the text its columns were built from, matching by name, so the fields may
// be listed in any order. A fatal check in it ends only this helper; the calling test goes on.
template <class Row>
void CheckRow(const Row& row, const std::vector<Field<Row>>& fields, const std::vector<SearchColumn>& columns,
              int rowIndex)
{
    // With equal counts, a column added to the test rows but not to the field list is noticed,
    // although the loop walks only over the fields.
    ASSERT_EQ(fields.size(), columns.size());
    for (const Field<Row>& f : fields)
    {
        size_t i = 0;
        while (i < columns.size() && columns[i].name != f.first)
            ++i;
        // Must come before the comparison, which would otherwise read past the end of columns when
        // the name is unknown.
        ASSERT_LT(i, columns.size()) << f.first;
        EXPECT_EQ(f.second(row), Expected(columns[i], static_cast<int>(i), rowIndex)) << f.first;
    }
}
}  // namespace

TEST_F(WrapperFixture, SearchRowsHandOverEveryColumn)
{
// F is defined anew for each row type and removed after its list, so every entry needs only the
// member's name.
#define F(f) KV_FIELD(Kestrovan__Digital_USCORETableRow, f)
    const std::vector<Field<Kestrovan__Digital_USCORETableRow>> digital = {
        F(ADNUMBER), F(PRODCOMMENTS), F(PRODSTATUSID), F(ASSIGNEDTO), F(PRODUCTID), F(RUNDATEFIRST),
        F(RUNDATELAST), F(STANDBYSTARTDATE), F(STANDBYENDDATE), F(STANDBYPRODDEADLINE), F(ADID), F(ADORDERID),
        F(VERSION), F(PRODDEADLINE), F(NUMCOLUMNS), F(PRODUCEDADDEPTH), F(COLORTYPEID), F(ACCOUNTNUMBER),
        F(NAME), F(ACCOUNTID), F(EDITIONID), F(ZONEID), F(ADORDERNUMBER), F(ORDERSTATUSID), F(PRODADWIDTH),
        F(FILECREATORID), F(PICKUPNUMBER), F(JOINTADNUMBER), F(PLACEMENTID), F(PRODMETHODID), F(SELLERID),
        F(USERID), F(JOINTADCOUNT), F(ASSIGNEDPRODUCTIONGROUP), F(AdWidth), F(AdDepth), F(ISPUBLISHABLE),
        F(QUOTEFLAG), F(DATEDIFFERENCE), F(COMPLEXITYID), F(ADTYPEID), F(HASHADCHANGES), F(PROOFDEADLINE),
        F(POSITIONID), F(DOUBLETRUCKFLAG), F(REPId), F(TIMESTAMPSTATUS), F(ISMANUSCRIPT), F(SORTTEXT),
        F(BLEEDFLAG), F(EXTERNALADNUMBER), F(ACCOUNTXREFNUMBER), F(HISTORYID), F(DELIVERYDATE), F(CUSTOMERNAME),
        F(REBILLSOURCEORDERID), F(CREATEDATE), F(PRIORITY), F(ISSTANDBY), F(RANK)};
#undef F
#define F(f) KV_FIELD(Kestrovan__PrePrint_USCORETableRow, f)
    const std::vector<Field<Kestrovan__PrePrint_USCORETableRow>> preprint = {
        F(PREPRINTNUMBER), F(DATEEXPECTED), F(PRINTERNOTES), F(PREPRINTTYPEID), F(SELLERID), F(ASSIGNEDTO),
        F(PRODUCTID), F(STARTDATE), F(ENDDATE), F(PREPRINTCOLORID), F(ACCOUNTNUMBER), F(NAME), F(EDITIONID),
        F(ZONEID), F(ADORDERNUMBER), F(ISPUBLISHABLE), F(QUOTEFLAG), F(ORDERSTATUSID), F(USERID),
        F(COMPLEXITYID), F(ASSIGNEDPRODUCTIONGROUP), F(PREPRINTID), F(DATEDIFFERENCE), F(SIDES),
        F(PRODSTATUSID), F(ADORDERID), F(HASHADCHANGES), F(ACCOUNTID), F(PAGECOUNT), F(REPId),
        F(TIMESTAMPSTATUS), F(ISMANUSCRIPT), F(FILECREATORID), F(NOTES), F(ACCOUNTXREFNUMBER), F(HISTORYID),
        F(CUSTOMERNAME), F(REBILLSOURCEORDERID), F(CREATEDATE), F(PRIORITY), F(OVERRIDEWIDTH),
        F(OVERRIDEDEPTH), F(BLEEDFLAG), F(PICKUPNUMBER), F(PRODMETHODID), F(RANK)};
#undef F
#define F(f) KV_FIELD(Kestrovan__Internet_USCORETableRow, f)
    const std::vector<Field<Kestrovan__Internet_USCORETableRow>> internet = {
        F(CAMPAIGNTYPEID), F(CAMPAIGNCATID), F(VIEWTYPE), F(QUANTITYREQUESTED), F(STARTDATE), F(ENDDATE),
        F(CAMPAIGNNUMBER), F(NOTES), F(INTERNALNOTESID), F(CAMPAIGNUNITID), F(CREATIVELOCATION), F(CLICKTHRU),
        F(EXTRAHTML), F(ALTTEXT), F(SITEID), F(SECTIONID), F(PAGEID), F(ADORDERNUMBER), F(ORDERSTATUSID),
        F(SELLERID), F(ISPUBLISHABLE), F(QUOTEFLAG), F(REPId), F(ACCOUNTNUMBER), F(CUSTOMERNAME), F(ACCOUNTID),
        F(ASSIGNEDPRODUCTIONGROUPID), F(STATUSID), F(ASSIGNEDTO), F(ACCOUNTXREFNUMBER), F(INTERNETUNITID),
        F(CAMPAIGNID), F(CREATEDATE), F(PRIORITY), F(RANK), F(INTERNETINFOID), F(FILECREATORID),
        F(PRODMETHODID), F(COMPLEXITYID), F(CONTENTTYPEID), F(LOCKEDBYUSERID)};
#undef F

    // Wraps a clean report and two rows, numbered 1 and 2, into the operation's result.
    auto answer = [this](const char* op, const char* rowTag, const std::vector<SearchColumn>& columns) {
        Answer(op, std::string("<k:") + op + "Result>" + Report("0", "", "0") + RowXml(rowTag, columns, 1) +
                       RowXml(rowTag, columns, 2, true) + std::string("</k:") + op + "Result>");
    };
    CWsErrorReport report;
    // A value the service does not send, so the 0 checked later must have come from the answer.
    report.isError = 7;

    answer("WS_ExecuteDigitalSelect", "Digital_Table", DigitalColumns());
    int seen = 0;
    ASSERT_EQ(WsExecuteDigitalSelect(
                  kTestUrl, "SELECT D",
                  [&](const Kestrovan__Digital_USCORETableRow& r) { CheckRow(r, digital, DigitalColumns(), ++seen); },
                  &report),
              0);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(report.isError, 0);

    answer("WS_ExecutePrePrintSelect", "PrePrint_Table", PrePrintColumns());
    seen = 0;
    ASSERT_EQ(WsExecutePrePrintSelect(kTestUrl, "SELECT P",
                                      [&](const Kestrovan__PrePrint_USCORETableRow& r)
                                      { CheckRow(r, preprint, PrePrintColumns(), ++seen); }),
              0);
    EXPECT_EQ(seen, 2);

    answer("WS_ExecuteInternetSelect", "Internet_Table", InternetColumns());
    seen = 0;
    ASSERT_EQ(WsExecuteInternetSelect(kTestUrl, "SELECT I",
                                      [&](const Kestrovan__Internet_USCORETableRow& r)
                                      { CheckRow(r, internet, InternetColumns(), ++seen); }),
              0);
    EXPECT_EQ(seen, 2);
}

// A list's answer read on the window's thread held the window for seconds:
// it is read on a worker while the window's thread waits as for a call of
// its own, asked between slices; a thread without such a wait (a worker's)
// reads it itself.
TEST_F(WrapperFixture, ASelectOfTheWindowsThreadIsReadOnAWorkerWhileTheWindowWaits)
{
    Answer("WS_ExecuteDigitalSelect", "<k:WS_ExecuteDigitalSelectResult>" + Report("0", "", "0") +
                                          "<k:Digital_Table><k:RANK>1</k:RANK></k:Digital_Table>"
                                          "<k:Digital_Table><k:RANK>2</k:RANK></k:Digital_Table>"
                                          "</k:WS_ExecuteDigitalSelectResult>");
    // Notes the thread on which each row was handed over; it is examined only after the select has
    // returned.
    std::vector<std::thread::id> readers;
    const auto slowly = [&](const Kestrovan__Digital_USCORETableRow&) {
        readers.push_back(std::this_thread::get_id());
        // Two rows at 150 ms each make the handover last about 300 ms, long enough for the waiting
        // thread to be asked at least twice.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    };
    CancellingWait wait(std::chrono::hours(1));
    {
        // The wait applies to this thread only while this object lives. The block ends before the
        // second select, which therefore runs without a wait.
        const ScopedCallWait watched(&wait);
        ASSERT_EQ(WsExecuteDigitalSelect(kTestUrl, "S", slowly), 0);
    }
    ASSERT_EQ(readers.size(), 2u);
    EXPECT_NE(readers[0], std::this_thread::get_id());
    EXPECT_GE(wait.asked, 2);
    EXPECT_EQ(wait.over, 1);

    // The same select without a wait has to hand over both rows on the calling thread.
    readers.clear();
    ASSERT_EQ(WsExecuteDigitalSelect(kTestUrl, "S", slowly), 0);
    ASSERT_EQ(readers.size(), 2u);
    EXPECT_EQ(readers[0], std::this_thread::get_id());
}

TEST_F(WrapperFixture, SearchEdges)
{
    struct Seen
    {
        std::string number;
        // Covers two ways for a text to be absent: ADNUMBER comes marked as nil and CUSTOMERNAME
        // does not come at all. Both must be null pointers, which Str alone would not show.
        bool numberAbsent;
        int rank;
    };
    std::vector<Seen> rows;
    const auto keep = [&](const Kestrovan__Digital_USCORETableRow& r) {
        // Takes copies out of the row, so the checks after the call do not depend on how long the
        // row's own texts live.
        rows.push_back({Str(r.ADNUMBER), r.ADNUMBER == nullptr && r.CUSTOMERNAME == nullptr, r.RANK});
    };
    CWsErrorReport report;
    // The service's failure flag with no rows: nothing handed over, the flag handed on.
    Answer("WS_ExecuteDigitalSelect",
           "<k:WS_ExecuteDigitalSelectResult>" + Report("1", "timeout", "1") + "</k:WS_ExecuteDigitalSelectResult>");
    EXPECT_EQ(WsExecuteDigitalSelect(kTestUrl, "S", keep, &report), 0);
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(report.isError, 1);
    EXPECT_EQ(report.errorDescription, "timeout");

    // A response without a result counts as an empty list for a search: status 0 and no rows,
    // where the typed operations return kWsNoResult.
    Answer("WS_ExecuteDigitalSelect", "");
    EXPECT_EQ(WsExecuteDigitalSelect(kTestUrl, "S", keep), 0);
    EXPECT_TRUE(rows.empty());

    // Absent texts are null; a row element without content is a row of defaults.
    Answer("WS_ExecuteDigitalSelect", "<k:WS_ExecuteDigitalSelectResult><k:Digital_Table>"
                                      "<k:ADNUMBER xsi:nil=\"true\"/><k:RANK>3</k:RANK></k:Digital_Table>"
                                      "<k:Digital_Table/></k:WS_ExecuteDigitalSelectResult>");
    ASSERT_EQ(WsExecuteDigitalSelect(kTestUrl, "S", keep), 0);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0].numberAbsent);
    EXPECT_EQ(rows[0].rank, 3);
    // The empty row element still produces a row, and its number reads as 0.
    EXPECT_EQ(rows[1].rank, 0);

    Reply("WS_ExecuteDigitalSelect", kFault);
    EXPECT_NE(WsExecuteDigitalSelect(kTestUrl, "S", keep), 0);
    // Still the two rows of the call before, so the fault handed over none.
    EXPECT_EQ(rows.size(), 2u);
}

namespace
{
/// One more than the toolkit's default cap on repeated elements.
constexpr int kPastTheOldCap = 100001;

std::string ManyElements(const std::string& tag, const std::string& child)
{
    std::string xml;
    // Each entry holds both names twice, 18 characters of markup and at most 6 digits, as the last
    // number is 100000. For Digital_Table and RANK this gives 2 * 17 + 24 = 58 bytes per entry,
    // and the text grows without being moved.
    xml.reserve(static_cast<size_t>(kPastTheOldCap) * (2 * (tag.size() + child.size()) + 24));
    for (int i = 0; i < kPastTheOldCap; ++i)
        xml += "<k:" + tag + "><k:" + child + ">" + std::to_string(i) + "</k:" + child + "></k:" + tag + ">";
    return xml;
}

/// Rows the wrapper handed over, and whether they came in the answer's order.
template <class Row>
std::pair<int, bool> RowsHandedOver(int (*wrapper)(const char*, const std::string&, const WsRowSink<Row>&,
                                                   CWsErrorReport*),
                                    int& status)
{
    int seen = 0;
    bool inOrder = true;
    // The rows carry 0, 1, 2 and so on as their rank, so each is compared with the count so far.
    // After a first mismatch the && skips the increment, and the count falls short as well. The
    // null report is spelled out because default arguments do not apply through a function
    // pointer.
    status = wrapper(kTestUrl, "S", [&](const Row& r) { inOrder = inOrder && r.RANK == seen++; }, nullptr);
    return {seen, inOrder};
}
}  // namespace

// An answer listing more than the toolkit's default count of repeated
// elements (100,000) is read whole, never refused as a whole: a year of
// daily runs of a few hundred ads is more rows than that.
TEST_F(WrapperFixture, ListsLongerThanTheToolkitsDefaultCountArriveWhole)
{
    struct Search
    {
        const char* op;
        const char* rowTag;
        // Hides the row type, which differs from search to search, so that all three fit into one
        // table.
        std::function<std::pair<int, bool>(int&)> run;
    } searches[] = {
        {"WS_ExecuteDigitalSelect", "Digital_Table",
         [](int& status) { return RowsHandedOver(WsExecuteDigitalSelect, status); }},
        {"WS_ExecutePrePrintSelect", "PrePrint_Table",
         [](int& status) { return RowsHandedOver(WsExecutePrePrintSelect, status); }},
        {"WS_ExecuteInternetSelect", "Internet_Table",
         [](int& status) { return RowsHandedOver(WsExecuteInternetSelect, status); }},
    };
    for (const Search& s : searches)
    {
        SCOPED_TRACE(s.op);
        Answer(s.op, std::string("<k:") + s.op + "Result>" + ManyElements(s.rowTag, "RANK") + "</k:" + s.op +
                         "Result>");
        // Starts as a failure, so a status that was never written cannot pass for success.
        int status = -1;
        const auto [rows, inOrder] = s.run(status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(rows, kPastTheOldCap);
        EXPECT_TRUE(inOrder);
        Answer(s.op, "");  // the answer's text goes before the next one is built
    }

    // Not only the searches: a procedure's outputs are a list too.
    Answer("WS_ExecuteProcedureRequest", "<k:WS_ExecuteProcedureRequestResult>" +
                                             ManyElements("parameters", "parameterValue") +
                                             "</k:WS_ExecuteProcedureRequestResult>");
    CProcOutputList outputs;
    ASSERT_EQ(WsExecuteProcedureRequest(kTestUrl, CProcedureCall(), outputs), 0);
    ASSERT_EQ(outputs.items.size(), static_cast<size_t>(kPastTheOldCap));
    // The last value is "100000", which shows that the end of the list arrived and not just the
    // right number of entries.
    EXPECT_EQ(outputs.items.back().parameterValue, std::to_string(kPastTheOldCap - 1));
}

// Eight threads select at once; every answer reaches the thread that asked.
TEST_F(WrapperFixture, WrappersAreReentrant)
{
    // Several calls can be under way together, so this responder works on local data only and
    // makes its answer from the statement it was sent.
    Respond([](const std::string& request) {
        std::string body = SplitHttp(request).body;
        // 20 is the length of the opening strQuery tag, so the statement starts right behind it.
        size_t start = body.find("<Kestrovan:strQuery>") + 20;
        std::string sql = body.substr(start, body.find("</Kestrovan:strQuery>") - start);
        return SoapReply("<k:WS_ExecuteSelectResponse><k:WS_ExecuteSelectResult><k:m_strXML>answer to " + sql +
                         "</k:m_strXML></k:WS_ExecuteSelectResult></k:WS_ExecuteSelectResponse>");
    });
    // Failures are counted and checked once at the end, after all threads have been joined.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < 50; ++i)
            {
                // Unique for each call, for example "SELECT 3-17", so an answer that reached
                // another thread or another round cannot match.
                std::string sql = "SELECT " + std::to_string(t) + "-" + std::to_string(i);
                std::string xml;
                if (WsExecuteSelect(kTestUrl, sql, xml) != 0 || xml != "answer to " + sql)
                    ++wrong;
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    // 8 threads with 50 calls each, every call on a connection of its own.
    EXPECT_EQ(m_fake->Connections(), 400);
}

namespace
{
// A backend that takes the calls in place of the transport. It overrides six operations; the five
// simple ones fail with 1, and the rest fall back to what IWsBackend itself provides.
class CountingBackend : public IWsBackend
{
public:
    int UserLogon(const char*, const std::string&, const std::string&, int&, std::string&) override { return 1; }
    int IsOracleDSN(const char*, bool&) override { return 1; }
    int ExecuteSelect(const char*, const std::string&, std::string&) override { return 1; }
    int DoDatabaseWrite(const char*, const std::string&, bool&) override { return 1; }
    int GetPreview(const char*, const std::string&, std::string&) override { return 1; }
    int ExecuteProcedureRequest(const char*, const CProcedureCall& call, CProcOutputList& out,
                                CWsErrorReport*) override
    {
        // Hands the procedure's name back as an output value, which proves that the caller's own
        // request reached the backend.
        out.items.push_back({"name", call.procedureName});
        return 0;
    }
};
}  // namespace

TEST_F(WrapperFixture, BackendSeamTakesEveryOperation)
{
    // The replacement holds for the whole process, so the former backend is kept and put back at
    // the end.
    auto previous = IWsBackend::Replace(std::make_shared<CountingBackend>());
    CProcedureCall call;
    call.procedureName = "PI_X";
    CProcOutputList out;
    EXPECT_EQ(WsExecuteProcedureRequest(kTestUrl, call, out), 0);
    ASSERT_EQ(out.items.size(), 1u);
    EXPECT_EQ(out.items[0].parameterValue, "PI_X");
    // An operation the backend leaves out fails as an unreachable service would.
    EXPECT_EQ(WsExecuteInternetSelect(kTestUrl, "S", [](const Kestrovan__Internet_USCORETableRow&) {}),
              SOAP_TCP_ERROR);
    // The mail form without an id argument has no room for a transport code and gives its general
    // failure value instead.
    EXPECT_EQ(WsSendMailToCustomer(kTestUrl, CCustomerMailCall()), kWsMailFailed);
    IWsBackend::Replace(previous);
    // No call touched the transport, neither those the backend answers nor those it leaves out.
    EXPECT_EQ(m_fake->Connections(), 0);
}

namespace
{
// Fails its writes as a call that never left; its other operations fail
// as calls whose answer was lost.
class UnsentWriteBackend : public CountingBackend
{
public:
    int DoDatabaseWrite(const char*, const std::string&, bool&) override
    {
        // Must be noted before returning, because the code alone does not tell a call that never
        // left from one whose answer was lost.
        WsNoteRequestNotSent();
        return SOAP_TCP_ERROR;
    }
};
}  // namespace

// Each case follows one that read the other way, so a record the call did
// not set would show.
TEST_F(WrapperFixture, ACallThroughTheBackendOrAFakeTransportTellsWhetherItLeft)
{
    auto previous = IWsBackend::Replace(std::make_shared<UnsentWriteBackend>());
    std::string xml;
    bool updated = false;
    // The inherited select fails without a note. The request then counts as having left, so the
    // caller has to allow for the service having acted on it.
    EXPECT_NE(WsExecuteSelect(kTestUrl, "S", xml), 0);
    EXPECT_TRUE(WsLastRequestLeft()) << "a backend's failed call";
    EXPECT_NE(WsDoDatabaseWrite(kTestUrl, "UPDATE", updated), 0);
    EXPECT_FALSE(WsLastRequestLeft()) << "a backend's call it says never left";
    // Follows a call noted as not sent, to show that the note does not carry over to the next one.
    EXPECT_NE(WsExecuteSelect(kTestUrl, "S", xml), 0);
    EXPECT_TRUE(WsLastRequestLeft()) << "the next backend call";
    IWsBackend::Replace(previous);

    // A statement its caller refuses to send reads as not sent.
    WsNoteRequestNotSent();
    EXPECT_FALSE(WsLastRequestLeft());
    // The fake transport takes the request as the network would.
    EXPECT_NE(WsExecuteSelect(kTestUrl, "S", xml), 0);
    // Only this last select opened a connection; the three calls before it ended in the backend.
    EXPECT_EQ(m_fake->Connections(), 1);
    EXPECT_TRUE(WsLastRequestLeft()) << "a fake transport's call";
}
