/*
 * Keeps the starting texts of the search queries and fits them to the database and the display
 * settings. The constants are written for Oracle and never change; a locked set of working texts
 * starts from them, is patched once by plain text replacement, and is handed out as copies. A
 * reset puts the plain texts back, so the next patch reads the settings afresh. The quick joint-ad
 * text and the conversion of pane queries stand apart: they take no lock and need no patching
 * first.
 */
#include "src/search/SearchTemplates.h"

#include "Common/Prefs/CReadPrefs.h"
#include "Common/Db/DbSession.h"

#include <mutex>

namespace
{
// An ad gets a row for each of its run dates, and DENSE_RANK numbers the ads, not the rows: ids 5,
// 5 and 9 get ranks 1, 1 and 2. The true condition 1<>0 and the closing space let further AND
// conditions follow directly. Patch looks for pieces of this text character by character, double
// spaces and tabs included, so a change here may need the same change there.
const char* const kPrintTemplate =
    "SELECT A.AdNumber as C1, A.ProdComments as C2, A.ProdStatusId as C3, A.AssignedTo as C7, G.ProductId as C9,TO_CHAR(G.RunDateFirst, 'yyyy-mm-dd') as C10,"
    " TO_CHAR(G.RunDateLast, 'yyyy-mm-dd')  as C11,G.AdId as C12, G.AdOrderId as C13, 1 as C14, TO_CHAR(H.ProdDeadline, 'yyyy-mm-dd hh24:mi:ss') as C15,H.NumColumns as C16,"
    " H.ProdAdDepth as C17,H.ColorTypeId as C18, K.ACCOUNTNUMBER AS C19,K.NAME1 AS C20,K.AccountId as C21, G.EditionId as C22, G.ZoneId as C23,N.AdOrderNumber as C24,"
    " N.OrderStatusId as C25,  H.ProdAdWidth as C27,A.FileCreatorId as C28,A.PickUpNumber as C30,N.JointAdNumber as C31,G.PlacementId as C32 ,Q.ID as C33,N.SellerId as C34,"
    " (select userid from KV_LOCKOBJECT WHERE OBJECTID = G.AdId AND ObjectType=2 AND ISPREPRINT = 0) as C37,"
    "(SELECT COUNT(ID) FROM KV_PARENTJOINTADS  WHERE AOADINFOID = A.Id) AS C40,   A.AssignedProductionGroup as C41 , H.AdWidth as C42,H.AdDepth as C43,"
    "  N.IsPublishable as C45, abs(N.QuoteFlag-N.Quotetoorderflag) as C46, round((H.ProdDeadline - SysDate)*24*60) as C47,"
    "  (select COMPLEXITYID from KV_AOADPRODCOMPLEXITY WHERE AdInfoId = a.id) AS C48, A.AdTypeID as C49,"
    "  (SELECT HASHADCHANGES FROM KV_ADCHANGES WHERE AoAdInfoId = A.Id AND ISDIGITALAD = 1) AS C50, TO_CHAR(H.PROOFDEADLINE, 'yyyy-mm-dd hh24:mi:ss') AS C51,"
    " G.PositionId as C52,A.DoubleTruckFlag as C53,  N.REPId as C55,"
    "  (Select TO_CHAR(MC.TIMESTAMPSTATUS, 'yyyy-mm-dd hh24:mi:ss') from KV_ADLATESTCHANGES MC WHERE MC.ADINFOID = a.id) as C62,"
    "  (SELECT MS.ISMANUSCRIPT FROM KV_ADASMANUSCRIPT MS WHERE A.ID = MS.ADINFOID) AS C56 ,  G.SortText as C57, A.BleedFlag as C58 ,A.EXTERNALADNUMBER as C59 ,"
    "CU.ACCOUNTXREFNUMBER  as C60 , (Select MC.COMMENTHISTORYID from KV_ADLATESTCHANGES MC WHERE MC.ADINFOID = a.id) AS C61 ,"
    " (SELECT MIN(TO_CHAR(DELIVERYDATE, 'yyyy-mm-dd hh24:mi:ss')) FROM AODOCUMENTS WHERE ADORDERID = N.ID and DELIVERYDATE >= SysDate ) AS C64,K1.Name1 as C68,"
    "N.REBILLSOURCEORDERID as C77,TO_CHAR(N.CREATEDATE, 'yyyy-mm-dd hh24:mi:ss') as C78, (select PRIORITY from KV_DIGITALADINFO WHERE ADINFOID = a.id) AS C76,"
    " G.ISSTANDBY AS C79, round((sb.ENDDATE - SysDate)*24*60) as C100  ,TO_CHAR(sb.STARTDATE, 'yyyy-mm-dd') as C101, TO_CHAR(sb.ENDDATE, 'yyyy-mm-dd')  as C102,"
    " TO_CHAR(sb.ENDDATE, 'yyyy-mm-dd hh24:mi:ss') AS C103  ,DENSE_RANK() over(order by A.Id) as Rank  FROM \tAoAdInfo A  INNER JOIN AoAdRunSchedule G ON \t\tA.Id = G.AdId"
    " INNER JOIN AoAdRunDates RD ON\t\tG.Id  = RD.adrunscheduleid "
    " LEFT OUTER join AOSTANDBYRUNDATES sb on  sb.ADRUNSCHEDULEID = G.ID AND A.ID NOT IN (SELECT ADID FROM KV_DIGITALARCHIVEDADS)"
    " INNER JOIN AoAdOrder N ON \t\t\t\tG.AdOrderId\t\t= N.Id\t\t\tAND N.ProductionRequiredFlag <> 0  INNER JOIN AoAdContent H ON \t\t\tA.Id \t\t\t= H.AdInfoId\tAND H.VersionNum = 1"
    " LEFT OUTER JOIN AOORDERCUSTOMERS J ON \t\tG.AdOrderId \t= J.AdOrderId AND J.primaryordererflag = 1 INNER JOIN AoProdMethod Q ON \t\t\tA.ProdMethodId \t= Q.Id "
    " LEFT OUTER JOIN CUSTOMER K ON J.CUSTOMERID = K.ACCOUNTID   LEFT OUTER JOIN customeraccxref CU ON K.AccountId = CU.CUSTACCID"
    " LEFT OUTER JOIN AOORDERCUSTOMERS J1 ON \t\tG.ADORDERID \t= J1.ADORDERID\t  AND J1.PrimaryPayorFlag=1 LEFT OUTER JOIN Customer K1 ON J1.CustomerId= K1.AccountId WHERE 1<>0 ";

// The conditions inside the first INNER JOIN filter like a WHERE: the preprint type has to be
// among the values in SHAPPSETTINGS, and archived preprints drop out. The lock's ISPREPRINT = 1
// has to stay in the ON of its LEFT JOIN; in the WHERE it would drop every preprint that nobody
// has locked.
const char* const kPreprintTemplate =
    "SELECT A.Preprintnumber AS C1 , TO_CHAR(A.DateExpected, 'yyyy-mm-dd hh24:mi:ss') AS C2, A.PrinterNotes AS C3, A.PREPRINTTYPEID AS C4, N.SellerId as C5,"
    "MA.AssignedTo AS C8, G1.ProductId AS C11, TO_CHAR(G.StartDate, 'yyyy-mm-dd') AS C12, TO_CHAR(G.Enddate, 'yyyy-mm-dd') AS C13, A.PREPRINTCOLORID AS C14,"
    " K.ACCOUNTNUMBER AS C15,K.NAME1 AS C16,G1.EditionId AS C17, G1.ZoneId AS C18, N.AdOrderNumber AS C19, N.IsPublishable AS C20, abs(N.QuoteFlag-N.Quotetoorderflag) AS C21,"
    " N.OrderStatusId AS C22, LO.USERID AS C23, MA.ComplexityId AS C24 ,MA.AssignedProductionGroup AS C25, G1.PreprintId AS C26,"
    " round((A.DateExpected - SysDate)*24*60) as C27, A.Sides as C28, MA.ProdStatusId as C29,  G1.AdOrderId as C32,"
    "  (SELECT HASHADCHANGES FROM KV_ADCHANGES WHERE AoAdInfoId = A.Id AND ISDIGITALAD = 0) AS C33,  K.AccountId as C34, A.PageCount as C35, N.REPId as C37,"
    " TO_CHAR(MC.TIMESTAMPSTATUS, 'yyyy-mm-dd hh24:mi:ss') AS C43, MS.ISMANUSCRIPT AS C38 ,MA.FileCreatorId as C39 ,G1.Notes as C40 ,CU.ACCOUNTXREFNUMBER as C41 ,"
    "MC.COMMENTHISTORYID AS C42 ,K1.Name1 as C44,MA.PRIORITY AS C46, N.REBILLSOURCEORDERID AS C47,TO_CHAR(N.CREATEDATE, 'yyyy-mm-dd hh24:mi:ss') as C48,A.OVERRIDEWIDTH AS C49,"
    " A.OVERRIDEDEPTH AS C50, A.BleedFlag as C51,A.PICKUPNUMBER AS C52, A.PRODMETHODID AS C53,DENSE_RANK() over(order by A.Id) as Rank   FROM AOPREPRINTINFO A"
    " INNER JOIN AOPRPRUNSCHEDULE G1     ON A.Id = G1.PreprintId AND A.PREPRINTTYPEID IN (SELECT VARVALUE from SHAPPSETTINGS WHERE LOWER(VARNAME) = 'prefspreprinttype' AND PROGRAMID = 163)  AND A.ID NOT IN ( SELECT ADID FROM KV_PREPRINTARCHIVEDADS)INNER JOIN KV_PREPRINTINFO MA      ON MA.PREPRINTINFOID = A.ID"
    " INNER JOIN AOPRPRUNDATES G    ON G1.id = G.Prprunscheduleid INNER JOIN AOADORDER N\t\t\t    ON G1.AdOrderId = N.Id"
    " LEFT OUTER JOIN AOORDERCUSTOMERS J      ON G1.AdOrderId = J.AdOrderId AND J.primaryordererflag = 1 LEFT OUTER JOIN CUSTOMER K ON J.CUSTOMERID = K.ACCOUNTID"
    " LEFT OUTER JOIN customeraccxref CU ON K.AccountId = CU.CUSTACCID LEFT OUTER JOIN KV_PREPRINTADLATESTCHANGES MC ON A.ID = MC.PREPRINTINFOID"
    " LEFT OUTER JOIN KV_LOCKOBJECT LO ON\tG1.PreprintId = LO.OBJECTID AND LO.ObjectType=2 AND LO.ISPREPRINT = 1"
    " LEFT OUTER JOIN KV_PREPRINTASMANUSCRIPT MS ON  A.Id = MS.PREPRINTINFOID LEFT OUTER JOIN AOORDERCUSTOMERS J1      ON G1.AdOrderId = J1.AdOrderId AND J1.PrimaryPayorFlag=1"
    " LEFT OUTER JOIN Customer K1 ON \t J1.CustomerId= K1.AccountId WHERE 1<>0 ";

// An ad here is a campaign together with one of its units, so both ids take part in the ranking
// and in the lock join: units 1 and 2 of one campaign rank as two ads. Lock rows are told apart by
// ISPREPRINT, which is 0 in the print text, 1 in the preprint text and 2 here. The content joins
// are outer joins, so a unit without content still appears, with C37 and C39 NULL.
const char* const kInternetTemplate =
    "SELECT A.CAMPAIGNTYPEID AS C1, A.CAMPAIGNCATID AS C2, A.VIEWTYPE AS C3, A.QUANTITYREQUESTED AS C4, TO_CHAR(A.STARTDATE, 'yyyy-mm-dd hh24:mi:ss') AS C5,"
    " TO_CHAR(A.ENDDATE, 'yyyy-mm-dd') AS C6, A.CAMPAIGNNUMBER AS C7, A.NOTES AS C8, A.INTERNALNOTESID AS C9, AU.ID AS C10, AU.CREATIVELOCATION AS C11 , AU.CLICKTHRU AS C12,"
    " AU.EXTRAHTML AS C13, AU.ALTTEXT AS C14,  AF.SITEID AS C15, AF.SECTIONID AS C16, AF.PAGEID AS C17, AO.ADORDERNUMBER AS C18, AO.ORDERSTATUSID AS C19, AO.SELLERID AS C20,"
    " AO.ISPUBLISHABLE AS C21, abs(AO.QUOTEFLAG-AO.QUOTETOORDERFLAG) AS C22, AO.REPID AS C23, K.ACCOUNTNUMBER AS C24, K.NAME1 AS C25, K.ACCOUNTID AS C26,"
    "\tKV.ASSIGNEDPRODUCTIONGROUPID AS C27, KV.STATUSID AS C28, KV.ASSIGNEDTO AS C29, CU.ACCOUNTXREFNUMBER as C30, AU.INTERNETUNITID AS C31, A.ID AS C32, KV.PRIORITY AS C33 ,"
    "TO_CHAR(AO.CREATEDATE, 'yyyy-mm-dd hh24:mi:ss') as C34,KV.ID as C35,KV.FILECREATORID AS C36, IC.PRODMETHODID AS C37,KV.COMPLEXITYID AS C38, IC.CONTENTTYPEID AS C39  ,"
    "LO.USERID AS C40 ,DENSE_RANK() over(order by A.Id,AU.ID) as Rank  FROM AOINCAMPAIGN A INNER JOIN KV_INTERNETADINFO KV ON KV.CAMPAIGNID = A.ID "
    " INNER JOIN AOINCAMPAIGNUNIT AU ON AU.CAMPAIGNID = A.ID AND KV.CAMPAIGNUNITID = AU.ID"
    " INNER JOIN AOINFLIGHT AF ON A.ID = AF.CAMPAIGNID AND AF.INTERNETUNITID = AU.INTERNETUNITID  LEFT JOIN AoInContentRotation ICR ON AF.FLIGHTGROUPID = ICR.FLIGHTGROUPID "
    " LEFT JOIN AoInContentLink ICL ON ICL.OWNERID = ICR.ID  LEFT JOIN AoInContent IC ON IC.ID = ICL.CONTENTID INNER JOIN AOADORDER AO ON AO.ID = A.ADORDERID"
    " INNER JOIN AOORDERCUSTOMERS J ON A.ADORDERID = J.ADORDERID AND J.ORDEREDBY = 1 AND J.PRIMARYORDERERFLAG = 1 INNER JOIN CUSTOMER K ON J.CUSTOMERID = K.ACCOUNTID"
    " LEFT OUTER JOIN customeraccxref CU ON K.AccountId = CU.CUSTACCID"
    " LEFT OUTER JOIN KV_LOCKOBJECT LO ON\tA.ID = LO.OBJECTID AND LO.ObjectType=2 AND LO.ISPREPRINT = 2 AND LO.CAMPAIGNUNITID = KV.CAMPAIGNUNITID  WHERE 1<>0 ";

// Yields distinct joint-ad numbers in a single column, COL. The aliases differ from the print
// text: the order is B here and N there, the run schedule E here and G there, so a condition
// written for one does not fit the other. Patch leaves this text alone.
const char* const kJointTemplate =
    "SELECT DISTINCT B.JOINTADNUMBER as COL FROM AOADORDER B INNER JOIN AOORDERCUSTOMERS C on C.ADORDERID  = B.ID INNER JOIN AOADRUNSCHEDULE E on E.ADORDERID  = C.ADORDERID"
    " INNER JOIN AoAdRunDates RD ON\t\tE.Id  = RD.adrunscheduleid  INNER JOIN AOADINFO A ON A.ID = E.ADID INNER JOIN AOADCONTENT AO ON AO.ADINFOID  = A.ID"
    " INNER JOIN CUSTOMER D on C.CUSTOMERID = D.ACCOUNTID INNER JOIN AOPRODUCTS F on E.PRODUCTID  = F.ID INNER JOIN AOPRODMETHOD Q ON A.PRODMETHODID = Q.ID"
    " INNER JOIN USRUSERS U on B.SELLERID = U.USERID LEFT OUTER JOIN AODOCUMENTS DOC ON DOC.ADORDERID = B.ID WHERE 1<>0 AND  B.JOINTADNUMBER IS NOT NULL ";

// There is no WHERE here. The test for a number sits in the ON of the last inner join, where it
// filters just as well, and QuickJointAdTemplate can add another AND to it.
const char* const kQuickJointAdBase =
    "SELECT DISTINCT B.JOINTADNUMBER AS COL \t\t\t\t\t\t\t\t\t\t\t\tFROM AOADORDER B INNER JOIN AOADRUNSCHEDULE E ON "
    "E.ADORDERID = B.ID  INNER JOIN AoAdRunDates RD ON\t\tE.Id  = RD.adrunscheduleid  \t\t\t\t\t\t\t\t\t\t\t\t"
    "INNER JOIN AOADINFO A ON E.ADID = A.ID \t\t\t\t\t\t\t\t\t\t\t\tINNER JOIN AOORDERCUSTOMERS C ON E.ADORDERID  = "
    "C.ADORDERID \t\t\t\t\t\t\t\t\t\t\t\tINNER JOIN CUSTOMER D ON C.CUSTOMERID = D.ACCOUNTID AND B.JOINTADNUMBER IS NOT NULL";

// The working texts and their patched flag share one object, so assigning a fresh one restores
// both together and they cannot disagree.
struct Templates
{
    wxString print{kPrintTemplate};
    wxString preprint{kPreprintTemplate};
    wxString internet{kInternetTemplate};
    wxString joint{kJointTemplate};
    bool patched = false;
};

// Guards everything in Global(). As a local static it exists from the first call on, whatever the
// order in which source files are initialised.
std::mutex& Lock()
{
    static std::mutex lock;
    return lock;
}

// Callers must hold Lock() for as long as they use the reference.
Templates& Global()
{
    static Templates templates;
    return templates;
}

/// The setting's stored text is "0".
bool Off(CReadPrefs* prefs, CReadPrefs::Key key)
{
    // Without preferences, or with any text other than "0", an empty one included, the column
    // counts as shown.
    return prefs && prefs->Text(key) == "0";
}

wxString Setting(CReadPrefs* prefs, CReadPrefs::Key key)
{
    // The empty text matches neither "1" nor "2" in Patch, so without preferences the time left
    // runs to the production deadline.
    return prefs ? prefs->Text(key) : wxString();
}

// Edits the working texts in place, and the order matters, because each Replace sees what the
// earlier ones left. Replace respects letter case and quietly changes nothing when its text is not
// found. A column that is switched off becomes NULL under its old alias, so the select list keeps
// its length and order. The caller holds the lock and passes unpatched texts.
void Patch(Templates& t)
{
    CReadPrefs* prefs = CReadPrefs::Instance();
    // Read once, so that all the steps below agree on the dialect.
    const bool sqlServer = !IsOracleDialect.load();
    const wxString timeLeft = Setting(prefs, CReadPrefs::PrefsAppTimeLeftOn);

    // For database versions up to 230 NULLs take the places of C49 to C51, so the result has the
    // same columns for every version.
    if (CorvexDbVersion.load() <= 230)
        t.preprint.Replace(",A.OVERRIDEWIDTH AS C49, A.OVERRIDEDEPTH AS C50, A.BleedFlag as C51",
                           ",NULL AS C49, NULL AS C50, NULL as C51");
    // SQL Server has no TO_CHAR or SysDate. The sorted TOP 1 gives the earliest delivery still
    // ahead, as MIN does over the texts, because texts that begin with the year sort like their
    // dates.
    if (sqlServer)
        t.print.Replace("(SELECT MIN(TO_CHAR(DELIVERYDATE, 'yyyy-mm-dd hh24:mi:ss')) FROM AODOCUMENTS WHERE ADORDERID = "
                        "N.ID and DELIVERYDATE >= SysDate )",
                        "(SELECT TOP 1 CONVERT(VARCHAR(20), DELIVERYDATE, 120) FROM AODOCUMENTS WHERE ADORDERID = N.ID "
                        "AND DELIVERYDATE IS NOT NULL AND DELIVERYDATE >= GETDATE() ORDER BY DELIVERYDATE )");
    // Only the subtraction matches, so C47 counts the minutes to the proof deadline while C15 goes
    // on giving the production deadline.
    if (timeLeft == "1")
        t.print.Replace("H.ProdDeadline - SysDate", "H.ProofDeadline - SysDate");
    // NVL falls back to the production deadline when the proof deadline is NULL; with setting "1"
    // the time left would then be NULL.
    if (timeLeft == "2")
        t.print.Replace("H.ProdDeadline - SysDate", "NVL(H.ProofDeadline, H.ProdDeadline) - SysDate");
    if (sqlServer)
    {
        // Oracle subtracts dates in days, so a deadline half a day ahead gives 0.5*24*60 = 720
        // minutes; DATEDIFF with mi counts minutes directly. It runs from now to the deadline, so
        // both forms turn negative once the deadline has passed.
        t.print.Replace("round((sb.ENDDATE - SysDate)*24*60)", "DATEDIFF(mi,GetDate(),sb.ENDDATE)");
        t.print.Replace("round((H.ProdDeadline - SysDate)*24*60)", "DATEDIFF(mi,GetDate(),H.ProdDeadline)");
        // The time-left step above has already changed the deadline's name, so the search has to
        // use the form it left behind.
        if (timeLeft == "1")
            t.print.Replace("round((H.ProofDeadline - SysDate)*24*60)", "DATEDIFF(mi,GetDate(),H.ProofDeadline)");
        if (timeLeft == "2")
            t.print.Replace("round((NVL(H.ProofDeadline, H.ProdDeadline) - SysDate)*24*60)",
                            "DATEDIFF(mi,GetDate(),NVL(H.ProofDeadline, H.ProdDeadline))");
        // Has to come after the replacement above, which still looks for NVL; the NVL inside the
        // DATEDIFF it wrote is turned into COALESCE here.
        t.print.Replace("NVL", "COALESCE");
        t.preprint.Replace("round((A.DateExpected - SysDate)*24*60)", "DATEDIFF(mi,GetDate(),A.DateExpected)");
        // For flags of 0 and 1 the exclusive or equals the absolute difference: 1 and 0 give 1, 1
        // and 1 give 0.
        t.preprint.Replace("abs(N.QuoteFlag-N.Quotetoorderflag)", "(N.QuoteFlag  ^ N.Quotetoorderflag )");
        t.print.Replace("abs(N.QuoteFlag-N.Quotetoorderflag)", "(N.QuoteFlag  ^ N.Quotetoorderflag )");
        t.internet.Replace("abs(AO.QUOTEFLAG-AO.QUOTETOORDERFLAG)", "AO.QUOTEFLAG ^ AO.QUOTETOORDERFLAG");
        // Style 120 writes yyyy-mm-dd hh:mi:ss on a 24-hour clock, the same layout as the long
        // Oracle mask. Its 19 characters fit into varchar(20), while varchar(10) cuts the text off
        // after the date.
        t.internet.Replace("TO_CHAR(A.STARTDATE, 'yyyy-mm-dd hh24:mi:ss')", "Convert(varchar(20), A.STARTDATE, 120)");
        t.internet.Replace("TO_CHAR(A.ENDDATE, 'yyyy-mm-dd')", "Convert(varchar(10), A.ENDDATE, 120)");
        t.print.Replace("TO_CHAR(G.RunDateFirst, 'yyyy-mm-dd')", "Convert(varchar(10), G.RunDateFirst, 120)");
        t.print.Replace("TO_CHAR(G.RunDateLast, 'yyyy-mm-dd')", "Convert(varchar(10), G.RunDateLast, 120)");
        t.print.Replace("TO_CHAR(H.ProdDeadline, 'yyyy-mm-dd hh24:mi:ss')", "Convert(varchar(20), H.ProdDeadline, 120)");
        t.print.Replace("TO_CHAR(H.PROOFDEADLINE, 'yyyy-mm-dd hh24:mi:ss')", "Convert(varchar(20),  H.PROOFDEADLINE, 120)");
        t.print.Replace("TO_CHAR(MC.TIMESTAMPSTATUS, 'yyyy-mm-dd hh24:mi:ss')",
                        "Convert(varchar(20), MC.TIMESTAMPSTATUS, 120)");
        t.print.Replace("TO_CHAR(N.CREATEDATE, 'yyyy-mm-dd hh24:mi:ss')", "Convert(varchar(20),  N.CREATEDATE, 120)");
        t.print.Replace("TO_CHAR(sb.STARTDATE, 'yyyy-mm-dd')", "Convert(varchar(10),  sb.STARTDATE, 120)");
        // The quote right after dd keeps this from matching the longer mask of C103, which the
        // next line converts.
        t.print.Replace("TO_CHAR(sb.ENDDATE, 'yyyy-mm-dd')", "Convert(varchar(10),  sb.ENDDATE, 120)");
        t.print.Replace("TO_CHAR(sb.ENDDATE, 'yyyy-mm-dd hh24:mi:ss')", "Convert(varchar(20), sb.ENDDATE, 120)");
        t.preprint.Replace("TO_CHAR(A.DateExpected, 'yyyy-mm-dd hh24:mi:ss')", "Convert(varchar(20), A.DateExpected, 120)");
        t.preprint.Replace("TO_CHAR(G.StartDate, 'yyyy-mm-dd')", "Convert(varchar(10), G.StartDate, 120)");
        t.preprint.Replace("TO_CHAR(G.Enddate, 'yyyy-mm-dd')", "Convert(varchar(10), G.Enddate, 120)");
        t.preprint.Replace("TO_CHAR(MC.TIMESTAMPSTATUS, 'yyyy-mm-dd hh24:mi:ss')",
                           "Convert(varchar(10), MC.TIMESTAMPSTATUS, 120)");
        t.preprint.Replace("TO_CHAR(N.CREATEDATE, 'yyyy-mm-dd hh24:mi:ss')", "Convert(varchar(20), N.CREATEDATE, 120)");
        t.internet.Replace("TO_CHAR(AO.CREATEDATE, 'yyyy-mm-dd hh24:mi:ss')", "Convert(varchar(20), AO.CREATEDATE, 120)");
    }
    if (Off(prefs, CReadPrefs::PrefsAppShowCustomerAlias))
    {
        // Column and join go together, since a column read from CU without its join would name an
        // unknown alias. The searched join ends in a space, which is there in all three texts
        // because another join follows.
        for (wxString* text : {&t.print, &t.preprint, &t.internet})
        {
            text->Replace("CU.ACCOUNTXREFNUMBER", "NULL");
            text->Replace("LEFT OUTER JOIN customeraccxref CU ON K.AccountId = CU.CUSTACCID ", " ");
        }
    }
    if (Off(prefs, CReadPrefs::PrefsAppShowComplexity))
    {
        // The print text loses its whole sub-select. The other two lose just the column, because
        // MA and KV supply further columns and their joins have to stay.
        t.print.Replace("(select COMPLEXITYID from KV_AOADPRODCOMPLEXITY WHERE AdInfoId = a.id)", "NULL");
        t.preprint.Replace("MA.ComplexityId", "NULL");
        t.internet.Replace("KV.COMPLEXITYID", "NULL");
    }
    if (Off(prefs, CReadPrefs::PrefsAppShowManuScript))
    {
        t.print.Replace("(SELECT MS.ISMANUSCRIPT FROM KV_ADASMANUSCRIPT MS WHERE A.ID = MS.ADINFOID)", "NULL");
        t.preprint.Replace("MS.ISMANUSCRIPT", "NULL");
        // Nothing else in the preprint text reads MS once its column is NULL, so the join can go
        // as well.
        t.preprint.Replace("LEFT OUTER JOIN KV_PREPRINTASMANUSCRIPT MS ON  A.Id = MS.PREPRINTINFOID ", "");
    }
    if (Off(prefs, CReadPrefs::PrefsAppShowSortText))
    {
        t.print.Replace("G.SortText", "NULL");
        t.preprint.Replace("G1.Notes", "NULL");
    }
    if (Off(prefs, CReadPrefs::PrefsAppShowBleed))
        t.print.Replace("A.BleedFlag", "NULL");
    if (Off(prefs, CReadPrefs::PrefsAppShowExternal))
        t.print.Replace("A.EXTERNALADNUMBER", "NULL");
    if (Off(prefs, CReadPrefs::PrefsAppShowTimeStatusChange))
    {
        // On SQL Server the column was converted above and keeps its value.
        t.print.Replace("TO_CHAR(MC.TIMESTAMPSTATUS, 'yyyy-mm-dd hh24:mi:ss')", "NULL");
        // The join of MC stays, because C42 still takes the comment id from it.
        t.preprint.Replace("TO_CHAR(MC.TIMESTAMPSTATUS, 'yyyy-mm-dd hh24:mi:ss')", "NULL");
    }
    if (Off(prefs, CReadPrefs::PrefsAppShowPayor))
    {
        t.print.Replace("K1.Name1", "NULL");
        t.print.Replace("LEFT OUTER JOIN Customer K1 ON J1.CustomerId= K1.AccountId", "");
        // K1 is reached through J1, and nothing else uses J1, so both payor joins can go.
        t.print.Replace("LEFT OUTER JOIN AOORDERCUSTOMERS J1 ON \t\tG.ADORDERID \t= J1.ADORDERID\t  AND J1.PrimaryPayorFlag=1", "");
        // Must run after the J1 join has been removed, so that only the orderer's join is left to
        // match. With inner joins an order without a primary orderer or its customer drops out of
        // the result; the outer joins keep it with NULL customer columns.
        t.print.Replace("LEFT OUTER JOIN AOORDERCUSTOMERS", "INNER JOIN AOORDERCUSTOMERS");
        t.print.Replace("LEFT OUTER JOIN CUSTOMER K ", "INNER JOIN CUSTOMER K ");
        t.preprint.Replace("K1.Name1", "NULL");
        t.preprint.Replace("LEFT OUTER JOIN AOORDERCUSTOMERS J1      ON G1.AdOrderId = J1.AdOrderId AND J1.PrimaryPayorFlag=1", "");
        t.preprint.Replace("LEFT OUTER JOIN Customer K1 ON \t J1.CustomerId= K1.AccountId", "");
        // The same order as in the print text: the payor joins go first, then the orderer's joins
        // become inner ones.
        t.preprint.Replace("LEFT OUTER JOIN AOORDERCUSTOMERS", "INNER JOIN AOORDERCUSTOMERS");
        t.preprint.Replace("LEFT OUTER JOIN CUSTOMER K ", "INNER JOIN CUSTOMER K ");
    }
    if (Off(prefs, CReadPrefs::PrefsAppShowPriority))
    {
        t.print.Replace("(select PRIORITY from KV_DIGITALADINFO WHERE ADINFOID = a.id)", "NULL");
        t.preprint.Replace("MA.PRIORITY", "NULL");
        t.internet.Replace("KV.PRIORITY", "NULL");
    }
}
} // namespace

// The copy is made before the guard lets go, so a patch or reset on another thread cannot change
// it halfway. Until PatchSearchTemplatesOnce has run, the caller gets the plain Oracle text; the
// preprint and internet getters work the same way.
wxString PrintSearchTemplate()
{
    std::lock_guard<std::mutex> guard(Lock());
    return Global().print;
}

wxString PreprintSearchTemplate()
{
    std::lock_guard<std::mutex> guard(Lock());
    return Global().preprint;
}

wxString InternetSearchTemplate()
{
    std::lock_guard<std::mutex> guard(Lock());
    return Global().internet;
}

// Patching does not alter this text, but the lock is still needed, because a reset assigns it
// anew.
wxString JointSearchTemplate()
{
    std::lock_guard<std::mutex> guard(Lock());
    return Global().joint;
}

// Oracle stores an empty string as NULL, so IS NOT NULL already leaves empty numbers out, and a
// comparison with '' would be true for no row at all. SQL Server keeps the two apart and needs the
// second test. Both forms end in a space, so more text can follow.
wxString QuickJointAdTemplate(bool oracle)
{
    return wxString(kQuickJointAdBase) + (oracle ? " " : " AND B.JOINTADNUMBER <>'' ");
}

// Rewrites the listed Oracle date pieces in place; a query that holds none of them stays as it is.
// The match respects letter case and spacing, so code that builds such queries has to spell the
// pieces as in the table.
void ConvertPaneQueryForSqlServer(wxString& query)
{
    // The run-dates forms keep only the date, where the Oracle forms carry the time too.
    static const char* const kPieces[][2] = {
        {"TO_CHAR(KVG.dateCreated, 'yyyy-mm-dd')", "CONVERT(varchar(10), KVG.dateCreated, 120)"},
        {"TO_CHAR(KVG.dateLastModified, 'yyyy-mm-dd')", "CONVERT(varchar(10), KVG.dateLastModified, 120)"},
        {"TO_CHAR(KVG.dateLastAccessed, 'yyyy-mm-dd')", "CONVERT(varchar(10), KVG.dateLastAccessed, 120)"},
        {"TO_CHAR(B.StartDate, 'yyyy-mm-dd hh24:mi:ss')", "CONVERT(varchar(10), B.StartDate, 120)"},
        {"TO_CHAR(B.EndDate, 'yyyy-mm-dd hh24:mi:ss')", "CONVERT(varchar(10), B.EndDate, 120)"},
        {"TO_CHAR(SB.StartDate, 'yyyy-mm-dd hh24:mi:ss')", "CONVERT(varchar(10), SB.StartDate, 120)"},
        {"TO_CHAR(SB.EndDate, 'yyyy-mm-dd hh24:mi:ss')", "CONVERT(varchar(10), SB.EndDate, 120)"},
        {"TO_CHAR(Docs.DeliveryDate, 'yyyy-mm-dd')", "CONVERT(varchar(10), Docs.DeliveryDate, 120)"},
    };
    // Each piece includes its opening bracket, so TO_CHAR(B.StartDate is not found inside
    // TO_CHAR(SB.StartDate. The false limits Replace to the first occurrence of a piece.
    for (const auto& piece : kPieces)
        query.Replace(piece[0], piece[1], false);
}

// Tells how things stand at the moment of the call; a patch or reset on another thread may change
// it right afterwards.
bool AreSearchTemplatesPatched()
{
    std::lock_guard<std::mutex> guard(Lock());
    return Global().patched;
}

// Testing the flag and patching happen under one lock, so two threads cannot both patch and no
// getter sees a half-patched text. Settings changed later have no effect until
// ResetSearchTemplates has run.
void PatchSearchTemplatesOnce()
{
    std::lock_guard<std::mutex> guard(Lock());
    if (Global().patched)
        return;
    // The mutex is not recursive, so nothing that Patch calls may come back to the functions here
    // that take the lock.
    Patch(Global());
    Global().patched = true;
}

// One assignment restores the texts and clears the flag, so the next PatchSearchTemplatesOnce
// works from the settings and dialect of that time. Copies handed out earlier keep their old text.
void ResetSearchTemplates()
{
    std::lock_guard<std::mutex> guard(Lock());
    Global() = Templates();
}
