#include "tests/support/DbTestFixture.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Db/WriteResult.h"
#include "Common/RefData/CUsrUsersTbl.h"

#include <thread>

namespace
{
using Strings = std::vector<wxString>;

class QueryRunnersTest : public DbTestFixture
{
};

const std::string kSql = "SELECT X";
}

TEST_F(QueryRunnersTest, RowsComeInOrderAndAbsentColumnsAreEmpty)
{
    m_service->Answer(kSql, "<?xml version=\"1.0\"?>\n<Response>\n  <Table><COL1>a</COL1><COL2>1</COL2></Table>\n"
                            "  <Table><COL2>only two</COL2></Table>\n"
                            "  <Table><COL1/><col1>lower</col1><COL2><b>not text</b></COL2></Table>\n"
                            "  <Table><COL2>first</COL2><COL2>second</COL2><COL1>x &amp; y</COL1></Table>\n"
                            "</Response>");
    Strings c1 = {"old"}, c2 = {"old"};
    ASSERT_TRUE(RunTwoColumnQuery(kSql, c1, c2));
    EXPECT_EQ(c1, (Strings{"a", "", "", "x & y"}));
    EXPECT_EQ(c2, (Strings{"1", "only two", "", "first"}));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(QueryRunnersTest, EmptyAnswersGiveNoRowsWithoutAMessage)
{
    for (const char* answer : {"", "  \r\n", "<Response/>", "<Response>\n \n</Response>",
                                     "<Response><Other/></Response>"})
    {
        m_service->Answer(kSql, answer);
        wxString value = "kept";
        EXPECT_FALSE(RunScalarQuery(kSql, value)) << answer;
        EXPECT_EQ(value, "kept");
        Strings list = {"old"};
        EXPECT_TRUE(RunListQuery(kSql, list)) << answer;
        EXPECT_TRUE(list.empty());
        wxString a = "a", b = "b", c = "c";
        EXPECT_TRUE(RunThreeScalarQuery(kSql, a, b, c));
        EXPECT_EQ(a + b + c, "");
    }
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(LogText(), "");
}

TEST_F(QueryRunnersTest, BrokenAnswersAreFailuresShownAndLogged)
{
    const std::string cut = "<Response><Table><COL1>1</COL1></Table><Table><COL1>2";
    for (const std::string& answer : {cut, std::string("<Rows><Table/></Rows>"), std::string("not xml")})
    {
        m_prompt->Clear();
        m_service->Answer(kSql, answer);
        Strings list = {"old"};
        EXPECT_FALSE(RunListQuery(kSql, list)) << answer;
        EXPECT_TRUE(list.empty());
        Strings c1 = {"keep"}, c2 = {"keep"};
        EXPECT_FALSE(AppendTwoColumnQuery(kSql, c1, c2));
        EXPECT_EQ(c1, Strings{"keep"});
        EXPECT_EQ(Boxes(), (std::vector<wxString>{kWebserviceProblem, kWebserviceProblem}));
    }
    EXPECT_NE(LogText().find("Webservice answer is not result XML"), std::string::npos);
    EXPECT_NE(LogText().find("Common/Db/CDbSelect.cpp"), std::string::npos);
}

TEST_F(QueryRunnersTest, FailedCallShowsOneErrorBoxAndKeepsOutputsAsDocumented)
{
    m_service->Fail(kSql);
    wxString value = "kept";
    EXPECT_FALSE(RunScalarQuery(kSql, value));
    EXPECT_EQ(value, "kept");
    Strings list = {"old"};
    EXPECT_FALSE(RunListQuery(kSql, list));
    EXPECT_TRUE(list.empty());
    Strings a = {"a"}, b = {"b"};
    EXPECT_FALSE(RunTwoColumnQuery(kSql, a, b));
    EXPECT_TRUE(a.empty() && b.empty());
    Strings c = {"c"}, d = {"d"}, e = {"e"};
    EXPECT_FALSE(RunThreeColumnQuery(kSql, c, d, e));
    EXPECT_EQ(c, Strings{"c"});

    const auto shown = m_prompt->Shown();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].message, kWebserviceProblem);
    EXPECT_EQ(shown[0].caption, "Webservice Error");
    EXPECT_EQ(shown[0].style & (wxOK | wxICON_ERROR), wxOK | wxICON_ERROR);
    EXPECT_EQ(LogText(), "");
}

TEST_F(QueryRunnersTest, FailureOnAWorkerThreadOnlyGoesThroughThePrompt)
{
    m_service->Fail(kSql);
    bool result = true;
    std::thread worker([&] {
        wxString value;
        result = RunScalarQuery(kSql, value);
    });
    worker.join();
    EXPECT_FALSE(result);
    EXPECT_EQ(Boxes(), std::vector<wxString>{kWebserviceProblem});
}

TEST_F(QueryRunnersTest, AFailureCountsForTheThreadThatMetIt)
{
    // A road compares the count before and after its own calls: a preview
    // worker's failure meanwhile is not the road's.
    m_service->Fail(kSql);
    const unsigned before = WebserviceFailuresTold();
    std::thread worker([] {
        wxString value;
        RunScalarQuery(kSql, value);
    });
    worker.join();
    EXPECT_EQ(WebserviceFailuresTold(), before);
    wxString value;
    EXPECT_FALSE(RunScalarQuery(kSql, value));
    EXPECT_EQ(WebserviceFailuresTold(), before + 1);
}

TEST_F(QueryRunnersTest, OneFailedPieceOfWorkShowsOneBox)
{
    m_service->Fail(kSql);
    wxString value;
    {
        const CWebserviceErrorScope load;
        for (int call = 0; call < 3; ++call)
            EXPECT_FALSE(RunScalarQuery(kSql, value));
        {
            const CWebserviceErrorScope inner;
            EXPECT_FALSE(RunScalarQuery(kSql, value));
        }
    }
    EXPECT_EQ(Boxes(), std::vector<wxString>{kWebserviceProblem});
    EXPECT_NE(LogText().find("already reported"), std::string::npos);
    // The next piece of work reports its own failure.
    {
        const CWebserviceErrorScope load;
        EXPECT_FALSE(RunScalarQuery(kSql, value));
    }
    EXPECT_EQ(Boxes().size(), 2u);
}

// Start-up names what it could not load in one box at its end: its failed
// calls are counted and quiet, a road's own word after them too, while a
// window's work within it shows its own box.
TEST_F(QueryRunnersTest, APieceThatDefersItsFailuresShowsOneBoxAtItsEnd)
{
    m_service->Fail(kSql);
    wxString value;
    {
        CWebserviceFailuresDeferred startup;
        EXPECT_EQ(DeferredWebserviceFailures(), 0u);
        EXPECT_FALSE(RunScalarQuery(kSql, value));
        EXPECT_FALSE(RunScalarQuery(kSql, value));
        EXPECT_EQ(DeferredWebserviceFailures(), 2u);
        EXPECT_EQ(ShowDatabaseFailure("Unable to read"), wxOK);
        EXPECT_TRUE(Boxes().empty());
        {
            const CWebserviceErrorBoundary window;
            EXPECT_FALSE(RunScalarQuery(kSql, value));
        }
        EXPECT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(DeferredWebserviceFailures(), 2u);
        startup.ShowBox("Not read: users.");
    }
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1], kWebserviceProblem + "\n\nNot read: users.");
    EXPECT_EQ(DeferredWebserviceFailures(), 0u);
    // Outside it, a failure has its box at once.
    EXPECT_FALSE(RunScalarQuery(kSql, value));
    EXPECT_EQ(Boxes().size(), 3u);
}

TEST_F(QueryRunnersTest, APieceOfWorkDoneOnTwoThreadsShowsOneBox)
{
    // A row click loads the detail page here and the preview on a worker;
    // the worker's part fails after this part's box was answered.
    m_service->Fail(kSql);
    wxString value;
    const CWebserviceWork click;
    {
        const CWebserviceErrorScope page(click);
        EXPECT_FALSE(RunScalarQuery(kSql, value));
    }
    std::thread preview([&] {
        const CWebserviceErrorScope part(click);
        wxString fetched;
        EXPECT_FALSE(RunScalarQuery(kSql, fetched));
    });
    preview.join();
    EXPECT_EQ(Boxes(), std::vector<wxString>{kWebserviceProblem});

    // The next click is a piece of work of its own, whichever thread fails first.
    const CWebserviceWork next;
    std::thread first([&] {
        const CWebserviceErrorScope part(next);
        wxString fetched;
        EXPECT_FALSE(RunScalarQuery(kSql, fetched));
    });
    first.join();
    {
        const CWebserviceErrorScope page(next);
        EXPECT_FALSE(RunScalarQuery(kSql, value));
    }
    EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(QueryRunnersTest, WorkWithinAnEventIsPartOfItAndADialogItOpensIsWorkOfItsOwn)
{
    // A message box shown as the program shows one: a modal dialog.
    m_prompt->WhileOpen([] { const CWebserviceErrorBoundary dialog; });
    m_service->Fail(kSql);
    wxString value;
    const CWebserviceWork click;
    {
        const CWebserviceErrorScope event;
        {
            const CWebserviceErrorScope page(click);
            EXPECT_FALSE(RunScalarQuery(kSql, value));
        }
        // The rest of the event and the click's part on the preview worker stay quiet.
        EXPECT_FALSE(RunScalarQuery(kSql, value));
        std::thread preview([&] {
            const CWebserviceErrorScope part(click);
            wxString fetched;
            EXPECT_FALSE(RunScalarQuery(kSql, fetched));
        });
        preview.join();
        EXPECT_EQ(Boxes().size(), 1u);
        {
            // A dialog the event opened: its OK button is work of its own,
            // whose box counts for the rest of the event.
            const CWebserviceErrorBoundary dialog;
            const CWebserviceErrorScope ok;
            EXPECT_FALSE(RunScalarQuery(kSql, value));
            EXPECT_FALSE(RunScalarQuery(kSql, value));
        }
        EXPECT_FALSE(RunScalarQuery(kSql, value));
        EXPECT_EQ(Boxes().size(), 2u);
        {
            // A dialog answered without a failure: what follows answers it.
            const CWebserviceErrorBoundary question;
        }
        EXPECT_FALSE(RunScalarQuery(kSql, value));
        EXPECT_FALSE(RunScalarQuery(kSql, value));
        EXPECT_EQ(Boxes().size(), 3u);
    }
}

TEST_F(QueryRunnersTest, AWorkerAnEventStartsAndAPartBegunAfterItsBoxShareThatBox)
{
    // A search: the event that starts it, its worker's fetches and what is
    // done with its end (a page switched, a row whose pages load, their
    // preview worker) are one piece of work.
    m_service->Fail(kSql);
    wxString value;
    {
        const CWebserviceErrorScope event;
        const CWebserviceWork search = CWebserviceWork::OfThisThread();
        std::thread worker([&] {
            const CWebserviceErrorScope part(search);
            wxString fetched;
            EXPECT_FALSE(RunScalarQuery(kSql, fetched));
        });
        worker.join();
        EXPECT_EQ(Boxes().size(), 1u);
        const CWebserviceErrorScope finished(search);
        EXPECT_FALSE(RunScalarQuery(kSql, value));
        // A row selected now: its pages' work begins within a piece that
        // had its box, so its preview worker, which knows nothing of that
        // piece, stays quiet too.
        const CWebserviceWork click;
        {
            const CWebserviceErrorScope page(click);
        }
        std::thread preview([&] {
            const CWebserviceErrorScope part(click);
            wxString fetched;
            EXPECT_FALSE(RunScalarQuery(kSql, fetched));
        });
        preview.join();
        EXPECT_EQ(Boxes().size(), 1u);
    }
    // Outside any event a worker's work is a piece of its own.
    const CWebserviceWork alone = CWebserviceWork::OfThisThread();
    {
        const CWebserviceErrorScope part(alone);
        EXPECT_FALSE(RunScalarQuery(kSql, value));
    }
    EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(QueryRunnersTest, ARoadsOwnWordAfterTheFailureBoxIsNotShown)
{
    // "Unable to Update … in Database" after the service failed tells the
    // same failure again; after a write the service refused it is the only word.
    {
        const CWebserviceErrorScope ok;
        ShowWebserviceError();
        ShowDatabaseFailure("Unable to Update Status in Database");
    }
    EXPECT_EQ(Boxes(), std::vector<wxString>{kWebserviceProblem});
    {
        const CWebserviceErrorScope ok;
        ShowDatabaseFailure("Unable to Update Status in Database");
    }
    EXPECT_EQ(Boxes(), (std::vector<wxString>{kWebserviceProblem, "Unable to Update Status in Database"}));
}

TEST_F(QueryRunnersTest, FailuresWhileAnErrorBoxIsOpenAreOnlyLogged)
{
    // A modal box runs idle time and timers, and workers go on meanwhile:
    // their failed calls must not stack box upon box.
    m_prompt->WhileOpen([] {
        wxString value;
        RunScalarQuery(kSql, value);
        std::thread worker([] {
            wxString other;
            RunScalarQuery(kSql, other);
        });
        worker.join();
    });
    m_service->Fail(kSql);
    wxString value;
    EXPECT_FALSE(RunScalarQuery(kSql, value));
    EXPECT_EQ(Boxes().size(), 1u);
    // Once it is closed, the next failure is shown again.
    EXPECT_FALSE(RunScalarQuery(kSql, value));
    EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(QueryRunnersTest, OneColumnReadersTakeTheFirstElementWhateverItsName)
{
    m_service->Answer(kSql, ResultXml({{{"COL2", "b"}, {"COL1", "a"}}, {}, {{"ANY", "z"}}}));
    wxString value;
    ASSERT_TRUE(RunScalarQuery(kSql, value));
    EXPECT_EQ(value, "b");
    Strings list;
    ASSERT_TRUE(RunListQuery(kSql, list));
    EXPECT_EQ(list, (Strings{"b", "", "z"}));
}

// The service leaves a NULL column out of its row: each value is found by its
// column's name, whatever comes before it, in whatever order.
TEST_F(QueryRunnersTest, NColumnReaderFindsEachColumnByNamePastTheNullsLeftOut)
{
    m_service->Answer(kSql, ResultXml({{{"COL", "1"}, {"COL1", "0"}, {"COL2", "3"}, {"COL3", "eps"}},
                                       {{"COL", "2"}, {"COL2", "3"}, {"COL3", "tif"}},  // COL1 NULL
                                       {{"COL3", "jpg"}, {"X", "?"}, {"COL", "4"}, {"COL", "5"}},
                                       {}}));
    std::vector<Strings> columns(1, Strings{"pre"});
    ASSERT_TRUE(RunNColumnQuery(kSql, {"COL", "COL1", "COL2", "COL3"}, columns));
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_EQ(columns[0], (Strings{"pre", "1", "2", "4", ""}));  // appended; the first of a name counts
    EXPECT_EQ(columns[1], (Strings{"0", "", "", ""}));
    EXPECT_EQ(columns[2], (Strings{"3", "3", "", ""}));
    EXPECT_EQ(columns[3], (Strings{"eps", "tif", "jpg", ""}));
}

TEST_F(QueryRunnersTest, NamedReadersReplaceTheirVectors)
{
    m_service->Answer(kSql, ResultXml({{{"COL1", "1"}, {"COL2", "2"}, {"COL3", "3"}, {"COL4", "4"}},
                                       {{"COL4", "d"}}}));
    Strings a = {"x"}, b, c, d;
    ASSERT_TRUE(RunFourColumnQuery(kSql, a, b, c, d));
    EXPECT_EQ(a, (Strings{"1", ""}));
    EXPECT_EQ(d, (Strings{"4", "d"}));
    Strings e = {"x"}, f, g;
    ASSERT_TRUE(RunThreeColumnQuery(kSql, e, f, g));
    EXPECT_EQ(e, (Strings{"1", ""}));
    EXPECT_EQ(g, (Strings{"3", ""}));
    Strings h = {"x"}, i = {"y"};
    ASSERT_TRUE(AppendTwoColumnQuery(kSql, h, i));
    EXPECT_EQ(h, (Strings{"1", ""}));
}

TEST_F(QueryRunnersTest, FirstRowReaders)
{
    m_service->Answer(kSql, ResultXml({{{"COL1", "one"}, {"COL3", "three"}}, {{"COL2", "later"}}}));
    wxString a = "a", b = "b", c = "c";
    ASSERT_TRUE(RunThreeScalarQuery(kSql, a, b, c));
    EXPECT_EQ(a, "one");
    EXPECT_EQ(b, "");
    EXPECT_EQ(c, "three");

    m_service->Answer(kSql, ResultXml({{{"COL1", "Ann Lee"}, {"COL2", "2008-05-01 10:20:30"}}}));
    wxString who, when;
    ASSERT_TRUE(RunTextAndDateQuery(kSql, who, when));
    EXPECT_EQ(who, "Ann Lee");
    EXPECT_EQ(when, wxDateTime(1, wxDateTime::May, 2008, 10, 20, 30).Format("%c"));

    m_service->Answer(kSql, ResultXml({{{"COL1", "x"}}}));
    ASSERT_TRUE(RunTextAndDateQuery(kSql, who, when));
    EXPECT_EQ(when, "");
    m_service->Answer(kSql, ResultXml({}));
    who = "kept";
    ASSERT_TRUE(RunTextAndDateQuery(kSql, who, when));
    EXPECT_EQ(who, "kept");
}

TEST_F(QueryRunnersTest, CustomerAndContactRows)
{
    m_service->Answer(kSql, "<Response><Table><COL1>17</COL1><COL2>A-17</COL2><COL3>Acme</COL3><COL4>Road 1</COL4>"
                            "<COL5>Town</COL5><COL6>555</COL6><COL7>a@b.c</COL7><Column1>Retail</Column1></Table>"
                            "<Table><COL3>No id</COL3></Table></Response>");
    std::vector<CCustomerSearchRow> customers;
    ASSERT_TRUE(RunSevenColumnQuery(kSql, customers));
    ASSERT_EQ(customers.size(), 2u);
    EXPECT_EQ(customers[0].accountId, 17);
    EXPECT_EQ(customers[0].accountNumber, "A-17");
    EXPECT_EQ(customers[0].name, "Acme");
    EXPECT_EQ(customers[0].email, "a@b.c");
    EXPECT_EQ(customers[0].customerType, "Retail");
    EXPECT_EQ(customers[1].accountId, 0);
    EXPECT_EQ(customers[1].name, "No id");

    std::vector<std::pair<std::string, std::string>> cols;
    for (int i = 1; i <= 10; ++i)
        cols.push_back({"COL" + std::to_string(i), "v" + std::to_string(i)});
    m_service->Answer(kSql, ResultXml({cols}));
    std::vector<CContactDetailsRow> contacts(1);
    ASSERT_TRUE(RunTenColumnQuery(kSql, contacts));
    ASSERT_EQ(contacts.size(), 2u);
    const CContactDetailsRow& r = contacts[1];
    EXPECT_EQ(r.fullName, "v9");
    EXPECT_EQ(r.primaryTelephone, "v2");
    EXPECT_EQ(r.sex, "v8");
    EXPECT_EQ(r.email, "v1");
    EXPECT_EQ(r.contactPersonId, "v10");
}

TEST_F(QueryRunnersTest, StatementsHoldingANulAreNotSent)
{
    // Sent, the text would end at the NUL and the first part would run alone.
    m_service->AnswerWrite("DELETE FROM T", 0, true);
    m_service->Answer("SELECT X", ResultXml({{{"COL", "x"}}}));
    const wxString cut = wxString("DELETE FROM T") + wxUniChar(0) + " WHERE ID = 1";
    EXPECT_TRUE(RunWrite(WriteCall::Statement(cut), Settle::SendAgain()).IsRefused());
    wxString value = "kept";
    EXPECT_FALSE(RunScalarQuery(wxString("SELECT X") + wxUniChar(0) + "Y", value));
    EXPECT_EQ(value, "kept");
    EXPECT_TRUE(m_service->Sent().empty());
    EXPECT_NE(LogText().find("Statement holds a NUL character"), std::string::npos);
}

TEST_F(QueryRunnersTest, SqlIsSentAsUtf8ToASevenBitUrl)
{
    CReadPrefs::Instance()->SetWebserviceUrl(wxString(L"http://s\u00E9rver/kv"));
    m_service->Answer("SELECT 'caf\xC3\xA9'", ResultXml({{{"COL", "x"}}}));
    wxString value;
    EXPECT_TRUE(RunScalarQuery(wxString(L"SELECT 'caf\u00E9'"), value));
    EXPECT_EQ(m_service->Urls(), std::vector<std::string>{"http://s_rver/kv"});
}

TEST_F(QueryRunnersTest, SavedSearchStatements)
{
    const std::string own = "SELECT DISTINCT VARNAME as COL FROM SHAPPSETTINGS WHERE \t\t\t\t\t\t\t\t\t\tVarName like "
                            "'%.kvx' and ProgramID=161 AND UserID ='7'";
    const std::string general =
        "SELECT DISTINCT s.VARNAME as COL FROM SHAPPSETTINGS s \t\t\t\t\t\t\t\t\t\tInner join "
        "KV_ProdGroupShAppSettings mps on mps.shappsettingid = s.id \t\t\t\t\t\t\t\t\t\tWHERE s.VarName like "
        "'%.kvx' AND s.USERID is null \t\t\t\t\t\t\t\t\t\tAND mps.productiongroupid is null and s.ProgramID=161";
    m_service->Answer(own, ResultXml({{{"COL", "Mine.kvx"}}}));
    m_service->Answer(general, ResultXml({{{"COL", "All.kvx"}}, {{"COL", "Late.kvx"}}}));
    Strings names = {"old"};
    ASSERT_TRUE(ReadSavedSearchRows("7", 0, names));
    EXPECT_EQ(names, Strings{"Mine.kvx"});
    ASSERT_TRUE(ReadSavedSearchRows("-1", 2, names));
    EXPECT_EQ(names, (Strings{"All.kvx", "Late.kvx"}));

    m_service->ClearSent();
    ReadSavedSearchRows("x' OR '1'='1", 0, names);
    EXPECT_EQ(m_service->Sent().at(0).substr(own.size() - 3), "'x'' OR ''1''=''1'");
}

TEST_F(QueryRunnersTest, NumbersTheServiceGaveAsTextAreReadWholeOrToldAsABrokenAnswer)
{
    struct Case
    {
        const char* text;
        bool whole;
        int32_t value;
    };
    // Blanks around a number and a sign, as the drivers write them, are
    // taken; what only begins with a number, or is past the range, is none.
    const Case cases[] = {{"42", true, 42},       {" 42 ", true, 42},   {"+42", true, 42},    {"-7", true, -7},
                          {"2147483647", true, 2147483647},             {"12x", false, 0},    {"1e6", false, 0},
                          {"12 34", false, 0},    {"4.9", false, 0},    {"2147483648", false, 0},
                          {"99999999999", false, 0},                    {"- 5", false, 0},    {"+-5", false, 0},
                          {"0x10", false, 0},     {"", false, 0},       {"\xc2\xb2", false, 0}};
    for (const Case& c : cases)
    {
        const wxString text = wxString::FromUTF8(c.text);
        m_prompt->Clear();
        int32_t value = -99;
        EXPECT_EQ(ReadAnswerInt(text, value, "COLX"), c.whole) << c.text;
        EXPECT_EQ(value, c.whole ? c.value : -99) << c.text;
        EXPECT_EQ(Boxes().size(), c.whole ? 0u : 1u) << c.text;
        if (!c.whole && text.IsAscii())
        {
            EXPECT_NE(LogText().find("COLX = \"" + std::string(c.text) + "\""), std::string::npos) << c.text;
        }

        // The same read by the runner of a number column: the answer refused.
        m_prompt->Clear();
        m_service->Answer(kSql, ResultXml({{{"COL", c.text}}}));
        value = -99;
        const bool empty = text.empty();
        EXPECT_EQ(RunNumberQuery(kSql, value), c.whole) << c.text;
        EXPECT_EQ(value, c.whole ? c.value : -99) << c.text;
        EXPECT_EQ(Boxes().size(), c.whole || empty ? 0u : 1u) << c.text;

        // And a procedure's output: 0, as for none, and told.
        m_prompt->Clear();
        EXPECT_EQ(WriteResult::Done({{"id", c.text}}).FirstNumber(), c.whole ? c.value : 0) << c.text;
        EXPECT_EQ(Boxes().size(), c.whole || empty ? 0u : 1u) << c.text;
    }

    // Where the service's NULL means something, an empty text is that.
    int32_t value = -99;
    EXPECT_TRUE(ReadAnswerIntOr("", 5, value, "COLX"));
    EXPECT_EQ(value, 5);
    m_prompt->Clear();
    EXPECT_FALSE(ReadAnswerIntOr("5x", 5, value, "COLX"));
    EXPECT_EQ(value, 5);
    EXPECT_EQ(Boxes(), std::vector<wxString>{kWebserviceProblem});

    // A list of numbers is refused whole, not read up to its first bad row.
    m_prompt->Clear();
    m_service->Answer(kSql, ResultXml({{{"COL", "1"}}, {{"COL", ""}}, {{"COL", "3"}}}));
    std::vector<int32_t> list = {9};
    ASSERT_TRUE(RunNumberListQuery(kSql, list));
    EXPECT_EQ(list, (std::vector<int32_t>{1, 3}));  // a NULL row names nothing
    m_service->Answer(kSql, ResultXml({{{"COL", "1"}}, {{"COL", "2x"}}}));
    EXPECT_FALSE(RunNumberListQuery(kSql, list));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(Boxes(), std::vector<wxString>{kWebserviceProblem});
}

TEST_F(QueryRunnersTest, LockOwnerTellsLockedUnlockedAndUnknownApart)
{
    CUsrUsersRow ann;
    ann.firstName = "Ann";
    ann.middleName = "B";
    ann.lastName = "Lee";
    CUsrUsersTbl::Instance()->Insert(12, ann);
    const std::string sql = "Select userid from lockobject where ObjectId = (Select ID from AOADORDER where "
                            "AdOrderNumber = '^1')";
    auto lockSql = [&](const std::string& order) {
        std::string s = sql;
        return s.replace(s.find("^1"), 2, order);
    };
    struct Case
    {
        std::string answer;
        LockState state;
    };
    const Case cases[] = {{ResultXml({{{"USERID", "12"}}}), LockState::Locked},
                          {ResultXml({}), LockState::Unlocked},
                          {ResultXml({{{"USERID", "0"}}}), LockState::Unlocked},
                          {ResultXml({{{"USERID", "-3"}}}), LockState::Unlocked},
                          {ResultXml({{{"USERID", ""}}}), LockState::Unlocked},
                          // A holder that is no number is no answer, not user 12 or nobody.
                          {ResultXml({{{"USERID", "12x"}}}), LockState::Unknown},
                          {ResultXml({{{"USERID", "abc"}}}), LockState::Unknown}};
    for (const Case& c : cases)
    {
        m_prompt->Clear();
        m_service->Answer(lockSql("A100"), c.answer);
        wxString owner = "nobody";
        EXPECT_EQ(GetLockOwner("A100", owner), c.state) << c.answer;
        EXPECT_EQ(owner, c.state == LockState::Locked ? "Ann B Lee" : "nobody");
        EXPECT_EQ(Boxes().size(), c.state == LockState::Unknown ? 1u : 0u) << c.answer;
    }
    m_prompt->Clear();
    m_service->Fail(lockSql("A100"));
    wxString owner = "nobody";
    EXPECT_EQ(GetLockOwner("A100", owner), LockState::Unknown);
    EXPECT_EQ(owner, "nobody");
    EXPECT_EQ(Boxes(), std::vector<wxString>{kWebserviceProblem});

    m_service->ClearSent();
    GetLockOwner("O'Neil ^1", owner);
    EXPECT_EQ(m_service->Sent().at(0), lockSql("O''Neil ^1"));
}
