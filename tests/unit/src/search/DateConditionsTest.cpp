// Date comparisons, "Dates" ranges, publication dates and to-do day windows.
#include "tests/unit/src/search/SearchCases.h"
#include "src/search/SearchState.h"

namespace
{
using H = CSearchAdsHelper;

/// The dialect's present moment followed by an offset.
wxString Now(const char* offset = "")
{
    return wxString(IsOracleDialect ? "SysDate" : "GetDate()") + offset;
}

auto Compare(int field, int op, const char* offset = "")
{
    return [=](H& h) { h.AddComparison(field, op, Now(offset)); };
}

auto Range(const char* value, int kind)
{
    return [=](H& h) { h.AddDateRange(value, kind); };
}

auto Window(int field, int day)
{
    return [=](H& h) { h.AddToDoDayWindow(field, day); };
}

TEST_F(SearchBuilderTest, DateComparisons)
{
    RunCases({
        {"deadline from today", Compare(6, 7), Part::Print,
         " (( H.PRODDEADLINE IS NOT NULL AND G.isstandby=0 AND TRUNC(H.ProdDeadline)  >=TRUNC(SysDate) ) OR (G.isstandby=1 AND "
         "sb.ENDDATE is not null AND  sb.ENDDATE  >=TRUNC(SysDate) )) ",
         " (( H.PRODDEADLINE IS NOT NULL AND G.isstandby=0 AND H.ProdDeadline  >=DATEADD(dd, 0, DATEDIFF(dd, 0,GetDate())) ) OR "
         "(G.isstandby=1 AND sb.ENDDATE is not null AND  sb.ENDDATE  >=DATEADD(dd, 0, DATEDIFF(dd, 0,GetDate())) )) "},
        {"stand-by ads only",
         [](H& h) {
             CSearchState::Instance().SetStandbyOnlySearch(true);
             h.AddComparison(6, 7, Now());
         },
         Part::Print, " AND   sb.ENDDATE  >=TRUNC(SysDate)", " AND  sb.ENDDATE  >=DATEADD(dd, 0, DATEDIFF(dd, 0,GetDate()))"},
        {"deadline, joint query", Compare(6, 7, "+1"), Part::Joint,
         " AND AO.PRODDEADLINE IS NOT NULL AND TRUNC(AO.PRODDEADLINE) >=TRUNC(SysDate)+1",
         " AND AO.PRODDEADLINE IS NOT NULL AND  AO.PRODDEADLINE  >=DATEADD(dd, 0, DATEDIFF(dd, 0,GetDate()+1))"},
        {"deadline, preprint", Compare(6, 4, "+2"), Part::Preprint, "A.Id = G1.PreprintId AND TRUNC(A.DateExpected)  <TRUNC(SysDate)+2",
         "A.Id = G1.PreprintId AND A.DATEEXPECTED IS NOT NULL  AND A.DATEEXPECTED  <DATEADD(dd, 0, DATEDIFF(dd, 0,GetDate()+2))"},
        {"start date", Compare(7, 7, "-3"), Part::Print,
         " ((G.isstandby=0 AND G.RunDateFirst  >=TRUNC(SysDate)-3 ) OR (G.isstandby=1 AND  sb.STARTDATE  >=TRUNC(SysDate)-3 )) ",
         " (( G.RunDateFirst IS NOT NULL AND G.isstandby=0 AND G.RunDateFirst  >= CONVERT(varchar(10),GetDate()-3,101) ) OR "
         "(G.isstandby=1 AND  sb.STARTDATE  >= CONVERT(varchar(10),GetDate()-3,101) )) "},
        {"start date, internet", Compare(7, 7), Part::Internet,
         "KV.CAMPAIGNID = A.ID AND A.STARTDATE IS NOT NULL AND A.STARTDATE  >=TRUNC(SysDate)",
         "KV.CAMPAIGNID = A.ID AND A.STARTDATE IS NOT NULL AND A.STARTDATE  >= CONVERT(varchar(10),GetDate(),101)"},
        {"earliest deadline", Compare(8, 4, "+1"), Part::Print, " NVL(H.ProofDeadline, H.ProdDeadline) <SysDate+1",
         " COALESCE(H.ProofDeadline, H.ProdDeadline) <GetDate()+1"},
        {"proof deadline", Compare(21, 7), Part::Print,
         "LEFT OUTER JOIN AODOCUMENTS DOC ON DOC.ADORDERID = N.ID WHERE 1<>0  AND TRUNC(NVL(DOC.DELIVERYDATE, H.ProofDeadline)) >=TRUNC(SysDate)",
         " AND COALESCE(DOC.DELIVERYDATE, H.ProofDeadline) IS NOT NULL AND COALESCE(DOC.DELIVERYDATE, H.ProofDeadline) "
         ">=DATEADD(dd, 0, DATEDIFF(dd, 0,GetDate()))"},
        {"proof deadline finds no preprints", Compare(21, 7), Part::Preprint, "AND 1<>1", "AND 1<>1"},
        {"proof deadline finds no internet ads", Compare(21, 7), Part::Internet, "WHERE 1<>1", "WHERE 1<>1"},
        {"proof deadline, exact child ads",
         [](H& h) {
             CReadPrefs::Instance()->SetText(CReadPrefs::PrefsShowExactChildAd, "1");
             h.AddComparison(21, 7, Now());
         },
         Part::Child, " AND TRUNC( H.proofdeadline)  >=TRUNC(SysDate)", " AND   H.proofdeadline  >=DATEADD(dd, 0, DATEDIFF(dd, 0,GetDate()))"},
        {"colour name", [](H& h) { h.AddComparison(20, 1, "Re'd"); }, Part::Print, "I.Name LIKE '%Re''d%' ", "I.Name LIKE '%Re''d%' "},
        {"colour name with a bracket", [](H& h) { h.AddComparison(20, 1, "R[e]d"); }, Part::Print, "I.Name LIKE '%R[e]d%' ",
         "I.Name LIKE '%R[[]e]d%' "},
        {"external number is null", [](H& h) { h.AddComparison(30, 3, "NULL"); }, Part::Print, "A.ExternalAdnumber  IS NULL",
         "(A.ExternalAdnumber IS NULL OR A.ExternalAdnumber = '')"},
        {"colour is empty", [](H& h) { h.AddComparison(20, 3, "NULL"); }, Part::Preprint, "I.Name IS NULL",
         "(I.Name IS NULL OR I.Name = '')"},
        {"no field", [](H& h) { h.AddComparison(11, 7, "1"); }, Part::Print, "!>= 1", "!>= 1"},
    });
}

TEST_F(SearchBuilderTest, DateRanges)
{
    RunCases({
        {"start window", Range("-3,+5", 0), Part::Print, "G.RunDateFirst  <TRUNC(SysDate)+6",
         "G.RunDateFirst  < CONVERT(varchar(10),GetDate()+6,101)"},
        {"start window lower end", Range("-3,+5", 0), Part::Print, "G.RunDateFirst  >=TRUNC(SysDate)-3",
         "G.RunDateFirst  >= CONVERT(varchar(10),GetDate()-3,101)"},
        // The deadline windows end a day later than the start-date window.
        {"deadline window", Range("-3,+5", 1), Part::Print, "TRUNC(H.ProdDeadline)  <TRUNC(SysDate)+7",
         "H.ProdDeadline  <DATEADD(dd, 0, DATEDIFF(dd, 0,GetDate()+7))"},
        {"proof window", Range("+0,+0", 2), Part::Print, "TRUNC(NVL(DOC.DELIVERYDATE, H.ProofDeadline)) <TRUNC(SysDate)+2",
         "COALESCE(DOC.DELIVERYDATE, H.ProofDeadline) <DATEADD(dd, 0, DATEDIFF(dd, 0,GetDate()+2))"},
        {"only the upper end", Range(",+0", 0), Part::Print, "!RunDateFirst  >=", "!RunDateFirst  >="},
        {"only the upper end, its bound", Range(",+0", 0), Part::Print, "G.RunDateFirst  <TRUNC(SysDate)+1", nullptr},
        {"only the lower end", Range("-2,", 0), Part::Print, "!G.RunDateFirst  <", "!G.RunDateFirst  <"},
        {"publication range", Range("-1,+2", 3), Part::Print, " AND   RT.EFFECTIVEDATE BETWEEN TRUNC(SysDate)-1 AND TRUNC(SysDate)+2 ",
         " AND   RT.EFFECTIVEDATE BETWEEN CONVERT(VARCHAR(10),GETDATE()-1, 101) AND CONVERT(VARCHAR(10),GETDATE()+2, 101) "},
        {"publication equal ends", Range("+1,+1", 3), Part::Print, " AND  RT.EFFECTIVEDATE = TRUNC(SYSDATE)+1",
         " AND  RT.EFFECTIVEDATE = CONVERT(VARCHAR(10),GETDATE()+1, 101)"},
        {"publication one end", Range(",+3", 3), Part::Preprint, "RT.CATEGORYSUBCODE = 256  AND RT.EFFECTIVEDATE = TRUNC(SYSDATE)+3",
         "RT.CATEGORYSUBCODE = 256  AND RT.EFFECTIVEDATE = CONVERT(VARCHAR(10),GETDATE()+3, 101)"},
        {"publication, internet flight", Range("-1,+2", 3), Part::Internet,
         "AG.ENDDATE IS NOT NULL  AND NOT((AG.ENDDATE < TRUNC(SYSDATE)-1) OR (AG.StartDate > TRUNC(SysDate)+2))  INNER JOIN AOADORDER",
         " AND NOT((AG.ENDDATE < CONVERT(VARCHAR(10),GETDATE()-1, 101)) OR (AG.STARTDATE > CONVERT(VARCHAR(10),GETDATE()+2, 101))) "
         "INNER JOIN AOADORDER"},
        {"publication, child ads", Range("+1,+1", 3), Part::Child,
         " inner join rtchargeentryelem rt on rt.adrunscheduleid = g.id AND RT.EFFECTIVEDATE =(TRUNC(SYSDATE)+1) ",
         " inner join rtchargeentryelem rt on rt.adrunscheduleid = g.id AND RT.EFFECTIVEDATE =(CONVERT(VARCHAR(10),GETDATE()+1, 101)) "},
    });
}

TEST_F(SearchBuilderTest, ToDoDayWindows)
{
    RunCases({
        {"start date", Window(7, 2), Part::Print,
         " ((G.RUNDATEFIRST IS NOT NULL AND G.ISSTANDBY=0 AND G.RUNDATEFIRST >= TRUNC(SYSDATE)+2 AND G.RUNDATEFIRST <  "
         "TRUNC(SYSDATE)+3) OR ( G.ISSTANDBY=1 AND TRUNC(sb.STARTDATE) >= TRUNC(SYSDATE)+2 AND TRUNC(sb.STARTDATE) <  TRUNC(SYSDATE)+3) ) ",
         " ((G.RUNDATEFIRST IS NOT NULL AND G.ISSTANDBY=0 AND G.RUNDATEFIRST >= CONVERT(VARCHAR(10),GETDATE()+2, 101) AND "
         "G.RUNDATEFIRST <  CONVERT(VARCHAR(10),GETDATE()+3, 101)) OR ( G.ISSTANDBY=1 AND sb.STARTDATE >= "
         "CONVERT(VARCHAR(10),GETDATE()+2, 101) AND sb.STARTDATE <  CONVERT(VARCHAR(10),GETDATE()+3, 101)) ) "},
        {"start date, preprint", Window(7, 0), Part::Preprint,
         "G1.id = G.Prprunscheduleid AND G.STARTDATE IS NOT NULL AND G.STARTDATE >= TRUNC(SYSDATE)+0 AND G.STARTDATE < TRUNC(SYSDATE)+1",
         "G.STARTDATE >= CONVERT(VARCHAR(10),GETDATE()+0, 101) AND G.STARTDATE < CONVERT(VARCHAR(10),GETDATE()+1, 101)"},
        {"earliest deadline", Window(8, -1), Part::Print,
         " ((TRUNC(NVL(NVL(DOC.DELIVERYDATE, H.ProofDeadline), H.ProdDeadline)) >= TRUNC(SYSDATE)+-1 and "
         "TRUNC(NVL(NVL(DOC.DELIVERYDATE, H.ProofDeadline), H.ProdDeadline)) < TRUNC(SYSDATE)+0) OR (TRUNC(sb.ENDDATE) >= "
         "TRUNC(SYSDATE)+-1 AND TRUNC(sb.ENDDATE) <  TRUNC(SYSDATE)+0)) ",
         " ((COALESCE(COALESCE(DOC.DELIVERYDATE,H.ProofDeadline), H.ProdDeadline) >= DATEADD(dd, -1, DATEDIFF(dd, 0, GETDATE())) "
         "and COALESCE(COALESCE(DOC.DELIVERYDATE,H.ProofDeadline), H.ProdDeadline) < DATEADD(dd, 0, DATEDIFF(dd, 0, GETDATE()))) "
         "OR (sb.ENDDATE >= DATEADD(dd, -1, DATEDIFF(dd, 0, GETDATE())) AND sb.ENDDATE < DATEADD(dd, 0, DATEDIFF(dd, 0, GETDATE())))) "},
        // Dates, not mm/dd/yyyy texts, so that windows across the turn of a year work.
        {"earliest deadline compares dates", Window(8, 0), Part::Print, nullptr, "!CONVERT(VARCHAR(10),sb.ENDDATE"},
        {"earliest deadline, internet", Window(8, 0), Part::Internet,
         " WHERE 1<>0 AND  A.StartDate  >= TRUNC(SYSDATE)+0 and A.StartDate  < TRUNC(SYSDATE)+1",
         " WHERE 1<>0 AND  A.StartDate IS NOT NULL AND A.StartDate >=  CONVERT(VARCHAR(10),GETDATE()+0, 101) and A.StartDate <  "
         "CONVERT(VARCHAR(10),GETDATE()+1, 101)"},
        {"publication date", Window(9, 1), Part::Print,
         "RT.CATEGORYSUBCODE = 1 AND  RT.EFFECTIVEDATE >= TRUNC(SYSDATE)+1 and RT.EFFECTIVEDATE < TRUNC(SYSDATE)+2 INNER JOIN AoAdContent H",
         "RT.CATEGORYSUBCODE = 1 AND RT.EFFECTIVEDATE >= CONVERT(VARCHAR(10), GETDATE()+1, 101) and RT.EFFECTIVEDATE < "
         "CONVERT(VARCHAR(10), GETDATE()+2, 101) INNER JOIN AoAdContent H"},
        {"publication date, first run only", Window(9, 1), Part::Print,
         "A.Id = G.AdId AND (g.RUNDATEFIRST  IN (SELECT MIN(RUNDATEFIRST) FROM AOADRUNSCHEDULE WHERE adid = g.adid) OR G.RUNDATEFIRST IS NULL) ",
         "(g.RUNDATEFIRST  IN (SELECT MIN(RUNDATEFIRST)"},
        {"production deadline", Window(6, -1), Part::Print,
         "A.ID = H.ADINFOID AND ((TRUNC(H.PRODDEADLINE) >= TRUNC(SYSDATE)+-1 AND TRUNC(H.PRODDEADLINE) <  TRUNC(SYSDATE)+0) OR "
         "(TRUNC(sb.ENDDATE) >= TRUNC(SYSDATE)+-1 AND TRUNC(sb.ENDDATE) <  TRUNC(SYSDATE)+0)) ",
         " A.ID = H.ADINFOID AND ((H.PRODDEADLINE IS NOT NULL AND H.PRODDEADLINE >= DATEADD(dd, -1, DATEDIFF(dd, 0, GETDATE())) AND "
         "H.PRODDEADLINE < DATEADD(dd, 0, DATEDIFF(dd, 0, GETDATE()))) OR (sb.ENDDATE is not null AND sb.ENDDATE >= "
         "DATEADD(dd, -1, DATEDIFF(dd, 0, GETDATE())) AND sb.ENDDATE < DATEADD(dd, 0, DATEDIFF(dd, 0, GETDATE())))) "},
        {"production deadline, internet", Window(6, 3), Part::Internet,
         " KV.CAMPAIGNID = A.ID AND A.STARTDATE IS NOT NULL AND A.STARTDATE >=  TRUNC(SYSDATE)+3 AND A.STARTDATE <  TRUNC(SYSDATE)+4",
         " KV.CAMPAIGNID = A.ID AND A.STARTDATE IS NOT NULL AND A.STARTDATE >=  CONVERT(VARCHAR(10),GETDATE()+3, 101)"},
    });
}
} // namespace
