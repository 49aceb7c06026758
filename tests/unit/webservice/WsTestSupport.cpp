/*
 * Builds the canned messages the web service tests feed to a call and reads back what a call sent.
 * The column lists give names and kinds in a fixed order, RowXml turns a list into one row
 * element, and SoapReply wraps such content for CannedCall to answer with. A cell's value follows
 * from its column's name, kind and position and from the row number, so a test can work out the
 * expected value by calling ColumnText again.
 */
#include "tests/unit/webservice/WsTestSupport.h"

#include <sstream>

std::string ActionOperation(const std::string& request)
{
    for (const auto& h : SplitHttp(request).headers)
        if (h.first == "SOAPAction")
        {
            // The value is expected in quotes: for "urn/Op" with its quotes (8 characters, slash
            // at 4) this takes 2 characters from 5, giving Op without the closing quote. A value
            // with no slash comes back whole, quotes included.
            std::string v = h.second;
            size_t slash = v.find('/');
            return slash == std::string::npos ? v : v.substr(slash + 1, v.size() - slash - 2);
        }
    return std::string();
}

std::string SoapReply(const std::string& bodyContent)
{
    return HttpReply(SoapEnvelope(bodyContent));
}

// The lambda holds its own copy of the reply, since it outlives the constructor's argument. The
// fake is declared before the context, so it is still there while the context is destroyed.
CannedCall::CannedCall(const std::string& reply, bool utf8Input)
    : fake([reply](const std::string&) { return reply; }), ctx(kTestUrl, utf8Input)
{
    fake.Attach(ctx.Soap());
}

namespace
{
// Each item must end in a colon and one kind letter: "ADID:i" becomes the name ADID and the kind
// i.
std::vector<SearchColumn> Parse(const char* list)
{
    std::vector<SearchColumn> columns;
    std::istringstream in(list);
    std::string item;
    while (in >> item)
        columns.push_back({item.substr(0, item.size() - 2), item.back()});
    return columns;
}
}  // namespace

std::vector<SearchColumn> DigitalColumns()
{
    // The space ending each literal matters: the pieces are joined, and without it two items would
    // fuse into one column. Inserting a column shifts the numbers of those after it.
    return Parse(
        "ADNUMBER:s PRODCOMMENTS:s PRODSTATUSID:i ASSIGNEDTO:i PRODUCTID:i RUNDATEFIRST:s RUNDATELAST:s "
        "STANDBYSTARTDATE:s STANDBYENDDATE:s STANDBYPRODDEADLINE:s ADID:i ADORDERID:i VERSION:i PRODDEADLINE:s "
        "NUMCOLUMNS:f PRODUCEDADDEPTH:s COLORTYPEID:i ACCOUNTNUMBER:s NAME:s ACCOUNTID:i EDITIONID:i ZONEID:i "
        "ADORDERNUMBER:s ORDERSTATUSID:i PRODADWIDTH:s FILECREATORID:s PICKUPNUMBER:s JOINTADNUMBER:s "
        "PLACEMENTID:i PRODMETHODID:i SELLERID:i USERID:i JOINTADCOUNT:i ASSIGNEDPRODUCTIONGROUP:i AdWidth:s "
        "AdDepth:s ISPUBLISHABLE:i QUOTEFLAG:i DATEDIFFERENCE:l COMPLEXITYID:i ADTYPEID:i HASHADCHANGES:l "
        "PROOFDEADLINE:s POSITIONID:i DOUBLETRUCKFLAG:i REPId:i TIMESTAMPSTATUS:s ISMANUSCRIPT:i SORTTEXT:s "
        "BLEEDFLAG:i EXTERNALADNUMBER:s ACCOUNTXREFNUMBER:s HISTORYID:i DELIVERYDATE:s CREATEDATE:s "
        "CUSTOMERNAME:s REBILLSOURCEORDERID:i PRIORITY:i ISSTANDBY:i RANK:i");
}

std::vector<SearchColumn> PrePrintColumns()
{
    return Parse(
        "PREPRINTNUMBER:s DATEEXPECTED:s PRINTERNOTES:s PREPRINTTYPEID:i SELLERID:i ASSIGNEDTO:i PRODUCTID:i "
        "STARTDATE:s ENDDATE:s CREATEDATE:s PREPRINTCOLORID:i ACCOUNTNUMBER:s NAME:s EDITIONID:i ZONEID:i "
        "ADORDERNUMBER:s ISPUBLISHABLE:i QUOTEFLAG:i ORDERSTATUSID:i USERID:i COMPLEXITYID:i "
        "ASSIGNEDPRODUCTIONGROUP:i PREPRINTID:i DATEDIFFERENCE:l SIDES:i PRODSTATUSID:i ADORDERID:i "
        "HASHADCHANGES:l ACCOUNTID:i PAGECOUNT:i REPId:i TIMESTAMPSTATUS:s ISMANUSCRIPT:i FILECREATORID:s "
        "NOTES:s ACCOUNTXREFNUMBER:s HISTORYID:i CUSTOMERNAME:s REBILLSOURCEORDERID:i PRIORITY:i "
        "OVERRIDEWIDTH:f OVERRIDEDEPTH:f BLEEDFLAG:i PICKUPNUMBER:s PRODMETHODID:i RANK:i");
}

std::vector<SearchColumn> InternetColumns()
{
    return Parse(
        "CAMPAIGNTYPEID:i CAMPAIGNCATID:i VIEWTYPE:i QUANTITYREQUESTED:i STARTDATE:s ENDDATE:s CREATEDATE:s "
        "CAMPAIGNNUMBER:s NOTES:s INTERNALNOTESID:i CAMPAIGNUNITID:i CREATIVELOCATION:s CLICKTHRU:s "
        "EXTRAHTML:s ALTTEXT:s SITEID:i SECTIONID:i PAGEID:i ADORDERNUMBER:s ORDERSTATUSID:i SELLERID:i "
        "ISPUBLISHABLE:i QUOTEFLAG:i REPId:i ACCOUNTNUMBER:s CUSTOMERNAME:s ACCOUNTID:i "
        "ASSIGNEDPRODUCTIONGROUPID:i STATUSID:i ASSIGNEDTO:i ACCOUNTXREFNUMBER:s INTERNETUNITID:i CAMPAIGNID:i "
        "PRIORITY:i RANK:i INTERNETINFOID:i FILECREATORID:s PRODMETHODID:i COMPLEXITYID:i CONTENTTYPEID:i "
        "LOCKEDBYUSERID:i");
}

// For row 2 and index 4 the kinds i, l and f give 2005, 4294969301 and 2005.5. Numbers stay
// distinct between rows only while a list has fewer than 1000 columns.
std::string ColumnText(const SearchColumn& column, int index, int row)
{
    switch (column.kind)
    {
    case 's': return column.name + "-" + std::to_string(row);
    case 'i': return std::to_string(1000 * row + index + 1);
    case 'l': return std::to_string((1LL << 32) + 1000 * row + index + 1);  // beyond 32 bits on purpose
    default: return std::to_string(1000 * row + index + 1) + ".5";
    }
}

std::string RowXml(const std::string& tag, const std::vector<SearchColumn>& columns, int row, bool reversed)
{
    std::string xml = "<k:" + tag + ">";
    for (size_t n = 0; n < columns.size(); ++n)
    {
        // Only the order changes: the column's own index goes to ColumnText, so a reversed row
        // carries the same values.
        size_t i = reversed ? columns.size() - 1 - n : n;
        const SearchColumn& c = columns[i];
        xml += "<k:" + c.name + ">" + ColumnText(c, static_cast<int>(i), row) + "</k:" + c.name + ">";
    }
    return xml + "</k:" + tag + ">";
}
