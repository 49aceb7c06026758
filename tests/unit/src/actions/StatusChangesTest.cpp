// The change-status rules and writes, over fake result lists and a fake
// service; the comment update as the layout applications' peer sees it.
#include "Common/Base/SessionState.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CPrefsReferenceTables.h"
#include "Common/Session/LoginState.h"
#include "platform/MemoryRegistry.h"
#include "platform/ProgIds.h"
#include "src/actions/CActionManager.h"
#include "src/actions/StatusChanges.h"
#include "src/layoutapps/LayoutAppsState.h"
#include "src/layoutapps/NetworkClient.h"
#include "tests/support/CancellingWait.h"
#include "tests/support/DbTestFixture.h"
#include "tests/support/FakeAdLists.h"
#include "tests/support/StatusTestTables.h"
#include "tests/support/StoredStatuses.h"
#include "tests/support/FakePluginPeer.h"
#include "tests/support/FakeProcesses.h"

#include <algorithm>

namespace
{
using Values = std::vector<std::string>;

class StatusChangesTest : public DbTestFixture
{
protected:
    void SetUp() override
    {
        DbTestFixture::SetUp();
        FillStatusTables();
        // A1 (ad 100), P1 (preprint 300), A2 (ad 101); internet campaign W1.
        m_lists->printRows = {{{{1, "A1"}, {6, "In Production"}, {30, "100"}}, false},
                              {{{1, "P1"}, {6, "New"}, {30, "300"}}, true},
                              {{{1, "A2"}, {6, "New"}, {30, "101"}}, false}};
        m_lists->statusIds = {{0, 2}, {1, 1}, {2, 1}};
        m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"55"});
        // What is stored is what the rows show, unless a test says otherwise.
        AnswerStoredStatusesAsShown(*m_service, *m_lists);
    }
    void TearDown() override
    {
        ClearStatusTables();
        CActionManager::Reset();
        DbTestFixture::TearDown();
    }
    static AdReference W1() { return InternetAd(0, 4000, 4100, "W1"); }
    /// The dialog's model over the print rows selected now.
    CChangeStatusModel Model(const wxString& action)
    {
        CChangeStatusModel model(action, CAoAdProdStatusTbl::Instance()->GetAllStatusNames());
        model.SetPrintAds(SelectedPrintAds(*m_lists));
        return model;
    }
    std::vector<Values> Calls(const std::string& procedure) const
    {
        std::vector<Values> values;
        for (const CProcedureCall& call : m_service->Procedures())
            if (call.procedureName == procedure)
                values.push_back(call.values);
        return values;
    }
    std::vector<wxString> Messages()
    {
        std::vector<wxString> messages;
        for (const RecordedPrompt& shown : m_prompt->Shown())
            messages.push_back(shown.message);
        return messages;
    }

    ScopedFakeAdLists m_lists;
};
}  // namespace

TEST_F(StatusChangesTest, OkFollowsTheActionTheSelectionAndTheChoice)
{
    const struct
    {
        const char* action;
        bool internet;
        std::vector<int> selected;
        const char* current;
        bool okAtShow;
        const char* label;
        const char* preselected;
        std::vector<std::pair<const char*, bool>> choices;  ///< status chosen, OK afterwards
    } cases[] = {
        {"Change Status", false, {0}, "In Production", false, "A1", "In Production",
         {{"New", true}, {"In Production", false}}},
        {"Mark Resolved", false, {0}, "In Production", true, "A1", "In Production",
         {{"In Production", true}, {"New", true}}},
        // Opening compares with the row's own status, not with the preset.
        {"Opening an Ad", false, {0}, "New", true, "A1", "New", {{"In Production", false}, {"Final", true}}},
        {"Resize Ad", false, {0}, "In Production", true, "A1", "In Production", {{"In Production", true}}},
        // Several rows: nothing preselected, any status differs.
        {"Change Status", false, {0, 2}, "In Production", false, "", "", {{"In Production", true}}},
        // A status the choice doesn't hold stays unselected.
        {"Change Status", false, {0}, "Gone", false, "A1", "", {{"New", true}}},
        {"Opening an Ad", true, {}, "New", true, "W1", "New", {{"New", true}}},
        {"Change Status", true, {}, "New", false, "W1", "New", {{"New", true}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(wxString(c.action) + (c.internet ? " internet" : " print"));
        if (!c.internet)
            m_lists->selected = c.selected;
        CChangeStatusModel model = Model(c.action);
        if (c.internet)
            model.SetInternetAds({W1()});
        model.Prepare(c.current, c.action, c.internet);
        EXPECT_EQ(model.IsOkEnabled(), c.okAtShow);
        EXPECT_EQ(model.GetAdLabel(), c.label);
        EXPECT_EQ(model.GetSelectedStatus(), c.preselected);
        for (const auto& choice : c.choices)
        {
            model.ChooseStatus(choice.first);
            EXPECT_EQ(model.IsOkEnabled(), choice.second) << choice.first;
        }
        m_lists->selected.clear();
    }
}

TEST_F(StatusChangesTest, OkWritesPreprintsThenAdsAndShowsTheNewStatus)
{
    m_lists->selected = {0, 1, 2};
    CChangeStatusModel model = Model("Change Status");
    model.Prepare("In Production", "Change Status", false);
    model.ChooseStatus("Proof Sent");
    model.SetComment("sent");
    EXPECT_TRUE(model.Ok());
    ApplyPrintRowChanges(*m_lists, model.RowChanges());

    // The eight values: ids each followed by ",", status, comment, work
    // station, action, user, kind, manual change.
    EXPECT_EQ(Calls("PDU_KV_CHANGESTATUS"),
              (std::vector<Values>{{"300,", "3", "sent", "ws-07", "33", "7", "1", "1"},
                                   {"100,101,", "3", "sent", "ws-07", "33", "7", "0", "1"}}));
    for (int row : {0, 1, 2})
        EXPECT_EQ(m_lists->statusIds[row], 3);
    ASSERT_EQ(m_lists->cells.size(), 3u);
    EXPECT_EQ(m_lists->cells[0].row, 1);  // the preprint's first
    EXPECT_EQ(m_lists->cells[0].header, "Status");
    EXPECT_EQ(m_lists->cells[0].text, "Proof Sent");
    // Only the lone preprint had one row: its entry goes to the History page.
    EXPECT_EQ(m_lists->appendedHistory, std::vector<wxString>{"55/1/300"});
    EXPECT_TRUE(Messages().empty());
}

// The status is made from the rows: where another workstation changed one
// since, nothing is written, the user is told once and the rows show what is
// stored. A read the service refuses is a best effort: the change goes on. A
// read without an answer is no value: nothing is written and the outage is
// told; after the user's Cancel nothing is written and nothing told.
TEST_F(StatusChangesTest, OkWritesNothingOverAStatusStoredSinceTheRowsWereRead)
{
    const std::string read = "SELECT ID AS COL1, PRODSTATUSID AS COL2 FROM AOADINFO WHERE ID IN (100)";
    const struct
    {
        const char* what;
        int status;  ///< of the read; 0 answered with A1 at "Final"
        bool cancelled;
        bool written;
        const char* told;
    } cases[] = {
        {"changed meanwhile", 0, false, false,
         "Another workstation changed the status of this ad since it was shown, so nothing was written; the list now "
         "shows what is stored."},
        {"the read refused", 12 /* SOAP_FAULT */, false, true, ""},
        {"the read without an answer", 28, false, false,
         "Problem with Webservice, Please contact your network administrator"},
        {"the read's wait ended by the user", 28, true, false, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_prompt->Clear();
        m_service->ClearSent();
        const size_t before = Calls("PDU_KV_CHANGESTATUS").size();
        if (c.status == 0)
            m_service->Answer(read, ResultXml({{{"COL1", "100"}, {"COL2", "5"}}}));
        else
            m_service->Fail(read, c.status);
        m_lists->selected = {0};
        m_lists->statusIds[0] = 2;
        CChangeStatusModel model = Model("Change Status");
        model.Prepare("In Production", "Change Status", false);
        model.ChooseStatus("New");
        const CWebserviceErrorScope piece;
        CancelPressedWait wait;
        const ScopedCallWait installed(c.cancelled ? &wait : nullptr);
        if (c.cancelled)
            wait.Press();
        EXPECT_TRUE(model.Ok());
        EXPECT_EQ(Calls("PDU_KV_CHANGESTATUS").size(), before + (c.written ? 1 : 0));
        EXPECT_EQ(Messages(), *c.told ? std::vector<wxString>{c.told} : std::vector<wxString>{});
        if (c.status == 0)
        {
            ASSERT_EQ(model.RowChanges().size(), 1u);
            EXPECT_EQ(model.RowChanges()[0].statusId, 5);
        }
    }
}

TEST_F(StatusChangesTest, WhatEachActionWritesAndWhichAnswersCountAsWritten)
{
    const struct
    {
        const char* action;
        const char* answer;  ///< the procedure's history id
        bool written;
        const char* manualChange;
    } cases[] = {
        {"Change Status", "55", true, "1"},    {"Change Status", "-2", true, "1"},
        {"Change Status", "0", false, "1"},    {"Change Status", "-1", false, "1"},
        {"Opening an Ad", "56", true, "0"},    {"Resize Ad", "57", true, "0"},
        {"Closing an Ad", "58", true, "0"},    {"Mark Resolved", "59", true, "1"},
    };
    m_lists->selected = {2};
    m_service->AnswerWrite("Delete from KV_ADCHANGES where AOADINFOID = 101 AND ISDIGITALAD = 1", 0, true);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(wxString(c.action) + " " + c.answer);
        m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {c.answer});
        m_lists->appendedHistory.clear();
        m_prompt->Clear();
        CChangeStatusModel model = Model(c.action);
        model.Prepare("New", c.action, false);
        model.ChooseStatus("Final");
        EXPECT_TRUE(model.Ok());
        const Values sent = Calls("PDU_KV_CHANGESTATUS").back();
        EXPECT_EQ(sent[0], "101,");
        EXPECT_EQ(sent[1], "5");
        EXPECT_EQ(sent[7], c.manualChange);
        EXPECT_EQ(m_lists->appendedHistory.size(), c.written ? 1u : 0u);
        EXPECT_EQ(Messages(), c.written ? std::vector<wxString>{}
                                        : std::vector<wxString>{"Unable to Update Status in Database"});
    }
}

TEST_F(StatusChangesTest, RestartGoesThroughTheRestartOperationAndClearsTheRow)
{
    m_service->restartRet = 61;
    m_lists->selected = {0};
    CChangeStatusModel model = Model("Restart an Ad");
    model.Prepare("In Production", "Restart an Ad", false);
    model.ChooseStatus("New");
    model.SetComment("again");
    EXPECT_TRUE(model.Ok());
    ApplyPrintRowChanges(*m_lists, model.RowChanges());
    EXPECT_TRUE(Calls("PDU_KV_CHANGESTATUS").empty());
    EXPECT_EQ(m_service->lastRestart.AdInfoId, "100");
    EXPECT_EQ(m_service->lastRestart.NewStatusId, 1);
    EXPECT_EQ(m_service->lastRestart.ActionId, 30);
    EXPECT_EQ(m_lists->restartedRows, std::vector<int>{0});
    EXPECT_EQ(m_lists->statusIds[0], 1);
}

TEST_F(StatusChangesTest, NothingIsWrittenForAnEProofOrAnOverlongComment)
{
    m_lists->selected = {0};
    CChangeStatusModel eproof = Model("EProof Sent");
    eproof.Prepare("In Production", "EProof Sent", false);
    EXPECT_TRUE(eproof.Ok());

    // One byte a character in the code page, so 255 non-ASCII letters fit.
    CChangeStatusModel change = Model("Change Status");
    change.Prepare("In Production", "Change Status", false);
    change.ChooseStatus("New");
    change.SetComment(wxString(256, wxUniChar(0xFC)));
    EXPECT_FALSE(change.Ok());
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "Comments size should not be more than 255 bytes");
    EXPECT_EQ(m_prompt->Shown()[0].caption, "User Error");
    EXPECT_TRUE(m_service->Procedures().empty());

    change.SetComment(wxString(255, wxUniChar(0xFC)));
    EXPECT_TRUE(change.Ok());
    EXPECT_EQ(Calls("PDU_KV_CHANGESTATUS").size(), 1u);

    // Without a window the e-proof mail applies with no status chosen.
    CChangeStatusModel mail = Model(wxString());
    EXPECT_TRUE(mail.ApplyStatusChange({PrintAdOf(*m_lists, 0)}, false).IsNotLanded());
    EXPECT_EQ(m_service->Procedures().size(), 1u);
}

TEST_F(StatusChangesTest, CancelRecordsAnOpeningWithoutStatusOrComment)
{
    m_service->AnswerProcedure("Pi_Aoadhistory", 0, 0, {"900"});
    m_service->AnswerProcedure("Pi_KV_AoAdHistory", 0, 0, {"901"});
    m_service->AnswerProcedure("PI_KV_AOPREPRINTHISTORY", 0, 0, {"902"});
    m_lists->historyShown = true;
    for (int row : {0, 1})
    {
        m_lists->selected = {row};
        CChangeStatusModel model = Model("Opening an Ad");
        model.Prepare("New", "Opening an Ad", false);
        model.SetComment("typed, then cancelled");
        model.Cancel();
    }
    ASSERT_EQ(Calls("Pi_Aoadhistory").size(), 1u);
    const Values ad = Calls("Pi_Aoadhistory")[0];
    EXPECT_EQ(ad[0], "100");
    EXPECT_EQ(ad[2], "Opening an Ad");
    EXPECT_EQ(ad[4], "DBNull");  // no comment
    EXPECT_EQ(Calls("Pi_KV_AoAdHistory"), (std::vector<Values>{{"900", "2", "2", "3"}}));
    ASSERT_EQ(Calls("PI_KV_AOPREPRINTHISTORY").size(), 1u);
    const Values preprint = Calls("PI_KV_AOPREPRINTHISTORY")[0];
    EXPECT_EQ(preprint[0], "300");
    EXPECT_EQ(preprint[7], "1");
    EXPECT_EQ(preprint[8], "1");
    EXPECT_EQ(m_lists->insertedHistory.size(), 2u);

    // Internet mode, or another action: nothing, whatever print rows are selected.
    const size_t calls = m_service->Procedures().size();
    for (const auto& run : {std::make_pair("Opening an Ad", true), std::make_pair("Change Status", false)})
    {
        CChangeStatusModel model = Model(run.first);
        model.SetInternetAds({W1()});
        model.Prepare("New", run.first, run.second);
        model.Cancel();
    }
    EXPECT_EQ(m_service->Procedures().size(), calls);

    // A failed insert is reported.
    m_service->AnswerProcedure("Pi_Aoadhistory", 0, 1, {}, "no");
    m_lists->selected = {0};
    CChangeStatusModel model = Model("Resize Ad");
    EXPECT_FALSE(model.WriteHistoryRows({PrintAdOf(*m_lists, 0)}, true));
    EXPECT_EQ(Messages().back(), "Unable to Update Comments in Database");

    // Its answer lost and the entry not in the history: it may still land,
    // and is told so, once; nothing is sent again.
    m_service->AnswerProcedureOnce("Pi_Aoadhistory", 28, {});
    const size_t shown = Messages().size();
    const size_t sent = Calls("Pi_Aoadhistory").size();
    EXPECT_FALSE(model.WriteHistoryRows({PrintAdOf(*m_lists, 0)}, true));
    ASSERT_EQ(Messages().size(), shown + 1);
    EXPECT_TRUE(Messages().back().StartsWith("The service did not answer: whether the history entry was recorded"))
        << Messages().back();
    EXPECT_EQ(Calls("Pi_Aoadhistory").size(), sent + 1);

    // A row whose id is no whole number names no ad: the service's answer
    // was broken, and no entry is written for whichever ad its first digits name.
    for (const char* id : {"100x", "", "1e2", "99999999999"})
    {
        SCOPED_TRACE(id);
        AdReference broken = PrintAdOf(*m_lists, 0);
        broken.print.fields[static_cast<int>(PrintAdField::AdId)] = id;
        const size_t before = Calls("Pi_Aoadhistory").size();
        const size_t told = Messages().size();
        EXPECT_FALSE(model.WriteHistoryRows({broken}, true));
        EXPECT_EQ(Calls("Pi_Aoadhistory").size(), before);
        ASSERT_EQ(Messages().size(), told + 1);
        EXPECT_EQ(Messages().back(), kWebserviceProblem);
    }
}

TEST_F(StatusChangesTest, AHistoryRowGetsItsLinkWhenTheLinksAnswerGotLost)
{
    // The link is read back, never sent once more: the first may still be
    // on its way, and two links would show as two History rows.
    m_service->AnswerProcedure("Pi_Aoadhistory", 0, 0, {"900"});
    m_service->AnswerProcedure("Pi_KV_AoAdHistory", 0, 0, {"901"});
    const std::string links = "SELECT COUNT(*) AS COL FROM KV_AOADHISTORY WHERE AOADHISTORYID = 900";
    m_lists->selected = {0};
    for (const char* found : {"0", "1"})
    {
        SCOPED_TRACE(found);
        m_service->AnswerProcedureOnce("Pi_KV_AoAdHistory", 28, {});
        m_service->Answer(links, ResultXml({{{"COL", found}}}));
        const size_t before = Calls("Pi_KV_AoAdHistory").size();
        CChangeStatusModel model = Model("Resize Ad");
        EXPECT_EQ(model.WriteHistoryRows({PrintAdOf(*m_lists, 0)}, true), std::string(found) == "1");
        EXPECT_EQ(Calls("Pi_KV_AoAdHistory").size() - before, 1u);
    }
}

TEST_F(StatusChangesTest, MarkResolvedClearsTheMarkersOfALoneAdAndALonePreprint)
{
    // The delete keeps a marker the booking stored since the row was shown.
    const std::string noMarkerShown = " AND (HASHADCHANGES = 0 OR HASHADCHANGES IS NULL)";
    m_service->AnswerWrite("Delete from KV_ADCHANGES where AOADINFOID = 100 AND ISDIGITALAD = 1" + noMarkerShown, 0, true);
    m_service->AnswerWrite("Delete from KV_ADCHANGES where AOADINFOID = 300 AND ISDIGITALAD = 0" + noMarkerShown, 0, true);
    m_lists->selected = {0, 1};
    CChangeStatusModel model = Model("Mark Resolved");
    model.Prepare("In Production", "Mark Resolved", false);
    EXPECT_TRUE(model.Ok());
    std::vector<int> cleared;
    for (const CAdRowChange& change : model.RowChanges())
        if (change.adChanges == 0)
            cleared.push_back(change.row);
    EXPECT_EQ(cleared, (std::vector<int>{1, 0}));

    // Two ads: none is cleared; a failed delete leaves the row.
    m_lists->selected = {0, 2};
    CChangeStatusModel two = Model("Mark Resolved");
    EXPECT_TRUE(two.Ok());
    EXPECT_TRUE(two.RowChanges().empty());
    m_service->AnswerWrite("Delete from KV_ADCHANGES where AOADINFOID = 101 AND ISDIGITALAD = 1", 28, false);
    m_service->AnswerWrite("Delete from KV_ADCHANGES where AOADINFOID = 101 AND ISDIGITALAD = 1" + noMarkerShown, 28, false);
    EXPECT_FALSE(CActionManager::Instance()->ClearAdChanges("101", false, CShownCopy()));
    // Its answer lost, the markers read back are still there: whether they
    // were cleared is not known, and the row keeps them.
    int markerReads = 0;
    const auto reads = m_service->answerBy;
    m_service->answerBy = [&markerReads, reads](const std::string& sql, std::string& xml) {
        if (sql.find("From KV_ADCHANGES") == std::string::npos)
            return reads && reads(sql, xml);
        xml = ResultXml({{{"COL", ++markerReads > 1 ? "1" : "0"}}});
        return true;
    };
    m_lists->selected = {2};
    CChangeStatusModel failed = Model("Mark Resolved");
    EXPECT_TRUE(failed.Ok());
    EXPECT_TRUE(failed.RowChanges().empty());
    EXPECT_EQ(markerReads, 2);
    m_service->answerBy = reads;

    // Without its status written the markers stay: nothing resolved them.
    m_service->ClearSent();
    m_service->AnswerProcedureOnce("PDU_KV_CHANGESTATUS", 0, {"0"});
    m_lists->selected = {0};
    CChangeStatusModel refused = Model("Mark Resolved");
    EXPECT_TRUE(refused.Ok());
    EXPECT_TRUE(refused.RowChanges().empty());
    for (const std::string& sql : m_service->Sent())
        EXPECT_EQ(sql.find("Delete from KV_ADCHANGES"), std::string::npos) << sql;
    EXPECT_EQ(Messages().back(), "Unable to Update Status in Database");
}

// The markers' delete carries the marker the row showed: a service that
// answers it changed nothing has kept a change the booking stored since
// the check. The user is told once, and the row shows the change stored.
TEST_F(StatusChangesTest, AMarkResolvedDeleteHeldBackByItsGuardShowsTheBookingsChange)
{
    m_service->AnswerWrite("Delete from KV_ADCHANGES where AOADINFOID = 101 AND ISDIGITALAD = 1 AND (HASHADCHANGES = 0 "
                           "OR HASHADCHANGES IS NULL)",
                           0, false);
    int markerReads = 0;
    const auto reads = m_service->answerBy;
    m_service->answerBy = [&markerReads, reads](const std::string& sql, std::string& xml) {
        if (sql.find("From KV_ADCHANGES") == std::string::npos)
            return reads && reads(sql, xml);
        // None when the user confirms; the booking's when the delete is read back.
        xml = ++markerReads > 1 ? ResultXml({{{"COL", "5"}}}) : ResultXml({});
        return true;
    };
    m_lists->selected = {2};
    CChangeStatusModel model = Model("Mark Resolved");
    model.Prepare("New", "Mark Resolved", false);
    EXPECT_TRUE(model.Ok());
    m_service->answerBy = reads;
    EXPECT_EQ(markerReads, 2);
    bool shown = false;
    for (const CAdRowChange& change : model.RowChanges())
        if (change.row == 2 && change.adChanges == 5)
            shown = true;
    EXPECT_TRUE(shown);
    const std::vector<wxString> told = Messages();
    EXPECT_EQ(std::count(told.begin(), told.end(), ChangedElsewhereText("the booking changes of this ad", "the list")),
              1);
}

TEST_F(StatusChangesTest, InternetStatusGoesToTheCampaignRows)
{
    m_service->AnswerProcedure("PDU_KV_CHANGEINTERNETSTATUS", 0, 0, {"70"});
    CChangeStatusModel model = Model("Change Status");
    model.SetInternetAds({W1(), InternetAd(3, 4001, 4110, "W2")});
    model.Prepare("New", "Change Status", true);
    EXPECT_EQ(model.GetAdLabel(), "");  // two ads: no label
    model.ChooseStatus("Final");
    EXPECT_TRUE(model.Ok());
    ASSERT_EQ(Calls("PDU_KV_CHANGEINTERNETSTATUS").size(), 1u);
    EXPECT_EQ(Calls("PDU_KV_CHANGEINTERNETSTATUS")[0][0], "4000,4001,");
    EXPECT_EQ(Calls("PDU_KV_CHANGEINTERNETSTATUS")[0][1], "4100,4110,");
    // Each ad's own row gets the new status; only one ad's history is shown.
    const CAdRowChanges& changes = model.RowChanges();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].row, 0);
    EXPECT_EQ(changes[1].row, 3);
    for (const CAdRowChange& change : changes)
    {
        EXPECT_EQ(change.statusId, std::optional<int32_t>(5));
        EXPECT_EQ(change.statusName, "Final");
        EXPECT_FALSE(change.assignedUserId || change.complexityId);
    }
    EXPECT_TRUE(m_lists->appendedHistory.empty());

    CChangeStatusModel one = Model("Change Status");
    one.SetInternetAds({W1()});
    one.Prepare("New", "Change Status", true);
    one.ChooseStatus("Final");
    EXPECT_TRUE(one.Ok());
    EXPECT_EQ(m_lists->appendedHistory, std::vector<wxString>{"70/4100/4000"});
}

TEST_F(StatusChangesTest, ClosingKeepsTheFinalAndTheProofStatus)
{
    CReadPrefs::SetReferenceData(std::make_shared<CPrefsReferenceTables>());
    CReadPrefs& prefs = *CReadPrefs::Instance();
    prefs.SetText(CReadPrefs::PrefsAppFinalStatus, "5");  // the setting names the status by id
    prefs.SetText(CReadPrefs::PrefsProofStatus, "Proof Sent");
    const struct
    {
        const char* action;
        const char* current;
        bool allowed;
    } cases[] = {
        {"Closing an Ad", "Final", false},       {"Closing an Ad", "Proof Sent", false},
        {"Closing an Ad", "proof sent", true},   {"Closing an Ad", "New", true},
        {"Closing an Ad", "", true},             {"Change Status", "Final", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsAutoStatusChangeAllowed(c.action, c.current), c.allowed) << c.action << "/" << c.current;
    prefs.SetText(CReadPrefs::PrefsProofStatus, "");
    EXPECT_FALSE(IsAutoStatusChangeAllowed("Closing an Ad", ""));
    // An id no status has is no final status: only the empty name matches it.
    prefs.SetText(CReadPrefs::PrefsAppFinalStatus, "9");
    EXPECT_TRUE(IsAutoStatusChangeAllowed("Closing an Ad", "Final"));
    EXPECT_FALSE(IsAutoStatusChangeAllowed("Closing an Ad", ""));
    CReadPrefs::SetReferenceData(nullptr);
}

// ---- The comment update, as the plug-ins receive it ---------------------------

namespace
{
class CommentUpdateTest : public DbTestFixture
{
protected:
    void SetUp() override
    {
        DbTestFixture::SetUp();
        m_previousProcesses = IProcesses::Replace(m_processes);
        m_previousRegistry = IRegistry::Replace(m_registry);
        m_registry->WriteValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\InDesign.Application.CC\\CLSID", "",
                               CFakePluginPeer::kInDesignCCClassId);
        SelectedInDesignVersion.Set(8);
        m_processes->AddProcess(10, "QuarkXPress");
        m_processes->AddProcess(11, "InDesign");
        SetCommentUpdatePause([this](std::chrono::seconds s) { m_pauses.push_back(s); });
        NetworkClient::SetSleeper([](std::chrono::seconds) {});
        ASSERT_TRUE(m_peer.Serve(NetworkClient::kQuarkBridgeClassId));
        ASSERT_TRUE(m_peer.Serve(CFakePluginPeer::kInDesignCCClassId));
    }
    void TearDown() override
    {
        m_peer.Stop();
        SetCommentUpdatePause(nullptr);
        NetworkClient::SetSleeper(nullptr);
        IRegistry::Replace(m_previousRegistry);
        IProcesses::Replace(m_previousProcesses);
        DbTestFixture::TearDown();
    }

    std::shared_ptr<FakeProcesses> m_processes = std::make_shared<FakeProcesses>();
    std::shared_ptr<IProcesses> m_previousProcesses;
    std::shared_ptr<CMemoryRegistry> m_registry = std::make_shared<CMemoryRegistry>();
    std::shared_ptr<IRegistry> m_previousRegistry;
    TempDir m_sockets;
    CFakePluginPeer m_peer{m_sockets.Path()};
    std::vector<std::chrono::seconds> m_pauses;
};
}  // namespace

TEST_F(CommentUpdateTest, EachApplicationHearsOfItsOwnOpenAdsQuarkFirst)
{
    QuarkOpenDocs.Add({"A1", ""});
    InDesignOpenDocs.Add({"A1", ""});
    InDesignOpenDocs.Add({"A2", ""});
    SendAdCommentUpdate({"A1", "A2", "A3"}, "New", "Proof Sent", wxString::FromUTF8("m\xC3\xBC" "de"), "Change Status",
                        wxString::FromUTF8("13 d\xC3\xA9" "c"), "NA");
    // The pause lies between the two applications' messages.
    EXPECT_EQ(m_pauses, std::vector<std::chrono::seconds>{std::chrono::seconds(3)});
    std::vector<CPeerCall> calls = m_peer.Calls();
    std::vector<CPeerCall> updates;
    for (const CPeerCall& call : calls)
        if (call.kind == UPDATECOMMENT_REQUEST)
            updates.push_back(call);
    ASSERT_FALSE(updates.empty());
    const CPeerCall& inDesign = updates.back();
    EXPECT_EQ(inDesign.classId, CFakePluginPeer::kInDesignCCClassId);
    auto* update = dynamic_cast<CUpdateAdComment*>(inDesign.message.get());
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->m_ads, (std::vector<std::string>{"A1", "A2"}));
    EXPECT_EQ(update->m_status, "Proof Sent");
    EXPECT_EQ(update->m_change, "New => Proof Sent");
    EXPECT_EQ(update->m_dateListEntry, "13 d_c");       // 7-bit
    EXPECT_EQ(update->m_commentsListEntry, "m\xFC" "de");  // Windows-1252
    EXPECT_EQ(update->m_actionsListEntry, "Change Status");
    EXPECT_EQ(update->m_assignedTo, "NA");

    // Only a status action with a status reports a change; an ad open
    // nowhere is sent to nobody.
    m_pauses.clear();
    SendAdCommentUpdate({"A2"}, wxString(), "NA", "note", "Add Comments", "today", "NA");
    auto* comment = dynamic_cast<CUpdateAdComment*>(m_peer.Calls().back().message.get());
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->m_change, "No Change");
    EXPECT_TRUE(m_pauses.empty());
    const size_t before = m_peer.Calls().size();
    SendAdCommentUpdate({"A9"}, "New", "Final", "", "Change Status", "today", "NA");
    EXPECT_EQ(m_peer.Calls().size(), before);
}
