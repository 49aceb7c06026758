// What the message code makes of the service's replies.
#include "tests/unit/webservice/WsTestSupport.h"
#include "webservice/WsReplyText.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
// The start tag is left open for Written and Wrapped to close. Two prefixes, k and Kestrovan, are
// bound to one namespace URI, so an element has the same qualified name under either of them, and
// xsi is there for nil and type attributes.
const char* kWrapOpen =
    "<x xmlns:k=\"KestrovanVelt\" xmlns:Kestrovan=\"KestrovanVelt\""
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";

// A record as the message code writes it, inside a wrapper that declares the
// prefixes, so that it can be compared with what the service sent.
template <class Record>
std::string Written(const Record& record, const char* tag)
{
    // A context of its own keeps this output apart from the call whose reply is being checked.
    CWsCallContext ctx(kTestUrl);
    std::ostringstream out;
    // The stream has to be in place before soap_begin_send, or the record would not go to the
    // string.
    ctx.Soap()->os = &out;
    soap_begin_send(ctx.Soap());
    record.soap_out(ctx.Soap(), tag, 0, "");
    // Ends the message and flushes what gSOAP still holds in its buffer, so it must come before
    // out.str().
    soap_end_send(ctx.Soap());
    std::string w = out.str();
    // Cuts through the first '>', which relies on the output starting with the declaration;
    // without one, the record's own start tag would be cut. The declaration has to go because XML
    // allows it only at the very start of a document, not inside the wrapper.
    w.erase(0, w.find('>') + 1);  // the XML declaration
    return kWrapOpen + w + "</x>";
}

// Gives the expected text the same wrapper as Written gives the actual text, so that a difference
// between the two can only come from the record.
std::string Wrapped(const std::string& xml)
{
    return kWrapOpen + xml + "</x>";
}

// Keeps a missing text apart from an empty one: null becomes "<null>" and "" stays "". It also
// avoids building a std::string from a null pointer, which is undefined.
std::string ShownText(const char* s)
{
    return s ? std::string(s) : std::string("<null>");
}

// The stub, request and response types are deduced, so one helper serves the operations tested
// here. The stub runs on the soap context of the CannedCall, which is how it comes to read the
// reply prepared there. The result is the gSOAP code, SOAP_OK on success.
template <class Stub, class Req, class Elem>
int Call(CannedCall& call, Stub stub, Req* req, WsResponse<Elem>& resp)
{
    return CallWsStub(call.Soap(), stub, kTestUrl, req, resp);
}

// Reads one standalone element with a record reader.
struct ElementReader
{
    explicit ElementReader(const std::string& xml) : in(xml), ctx(kTestUrl)
    {
        // The input must be attached before soap_begin_recv, which already starts reading from it.
        ctx.Soap()->is = &in;
        soap_begin_recv(ctx.Soap());
    }
    // Declared before ctx on purpose: members are built in this order and destroyed in reverse, so
    // the stream outlives the context that holds a pointer to it.
    std::istringstream in;
    CWsCallContext ctx;
};
}  // namespace

// Runs one logon reply per case and checks how the user text comes out, as null, as empty or as
// converted characters. The return code is checked along with it, to show that the odd user
// element did not disturb its neighbours.
TEST(ResponseMessage, LoginResultTexts)
{
    struct Case
    {
        const char* userElement;
        const char* expected;
        // Used twice per case: it is the second argument of CannedCall, which turns on UTF-8
        // input, and it decides whether KeepReplyBytes is run on the text afterwards. The two
        // belong together. In the last case, 233 ends as the single byte E9, while U+4E2D stays E4
        // B8 AD and U+013C stays C4 BC.
        bool asSelects = false;  ///< read as the select wrappers read (KeepReplyBytes)
    } cases[] = {
        {"<k:m_strUser>jdoe</k:m_strUser>", "jdoe"},
        {"", "<null>"},                                         // absent
        {"<k:m_strUser xsi:nil=\"true\"/>", "<null>"},          // nil
        {"<k:m_strUser/>", ""},                                 // empty
        {"<k:m_strUser>J\xC3\xA9</k:m_strUser>", "J\xE9"},       // UTF-8 on the wire, one byte per character
        {"<k:m_strUser>J\xC3\xA9</k:m_strUser>", "J\xE9", true},
        // Above 255: whole, as UTF-8 bytes, never cut to the low eight bits.
        {"<k:m_strUser>J&#233;&#x4E2D;\xC4\xBC</k:m_strUser>", "J\xE9\xE4\xB8\xAD\xC4\xBC", true},
    };
    for (const Case& c : cases)
    {
        // Adds the case's XML to a failure message, since the checks below are the same lines for
        // each case.
        SCOPED_TRACE(c.userElement);
        // The children in another order than written, with an unknown one between.
        CannedCall call(SoapReply(std::string("<k:WS_UserLogonResponse><k:WS_UserLogonResult>") + c.userElement +
                                  "<k:Extra><k:Nested>1</k:Nested></k:Extra><k:m_nRetCode>1</k:m_nRetCode>"
                                  "</k:WS_UserLogonResult></k:WS_UserLogonResponse>"),
                        c.asSelects);
        _Kestrovan__WS_USCOREUserLogon req;
        WsResponse<_Kestrovan__WS_USCOREUserLogonResponse> resp;
        // SOAP_OK here also shows that the unknown Extra element, nested child included, is
        // skipped and not treated as an error.
        ASSERT_EQ(Call(call, soap_call___Kestrovan__WS_USCOREUserLogon, &req, resp), SOAP_OK);
        // ASSERT leaves the whole test on failure, so the pointer is not followed when it is null;
        // the remaining cases are then not run.
        ASSERT_NE(resp.WS_UserLogonResult, nullptr);
        EXPECT_EQ(resp.WS_UserLogonResult->m_nRetCode, 1);
        std::string user = ShownText(resp.WS_UserLogonResult->m_strUser);
        // Works on the string in place. With UTF-8 input the reader delivers C3 A9 for U+00E9, and
        // this step brings it back to the one byte E9 that the plain mode gives directly.
        if (c.asSelects)
            KeepReplyBytes(user);
        EXPECT_EQ(user, c.expected);
    }
}

// Checks which spellings of a boolean are accepted. Lower-case true and the digits pass, also with
// blanks around them, while TRUE, yes and an element typed as xsd:int end in SOAP_TYPE.
TEST(ResponseMessage, FlagResults)
{
    struct Case
    {
        const char* result;
        // The code the call must return; value below is compared only when this is SOAP_OK.
        int rc;
        bool value;
    } cases[] = {
        {"<k:WS_IsOracleDSNResult>true</k:WS_IsOracleDSNResult>", SOAP_OK, true},
        {"<k:WS_IsOracleDSNResult> 1 </k:WS_IsOracleDSNResult>", SOAP_OK, true},
        {"<k:WS_IsOracleDSNResult>0</k:WS_IsOracleDSNResult>", SOAP_OK, false},
        {"", SOAP_OK, false},  // no result element: false
        {"<k:WS_IsOracleDSNResult>TRUE</k:WS_IsOracleDSNResult>", SOAP_TYPE, false},
        {"<k:WS_IsOracleDSNResult>yes</k:WS_IsOracleDSNResult>", SOAP_TYPE, false},
        {"<k:WS_IsOracleDSNResult xsi:type=\"xsd:int\">1</k:WS_IsOracleDSNResult>", SOAP_TYPE, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.result);
        CannedCall call(
            SoapReply(std::string("<k:WS_IsOracleDSNResponse>") + c.result + "</k:WS_IsOracleDSNResponse>"));
        WsResponse<_Kestrovan__WS_USCOREIsOracleDSNResponse> resp;
        // The cast gives the null request a type. A bare nullptr would not let the compiler deduce
        // Req in Call.
        EXPECT_EQ(Call(call, soap_call___Kestrovan__WS_USCOREIsOracleDSN,
                       static_cast<_Kestrovan__WS_USCOREIsOracleDSN*>(nullptr), resp),
                  c.rc);
        // After a failed call the flag says nothing about the reply, so only the code is checked.
        if (c.rc == SOAP_OK)
        {
            EXPECT_EQ(resp.WS_IsOracleDSNResult, c.value);
        }
    }
}

// Covers three result shapes: a text that itself holds XML, a boolean update flag, and a result
// element with no content.
TEST(ResponseMessage, TextAndUpdateResults)
{
    // The inner XML is escaped once more for transport, and reading must undo exactly one level:
    // &lt;COL&gt; becomes <COL>, but a&amp;amp;b becomes a&amp;b, which is still valid inside the
    // inner document.
    CannedCall select(SoapReply("<k:WS_ExecuteSelectResponse><k:WS_ExecuteSelectResult><k:m_strXML>"
                                "&lt;Response&gt;&lt;Table&gt;&lt;COL&gt;a&amp;amp;b&lt;/COL&gt;&lt;/Table&gt;"
                                "&lt;/Response&gt;</k:m_strXML></k:WS_ExecuteSelectResult>"
                                "</k:WS_ExecuteSelectResponse>"));
    _Kestrovan__WS_USCOREExecuteSelect selectReq;
    WsResponse<_Kestrovan__WS_USCOREExecuteSelectResponse> selectResp;
    ASSERT_EQ(Call(select, soap_call___Kestrovan__WS_USCOREExecuteSelect, &selectReq, selectResp), SOAP_OK);
    EXPECT_EQ(ShownText(selectResp.WS_ExecuteSelectResult->m_strXML),
              "<Response><Table><COL>a&amp;b</COL></Table></Response>");

    CannedCall write(SoapReply("<k:WS_DoDatabaseWriteResponse><k:WS_DoDatabaseWriteResult>"
                               "<k:m_bUpdate>true</k:m_bUpdate></k:WS_DoDatabaseWriteResult>"
                               "</k:WS_DoDatabaseWriteResponse>"));
    _Kestrovan__WS_USCOREDoDatabaseWrite writeReq;
    WsResponse<_Kestrovan__WS_USCOREDoDatabaseWriteResponse> writeResp;
    ASSERT_EQ(Call(write, soap_call___Kestrovan__WS_USCOREDoDatabaseWrite, &writeReq, writeResp), SOAP_OK);
    EXPECT_TRUE(writeResp.WS_DoDatabaseWriteResult->m_bUpdate);

    // An empty result element gives a result record with its defaults.
    CannedCall preview(SoapReply("<k:WS_GetPreviewResponse><k:WS_GetPreviewResult/></k:WS_GetPreviewResponse>"));
    _Kestrovan__WS_USCOREGetPreview previewReq;
    WsResponse<_Kestrovan__WS_USCOREGetPreviewResponse> previewResp;
    ASSERT_EQ(Call(preview, soap_call___Kestrovan__WS_USCOREGetPreview, &previewReq, previewResp), SOAP_OK);
    // The element was present, so there must be a record; only the text inside it is null. Callers
    // can thus tell an empty result from a missing text.
    ASSERT_NE(previewResp.WS_GetPreviewResult, nullptr);
    EXPECT_EQ(previewResp.WS_GetPreviewResult->m_strXML, nullptr);
}

// The numbers are chosen so that a cut to 32 bits would show. 4294967297 is 2^32 + 1 and would
// turn into 1.
TEST(ResponseMessage, SixtyFourBitValuesArriveWhole)
{
    CannedCall mail(SoapReply("<k:WS_SendMailToCustomerResponse><k:WS_SendMailToCustomerResult>"
                              "<k:m_nHistoryId>4294967297</k:m_nHistoryId></k:WS_SendMailToCustomerResult>"
                              "</k:WS_SendMailToCustomerResponse>"));
    _Kestrovan__WS_USCORESendMailToCustomer mailReq;
    WsResponse<_Kestrovan__WS_USCORESendMailToCustomerResponse> mailResp;
    ASSERT_EQ(Call(mail, soap_call___Kestrovan__WS_USCORESendMailToCustomer, &mailReq, mailResp), SOAP_OK);
    EXPECT_EQ(mailResp.WS_SendMailToCustomerResult->m_nHistoryId, 4294967297LL);

    // Repeated retVal elements must be gathered into one array in the order sent. 8589934592 is
    // 2^33, whose low 32 bits are zero, and -1 checks that the sign survives.
    CannedCall reset(SoapReply("<k:WS_ResetContactPersonPasswordResponse><k:WS_ResetContactPersonPasswordResult>"
                               "<k:errorCode>0</k:errorCode><k:isError>0</k:isError><k:retVal>5</k:retVal>"
                               "<k:retVal>-1</k:retVal><k:retVal>8589934592</k:retVal>"
                               "</k:WS_ResetContactPersonPasswordResult></k:WS_ResetContactPersonPasswordResponse>"));
    _Kestrovan__WS_USCOREResetContactPersonPassword resetReq;
    WsResponse<_Kestrovan__WS_USCOREResetContactPersonPasswordResponse> resetResp;
    ASSERT_EQ(Call(reset, soap_call___Kestrovan__WS_USCOREResetContactPersonPassword, &resetReq, resetResp),
              SOAP_OK);
    auto* r = resetResp.WS_ResetContactPersonPasswordResult;
    // Has to hold before the fixed indexes below are used, so it is an ASSERT.
    ASSERT_EQ(r->__sizeretVal, 3);
    EXPECT_EQ(r->retVal[0], 5);
    EXPECT_EQ(r->retVal[1], -1);
    EXPECT_EQ(r->retVal[2], 8589934592LL);

    // An empty 64-bit element is no number.
    CannedCall empty(SoapReply("<k:WS_SendMailForProofingResponse><k:WS_SendMailForProofingResult>"
                               "<k:m_nHistoryId/></k:WS_SendMailForProofingResult>"
                               "</k:WS_SendMailForProofingResponse>"));
    _Kestrovan__WS_USCORESendMailForProofing proofReq;
    WsResponse<_Kestrovan__WS_USCORESendMailForProofingResponse> proofResp;
    // Only failure is required, not a particular error code.
    EXPECT_NE(Call(empty, soap_call___Kestrovan__WS_USCORESendMailForProofing, &proofReq, proofResp), SOAP_OK);
}

// Checks the error fields that sit beside an operation's own values, in records with an explicit
// xsi:type and in records without one.
TEST(ResponseMessage, ErrorReportsAndTypedResults)
{
    // The service may name the derived type under any prefix of its namespace.
    CannedCall revert(SoapReply(
        "<WS_RevertStatusResponse xmlns=\"KestrovanVelt\"><WS_RevertStatusResult xmlns:q=\"KestrovanVelt\""
        " xsi:type=\"q:RevertStatusResponse\"><historyId>4294967303</historyId><statusId>12</statusId>"
        "<errorCode>3</errorCode><errorDescription>late</errorDescription><isError>1</isError>"
        "</WS_RevertStatusResult></WS_RevertStatusResponse>"));
    _Kestrovan__WS_USCORERevertStatus revertReq;
    WsResponse<_Kestrovan__WS_USCORERevertStatusResponse> revertResp;
    ASSERT_EQ(Call(revert, soap_call___Kestrovan__WS_USCORERevertStatus, &revertReq, revertResp), SOAP_OK);
    auto* rv = revertResp.WS_RevertStatusResult;
    // The value is 2^32 + 7, so a 32-bit field would give 7. These children are sent without a
    // prefix, under a default namespace, and must be matched by namespace just like prefixed ones.
    EXPECT_EQ(rv->historyId, 4294967303LL);
    EXPECT_EQ(rv->statusId, 12);
    EXPECT_EQ(rv->errorCode, 3);
    EXPECT_EQ(ShownText(rv->errorDescription), "late");
    EXPECT_EQ(rv->isError, 1);

    CannedCall preflight(SoapReply("<k:WS_DoCompPreflightResponse><k:WS_DoCompPreflightResult>"
                                   "<k:errorCode>0</k:errorCode><k:isUpdated>1</k:isUpdated>"
                                   "<k:historyId>77</k:historyId></k:WS_DoCompPreflightResult>"
                                   "</k:WS_DoCompPreflightResponse>"));
    _Kestrovan__WS_USCOREDoCompPreflight preflightReq;
    WsResponse<_Kestrovan__WS_USCOREDoCompPreflightResponse> preflightResp;
    ASSERT_EQ(Call(preflight, soap_call___Kestrovan__WS_USCOREDoCompPreflight, &preflightReq, preflightResp),
              SOAP_OK);
    // The wire sends 1 here, which counts as true just as the word does.
    EXPECT_TRUE(preflightResp.WS_DoCompPreflightResult->isUpdated);
    EXPECT_EQ(preflightResp.WS_DoCompPreflightResult->historyId, 77);
    EXPECT_EQ(preflightResp.WS_DoCompPreflightResult->isError, 0);  // missing: 0, no error
    EXPECT_EQ(preflightResp.WS_DoCompPreflightResult->errorDescription, nullptr);

    CannedCall restart(SoapReply("<k:WS_HandleRestartAdResponse><k:WS_HandleRestartAdResult>"
                                 "<k:retVal>-4294967290</k:retVal></k:WS_HandleRestartAdResult>"
                                 "</k:WS_HandleRestartAdResponse>"));
    _Kestrovan__WS_USCOREHandleRestartAd restartReq;
    WsResponse<_Kestrovan__WS_USCOREHandleRestartAdResponse> restartResp;
    ASSERT_EQ(Call(restart, soap_call___Kestrovan__WS_USCOREHandleRestartAd, &restartReq, restartResp), SOAP_OK);
    // A large negative value: cut to 32 bits, -4294967290 would become 6.
    EXPECT_EQ(restartResp.WS_HandleRestartAdResult->retVal, -4294967290LL);
}

// Reads the repeated parameters elements into name and value pairs, with an empty list and a list
// of three. One of the three lacks its value and one sends the value ahead of the name.
TEST(ResponseMessage, ProcedureParameterLists)
{
    struct Case
    {
        const char* items;
        // The pairs in the order sent, with "<null>" standing for a missing half, as ShownText
        // writes it.
        std::vector<std::pair<std::string, std::string>> expected;
    } cases[] = {
        {"", {}},
        {"<k:parameters><k:parameterName>@RET</k:parameterName><k:parameterValue>0</k:parameterValue>"
         "</k:parameters><k:parameters><k:parameterName>@ID</k:parameterName></k:parameters>"
         "<k:parameters><k:parameterValue>x</k:parameterValue><k:parameterName>@N</k:parameterName></k:parameters>",
         {{"@RET", "0"}, {"@ID", "<null>"}, {"@N", "x"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.items);
        // The result names its type through xsi:type here, with a prefix bound to the service
        // namespace, and must still be read as the expected record.
        CannedCall call(SoapReply(std::string("<k:WS_ExecuteProcedureRequestResponse>"
                                              "<k:WS_ExecuteProcedureRequestResult xsi:type=\"k:ExecuteProcedureResp\">"
                                              "<k:errorCode>0</k:errorCode><k:isError>0</k:isError>") +
                                  c.items + "</k:WS_ExecuteProcedureRequestResult></k:WS_ExecuteProcedureRequestResponse>"));
        _Kestrovan__WS_USCOREExecuteProcedureRequest req;
        WsResponse<_Kestrovan__WS_USCOREExecuteProcedureRequestResponse> resp;
        ASSERT_EQ(Call(call, soap_call___Kestrovan__WS_USCOREExecuteProcedureRequest, &req, resp), SOAP_OK);
        auto* result = resp.WS_ExecuteProcedureRequestResult;
        std::vector<std::pair<std::string, std::string>> got;
        for (int i = 0; i < result->__sizeparameters; ++i)
            got.emplace_back(ShownText(result->parameters[i]->parameterName), ShownText(result->parameters[i]->parameterValue));
        // Comparing the whole vectors checks count, order and content in one step; the pairs
        // themselves show up in a failure.
        EXPECT_EQ(got, c.expected);
        // With no parameters the count is 0 and the array pointer stays null, so code that uses
        // the list has to go by the count.
        if (c.expected.empty())
        {
            EXPECT_EQ(result->parameters, nullptr);
        }
    }
}

TEST(ResponseMessage, BlobTextsKeepUtf8InUtf8InputMode)
{
    // The same character is sent once as raw UTF-8 bytes and once as a character reference, and
    // U+4E2D as a reference. Both ways must give UTF-8 in the record: 233 becomes C3 A9 and not
    // the single byte E9 that the logon text has in plain mode.
    std::string texts = "<k:adOrderMsg>\xC3\xA9</k:adOrderMsg><k:adProdComment>&#233;</k:adProdComment>"
                        "<k:adKVProdComment/><k:adManusText>&#x4E2D;</k:adManusText>";
    CannedCall call(SoapReply("<k:WS_GetAdBlobDataResponse><k:WS_GetAdBlobDataResult>" + texts +
                              "</k:WS_GetAdBlobDataResult></k:WS_GetAdBlobDataResponse>"),
                    /*utf8Input=*/true);
    _Kestrovan__WS_USCOREGetAdBlobData req;
    WsResponse<_Kestrovan__WS_USCOREGetAdBlobDataResponse> resp;
    ASSERT_EQ(Call(call, soap_call___Kestrovan__WS_USCOREGetAdBlobData, &req, resp), SOAP_OK);
    auto* r = resp.WS_GetAdBlobDataResult;
    EXPECT_EQ(ShownText(r->adOrderMsg), "\xC3\xA9");
    EXPECT_EQ(ShownText(r->adProdComment), "\xC3\xA9");
    // An element that is present but empty gives "", while adOrderNotes, which was not sent, stays
    // null.
    EXPECT_EQ(ShownText(r->adKVProdComment), "");
    EXPECT_EQ(ShownText(r->adManusText), "\xE4\xB8\xAD");
    EXPECT_EQ(r->adOrderNotes, nullptr);
}

// Each typed row read from the reply and written again says exactly what the
// service sent: every column is known by its name, kind and place.
TEST(ResponseMessage, SearchRowsKeepEveryColumn)
{
    // One operation with its row element and the columns it must carry. The op value has no WS_
    // prefix; that is added in the loop.
    struct Kind
    {
        const char* op;
        const char* rowTag;
        std::vector<SearchColumn> columns;
    } kinds[] = {
        {"ExecuteDigitalSelect", "Digital_Table", DigitalColumns()},
        {"ExecutePrePrintSelect", "PrePrint_Table", PrePrintColumns()},
        {"ExecuteInternetSelect", "Internet_Table", InternetColumns()},
    };
    // Pins the size of each column list. The row comparison further down builds both the reply and
    // the expected text from these lists, so a column dropped from a list should be noticed here.
    EXPECT_EQ(kinds[0].columns.size(), 60u);
    EXPECT_EQ(kinds[1].columns.size(), 46u);
    EXPECT_EQ(kinds[2].columns.size(), 41u);

    for (const Kind& k : kinds)
    {
        SCOPED_TRACE(k.op);
        const std::string op = std::string("WS_") + k.op;
        // Three rows, the second with its columns in reverse order.
        std::string rows = RowXml(k.rowTag, k.columns, 0) + RowXml(k.rowTag, k.columns, 1, true) +
                           RowXml(k.rowTag, k.columns, 2);
        CannedCall call(SoapReply("<k:" + op + "Response><k:" + op + "Result><k:errorCode>0</k:errorCode>" +
                                  "<k:isError>0</k:isError>" + rows + "</k:" + op + "Result></k:" + op +
                                  "Response>"));
        // Holds the rows as text, because the typed response of each branch is gone when the
        // branch ends.
        std::vector<std::string> written;
        // The request, response and row types differ by operation, so the choice has to be made in
        // code and not in the table. A new entry in kinds needs its own branch, since anything
        // unmatched is taken as the Internet search.
        if (op == "WS_ExecuteDigitalSelect")
        {
            _Kestrovan__WS_USCOREExecuteDigitalSelect req;
            WsResponse<_Kestrovan__WS_USCOREExecuteDigitalSelectResponse> resp;
            ASSERT_EQ(Call(call, soap_call___Kestrovan__WS_USCOREExecuteDigitalSelect, &req, resp), SOAP_OK);
            for (int i = 0; i < resp.WS_ExecuteDigitalSelectResult->__sizeDigital_Table; ++i)
                written.push_back(Written(*resp.WS_ExecuteDigitalSelectResult->Digital_Table[i], "k:Digital_Table"));
        }
        else if (op == "WS_ExecutePrePrintSelect")
        {
            _Kestrovan__WS_USCOREExecutePrePrintSelect req;
            WsResponse<_Kestrovan__WS_USCOREExecutePrePrintSelectResponse> resp;
            ASSERT_EQ(Call(call, soap_call___Kestrovan__WS_USCOREExecutePrePrintSelect, &req, resp), SOAP_OK);
            for (int i = 0; i < resp.WS_ExecutePrePrintSelectResult->__sizePrePrint_Table; ++i)
                written.push_back(
                    Written(*resp.WS_ExecutePrePrintSelectResult->PrePrint_Table[i], "k:PrePrint_Table"));
        }
        else
        {
            _Kestrovan__WS_USCOREExecuteInternetSelect req;
            WsResponse<_Kestrovan__WS_USCOREExecuteInternetSelectResponse> resp;
            ASSERT_EQ(Call(call, soap_call___Kestrovan__WS_USCOREExecuteInternetSelect, &req, resp), SOAP_OK);
            for (int i = 0; i < resp.WS_ExecuteInternetSelectResult->__sizeInternet_Table; ++i)
                written.push_back(
                    Written(*resp.WS_ExecuteInternetSelectResult->Internet_Table[i], "k:Internet_Table"));
        }
        // Guards the index in the loop below, and shows that none of the three rows was lost or
        // doubled.
        ASSERT_EQ(written.size(), 3u);
        // Row 1 was sent in reverse but is compared with the forward form, so the order in which
        // columns arrive must have no influence on what is written.
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(CanonicalXml(written[row]), CanonicalXml(Wrapped(RowXml(k.rowTag, k.columns, row))))
                << "row " << row;
    }
}

TEST(ResponseMessage, SearchResultEdges)
{
    // No rows: count 0, no array. A row without content: all defaults.
    CannedCall none(SoapReply("<k:WS_ExecuteDigitalSelectResponse><k:WS_ExecuteDigitalSelectResult>"
                              "<k:errorCode>0</k:errorCode><k:isError>1</k:isError>"
                              "</k:WS_ExecuteDigitalSelectResult></k:WS_ExecuteDigitalSelectResponse>"));
    _Kestrovan__WS_USCOREExecuteDigitalSelect req;
    WsResponse<_Kestrovan__WS_USCOREExecuteDigitalSelectResponse> resp;
    // The body reports isError 1, yet the call itself returns SOAP_OK. Errors told by the service
    // are data in the record and have to be looked at separately.
    ASSERT_EQ(Call(none, soap_call___Kestrovan__WS_USCOREExecuteDigitalSelect, &req, resp), SOAP_OK);
    EXPECT_EQ(resp.WS_ExecuteDigitalSelectResult->__sizeDigital_Table, 0);
    EXPECT_EQ(resp.WS_ExecuteDigitalSelectResult->Digital_Table, nullptr);

    // The first row is an empty element and must still count as a row. The second holds a few
    // columns, with RANK sent twice as 1 and then 2, and the first value must stay.
    CannedCall sparse(SoapReply("<k:WS_ExecuteDigitalSelectResponse><k:WS_ExecuteDigitalSelectResult>"
                                "<k:Digital_Table/><k:Digital_Table><k:NUMCOLUMNS>2.5</k:NUMCOLUMNS>"
                                "<k:DATEDIFFERENCE>-3</k:DATEDIFFERENCE><k:RANK>1</k:RANK><k:RANK>2</k:RANK>"
                                "<k:PICKUPNUMBER/></k:Digital_Table>"
                                "</k:WS_ExecuteDigitalSelectResult></k:WS_ExecuteDigitalSelectResponse>"));
    WsResponse<_Kestrovan__WS_USCOREExecuteDigitalSelectResponse> sparseResp;
    ASSERT_EQ(Call(sparse, soap_call___Kestrovan__WS_USCOREExecuteDigitalSelect, &req, sparseResp), SOAP_OK);
    auto* result = sparseResp.WS_ExecuteDigitalSelectResult;
    ASSERT_EQ(result->__sizeDigital_Table, 2);
    EXPECT_EQ(result->Digital_Table[0]->ADNUMBER, nullptr);
    // A number that was not sent reads as 0, so it cannot be told from a 0 that was sent; a
    // missing text, in contrast, is null.
    EXPECT_EQ(result->Digital_Table[0]->RANK, 0);
    EXPECT_FLOAT_EQ(result->Digital_Table[1]->NUMCOLUMNS, 2.5f);
    EXPECT_EQ(result->Digital_Table[1]->DATEDIFFERENCE, -3);
    EXPECT_EQ(result->Digital_Table[1]->RANK, 1);  // a second value of a column is skipped
    EXPECT_EQ(ShownText(result->Digital_Table[1]->PICKUPNUMBER), "");
}

// A record element read where its base is expected becomes the record that
// its xsi:type names, when the prefix is bound to the service namespace.
TEST(ResponseMessage, DerivedRecordsChosenByXsiType)
{
    // The first two cases reach the derived type through different prefixes of the same namespace.
    // The other three must fall back to the base record: a prefix bound elsewhere, a type name
    // that does not fit here, and no type at all.
    struct Case
    {
        const char* typeAttr;
        long expectedType;
    } cases[] = {
        {"xmlns:q=\"KestrovanVelt\" xsi:type=\"q:RevertStatusResponse\"", SOAP_TYPE_Kestrovan__RevertStatusResponse},
        {"xsi:type=\"Kestrovan:RevertStatusResponse\"", SOAP_TYPE_Kestrovan__RevertStatusResponse},
        {"xmlns:q=\"urn:elsewhere\" xsi:type=\"q:RevertStatusResponse\"", SOAP_TYPE_Kestrovan__response},
        {"xsi:type=\"Kestrovan:ResizeAdRequest\"", SOAP_TYPE_Kestrovan__response},
        {"", SOAP_TYPE_Kestrovan__response},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typeAttr);
        ElementReader reader(std::string("<Kestrovan:r xmlns:Kestrovan=\"KestrovanVelt\""
                                          " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" ") +
                             c.typeAttr +
                             "><Kestrovan:errorCode>4</Kestrovan:errorCode><Kestrovan:statusId>9</Kestrovan:statusId>"
                             "</Kestrovan:r>");
        // The null third argument leaves it to the reader to create the record, which it must do
        // to be able to return a derived one.
        Kestrovan__response* r = soap_in_Kestrovan__response(reader.ctx.Soap(), "Kestrovan:r", nullptr, "");
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->soap_type(), c.expectedType);
        // Holds for the base record too, where the statusId that follows is an unknown element and
        // is passed over without failing the read.
        EXPECT_EQ(r->errorCode, 4);
        if (c.expectedType == SOAP_TYPE_Kestrovan__RevertStatusResponse)
        {
            EXPECT_EQ(static_cast<Kestrovan__RevertStatusResponse*>(r)->statusId, 9);
        }
    }

    // The type is chosen for each list item by itself. The first is typed and becomes a
    // ProdStatusInfo with its colour text; the second has the same child but no type, so it stays
    // an IdNamePair and the child is skipped.
    ElementReader pairs(
        "<k:r xmlns:k=\"KestrovanVelt\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
        "<k:allowedImageList xsi:type=\"k:ProdStatusInfo\"><k:id>1</k:id><k:staustColor>red</k:staustColor>"
        "</k:allowedImageList><k:allowedImageList><k:id>2</k:id><k:staustColor>skipped</k:staustColor>"
        "</k:allowedImageList></k:r>");
    // The document's root is k:r while the tag asked for is Kestrovan:r; they match because both
    // prefixes stand for the same namespace.
    auto* list = soap_in_Kestrovan__ImageListResponse(pairs.ctx.Soap(), "Kestrovan:r", nullptr, "");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->__sizeallowedImageList, 2);
    // Must hold before the static_cast in the next check, which does no checking of its own.
    ASSERT_EQ(list->allowedImageList[0]->soap_type(), SOAP_TYPE_Kestrovan__ProdStatusInfo);
    EXPECT_EQ(ShownText(static_cast<Kestrovan__ProdStatusInfo*>(list->allowedImageList[0])->staustColor), "red");
    EXPECT_EQ(list->allowedImageList[1]->soap_type(), SOAP_TYPE_Kestrovan__IdNamePair);
}

// Each name element carries one signed byte as a decimal number. 65 and 66 give A and B, and -23
// gives 256 - 23 = 233, the byte E9. 200 lies outside -128 to 127, and an empty element is no
// number, so both make the read fail.
TEST(ResponseMessage, ByteArraysArriveOneElementPerByte)
{
    struct Case
    {
        const char* names;
        bool ok;
        std::string bytes;
    } cases[] = {
        {"<k:name>65</k:name><k:name>66</k:name><k:name>-23</k:name>", true, "AB\xE9"},
        {"", true, ""},
        {"<k:name>200</k:name>", false, ""},
        {"<k:name/>", false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.names);
        ElementReader reader(std::string("<k:r xmlns:k=\"KestrovanVelt\"><k:id>7</k:id>") + c.names + "</k:r>");
        auto* pair = soap_in_Kestrovan__IdNamePair2(reader.ctx.Soap(), "Kestrovan:r", nullptr, "");
        // A rejected byte fails the whole record: the reader returns null and not a record with a
        // shorter name.
        EXPECT_EQ(pair != nullptr, c.ok);
        if (pair && c.ok)
        {
            // The length comes from the count, not from a terminator. With no name elements the
            // count is 0 and the pointer may be null, hence the empty literal in its place.
            EXPECT_EQ(std::string(pair->name ? pair->name : "", pair->__sizename), c.bytes);
        }
    }
}
