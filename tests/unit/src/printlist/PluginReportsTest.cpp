// The plug-ins' status and comment reports and the status steps of opening
// and restarting an ad, over fake result lists and a fake service.
#include "Common/Base/SessionState.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CPrefsReferenceTables.h"
#include "Common/Session/LoginState.h"
#include "src/layoutapps/LayoutAppsState.h"
#include "src/printlist/PluginReports.h"
#include "src/printlist/StatusSteps.h"
#include "tests/support/DbTestFixture.h"
#include "tests/support/FakeAdLists.h"
#include "tests/support/FakeWsBackend.h"
#include "tests/support/RecordedRowNotices.h"
#include "tests/support/StatusTestTables.h"

#include <wx/utils.h>

#include <functional>

namespace
{
using Values = std::vector<std::string>;

const char* const kB7Lookup = "SELECT ID as COL1, PRODSTATUSID as COL2, ASSIGNEDPRODUCTIONGROUP as COL3 "
                              "\t\t\t\t\t\t\t\t\t\tFrom AOADINFO WHERE ADNUMBER = 'B7'";
const char* const kA1Lookup = "SELECT ID as COL1, PRODSTATUSID as COL2, ASSIGNEDPRODUCTIONGROUP as COL3 "
                              "\t\t\t\t\t\t\t\t\t\tFrom AOADINFO WHERE ADNUMBER = 'A1'";

class PluginReportsTest : public DbTestFixture
{
protected:
    void SetUp() override
    {
        DbTestFixture::SetUp();
        FillStatusTables();
        CReadPrefs::SetReferenceData(std::make_shared<CPrefsReferenceTables>());
        CReadPrefs& prefs = *CReadPrefs::Instance();
        prefs.SetText(CReadPrefs::PrefsAppFinalStatus, "5");
        prefs.SetText(CReadPrefs::PrefsProofStatus, "Proof Sent");
        m_lists->printRows = {{{{1, "A1"}, {6, "In Production"}, {27, "1"}, {30, "100"}}, false}};
        m_lists->statusIds[0] = 2;
        m_lists->selected = {0};
        m_lists->historyShown = true;
        m_service->Answer(kB7Lookup, ResultXml({{{"COL1", "107"}, {"COL2", "1"}, {"COL3", "2"}}}));
        SetA1Status(2);
        m_service->Answer("SELECT ID as COL From AOADINFO WHERE ADNUMBER IN ('A1')", ResultXml({{{"COL", "100"}}}));
        m_service->Answer("SELECT ProdStatusId as COL from AoAdInfo where AdNumber = 'A1'",
                          ResultXml({{{"COL", "3"}}}));
        m_service->AnswerProcedure("Pi_Aoadhistory", 0, 0, {"900"});
    }
    void TearDown() override
    {
        CReadPrefs::SetReferenceData(nullptr);
        ClearStatusTables();
        DbTestFixture::TearDown();
    }
    /// The procedure calls since `from`, as "name values...".
    std::vector<Values> CallsSince(size_t from) const
    {
        std::vector<Values> calls;
        const std::vector<CProcedureCall> all = m_service->Procedures();
        for (size_t i = from; i < all.size(); ++i)
        {
            Values call{all[i].procedureName};
            call.insert(call.end(), all[i].values.begin(), all[i].values.end());
            calls.push_back(call);
        }
        return calls;
    }
    /// A1, the listed ad, as the database has it.
    void SetA1Status(int32_t statusId)
    {
        m_service->Answer(kA1Lookup, ResultXml({{{"COL1", "100"}, {"COL2", std::to_string(statusId)}, {"COL3", "1"}}}));
    }
    /// The status cells A1's row shows after the notices, in order.
    std::vector<wxString> A1StatusCells()
    {
        std::vector<wxString> cells;
        for (const CPrintRowNotice& notice : m_notices.TakeFor("A1"))
            if (notice.statusId)
                cells.push_back(notice.statusName);
        return cells;
    }
    static std::vector<std::string> Names(const std::vector<Values>& calls)
    {
        std::vector<std::string> names;
        for (const Values& call : calls)
            names.push_back(call[0]);
        return names;
    }

    ScopedFakeAdLists m_lists;
    RecordedRowNotices m_notices;
};
}  // namespace

TEST_F(PluginReportsTest, StatusReportsByActionAndGroupSettings)
{
    const struct
    {
        const char* name;
        const char* order;
        const char* action;
        const char* revert;
        const char* skipProof;
        const char* preflightDone;
        const char* autoStatus;  ///< the group's automatic status change
        int32_t rowStatus;
        const char* answer;  ///< the status procedure's history id
        std::vector<std::string> procedures;
        const char* idList;       ///< sent to the status procedure; "" when not called
        const char* statusValue;  ///< the status sent
        const char* cell;         ///< the row's Status cell afterwards; "" unchanged
        bool reverted;
        const char* message;
        const char* statusNow = "3";  ///< the ad's status when the report writes
        int32_t writtenHere = 2;      ///< the status this program last gave A1
    } cases[] = {
        // A close's status is written by the procedure, which records it, over
        // a status that is neither final nor the proof status; the row shows
        // what the database has afterwards (here it keeps answering New).
        {"closing writes", "A1", "Closing an Ad", "false", "0", "0", "1", 2, "55",
         {"PDU_KV_CHANGESTATUS"}, "100,", "3", "New", false, "", "1"},
        {"closing keeps the proof status the database has", "A1", "Closing an Ad", "false", "0", "0", "1", 2, "55",
         {}, "", "", "", false, "", "3"},
        {"closing keeps the final status", "A1", "Closing an Ad", "false", "0", "0", "1", 5, "55",
         {}, "", "", "", false, ""},
        // Another workstation set the final status after the document was
        // unlocked: the close leaves it.
        {"closing keeps a final status set after the unlock", "A1", "Closing an Ad", "false", "0", "0", "1", 2, "55",
         {}, "", "", "", false, "", "5"},
        {"closing reverts", "A1", "Closing an Ad", "true", "0", "0", "1", 2, "55", {}, "", "", "New", true, ""},
        // The status is no longer the one the opening gave: someone else's
        // change is not the close's to take back.
        {"closing does not revert another's change", "A1", "Closing an Ad", "true", "0", "0", "1", 3, "55", {},
         "", "", "", false, "", "3", 2},
        {"no revert without the automatic change", "A1", "Closing an Ad", "true", "0", "0", "0", 2, "55",
         {"PDU_KV_CHANGESTATUS"}, "100,", "3", "New", false, "", "1"},
        {"skipped proof recorded first", "A1", "Create Output", "false", "1", "0", "1", 2, "55",
         {"Pi_Aoadhistory", "PDU_KV_CHANGESTATUS"}, "100,", "3", "Proof Sent", false, ""},
        {"preflight keeps the status", "A1", "Create Output", "false", "0", "1", "1", 2, "55",
         {"PDU_KV_CHANGESTATUS"}, "100,", "DBNull", "Proof Sent", false, ""},
        {"unlisted ad", "B7", "Create Output", "false", "0", "0", "1", 2, "56",
         {"PDU_KV_CHANGESTATUS"}, "107,", "3", "", false, ""},
        // Taken from the plug-in, the report went nowhere: the user hears so.
        {"ad found nowhere", "C9", "Create Output", "false", "0", "0", "1", 2, "55", {}, "", "", "", false,
         "What the layout application reported on ad C9 was not applied: the database holds no such ad"},
        {"order that is no ad number", "A1' OR '1'='1", "Create Output", "false", "0", "0", "1", 2, "55",
         {}, "", "", "", false, ""},
        {"failed write", "A1", "Create Output", "false", "0", "0", "1", 2, "0",
         {"PDU_KV_CHANGESTATUS"}, "100,", "3", "", false, "Unable to Update Comments in Database"},
    };
    m_service->revertResult.historyId = 81;
    m_service->revertResult.statusId = 1;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CReadPrefs& prefs = *CReadPrefs::Instance();
        prefs.SetText(CReadPrefs::PrefsIsAutoChangeStatusCheck, c.autoStatus);
        prefs.SetText(CReadPrefs::PrefsIsOpenAdCheck, "1");
        SetA1Status(c.rowStatus);
        RecordStatusWrittenHere("100", false, c.writtenHere);
        m_service->Answer("SELECT ProdStatusId as COL from AoAdInfo where AdNumber = 'A1'",
                          ResultXml({{{"COL", c.statusNow}}}));
        m_notices.Take();
        m_service->lastRevert = CRevertStatusCall();
        m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {c.answer});
        m_prompt->Clear();
        const size_t before = m_service->Procedures().size();

        CChangeStatusRequest request(CHANGESTATUS_REQUEST);
        request.m_order = c.order;
        request.m_action = c.action;
        request.m_prodStatus = "Proof Sent";
        request.m_prodComments = "done";
        request.m_revert = c.revert;
        request.m_skipProof = c.skipProof;
        request.m_preflightDone = c.preflightDone;
        ChangeStatusByAdNumber(&request);

        const std::vector<Values> calls = CallsSince(before);
        EXPECT_EQ(Names(calls), c.procedures);
        for (const Values& call : calls)
            if (call[0] == "PDU_KV_CHANGESTATUS")
            {
                EXPECT_EQ(call[1], c.idList);
                EXPECT_EQ(call[2], c.statusValue);
                EXPECT_EQ(call[3], "done");
                EXPECT_EQ(call[7], "0");  // an ad
                EXPECT_EQ(call[8], "0");  // not a manual change
            }
        EXPECT_EQ(m_service->lastRevert.adInfoId, c.reverted ? 100 : 0);
        EXPECT_EQ(A1StatusCells(), *c.cell ? std::vector<wxString>{c.cell} : std::vector<wxString>{});
        std::vector<wxString> messages;
        for (const RecordedPrompt& shown : m_prompt->Shown())
            messages.push_back(shown.message);
        EXPECT_EQ(messages, *c.message ? std::vector<wxString>{c.message} : std::vector<wxString>{});
    }
    EXPECT_NE(LogText().find("neither listed nor in the database"), std::string::npos);
    EXPECT_NE(LogText().find("Order is not an ad number"), std::string::npos);
    // Nothing of the refused order reached the service.
    for (const std::string& sql : m_service->Sent())
        EXPECT_EQ(sql.find("OR '1'"), std::string::npos) << sql;
}

// The skipped proof's warning is sent once: refused, or no answer and not
// in the history, the user is told once; the report's status goes on.
TEST_F(PluginReportsTest, ASkippedProofsWarningNotRecordedIsToldOnce)
{
    const struct
    {
        const char* what;
        int status, isError;
        const char* told;
    } cases[] = {
        {"refused", 0, 1, "Unable to Update Comments in Database"},
        {"never sent", FakeWsBackend::kNotSent, 0, "Problem with Webservice, Please contact your network administrator"},
        {"answer lost", 28, 0,
         "The service did not answer: whether the warning that the proof of ad A1 was skipped was recorded is not "
         "known. Look in the ad's history before doing it again."},
    };
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsIsAutoChangeStatusCheck, "1");
    SetA1Status(2);
    m_service->Answer("SELECT ProdStatusId as COL from AoAdInfo where AdNumber = 'A1'", ResultXml({{{"COL", "3"}}}));
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"55"});
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_service->AnswerProcedure("Pi_Aoadhistory", c.status, c.isError, {"900"});
        m_prompt->Clear();
        const size_t before = m_service->Procedures().size();
        CChangeStatusRequest request(CHANGESTATUS_REQUEST);
        request.m_order = "A1";
        request.m_action = "Create Output";
        request.m_prodStatus = "Proof Sent";
        request.m_skipProof = "1";
        ChangeStatusByAdNumber(&request);
        EXPECT_EQ(Names(CallsSince(before)), (std::vector<std::string>{"Pi_Aoadhistory", "PDU_KV_CHANGESTATUS"}));
        std::vector<wxString> messages;
        for (const RecordedPrompt& shown : m_prompt->Shown())
            messages.push_back(shown.message);
        EXPECT_EQ(messages, std::vector<wxString>{c.told});
    }
}

TEST_F(PluginReportsTest, ClosingEndsTheSessionOfAnOpenAd)
{
    InDesignOpenDocs.Add({"A1", ""});
    SetA1Status(5);  // final: nothing else happens
    CChangeStatusRequest request(CHANGESTATUS_REQUEST);
    request.m_order = "A1";
    request.m_action = "Closing an Ad";
    ChangeStatusByAdNumber(&request);
    EXPECT_FALSE(InDesignOpenDocs.Contains("A1"));
    ChangeStatusByAdNumber(nullptr);
}

TEST_F(PluginReportsTest, CommentReports)
{
    m_service->Answer("SELECT ID as COL From AOADINFO WHERE ADNUMBER IN ('B7')", ResultXml({{{"COL", "107"}}}));
    const struct
    {
        const char* order;
        const char* comment;
        const char* answer;
        const char* idList;  ///< "" when nothing is written
        size_t historyRows;
        const char* message;
    } cases[] = {
        {"A1", "", "55", "", 0, ""},
        {"A1", "call the customer", "55", "100,", 1, ""},
        {"B7", "call the customer", "55", "107,", 0, ""},
        {"C9", "call the customer", "55", "", 0, ""},
        {"A1", "call the customer", "0", "100,", 0, "Unable to Update Comments in Database"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(wxString(c.order) + "/" + c.comment + "/" + c.answer);
        m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {c.answer});
        m_notices.Take();
        m_prompt->Clear();
        const size_t before = m_service->Procedures().size();
        CChangeStatusRequest request(ADDCOMMENT_REQUEST);
        request.m_order = c.order;
        request.m_prodComments = c.comment;
        request.m_action = "Add Comments";
        AddCommentByAdNumber(&request);

        const std::vector<Values> calls = CallsSince(before);
        if (*c.idList)
        {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0], (Values{"PDU_KV_CHANGESTATUS", c.idList, "DBNull", c.comment, "ws-07", "36", "7", "0",
                                        "0"}));
        }
        else
            EXPECT_TRUE(calls.empty());
        // The stored entry goes to A1's row, shown while A1 alone is selected.
        std::vector<wxString> entries;
        for (const CPrintRowNotice& notice : m_notices.TakeFor("A1"))
        {
            EXPECT_FALSE(notice.historyEntry);
            if (notice.latestHistoryId)
                entries.push_back(wxString::Format("%lu/", *notice.latestHistoryId) + notice.recordId);
        }
        ASSERT_EQ(entries.size(), c.historyRows);
        if (c.historyRows)
            EXPECT_EQ(entries[0], "55/100");
        EXPECT_EQ(m_prompt->Shown().size(), *c.message ? 1u : 0u);
        if (*c.message)
        {
            EXPECT_EQ(m_prompt->Shown()[0].message, c.message);
        }
    }
}

TEST_F(PluginReportsTest, OpenAndRestartStepsFollowTheGroup)
{
    const struct
    {
        const char* autoStatus;
        const char* actionCheck;
        bool dialog;
    } cases[] = {{"0", "1", true}, {"1", "1", false}, {"1", "0", false}, {"0", "0", false}};
    CReadPrefs& prefs = *CReadPrefs::Instance();
    prefs.SetText(CReadPrefs::PrefsOpenAdStatus, "In Production");
    // In other letters than the status table's: the cell reads as the list
    // reads the ad's status.
    prefs.SetText(CReadPrefs::PrefsRestartAdStatus, "new");
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"-2"});
    m_service->restartRet = 62;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(wxString(c.autoStatus) + "/" + c.actionCheck);
        prefs.SetText(CReadPrefs::PrefsIsAutoChangeStatusCheck, c.autoStatus);
        prefs.SetText(CReadPrefs::PrefsIsOpenAdCheck, c.actionCheck);
        prefs.SetText(CReadPrefs::PrefsIsRestartAdCheck, c.actionCheck);
        std::vector<wxString> dialogs;
        auto show = [&dialogs](const wxString& action, const wxString& status) {
            dialogs.push_back(action + "/" + status);
        };
        const size_t before = m_service->Procedures().size();
        m_lists->insertedHistory.clear();
        m_lists->restartedRows.clear();
        m_service->lastRestart = CRestartAdCall();
        CAdRowChanges changes;
        EXPECT_TRUE(ChangeStatusOnOpen(PrintAdOf(*m_lists, 0), show, changes));
        const std::vector<AdReference> selected = SelectedPrintAds(*m_lists);
        EXPECT_TRUE(ChangeStatusOnRestart(selected.empty() ? AdReference() : selected.front(), show, changes));
        ApplyPrintRowChanges(*m_lists, changes);
        if (c.dialog)
        {
            EXPECT_EQ(dialogs, (std::vector<wxString>{"Opening an Ad/In Production", "Restart an Ad/new"}));
            EXPECT_TRUE(CallsSince(before).empty());
            EXPECT_TRUE(m_lists->restartedRows.empty());
            continue;
        }
        EXPECT_TRUE(dialogs.empty());
        // Opening: one blank as comment, no manual change; the -2 answer
        // gives a History entry made here.
        EXPECT_EQ(CallsSince(before),
                  (std::vector<Values>{{"PDU_KV_CHANGESTATUS", "100,", "2", " ", "ws-07", "3", "7", "0", "0"}}));
        ASSERT_EQ(m_lists->insertedHistory.size(), 1u);
        // The procedure gets the workstation; the row made here names the
        // login, as the opening's history rows do.
        EXPECT_NE(m_lists->insertedHistory[0].Find("|" + wxGetUserId().Left(16) + "|Opening an Ad|"), wxNOT_FOUND)
            << m_lists->insertedHistory[0];
        EXPECT_EQ(m_service->lastRestart.AdInfoId, "100");
        EXPECT_EQ(m_service->lastRestart.NewStatusId, 1);
        EXPECT_EQ(m_lists->statusIds[0], 1);
        ASSERT_FALSE(m_lists->cells.empty());
        EXPECT_EQ(m_lists->cells.back().header, "Status");
        EXPECT_EQ(m_lists->cells.back().text, "New");
        EXPECT_EQ(m_lists->restartedRows, std::vector<int>{0});
    }
    CAdRowChanges none;
    EXPECT_FALSE(ChangeStatusOnRestart(AdReference(), nullptr, none));
    EXPECT_TRUE(none.empty());
}

// A group that names no status for opening or restarting (or one the status
// table lacks) sends "no change": the procedure keeps the ad's status, so the
// row keeps the status and cell it shows, as a reload shows them.
TEST_F(PluginReportsTest, AStatusStepWithoutAStatusLeavesTheRowsStatus)
{
    CReadPrefs& prefs = *CReadPrefs::Instance();
    prefs.SetText(CReadPrefs::PrefsIsAutoChangeStatusCheck, "1");
    prefs.SetText(CReadPrefs::PrefsIsOpenAdCheck, "1");
    prefs.SetText(CReadPrefs::PrefsIsRestartAdCheck, "1");
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"55"});
    m_service->restartRet = 62;
    for (const char* name : {"", "Gone Status"})
    {
        SCOPED_TRACE(name);
        prefs.SetText(CReadPrefs::PrefsOpenAdStatus, name);
        prefs.SetText(CReadPrefs::PrefsRestartAdStatus, name);
        m_lists->cells.clear();
        m_lists->statusIds[0] = 2;
        const size_t before = m_service->Procedures().size();
        CAdRowChanges changes;
        EXPECT_TRUE(ChangeStatusOnOpen(PrintAdOf(*m_lists, 0), nullptr, changes));
        EXPECT_TRUE(ChangeStatusOnRestart(PrintAdOf(*m_lists, 0), nullptr, changes));
        ASSERT_EQ(CallsSince(before).size(), 1u);
        EXPECT_EQ(CallsSince(before)[0][2], "DBNull");
        for (const CAdRowChange& change : changes)
            EXPECT_FALSE(change.statusId.has_value()) << *change.statusId;
        ApplyPrintRowChanges(*m_lists, changes);
        EXPECT_EQ(m_lists->statusIds[0], 2);
        for (const auto& cell : m_lists->cells)
            EXPECT_NE(cell.header, "Status") << cell.text;
    }
}

// The step's write got no answer and the history does not show it: it may
// still land. The step says so, in the one box of the piece of work: the
// caller's failure word after it (the restart putting the files back, Start
// Ad giving up) stays quiet, and nothing invites doing it again.
TEST_F(PluginReportsTest, AStepWhoseWriteMayStillLandIsToldAsNotKnownOnce)
{
    CReadPrefs& prefs = *CReadPrefs::Instance();
    prefs.SetText(CReadPrefs::PrefsIsAutoChangeStatusCheck, "1");
    prefs.SetText(CReadPrefs::PrefsIsOpenAdCheck, "0");
    prefs.SetText(CReadPrefs::PrefsIsRestartAdCheck, "0");
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 28, 0, {});
    m_service->restartStatus = 28;
    const struct
    {
        const char* what;
        std::function<bool(CAdRowChanges&)> step;
        const char* told;
    } cases[] = {
        {"opening", [&](CAdRowChanges& changes) { return ChangeStatusOnOpen(PrintAdOf(*m_lists, 0), nullptr, changes); },
         "The service did not answer: whether the ad's opening status was set is not known. Look in the ad's history "
         "before doing it again."},
        {"restart",
         [&](CAdRowChanges& changes) { return ChangeStatusOnRestart(PrintAdOf(*m_lists, 0), nullptr, changes); },
         "The service did not answer: whether the restart was recorded is not known. Look in the ad's history (the "
         "ad's files were put back) before doing it again."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_prompt->Clear();
        const CWebserviceErrorScope piece;
        CAdRowChanges changes;
        EXPECT_FALSE(c.step(changes));
        EXPECT_TRUE(changes.empty());
        ShowDatabaseFailure("Operation could not be completed due to database error", "Application Error");
        EXPECT_EQ(Boxes(), std::vector<wxString>{c.told});
    }
}

// Nothing of the opening status's write left: it was not done, and the piece
// of work tells the outage once, neither "not known" nor the caller's word.
TEST_F(PluginReportsTest, AnOpeningStatusWhoseWriteNeverLeftTellsTheOutageOnce)
{
    CReadPrefs& prefs = *CReadPrefs::Instance();
    prefs.SetText(CReadPrefs::PrefsIsAutoChangeStatusCheck, "1");
    prefs.SetText(CReadPrefs::PrefsIsOpenAdCheck, "0");
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 28, 0, {});
    m_service->notLeaving = {"PDU_KV_CHANGESTATUS"};
    const CWebserviceErrorScope piece;
    CAdRowChanges changes;
    EXPECT_FALSE(ChangeStatusOnOpen(PrintAdOf(*m_lists, 0), nullptr, changes));
    EXPECT_TRUE(changes.empty());
    ShowDatabaseFailure("Operation could not be completed due to database error", "Application Error");
    EXPECT_EQ(Boxes(), std::vector<wxString>{"Problem with Webservice, Please contact your network administrator"});
}

// Without the production actions from start-up a report's history would name
// action 0: nothing is written, the user is told once, naming the part, and a
// close still ends the ad's session as it does when its write is refused.
TEST_F(PluginReportsTest, AReportWhoseActionIsNotKnownWritesNothingAndIsToldOnce)
{
    const struct
    {
        const char* what;
        int kind;
        const char* action;
        const char* skipProof;
    } cases[] = {
        {"a close", CHANGESTATUS_REQUEST, "Closing an Ad", ""},
        {"an output with its proof skipped", CHANGESTATUS_REQUEST, "Create Output", "1"},
        {"a comment", ADDCOMMENT_REQUEST, "Add Comments", ""},
    };
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsIsAutoChangeStatusCheck, "1");
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"55"});
    ProdActionIds.Clear();
    StartupPartsMissing.Set({"production actions"});
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        InDesignOpenDocs.Add({"A1", ""});
        m_prompt->Clear();
        const size_t before = m_service->Procedures().size();
        CChangeStatusRequest request(c.kind);
        request.m_order = "A1";
        request.m_action = c.action;
        request.m_prodStatus = "Proof Sent";
        request.m_prodComments = "call the customer";
        request.m_skipProof = c.skipProof;
        if (c.kind == ADDCOMMENT_REQUEST)
            AddCommentByAdNumber(&request);
        else
            ChangeStatusByAdNumber(&request);
        for (const Values& call : CallsSince(before))
            EXPECT_TRUE(call[0] != "PDU_KV_CHANGESTATUS" && call[0] != "Pi_Aoadhistory") << call[0];
        EXPECT_EQ(Boxes(), std::vector<wxString>{"This needs the production actions, which the service did not send "
                                                 "when Kestrovan started. It can be done after the next start."});
        if (c.kind == CHANGESTATUS_REQUEST && std::string(c.action) == "Closing an Ad")
        {
            EXPECT_FALSE(InDesignOpenDocs.Contains("A1"));
        }
        while (InDesignOpenDocs.EraseFirst("A1"))
            ;
    }
}
