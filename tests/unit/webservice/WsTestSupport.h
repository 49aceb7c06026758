#pragma once
// Shared helpers of the message tests: a call context with a fake transport
// under it, the operation name of a recorded request, and the columns of the
// typed search rows.
#include "tests/support/FakeWsTransport.h"
#include "webservice/CWsCallContext.h"
#include "webservice/WsResponse.h"

#include <string>
#include <vector>

constexpr const char* kTestUrl = "http://kv.example:8080/WebService%202.0/KVWebservice.asmx";

/// The operation a request names in its SOAPAction ("WS_ExecuteSelect").
std::string ActionOperation(const std::string& request);

/// A reply holding `bodyContent` in a SOAP 1.1 envelope with HTTP 200.
std::string SoapReply(const std::string& bodyContent);

/// A call context whose transport answers with `reply`, whatever was sent.
struct CannedCall
{
    explicit CannedCall(const std::string& reply, bool utf8Input = false);
    struct soap* Soap() { return ctx.Soap(); }

    FakeWsTransport fake;
    CWsCallContext ctx;
};

/// One column of a typed search row: its element name and kind
/// ('s' text, 'i' int, 'l' 64-bit, 'f' float).
struct SearchColumn
{
    std::string name;
    char kind;
};
std::vector<SearchColumn> DigitalColumns();
std::vector<SearchColumn> PrePrintColumns();
std::vector<SearchColumn> InternetColumns();

/// The value the test rows carry in column `index` of row `row`, as written
/// on the wire: texts "<name>-<row>", numbers distinct per column and row.
std::string ColumnText(const SearchColumn& column, int index, int row);
/// A row element named `tag` holding every column (reversed: last first).
std::string RowXml(const std::string& tag, const std::vector<SearchColumn>& columns, int row,
                   bool reversed = false);
