// The comment double-click's hit test and statements, and the walk that
// decides whether Create Final Output is offered.
#include "src/printlist/CommentDoubleClick.h"
#include "src/printlist/FinalOutputCheck.h"
#include "src/printlist/PrintListData.h"

#include <gtest/gtest.h>


// Calls the functions with plain values and checks what they return, so no list window or database
// takes part. A click becomes a column from its x, the scroll offset and the widths; that column's
// header and image then decide what the click does. The history and count statements are compared
// as text, and the final-output walk gets each row's answer from a lambda that also counts the
// questions.
TEST(CommentClickTest, TheColumnUnderTheMouseAndWhatTheClickDoes)
{
    // "Prod Icon" and "Comments" 21 pixels wide, then "Ad Number" 100.
    const std::vector<int> widths = {21, 21, 100};
    const std::vector<wxString> headers = {"Prod Icon", "Comments", "Ad Number"};
    const struct
    {
        bool searchRunning;
        int row;
        int x;
        int scrollX;
        int commentImage;
        CommentClick expected;
    } cases[] = {
        {false, 3, 30, 0, kPrintImgComment, CommentClick::ShowComment},
        {false, 3, 42, 0, kPrintImgComment, CommentClick::ShowComment},  // on the right edge
        {false, 3, 43, 0, kPrintImgComment, CommentClick::PassOn},      // Ad Number
        {false, 3, 10, 0, kPrintImgComment, CommentClick::PassOn},      // Prod Icon
        {false, 3, 20, 15, kPrintImgComment, CommentClick::ShowComment},  // scrolled: x 35 of the list
        {false, 3, 30, 15, kPrintImgComment, CommentClick::PassOn},
        {false, 3, 500, 0, kPrintImgComment, CommentClick::PassOn},     // right of the last column
        {false, 3, 30, 0, kPrintImgBlank, CommentClick::PassOn},        // no marker
        {false, -1, 30, 0, kPrintImgComment, CommentClick::Ignore},     // below the rows
        {true, 3, 30, 0, kPrintImgComment, CommentClick::Ignore},       // a search runs
    };
    for (const auto& c : cases)
    {
        // Only column 1 can carry the marker, so a click that lands on a neighbour finds neither
        // the header nor the image it needs.
        const auto image = [&](int col) { return col == 1 ? c.commentImage : kPrintImgBlank; };
        EXPECT_EQ(DecideCommentClick(c.searchRunning, c.row, c.x, c.scrollX, widths, headers, "Comments", image),
                  c.expected)
            << "x " << c.x << " scroll " << c.scrollX;
    }
    // The widths end at 21 + 21 + 100 = 142, so x 500 gives 3, one past the last index: the result
    // has to be checked before it indexes the headers.
    EXPECT_EQ(CommentClickColumn(500, 0, widths), 3);
    // A translated header is what counts.
    const auto marker = [](int) { return static_cast<int>(kPrintImgComment); };
    // The marker answers for each column here, so the header alone decides: x 30 lies in column 1,
    // whose text equals the one passed in.
    EXPECT_EQ(DecideCommentClick(false, 0, 30, 0, widths, {"Prod Icon", "Kommentare", "Ad"}, "Kommentare", marker),
              CommentClick::ShowComment);
}

TEST(CommentClickTest, HistoryStatementsPerKindAndDialect)
{
    // The first argument picks the preprint statement, the last one the Oracle dialect. Both
    // dialects return the time as text of the same shape, year first with 24 hours.
    const wxString adOracle = CommentHistorySql(false, "1500", true);
    EXPECT_TRUE(adOracle.Contains("TO_CHAR(H.TIMESTAMP, 'yyyy-mm-dd hh24:mi:ss') as COL8"));
    EXPECT_TRUE(adOracle.Contains("where A.ID =1500 AND  H.ACTION = 'Comments'  Order by H.Id desc"));
    EXPECT_TRUE(CommentHistorySql(false, "1500", false).Contains("Convert(varchar(20), H.TIMESTAMP, 120) as COL8"));
    const wxString preprint = CommentHistorySql(true, "3000", false);
    EXPECT_TRUE(preprint.Contains("Convert(varchar(20), KV_AOPREPRINTHISTORY.TIMESTAMP, 120) AS COL8"));
    EXPECT_TRUE(preprint.Contains("AOPREPRINTINFO.ID = 3000 AND AOPRODACTION.NAME = 'Comments'"));
    EXPECT_TRUE(CommentHistorySql(true, "3000", true).Contains("TO_CHAR(KV_AOPREPRINTHISTORY.TIMESTAMP"));
    // The id stands unquoted in the statement, so one that is not a plain number gives an empty
    // statement.
    EXPECT_TRUE(CommentHistorySql(false, "1 OR 1=1", true).empty());
}

// The answer starts as false. A row with a value replaces it, a row without one leaves it, and the
// walk stops once it is false after a row. The order therefore counts: {off, allowed} ends at the
// first row, {allowed, off} asks both and stays true.
TEST(FinalOutputCheckTest, EachRowsGroupSettingAndCountDecide)
{
    // Per row: no value for a group that doesn't create final output itself,
    // else whether its count was not "0".
    const std::optional<bool> off, allowed = true, refused = false;
    const struct
    {
        std::vector<std::optional<bool>> rows;
        bool expected;
        size_t asked;
    } cases[] = {
        {{}, false, 0},
        {{off}, false, 1},
        {{off, allowed}, false, 1},  // false after the first row: stops
        {{allowed}, true, 1},
        {{allowed, off}, true, 2},   // the answer so far stays
        {{allowed, refused, allowed}, false, 2},
        {{allowed, allowed}, true, 2},
    };
    for (const auto& c : cases)
    {
        // Each row number is its own index into c.rows, which is how the lambda finds its answer.
        std::vector<int> rows;
        for (size_t i = 0; i < c.rows.size(); ++i)
            rows.push_back(static_cast<int>(i));
        size_t asked = 0;
        EXPECT_EQ(WalkFinalOutputRows(rows,
                                      [&](int row) {
                                          ++asked;
                                          return c.rows[static_cast<size_t>(row)];
                                      }),
                  c.expected);
        EXPECT_EQ(asked, c.asked);
    }
}

TEST(FinalOutputCheckTest, CountStatementsQuoteTheNumberAndKeepTheirTabs)
{
    // Character first, then count: twelve tabs. The ad statement is compared whole, so a change in
    // its white space fails too.
    const wxString tabs('\t', 12);
    const wxString ad = StationActionCountSql(false, "0000011000-01");
    EXPECT_EQ(ad, "select count(1) from KV_STATIONACTION a inner join KV_STATIONSTATUS s on " + tabs +
                      "s.stationid = a.stationid and s.statusid = (SELECT A.PRODSTATUSID FROM AOADINFO " + tabs +
                      "A WHERE ADNUMBER = '0000011000-01') where a.actionid = (select id from aoprodaction where " +
                      tabs + "name ='Create Final Output')");
    // The quote in P'1 is doubled and so stays inside the literal.
    EXPECT_TRUE(StationActionCountSql(true, "P'1").Contains(tabs + "aopreprintinfo AOP ON KVP.PREPRINTINFOID = "
                                                                   "AOP.ID WHERE AOP.PREPRINTNUMBER = 'P''1')"));
}
