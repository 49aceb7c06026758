// The print results as an HTML table and as CSV, read from the list's cells.
#include "src/lists/CKvListData.h"
#include "src/printlist/ResultsTable.h"

#include <gtest/gtest.h>
#include <wx/arrstr.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
/// A list with these headers and rows of cells.
CKvListData List(const std::vector<wxString>& headers, const std::vector<std::vector<wxString>>& rows)
{
    CKvListData list;
    for (const wxString& header : headers)
        list.InsertColumn(list.GetColumnCount(), header);
    for (const auto& cells : rows)
    {
        const int row = list.InsertItem(list.GetItemCount());
        for (size_t col = 0; col < cells.size(); ++col)
            list.SetItem(row, static_cast<int>(col), cells[col]);
    }
    return list;
}
}  // namespace

TEST(ResultsHtml, ThreeColumnsOneRowAsTheListShowsIt)
{
    const CKvListData list = List({"Prod Icon", "Ad Number", "Status"}, {{"", "    AB123", "Ready"}});
    wxString text = "before";
    ASSERT_TRUE(BuildResultsHtml(list, 3, text));
    EXPECT_EQ(text, "before<table><tr class=\"first\"><td style=\"width:21px\"><div class=\"divHeader\">Prod Icon</div>"
                    "</td><td style=\"width:64px\"><div class=\"divHeader\">Ad Number</div></td>"
                    "<td style=\"width:36px\"><div class=\"divHeader\">Status</div></td></tr>"
                    "<tr><td></td><td>    AB123</td><td>Ready</td></tr></table>");
}

TEST(ResultsHtml, WidthsFollowTheLongestCellInBytesAndTwelveColumnsKeepTheirOwn)
{
    // Column i's longest cell has i + 1 bytes ("é" counts two); column 10's
    // width must not land in column 1's style.
    std::vector<wxString> headers, cells;
    for (int col = 0; col < 12; ++col)
    {
        headers.push_back(wxString::Format("H%d", col));
        cells.push_back(wxString(col == 9 ? wxString::FromUTF8("\xc3\xa9") + wxString('x', 8) : wxString('x', col + 1)));
    }
    wxString text;
    ASSERT_TRUE(BuildResultsHtml(List(headers, {cells, {"", ""}}), 12, text));
    const struct
    {
        int col;
        int px;
    } cases[] = {{0, 21}, {1, 21}, {2, 21}, {3, 28}, {4, 36}, {9, 72}, {10, 79}, {11, 86}};
    for (const auto& c : cases)
        EXPECT_NE(text.find(wxString::Format("width:%dpx\"><div class=\"divHeader\">H%d<", c.px, c.col)),
                  wxString::npos)
            << "column " << c.col;
    EXPECT_EQ(text.find("^TD"), wxString::npos);
    // Only the first `columns` list columns are results.
    wxString fewer;
    ASSERT_TRUE(BuildResultsHtml(List(headers, {cells}), 2, fewer));
    EXPECT_NE(fewer.find(">H1<"), wxString::npos);
    EXPECT_EQ(fewer.find(">H2<"), wxString::npos);
}

TEST(ResultsPrintHtml, EveryColumnIsPrintedAndThoseThatDoNotFitGoOnFurtherPages)
{
    // Printed widths: the stated 7.2 px a byte (the header's when longer)
    // and 8 px of cell room: 36, 72, 80, 224, 51 and 872 px. Further pages
    // are led by the ad number.
    const CKvListData list = List({"Icon", "Ad Number", "Start Date", "Customer", "Status", "Notes"},
                                  {{"", "A1000", "12/15/26", wxString('c', 30), "Ready", wxString('n', 120)}});
    const struct
    {
        int pageWidth;
        std::vector<wxString> pages;  // the headers of each page's table
    } cases[] = {
        {2000, {"Icon|Ad Number|Start Date|Customer|Status|Notes|"}},
        {500, {"Icon|Ad Number|Start Date|Customer|Status|", "Ad Number|Notes|"}},
        // A column wider than the page stands alone with the ad number.
        {300, {"Icon|Ad Number|Start Date|", "Ad Number|Customer|", "Ad Number|Status|", "Ad Number|Notes|"}},
    };
    const wxString header = "<div class=\"divHeader\">";
    for (const auto& c : cases)
    {
        wxString text = "before";
        ASSERT_TRUE(BuildResultsPrintHtml(list, 6, c.pageWidth, text));
        ASSERT_TRUE(text.StartsWith("before<table>")) << text;
        wxString marked = text.Mid(6);
        marked.Replace("<div style=\"page-break-before:always\"></div>", "\x01");
        const wxArrayString pages = wxSplit(marked, '\x01', '\0');
        ASSERT_EQ(pages.size(), c.pages.size()) << c.pageWidth << ": " << text;
        for (size_t page = 0; page < pages.size(); ++page)
        {
            wxString headers;
            for (wxString rest = pages[page]; rest.Find(header) != wxNOT_FOUND;)
            {
                rest = rest.Mid(static_cast<size_t>(rest.Find(header)) + header.length());
                headers << rest.BeforeFirst('<') << "|";
            }
            EXPECT_EQ(headers, c.pages[page]) << c.pageWidth << " page " << page;
            // Every row can be told on every page.
            EXPECT_NE(pages[page].Find("<td>A1000</td>"), wxNOT_FOUND) << c.pageWidth << " page " << page;
        }
    }
    // The screen's table and the exports stay one table.
    wxString one;
    ASSERT_TRUE(BuildResultsHtml(list, 6, one));
    EXPECT_EQ(one.Find("page-break"), wxNOT_FOUND);
}

namespace
{
/// The headers of each printed page's table, "|" after each.
std::vector<wxString> PrintedPages(const wxString& text)
{
    wxString marked = text;
    marked.Replace("<div style=\"page-break-before:always\"></div>", "\x01");
    std::vector<wxString> pages;
    const wxString header = "<div class=\"divHeader\">";
    for (const wxString& page : wxSplit(marked, '\x01', '\0'))
    {
        wxString headers;
        for (wxString rest = page; rest.Find(header) != wxNOT_FOUND;)
        {
            rest = rest.Mid(static_cast<size_t>(rest.Find(header)) + header.length());
            headers << rest.BeforeFirst('<') << "|";
        }
        pages.push_back(headers);
    }
    return pages;
}

/// A printer whose font is wider than the stated 7.2 px a byte: 10 px a
/// character of the longest text in the column's table, and 8 px of room.
long WideFontWidth(const wxString& columnTable)
{
    size_t longest = 0;
    for (const wxString& piece : wxSplit(columnTable, '<', '\0'))
        longest = std::max(longest, piece.AfterFirst('>').length());
    return static_cast<long>(longest) * 10 + 8;
}
}  // namespace

TEST(ResultsPrintHtml, EveryColumnPrintsWholeOnSomePageAtEveryPaperSize)
{
    // The default search's columns with the printer's own widths (10 px a
    // character): Prod Icon 98, Ad Number 128, Customer 208, Start Date 108,
    // End Date 108, Status 68, Notes 348.
    const CKvListData list = List({"Prod Icon", "Ad Number", "Customer", "Start Date", "End Date", "Status", "Notes"},
                                  {{"", "0000011402-0", "Bloom Florist Co Ltd", "02/15/2026", "12/17/2026", "Ready",
                                    wxString('n', 34)}});
    const long widths[] = {98, 128, 208, 108, 108, 68, 348};
    const struct
    {
        const char* paper;
        int pageWidth;  // inside 25 mm margins, 96 px an inch
        std::vector<wxString> pages;
    } cases[] = {
        // End Date no longer starts on the first page to be cut at its edge.
        {"A4 portrait", 604, {"Prod Icon|Ad Number|Customer|Start Date|", "Ad Number|End Date|Status|",
                              "Ad Number|Notes|"}},
        {"Letter landscape", 867, {"Prod Icon|Ad Number|Customer|Start Date|End Date|Status|", "Ad Number|Notes|"}},
        // Only alone does Notes fit the page: the ad number gives it room.
        {"A5 portrait", 370, {"Prod Icon|Ad Number|", "Ad Number|Customer|", "Ad Number|Start Date|End Date|",
                              "Ad Number|Status|", "Notes|"}},
    };
    for (const auto& c : cases)
    {
        wxString text;
        ASSERT_TRUE(BuildResultsPrintHtml(list, 7, c.pageWidth, text, WideFontWidth));
        const std::vector<wxString> pages = PrintedPages(text);
        EXPECT_EQ(pages, c.pages) << c.paper;
        for (const wxString& page : pages)
        {
            long used = 0;
            for (const wxString& column : wxSplit(page.BeforeLast('|'), '|', '\0'))
                for (size_t col = 0; col < 7; ++col)
                    if (column == list.GetColumn(static_cast<int>(col)).header)
                        used += widths[col];
            EXPECT_LE(used, c.pageWidth) << c.paper << ": " << page;
        }
    }
}

namespace
{
/// A printer that wraps at spaces: 10 px a character of the longest run
/// without one in the column's table, and 8 px of room.
long WrappingWidth(const wxString& columnTable)
{
    size_t longest = 0;
    for (const wxString& piece : wxSplit(columnTable, '<', '\0'))
        for (const wxString& word : wxSplit(piece.AfterFirst('>'), ' ', '\0'))
            longest = std::max(longest, word.length());
    return static_cast<long>(longest) * 10 + 8;
}
}  // namespace

// A word wider than any page (a customer's name, an e-mail address) was cut
// at the page's edge: it is broken where the page has room, beside the ad
// number while that leaves half the page, and every character is printed.
TEST(ResultsPrintHtml, AWordWiderThanThePageIsBrokenNotCut)
{
    const wxString word = wxString('W', 90);
    const CKvListData list = List({"Ad Number", "Customer", "E-mail"},
                                  {{"A1000", word + " Ltd", "orders@bakery.example.invalid"},
                                   {"0000011402-01", "Harbour Bakery", wxString('m', 45)}});
    const struct
    {
        int pageWidth;
        std::vector<wxString> pages;
    } cases[] = {
        {604, {"Ad Number|Customer|", "Ad Number|E-mail|"}},
        {370, {"Ad Number|Customer|", "Ad Number|E-mail|"}},
        // The ad number leaves less than half the page: alone.
        {200, {"Ad Number|", "Customer|", "E-mail|"}},
    };
    for (const auto& c : cases)
    {
        wxString text;
        ASSERT_TRUE(BuildResultsPrintHtml(list, 3, c.pageWidth, text, WrappingWidth));
        EXPECT_EQ(PrintedPages(text), c.pages) << c.pageWidth;
        // Every character of the long words is printed, in order.
        wxString joined = text;
        joined.Replace(" ", "");
        EXPECT_NE(joined.Find(wxString('W', 90) + "Ltd"), wxNOT_FOUND) << c.pageWidth;
        EXPECT_NE(joined.Find(wxString('m', 45)), wxNOT_FOUND) << c.pageWidth;
        // No run is wider than the page.
        for (const wxString& piece : wxSplit(text, '<', '\0'))
            for (const wxString& run : wxSplit(piece.AfterFirst('>'), ' ', '\0'))
                EXPECT_LE(static_cast<long>(run.length()) * 10 + 8, c.pageWidth) << run;
    }
}

// The ad number itself wider than the page: it is held to the page as any
// column is, broken where the page has room and printed whole, on every
// page it heads.
TEST(ResultsPrintHtml, AnAdNumberWiderThanThePageIsFittedToIt)
{
    const wxString number = wxString('9', 30) + "-01";
    const CKvListData list = List({"Customer", "Ad Number", "Status"},
                                  {{"Harbour Bakery", number, "Ready"}, {"Bloom", "A1000", "New"}});
    for (const int pageWidth : {200, 300})
    {
        wxString text;
        ASSERT_TRUE(BuildResultsPrintHtml(list, 3, pageWidth, text, WrappingWidth));
        wxString joined = text;
        joined.Replace(" ", "");
        EXPECT_NE(joined.Find(number), wxNOT_FOUND) << pageWidth;
        for (const wxString& piece : wxSplit(text, '<', '\0'))
            for (const wxString& run : wxSplit(piece.AfterFirst('>'), ' ', '\0'))
                EXPECT_LE(static_cast<long>(run.length()) * 10 + 8, pageWidth) << pageWidth << ": " << run;
    }
}

TEST(ResultsPrintHtml, AWideFirstColumnKeepsTheNextOffItsPage)
{
    // Stated widths: Ad Number 224, Status 80; 304 px do not fit 300.
    const CKvListData list = List({"Ad Number", "Status"}, {{wxString('a', 30), "Ready12345"}});
    wxString text;
    ASSERT_TRUE(BuildResultsPrintHtml(list, 2, 300, text));
    EXPECT_EQ(PrintedPages(text), (std::vector<wxString>{"Ad Number|", "Status|"}));
}

// A long list's column is measured by the few cells that may be its widest,
// reckoned from their characters' widths (a run of wide letters beats a
// longer run of narrow ones), not by laying every row out again.
TEST(ResultsPrintHtml, AColumnIsMeasuredByTheCellsThatMayBeItsWidest)
{
    std::vector<std::vector<wxString>> rows;
    for (int row = 0; row < 3000; ++row)
        rows.push_back({wxString::Format("A%d", row), row == 1234 ? "MMMMMM" : row == 2500 ? "iiiiiiiiiii" : "Bloom"});
    const CKvListData list = List({"Ad Number", "Customer"}, rows);
    std::vector<wxString> measured;
    PrintedMeasure measure;
    measure.columnWidth = [&](const wxString& table) {
        measured.push_back(table);
        return 100L;
    };
    measure.charWidth = [](wxUniChar c) { return c == 'M' ? 12.0 : c == 'i' ? 3.0 : 7.0; };
    const auto results = std::make_shared<const CPrintedResults>(list, 2);
    results->Split(604, measure);
    ASSERT_EQ(measured.size(), 2u);
    const wxString& customer = measured[1];
    EXPECT_NE(customer.Find(">MMMMMM<"), wxNOT_FOUND);
    EXPECT_LE(customer.Freq('<') / 4, 60u) << "every row was laid out";
    // Stated as wide as its longest cell in bytes, whichever rows are laid out.
    EXPECT_NE(customer.Find("width:79px"), wxNOT_FOUND) << customer.Left(200);
}

TEST(ResultsHtml, MarkupInTextsIsEscaped)
{
    wxString text;
    ASSERT_TRUE(BuildResultsHtml(List({"A&B"}, {{"<b>Smith & Sons</b>"}}), 1, text));
    EXPECT_NE(text.find(">A&amp;B<"), wxString::npos);
    EXPECT_NE(text.find("<td>&lt;b&gt;Smith &amp; Sons&lt;/b&gt;</td>"), wxString::npos);
    EXPECT_EQ(text.find("<b>"), wxString::npos);
}

TEST(ResultsBoth, AListWithoutRowsGivesFalseAndLeavesTheText)
{
    const CKvListData list = List({"Ad Number", "Status"}, {});
    wxString text = "kept";
    EXPECT_FALSE(BuildResultsHtml(list, 2, text));
    EXPECT_FALSE(BuildResultsCsv(list, 2, text));
    EXPECT_EQ(text, "kept");
}

TEST(ResultsCsv, CellsAreQuotedOnlyWhenTheyWouldSplitAndHeadersNever)
{
    const struct
    {
        const char* cell;
        const char* written;
    } cases[] = {
        {"Ready", "Ready"},
        {"", ""},
        {"Smith, John", "\"Smith, John\""},
        {"12\" ad", "\"12\"\" ad\""},
        {"two\nlines", "\"two\nlines\""},
        {"    AB123", "    AB123"},
    };
    for (const auto& c : cases)
    {
        wxString text;
        ASSERT_TRUE(BuildResultsCsv(List({"Name, first", "Status"}, {{c.cell, "x"}}), 2, text));
        EXPECT_EQ(text, wxString("Name, first,Status,\n") + c.written + ",x,\n") << c.cell;
    }
}

// The ad number's cell is indented in the list (its marker's room, a joint
// ad's place): the file has the number without the blanks, other cells as
// they are.
TEST(ResultsCsv, TheAdNumberIsWrittenWithoutTheListsIndent)
{
    const struct
    {
        const char* cell;
        const char* written;
    } cases[] = {
        {"    0000000982-01", "0000000982-01"},
        {"    [+] 0000000982-01", "[+] 0000000982-01"},
        {"            0000000982-02", "0000000982-02"},
        {"    ", ""},
        {"A1000", "A1000"},
    };
    for (const auto& c : cases)
    {
        wxString text;
        ASSERT_TRUE(BuildResultsCsv(List({"Ad Number", "Customer"}, {{c.cell, "  Harbour"}}), 2, text));
        EXPECT_EQ(text, wxString("Ad Number,Customer,\n") + c.written + ",  Harbour,\n") << c.cell;
    }
}
