/*
 * Checks the components page model against two in-memory lists, without a window or a database.
 * Rows go in through SetRows, FillList writes one page's rows into its list, and the tests then
 * read headers, cells, colours and images back from that list. Clicks, marks and removals act on
 * the model's rows, so some tests look at Rows directly and never fill a list. Column layouts
 * travel as one text that covers both lists. Menu enabling, row colours and SQL statements come
 * from free functions and are compared with literal expected values.
 */
#include "src/components/ComponentsModel.h"
#include "Common/Base/SessionState.h"
#include "Common/RefData/CKVAttributeTbl.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/RefData/CProductionGroupTbl.h"

#include <gtest/gtest.h>

namespace
{
// Builds a row that passes as not placed; a test sets only the further fields it cares about. The
// type is lower case on purpose, because some checks depend on whether the list shows it as stored
// or in capitals.
CComponentRow Row(const char* id, const char* name, const char* type = "eps")
{
    CComponentRow row;
    row.id = id;
    row.name = name;
    row.typeName = type;
    row.placed = "NO";
    return row;
}

// Gives 10:00 on a day of March 2024, so dates made here differ only by day and sort in the order
// of their argument. The day must be valid for March, 1 to 31.
wxDateTime Day(int day)
{
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), wxDateTime::Mar, 2024, 10, 0, 0);
}

// Google Test builds a new fixture for each test, so rows, sort order and column layout start
// afresh every time.
class ComponentsModelTest : public ::testing::Test
{
protected:
    // The tables reached through Instance() outlive the fixture, and the selection test puts a
    // group and an attribute into them, so session state is reset after every test.
    void TearDown() override { ResetSessionState(); }

    /// The texts of column `title` of the page's list, top to bottom.
    std::vector<wxString> Column(int page, const wxString& title)
    {
        // Looks the column up by header rather than by a fixed index, so the helper still works
        // after columns have moved. An unknown title gives "?" for each row, which shows up in the
        // comparison; an empty list gives an empty vector whatever the title.
        CKvListData& list = model.List(page);
        std::vector<wxString> cells;
        int col = -1;
        for (int c = 0; c < list.GetColumnCount(); ++c)
            if (list.GetColumn(c).header == title)
                col = c;
        for (int row = 0; row < list.GetItemCount(); ++row)
            cells.push_back(col < 0 ? wxString("?") : list.GetItemText(row, col));
        return cells;
    }
    /// Header texts, then widths, of a list.
    static wxString Layout(const CKvListData& list)
    {
        // Each column adds "header:width" and a blank, the last one too, so expected layouts must
        // end in a blank.
        wxString out;
        for (int c = 0; c < list.GetColumnCount(); ++c)
            out << list.GetColumn(c).header << ":" << list.GetColumn(c).width << " ";
        return out;
    }

    // The lists are declared before the model because members are built in this order and
    // destroyed in reverse: the model writes into both lists and must not outlive them.
    CKvListData small, medium;
    CComponentsModel model{small, medium, kComponentsDefaultLayout};
};
} // namespace

TEST_F(ComponentsModelTest, LayoutTextsOfBothForms)
{
    // The lists have these columns as soon as the model is constructed; no call to
    // InsertListColumns comes before the first check.
    const wxString builtIn = "ID:80 Name:80 Type:80 Placed:80 Notes:80 Created By:80 Description:80 Status:80 "
                             "Component Attributes:80 Date Created:80 Date Last Edit:80 ";
    EXPECT_EQ(Layout(small), builtIn);
    wxString written;
    model.GetColumnSettings(written);
    EXPECT_EQ(written, "0,80#1,80#2,80#3,80#4,80#5,80#6,80#7,80#8,80#9,80#10,80#"
                       "0,80#1,80#2,80#3,80#4,80#5,80#6,80#7,80#8,80#9,80#10,80#");

    // One settings text and the layout each list should get from it. The text is a run of
    // "column,width#" pairs, the small list's first and then the medium list's. The column number
    // is the place in the built-in order, so "1,120#0,90#" puts Name first at width 120 and ID
    // second at width 90.
    struct Case
    {
        const char* text;
        const char* small;
        const char* medium;
    };
    const wxString moved = "Name:120 ID:90 Type:80 Placed:80 Notes:80 Created By:80 Description:80 Status:80 "
                           "Component Attributes:80 Date Created:80 Date Last Edit:80 ";
    // The pointers lead into builtIn and moved, so both strings must stay alive and unchanged
    // until the loop ends. Eighteen pairs are split nine and nine, twenty-two are split eleven and
    // eleven; two pairs or none leave both lists with the built-in layout.
    const Case cases[] = {
        // Nine columns a list: the last two keep their places.
        {"1,120#0,90#2,80#3,80#4,80#5,80#6,80#7,80#8,80#0,80#1,80#2,80#3,80#4,80#5,80#6,80#7,80#8,80#", moved.c_str(),
         builtIn.c_str()},
        // Every column, as written.
        {"1,120#0,90#2,80#3,80#4,80#5,80#6,80#7,80#8,80#9,80#10,80#10,50#0,80#1,80#2,80#3,80#4,80#5,80#6,80#7,80#8,80#"
         "9,80#",
         moved.c_str(),
         "Date Last Edit:50 ID:80 Name:80 Type:80 Placed:80 Notes:80 Created By:80 Description:80 Status:80 "
         "Component Attributes:80 Date Created:80 "},
        {"0,80#1,80#", builtIn.c_str(), builtIn.c_str()},
        {"", builtIn.c_str(), builtIn.c_str()},
        // An unknown header was written as -1; a column past the titles; each list on its own.
        {"-1,80#1,120#0,90#3,80#4,80#5,80#6,80#7,80#8,80#1,120#0,90#2,80#3,80#4,80#5,80#6,80#7,80#8,80#",
         builtIn.c_str(), moved.c_str()},
        {"11,80#1,80#2,80#3,80#4,80#5,80#6,80#7,80#8,80#0,80#1,80#2,80#3,80#4,80#5,80#6,80#7,80#8,80#",
         builtIn.c_str(), builtIn.c_str()},
    };
    for (const Case& c : cases)
    {
        // One model goes through all the cases, so a text that is not accepted must bring the
        // built-in layout back, not keep what the case before it set. The two-pair text proves
        // this, as it follows a case that rearranged both lists.
        model.ApplyColumnSettings(c.text);
        model.InsertListColumns();
        EXPECT_EQ(Layout(small), c.small) << c.text;
        EXPECT_EQ(Layout(medium), c.medium) << c.text;
        // What is written reads back the same.
        wxString text;
        model.GetColumnSettings(text);
        model.ApplyColumnSettings(text);
        model.InsertListColumns();
        EXPECT_EQ(Layout(small), c.small) << text;
        EXPECT_EQ(Layout(medium), c.medium) << text;
    }
}

// Follows two rows from SetRows through FillList to the cells: the type is shown in capitals,
// trailing blanks and line ends are cut from the notes, and a missing date gives an empty cell.
TEST_F(ComponentsModelTest, CellsColoursAndTrimmedNotes)
{
    CComponentRow a = Row("5", "Logo", "eps");
    a.notes = "ends with blanks  \r\n";
    a.attributeName = "Template";
    a.dateCreated = Day(3);
    CComponentRow b = Row("6", "Photo", "jpg");
    b.attributeName = "template";
    model.SetRows({a, b});
    model.FillList(kComponentsSmall);
    EXPECT_EQ(Column(kComponentsSmall, "Type"), (std::vector<wxString>{"EPS", "JPG"}));
    EXPECT_EQ(Column(kComponentsSmall, "Notes"), (std::vector<wxString>{"ends with blanks", ""}));
    EXPECT_EQ(model.Rows(kComponentsSmall)[0].row.notes, "ends with blanks") << "the row keeps the trimmed text";
    EXPECT_EQ(Column(kComponentsSmall, "Date Created"), (std::vector<wxString>{Day(3).Format("%c"), ""}));
    // The image follows the file type: eps gives 3 and jpg gives 4.
    EXPECT_EQ(small.GetItemImage(0, 0), 3);
    EXPECT_EQ(small.GetItemImage(1, 0), 4);
    EXPECT_EQ(small.GetCell(0, 1).backColour, CKvColour(237, 200, 247));
    EXPECT_FALSE(small.GetCell(1, 1).backColour.set) << "the word in lower case has no colour";

    struct Case
    {
        const char* attribute;
        CKvColour colour;
    };
    // The empty braces stand for a default-constructed colour, expected both for an attribute
    // without a colour of its own and for an empty name.
    for (const Case& c : {Case{"Template", {237, 200, 247}}, Case{"E-Proof", {192, 192, 192}},
                          Case{"Sorwick", {187, 255, 255}}, Case{"Default", {}}, Case{"", {}}})
        EXPECT_EQ(ComponentRowColour(c.attribute), c.colour) << c.attribute;
}

// Components that could not be read are no components: the page keeps none
// of what came with the failed read and says why it is empty.
TEST_F(ComponentsModelTest, ComponentsThatCouldNotBeReadAreShownAsNotRead)
{
    // A good read comes first, so the empty list further down proves two things: the older row is
    // dropped as well, and the row handed over with the failed read is not taken.
    model.SetRows({Row("5", "Logo")});
    model.FillList(kComponentsSmall);
    EXPECT_EQ(model.NotReadText(), "");
    model.SetRows({Row("6", "Left behind")}, false);
    model.FillList(kComponentsSmall);
    EXPECT_EQ(small.GetItemCount(), 0);
    EXPECT_FALSE(model.RowsRead());
    EXPECT_EQ(model.NotReadText(), "The components of this ad could not be read");
    // Clear also withdraws the message, so an emptied page is not taken for one whose read failed.
    model.Clear();
    EXPECT_EQ(model.NotReadText(), "");
}

TEST_F(ComponentsModelTest, HeaderClicksSortThePageInView)
{
    // The IDs and names are chosen so that text order, number order and case matter, and the row
    // "x1" has neither a leading digit nor a date.
    CComponentRow rows[] = {Row("10", "beta"), Row("9", "Alpha"), Row("x1", "alpha"), Row("12", "Beta")};
    rows[0].dateCreated = Day(5);
    rows[1].dateCreated = Day(2);
    rows[3].dateCreated = Day(9);
    model.SetRows({rows[0], rows[1], rows[2], rows[3]});
    model.FillList(kComponentsSmall);
    // The medium page gets its copy before any click, in the order 10, 9, x1, 12; the check near
    // the end relies on that.
    model.CopySmallToMedium();
    model.FillList(kComponentsMedium);
    // Finds the current index of a header in the small list, which is what a click reports; -1 if
    // there is none.
    const auto col = [&](const wxString& title) {
        for (int c = 0; c < small.GetColumnCount(); ++c)
            if (small.GetColumn(c).header == title)
                return c;
        return -1;
    };
    using Texts = std::vector<wxString>;
    // Name: A to Z, Z to A, A to Z, without regard to case; equal names keep their order.
    ASSERT_TRUE(model.OnColumnClick(kComponentsSmall, col("Name")));
    EXPECT_TRUE(model.SortAscending());
    EXPECT_EQ(Column(kComponentsSmall, "Name"), (Texts{"Alpha", "alpha", "beta", "Beta"}));
    EXPECT_EQ(small.GetColumn(col("Name")).arrow, KvSortArrow::Down);
    model.OnColumnClick(kComponentsSmall, col("Name"));
    EXPECT_FALSE(model.SortAscending());
    // Descending is a stable sort of its own, not the ascending list turned round: "beta" stays
    // before "Beta", where a plain reversal would give Beta, beta, alpha, Alpha.
    EXPECT_EQ(Column(kComponentsSmall, "Name"), (Texts{"beta", "Beta", "Alpha", "alpha"}));
    EXPECT_EQ(small.GetColumn(col("Name")).arrow, KvSortArrow::Up);
    model.OnColumnClick(kComponentsSmall, col("Name"));
    EXPECT_EQ(Column(kComponentsSmall, "Name"), (Texts{"Alpha", "alpha", "beta", "Beta"}));

    // ID by number: 9 before 10; no leading digits counts as 0. Another column starts ascending.
    model.OnColumnClick(kComponentsSmall, col("ID"));
    // As text the order would be 10, 12, 9, x1. By number "x1" counts as 0 and comes first.
    EXPECT_EQ(Column(kComponentsSmall, "ID"), (Texts{"x1", "9", "10", "12"}));
    EXPECT_EQ(small.GetColumn(col("Name")).arrow, KvSortArrow::None);
    // Dates: rows without one first, then the newest; then the reverse.
    model.OnColumnClick(kComponentsSmall, col("Date Created"));
    EXPECT_EQ(Column(kComponentsSmall, "ID"), (Texts{"x1", "12", "10", "9"}));
    model.OnColumnClick(kComponentsSmall, col("Date Created"));
    EXPECT_EQ(Column(kComponentsSmall, "ID"), (Texts{"9", "10", "12", "x1"}));
    // After a sort the types show as stored; pictures go with their rows.
    EXPECT_EQ(Column(kComponentsSmall, "Type"), (Texts{"eps", "eps", "eps", "eps"}));
    // ID 9 is on top now and was the second row given to SetRows; its picture 1 came along with
    // it. The list image on the next line is a different thing: it stands for the type eps.
    EXPECT_EQ(model.Rows(kComponentsSmall)[0].picture, 1);
    EXPECT_EQ(small.GetItemImage(0, 0), 3);

    // The Medium page kept its own order.
    EXPECT_EQ(Column(kComponentsMedium, "ID"), (Texts{"10", "9", "x1", "12"}));
    // A header of no column refills in the current order.
    small.SetColumnHeader(0, "Renamed");
    EXPECT_FALSE(model.OnColumnClick(kComponentsSmall, 0));
    EXPECT_EQ(small.GetItemCount(), 4);
}

TEST_F(ComponentsModelTest, SelectionPredicatesOnThePageInView)
{
    // Group 1 is put in the group table and given to the user before BuildGroupList runs.
    // Component "1" is therefore inside the user's groups, and component "2", of group 2, is
    // outside.
    CProductionGroupTbl::Instance()->Insert(1, {"Display", 1});
    CKvProdGroupUsersTbl::Instance()->AppendGroupId(1);
    CKvProdGroupUsersTbl::Instance()->BuildGroupList();
    CKVAttributeTbl::Instance()->Insert(6, "Default");

    // Row a meets every condition asked below. Row b fails each of them but one: it is placed,
    // already processed, not an E-Proof and in a foreign group, yet its file status is "1" too, so
    // the archived check still holds for both.
    CComponentRow a = Row("1", "a");
    a.productionGroupId = "1";
    a.attributeName = "E-Proof";
    a.isCameraReady = 1;
    a.fileStatus = "1";
    CComponentRow b = Row("2", "b");
    b.productionGroupId = "2";
    b.placed = "YES";
    b.isCameraReady = 1;
    b.isProcessed = 2;
    b.fileStatus = "1";
    model.SetRows({a, b});
    model.CopySmallToMedium();
    // Swapping makes item 0 of the medium page component "2", so a predicate that looked at the
    // small page's rows by mistake would give a different answer.
    std::swap(model.Rows(kComponentsMedium)[0], model.Rows(kComponentsMedium)[1]);

    const std::vector<int> none, first{0}, both{0, 1};
    struct Case
    {
        int page;
        std::vector<int> items;
        bool inGroups, notPlaced, cameraReady, eProof, archived;
    };
    const Case cases[] = {
        {kComponentsSmall, none, true, false, false, false, false},
        {kComponentsSmall, first, true, true, true, true, true},
        {kComponentsSmall, both, false, false, false, false, true},
        // Item 0 of the Medium and Large pages is the Medium rows' first row.
        {kComponentsMedium, first, false, false, false, false, true},
        {kComponentsLarge, first, false, false, false, false, true},
    };
    // Stands in for the question whether the archived files were found. File status alone is not
    // enough: the same selection is refused below when the answer is false.
    const auto found = [](const std::vector<CComponentRow>&) { return true; };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "page " << c.page << ", " << c.items.size() << " selected");
        EXPECT_EQ(model.SelectionInUserGroups(c.page, c.items), c.inGroups);
        EXPECT_EQ(model.AllSelectedNotPlaced(c.page, c.items), c.notPlaced);
        EXPECT_EQ(model.AllSelectedCameraReadyUnprocessed(c.page, c.items), c.cameraReady);
        EXPECT_EQ(model.AllSelectedEProof(c.page, c.items), c.eProof);
        EXPECT_EQ(model.AllSelectedArchivedRestorable(c.page, c.items, found), c.archived);
    }
    EXPECT_FALSE(model.AllSelectedArchivedRestorable(kComponentsSmall, first,
                                                     [](const std::vector<CComponentRow>&) { return false; }));
    EXPECT_EQ(model.GetSelectedComponentIds(kComponentsMedium, both), (std::vector<wxString>{"2", "1"}));

    model.MarkSelectedUsable(kComponentsMedium, first, "Approved", 2);
    const CComponentRow& marked = model.Rows(kComponentsMedium)[0].row;
    // The 6 is the id under which "Default" was put in the attribute table above; marking a row
    // usable replaces its attribute as well as its status.
    EXPECT_EQ(marked.attributeId, 6);
    EXPECT_EQ(marked.attributeName, "Default");
    EXPECT_EQ(marked.statusName, "Approved");
    // The id too: it is what the next change compares with what is stored.
    EXPECT_EQ(marked.statusId, 2);
    // Only a component whose files came back is shown present again.
    model.MarkSelectedReactivated(kComponentsSmall, both, "New", 1,
                                  [](const CComponentRow& row) { return row.id == "1"; });
    EXPECT_EQ(model.Rows(kComponentsSmall)[0].row.fileStatus, "0");
    EXPECT_EQ(model.Rows(kComponentsSmall)[0].row.statusName, "New");
    EXPECT_EQ(model.Rows(kComponentsSmall)[0].row.statusId, 1);
    EXPECT_EQ(model.Rows(kComponentsSmall)[1].row.fileStatus, "1");
    EXPECT_EQ(model.Rows(kComponentsSmall)[1].row.statusName, "New");
    // No status chosen changed none: the rows keep their ids.
    model.MarkSelectedUsable(kComponentsSmall, first, wxString(), -1);
    EXPECT_EQ(model.Rows(kComponentsSmall)[0].row.statusId, 1);

    EXPECT_FALSE(model.RemoveRowById("9"));
    EXPECT_TRUE(model.RemoveRowById("1"));
    // Stops the test before the next line would index an empty vector.
    ASSERT_EQ(model.Rows(kComponentsSmall).size(), 1u);
    EXPECT_EQ(model.Rows(kComponentsSmall)[0].row.id, "2");
}

TEST_F(ComponentsModelTest, MenuEnablingFollowsTheSelectionFacts)
{
    // Items:            1  2  3  4  5  6  7  8  9  10 11 12
    struct Case
    {
        // The label is also data: the loop derives the "read" fact from it, so the text of the
        // last case and the comparison below must stay the same.
        const char* what;
        bool clear, inGroup;
        int count;
        bool notPlaced, crUnprocessed, eProof, running, finished, archived;
        // One digit per menu item, "1" for enabled, in the order of the ids. "000101101100" for
        // two rows leaves only items 4, 6, 7, 9 and 10 on; the same facts with a single row enable
        // all twelve.
        const char* expected;
    };
    const Case cases[] = {
        {"nothing selected", true, true, 0, false, false, false, false, false, false, "111011010001"},
        {"one plain row", true, true, 1, true, false, false, false, false, false, "111111010001"},
        {"one row, all facts", true, true, 1, true, true, true, false, true, true, "111111111111"},
        {"two rows, all facts", true, true, 2, true, true, true, false, true, true, "000101101100"},
        {"a double truck selected", false, true, 1, true, true, true, false, true, true, "110010010001"},
        {"a preflight running", true, true, 1, false, false, false, true, false, false, "111010010001"},
        {"outside the user's groups", true, false, 1, false, false, true, false, false, true, "111011010001"},
        {"the ad's components not read", true, true, 1, true, true, true, false, true, true, "000000000000"},
    };
    for (const Case& c : cases)
    {
        int asked = 0;
        CComponentMenuFacts facts;
        facts.clear = c.clear;
        facts.inGroup = c.inGroup;
        facts.selectedCount = c.count;
        facts.allNotPlaced = c.notPlaced;
        facts.allCameraReadyUnprocessed = c.crUnprocessed;
        facts.allEProof = c.eProof;
        facts.read = wxString(c.what) != "the ad's components not read";
        // These three facts are handed over as functions so that they are asked only when needed.
        // They capture by reference, which is fine because facts lives no longer than c and asked.
        facts.anyRunningPreflight = [&] { ++asked; return c.running; };
        facts.anyFinishedPreflight = [&] { ++asked; return c.finished; };
        facts.archivedRestorable = [&] { ++asked; return c.archived; };
        const auto on = ComponentMenuEnabling(facts);
        wxString got;
        for (int id = kCompMenuProperties; id <= kCompMenuLast; ++id)
            got << (on[id] ? "1" : "0");
        EXPECT_EQ(got, c.expected) << c.what;
        // The database and file questions wait for a clear selection.
        if (!c.clear)
        {
            EXPECT_EQ(asked, 0) << c.what;
        }
    }
    // The count is asserted first because the next line reads the twelfth entry.
    ASSERT_EQ(ComponentMenuItems().size(), 12u);
    EXPECT_STREQ(ComponentMenuItems()[11].text, "Regenerate Preview/Update CRC");
}

TEST_F(ComponentsModelTest, StatementsPerDialectAndAd)
{
    // A preprint is found by its ad id, 3600; the second argument of ComponentsSqlForAd appears
    // only in the internet statement further down.
    AdReference print;
    print.kind = kAdRefPreprint;
    print.id = 3600;
    print.row = 2;
    const wxString sqlServer = ComponentsSqlForAd(print, 0, false);
    // The whole statement is compared literally, so blanks count too: there are two before ORDER
    // BY here and a single one in the internet form.
    EXPECT_EQ(sqlServer,
              "SELECT MGL.GraphicAdLogoId AS COL1,MGL.AssignedProductionGroup AS COL2, MGL.ExternalName AS COL3, "
              "MGL.GraphicType AS COL4, MGL.Notes AS COL5, COALESCE(UserFName, '') + ' ' + COALESCE(UserLName, '') AS COL6, MGL.Description AS "
              "COL7, G.PCExtension AS COL8, StatusId AS COL9, MGI.ISUSED AS COL10,MGL.FILESTATUS AS COL11, "
              "REPLACE(COALESCE(MGL.ATTRIBUTEID,'-1'),'','-1') AS COL12, COALESCE(MGI.ISCAMERAREADY, 0) AS COL13, "
              "COALESCE(MGI.ISPROCESSED, 0) AS COL14, Convert(varchar(20),MGL.DateCreated, 120) AS COL15, "
              "Convert(varchar(20),MGL.LastEditDate, 120) AS COL16, MGL.colorContentType as COL17 , MGL.xPixelCount "
              "as COL18,MGL.yPixelCount as COL19 FROM KV_GRAPHICADLOGO MGL INNER JOIN KV_GRAPHICASADINFO MGI ON "
              "MGI.GRAPHICADLOGOID = MGL.GRAPHICADLOGOID AND MGI.IsPreprint = 1 AND MGI.ADINFOID = 3600 INNER JOIN "
              "USRUSERS U ON MGL.CreatingUserID = U.UserID LEFT OUTER JOIN KV_GRAPHICTYPE G ON MGL.GraphicType = G.ID "
              " ORDER BY MGL.GraphicAdLogoID ");
    // The last argument selects the Oracle dialect. Only the expressions that differ are looked
    // for: string joining, null replacement and date formatting.
    const wxString oracle = ComponentsSqlForAd(print, 0, true);
    for (const char* part : {"UserFName || ' ' || UserLName AS COL6", "NVL(MGL.ATTRIBUTEID, -1) AS COL12",
                             "NVL(MGI.ISCAMERAREADY, 0) AS COL13", "NVL(MGI.ISPROCESSED, 0) AS COL14",
                             "TO_CHAR(MGL.DateCreated, 'yyyy-mm-dd hh24:mi:ss') AS COL15",
                             "TO_CHAR(MGL.LastEditDate, 'yyyy-mm-dd hh24:mi:ss') AS COL16"})
        EXPECT_NE(oracle.find(part), wxString::npos) << part;

    AdReference internet;
    internet.kind = kAdRefInternet;
    internet.id = 4600;
    internet.row = 0;
    for (bool dialect : {false, true})
    {
        // The campaign comes from the reference's id, 4600, and the unit from the second argument,
        // 4607. The joins and the ordering are the same in both dialects, so one ending serves
        // both.
        const wxString sql = ComponentsSqlForAd(internet, 4607, dialect);
        EXPECT_TRUE(sql.EndsWith("MGI.CAMPAIGNUNIT = 4607 AND MGI.CAMPAIGNID = 4600 INNER JOIN USRUSERS U ON "
                                 "MGL.CreatingUserID = U.UserID LEFT OUTER JOIN KV_GRAPHICTYPE G ON MGL.GraphicType "
                                 "= G.ID ORDER BY MGL.GraphicAdLogoID "))
            << sql;
        EXPECT_NE(sql.find(dialect ? "NVL(MGL.ATTRIBUTEID, -1)" : "COALESCE(MGL.ATTRIBUTEID, -1)"), wxString::npos);
    }
    // A default-constructed reference names no ad, and the result is an empty string instead of a
    // statement.
    EXPECT_EQ(ComponentsSqlForAd(AdReference(), 0, false), "");

    wxString id, source;
    // Only the first "#" separates the id from the path; later ones belong to the file name.
    SplitImportedText("77#/tmp/a#b.tmp", id, source);
    EXPECT_EQ(id, "77");
    EXPECT_EQ(source, "/tmp/a#b.tmp");
    EXPECT_TRUE(ImportedComponentSql("77").EndsWith("From KV_GraphicAdlogo KVG WHERE KVG.GRAPHICADLOGOID = 77"));
}

TEST_F(ComponentsModelTest, AMovedColumnKeepsItsCellsAndIsWrittenWhereItIs)
{
    CComponentRow row = Row("5", "Logo");
    row.notes = "keep dry";
    model.SetRows({row});
    model.FillList(kComponentsSmall);
    // Model and list are both told about the move: the model keeps the order for filling and for
    // the settings text, the list holds the headers. Notes goes from 4 to 1, which pushes Name to
    // 2, and the refill must put the cells under the matching headers.
    ASSERT_TRUE(model.MoveColumn(kComponentsSmall, 4, 1));
    small.MoveColumn(4, 1);
    model.FillList(kComponentsSmall);
    EXPECT_EQ(small.GetColumn(1).header, "Notes");
    EXPECT_EQ(small.GetItemText(0, 1), "keep dry");
    EXPECT_EQ(small.GetItemText(0, 2), "Logo");
    // A negative source and a move onto the same place are both refused, so the order written
    // below comes from the first move alone.
    EXPECT_FALSE(model.MoveColumn(kComponentsSmall, -1, 2));
    EXPECT_FALSE(model.MoveColumn(kComponentsSmall, 3, 3));
    wxString text;
    model.GetColumnSettings(text);
    // The numbers are built-in column numbers in their present order: Notes, number 4, now stands
    // second, and 5 follows 3 directly.
    EXPECT_TRUE(text.StartsWith("0,80#4,80#1,80#2,80#3,80#5,80#")) << text;
}
