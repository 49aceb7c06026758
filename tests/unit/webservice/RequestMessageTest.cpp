// What each called operation puts on the wire: HTTP head and envelope.
#include "tests/unit/webservice/WsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace
{
using CallFn = std::function<int(struct soap*)>;

// Outcome of one stub call: the status the stub returned and the raw HTTP text it sent.
struct RecordedCall
{
    // Starts at -1 because SOAP_OK is 0 in gSOAP, so a record that was never filled in can't pass
    // for a successful call.
    int result = -1;
    // Head and body together, as handed to SplitHttp later; it stays empty if the stub sent
    // nothing.
    std::string request;
};

// Runs one stub on a fresh call context whose transport answers every
// request with an empty response element of the operation it names.
RecordedCall RunCall(const CallFn& call)
{
    // The reply element is built from the request itself, so one transport serves the whole table:
    // a WS_GetPreview call is answered with k:WS_GetPreviewResponse. The name can't be taken from
    // the SOAP body, since WS_IsOracleDSN sends an empty one.
    FakeWsTransport fake([](const std::string& request) {
        return SoapReply("<k:" + ActionOperation(request) + "Response/>");
    });
    // Declared after the transport, so it is destroyed first and the transport it is attached to
    // outlives it. A fresh context for each call also keeps state from one operation out of the
    // next.
    CWsCallContext ctx(kTestUrl);
    // Attaching has to come before the call, which otherwise would not go through the fake.
    fake.Attach(ctx.Soap());
    RecordedCall rec;
    rec.result = call(ctx.Soap());
    auto requests = fake.Requests();
    // A stub that fails before sending leaves no request, and front() on an empty container is
    // undefined. The result code and an empty text then go back to the caller, whose expectations
    // report the failure.
    if (!requests.empty())
        rec.request = requests.front();
    return rec;
}

// The record fields are plain char pointers, so the const of a literal is cast away. Nothing is
// copied: the field points at the literal itself, which may be read but must never be written
// through.
char* Text(const char* s)
{
    return const_cast<char*>(s);
}

// Compared byte for byte, unlike the rest of the message, so the XML declaration, the line break
// after it and the order of the namespace declarations all count. It stops right after the opening
// Envelope tag, where the part common to all operations by text ends and the canonical comparison
// takes over.
const char* kExpectedEnvelopeStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
    " xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\""
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
    " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:Kestrovan=\"KestrovanVelt\">";

// Wraps a golden body in the envelope and the user header that every operation is expected to
// send. The body is inserted as it stands, so it must already be escaped and may use only the
// prefixes declared here, such as k and xsi. They differ from the prefixes on the wire, which is
// why both sides go through CanonicalXml before they are compared.
std::string GoldenEnvelope(const std::string& body)
{
    return "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\""
           " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:k=\"KestrovanVelt\">"
           "<e:Header><k:KVUserAuthInfo e:mustUnderstand=\"1\"><k:m_strUser>Kestrovan</k:m_strUser>"
           "</k:KVUserAuthInfo></e:Header><e:Body>" +
           body + "</e:Body></e:Envelope>";
}

// One row of the table: how to make the call and what it must send.
struct RequestCase
{
    // Names the case in failure output and forms the expected SOAPAction: WS_UserLogon gives
    // "KestrovanVelt/WS_UserLogon", quotes included. The golden body spells the operation out
    // separately, so a new row has to keep the two in step.
    const char* operation;
    CallFn call;
    const char* body;  // content of the golden SOAP body
};

// Resp appears only inside the function and can't be deduced, so callers name Req and Resp and
// leave Stub to deduction. The null action makes the stub supply its own, which the SOAPAction
// check relies on. The response is dropped; only the status is returned.
template <class Req, class Resp, class Stub>
int CallStub(struct soap* s, Stub stub, Req* req)
{
    Resp resp;
    return stub(s, kTestUrl, nullptr, req, resp);
}

// The operations whose request is one query text.
template <class Req, class Resp, class Stub>
int QueryCall(struct soap* s, Stub stub, const char* sql)
{
    // The record lives on the stack for the length of the call, which is enough because the stub
    // is run to completion before the return.
    Req req;
    req.strQuery = Text(sql);
    return CallStub<Req, Resp>(s, stub, &req);
}

// Builds the table with one row per operation. The golden bodies follow the order in which the
// serializer writes the fields, not the order in which the lambdas assign them.
std::vector<RequestCase> Cases()
{
    // These arrays are static because the lambdas run after this function has returned. Static
    // storage also lets the lambdas use them without a capture; automatic arrays would be gone by
    // then.
    static char* toList[] = {Text("a@x.test"), Text("b@x.test")};
    static char* bccList[] = {Text("c@x.test")};
    static char* contacts[] = {Text("11"), Text("12")};
    static char* values[] = {Text("1"), Text("x'y")};
    return {
        {"WS_UserLogon",
         [](struct soap* s) {
             _Kestrovan__WS_USCOREUserLogon req;
             req.strUser = Text("jdoe");
             // The ampersand and both angle brackets need escaping: p&ss<> is expected as
             // p&amp;ss&lt;&gt;.
             req.strPassword = Text("p&ss<>");
             return CallStub<_Kestrovan__WS_USCOREUserLogon, _Kestrovan__WS_USCOREUserLogonResponse>(
                 s, soap_call___Kestrovan__WS_USCOREUserLogon, &req);
         },
         "<k:WS_UserLogon><k:strUser>jdoe</k:strUser><k:strPassword>p&amp;ss&lt;&gt;</k:strPassword>"
         "</k:WS_UserLogon>"},
        // No request record: the service tells the operation by its action alone.
        {"WS_IsOracleDSN",
         [](struct soap* s) {
             // CallStub needs a request record to point at, so this stub is called directly with a
             // null request. The golden body is the empty string, which leaves the Body element
             // without content.
             _Kestrovan__WS_USCOREIsOracleDSNResponse resp;
             return soap_call___Kestrovan__WS_USCOREIsOracleDSN(s, kTestUrl, nullptr, nullptr, resp);
         },
         ""},
        // UTF-8 bytes travel one character per byte; control characters survive.
        {"WS_ExecuteSelect",
         [](struct soap* s) {
             // The bytes C3 A9 are expected as the two characters 195 and 169, not as the single
             // character 233 they encode in UTF-8. Carriage return, line feed and tab are expected
             // as the references 13, 10 and 9; an XML parser would turn a raw carriage return and
             // line feed into one line feed. The apostrophe after the A9 escape also ends it, as a
             // hex escape takes in every hex digit that follows.
             return QueryCall<_Kestrovan__WS_USCOREExecuteSelect, _Kestrovan__WS_USCOREExecuteSelectResponse>(
                 s, soap_call___Kestrovan__WS_USCOREExecuteSelect, "SELECT '\xC3\xA9' FROM T\r\n\tWHERE A<B");
         },
         "<k:WS_ExecuteSelect><k:strQuery>SELECT '&#195;&#169;' FROM T&#13;&#10;&#9;WHERE A&lt;B</k:strQuery>"
         "</k:WS_ExecuteSelect>"},
        {"WS_ExecuteInternetSelect",
         [](struct soap* s) {
             return QueryCall<_Kestrovan__WS_USCOREExecuteInternetSelect,
                              _Kestrovan__WS_USCOREExecuteInternetSelectResponse>(
                 s, soap_call___Kestrovan__WS_USCOREExecuteInternetSelect, "SELECT 1");
         },
         "<k:WS_ExecuteInternetSelect><k:strQuery>SELECT 1</k:strQuery></k:WS_ExecuteInternetSelect>"},
        {"WS_ExecuteDigitalSelect",
         [](struct soap* s) {
             return QueryCall<_Kestrovan__WS_USCOREExecuteDigitalSelect,
                              _Kestrovan__WS_USCOREExecuteDigitalSelectResponse>(
                 s, soap_call___Kestrovan__WS_USCOREExecuteDigitalSelect, "SELECT 2");
         },
         "<k:WS_ExecuteDigitalSelect><k:strQuery>SELECT 2</k:strQuery></k:WS_ExecuteDigitalSelect>"},
        // An empty text is still sent, as an empty element.
        {"WS_ExecutePrePrintSelect", [](struct soap* s) {
             return QueryCall<_Kestrovan__WS_USCOREExecutePrePrintSelect,
                              _Kestrovan__WS_USCOREExecutePrePrintSelectResponse>(
                 s, soap_call___Kestrovan__WS_USCOREExecutePrePrintSelect, "");
         },
         "<k:WS_ExecutePrePrintSelect><k:strQuery/></k:WS_ExecutePrePrintSelect>"},
        {"WS_DoDatabaseWrite",
         [](struct soap* s) {
             return QueryCall<_Kestrovan__WS_USCOREDoDatabaseWrite, _Kestrovan__WS_USCOREDoDatabaseWriteResponse>(
                 s, soap_call___Kestrovan__WS_USCOREDoDatabaseWrite, "UPDATE T SET A = 'x&y'");
         },
         "<k:WS_DoDatabaseWrite><k:strQuery>UPDATE T SET A = 'x&amp;y'</k:strQuery></k:WS_DoDatabaseWrite>"},
        {"WS_GetPreview", [](struct soap* s) {
             return QueryCall<_Kestrovan__WS_USCOREGetPreview, _Kestrovan__WS_USCOREGetPreviewResponse>(
                 s, soap_call___Kestrovan__WS_USCOREGetPreview, "SELECT PREVIEW");
         },
         "<k:WS_GetPreview><k:strQuery>SELECT PREVIEW</k:strQuery></k:WS_GetPreview>"},
        // Null texts and lists are left out; numbers always written; lists repeat.
        {"WS_SendMailForProofing",
         [](struct soap* s) {
             Kestrovan__SendMailProofRequest r;
             // Must run before the assignments, since it resets the record. The fields left alone
             // below get their expected values from it: sides and IsCustLinkLogin come out as 0,
             // and unset texts are null and so missing from the golden body.
             r.soap_default(s);
             r.userId = Text("42");
             r.adNumber = Text("A100");
             r.isPreprint = 1;
             // The count, not the array, sets how many elements are written, so it must not exceed
             // the array's length. Two entries give two toEmailIdList elements in array order.
             r.__sizetoEmailIdList = 2;
             r.toEmailIdList = toList;
             r.__sizeccEmailIdList = 3;  // a count without an array writes nothing
             r.__sizebccEmailIdList = 1;
             r.bccEmailIdList = bccList;
             // Empty is not the same as null: this one is written as an empty strCustNum element.
             r.strCustNum = Text("");
             _Kestrovan__WS_USCORESendMailForProofing req;
             // The request only points at the record, so both have to stay alive until the stub
             // returns; here they share the lambda's scope.
             req.objRequest = &r;
             return CallStub<_Kestrovan__WS_USCORESendMailForProofing,
                             _Kestrovan__WS_USCORESendMailForProofingResponse>(
                 s, soap_call___Kestrovan__WS_USCORESendMailForProofing, &req);
         },
         "<k:WS_SendMailForProofing><k:objRequest xsi:type=\"k:SendMailProofRequest\">"
         "<k:userId>42</k:userId><k:adNumber>A100</k:adNumber><k:isPreprint>1</k:isPreprint><k:sides>0</k:sides>"
         "<k:toEmailIdList>a@x.test</k:toEmailIdList><k:toEmailIdList>b@x.test</k:toEmailIdList>"
         "<k:bccEmailIdList>c@x.test</k:bccEmailIdList><k:strCustNum/><k:IsCustLinkLogin>0</k:IsCustLinkLogin>"
         "</k:objRequest></k:WS_SendMailForProofing>"},
        {"WS_SendMailToSalesRep",
         [](struct soap* s) {
             _Kestrovan__WS_USCORESendMailToSalesRep req;
             // Markup inside a text field is data, so its angle brackets are escaped and the
             // service receives one string rather than nested elements.
             req.strXML = Text("<Mail><To>rep</To></Mail>");
             return CallStub<_Kestrovan__WS_USCORESendMailToSalesRep,
                             _Kestrovan__WS_USCORESendMailToSalesRepResponse>(
                 s, soap_call___Kestrovan__WS_USCORESendMailToSalesRep, &req);
         },
         "<k:WS_SendMailToSalesRep><k:strXML>&lt;Mail&gt;&lt;To&gt;rep&lt;/To&gt;&lt;/Mail&gt;</k:strXML>"
         "</k:WS_SendMailToSalesRep>"},
        {"WS_SendMailToCustomer",
         [](struct soap* s) {
             Kestrovan__SendMailCustomerRequest r;
             r.soap_default(s);
             r.appId = 3;
             r.adNumber = Text("A7");
             r.sides = 2;
             r.notes = Text("");
             r.fromEmailId = Text("me@x.test");
             r.__sizetoEmailIdList = 1;
             r.toEmailIdList = toList;
             _Kestrovan__WS_USCORESendMailToCustomer req;
             req.objRequest = &r;
             return CallStub<_Kestrovan__WS_USCORESendMailToCustomer,
                             _Kestrovan__WS_USCORESendMailToCustomerResponse>(
                 s, soap_call___Kestrovan__WS_USCORESendMailToCustomer, &req);
         },
         "<k:WS_SendMailToCustomer><k:objRequest xsi:type=\"k:SendMailCustomerRequest\">"
         "<k:appId>3</k:appId><k:adNumber>A7</k:adNumber><k:isPreprint>0</k:isPreprint><k:sides>2</k:sides>"
         "<k:notes/><k:fromEmailId>me@x.test</k:fromEmailId><k:toEmailIdList>a@x.test</k:toEmailIdList>"
         "</k:objRequest></k:WS_SendMailToCustomer>"},
        // Two fields named userId: the inherited one first, the record's own after appId.
        {"WS_SendMailToOutsourcer",
         [](struct soap* s) {
             Kestrovan__SendMailOutsourceRequest r;
             r.soap_default(s);
             // The derived record declares its own userId, which hides the inherited one; without
             // the qualified name this line would set the same field as the plain assignment
             // below.
             r.Kestrovan__Request::userId = Text("inherited");
             r.appId = 5;
             r.userId = Text("7");
             r.outsourceaction = Text("Send");
             // Set before ToEmailId but expected after it, as assignment order has no effect on
             // the wire.
             r.isInternet = 1;
             r.ToEmailId = Text("out@x.test");
             _Kestrovan__WS_USCORESendMailToOutsourcer req;
             req.objRequest = &r;
             return CallStub<_Kestrovan__WS_USCORESendMailToOutsourcer,
                             _Kestrovan__WS_USCORESendMailToOutsourcerResponse>(
                 s, soap_call___Kestrovan__WS_USCORESendMailToOutsourcer, &req);
         },
         "<k:WS_SendMailToOutsourcer><k:objRequest xsi:type=\"k:SendMailOutsourceRequest\">"
         "<k:userId>inherited</k:userId><k:appId>5</k:appId><k:userId>7</k:userId>"
         "<k:outsourceaction>Send</k:outsourceaction><k:isPreprint>0</k:isPreprint>"
         "<k:isftpUploadSuccess>0</k:isftpUploadSuccess><k:ToEmailId>out@x.test</k:ToEmailId>"
         "<k:isInternet>1</k:isInternet></k:objRequest></k:WS_SendMailToOutsourcer>"},
        {"WS_ResetContactPersonPassword",
         [](struct soap* s) {
             Kestrovan__ResetPasswordRequest r;
             r.soap_default(s);
             r.__sizearrContactPersonId = 2;
             r.arrContactPersonId = contacts;
             r.password = Text("pw");
             // A bool is written as the word true, whereas int flags such as isPreprint in the
             // mail records are written as 0 or 1.
             r.bCorvexChangePassword = true;
             _Kestrovan__WS_USCOREResetContactPersonPassword req;
             req.objRequest = &r;
             return CallStub<_Kestrovan__WS_USCOREResetContactPersonPassword,
                             _Kestrovan__WS_USCOREResetContactPersonPasswordResponse>(
                 s, soap_call___Kestrovan__WS_USCOREResetContactPersonPassword, &req);
         },
         "<k:WS_ResetContactPersonPassword><k:objRequest xsi:type=\"k:ResetPasswordRequest\">"
         "<k:arrContactPersonId>11</k:arrContactPersonId><k:arrContactPersonId>12</k:arrContactPersonId>"
         "<k:password>pw</k:password><k:bCorvexChangePassword>true</k:bCorvexChangePassword>"
         "</k:objRequest></k:WS_ResetContactPersonPassword>"},
        {"WS_HandleRestartAd",
         [](struct soap* s) {
             Kestrovan__RestartAdRequest r;
             r.soap_default(s);
             r.userId = Text("9");
             // A text here, unlike adInfoId in the revert record, which is a number. The two
             // element names also differ in case, and XML names are case-sensitive.
             r.AdInfoId = Text("123");
             r.NewStatusId = 4;
             r.Comments = Text("again");
             r.WorkStation = Text("WS1");
             r.ActionId = 2;
             _Kestrovan__WS_USCOREHandleRestartAd req;
             req.objRequest = &r;
             return CallStub<_Kestrovan__WS_USCOREHandleRestartAd, _Kestrovan__WS_USCOREHandleRestartAdResponse>(
                 s, soap_call___Kestrovan__WS_USCOREHandleRestartAd, &req);
         },
         "<k:WS_HandleRestartAd><k:objRequest xsi:type=\"k:RestartAdRequest\"><k:userId>9</k:userId>"
         "<k:AdInfoId>123</k:AdInfoId><k:NewStatusId>4</k:NewStatusId><k:Comments>again</k:Comments>"
         "<k:WorkStation>WS1</k:WorkStation><k:ActionId>2</k:ActionId><k:IsPreprint>0</k:IsPreprint>"
         "</k:objRequest></k:WS_HandleRestartAd>"},
        {"WS_RevertStatus",
         [](struct soap* s) {
             Kestrovan__RevertStatusRequest r;
             r.soap_default(s);
             r.userId = Text("9");
             r.adInfoId = 77;
             r.preprintFlag = 1;
             _Kestrovan__WS_USCORERevertStatus req;
             req.objRequest = &r;
             return CallStub<_Kestrovan__WS_USCORERevertStatus, _Kestrovan__WS_USCORERevertStatusResponse>(
                 s, soap_call___Kestrovan__WS_USCORERevertStatus, &req);
         },
         "<k:WS_RevertStatus><k:objRequest xsi:type=\"k:RevertStatusRequest\"><k:userId>9</k:userId>"
         "<k:adInfoId>77</k:adInfoId><k:preprintFlag>1</k:preprintFlag></k:objRequest></k:WS_RevertStatus>"},
        {"WS_DoCompPreflight",
         [](struct soap* s) {
             Kestrovan__CompPreflightRequest r;
             r.soap_default(s);
             r.componentId = 5;
             r.applicationId = 161;
             r.preflightStatus = 1;
             r.actionName = Text("Import");
             _Kestrovan__WS_USCOREDoCompPreflight req;
             req.objRequest = &r;
             return CallStub<_Kestrovan__WS_USCOREDoCompPreflight, _Kestrovan__WS_USCOREDoCompPreflightResponse>(
                 s, soap_call___Kestrovan__WS_USCOREDoCompPreflight, &req);
         },
         "<k:WS_DoCompPreflight><k:objRequest xsi:type=\"k:CompPreflightRequest\"><k:componentId>5</k:componentId>"
         "<k:applicationId>161</k:applicationId><k:preflightStatus>1</k:preflightStatus>"
         "<k:actionName>Import</k:actionName></k:objRequest></k:WS_DoCompPreflight>"},
        // The parameter values come before the procedure name.
        {"WS_ExecuteProcedureRequest",
         [](struct soap* s) {
             Kestrovan__ExecuteProcedureReq r;
             r.soap_default(s);
             // Both values go out under the same element name, so their position is all that tells
             // them apart: 1 first, then x'y.
             r.__sizeparameterValue = 2;
             r.parameterValue = values;
             r.procedureName = Text("PI_KV_SHAPPSETTINGS");
             r.noOfOutputParams = 1;
             _Kestrovan__WS_USCOREExecuteProcedureRequest req;
             req.objRequest = &r;
             return CallStub<_Kestrovan__WS_USCOREExecuteProcedureRequest,
                             _Kestrovan__WS_USCOREExecuteProcedureRequestResponse>(
                 s, soap_call___Kestrovan__WS_USCOREExecuteProcedureRequest, &req);
         },
         "<k:WS_ExecuteProcedureRequest><k:objRequest xsi:type=\"k:ExecuteProcedureReq\">"
         "<k:parameterValue>1</k:parameterValue><k:parameterValue>x'y</k:parameterValue>"
         "<k:procedureName>PI_KV_SHAPPSETTINGS</k:procedureName><k:noOfOutputParams>1</k:noOfOutputParams>"
         "</k:objRequest></k:WS_ExecuteProcedureRequest>"},
        {"WS_GetAdBlobData",
         [](struct soap* s) {
             Kestrovan__BlobDataRequest r;
             r.soap_default(s);
             r.userId = Text("9");
             r.adNumber = Text("A1");
             // Only two of the flags are set. The others are still expected as false and the unset
             // note ids as 0, because bools and numbers have no null state that would leave them
             // out.
             r.IsDigital = true;
             r.IsKVRequest = true;
             _Kestrovan__WS_USCOREGetAdBlobData req;
             req.objRequest = &r;
             return CallStub<_Kestrovan__WS_USCOREGetAdBlobData, _Kestrovan__WS_USCOREGetAdBlobDataResponse>(
                 s, soap_call___Kestrovan__WS_USCOREGetAdBlobData, &req);
         },
         "<k:WS_GetAdBlobData><k:objRequest xsi:type=\"k:BlobDataRequest\"><k:userId>9</k:userId>"
         "<k:adNumber>A1</k:adNumber><k:IsDigital>true</k:IsDigital><k:IsInternet>false</k:IsInternet>"
         "<k:InternalNotesId>0</k:InternalNotesId><k:IsUpdate>false</k:IsUpdate><k:NotesId>0</k:NotesId>"
         "<k:IsKVRequest>true</k:IsKVRequest></k:objRequest></k:WS_GetAdBlobData>"},
    };
}
}  // namespace

// Makes each call of the table on its own context, then checks the status, the request line, the
// headers and the envelope. The checks are EXPECT, so one wrong operation doesn't hide the results
// of those after it.
TEST(RequestMessage, EveryCalledOperationSendsItsEnvelopeAndHead)
{
    for (const RequestCase& c : Cases())
    {
        // Adds the operation name to any failure in this pass, without which a failure in the loop
        // would not show which row it belongs to.
        SCOPED_TRACE(c.operation);
        RecordedCall rec = RunCall(c.call);
        EXPECT_EQ(rec.result, SOAP_OK);
        HttpMessage msg = SplitHttp(rec.request);

        // The space in the path has to travel as %20, because a raw space would split the request
        // line into an extra field.
        EXPECT_EQ(msg.startLine, "POST /WebService%202.0/KVWebservice.asmx HTTP/1.1");
        // Compared as a whole list, so order matters and an extra or missing header fails too.
        // Content-Length is worked out from the body actually received, which ties the header to
        // the bytes sent.
        std::vector<std::pair<std::string, std::string>> head = {
            {"Host", "kv.example:8080"},
            {"User-Agent", "gSOAP/2.7"},
            {"Content-Type", "text/xml; charset=utf-8"},
            {"Content-Length", std::to_string(msg.body.size())},
            {"Connection", "close"},
            {"SOAPAction", std::string("\"KestrovanVelt/") + c.operation + "\""},
        };
        EXPECT_EQ(msg.headers, head);

        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test: 0 on a match, npos otherwise.
        EXPECT_EQ(msg.body.rfind(kExpectedEnvelopeStart, 0), 0u) << msg.body;
        // The canonical forms are compared because the two texts use different prefixes for the
        // same namespaces. The raw body is printed on failure, as the canonical form no longer
        // shows what was sent.
        EXPECT_EQ(CanonicalXml(msg.body), CanonicalXml(GoldenEnvelope(c.body))) << msg.body;
    }
}

// Leaves the endpoint null both in the context and in the call, so the stub must fall back to its
// built-in address. The action, by contrast, is given by the caller and must replace the
// operation's own.
TEST(RequestMessage, DefaultsApplyWithoutEndpointOrAction)
{
    // The reply is fixed here, since the action custom/action doesn't name the operation that the
    // response element has to match.
    FakeWsTransport fake([](const std::string&) { return SoapReply("<k:WS_GetPreviewResponse/>"); });
    CWsCallContext ctx(nullptr);
    fake.Attach(ctx.Soap());
    _Kestrovan__WS_USCOREGetPreview req;
    req.strQuery = Text("q");
    _Kestrovan__WS_USCOREGetPreviewResponse resp;
    EXPECT_EQ(soap_call___Kestrovan__WS_USCOREGetPreview(ctx.Soap(), nullptr, "custom/action", &req, resp), SOAP_OK);
    // at() throws if nothing was sent, so the test fails there instead of reading past the end.
    HttpMessage msg = SplitHttp(fake.Requests().at(0));
    EXPECT_EQ(msg.startLine, "POST /WebService%202.0/KVWebservice.asmx HTTP/1.1");
    EXPECT_EQ(msg.headers.at(0), std::make_pair(std::string("Host"), std::string("localhost:55286")));
    // The caller's action is only put in quotes; no KestrovanVelt/ is placed in front of it, as in
    // the default actions.
    EXPECT_EQ(msg.headers.back(), std::make_pair(std::string("SOAPAction"), std::string("\"custom/action\"")));
}

// Records that travel inside messages, written on their own.
TEST(RequestMessage, RecordEncodingRules)
{
    CWsCallContext ctx(kTestUrl);
    struct soap* s = ctx.Soap();
    std::ostringstream out;
    // Sends the serializer's output to the string stream, so no transport is attached and no HTTP
    // head is produced.
    s->os = &out;
    soap_begin_send(s);

    // Byte arrays: one signed xsd:byte element per byte.
    Kestrovan__SearchComponentRequest search;
    search.soap_default(s);
    // Not zero-terminated: the length comes from the count alone. The expected elements are the
    // character codes 76, 111, 103, 111, and E9, which is 233 unsigned, becomes 233 - 256 = -23 as
    // a signed byte.
    char name[] = {'L', 'o', 'g', 'o', static_cast<char>(0xE9)};
    search.__sizecompName = 5;
    search.compName = name;
    search.__sizedescription = -1;  // a negative count writes nothing
    search.description = name;
    // Passed through a base pointer, so the record's real type has to be found at run time. The
    // golden text shows this by the derived fields and by the xsi:type SearchComponentRequest.
    Kestrovan__Request* searchAsBase = &search;
    soap_out_PointerToKestrovan__Request(s, "k:r", -1, &searchAsBase, "");

    // Number formats: six significant digits.
    Kestrovan__BoxDimensions box;
    box.soap_default(s);
    // Seven digits before the point don't fit into six significant ones, so the value is rounded
    // and written with an exponent: 1.23457E+06. The short 0.5 stays as it is.
    box.top = 1234567.891;
    box.left = 0.5;
    box.soap_out(s, "k:b", 0, "");

    // A record without a base carries no type; a derived one names its own.
    Kestrovan__MakeAnnotatedPdfRequest pdf;
    pdf.soap_default(s);
    _Kestrovan__WS_USCOREMakeAnnotatedPdf op;
    // The record is written through the operation that holds it, and its objRequest is expected
    // without xsi:type, in contrast to the resize record below.
    op.objRequest = &pdf;
    op.soap_out(s, "k:op", 0, "");
    Kestrovan__ResizeAdRequest resize;
    resize.soap_default(s);
    Kestrovan__Request* asBase = &resize;
    soap_out_PointerToKestrovan__Request(s, "k:objRequest", -1, &asBase, "");
    // Ends the message and flushes what the serializer still holds in its buffer, so it has to
    // come before the stream is read.
    soap_end_send(s);

    std::string written = out.str();
    // The first closing bracket ends the declaration, which may stand only at the start of a
    // document and would make the wrapped text below malformed. If there were no bracket, npos + 1
    // wraps to 0 and nothing is erased.
    written.erase(0, written.find('>') + 1);  // the XML declaration
    // The records were written side by side, so they need one root element to form a document. The
    // root also binds both k, used in the tags passed above, and Kestrovan, the prefix the real
    // envelope declares, to the same namespace.
    std::string doc = "<x xmlns:k=\"KestrovanVelt\" xmlns:Kestrovan=\"KestrovanVelt\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">" +
                      written + "</x>";
    std::string golden =
        "<x xmlns:k=\"KestrovanVelt\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
        "<k:r xsi:type=\"k:SearchComponentRequest\"><k:compName>76</k:compName><k:compName>111</k:compName>"
        "<k:compName>103</k:compName><k:compName>111</k:compName><k:compName>-23</k:compName>"
        "<k:isCustomerSearch>false</k:isCustomerSearch><k:isSearchOnAd>false</k:isSearchOnAd>"
        "<k:isShowArchComp>false</k:isShowArchComp><k:isSearchInUserPrdGrp>false</k:isSearchInUserPrdGrp>"
        "<k:internetadFlag>0</k:internetadFlag></k:r>"
        "<k:b><k:top>1.23457E+06</k:top><k:left>0.5</k:left><k:right>0</k:right><k:bottom>0</k:bottom></k:b>"
        "<k:op><k:objRequest><k:Adid>0</k:Adid><k:preprintFlag>0</k:preprintFlag><k:pageNumber>0</k:pageNumber>"
        "</k:objRequest></k:op>"
        "<k:objRequest xsi:type=\"k:ResizeAdRequest\"><k:preprintFlag>0</k:preprintFlag>"
        "<k:producedWidth>0</k:producedWidth><k:producedDepth>0</k:producedDepth><k:noOfColumns>0</k:noOfColumns>"
        "</k:objRequest></x>";
    EXPECT_EQ(CanonicalXml(doc), CanonicalXml(golden)) << written;
}
