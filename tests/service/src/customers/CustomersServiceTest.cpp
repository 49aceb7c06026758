#include "tests/support/DbServiceFixture.h"

#include "tests/support/CancellingWait.h"

#include "Common/Db/LookupLoaders.h"
#include "src/customers/CCustomerInfoModel.h"
#include "src/customers/ContactNotes.h"
#include "src/customers/ContactRecord.h"
#include "src/customers/ContactsList.h"
#include "src/customers/CustomerLock.h"
#include "src/customers/CustomerNotes.h"
#include "src/customers/CustomersState.h"
#include "src/dblayer/AdBlobTexts.h"

namespace
{
class CustomersServiceTest : public DbServiceFixture
{
protected:
    std::string One(const std::string& sql)
    {
        const TestServiceProcess::Rows rows = m_service.RunSql(sql);
        return rows.empty() || rows[0].empty() ? std::string("<none>") : rows[0][0];
    }
    std::vector<wxString> Boxes() const
    {
        std::vector<wxString> texts;
        for (const RecordedPrompt& p : const_cast<ScopedTestPrompt&>(m_prompt)->Shown())
            texts.push_back(p.message);
        return texts;
    }
};

/// "name/orderer/payor/role/account" per row, the names cut to six letters.
std::vector<wxString> Rows(const std::vector<CCustomerInfoSearch>& rows)
{
    std::vector<wxString> out;
    for (const CCustomerInfoSearch& row : rows)
        out.push_back(wxString::Format("%s/%d/%d/%s/%d", row.m_strName.Left(6), row.m_nOrderedBy, row.m_nPaidBy,
                                       row.m_strRole, row.m_nAccountId));
    return out;
}
}  // namespace

TEST_P(CustomersServiceTest, TheOrderShowsItsOrdererItsPayorAndTheRolesInEitherDialect)
{
    LoadLookupTables();
    CCustomerInfoModel model;
    model.LoadForAd(false, false, 1600);
    const std::vector<wxString> print = Rows(model.Rows());
    ASSERT_EQ(print.size(), 3u);
    EXPECT_EQ(print[0], "Quaysi/1/0//160");
    EXPECT_EQ(print[1], "Harbou/0/1/Payer/100");
    EXPECT_TRUE(print[2].EndsWith("/-1/-1/Agency/101")) << print[2];
    // The campaign of the same order lists the same customers.
    model.LoadForAd(true, false, 4600);
    EXPECT_EQ(Rows(model.Rows()), print);
    EXPECT_TRUE(Boxes().empty());
}

// The contact and notes dialogs head their record with the customer's
// number and name as stored, text beyond Latin-1 included; an account the
// database does not hold, or an id that is no number, gives none.
TEST_P(CustomersServiceTest, TheCustomerHeadingIsReadAsStored)
{
    const struct
    {
        const char* account;
        bool found;
        const char* number;
        const char* name;
    } cases[] = {
        {"100", true, "C-1000", "Harbour Bakery"},
        {"102", true, "C-1002", "\xC5\x81\xC3\xB3" "d\xC5\xBA Drukarnia"},
        {"999", false, "", ""},
        {"100 OR 1=1", false, "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.account);
        wxString number, name;
        EXPECT_EQ(CContactRecordModel::ReadCustomer(c.account, number, name), c.found);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(name, wxString::FromUTF8(c.name));
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_P(CustomersServiceTest, TheLockRowIsTakenRefusedAndOnlyTheOwnRowReleased)
{
    const std::string rows = "SELECT COUNT(*) FROM LOCKOBJECT WHERE OBJECTTYPE = 1 AND OBJECTID = 160";
    ASSERT_TRUE(LockCustomer("160", true));
    EXPECT_EQ(One(rows + " AND USERID = 1 AND LOCKTIME IS NOT NULL"), "1");
    LoggedInUserId = 2;
    EXPECT_FALSE(LockCustomer("160", true)) << "another user is kept out";
    LoggedInUserId = 1;
    EXPECT_EQ(One(rows), "1");
    ASSERT_TRUE(LockCustomer("160", false));
    EXPECT_EQ(One(rows), "0");

    // Another client's row blocks and survives this client's release.
    m_service.RunSql("INSERT INTO LOCKOBJECT (USERID, OBJECTID, OBJECTTYPE) VALUES (2, 160, 1)");
    EXPECT_FALSE(LockCustomer("160", true));
    EXPECT_TRUE(LockCustomer("160", false));
    EXPECT_EQ(One(rows), "1");
    EXPECT_EQ(Boxes(), std::vector<wxString>(2, "The Customer you are trying to open is Locked."));

    // A row under the user's own id (the booking application's, or one an
    // earlier workstation left) keeps the customer locked too, and is not
    // this client's to release.
    m_service.RunScript("DELETE FROM LOCKOBJECT; INSERT INTO LOCKOBJECT (USERID, OBJECTID, OBJECTTYPE, LOCKTIME) VALUES "
                     "(1, 160, 1, '2020-01-01 08:00:00')");
    m_prompt->Clear();
    EXPECT_FALSE(LockCustomer("160", true));
    EXPECT_EQ(Boxes(), std::vector<wxString>(1, "The Customer you are trying to open is Locked."));
    EXPECT_TRUE(LockCustomer("160", false));
    EXPECT_EQ(One(rows), "1");
}

TEST_P(CustomersServiceTest, ALockTheUserCancelledAfterItWentInIsReadBackAndReleased)
{
    {
        // The others' count, the server's clock, then the insert, whose wait the user ends.
        CancelledDuringCall cancelled(3);
        const ScopedCallWait watched(&cancelled);
        EXPECT_FALSE(LockCustomer("160", true));
    }
    EXPECT_EQ(One("SELECT COUNT(*) FROM LOCKOBJECT WHERE OBJECTTYPE = 1 AND OBJECTID = 160"), "0");
    EXPECT_TRUE(Boxes().empty());
    LoggedInUserId = 2;
    EXPECT_TRUE(LockCustomer("160", true)) << "another user is let in";
}

// A lock this workstation took and never released (the program ended) is
// offered to its user, and on Yes that row alone goes. A release the service
// refuses is told and keeps the offer for the next open; a row an
// administrator removed while the question was open is gone as asked, and
// the customer opens; another user's lock taken meanwhile stays.
TEST_P(CustomersServiceTest, ALeftoverLockGoesOnlyAsItsUserAsksAndARefusalIsTold)
{
    const std::string users = "SELECT COALESCE(GROUP_CONCAT(USERID), 'none') FROM LOCKOBJECT WHERE OBJECTTYPE = 1 "
                              "AND OBJECTID = 160";
    const char* const kRemoved = "DELETE FROM LOCKOBJECT";
    const struct
    {
        const char* what;
        bool refused;
        const char* meanwhile;  ///< run while the question is open; null none
        bool opened;
        const char* told;  ///< the box after the question; null none
        const char* locks;  ///< the lock rows' users once the user closed the dialog
    } cases[] = {
        {"released", false, nullptr, true, nullptr, "none"},
        {"the release refused", true, nullptr, false, "Your lock of the Customer could not be released.", "none"},
        {"removed by an administrator meanwhile", false, kRemoved, true, nullptr, "none"},
        {"another user's lock taken meanwhile", false,
         "INSERT INTO LOCKOBJECT (USERID, OBJECTID, OBJECTTYPE, LOCKTIME) VALUES (2, 160, 1, '2020-01-01 08:00:00')",
         false, "The Customer you are trying to open is Locked.", "2"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(m_service.Reset());
        ASSERT_TRUE(LockCustomer("160", true));
        StartSession();  // the program ended without its release
        m_prompt->Clear();
        m_prompt->Answer(wxYES);
        m_prompt->WhileOpen([&] {
            if (c.meanwhile)
                m_service.RunSql(c.meanwhile);
            m_prompt->WhileOpen(nullptr);
        });
        // A refused delete; a delete that finds no row answers it updated nothing.
        if (c.refused || c.meanwhile == kRemoved)
        {
            ASSERT_TRUE(m_service.InjectFault(
                "WS_DoDatabaseWrite",
                c.refused ? TestServiceProcess::FaultMode::SoapFault : TestServiceProcess::FaultMode::NotUpdated, 1, 0,
                "Delete from LOCKOBJECT"));
        }
        EXPECT_EQ(LockCustomer("160", true), c.opened);
        m_service.ClearFaults();
        const std::vector<wxString> boxes = Boxes();
        ASSERT_FALSE(boxes.empty());
        EXPECT_TRUE(boxes[0].Contains("still locked by you")) << boxes[0];
        EXPECT_EQ(std::vector<wxString>(boxes.begin() + 1, boxes.end()),
                  c.told ? std::vector<wxString>{c.told} : std::vector<wxString>{});
        if (c.refused)
        {
            // Still this workstation's leftover: offered again, and released.
            m_prompt->Clear();
            m_prompt->Answer(wxYES);
            EXPECT_TRUE(LockCustomer("160", true));
            EXPECT_EQ(Boxes().size(), 1u);
        }
        EXPECT_TRUE(LockCustomer("160", false));
        EXPECT_EQ(One(users), c.locks);
    }
}

TEST_P(CustomersServiceTest, AContactIsCreatedEditedAskedAboutItsAddressAndDeleted)
{
    ASSERT_TRUE(LoadCustomerContacts("160"));
    ASSERT_EQ(CustomerContacts().size(), 2u);
    EXPECT_EQ(CustomerContacts()[0].firstName, "Rose");
    EXPECT_TRUE(CustomerContacts()[0].isPrimaryContact);

    CContactRecordModel record;
    CContactRecordFields fields;
    fields.firstName = "Lily";
    fields.lastName = "O'Leaf";
    fields.phone = "5550199";
    fields.sexCode = "F";
    fields.email = "rose@florist.example.invalid";
    fields.roles[kRoleReadOnly] = true;
    int untick = -1;
    m_prompt->Answer(wxNO);
    EXPECT_FALSE(record.Save(fields, "160", "First call", untick)) << "the address is Rose's";
    EXPECT_EQ(record.ContactPersonId(), "");
    m_prompt->Answer(wxYES);
    ASSERT_TRUE(record.Save(fields, "160", "First call", untick));
    const std::string id = record.ContactPersonId().ToStdString();
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(One("SELECT LASTNAME || SEX FROM CONTACTPERSON WHERE CONTACTPERSONID = " + id), "O'LeafF");
    EXPECT_EQ(One("SELECT COUNT(*) FROM KV_CONTACTPERSONIDASROLES WHERE CONTACTPERSONROLEID = 4 AND "
                  "CONTACTPERSONID = " + id),
              "1");

    fields.email = "lily@florist.example.invalid";
    ASSERT_TRUE(record.Save(fields, "160", wxString(), untick));
    EXPECT_EQ(record.ContactPersonId(), id) << "the second save updates";
    EXPECT_EQ(One("SELECT EMAILADDRESS FROM CONTACTPERSON WHERE CONTACTPERSONID = " + id),
              "lily@florist.example.invalid");

    CContactNotesPanel notes;
    notes.LoadNotes(id);
    ASSERT_EQ(notes.Notes().size(), 1u);
    EXPECT_EQ(notes.GetState().text, "First call");

    m_prompt->Answer(wxYES);
    EXPECT_TRUE(record.Delete());
    EXPECT_EQ(One("SELECT COUNT(*) FROM CONTACTPERSON WHERE CONTACTPERSONID = " + id), "0");
}

TEST_P(CustomersServiceTest, ContactNotesAreReadNewestFirstAndDeletedOneByOne)
{
    CContactNotesPanel notes;
    notes.LoadNotes("60");
    ASSERT_EQ(notes.Notes().size(), 3u);
    EXPECT_EQ(notes.GetState().text, "New shop opens in May.");
    m_prompt->Answer(wxYES);
    ASSERT_TRUE(notes.DeleteCurrent("60"));
    EXPECT_EQ(notes.Notes().size(), 2u);
    EXPECT_EQ(notes.GetState().text, "Spring campaign: tulips on every ad.");
    EXPECT_EQ(One("SELECT COUNT(*) FROM contactPersonNotes WHERE OwnerLinkId = 60"), "2");
}

// A delete that finds no row (the note, or the lock of a dialog being closed,
// was removed elsewhere meanwhile) did what was asked: no failure is told,
// and the notes shown are read again. A refused note delete is told.
TEST_P(CustomersServiceTest, ADeleteOfWhatWentMeanwhileIsNoFailureAndARefusalIsTold)
{
    using Mode = TestServiceProcess::FaultMode;
    const std::string notesOf60 = "SELECT COUNT(*) FROM contactPersonNotes WHERE OwnerLinkId = 60";
    CContactNotesPanel notes;
    notes.LoadNotes("60");
    ASSERT_EQ(notes.Notes().size(), 3u);
    ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", Mode::SoapFault, 1, 0, "contactPersonNotes"));
    m_prompt->Answer(wxYES);
    EXPECT_FALSE(notes.DeleteCurrent("60"));
    EXPECT_EQ(notes.Notes().size(), 3u);
    EXPECT_EQ(One(notesOf60), "3");
    EXPECT_EQ(Boxes(), (std::vector<wxString>{"Are you sure you want to Delete this Note? ",
                                              "The note could not be deleted."}));

    m_prompt->Clear();
    m_service.RunSql("DELETE FROM contactPersonNotes WHERE NOTEID = " + std::to_string(notes.CurrentNoteId()));
    ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", Mode::NotUpdated, 1, 0, "contactPersonNotes"));
    m_prompt->Answer(wxYES);
    EXPECT_TRUE(notes.DeleteCurrent("60"));
    EXPECT_EQ(notes.Notes().size(), 2u);
    EXPECT_EQ(Boxes(), std::vector<wxString>{"Are you sure you want to Delete this Note? "});

    // The customer's lock removed while its dialog was open.
    m_prompt->Clear();
    ASSERT_TRUE(LockCustomer("160", true));
    m_service.RunSql("DELETE FROM LOCKOBJECT");
    ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", Mode::NotUpdated, 1, 0, "Delete from LOCKOBJECT"));
    EXPECT_TRUE(LockCustomer("160", false));
    EXPECT_TRUE(Boxes().empty()) << Boxes().front();
    EXPECT_TRUE(LockCustomer("160", true)) << "nothing is left to offer or refuse";
    EXPECT_TRUE(LockCustomer("160", false));
    EXPECT_TRUE(Boxes().empty()) << Boxes().front();
}

TEST_P(CustomersServiceTest, AccountNotesAreLoadedAndTheChangedOnesSaved)
{
    CCustomerNotesModel model;
    CCustomerNotesModel::Texts texts;
    ASSERT_TRUE(model.Load("160", texts));
    EXPECT_EQ(texts[0], "");
    EXPECT_EQ(texts[2], "Green and white, serif headings");
    texts[0] = "Pays by the month.";
    ASSERT_TRUE(model.Save("160", texts, true, DatabaseAccountNotesWriter()));
    EXPECT_EQ(One("SELECT CUSTOMER_NOTES || '/' || IMAGE_BANK FROM KV_ACCOUNTNOTES WHERE ACCOUNTID = 160"),
              "Pays by the month./Spring shoot 2026");
    CCustomerNotesModel::Texts none;
    EXPECT_FALSE(model.Load("161", none));
    // An account without notes gets its row with the note typed.
    none[3] = "Ask for Ivy";
    ASSERT_TRUE(model.Save("161", none, true, DatabaseAccountNotesWriter()));
    EXPECT_EQ(One("SELECT COALESCE(CUSTOMER_NOTES, '-') || '/' || PROOFING_CONTACT FROM KV_ACCOUNTNOTES WHERE "
                  "ACCOUNTID = 161"),
              "-/Ask for Ivy");
}

TEST_P(CustomersServiceTest, APasswordResetReachesTheServiceWithItsKind)
{
    EXPECT_TRUE(ResetContactPersonPassword("1", "Tulip2026", true).IsLanded());
    EXPECT_TRUE(ResetContactPersonPassword("60", "Rose2026", false).IsLanded());
    EXPECT_EQ(One("SELECT GROUP_CONCAT(CONTACTPERSONID || ':' || CORVEXCHANGE) FROM KV_SERVICEPASSWORDRESETS"),
              "1:1,60:0");
}

INSTANTIATE_TEST_SUITE_P(Dialects, CustomersServiceTest, ::testing::Values("oracle", "sqlserver"));
