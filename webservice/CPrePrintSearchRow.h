#pragma once
/// One preprint found by a search: a plain copy of a typed preprint row.
/// Texts hold the bytes the service sent; 64-bit columns keep their low 32 bits.
#include <string>

struct CPrePrintSearchRow
{
    std::string PREPRINTNUMBER;
    std::string DATEEXPECTED;
    std::string PRINTERNOTES;
    int PREPRINTTYPEID = 0;
    int SELLERID = 0;
    int ASSIGNEDTO = 0;
    int PRODUCTID = 0;
    std::string STARTDATE;
    std::string ENDDATE;
    int PREPRINTCOLORID = 0;
    std::string ACCOUNTNUMBER;
    std::string NAME;
    int EDITIONID = 0;
    int ZONEID = 0;
    std::string ADORDERNUMBER;
    int ISPUBLISHABLE = 0;
    int QUOTEFLAG = 0;
    int ORDERSTATUSID = 0;
    int USERID = 0;
    int COMPLEXITYID = 0;
    int ASSIGNEDPRODUCTIONGROUP = 0;
    int PREPRINTID = 0;
    int DATEDIFFERENCE = 0;
    int SIDES = 0;
    int PRODSTATUSID = 0;
    int ADORDERID = 0;
    int HASHADCHANGES = 0;
    int ACCOUNTID = 0;
    int PAGECOUNT = 0;
    int REPId = 0;
    std::string TIMESTAMPSTATUS;
    int ISMANUSCRIPT = 0;
    std::string FILECREATORID;
    std::string NOTES;
    std::string ACCOUNTXREFNUMBER;
    int HISTORYID = 0;
    std::string CUSTOMERNAME;
    int REBILLSOURCEORDERID = 0;
    std::string CREATEDATE;
    int PRIORITY = 0;
    float OVERRIDEWIDTH = 0.0f;
    float OVERRIDEDEPTH = 0.0f;
    int BLEEDFLAG = 0;
    std::string PICKUPNUMBER;
    int PRODMETHODID = 0;
    int RANK = 0;
};
