#include "tests/support/DbServiceFixture.h"
#include "tests/support/SendOnce.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Base/SessionState.h"
#include "src/dblayer/AdBlobTexts.h"
#include "src/dblayer/HistoryEntries.h"
#include "src/dblayer/NamedSelects.h"
#include "Common/Db/OutsourcingSettings.h"
#include "src/dblayer/ProcedureOperations.h"
#include "Common/Db/WriteResult.h"
#include "Common/Db/CPrintAdSearch.h"
#include "platform/Clock.h"
#include "platform/WallTime.h"
#include "src/printlist/AdFoldersAndTimeLeft.h"

namespace
{
class DbLayerServiceTest : public DbServiceFixture
{
protected:
    std::string One(const std::string& sql)
    {
        const TestServiceProcess::Rows rows = m_service.RunSql(sql);
        return rows.empty() || rows[0].empty() ? std::string("<none>") : rows[0][0];
    }
    wxString First(const wxString& sql)
    {
        std::vector<wxString> values;
        EXPECT_TRUE(RunListQuery(sql, values)) << sql;
        return values.empty() ? wxString("<none>") : values[0];
    }
    std::vector<wxString> Boxes()
    {
        std::vector<wxString> out;
        for (const RecordedPrompt& p : m_prompt->Shown())
            out.push_back(p.message);
        return out;
    }
};

// Apostrophes, markup characters and text beyond ASCII in one.
const wxString kFreeText = wxString::FromUTF8("Zo\xC3\xAB's <proof> & co");
}  // namespace

TEST_P(DbLayerServiceTest, HistoryEntriesAreStoredAndReadBack)
{
    EXPECT_FALSE(ReadServerTime().empty());
    int32_t historyId = 0;
    ASSERT_TRUE(SendOnceForId(InsertAdHistoryCall(1000, 1, "Status Change", kFreeText, 1, "ws-01", -1), historyId));
    int32_t linkId = 0;
    ASSERT_TRUE(SendOnceForId(InsertAdHistoryEntryCall(historyId, 1, 2, "1"), linkId));

    std::vector<CHistoryRow> rows(1);
    FetchHistoryPane("SELECT A.ADNUMBER as COL1, H.REVISIONNO as COL2, H.USERID as COL5, H.WORKSTATIONADDRESS as COL6, "
                     "H.ACTION as COL7, H.TIMESTAMP as COL8, H.REASON as COL9, H.CUSTOMERID as COL10, "
                     "K.PREVPRODSTATUSID as COL11, K.NEWPRODSTATUSID as COL12 FROM AOADHISTORY H INNER JOIN AOADINFO A ON "
                     "A.ID = H.ADINFOID LEFT OUTER JOIN KV_AOADHISTORY K ON K.AOADHISTORYID = H.ID WHERE H.ID = " +
                         wxString::Format("%d", historyId),
                     rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].number, "A1000");
    EXPECT_EQ(rows[0].comments, kFreeText);
    EXPECT_EQ(rows[0].action, "Status Change");
    EXPECT_EQ(rows[0].workStation, "ws-01");
    EXPECT_TRUE(rows[0].time.IsValid());
    EXPECT_EQ(rows[0].customerId, "");
    EXPECT_EQ(rows[0].previousStatusId * 10 + rows[0].newStatusId, 12);

    int32_t preprintEntry = 0;
    ASSERT_TRUE(SendOnceForId(InsertPrePrintHistoryCall(3000, 1, 5, kFreeText, 1, "ws-01", -1, -1, 2), preprintEntry));
    const wxString where = wxString::Format(" FROM KV_AOPREPRINTHISTORY WHERE ID = %d", preprintEntry);
    EXPECT_EQ(First("SELECT REASON as COL" + where), kFreeText);
    EXPECT_EQ(One("SELECT IFNULL(CUSTOMERID, 'null') || '/' || PREVPRODSTATUSID || '/' || NEWPRODSTATUSID" + where.ToStdString()),
              "null/-1/2");

    // An entry for an ad that does not exist is refused by the procedure.
    int32_t kept = -7;
    EXPECT_FALSE(SendOnceForId(InsertAdHistoryCall(999999, 1, "Status Change", "", 1, "ws-01", -1), kept));
    EXPECT_EQ(kept, -7);
    EXPECT_TRUE(Boxes().empty());
}

// Pasted text may hold control characters, which XML 1.0 cannot carry, not
// even as character references: the service's parser would refuse the whole
// request. They are left out; tab, CR and LF stay.
TEST_P(DbLayerServiceTest, ControlCharactersDoNotCostTheRequest)
{
    const wxString pasted("Line\x0B one\x1F\x01\tTwo\r\nThree");
    const wxString sent("Line one\tTwo\r\nThree");
    int32_t historyId = 0;
    ASSERT_TRUE(SendOnceForId(InsertAdHistoryCall(1000, 1, "Add Comment", pasted, 1, "ws-01", -1), historyId));
    const wxString where = wxString::Format(" FROM AOADHISTORY WHERE ID = %d", historyId);
    EXPECT_EQ(First("SELECT REASON as COL" + where), sent);
    // A statement and a select carry them the same way.
    EXPECT_TRUE(RunWrite(WriteCall::Statement("UPDATE AOADHISTORY SET REASON = '" + pasted + "!'" + where.Mid(17)),
                         Settle::None())
                    .IsLanded());
    EXPECT_EQ(First("SELECT COUNT(*) as COL" + where + " AND REASON = '" + pasted + "!'"), "1");
    EXPECT_TRUE(Boxes().empty());
}

TEST_P(DbLayerServiceTest, AdAssignmentsAndQueuesChangeTheirTables)
{
    int32_t id = 0;
    EXPECT_TRUE(SetAdGutterSize("1000", 2, Settle::None()).IsLanded());
    EXPECT_EQ(One("SELECT GUTTERSIZEID FROM KV_ADINFOASGUTTERSIZE WHERE AOADINFOID = 1000"), "2");
    EXPECT_TRUE(SetAdProdComplexity("1001", "3", Settle::None()).IsLanded());
    EXPECT_EQ(One("SELECT COMPLEXITYID FROM KV_AOADPRODCOMPLEXITY WHERE ADINFOID = 1001"), "3");
    const std::string setting = One("SELECT MIN(ID) FROM SHAPPSETTINGS");
    EXPECT_TRUE(SaveProdGroupShAppSettings(id, 0, std::stoi(setting)));
    EXPECT_EQ(One("SELECT COUNT(*) FROM KV_PRODGROUPSHAPPSETTINGS WHERE PRODUCTIONGROUPID IS NULL AND SHAPPSETTINGID = " +
                  setting),
              "1");

    EXPECT_TRUE(ChangeAssignTo("1000,1001,", kFreeText, "ws-01", "1", "1", "3", 0, Settle::None()).IsLanded());
    EXPECT_EQ(One("SELECT GROUP_CONCAT(ASSIGNEDTO) FROM AOADINFO WHERE ID IN (1000, 1001)"), "3,3");
    EXPECT_TRUE(ChangeAssignTo("3000,", "", "ws-01", "1", "1", "", 1, Settle::None()).IsLanded());
    EXPECT_EQ(One("SELECT IFNULL(ASSIGNEDTO, 'nobody') FROM KV_PREPRINTINFO WHERE PREPRINTINFOID = 3000"), "nobody");

    CSevenColumnRow row;
    row.text.fill("old");
    EXPECT_TRUE(CallFetchOrderInfoProc(1000, -1, "A1000", "0", 0, "1", row, false));
    // Production colour, order number, contact phone and name, order status.
    EXPECT_EQ(row.text[0] + "|" + row.text[1] + "|" + row.text[2] + "|" + row.text[3] + "|" + row.text[4] + "|" +
                  row.text[5] + "|" + row.text[6],
              "|O-500|555-0110|Bea Baker|old|Booked|");

    EXPECT_TRUE(QueueCameraReady({1000, "art@example.invalid", kFreeText}).IsLanded());
    EXPECT_EQ(One("SELECT ADID || '/' || RECIPIENTS || '/' || COMMENTS FROM KV_CAMERAREADYQUEUE"),
              "1000/art@example.invalid/Zo_'s <proof> & co");
    EXPECT_TRUE(QueueOutsourcing({"1000", "0", "0", "1", "0", "1", "studio", "it's urgent"}).IsLanded());
    EXPECT_EQ(One("SELECT OBJECTID || '/' || PROOFREQUESTED || '/' || COMMENTS FROM KV_OUTSOURCEQUEUE"),
              "1000/1/it's urgent");
    // A queue entry the procedure refuses is no success.
    EXPECT_TRUE(QueueOutsourcing({"", "", "0", "1", "0", "1", "studio", ""}).IsRefused());
    EXPECT_EQ(One("SELECT COUNT(*) FROM KV_OUTSOURCEQUEUE"), "1");

    EXPECT_EQ(UpdateReminderQueue("A1000").FirstNumber(), 1);
    EXPECT_EQ(UpdateReminderQueue("A1001").FirstNumber(), -2) << "its reminder is disabled";
    const WriteResult none = UpdateReminderQueue("A1002");
    EXPECT_TRUE(none.IsLanded());
    EXPECT_EQ(none.FirstNumber(), 0) << "it has no reminder";
    EXPECT_EQ(One("SELECT GROUP_CONCAT(AOADINFOID) FROM KV_REMINDERQUEUE Q JOIN KV_SERVICEREMINDERS S ON "
                  "S.QUEUEID = Q.ID"),
              "1000");

    wxString category;
    EXPECT_TRUE(GetExternalCategory(category));
    EXPECT_EQ(category, "External Artwork");
    EXPECT_TRUE(Boxes().empty());
}

TEST_P(DbLayerServiceTest, ContactPersonsAndNotesAreSavedAndReadBack)
{
    const int32_t proofing = GetContactPersonRoles("Proofing");
    EXPECT_EQ(proofing, 3);
    EXPECT_EQ(GetContactPersonRoles("proofing"), 0);

    CContactPersonSave save;
    save.person.accountId = "100";
    save.person.firstName = kFreeText;
    save.person.lastName = "O'Brien";
    save.person.email = "bea@bakery.example.invalid";
    save.roleIds = wxString::Format("1,%d,", proofing);
    save.newNote = kFreeText;
    EXPECT_TRUE(ContactEmailInUse(SaveContactPersonDetails(save))) << "the e-mail address is in use";
    EXPECT_TRUE(save.person.contactPersonId.empty());
    save.procedureName = "PDU_CONTACTPERSONDETEMAILEXIST";
    ASSERT_TRUE(SaveContactPersonDetails(save).IsLanded());
    const wxString person = save.person.contactPersonId;
    ASSERT_FALSE(person.empty());
    EXPECT_EQ(First("SELECT FIRSTNAME as COL FROM CONTACTPERSON WHERE CONTACTPERSONID = " + person), kFreeText);
    EXPECT_EQ(One("SELECT LASTNAME FROM CONTACTPERSON WHERE CONTACTPERSONID = " + person.ToStdString()), "O'Brien");
    EXPECT_EQ(One("SELECT COUNT(*) FROM KV_CONTACTPERSONIDASROLES WHERE CONTACTPERSONID = " + person.ToStdString()),
              "2");
    std::vector<CContactNoteRow> notes;
    EXPECT_TRUE(FetchContactPersonNotes(
        "select NoteId as COL1,NoteText as COL2 from contactPersonNotes where OwnerLinkId = " + person +
            " order by NoteId desc",
        notes));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].noteText, kFreeText);

    EXPECT_TRUE(DeleteContactPerson(person).IsLanded());
    EXPECT_EQ(One("SELECT COUNT(*) FROM CONTACTPERSON WHERE CONTACTPERSONID = " + person.ToStdString()), "0");

    EXPECT_TRUE(SaveAccountNotes("100", kFreeText, "material", "profiles", "proofing", "images", "0").IsLanded());
    EXPECT_TRUE(SaveAccountNotes("100", "", "", "new profiles", "", "", "3").IsLanded());
    std::vector<CAccountNotesRow> account;
    EXPECT_TRUE(FetchKVAccountNotes("SELECT CUSTOMER_NOTES as COL1, ADMATERIAL_CONTACT as COL2, GRAPHICAL_PROFILES as "
                                    "COL3, PROOFING_CONTACT as COL4, IMAGE_BANK as COL5 FROM KV_ACCOUNTNOTES WHERE "
                                    "ACCOUNTID = 100",
                                    account));
    ASSERT_EQ(account.size(), 1u);
    EXPECT_EQ(account[0].customerNotes, kFreeText);
    EXPECT_EQ(account[0].graphicalProfiles, "new profiles");
    EXPECT_EQ(account[0].imageBank, "images");

    EXPECT_TRUE(SaveOrderNotes("O-500", kFreeText, Settle::None()).IsLanded());
    // The service keeps order notes to itself: no client statement reads them.
    EXPECT_EQ(One("SELECT COUNT(*) FROM KV_ORDERNOTES WHERE ORDERKEY = 'O-500' AND NOTES LIKE 'Zo%''s <proof> & co'"),
              "1");
    EXPECT_TRUE(Boxes().empty());
}

TEST_P(DbLayerServiceTest, BlobTextsAndPasswordResetGoThroughTheirRequests)
{
    wxString t[8];
    ASSERT_TRUE(UpdateAdBlobText("A1000", true, false, 1, kFreeText, Settle::None()).IsLanded());
    ASSERT_TRUE(GetAdBlobData(false, "A1000", true, false, 0, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], 0, ""));
    wxString joined;
    for (const wxString& text : t)
        joined << text << "|";
    EXPECT_NE(joined.Find(kFreeText), wxNOT_FOUND) << joined;
    // A text stored as the client stores it reads as the print list shows it.
    ASSERT_TRUE(GetAdBlobData(false, "A1002", true, false, 0, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], 0, ""));
    EXPECT_EQ(t[1], wxString::FromUTF8("Men\xC3\xBC"));

    EXPECT_TRUE(ResetContactPersonPassword("1", "n3w-secret", false).IsLanded());
    EXPECT_EQ(One("SELECT CONTACTPERSONID || '/' || CORVEXCHANGE FROM KV_SERVICEPASSWORDRESETS"), "1/0");
    EXPECT_EQ(One("SELECT COUNT(*) FROM KV_SERVICEPASSWORDRESETS WHERE PASSWORDHASH LIKE '%n3w-secret%'"), "0");
    EXPECT_TRUE(Boxes().empty());
}

TEST_P(DbLayerServiceTest, LookupsAndSelectsReadTheDemoDepartment)
{
    EXPECT_EQ(GetAdPageTypeId("1000"), 1);
    EXPECT_EQ(GetAdPageTypeId("1002"), 0);

    m_service.RunSql("INSERT INTO AOADINFO (ID, ADNUMBER, ASSIGNEDPRODUCTIONGROUP) VALUES (1100, 'A1100-2', 2)");
    m_service.RunSql("INSERT INTO AOADRUNSCHEDULE (ID, ADID, ADORDERID) VALUES (2100, 1100, 501)");
    wxString number, customer;
    int32_t group = -1;
    ASSERT_TRUE(GetRebillSourceOrderInfo(number, customer, group, 501, "2", false));
    EXPECT_EQ(number, "A1100-2");
    EXPECT_EQ(customer, wxString::FromUTF8("Caf\xC3\xA9 M\xC3\xBCller"));
    EXPECT_EQ(group, 2);
    EXPECT_FALSE(GetRebillSourceOrderInfo(number, customer, group, 501, "x' OR 'a' LIKE '%", false))
        << "the suffix stays a literal";
    EXPECT_EQ(group, 0);
    EXPECT_FALSE(GetRebillSourceOrderInfo(number, customer, group, 502, "2", true));

    EXPECT_TRUE(LoadOutsourcingSettings());
    EXPECT_EQ(OutsourcingSettingsList.size(), 24u);
    size_t secondGroup = 0;
    for (const COutsourcingSetting& s : OutsourcingSettingsList)
        if (s.productionGroupId == "2" && s.name == "OSEmailAddress")
            secondGroup += s.value == "layouts@example.invalid";
    EXPECT_EQ(secondGroup, 1u);

    std::vector<CGutterSizeRow> gutters;
    EXPECT_TRUE(FetchGutterSize("SELECT ID as COL1, NAME as COL2, GUTTERSIZE as COL3 FROM KV_GUTTERSIZE ORDER BY ID",
                                gutters));
    EXPECT_EQ(gutters.size(), 2u);
    EXPECT_TRUE(Boxes().empty());

    // A statement the service cannot run is a failure, never an empty answer.
    std::vector<CScheduleRow> runs(1);
    FetchScheduleInfo("SELECT NOTHING FROM NOWHERE", runs);
    EXPECT_EQ(runs.size(), 1u);
    EXPECT_EQ(Boxes().size(), 1u);
}

// The service's clock changes to summer time while the program runs: the
// next reading of it, which every refresh makes, moves "now" with it, so
// Time Left and "Deadline has passed" count on the service's wall clock
// again; until then the program counts on from its last reading.
TEST_P(DbLayerServiceTest, NowFollowsTheServicesSummerTimeAtItsNextReading)
{
    // Deadlines half a minute off the minute: the test may take some seconds.
    const auto timeLeft = [](int hour, int minute, int second) {
        CPrintAdSearch row(0);
        row.m_dtDeadline = WallTime::Make(2027, 3, 14, hour, minute, second);
        int image = 0;
        return FormatTimeLeft(GetTimeLeftValue(row), image);
    };
    ASSERT_TRUE(m_service.SetClock("2027-03-14 01:59:00", "America/New_York"));
    RereadServerTime();
    EXPECT_EQ(timeLeft(3, 30, 30), "1 h 31 min");
    EXPECT_EQ(timeLeft(3, 0, 30), "1 h 01 min");
    // Two minutes on, the service's clock reads 03:01; the program counts on
    // from its last reading until it reads it again.
    ASSERT_TRUE(m_service.AdvanceClock(120));
    EXPECT_EQ(timeLeft(3, 30, 30), "1 h 31 min");
    RereadServerTime();
    EXPECT_EQ(timeLeft(3, 30, 30), "29 min");
    EXPECT_EQ(timeLeft(3, 0, 0), "Deadline has passed");
    CClock::ForgetServiceTime();
}

INSTANTIATE_TEST_SUITE_P(BothDialects, DbLayerServiceTest, ::testing::Values("oracle", "sqlserver"));

TEST_P(DbLayerServiceTest, HistoryReadBackTakesOnlyThisWorkstationsEntries)
{
    // A lost write is settled by this user's entry after the mark: the same
    // user on another workstation writing to the same ad meanwhile is not
    // its entry; this workstation's own is, whatever follows it.
    LoggedInUserId = 1;
    ReplaceWorkStationHost("ws-01");
    const struct RealHostAfter
    {
        ~RealHostAfter() { ReplaceWorkStationHost(""); }
    } realHostAfter;
    for (const bool preprint : {false, true})
    {
        SCOPED_TRACE(preprint ? "preprint" : "print ad");
        const auto write = [preprint](const wxString& workStation) {
            int32_t id = 0;
            const bool written = preprint ? SendOnceForId(InsertPrePrintHistoryCall(3000, 1, 5, "c", 1, workStation, -1, -1, -1), id)
                                          : SendOnceForId(InsertAdHistoryCall(1000, 1, "Add Comment", "c", 1, workStation, -1), id);
            return written ? id : -1;
        };
        HistoryWrite comment;
        comment.actionId = 5;
        comment.actionName = preprint ? wxString() : wxString("Add Comment");
        const wxString ids = preprint ? "3000," : "1000,";
        const wxString mark = ReadHistoryMark(preprint);
        ASSERT_FALSE(mark.empty());
        ASSERT_GT(write("ws-02"), 0);
        EXPECT_EQ(HistoryEntryAfter(preprint, ids, mark, comment), 0);
        const int32_t own = write("ws-01");
        ASSERT_GT(own, 0);
        ASSERT_GT(write("ws-02"), 0);
        EXPECT_EQ(HistoryEntryAfter(preprint, ids, mark, comment), own);
    }
}

TEST_P(DbLayerServiceTest, HistoryReadBackTakesOnlyTheEntryOfItsOwnWrite)
{
    // Each case: an entry written by the procedure (from `host`, of `action`
    // and `status`), then the read-back of the write `sought` from ws-01.
    // Another action or status of this user and workstation (a plug-in
    // report meanwhile) is not the write's; a host beyond ASCII is compared
    // as the procedure stored it.
    LoggedInUserId = 1;
    const struct RealHostAfter
    {
        ~RealHostAfter() { ReplaceWorkStationHost(""); }
    } realHostAfter;
    enum Procedure { Status, Assign };
    struct Case
    {
        const char* what;
        Procedure procedure;
        const char* host;
        int32_t action, status;
        const char* ownHost;
        HistoryWrite sought;
        bool taken;
        const char* comment = "c";  // what the entry carries
    };
    const auto sought = [](int32_t action, int32_t status, bool asId = false) {
        HistoryWrite write;
        write.actionId = action;
        write.newStatusId = status;
        write.workStationAsId = asId;
        return write;
    };
    const auto saying = [&](const char* reason) {
        HistoryWrite write = sought(5, -1);
        write.reason = wxString::FromUTF8(reason);
        return write;
    };
    const Case cases[] = {
        {"a comment, ours", Status, "ws-01", 5, -1, "ws-01", sought(5, -1), true},
        {"a comment from another workstation", Status, "ws-02", 5, -1, "ws-01", sought(5, -1), false},
        {"a report's status change is no comment", Status, "ws-01", 1, 3, "ws-01", sought(5, -1), false},
        {"a status, ours", Status, "ws-01", 1, 4, "ws-01", sought(1, 4), true},
        {"another status of the same action", Status, "ws-01", 1, 3, "ws-01", sought(1, 4), false},
        {"a free-text host beyond ASCII", Status, "wß-01", 5, -1, "wß-01", sought(5, -1), true},
        {"another host beyond ASCII", Status, "wé-01", 5, -1, "wß-01", sought(5, -1), false},
        {"an identifier host beyond ASCII", Assign, "wß-01", 5, -1, "wß-01", sought(5, -1, true), true},
        {"a long host, ours", Assign, "production-desk-a.newsroom", 5, -1, "production-desk-a.newsroom",
         sought(5, -1, true), true},
        // The same action from the same workstation with other words (a
        // plug-in's comment) is not the user's comment.
        {"the same action with other words", Status, "ws-01", 5, -1, "ws-01", saying("mine"), false, "theirs"},
        {"the same words, ours", Status, "ws-01", 5, -1, "ws-01", saying("mine"), true, "mine"},
        {"words with pattern characters, ours", Status, "ws-01", 5, -1, "ws-01", saying("50% off_it's [x] \\ y"), true,
         "50% off_it's [x] \\ y"},
        {"a pattern that would match other words", Status, "ws-01", 5, -1, "ws-01", saying("5_%"), false, "50% off"},
    };
    for (const bool preprint : {false, true})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(wxString::Format("%s, %s", preprint ? "preprint" : "print ad", c.what).ToStdString());
            const wxString ids = preprint ? "3000," : "1000,";
            const wxString mark = ReadHistoryMark(preprint);
            ASSERT_FALSE(mark.empty());
            ReplaceWorkStationHost(wxString::FromUTF8(c.host));
            int32_t id = 0;
            bool written = false;
            if (c.procedure == Status)
                written = SendOnceForId(ChangeAdStatusCall(ids, c.status, c.comment, c.action, preprint ? 1 : 0, 0), id);
            else
            {
                const WriteResult r = ChangeAssignTo(ids, "c", WorkStationName(), wxString::Format("%d", c.action),
                                                     "1", "", preprint ? 1 : 0, Settle::None());
                written = r.IsLanded();
                id = r.FirstNumber();
            }
            ASSERT_TRUE(written);
            ReplaceWorkStationHost(wxString::FromUTF8(c.ownHost));
            HistoryWrite write = c.sought;
            if (!preprint && c.procedure == Assign)
                write.actionName = "Add Comment";  // the procedure names the entry, links no status
            EXPECT_EQ(HistoryEntryAfter(preprint, ids, mark, write), c.taken ? id : 0);
        }
}

// A computer with no host name sends none: a procedure stores NULL, and a
// typed request leaves the field out, which a service may store as the
// empty text (SQL Server keeps it apart from NULL). Either is this
// workstation's entry.
TEST_P(DbLayerServiceTest, AnEntryOfAComputerWithNoHostNameIsFoundStoredEitherWay)
{
    LoggedInUserId = 1;
    const struct RealHostAfter
    {
        ~RealHostAfter() { ReplaceWorkStationHost(""); }
    } realHostAfter;
    ReplaceWorkStationHostWithNone();
    for (const char* stored : {"NULL", "''"})
    {
        SCOPED_TRACE(stored);
        const wxString mark = ReadHistoryMark(false);
        ASSERT_FALSE(mark.empty());
        int32_t id = 0;
        ASSERT_TRUE(SendOnceForId(ChangeAdStatusCall("1000,", -1, "c", 5, 0, 0), id));
        ASSERT_TRUE(m_service.RunScript("UPDATE AOADHISTORY SET WORKSTATIONADDRESS = " + std::string(stored) +
                                        " WHERE ID = " + std::to_string(id)));
        HistoryWrite write;
        write.actionId = 5;
        EXPECT_EQ(HistoryEntryAfter(false, "1000,", mark, write), id);
    }
}

// The link of a print ad's history entry whose answer is lost is settled by
// reading the link table, never by sending it again (a second link is a
// second History row): there, it landed; not there, it may still be on its
// way, so it is not known.
TEST_P(DbLayerServiceTest, ALostHistoryLinkIsSettledByTheLinkTable)
{
    const struct
    {
        const char* what;
        TestServiceProcess::FaultMode fault;
        Landed landed;
        const char* links;
    } cases[] = {
        {"it ran, its answer was cut", TestServiceProcess::FaultMode::Truncate, Landed::Yes, "1"},
        {"it did not run, the server failed", TestServiceProcess::FaultMode::Http500, Landed::Unknown, "0"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_service.RunSql("DELETE FROM KV_AOADHISTORY WHERE AOADHISTORYID = 9003");
        m_service.ClearLog();
        ASSERT_TRUE(m_service.InjectFault("WS_ExecuteProcedureRequest", c.fault, 1, 0, "Pi_KV_AoAdHistory"));
        const WriteResult outcome = CompleteAdHistoryEntry(9003, 4, 5, "1");
        EXPECT_EQ(outcome.landed, c.landed);
        EXPECT_TRUE(outcome.settled);
        EXPECT_EQ(One("SELECT COUNT(*) FROM KV_AOADHISTORY WHERE AOADHISTORYID = 9003"), c.links);
        size_t sent = 0;
        for (const TestServiceProcess::LoggedRequest& request : m_service.RequestLog())
            sent += request.text == "Pi_KV_AoAdHistory" ? 1 : 0;
        EXPECT_EQ(sent, 1u);
    }
    EXPECT_TRUE(Boxes().empty());
}
