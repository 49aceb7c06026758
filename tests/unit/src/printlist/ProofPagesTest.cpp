// The proof pages: header table, approval line, schedule block, image, the
// statements per dialect and the job of several images.
#include "src/printlist/ProofPages.h"

#include <gtest/gtest.h>

namespace
{
const wxString kOpen = "<table width='85%' page-break-after=\"avoid\" border=\"1\">";

KvProofPageData Header(std::vector<wxString> a, std::vector<wxString> b, std::vector<wxString> c)
{
    KvProofPageData data;
    data.headerLines[0] = std::move(a);
    data.headerLines[1] = std::move(b);
    data.headerLines[2] = std::move(c);
    return data;
}
}  // namespace

TEST(ProofPage, HeaderRowsFollowTheLongestListAndShortListsGiveABlank)
{
    const KvProofPageData data = Header({"Ad#: 1", "Cust: A"}, {}, {"Prod: X", "Size: 2", "Date: 3"});
    EXPECT_EQ(BuildProofPageHtml(data, "/tmp/proofs/page1.jpg"),
              "<html><body>" + kOpen +
                  "<tr><th Align=left>Ad#: 1</th><th Align=left> </th><th Align=left>Prod: X</th></tr>"
                  "<tr><th Align=left>Cust: A</th><th Align=left> </th><th Align=left>Size: 2</th></tr>"
                  "<tr><th Align=left> </th><th Align=left> </th><th Align=left>Date: 3</th></tr></table>"
                  "<Table><tr><td><IMG SRC=\"page1.jpg\"></td></tr></table></body></html>");
}

TEST(ProofPage, ApprovalAndScheduleBlocksWithEscapedTexts)
{
    KvProofPageData data = Header({"Cust: Smith & <Sons>"}, {}, {});
    data.customerApproval = true;
    data.scheduleExplosion = true;
    data.startDate = "01/02/2026";
    data.endDate = "01/03/2026";
    data.product = "Row product";
    data.totalInsertions = "2";
    CScheduleRow run;
    run.product = "Daily & Sunday";
    run.endDate = wxDateTime(3, wxDateTime::Feb, 2026, 12);
    data.schedule = {run, run};
    const wxString html = BuildProofPageHtml(data, "C:\\proofs\\Q-982.jpg");
    EXPECT_NE(html.find("<th Align=left>Cust: Smith &amp; &lt;Sons&gt;</th>"), wxString::npos);
    EXPECT_NE(html.find(kOpen + "<tr><th Align=left>Client Approval:     OK ___   Corrections ___   Signature "
                                "___________________________</th></tr></table>"),
              wxString::npos);
    const wxString date = run.endDate.Format("%c").Left(10);
    const wxString runRow = "<tr><th Align=left>" + date +
                            "</th><th Align=left>Daily &amp; Sunday</th><th Align=left> </th></tr>";
    EXPECT_NE(html.find(kOpen + "<tr><th Align=left>First Publication: Daily &amp; Sunday</th>"
                                "<th Align=left>Total Insertions: 2</th></tr>"
                                "<tr><th Align=left>Start Date: 01/02/2026</th><th Align=left>End Date: 01/03/2026</th>"
                                "</tr></table>" +
                        kOpen +
                        "<tr><th Align=left>Insertion Date</th><th Align=left>Publication</th>"
                        "<th Align=left>Class Code</th></tr>" +
                        runRow + runRow + "</Table><Table><tr><td><IMG SRC=\"Q-982.jpg\">"),
              wxString::npos)
        << html;
    // No schedule rows: the first publication is the row's own product.
    data.schedule.clear();
    EXPECT_NE(BuildProofPageHtml(data, "x.jpg").find("First Publication: Row product</th>"), wxString::npos);
}

TEST(ProofPage, BothSwitchesOffLeaveHeaderAndImageOnly)
{
    const wxString html = BuildProofPageHtml(Header({}, {}, {}), "a.jpg");
    EXPECT_EQ(html, "<html><body>" + kOpen +
                        "</table><Table><tr><td><IMG SRC=\"a.jpg\"></td></tr></table></body></html>");
}

TEST(ProofPage, AProofWithoutAPictureSaysSoInsteadOfABrokenImage)
{
    const wxString html = BuildProofPageHtml(Header({}, {}, {}), "");
    EXPECT_EQ(html.find("<IMG"), wxString::npos) << html;
    EXPECT_NE(html.find("No picture could be made of this proof file."), wxString::npos) << html;

    // A page too large to be drawn says that instead, once.
    const wxString huge = BuildProofPageHtml(Header({}, {}, {}), "", "The picture is 40000 x 10 pixels & more");
    EXPECT_EQ(huge.find("No picture could be made"), wxString::npos) << huge;
    EXPECT_NE(huge.find("The picture is 40000 x 10 pixels &amp; more"), wxString::npos) << huge;
}

TEST(ProofStatements, ScheduleAndTotalInsertionsPerDialectAndKind)
{
    const wxString oracleAd = ProofScheduleSql(false, true, 42);
    EXPECT_NE(oracleAd.find("TO_CHAR(B.StartDate, 'yyyy-mm-dd hh24:mi:ss') as COL2"), wxString::npos);
    EXPECT_NE(oracleAd.find("AND A.ID = 42 INNER JOIN AoAdRunDates B"), wxString::npos);
    EXPECT_TRUE(oracleAd.EndsWith("Order by B.StartDate "));
    const wxString sqlServerAd = ProofScheduleSql(false, false, 42);
    EXPECT_NE(sqlServerAd.find("CONVERT(varchar(10), B.StartDate, 120) as COL2, CONVERT(varchar(10), B.EndDate, 120) as COL3"),
              wxString::npos);
    const wxString sqlServerPreprint = ProofScheduleSql(true, false, 7);
    EXPECT_NE(sqlServerPreprint.find("Convert(varchar(20), B.EndDate, 120) as COL3"), wxString::npos);
    EXPECT_NE(sqlServerPreprint.find("FROM AOPREPRINTINFO A INNER JOIN AOPRPRUNSCHEDULE C ON A.Id = C.PreprintId AND A.ID = 7 "),
              wxString::npos);
    const struct
    {
        bool preprint, oracle;
        const char* sql;
    } totals[] = {
        {false, true, "SELECT CEIL(SUM((ENDDATE - STARTDATE)+1)) FROM AOADRUNDATES WHERE ADID = 42"},
        {false, false, "SELECT SUM(DATEDIFF(DAY,STARTDATE,ENDDATE)+1) FROM AOADRUNDATES WHERE ADID = 42"},
        {true, true, "SELECT CEIL(SUM((ENDDATE - STARTDATE)+1)) FROM AOPRPRUNDATES WHERE PREPRINTID = 42"},
        {true, false, "SELECT SUM(DATEDIFF(DAY,STARTDATE,ENDDATE)+1) FROM AOPRPRUNDATES WHERE PREPRINTID = 42"},
    };
    for (const auto& t : totals)
        EXPECT_EQ(TotalInsertionsSql(t.preprint, t.oracle, 42), t.sql);
}

TEST(ProofJob, PagesEachEndWithABreakAndTheBaseIsTheFirstImagesFolder)
{
    const KvProofJob job =
        BuildProofJob({"/tmp/kv/p1.jpg", "/tmp/kv/p2.jpg"}, [](const wxString& image) { return "[" + image + "]"; });
    const wxString pageBreak = "<P ID=\"oPrgrph\" STYLE=\"page-break-after:always;\"></P>";
    EXPECT_EQ(job.html, "[/tmp/kv/p1.jpg]" + pageBreak + "[/tmp/kv/p2.jpg]" + pageBreak);
    EXPECT_EQ(job.basePath, "/tmp/kv");
    EXPECT_TRUE(BuildProofJob({}, [](const wxString&) { return wxString("x"); }).html.empty());
    // The first proof had no picture: the others' folder is still the base.
    EXPECT_EQ(BuildProofJob({"", "/tmp/kv/p2.jpg"}, [](const wxString&) { return wxString("x"); }).basePath,
              "/tmp/kv");
}

TEST(ResultsHeader, NamesTheDateAndThePagePlaceholders)
{
    const wxDateTime now(13, wxDateTime::Dec, 2026, 10, 30);
    EXPECT_EQ(ResultsPageHeader(now), "Kestrovan Search Results\nDate: " + now.Format("%c") + "(@PAGENUM@/@PAGESCNT@)<hr>");
}
