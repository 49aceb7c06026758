/*
 * Holds one print-ad result as plain values that own their texts, so a row can be copied and kept
 * on its own. Numbers start at 0 and texts empty, so a member never assigned looks the same as one
 * the service sent as 0 or empty.
 */
#pragma once
/// One print ad found by a search: a plain copy of a typed print-ad row.
/// Texts hold the bytes the service sent; 64-bit columns keep their low 32 bits.
#include <string>

struct CDigitalSearchRow
{
    std::string ADNUMBER;
    std::string PRODCOMMENTS;
    int PRODSTATUSID = 0;
    int ASSIGNEDTO = 0;
    int PRODUCTID = 0;
    // Dates and deadlines are kept as text here, with no parsing or check.
    std::string RUNDATEFIRST;
    std::string RUNDATELAST;
    std::string STANDBYSTARTDATE;
    std::string STANDBYENDDATE;
    std::string STANDBYPRODDEADLINE;
    int ADID = 0;
    int ADORDERID = 0;
    int VERSION = 0;
    std::string PRODDEADLINE;
    float NUMCOLUMNS = 0.0f;
    std::string PRODUCEDADDEPTH;
    int COLORTYPEID = 0;
    std::string ACCOUNTNUMBER;
    std::string NAME;
    int ACCOUNTID = 0;
    int EDITIONID = 0;
    int ZONEID = 0;
    std::string ADORDERNUMBER;
    int ORDERSTATUSID = 0;
    std::string PRODADWIDTH;
    std::string FILECREATORID;
    std::string PICKUPNUMBER;
    std::string JOINTADNUMBER;
    int PLACEMENTID = 0;
    int PRODMETHODID = 0;
    int SELLERID = 0;
    int USERID = 0;
    int JOINTADCOUNT = 0;
    int ASSIGNEDPRODUCTIONGROUP = 0;
    std::string AdWidth;
    std::string AdDepth;
    int ISPUBLISHABLE = 0;
    int QUOTEFLAG = 0;
    // A 64-bit column: 4294968335 (2^32 + 1039) is kept as 1039.
    int DATEDIFFERENCE = 0;
    int COMPLEXITYID = 0;
    int ADTYPEID = 0;
    // Also cut from 64 bits, so a non-zero multiple of 2^32 would read as 0.
    int HASHADCHANGES = 0;
    std::string PROOFDEADLINE;
    int POSITIONID = 0;
    int DOUBLETRUCKFLAG = 0;
    int REPId = 0;
    std::string TIMESTAMPSTATUS;
    int ISMANUSCRIPT = 0;
    std::string SORTTEXT;
    int BLEEDFLAG = 0;
    std::string EXTERNALADNUMBER;
    std::string ACCOUNTXREFNUMBER;
    int HISTORYID = 0;
    std::string DELIVERYDATE;
    std::string CUSTOMERNAME;
    int REBILLSOURCEORDERID = 0;
    // Stands after the customer name here but before it in the tests' DigitalColumns, so pair
    // members with columns by name, not by position.
    std::string CREATEDATE;
    int PRIORITY = 0;
    int ISSTANDBY = 0;
    int RANK = 0;
};
