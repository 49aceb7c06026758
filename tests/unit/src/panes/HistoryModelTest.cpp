/*
 * Tests the model behind three lists of an ad's page: comments, sessions and all history entries.
 * Most tests put rows straight into the model, have it fill the lists, then read the cells back by
 * header text, so they check what a user would see as well as the stored rows. Header clicks and
 * inserted entries then act on that state, and their order matters because sorting starts from the
 * order already shown. Tests of loading swap in a fake backend and look at what was sent.
 * Preferences, user and status tables, the sort flag and the C locale lie outside the fixture, so
 * tests set them first and some put them back.
 */
#include "src/panes/HistoryModel.h"
#include "Common/Base/SessionState.h"
#include "Common/Prefs/CProdGroupPrefs.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/PrefsState.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/RefData/CPrefsReferenceTables.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "src/panes/PanesState.h"
#include "tests/support/DecimalCommaLocale.h"
#include "tests/support/FakeWsBackend.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPrompt.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>

namespace
{
// One "id,width#" pair per column, the lists one after the other: 7 for comments, 4 for sessions
// and 6 for history, 17 in all. The sessions list has five columns, so this text is one short and
// the model must fill in the fifth.
const char* const kBuiltIn = "0,80#1,80#2,80#3,80#4,80#5,80#6,80#0,80#1,80#2,80#3,80#0,80#1,80#2,80#3,80#4,80#5,80#";
// There are 1440 twips to an inch, so the sizes come out as whole inches: 1 x 2 and 2 x 3. Tests
// compare stored rows with this same text to show that conversion touches only what is displayed.
const wxString kTwipsComment = "Old size: 1440 x 2880 twips     New Size: 2880 x 4320 twips";

// Times differ by day of one month, so a larger day is a newer entry; the hour matters only where
// a test names it.
wxDateTime At(int day, int hour = 10)
{
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), wxDateTime::Mar, 2024, hour, 0, 0);
}

// A status id of -1 means no status and shows as an empty cell, which is why both default to it.
CHistoryRow Entry(const wxDateTime& time, int user, const wxString& action, const wxString& comments,
                  int previous = -1, int next = -1)
{
    CHistoryRow row;
    row.time = time;
    row.userId = user;
    row.workStation = "WS" + action.Left(1);
    row.action = action;
    row.comments = comments;
    row.previousStatusId = previous;
    row.newStatusId = next;
    return row;
}

// The end is worked out from the start and the duration in seconds, so the three agree; idle time
// is separate and does not shorten the duration.
CSessionRow Session(const wxDateTime& start, int user, int duration, int idle = 0)
{
    CSessionRow row;
    row.start = start;
    row.end = start + wxTimeSpan::Seconds(duration);
    row.userId = user;
    row.duration = duration;
    row.idleTime = idle;
    return row;
}

class HistoryModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Users 1, 2 and 4 have the same name but for case. Sorting must treat them as equal and
        // leave them in their earlier order, which the different spellings make visible in the
        // results.
        CUsrUsersTbl::Instance()->Insert(1, User("Anna", "Smith"));
        CUsrUsersTbl::Instance()->Insert(2, User("anna", "smith"));
        CUsrUsersTbl::Instance()->Insert(3, User("Bob", "Jones"));
        CUsrUsersTbl::Instance()->Insert(4, User("ANNA", "SMITH"));
        CAoAdProdStatusTbl::Instance()->Insert(5, {"In Work"}, 0);
        CAoAdProdStatusTbl::Instance()->Insert(7, {"Proofed"}, 1);
        // The preferences are a shared instance that outlives a test, so both values that tests
        // change are set again here. Unit "4" shows inches, and flag "1" lets loaded resize
        // comments be converted.
        Prefs().SetText(CReadPrefs::PrefsAppUnitForEmail, "4");
        Prefs().SetText(CReadPrefs::PrefsIsAutoChangeStatusCheck, "1");
    }

    static CUsrUsersRow User(const char* first, const char* last)
    {
        CUsrUsersRow row;
        row.firstName = first;
        row.lastName = last;
        return row;
    }
    static CReadPrefs& Prefs() { return *CReadPrefs::Instance(); }

    // Column `header` of every item of the list on `page`, joined by "|".
    wxString Column(int page, const wxString& header)
    {
        // Looks the column up by its header, so the result holds after columns are moved. An
        // unknown header gives "?" for each item instead of blanks, so a missing column cannot
        // pass for empty cells. An empty list and a single blank cell both give an empty text;
        // tests that must tell them apart check a count.
        CKvListData& list = m_model.List(page);
        int col = -1;
        for (int c = 0; c < list.GetColumnCount(); ++c)
            if (list.GetColumn(c).header == header)
                col = c;
        wxString out;
        for (int item = 0; item < list.GetItemCount(); ++item)
            out << (item ? "|" : "") << (col < 0 ? wxString("?") : list.GetItemText(item, col));
        return out;
    }
    // Gives the current position, not the column's id, and -1 for an unknown header. Arrow and
    // Click pass the result on unchecked, so their header must exist in the list at that moment.
    int ColumnIndex(int page, const wxString& header)
    {
        CKvListData& list = m_model.List(page);
        for (int c = 0; c < list.GetColumnCount(); ++c)
            if (list.GetColumn(c).header == header)
                return c;
        return -1;
    }
    KvSortArrow Arrow(int page, const wxString& header)
    {
        return m_model.List(page).GetColumn(ColumnIndex(page, header)).arrow;
    }
    void Click(int page, const wxString& header) { m_model.OnColumnClick(page, ColumnIndex(page, header)); }

    // Replaces the rows without going through the backend and then refills the lists. The rows are
    // taken by value, so a caller that passes a variable can change it and show it again.
    void Show(std::vector<CHistoryRow> rows)
    {
        m_model.HistoryRows() = std::move(rows);
        m_model.UpdateUI();
    }

    // The lists stand before the model because members are built in this order and destroyed in
    // reverse: the model gets them in its constructor and writes to them later, so they must
    // outlive it.
    CKvListData m_comments, m_sessions, m_history;
    CHistoryModel m_model{m_comments, m_sessions, m_history, kBuiltIn};
};
} // namespace

TEST_F(HistoryModelTest, LayoutTextsOfSeventeenAndEighteenEntries)
{
    wxString written;
    m_model.BuildColumnSettings(written);
    // The built-in 17 entries come back as 18: the fifth session column too.
    EXPECT_EQ(written, "0,80#1,80#2,80#3,80#4,80#5,80#6,80#0,80#1,80#2,80#3,80#4,80#0,80#1,80#2,80#3,80#4,80#5,80#");

    const struct
    {
        const char* text;
        const char* written;
    } cases[] = {
        // 18 entries: the session columns' order and widths are all kept.
        {"6,70#5,71#4,72#3,73#2,74#1,75#0,76#4,50#3,51#2,52#1,53#0,54#5,60#4,61#3,62#2,63#1,64#0,65#",
         "6,70#5,71#4,72#3,73#2,74#1,75#0,76#4,50#3,51#2,52#1,53#0,54#5,60#4,61#3,62#2,63#1,64#0,65#"},
        // 17 entries with "Idle Time" nowhere: it keeps its built-in place.
        {"6,70#5,71#4,72#3,73#2,74#1,75#0,76#3,50#2,51#1,52#0,53#5,60#4,61#3,62#2,63#1,64#0,65#",
         "6,70#5,71#4,72#3,73#2,74#1,75#0,76#3,50#2,51#1,52#0,53#4,80#5,60#4,61#3,62#2,63#1,64#0,65#"},
        // Damaged ids (past the titles, a column twice) cost only their own list.
        {"0,80#1,80#9,80#3,80#4,80#5,80#6,80#0,90#0,90#2,90#3,90#5,60#4,61#3,62#2,63#1,64#0,65#",
         "0,80#1,80#2,80#3,80#4,80#5,80#6,80#0,80#1,80#2,80#3,80#4,80#5,60#4,61#3,62#2,63#1,64#0,65#"},
    };
    // The same model takes the cases in turn, so each starts from the layout the last one left.
    // The third shows why that matters: its damaged comments and sessions go back to the built-in
    // layout, not to the reversed order of the second case, while its sound history part is kept.
    for (const auto& c : cases)
    {
        m_model.ApplyColumnSettings(c.text);
        wxString text;
        m_model.BuildColumnSettings(text);
        EXPECT_EQ(text, c.written) << c.text;
        // A column that was not found would be likely to show up as a negative id or width, so no
        // minus sign may reach the saved text.
        EXPECT_FALSE(text.Contains("-")) << c.text;
        EXPECT_EQ(m_comments.GetColumnCount(), 7);
        EXPECT_EQ(m_sessions.GetColumnCount(), 5);
        EXPECT_EQ(m_history.GetColumnCount(), 6);
    }
}

TEST_F(HistoryModelTest, UpdateUIListsCommentsAndCountsOldestFirst)
{
    // The rows are given newest first to show that filling sorts them. Only the first has a real
    // comment: one of spaces alone counts as none, and the line break is dropped in the cell,
    // giving "Last onesecond line".
    Show({Entry(At(3), 1, "Comment", "Last one\r\nsecond line"), Entry(At(2), 3, "Status", "   "),
          Entry(At(1), 1, "Start", "", 5, 7)});
    EXPECT_EQ(Column(kHistoryComments, "Comments"), "Last onesecond line");
    EXPECT_EQ(m_model.CommentCount(), "1");
    EXPECT_EQ(m_model.CommentRows().size(), 1u);
    EXPECT_EQ(Column(kHistoryAll, "Action"), "Start|Status|Comment");
    EXPECT_EQ(Column(kHistoryAll, "User"), "Anna Smith|Bob Jones|Anna Smith");
    // Ids 5 and 7 are turned into the names from the status table; the two entries with -1 leave
    // empty cells after the separators.
    EXPECT_EQ(Column(kHistoryAll, "Previous Status"), "In Work||");
    EXPECT_EQ(Column(kHistoryAll, "New Status"), "Proofed||");
    EXPECT_EQ(m_model.HistoryCount(), "3");

    // After one click on "Date & Time", later loads list the newest first.
    Click(kHistoryAll, "Date & Time");
    m_model.UpdateUI();
    EXPECT_EQ(Column(kHistoryAll, "Action"), "Comment|Status|Start");
}

TEST_F(HistoryModelTest, ResizeCommentsFollowTheGroupFlagAndUnit)
{
    const struct
    {
        const char* flag;
        const char* unit;
        const char* shown;
    } cases[] = {
        {"1", "4", "Old size: 1 x 2 Inches     New Size: 2 x 3 Inches"},
        {"0", "4", "Old size: 1440 x 2880 twips     New Size: 2880 x 4320 twips"},
        {"1", "0", "Old size: 1440 x 2880 twips     New Size: 2880 x 4320 twips"},
    };
    // Conversion on loading needs both the flag and a unit other than twips. With either missing
    // the comment stays exactly as stored, down to the small "twips".
    for (const auto& c : cases)
    {
        Prefs().SetText(CReadPrefs::PrefsIsAutoChangeStatusCheck, c.flag);
        Prefs().SetText(CReadPrefs::PrefsAppUnitForEmail, c.unit);
        Show({Entry(At(1), 1, "Resize Ad", kTwipsComment)});
        EXPECT_EQ(Column(kHistoryComments, "Comments"), c.shown) << c.flag << c.unit;
        // The row itself keeps its twips.
        EXPECT_EQ(m_model.HistoryRows()[0].comments, kTwipsComment);
    }
}

// The page may load while another group than its ad's is current (a click's
// selection still being handled, a refresh inside a command's box): a resize
// is shown as the ad's own group has it, and the current group stays.
TEST_F(HistoryModelTest, ResizeCommentsFollowTheShownAdsOwnGroup)
{
    // The two groups get the list positions 0 and 1 in the order they are added. The settings
    // below use the same positions, so group 3 has the flag off and group 4 has it on.
    for (int32_t id : {3, 4})
    {
        CProductionGroupTbl::Instance()->Insert(id, {wxString::Format("Group %d", id), id});
        CKvProdGroupUsersTbl::Instance()->AppendGroupId(id);
    }
    CKvProdGroupUsersTbl::Instance()->BuildGroupList();
    CReadPrefs::SetReferenceData(std::make_shared<CPrefsReferenceTables>());
    ProdGroupSettingsList = {CProdGroupPrefs(), CProdGroupPrefs()};
    ProdGroupSettingsList[0].Set(CProdGroupPrefs::PrefsIsAutoChangeStatusCheck, "0");
    ProdGroupSettingsList[1].Set(CProdGroupPrefs::PrefsIsAutoChangeStatusCheck, "1");
    const wxString inches = "Old size: 1 x 2 Inches     New Size: 2 x 3 Inches";
    const struct
    {
        int current;  ///< the group current while the page loads (its index)
        long kind;
        int32_t adGroup;
        // A reference, so the text must outlive the table; both the local text above and the
        // constant do.
        const wxString& shown;
    } cases[] = {
        {0, kAdRefPrint, 4, inches},
        {1, kAdRefPrint, 3, kTwipsComment},
        {0, kAdRefPreprint, 4, inches},
        {0, kAdRefInternet, 4, inches},
        {1, kAdRefInternet, 3, kTwipsComment},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(wxString::Format("kind %ld, group %d", c.kind, c.adGroup).ToStdString());
        Prefs().LoadGroupSettings(c.current);
        AdReference ad;
        ad.kind = c.kind;
        ad.row = 0;
        // The group goes into both the print and the internet part, so a case needs to name only
        // the kind of ad.
        ad.print.prodGroupId = ad.internet.prodGroupId = c.adGroup;
        // Loading tells the model which ad, and so which group, is shown. It has to come before
        // the rows are put in, as the group decides how their comments appear. In the first case
        // position 0 (flag off) is current, yet the ad's group 4 (flag on) gives inches.
        m_model.LoadHistory(ad);
        Show({Entry(At(1), 1, "Resize Ad", kTwipsComment)});
        EXPECT_EQ(Column(kHistoryComments, "Comments"), c.shown);
        // A click fills the list again by another path than a load, so it must pick the ad's own
        // group as well.
        Click(kHistoryComments, "Comments");
        EXPECT_EQ(Column(kHistoryComments, "Comments"), c.shown) << "sorted";
        EXPECT_EQ(Prefs().GetCurrentGroupIndex(), c.current);
    }
    // These tables are shared by the whole test program, so they are emptied for the tests that
    // follow. The checks above are all EXPECTs, which do not leave the function, so a failed one
    // still gets here.
    ProdGroupSettingsList.clear();
    CReadPrefs::SetReferenceData(nullptr);
    CKvProdGroupUsersTbl::Reset();
    CProductionGroupTbl::Reset();
}

TEST_F(HistoryModelTest, HeaderClicksSortTheCommentsList)
{
    // A default wxDateTime is invalid and stands here for an entry without a time.
    const wxDateTime none;
    Show({Entry(At(2), 3, "B", "b"), Entry(none, 2, "X", "x"), Entry(At(1), 1, "A", "a"),
          Entry(At(3), 4, "C", "c"), Entry(none, 4, "Y", "y")});
    // Flag 0 at start: oldest first, no time last, x before y.
    EXPECT_EQ(Column(kHistoryComments, "Comments"), "a|b|c|x|y");

    // The first click turns the start order round to newest first. Entries without a time move
    // from the end to the top, but x stays before y: equal entries keep their order and are not
    // mirrored.
    Click(kHistoryComments, "Date & Time");
    EXPECT_EQ(Column(kHistoryComments, "Comments"), "x|y|c|b|a");
    EXPECT_EQ(Arrow(kHistoryComments, "Date & Time"), KvSortArrow::Down);
    Click(kHistoryComments, "Date & Time");
    EXPECT_EQ(Column(kHistoryComments, "Comments"), "a|b|c|x|y");
    EXPECT_EQ(Arrow(kHistoryComments, "Date & Time"), KvSortArrow::Up);

    // By user, A to Z and back: the spellings of Anna Smith keep their order.
    Click(kHistoryComments, "User");
    EXPECT_EQ(Arrow(kHistoryComments, "Date & Time"), KvSortArrow::None);
    EXPECT_EQ(Arrow(kHistoryComments, "User"), KvSortArrow::Down);
    EXPECT_EQ(Column(kHistoryComments, "Comments"), "a|c|x|y|b");
    Click(kHistoryComments, "User");
    EXPECT_EQ(Column(kHistoryComments, "Comments"), "b|a|c|x|y");
    // The dialog opens the entry each line shows.
    ASSERT_EQ(m_model.CommentRows().size(), 5u);
    EXPECT_EQ(m_model.CommentRows()[0].comments, "b");

    // A header that is no title sorts nothing and keeps the arrows; the lines
    // show the entries in their loaded order again, and open those.
    m_comments.SetColumnHeader(ColumnIndex(kHistoryComments, "Action"), "Stranger");
    m_model.OnColumnClick(kHistoryComments, ColumnIndex(kHistoryComments, "Stranger"));
    EXPECT_EQ(Column(kHistoryComments, "Comments"), "a|b|c|x|y");
    EXPECT_EQ(m_model.CommentRows()[0].comments, "a");
    EXPECT_EQ(Arrow(kHistoryComments, "User"), KvSortArrow::Up);
}

TEST_F(HistoryModelTest, SortingOneListKeepsTheOtherListsEntries)
{
    Show({Entry(At(1), 3, "Zeta", "first"), Entry(At(2), 1, "Alpha", ""), Entry(At(3), 1, "Mid", "third")});
    Click(kHistoryAll, "Action");
    EXPECT_EQ(Column(kHistoryAll, "Action"), "Alpha|Mid|Zeta");
    // The Comments list still shows, and opens, its own lines.
    CHistoryRow row;
    ASSERT_TRUE(m_model.CommentForDialog(1, row));
    EXPECT_EQ(row.comments, "third");
    EXPECT_EQ(Column(kHistoryComments, "Comments"), "first|third");
    EXPECT_FALSE(m_model.CommentForDialog(2, row));
}

TEST_F(HistoryModelTest, TheDialogGetsResizeCommentsInTheUnit)
{
    // The flag is off, and the dialog's text is converted all the same; only the list's text
    // depends on it. The dialog works on a copy, so the stored row keeps its twips, and a comment
    // without sizes comes through unchanged.
    Prefs().SetText(CReadPrefs::PrefsIsAutoChangeStatusCheck, "0");
    Show({Entry(At(1), 1, "Resize Ad", kTwipsComment), Entry(At(2), 1, "Resize Ad", "Smaller page")});
    CHistoryRow row;
    ASSERT_TRUE(m_model.CommentForDialog(0, row));
    EXPECT_EQ(row.comments, "Old size: 1 x 2 Inches     New Size: 2 x 3 Inches");
    EXPECT_EQ(m_model.HistoryRows()[0].comments, kTwipsComment);
    ASSERT_TRUE(m_model.CommentForDialog(1, row));
    EXPECT_EQ(row.comments, "Smaller page");
}

TEST_F(HistoryModelTest, MovedColumnsKeepTheirCells)
{
    Show({Entry(At(1), 1, "Start", "go")});
    // The move is made in the model and then in the list itself, and both are needed for headers
    // and cells to agree. Taking column 0 out and putting it at position 2 turns 0, 1, 2, 3 into
    // 1, 2, 0, 3, as the saved text shows. A move onto the same position is refused.
    ASSERT_TRUE(m_model.MoveColumn(kHistoryComments, 0, 2));
    EXPECT_FALSE(m_model.MoveColumn(kHistoryComments, 3, 3));
    m_comments.MoveColumn(0, 2);
    m_model.UpdateUI();
    EXPECT_EQ(m_comments.GetColumn(2).header, "Date & Time");
    EXPECT_EQ(m_comments.GetItemText(0, 0), "Anna Smith");
    EXPECT_EQ(Column(kHistoryComments, "Comments"), "go");
    wxString text;
    m_model.BuildColumnSettings(text);
    EXPECT_TRUE(text.StartsWith("1,80#2,80#0,80#3,80#")) << text;
}

TEST_F(HistoryModelTest, DurationsAreHoursMinutesAndSeconds)
{
    // Zero and negative durations give an empty text. Hours do not roll over into days: 90061
    // seconds are 25 x 3600 + 60 + 1, so 25 hours, 1 minute and 1 second. Two digits are the
    // least, not the most, as 100 hours show.
    const struct
    {
        long seconds;
        const char* text;
    } cases[] = {{0, ""},
                 {-5, ""},
                 {59, "00 Hour 00 Minutes 59 Seconds"},
                 {3725, "01 Hour 02 Minutes 05 Seconds"},
                 {90061, "25 Hour 01 Minutes 01 Seconds"},
                 {360000, "100 Hour 00 Minutes 00 Seconds"}};
    for (const auto& c : cases)
        EXPECT_EQ(CHistoryModel::FormatDuration(c.seconds), c.text) << c.seconds;
}

TEST_F(HistoryModelTest, SessionsSortByEachColumn)
{
    m_model.SessionRows() = {Session(At(2), 1, 300, 0), Session(At(1), 2, 60, 30), Session(At(3), 4, 300, 5),
                             Session(At(4), 3, 120, 0)};
    // Filling keeps the order of the rows, here by neither date nor name. An idle time of 0 leaves
    // its cell empty.
    m_model.FillSessionList();
    EXPECT_EQ(m_model.SessionCount(), "4");
    EXPECT_EQ(Column(kHistorySessions, "Idle Time"), "|00 Hour 00 Minutes 30 Seconds|00 Hour 00 Minutes 05 Seconds|");

    const auto users = [&] { return Column(kHistorySessions, "User"); };
    // Shortest first: 60, 120, 300, 300 seconds. The two sessions of 300 keep their order in both
    // directions.
    Click(kHistorySessions, "Duration");
    EXPECT_EQ(users(), "anna smith|Bob Jones|Anna Smith|ANNA SMITH");
    EXPECT_EQ(Arrow(kHistorySessions, "Duration"), KvSortArrow::Down);
    Click(kHistorySessions, "Duration");
    EXPECT_EQ(users(), "Anna Smith|ANNA SMITH|Bob Jones|anna smith");
    EXPECT_EQ(Arrow(kHistorySessions, "Duration"), KvSortArrow::Up);

    // Unlike a duration, a first click on the start time puts the newest on top: day 4 is the 120
    // second session. The order this leaves, days 4, 3, 2, 1, is what the equal names keep in the
    // sorts by user below.
    Click(kHistorySessions, "Started");
    EXPECT_EQ(Column(kHistorySessions, "Duration").BeforeFirst('|'), "00 Hour 02 Minutes 00 Seconds");
    EXPECT_EQ(Arrow(kHistorySessions, "Duration"), KvSortArrow::None);

    // Names equal but for case keep their places both ways.
    Click(kHistorySessions, "User");
    EXPECT_EQ(users(), "ANNA SMITH|Anna Smith|anna smith|Bob Jones");
    Click(kHistorySessions, "User");
    EXPECT_EQ(users(), "Bob Jones|ANNA SMITH|Anna Smith|anna smith");

    // A new session goes to the end whatever the order and sorts next time.
    m_model.InsertLatestSessionRow(At(5), At(5, 11), 3600, 0, "Zed");
    EXPECT_EQ(users(), "Bob Jones|ANNA SMITH|Anna Smith|anna smith|Zed");
    EXPECT_EQ(m_model.SessionCount(), "5");

    // After clearing, a sort must find no rows left over that it could bring back into the list.
    m_model.Clear();
    Click(kHistorySessions, "Duration");
    EXPECT_EQ(m_sessions.GetItemCount(), 0);
}

TEST_F(HistoryModelTest, NewEntriesKeepTheListsInDateOrder)
{
    // A new entry comes with a user name as text, but its stored user id is taken from here, as
    // the check for id 3 below shows.
    LoggedInUserId = 3;
    // Oldest first (as after start-up): the new entry goes to the end.
    HistorySortFlag() = 0;
    Show({Entry(At(2), 1, "Start", "older"), Entry(At(1), 1, "Open", "oldest")});
    EXPECT_EQ(Column(kHistoryAll, "Action"), "Open|Start");
    m_model.InsertLatestHistoryRow(At(3), "Bob Jones", "WS9", "Comments", "newer", "", "");
    EXPECT_EQ(Column(kHistoryAll, "Action"), "Open|Start|Comments");
    EXPECT_EQ(Column(kHistoryComments, "Comments"), "oldest|older|newer");
    EXPECT_EQ(m_model.HistoryRows().back().comments, "newer");
    EXPECT_EQ(m_model.CommentRows().back().comments, "newer");

    // Newest first: on top.
    HistorySortFlag() = 1;
    Show({Entry(At(1), 1, "Start", "older")});
    // The comment of spaces adds a history line but no comment line. The status text is looked up
    // without regard to case, so "in work" gives id 5, while the cell keeps the text as passed; an
    // unknown name gives -1.
    m_model.InsertLatestHistoryRow(At(2), "Bob Jones", "WS9", "Status", "  ", "in work", "Nowhere");
    EXPECT_EQ(Column(kHistoryAll, "Action"), "Status|Start");
    EXPECT_EQ(Column(kHistoryAll, "Previous Status"), "in work|");
    EXPECT_EQ(m_model.HistoryCount(), "2");
    EXPECT_EQ(Column(kHistoryComments, "Comments"), "older");
    EXPECT_EQ(m_model.CommentCount(), "1");
    const CHistoryRow& added = m_model.HistoryRows().front();
    EXPECT_EQ(added.userId, 3);
    EXPECT_EQ(added.previousStatusId, 5);
    EXPECT_EQ(added.newStatusId, -1);

    // A resize is converted whatever the group's flag.
    Prefs().SetText(CReadPrefs::PrefsIsAutoChangeStatusCheck, "0");
    Prefs().SetText(CReadPrefs::PrefsAppUnitForEmail, "2");
    // An inch is 25.4 mm, so 1, 2 and 3 inches are 25.4, 50.8 and 76.2, rounded to the nearest:
    // 25, 51 and 76.
    m_model.InsertLatestHistoryRow(At(3), "Bob Jones", "WS9", "Resize Ad", kTwipsComment, "", "");
    EXPECT_EQ(Column(kHistoryComments, "Comments"),
              "Old size: 25 x 51 Millimeters     New Size: 51 x 76 Millimeters|older");
    EXPECT_EQ(m_model.CommentRows().front().comments, kTwipsComment);
    Prefs().SetText(CReadPrefs::PrefsAppUnitForEmail, "0");
    // Unit "0" means twips, so the numbers stay, but the capital "Twips" shows that the text was
    // rewritten, where a load leaves it alone. The entry has the same time as the one before and
    // still goes on top.
    m_model.InsertLatestHistoryRow(At(3), "Bob Jones", "WS9", "Size Change", kTwipsComment, "", "");
    EXPECT_EQ(Column(kHistoryComments, "Comments").BeforeFirst('|'),
              "Old size: 1440 x 2880 Twips     New Size: 2880 x 4320 Twips");
    EXPECT_EQ(m_model.CommentCount(), "3");
    // The flag is not part of the model, which is built anew for each test, so it is set back by
    // hand.
    HistorySortFlag() = 0;
}

// The open-ad request hands the plug-in the entries: a load that could not
// read them says so, and the next one that reads them says that. The page
// counts no entries it could not read (a Cancel of the wait included), and a
// closed session is not added to a sessions list that was never read.
TEST_F(HistoryModelTest, EntriesThatCouldNotBeReadAreNotNoHistory)
{
    const ScopedTestPrompt prompt;
    auto backend = std::make_shared<FakeWsBackend>();
    const auto previous = IWsBackend::Replace(backend);
    AdReference ad;
    ad.kind = kAdRefPrint;
    ad.id = 77;
    ad.row = 0;
    // The failing load comes first, so the good one that follows on the same model also shows that
    // the failed state is lifted.
    for (const int status : {28, 0})
    {
        SCOPED_TRACE(status);
        backend->FailUnknown(status);
        m_model.LoadHistory(ad);
        const bool read = status == 0;
        EXPECT_EQ(m_model.HistoryRead(), read);
        // The page says it, where empty lists would read as no history.
        EXPECT_EQ(m_model.NotReadText(), read ? "" : "The history of this ad could not be read");
        // A zero says the ad has no entries; an empty text says the number is not known.
        const wxString count = read ? "0" : "";
        EXPECT_EQ(m_model.CommentCount(), count);
        EXPECT_EQ(m_model.HistoryCount(), count);
        EXPECT_EQ(m_model.SessionCount(), count);
        // The backend works again and its record is emptied before the sessions are asked for.
        // Whatever is sent from here on belongs to that call, and nothing being sent is the
        // model's own choice, not the result of a failure.
        backend->FailUnknown(0);
        backend->ClearSent();
        m_model.LoadSessions(12, false);
        EXPECT_EQ(backend->Sent().empty(), !read);
        m_model.InsertLatestHistoryRow(At(3), "Bob Jones", "WS9", "Comments", "Checked", "", "");
        EXPECT_EQ(m_model.HistoryCount(), read ? "1" : "");
        // A page emptied (no ad, or several) has nothing to say.
        m_model.Clear();
        EXPECT_EQ(m_model.NotReadText(), "");
    }
    IWsBackend::Replace(previous);
}

// A command's new entry goes only onto the page of its own ad, and only
// onto a page that holds that ad's entries: a job jacket import of another
// ad, or a page whose load failed, fetches nothing and shows nothing.
TEST_F(HistoryModelTest, NewEntriesGoOnlyOntoTheirOwnAdsReadPage)
{
    const ScopedTestPrompt prompt;
    auto backend = std::make_shared<FakeWsBackend>();
    const auto previous = IWsBackend::Replace(backend);
    // For internet ads the id is the campaign's and the unit tells its ads apart; print ads and
    // preprints leave the unit at 0.
    const auto ad = [](long kind, int32_t id, int32_t unit = 0) {
        AdReference shown;
        shown.kind = kind;
        shown.id = id;
        shown.row = 0;
        shown.internet.campaignUnitId = unit;
        return shown;
    };
    // Names the call to make, since print ads and internet ads go through different methods with
    // different arguments.
    enum Append
    {
        Print77,
        Preprint77,
        Print78,
        Unit41Of40,
        Unit42Of40
    };
    const struct
    {
        const char* name;
        AdReference shown;
        bool loadFails;
        Append append;
        bool fetched;
    } cases[] = {
        {"the print ad shown", ad(kAdRefPrint, 77), false, Print77, true},
        {"another print ad", ad(kAdRefPrint, 77), false, Print78, false},
        {"a preprint of the same id", ad(kAdRefPrint, 77), false, Preprint77, false},
        {"the preprint shown", ad(kAdRefPreprint, 77), false, Preprint77, true},
        {"the internet ad shown", ad(kAdRefInternet, 40, 41), false, Unit41Of40, true},
        {"another unit of its campaign", ad(kAdRefInternet, 40, 41), false, Unit42Of40, false},
        {"a print ad on an internet ad's page", ad(kAdRefInternet, 77, 41), false, Print77, false},
        {"the page's load failed", ad(kAdRefPrint, 77), true, Print77, false},
        {"the page shows no ad", AdReference(), false, Print77, false},
    };
    // An entry is fetched only if the kind, the id and, for internet ads, the unit all match the
    // page. The ids overlap on purpose: 77 is used as a print ad, a preprint and a campaign, so
    // comparing the id alone would fail here.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        backend->FailUnknown(c.loadFails ? 28 : 0);
        m_model.LoadHistory(c.shown);
        // Only the page's load may fail. With the backend answering again and its record empty, a
        // request seen after the append can only come from the append.
        backend->FailUnknown(0);
        backend->ClearSent();
        switch (c.append)
        {
        case Print77: m_model.AppendLatestHistory(5, false, "77"); break;
        case Preprint77: m_model.AppendLatestHistory(5, true, "77"); break;
        case Print78: m_model.AppendLatestHistory(5, false, "78"); break;
        case Unit41Of40: m_model.AppendLatestInternetHistory(5, "41", "40"); break;
        case Unit42Of40: m_model.AppendLatestInternetHistory(5, "42", "40"); break;
        }
        EXPECT_EQ(backend->Sent().empty(), !c.fetched);
    }
    IWsBackend::Replace(previous);
}

// The plug-ins read every text of their messages in the Windows code page,
// whatever the workstation's locale: in the "C" locale a letter outside
// ASCII is no reason to lose a comment, in a UTF-8 one no reason to send
// other bytes; and the times in one form, never the locale's.
TEST_F(HistoryModelTest, HistoryLinesAreInThePlugInsCodePageInEveryLocale)
{
    CUsrUsersRow jose;
    jose.firstName = L"Jos\u00e9";
    jose.lastName = L"P\u00e9rez";
    CUsrUsersTbl::Instance()->Insert(8, jose);
    CAoAdProdStatusTbl::Instance()->Insert(9, {wxString(L"\u00c9preuve")}, 2);
    // The rows are put in once, before the locale changes, so the loop tests only how the lines
    // are made from them.
    Show({Entry(At(1), 8, L"Comment \u20ac", L"Caf\u00e9 cr\u00e8me", 5, 9)});
    TempDir locales;
    for (const char* locale : {"C", "C.UTF-8", "decimal comma"})
    {
        // Compared as a std::string, because comparing two char pointers would compare addresses
        // and not the texts.
        if (std::string(locale) == "decimal comma")
            ASSERT_TRUE(UseDecimalCommaLocale(locales.Path()));
        else
            ASSERT_TRUE(std::setlocale(LC_ALL, locale)) << locale;
        const CHistoryLines lines = m_model.GetHistoryLines();
        // Set back before the checks, since a failed ASSERT leaves the test at once and would
        // otherwise leave the locale changed for those after it.
        std::setlocale(LC_ALL, "C");
        ASSERT_EQ(lines.times.size(), 1u) << locale;
        EXPECT_EQ(lines.times[0], "2024-03-01 10:00:00") << locale;
        ASSERT_EQ(lines.users.size(), 1u) << locale;
        // A \x escape takes in all hex digits that follow it. It ends here because a space and an
        // "r" come next; a name with a letter from a to f there would need the text split in two.
        EXPECT_EQ(lines.users[0], "Jos\xe9 P\xe9rez") << locale;
        EXPECT_EQ(lines.actions[0], "Comment \x80") << locale;
        EXPECT_EQ(lines.comments[0], "Caf\xe9 cr\xe8me") << locale;
        EXPECT_EQ(lines.statusChanges[0], "In Work => \xc9preuve") << locale;
    }
}

TEST_F(HistoryModelTest, HistoryLinesAreTheNewestHundred)
{
    std::vector<CHistoryRow> rows;
    // The entries are a minute apart, A0 the oldest and A149 the newest. The newest hundred,
    // newest first, therefore run from A149 down to A50, even though the list itself shows the
    // oldest first.
    for (int i = 0; i < 150; ++i)
        rows.push_back(Entry(At(1) + wxTimeSpan::Minutes(i), 1, wxString::Format("A%d", i), "line\nbreak"));
    rows[10].previousStatusId = 5;
    rows[10].newStatusId = 7;
    rows[149].previousStatusId = -1;
    rows[149].newStatusId = 0;
    Show(rows);

    const CHistoryLines lines = m_model.GetHistoryLines();
    ASSERT_EQ(lines.actions.size(), 100u);
    EXPECT_EQ(lines.users.size(), 100u);
    EXPECT_EQ(lines.times.size(), 100u);
    EXPECT_EQ(lines.actions.front(), "A149");
    EXPECT_EQ(lines.actions.back(), "A50");
    // Neither -1 nor 0 is in the status table, and a change between two unknown statuses gives a
    // single space, not an empty text. The line break in the comment is kept here, while the list
    // drops it.
    EXPECT_EQ(lines.statusChanges.front(), " ");
    EXPECT_EQ(lines.comments.front(), "line\nbreak");
    EXPECT_EQ(lines.users.front(), "Anna Smith");

    // A10 holds the real status change but is too old for the hundred. Cutting the rows to eleven
    // makes it the newest, so its line comes first.
    rows.resize(11);
    Show(rows);
    EXPECT_EQ(m_model.GetHistoryLines().statusChanges.front(), "In Work => Proofed");
}
