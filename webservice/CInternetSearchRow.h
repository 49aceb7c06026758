#pragma once
/// One internet ad found by a search: a plain copy of a typed internet-ad row.
/// Texts hold the bytes the service sent; 64-bit columns keep their low 32 bits.
#include <string>

struct CInternetSearchRow
{
    int CAMPAIGNTYPEID = 0;
    int CAMPAIGNCATID = 0;
    int VIEWTYPE = 0;
    int QUANTITYREQUESTED = 0;
    std::string STARTDATE;
    std::string ENDDATE;
    std::string CAMPAIGNNUMBER;
    std::string NOTES;
    int INTERNALNOTESID = 0;
    int CAMPAIGNUNITID = 0;
    std::string CREATIVELOCATION;
    std::string CLICKTHRU;
    std::string EXTRAHTML;
    std::string ALTTEXT;
    int SITEID = 0;
    int SECTIONID = 0;
    int PAGEID = 0;
    std::string ADORDERNUMBER;
    int ORDERSTATUSID = 0;
    int SELLERID = 0;
    int ISPUBLISHABLE = 0;
    int QUOTEFLAG = 0;
    int REPId = 0;
    std::string ACCOUNTNUMBER;
    std::string CUSTOMERNAME;
    int ACCOUNTID = 0;
    int ASSIGNEDPRODUCTIONGROUPID = 0;
    int STATUSID = 0;
    int ASSIGNEDTO = 0;
    std::string ACCOUNTXREFNUMBER;
    int INTERNETUNITID = 0;
    int CAMPAIGNID = 0;
    std::string CREATEDATE;
    int PRIORITY = 0;
    int RANK = 0;
    int INTERNETINFOID = 0;
    std::string FILECREATORID;
    int PRODMETHODID = 0;
    int COMPLEXITYID = 0;
    int CONTENTTYPEID = 0;
    int LOCKEDBYUSERID = 0;
};
