// Replies that are not the answer asked for: a clear error code, never a crash.
#include "tests/unit/webservice/WsTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace
{
// The inner document is escaped, so the XML reader delivers it as the plain text of m_strXML. The
// k prefix is not bound in this text, which therefore has to sit inside an envelope that binds it.
const std::string kSelectAnswer =
    "<k:WS_ExecuteSelectResponse><k:WS_ExecuteSelectResult><k:m_strXML>&lt;Response/&gt;</k:m_strXML>"
    "</k:WS_ExecuteSelectResult></k:WS_ExecuteSelectResponse>";

// Returns only the status of CallWsStub; the answer itself is dropped with resp. CallDigital and
// CallProcedure share this signature, so the fuzz test can hold all three in one table of function
// pointers.
int CallSelect(CannedCall& call)
{
    _Kestrovan__WS_USCOREExecuteSelect req;
    req.strQuery = const_cast<char*>("SELECT 1");
    WsResponse<_Kestrovan__WS_USCOREExecuteSelectResponse> resp;
    return CallWsStub(call.Soap(), soap_call___Kestrovan__WS_USCOREExecuteSelect, kTestUrl, &req, resp);
}

int CallDigital(CannedCall& call)
{
    _Kestrovan__WS_USCOREExecuteDigitalSelect req;
    req.strQuery = const_cast<char*>("SELECT 2");
    WsResponse<_Kestrovan__WS_USCOREExecuteDigitalSelectResponse> resp;
    return CallWsStub(call.Soap(), soap_call___Kestrovan__WS_USCOREExecuteDigitalSelect, kTestUrl, &req, resp);
}

int CallProcedure(CannedCall& call)
{
    _Kestrovan__WS_USCOREExecuteProcedureRequest req;
    WsResponse<_Kestrovan__WS_USCOREExecuteProcedureRequestResponse> resp;
    return CallWsStub(call.Soap(), soap_call___Kestrovan__WS_USCOREExecuteProcedureRequest, kTestUrl, &req, resp);
}

// Announces the body's real size, so a cut body reaches the reader as broken XML and not as a
// transfer that stopped early. For the body "abc" the head is followed by "Content-Length: 3", a
// blank line and "abc". The head must end with a line break and carry no length of its own.
std::string Reply(const std::string& head, const std::string& body)
{
    return head + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

const std::set<int> kFaultCodes = {SOAP_CLI_FAULT, SOAP_SVR_FAULT, SOAP_MUSTUNDERSTAND, SOAP_VERSIONMISMATCH,
                                   SOAP_FAULT};
constexpr int kAnyFault = -1000;  // marks "one of the fault classes"
}  // namespace

TEST(OddReply, FailsWithTheRuntimeCode)
{
    const std::string fault11 =
        "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>ORA-00942</faultstring>"
        "<detail><k:response><k:errorCode>942</k:errorCode></k:response></detail></soap:Fault>";
    // SOAP 1.2 has its own envelope namespace, so this text is a whole envelope and goes to
    // HttpReply without SoapEnvelope around it.
    const std::string fault12 =
        "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body>"
        "<e:Fault><e:Code><e:Value>e:Receiver</e:Value></e:Code><e:Reason><e:Text>down</e:Text></e:Reason>"
        "</e:Fault></e:Body></e:Envelope>";
    const std::string full = SoapReply(kSelectAnswer);
    struct Case
    {
        const char* what;
        std::string reply;
        // Either a toolkit code or the plain HTTP status, such as 404, which the stub returns as
        // it is; kAnyFault is the one value not compared exactly.
        int expected;
    } cases[] = {
        {"SOAP fault with HTTP 500", HttpReply(SoapEnvelope(fault11), 500, "Internal Server Error"), kAnyFault},
        {"SOAP fault with HTTP 200", HttpReply(SoapEnvelope(fault11)), kAnyFault},
        {"SOAP 1.2 fault", HttpReply(fault12, 500, "Internal Server Error"), kAnyFault},
        {"HTTP 404", HttpReply("<html><body>Not here</body></html>", 404, "Not Found"), 404},
        {"HTTP 500 without body", HttpReply("", 500, "Internal Server Error"), 500},
        {"redirect is not followed", HttpReply("", 307, "Temporary Redirect"), 307},
        {"HTML page with HTTP 200", HttpReply("<html><body>Service error</body></html>"), SOAP_TAG_MISMATCH},
        {"empty HTTP body", HttpReply(""), SOAP_NO_TAG},
        {"text that is no XML", HttpReply("Service Unavailable"), SOAP_NO_TAG},
        {"empty SOAP body", HttpReply(SoapEnvelope("")), SOAP_NO_TAG},
        {"another element instead of the answer", HttpReply(SoapEnvelope("<k:WS_GetPreviewResponse/>")),
         SOAP_NO_TAG},
        {"the answer in another namespace",
         HttpReply(SoapEnvelope("<z:WS_ExecuteSelectResponse xmlns:z=\"urn:other\"/>")), SOAP_NO_TAG},
        {"HTTP 202 without body", HttpReply("", 202, "Accepted"), SOAP_NO_TAG},
        {"connection closed before any reply", "", SOAP_EOF},
        {"reply cut in the XML", full.substr(0, full.size() - 40), SOAP_EOF},
        {"reply cut in the HTTP head", full.substr(0, 30), SOAP_NO_TAG},
        {"a header entry that must be understood",
         HttpReply(SoapEnvelope(kSelectAnswer, "<z:Session xmlns:z=\"urn:z\" soap:mustUnderstand=\"1\">1</z:Session>")),
         SOAP_MUSTUNDERSTAND},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CannedCall call(c.reply);
        int rc = CallSelect(call);
        if (c.expected == kAnyFault)
        {
            EXPECT_TRUE(kFaultCodes.count(rc)) << rc;
        }
        else
        {
            EXPECT_EQ(rc, c.expected);
        }
        // A single connection shows that the stub neither tried again after the failure nor went
        // on to a redirect's target.
        EXPECT_EQ(call.fake.Connections(), 1);
    }
}

TEST(OddReply, AcceptedOddities)
{
    // A header entry of another namespace, a response element under a default
    // namespace and an unknown element inside the answer are all fine.
    CannedCall call(HttpReply(SoapEnvelope(
        "<WS_ExecuteSelectResponse xmlns=\"KestrovanVelt\"><Unknown><Deep>1</Deep></Unknown>"
        "<WS_ExecuteSelectResult><m_strXML>x</m_strXML></WS_ExecuteSelectResult></WS_ExecuteSelectResponse>",
        "<z:Session xmlns:z=\"urn:z\">1</z:Session>")));
    _Kestrovan__WS_USCOREExecuteSelect req;
    WsResponse<_Kestrovan__WS_USCOREExecuteSelectResponse> resp;
    ASSERT_EQ(CallWsStub(call.Soap(), soap_call___Kestrovan__WS_USCOREExecuteSelect, kTestUrl, &req, resp), SOAP_OK);
    // Ends the test on a null result, because the next check reads through the pointer.
    ASSERT_NE(resp.WS_ExecuteSelectResult, nullptr);
    EXPECT_STREQ(resp.WS_ExecuteSelectResult->m_strXML, "x");

    // A response element without its result is an answer without a result.
    CannedCall noResult(SoapReply("<k:WS_ExecuteSelectResponse/>"));
    WsResponse<_Kestrovan__WS_USCOREExecuteSelectResponse> empty;
    ASSERT_EQ(CallWsStub(noResult.Soap(), soap_call___Kestrovan__WS_USCOREExecuteSelect, kTestUrl, &req, empty),
              SOAP_OK);
    EXPECT_EQ(empty.WS_ExecuteSelectResult, nullptr);
}

// Random, cut and damaged replies fed to the readers with a fixed seed. The
// point is what does not happen: no crash, no hang, nothing read past the
// reply (run it once under the sanitizer build to see the last).
TEST(OddReply, FuzzedRepliesNeverCrash)
{
    // All damage is drawn from this one generator in a fixed order, so each run repeats the same
    // replies. An added or removed draw changes everything generated after it.
    std::mt19937 rng(20240611);
    std::string rows;
    for (int r = 0; r < 3; ++r)
        rows += RowXml("Digital_Table", DigitalColumns(), r);
    // Ends with a line break and has no Content-Length, because Reply appends that header itself.
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\n";
    // Pairs an intact body with the call that expects it, so the damage reaches the reader of that
    // answer type and is not turned away at the first tag.
    struct Seed
    {
        std::string body;
        int (*call)(CannedCall&);
    } seeds[] = {
        {SoapEnvelope(kSelectAnswer), CallSelect},
        {SoapEnvelope("<k:WS_ExecuteDigitalSelectResponse><k:WS_ExecuteDigitalSelectResult><k:errorCode>0"
                      "</k:errorCode><k:isError>0</k:isError>" +
                      rows + "</k:WS_ExecuteDigitalSelectResult></k:WS_ExecuteDigitalSelectResponse>"),
         CallDigital},
        {SoapEnvelope("<k:WS_ExecuteProcedureRequestResponse><k:WS_ExecuteProcedureRequestResult>"
                      "<k:parameters><k:parameterName>@R</k:parameterName><k:parameterValue>0</k:parameterValue>"
                      "</k:parameters></k:WS_ExecuteProcedureRequestResult></k:WS_ExecuteProcedureRequestResponse>"),
         CallProcedure},
    };
    int calls = 0;
    for (const Seed& seed : seeds)
    {
        // Every cut of the body, announced with its own length.
        for (size_t len = 0; len < seed.body.size(); len += 1 + len / 50)
        {
            // The step grows with the length: every cut up to 50 bytes, then 50, 52, 54, and from
            // 100 on 100, 103. The loop stops before the full size, so the intact body is never
            // among the cuts.
            CannedCall call(Reply(head, seed.body.substr(0, len)));
            EXPECT_NE(seed.call(call), SOAP_OK) << len;
            ++calls;
        }
        // Damaged copies: bytes changed, dropped or doubled.
        for (int i = 0; i < 1000; ++i)
        {
            std::string body = seed.body;
            int edits = 1 + static_cast<int>(rng() % 8);
            // An erase can leave nothing, and the position is taken modulo the size, so the loop
            // has to end once the body is empty.
            for (int e = 0; e < edits && !body.empty(); ++e)
            {
                size_t at = rng() % body.size();
                switch (rng() % 3)
                {
                case 0: body[at] = static_cast<char>(rng() % 256); break;
                // Removes 1 to 16 bytes; near the end erase takes just what is left, as substr
                // does in the doubling case.
                case 1: body.erase(at, 1 + rng() % 16); break;
                default: body.insert(at, body.substr(at, 1 + rng() % 16)); break;
                }
            }
            CannedCall call(Reply(head, body));
            // The result is not checked, because an edit may touch only text and leave a valid
            // answer. Returning at all is what counts.
            seed.call(call);
            ++calls;
        }
    }
    // Noise, with and without a plausible HTTP head.
    for (int i = 0; i < 300; ++i)
    {
        std::string noise(rng() % 2048, '\0');
        for (char& ch : noise)
            ch = static_cast<char>(rng() % 256);
        // Odd rounds get the HTTP head and even ones are raw noise. As the reader is chosen by i %
        // 3, the 300 rounds cover each of the six pairings 50 times.
        CannedCall call(i % 2 ? Reply(head, noise) : noise);
        EXPECT_NE(seeds[i % 3].call(call), SOAP_OK);
        ++calls;
    }
    // Guards against loops that silently stopped running; the damaged copies alone make 3 times
    // 1000 calls.
    EXPECT_GT(calls, 1000);
}
