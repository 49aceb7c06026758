// The three typed search selects and the plain copies of their rows.
#include "webservice/WsOperations.h"

#include "webservice/WsCallSupport.h"

using namespace ws;

namespace
{
// Each copy assigns every column of the typed row; a text the row does not
// carry becomes empty, a 64-bit column keeps its low 32 bits.
void Copy(const Kestrovan__Digital_USCORETableRow& from, CDigitalSearchRow& to)
{
    to.ADNUMBER = Text(from.ADNUMBER);
    to.PRODCOMMENTS = Text(from.PRODCOMMENTS);
    to.PRODSTATUSID = from.PRODSTATUSID;
    to.ASSIGNEDTO = from.ASSIGNEDTO;
    to.PRODUCTID = from.PRODUCTID;
    to.RUNDATEFIRST = Text(from.RUNDATEFIRST);
    to.RUNDATELAST = Text(from.RUNDATELAST);
    to.STANDBYSTARTDATE = Text(from.STANDBYSTARTDATE);
    to.STANDBYENDDATE = Text(from.STANDBYENDDATE);
    to.STANDBYPRODDEADLINE = Text(from.STANDBYPRODDEADLINE);
    to.ADID = from.ADID;
    to.ADORDERID = from.ADORDERID;
    to.VERSION = from.VERSION;
    to.PRODDEADLINE = Text(from.PRODDEADLINE);
    to.NUMCOLUMNS = from.NUMCOLUMNS;
    to.PRODUCEDADDEPTH = Text(from.PRODUCEDADDEPTH);
    to.COLORTYPEID = from.COLORTYPEID;
    to.ACCOUNTNUMBER = Text(from.ACCOUNTNUMBER);
    to.NAME = Text(from.NAME);
    to.ACCOUNTID = from.ACCOUNTID;
    to.EDITIONID = from.EDITIONID;
    to.ZONEID = from.ZONEID;
    to.ADORDERNUMBER = Text(from.ADORDERNUMBER);
    to.ORDERSTATUSID = from.ORDERSTATUSID;
    to.PRODADWIDTH = Text(from.PRODADWIDTH);
    to.FILECREATORID = Text(from.FILECREATORID);
    to.PICKUPNUMBER = Text(from.PICKUPNUMBER);
    to.JOINTADNUMBER = Text(from.JOINTADNUMBER);
    to.PLACEMENTID = from.PLACEMENTID;
    to.PRODMETHODID = from.PRODMETHODID;
    to.SELLERID = from.SELLERID;
    to.USERID = from.USERID;
    to.JOINTADCOUNT = from.JOINTADCOUNT;
    to.ASSIGNEDPRODUCTIONGROUP = from.ASSIGNEDPRODUCTIONGROUP;
    to.AdWidth = Text(from.AdWidth);
    to.AdDepth = Text(from.AdDepth);
    to.ISPUBLISHABLE = from.ISPUBLISHABLE;
    to.QUOTEFLAG = from.QUOTEFLAG;
    to.DATEDIFFERENCE = Low32(from.DATEDIFFERENCE);
    to.COMPLEXITYID = from.COMPLEXITYID;
    to.ADTYPEID = from.ADTYPEID;
    to.HASHADCHANGES = Low32(from.HASHADCHANGES);
    to.PROOFDEADLINE = Text(from.PROOFDEADLINE);
    to.POSITIONID = from.POSITIONID;
    to.DOUBLETRUCKFLAG = from.DOUBLETRUCKFLAG;
    to.REPId = from.REPId;
    to.TIMESTAMPSTATUS = Text(from.TIMESTAMPSTATUS);
    to.ISMANUSCRIPT = from.ISMANUSCRIPT;
    to.SORTTEXT = Text(from.SORTTEXT);
    to.BLEEDFLAG = from.BLEEDFLAG;
    to.EXTERNALADNUMBER = Text(from.EXTERNALADNUMBER);
    to.ACCOUNTXREFNUMBER = Text(from.ACCOUNTXREFNUMBER);
    to.HISTORYID = from.HISTORYID;
    to.DELIVERYDATE = Text(from.DELIVERYDATE);
    to.CUSTOMERNAME = Text(from.CUSTOMERNAME);
    to.REBILLSOURCEORDERID = from.REBILLSOURCEORDERID;
    to.CREATEDATE = Text(from.CREATEDATE);
    to.PRIORITY = from.PRIORITY;
    to.ISSTANDBY = from.ISSTANDBY;
    to.RANK = from.RANK;
}

void Copy(const Kestrovan__PrePrint_USCORETableRow& from, CPrePrintSearchRow& to)
{
    to.PREPRINTNUMBER = Text(from.PREPRINTNUMBER);
    to.DATEEXPECTED = Text(from.DATEEXPECTED);
    to.PRINTERNOTES = Text(from.PRINTERNOTES);
    to.PREPRINTTYPEID = from.PREPRINTTYPEID;
    to.SELLERID = from.SELLERID;
    to.ASSIGNEDTO = from.ASSIGNEDTO;
    to.PRODUCTID = from.PRODUCTID;
    to.STARTDATE = Text(from.STARTDATE);
    to.ENDDATE = Text(from.ENDDATE);
    to.PREPRINTCOLORID = from.PREPRINTCOLORID;
    to.ACCOUNTNUMBER = Text(from.ACCOUNTNUMBER);
    to.NAME = Text(from.NAME);
    to.EDITIONID = from.EDITIONID;
    to.ZONEID = from.ZONEID;
    to.ADORDERNUMBER = Text(from.ADORDERNUMBER);
    to.ISPUBLISHABLE = from.ISPUBLISHABLE;
    to.QUOTEFLAG = from.QUOTEFLAG;
    to.ORDERSTATUSID = from.ORDERSTATUSID;
    to.USERID = from.USERID;
    to.COMPLEXITYID = from.COMPLEXITYID;
    to.ASSIGNEDPRODUCTIONGROUP = from.ASSIGNEDPRODUCTIONGROUP;
    to.PREPRINTID = from.PREPRINTID;
    to.DATEDIFFERENCE = Low32(from.DATEDIFFERENCE);
    to.SIDES = from.SIDES;
    to.PRODSTATUSID = from.PRODSTATUSID;
    to.ADORDERID = from.ADORDERID;
    to.HASHADCHANGES = Low32(from.HASHADCHANGES);
    to.ACCOUNTID = from.ACCOUNTID;
    to.PAGECOUNT = from.PAGECOUNT;
    to.REPId = from.REPId;
    to.TIMESTAMPSTATUS = Text(from.TIMESTAMPSTATUS);
    to.ISMANUSCRIPT = from.ISMANUSCRIPT;
    to.FILECREATORID = Text(from.FILECREATORID);
    to.NOTES = Text(from.NOTES);
    to.ACCOUNTXREFNUMBER = Text(from.ACCOUNTXREFNUMBER);
    to.HISTORYID = from.HISTORYID;
    to.CUSTOMERNAME = Text(from.CUSTOMERNAME);
    to.REBILLSOURCEORDERID = from.REBILLSOURCEORDERID;
    to.CREATEDATE = Text(from.CREATEDATE);
    to.PRIORITY = from.PRIORITY;
    to.OVERRIDEWIDTH = from.OVERRIDEWIDTH;
    to.OVERRIDEDEPTH = from.OVERRIDEDEPTH;
    to.BLEEDFLAG = from.BLEEDFLAG;
    to.PICKUPNUMBER = Text(from.PICKUPNUMBER);
    to.PRODMETHODID = from.PRODMETHODID;
    to.RANK = from.RANK;
}

void Copy(const Kestrovan__Internet_USCORETableRow& from, CInternetSearchRow& to)
{
    to.CAMPAIGNTYPEID = from.CAMPAIGNTYPEID;
    to.CAMPAIGNCATID = from.CAMPAIGNCATID;
    to.VIEWTYPE = from.VIEWTYPE;
    to.QUANTITYREQUESTED = from.QUANTITYREQUESTED;
    to.STARTDATE = Text(from.STARTDATE);
    to.ENDDATE = Text(from.ENDDATE);
    to.CAMPAIGNNUMBER = Text(from.CAMPAIGNNUMBER);
    to.NOTES = Text(from.NOTES);
    to.INTERNALNOTESID = from.INTERNALNOTESID;
    to.CAMPAIGNUNITID = from.CAMPAIGNUNITID;
    to.CREATIVELOCATION = Text(from.CREATIVELOCATION);
    to.CLICKTHRU = Text(from.CLICKTHRU);
    to.EXTRAHTML = Text(from.EXTRAHTML);
    to.ALTTEXT = Text(from.ALTTEXT);
    to.SITEID = from.SITEID;
    to.SECTIONID = from.SECTIONID;
    to.PAGEID = from.PAGEID;
    to.ADORDERNUMBER = Text(from.ADORDERNUMBER);
    to.ORDERSTATUSID = from.ORDERSTATUSID;
    to.SELLERID = from.SELLERID;
    to.ISPUBLISHABLE = from.ISPUBLISHABLE;
    to.QUOTEFLAG = from.QUOTEFLAG;
    to.REPId = from.REPId;
    to.ACCOUNTNUMBER = Text(from.ACCOUNTNUMBER);
    to.CUSTOMERNAME = Text(from.CUSTOMERNAME);
    to.ACCOUNTID = from.ACCOUNTID;
    to.ASSIGNEDPRODUCTIONGROUPID = from.ASSIGNEDPRODUCTIONGROUPID;
    to.STATUSID = from.STATUSID;
    to.ASSIGNEDTO = from.ASSIGNEDTO;
    to.ACCOUNTXREFNUMBER = Text(from.ACCOUNTXREFNUMBER);
    to.INTERNETUNITID = from.INTERNETUNITID;
    to.CAMPAIGNID = from.CAMPAIGNID;
    to.CREATEDATE = Text(from.CREATEDATE);
    to.PRIORITY = from.PRIORITY;
    to.RANK = from.RANK;
    to.INTERNETINFOID = from.INTERNETINFOID;
    to.FILECREATORID = Text(from.FILECREATORID);
    to.PRODMETHODID = from.PRODMETHODID;
    to.COMPLEXITYID = from.COMPLEXITYID;
    to.CONTENTTYPEID = from.CONTENTTYPEID;
    to.LOCKEDBYUSERID = from.LOCKEDBYUSERID;
}
// Appends a plain copy of every row of the answer, in the answer's order.
template <class Row, class Plain>
void AppendRows(Row* const* list, int count, std::vector<Plain>& rows)
{
    if (!list)
        return;
    for (int i = 0; i < count; ++i)
    {
        if (!list[i])
            continue;
        Plain plain;
        Copy(*list[i], plain);
        rows.push_back(plain);
    }
}

// One typed select: `read` copies what the answer holds, when it holds a result.
template <class Request, class Response, class Stub, class Read>
int TypedSelect(const char* url, const std::string& sql, Stub stub, Read read)
{
    CWsCallContext ctx(url);
    Request request;
    request.strQuery = Always(sql);
    WsResponse<Response> response;
    int rc = CallWsStub(ctx.Soap(), stub, url, &request, response);
    if (rc == SOAP_OK)
        read(response);
    return rc;
}
}  // namespace

int WsExecuteDigitalSelect(const char* url, const std::string& sql, std::vector<CDigitalSearchRow>& rows,
                           CWsErrorReport* report)
{
    if (auto b = IWsBackend::Instance())
        return b->ExecuteDigitalSelect(url, sql, rows, report);
    return TypedSelect<_Kestrovan__WS_USCOREExecuteDigitalSelect, _Kestrovan__WS_USCOREExecuteDigitalSelectResponse>(
        url, sql, soap_call___Kestrovan__WS_USCOREExecuteDigitalSelect, [&](const auto& response) {
            if (const auto* answer = response.WS_ExecuteDigitalSelectResult)
            {
                AppendRows(answer->Digital_Table, answer->__sizeDigital_Table, rows);
                CopyReport(*answer, report);
            }
        });
}

int WsExecutePrePrintSelect(const char* url, const std::string& sql, std::vector<CPrePrintSearchRow>& rows,
                            CWsErrorReport* report)
{
    if (auto b = IWsBackend::Instance())
        return b->ExecutePrePrintSelect(url, sql, rows, report);
    return TypedSelect<_Kestrovan__WS_USCOREExecutePrePrintSelect,
                       _Kestrovan__WS_USCOREExecutePrePrintSelectResponse>(
        url, sql, soap_call___Kestrovan__WS_USCOREExecutePrePrintSelect, [&](const auto& response) {
            if (const auto* answer = response.WS_ExecutePrePrintSelectResult)
            {
                AppendRows(answer->PrePrint_Table, answer->__sizePrePrint_Table, rows);
                CopyReport(*answer, report);
            }
        });
}

int WsExecuteInternetSelect(const char* url, const std::string& sql, std::vector<CInternetSearchRow>& rows,
                            CWsErrorReport* report)
{
    if (auto b = IWsBackend::Instance())
        return b->ExecuteInternetSelect(url, sql, rows, report);
    return TypedSelect<_Kestrovan__WS_USCOREExecuteInternetSelect,
                       _Kestrovan__WS_USCOREExecuteInternetSelectResponse>(
        url, sql, soap_call___Kestrovan__WS_USCOREExecuteInternetSelect, [&](const auto& response) {
            if (const auto* answer = response.WS_ExecuteInternetSelectResult)
            {
                AppendRows(answer->Internet_Table, answer->__sizeInternet_Table, rows);
                CopyReport(*answer, report);
            }
        });
}
