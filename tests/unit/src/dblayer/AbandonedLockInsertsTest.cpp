// The lock rows a run keeps for the next one: the file is outside data by the
// time it is read, so only this program's delete of the user's own lock row
// is ever sent from it, and it is replaced whole, never written through a link.
#include "tests/support/DbTestFixture.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/DbSession.h"
#include "src/dblayer/AbandonedLockInserts.h"
#include "platform/AtomicFile.h"

#include <wx/filename.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
class AbandonedLockInsertsTest : public DbTestFixture
{
protected:
    void SetUp() override
    {
        DbTestFixture::SetUp();
        LoggedInUserId = 42;
    }
    wxString KeptFile() const { return m_config.File("AbandonedLockInserts.txt"); }
    std::string Line(int user, const std::string& sql, const std::string& service = std::string()) const
    {
        return std::to_string(user) + "\t" + (service.empty() ? std::string(GetDbServiceUrl().utf8_str()) : service) +
               "\t2026-01-01 10:00:30\t" + sql + "\n";
    }
    /// The deletes a new run sends at its first lock read from a file of `bytes`.
    std::vector<std::string> DeletesSentFrom(const std::string& bytes)
    {
        EXPECT_TRUE(WriteFileBytes(KeptFile(), bytes));
        StartNextRunOfAbandonedLockInserts();
        return DeletesOfSweep();
    }
    /// The deletes one sweep sends.
    std::vector<std::string> DeletesOfSweep()
    {
        m_service->ClearSent();
        SweepAbandonedLockInserts();
        std::vector<std::string> deletes;
        for (const std::string& sql : m_service->Sent())
            if (sql.rfind("DELETE", 0) == 0 || sql.rfind("Delete", 0) == 0)
                deletes.push_back(sql);
        return deletes;
    }
};

const std::string kAdRow = "DELETE FROM KV_LockObject WHERE ObjectType = 2 AND ObjectId = 1000 AND ISPREPRINT = 0 AND "
                           "userId = 42 AND TO_CHAR(LockTime, 'yyyy-mm-dd hh24:mi:ss') = '2026-01-01 10:00:00' AND "
                           "REASON = 'Ad is Opened'";
const std::string kUnitRow = "DELETE FROM KV_LockObject WHERE ObjectType = 2 AND ObjectId = 4002 AND ISPREPRINT = 2 AND "
                             "CAMPAIGNUNITID = 4120 AND userId = 42 AND Convert(varchar(20), LockTime, 120) = "
                             "'2026-01-01 10:00:00' AND REASON = 'O''Brien''s lock'";
const std::string kCustomerRow = "Delete from LOCKOBJECT WHERE objecttype = 1 and objectid = 77 AND USERID = 42 AND "
                                 "TO_CHAR(LOCKTIME, 'yyyy-mm-dd hh24:mi:ss') = '2026-01-01 10:00:00'";
// The row a late abort hands over, removed only while the abort's own entry
// from this workstation is there (a print ad's, a preprint's).
const std::string kHandOverRow =
    "DELETE FROM KV_LockObject WHERE ObjectType = 2 AND ObjectId = 1502 AND ISPREPRINT = 0 AND userId = 42 AND "
    "TO_CHAR(LockTime, 'yyyy-mm-dd hh24:mi:ss') = '2026-01-01 09:00:00' AND REASON = 'Ad is Opened' AND EXISTS "
    "(SELECT 1 FROM AOADHISTORY WHERE AdInfoID = 1502 AND ID > 17 AND USERID = 42 AND AOADHISTORY.ACTION = "
    "'Abort Preflight' AND WORKSTATIONADDRESS = 'o''brien-desk')";
const std::string kPreprintHandOverRow =
    "DELETE FROM KV_LockObject WHERE ObjectType = 2 AND ObjectId = 3000 AND ISPREPRINT = 1 AND userId = 42 AND "
    "Convert(varchar(20), LockTime, 120) = '2026-01-01 09:00:00' AND REASON = 'Ad is Opened' AND EXISTS (SELECT 1 "
    "FROM KV_AOPREPRINTHISTORY WHERE PreprintInfoId = 3000 AND ID > 0 AND USERID = 42 AND (ACTIONID IN (SELECT ID "
    "FROM AOPRODACTION WHERE PROGRAM = 161 AND NAME = 'Abort Preflight') OR ACTIONID IS NULL OR ACTIONID = -1) AND "
    "(WORKSTATIONADDRESS IS NULL OR WORKSTATIONADDRESS = ''))";
}  // namespace

TEST_F(AbandonedLockInsertsTest, OnlyTheUsersOwnLockRowDeletesAreSentFromTheKeptFile)
{
    const std::string wholeFile = Line(42, kAdRow) + Line(42, kUnitRow) + Line(42, kCustomerRow) +
                                  Line(42, kHandOverRow) + Line(42, kPreprintHandOverRow);
    EXPECT_EQ(DeletesSentFrom(wholeFile), (std::vector<std::string>{kAdRow, kUnitRow, kCustomerRow, kHandOverRow,
                                                                    kPreprintHandOverRow}));

    const struct
    {
        const char* what;
        std::string bytes;
    } hostile[] = {
        {"every lock of the database", Line(42, "DELETE FROM KV_LockObject")},
        {"a statement added", Line(42, kAdRow + "; DELETE FROM KV_LockObject")},
        {"a condition added", Line(42, kAdRow + " OR 1 = 1")},
        {"another user's row in this user's line", Line(42, "DELETE FROM KV_LockObject WHERE ObjectType = 2 AND "
                                                            "ObjectId = 1000 AND ISPREPRINT = 0 AND userId = 7 AND "
                                                            "TO_CHAR(LockTime, 'yyyy-mm-dd hh24:mi:ss') = "
                                                            "'2026-01-01 10:00:00' AND REASON = 'Ad is Opened'")},
        {"a hand-over whose entry condition is widened",
         Line(42, kHandOverRow.substr(0, kHandOverRow.size() - 1) + " OR 1 = 1)")},
        {"a hand-over that names no entry", Line(42, kAdRow + " AND EXISTS (SELECT 1 FROM AOADHISTORY)")},
        {"another user's line", Line(7, kAdRow)},
        {"another service's line", Line(42, kAdRow, "http://elsewhere.test/kv.asmx")},
        {"no deadline", "42\t" + std::string(GetDbServiceUrl().utf8_str()) + "\t\t" + kAdRow + "\n"},
        {"garbage", std::string("\x01\xff\t\t\t\n\n\t42\t\t", 12)},
        {"too long a file", std::string(300 * 1024, '\n') + Line(42, kAdRow)},
    };
    for (const auto& c : hostile)
    {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(DeletesSentFrom(c.bytes).empty());
    }
    // Cut at any byte: the line that lost its end is passed over, and so is
    // what is left of it, however it ends.
    const std::string line = Line(42, kAdRow);
    std::string endedCuts;
    for (size_t cut = 0; cut + 1 < line.size(); ++cut)
        ASSERT_TRUE(DeletesSentFrom(line.substr(0, cut)).empty()) << cut;
    for (size_t cut = 0; cut + 1 < line.size(); ++cut)
        endedCuts += line.substr(0, cut) + "\n";
    EXPECT_TRUE(DeletesSentFrom(endedCuts).empty());
}

TEST_F(AbandonedLockInsertsTest, TheKeptFileIsReplacedWholeAndKeepsWhatAnotherCopyWrote)
{
    // A link standing where the file or its part would go is replaced, never
    // written through.
    const wxString victim = m_dir.File("victim.txt");
    ASSERT_TRUE(WriteFileBytes(victim, "precious"));
    ASSERT_EQ(::symlink(victim.fn_str(), (KeptFile() + ".new").fn_str()), 0);
    ASSERT_EQ(::symlink(victim.fn_str(), KeptFile().fn_str()), 0);
    StartNextRunOfAbandonedLockInserts();
    RememberAbandonedLockInsert(kAdRow, "2026-01-01 10:00:30");
    EXPECT_EQ(ReadFileBytes(victim), "precious");
    EXPECT_EQ(ReadFileBytes(KeptFile()), Line(42, kAdRow));

    // Another copy of the program, run at once, kept a row meanwhile: this
    // one's next write keeps it, and its settled row alone goes.
    ASSERT_TRUE(WriteFileBytes(KeptFile(), ReadFileBytes(KeptFile()) + Line(42, kCustomerRow)));
    RememberAbandonedLockInsert(kUnitRow, "2026-01-01 10:00:30");
    EXPECT_EQ(ReadFileBytes(KeptFile()), Line(42, kAdRow) + Line(42, kUnitRow) + Line(42, kCustomerRow));
    ForgetAbandonedLockInsert(wxString::FromUTF8(kAdRow.c_str()));
    EXPECT_EQ(ReadFileBytes(KeptFile()), Line(42, kUnitRow) + Line(42, kCustomerRow));
}

// Another copy of the program holds the file's lock (it reads and replaces
// the file just then): this one leaves the file as it is, and keeps what it
// remembers for its next write, which loses nothing of either.
TEST_F(AbandonedLockInsertsTest, AKeptFileAnotherCopyHoldsIsWrittenLaterWithNothingLost)
{
    StartNextRunOfAbandonedLockInserts();
    RememberAbandonedLockInsert(kAdRow, "2026-01-01 10:00:30");
    {
        const CFileLock otherCopy(KeptFile() + ".lock", 0);
        ASSERT_TRUE(otherCopy.IsHeld());
        ASSERT_TRUE(WriteFileBytes(KeptFile(), ReadFileBytes(KeptFile()) + Line(42, kCustomerRow)));
        RememberAbandonedLockInsert(kUnitRow, "2026-01-01 10:00:30");
        EXPECT_EQ(ReadFileBytes(KeptFile()), Line(42, kAdRow) + Line(42, kCustomerRow));
    }
    ForgetAbandonedLockInsert(wxString::FromUTF8(kAdRow.c_str()));
    EXPECT_EQ(ReadFileBytes(KeptFile()), Line(42, kUnitRow) + Line(42, kCustomerRow));
}

// A row settled here (the user's own lock took it, or its deadline passed)
// never comes back: not from a file another copy held at the time, nor from
// a copy that read it before. A row another copy settled is not sent here
// again: the lock it named may be the one the user opens with.
TEST_F(AbandonedLockInsertsTest, ARowSettledByEitherCopyIsNeverSentAgain)
{
    const wxString adRow = wxString::FromUTF8(kAdRow.c_str());

    // Settled while another copy held the file: a later write leaves it out.
    StartNextRunOfAbandonedLockInserts();
    RememberAbandonedLockInsert(adRow, "2026-01-01 10:00:30");
    {
        const CFileLock otherCopy(KeptFile() + ".lock", 0);
        ASSERT_TRUE(otherCopy.IsHeld());
        ForgetAbandonedLockInsert(adRow);
    }
    RememberAbandonedLockInsert(kUnitRow, "2026-01-01 10:00:30");
    EXPECT_EQ(ReadFileBytes(KeptFile()), Line(42, kUnitRow));
    StartNextRunOfAbandonedLockInserts();
    EXPECT_EQ(DeletesOfSweep(), (std::vector<std::string>{kUnitRow}));
    ResetAbandonedLockInserts();

    // Settled by another copy, which replaced the file without it, after
    // this one had written it: this one neither sends it nor keeps it.
    StartNextRunOfAbandonedLockInserts();
    RememberAbandonedLockInsert(adRow, "2026-01-01 10:00:30");
    ASSERT_TRUE(WriteFileBytes(KeptFile(), Line(42, kCustomerRow)));
    EXPECT_TRUE(DeletesOfSweep().empty());
    RememberAbandonedLockInsert(kUnitRow, "2026-01-01 10:00:30");
    EXPECT_EQ(ReadFileBytes(KeptFile()), Line(42, kUnitRow) + Line(42, kCustomerRow));
    ResetAbandonedLockInserts();

    // Kept by another copy after this one had read the file, then settled
    // here: it goes from the file as well.
    StartNextRunOfAbandonedLockInserts();
    EXPECT_TRUE(DeletesOfSweep().empty());
    ASSERT_TRUE(WriteFileBytes(KeptFile(), Line(42, kAdRow) + Line(42, kCustomerRow)));
    ForgetAbandonedLockInsert(adRow);
    EXPECT_EQ(ReadFileBytes(KeptFile()), Line(42, kCustomerRow));
}

// Kept when the server's clock could not be read: the deadline counts from
// the next sweep's clock, and only then does the row go into the file.
TEST_F(AbandonedLockInsertsTest, ARowKeptWithoutTheClockGetsItsDeadlineFromTheNextOne)
{
    StartNextRunOfAbandonedLockInserts();
    RememberAbandonedLockInsertFromNextClock(wxString::FromUTF8(kAdRow.c_str()), 7200);
    EXPECT_FALSE(wxFileName::Exists(KeptFile(), wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW));
    SweepAbandonedLockInserts();
    EXPECT_EQ(AbandonedLockInsertCount(), 1u);
    EXPECT_EQ(ReadFileBytes(KeptFile()), std::to_string(42) + "\t" + std::string(GetDbServiceUrl().utf8_str()) +
                                             "\t2026-01-01 12:00:00\t" + kAdRow + "\n");
}

// What stands at the file's or its lock's name holds no lock read (a pipe
// would wait for a writer for good), is never written through, and does not
// keep the rows from the next run.
TEST_F(AbandonedLockInsertsTest, WhatStandsAtTheFilesNamesNeitherHoldsTheWindowNorLosesTheRows)
{
    const wxString victim = m_dir.File("victim.txt");
    ASSERT_TRUE(WriteFileBytes(victim, "precious"));
    const wxString pipe = m_dir.File("pipe");
    ASSERT_EQ(::mkfifo(pipe.fn_str(), 0600), 0);
    const wxString lockFile = KeptFile() + ".lock";
    const struct
    {
        const char* what;
        std::function<int()> make;
    } cases[] = {
        {"a pipe at the file's name", [&] { return ::mkfifo(KeptFile().fn_str(), 0600); }},
        {"a link to a pipe at the file's name", [&] { return ::symlink(pipe.fn_str(), KeptFile().fn_str()); }},
        {"a folder at the lock's name", [&] { return ::mkdir(lockFile.fn_str(), 0700); }},
        {"a link at the lock's name", [&] { return ::symlink(victim.fn_str(), lockFile.fn_str()); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        std::filesystem::remove_all(KeptFile().ToStdString(), ignored);
        std::filesystem::remove_all(lockFile.ToStdString(), ignored);
        ASSERT_EQ(c.make(), 0);
        StartNextRunOfAbandonedLockInserts();
        RememberAbandonedLockInsert(wxString::FromUTF8(kAdRow.c_str()), "2026-01-01 10:00:30");
        SweepAbandonedLockInserts();
        EXPECT_EQ(ReadFileBytes(KeptFile()), Line(42, kAdRow));
        EXPECT_EQ(ReadFileBytes(victim), "precious");
        ResetAbandonedLockInserts();
    }
}
