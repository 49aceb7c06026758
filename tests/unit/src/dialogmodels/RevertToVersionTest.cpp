#include "src/dialogmodels/RevertToVersion.h"

#include "Common/Db/WebserviceErrors.h"
#include "tests/support/DbTestFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPrompt.h"
#include "tests/support/UsersOwnFiles.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
struct Written
{
    wxString adId;
    bool preprint;
    int32_t status;
    wxString comment;
};

/// A history that records its writes and answers with `ok`.
CRevertHistory Recording(std::vector<Written>& writes, std::vector<CHistoryRow>& shown, bool ok = true,
                         bool historyPage = true)
{
    CRevertHistory history;
    history.write = [&writes, ok](const wxString& id, bool preprint, int32_t status, const wxString& comment) {
        writes.push_back({id, preprint, status, comment});
        return ok;
    };
    history.historyShown = [historyPage] { return historyPage; };
    history.showRow = [&shown](const CHistoryRow& row) { shown.push_back(row); };
    return history;
}

// The ad's lock is taken from the fake service's lock table.
class RevertToVersionTest : public DbTestFixture
{
protected:
    void SetUp() override
    {
        DbTestFixture::SetUp();
        ad.adNumber = "0000000982-01";
        ad.adId = "982";
        ad.adFolder = dir.Path();
        for (const char* version : {"0000000982-01_1", "0000000982-01_2", "0000000983-01_1"})
            ASSERT_TRUE(wxFileName::Mkdir(dir.File(version)));
        // Beside the versions: the ad's current files and a same-named file.
        for (const char* file : {"0000000982-01.indd", "0000000982-01.pdf", "0000000982-01_notes.txt"})
            ASSERT_TRUE(WriteFileBytes(dir.File(file), "current"));
        for (const char* file : {"0000000982-01.indd", "0000000982-01.pdf", "0000000982-01_P1.eps", "other.indd"})
            ASSERT_TRUE(WriteFileBytes(dir.File(wxString("0000000982-01_1/") + file), "saved"));
    }

    TempDir dir;
    CRevertAd ad;
};
}  // namespace

// The version goes over the ad's document: while anyone holds the ad (its
// document open, a command on its files) nothing is copied, and the lock
// stays the holder's; one that could not be taken copies nothing either.
TEST_F(RevertToVersionTest, NothingIsCopiedWhileTheAdIsLocked)
{
    for (const char* holder : {"7|2026-01-01 09:00:00|Ad is Opened", "7|2026-01-01 09:00:00|Restart Ad", ""})
    {
        SCOPED_TRACE(*holder ? holder : "the lock not read");
        m_prompt->Clear();
        if (*holder)
            m_service->SetAdLock("982|0|0", holder);
        else
            m_service->notLeaving = {"Insert Into KV_LockObject"};
        std::vector<Written> writes;
        std::vector<CHistoryRow> shown;
        // One piece of work, as the dialog's OK is: its failure has one box.
        const CWebserviceErrorScope piece;
        EXPECT_EQ(RevertToVersion(ad, "0000000982-01_1", Recording(writes, shown)), 0);
        EXPECT_EQ(ReadFileBytes(dir.File("0000000982-01.indd")), "current");
        EXPECT_TRUE(writes.empty());
        ASSERT_EQ(m_prompt->Shown().size(), 1u);
        EXPECT_EQ(m_prompt->Shown()[0].message,
                  *holder ? wxString("Ad Is Currently Locked, So Revert to Version Is not possible") : kWebserviceProblem);
        EXPECT_EQ(m_service->AdLocks().size(), *holder ? 1u : 0u);
        m_service->SetAdLock("982|0|0", "");
    }
}

TEST_F(RevertToVersionTest, OnlyFoldersNamedAfterTheAdAreOffered)
{
    std::vector<wxString> versions = ListVersionFolders(ad.adFolder, ad.adNumber);
    std::sort(versions.begin(), versions.end());
    EXPECT_EQ(versions, (std::vector<wxString>{"0000000982-01_1", "0000000982-01_2"}));
    EXPECT_TRUE(ListVersionFolders("", ad.adNumber).empty());
    EXPECT_TRUE(ListVersionFolders(dir.File("missing"), ad.adNumber).empty());
}

TEST_F(RevertToVersionTest, EachFileOfTheAdCopiedBackGetsAHistoryEntry)
{
    std::vector<Written> writes;
    std::vector<CHistoryRow> shown;
    EXPECT_EQ(RevertToVersion(ad, "0000000982-01_1", Recording(writes, shown)), 3);
    // Its lock was held for the copy, and given back.
    EXPECT_TRUE(m_service->AdLocks().empty());

    for (const char* file : {"0000000982-01.indd", "0000000982-01.pdf", "0000000982-01_P1.eps"})
        EXPECT_EQ(ReadFileBytes(dir.File(file)), "saved") << file;
    EXPECT_FALSE(wxFileExists(dir.File("other.indd")));
    EXPECT_EQ(ReadFileBytes(dir.File("0000000982-01_notes.txt")), "current");

    ASSERT_EQ(writes.size(), 3u);
    for (const Written& w : writes)
    {
        EXPECT_EQ(w.adId, "982");
        EXPECT_FALSE(w.preprint);
        EXPECT_EQ(w.status, -1);
        EXPECT_EQ(w.comment, "Ad File successfully revert to version: 0000000982-01_1");
    }
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].action, "Revert to Version");
    EXPECT_EQ(shown[0].comments, writes[0].comment);
}

TEST_F(RevertToVersionTest, AFailedHistoryWriteIsToldOncePerFileAndTheFilesStayCopied)
{
    ScopedTestPrompt prompt;
    std::vector<Written> writes;
    std::vector<CHistoryRow> shown;
    ad.isPreprint = true;
    EXPECT_EQ(RevertToVersion(ad, "0000000982-01_1", Recording(writes, shown, false)), 3);
    EXPECT_EQ(ReadFileBytes(dir.File("0000000982-01.indd")), "saved");
    ASSERT_EQ(prompt->Shown().size(), 3u);
    EXPECT_EQ(prompt->Shown()[0].message, "Unable to Update Comments in Database");
    EXPECT_EQ(prompt->Shown()[0].caption, "Message");
    EXPECT_TRUE(writes[0].preprint);
    EXPECT_TRUE(shown.empty());
}

TEST_F(RevertToVersionTest, TheHistoryPaneGetsTheRowOnlyWhileItIsShown)
{
    std::vector<Written> writes;
    std::vector<CHistoryRow> shown;
    EXPECT_TRUE(AddRevertHistory(Recording(writes, shown, true, false), "982", false, -1, ""));
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].comment, "Revert to Version Success");
}

TEST_F(RevertToVersionTest, NothingIsCopiedWithoutAFolderOrAVersion)
{
    std::vector<Written> writes;
    std::vector<CHistoryRow> shown;
    CRevertAd noFolder = ad;
    noFolder.adFolder.clear();
    EXPECT_EQ(RevertToVersion(noFolder, "0000000982-01_1", Recording(writes, shown)), 0);
    EXPECT_EQ(RevertToVersion(ad, "", Recording(writes, shown)), 0);
    // An empty version folder copies nothing either.
    EXPECT_EQ(RevertToVersion(ad, "0000000982-01_2", Recording(writes, shown)), 0);
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(ReadFileBytes(dir.File("0000000982-01.indd")), "current");
}

TEST_F(RevertToVersionTest, AHardLinkedFileIsCopiedBackAndALinkIsToldNotSkippedInSilence)
{
    ScopedTestPrompt prompt;
    // A version kept by hard links: its files are second names of the ad's.
    const wxString version = dir.File("0000000982-01_2/");
    ASSERT_TRUE(WriteFileBytes(dir.File("kept.indd"), "kept"));
    ASSERT_EQ(::chmod(dir.File("kept.indd").fn_str(), 0640), 0);
    ASSERT_EQ(::link(dir.File("kept.indd").fn_str(), (version + "0000000982-01.indd").fn_str()), 0);
    const UsersOwnFiles mine({"secret.txt"});
    ASSERT_EQ(::symlink(mine.File("secret.txt").fn_str(), (version + "0000000982-01.pdf").fn_str()), 0);
    std::vector<Written> writes;
    std::vector<CHistoryRow> shown;
    EXPECT_EQ(RevertToVersion(ad, "0000000982-01_2", Recording(writes, shown)), 1);
    EXPECT_EQ(ReadFileBytes(dir.File("0000000982-01.indd")), "kept");
    struct stat st;
    ASSERT_EQ(::stat(dir.File("0000000982-01.indd").fn_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(ReadFileBytes(dir.File("0000000982-01.pdf")), "current");
    EXPECT_EQ(writes.size(), 1u);
    ASSERT_EQ(prompt->Shown().size(), 1u);
    EXPECT_EQ(prompt->Shown()[0].message,
              "These files were not copied back:\n" + dir.Path() +
                  "/0000000982-01_2/0000000982-01.pdf is a link, which is not followed.");
    mine.ExpectUntouched(dir.Path());
}

// The revert's lock is taken from the fake service's lock table, so that
// each case reaches the copy.
class RevertToVersionLinksTest : public DbTestFixture
{
};

TEST_F(RevertToVersionLinksTest, NoVersionIsReadOrWrittenThroughALink)
{
    const struct
    {
        const char* what;
        std::vector<std::string> mine;  // the user's own files
        std::function<void(const TempDir& ad, const UsersOwnFiles& mine)> plant;
    } cases[] = {
        {"a version's file that is a link to the user's file", {"secret.txt"},
         [](const TempDir& ad, const UsersOwnFiles& mine) {
             ASSERT_EQ(::symlink(mine.File("secret.txt").fn_str(), ad.File("0000000982-01_1/0000000982-01.qxp").fn_str()),
                       0);
         }},
        {"an ad file that is a link leading nowhere", {"secret.txt"},
         [](const TempDir& ad, const UsersOwnFiles& mine) {
             ASSERT_EQ(::symlink(mine.File("new.indd").fn_str(), ad.File("0000000982-01.indd").fn_str()), 0);
         }},
        {"a version folder that is a link", {"0000000982-01_secret.txt"},
         [](const TempDir& ad, const UsersOwnFiles& mine) {
             ASSERT_EQ(::symlink(mine.Path().fn_str(), ad.File("0000000982-01_3").fn_str()), 0);
         }},
        {"a version folder's name that climbs out", {"0000000982-01_secret.txt"},
         [](const TempDir& ad, const UsersOwnFiles& mine) {
             ASSERT_TRUE(wxFileName::Mkdir(ad.File("0000000982-01_x")));
             ASSERT_TRUE(wxFileName::Mkdir(ad.File("0000000982-01_x\\..\\..\\" + mine.Name())));
         }},
        {"a version's file name that climbs out", {"secret.txt"},
         [](const TempDir& ad, const UsersOwnFiles& mine) {
             // Read as ad\version\0000000982-01\..\..\<user>\new.indd, the
             // name is the planted file; written as ad\0000000982-01\..\..\<user>\new.indd,
             // a new file in the user's folder.
             ASSERT_TRUE(wxFileName::Mkdir(ad.File("0000000982-01_1/0000000982-01")));
             ASSERT_TRUE(wxFileName::Mkdir(ad.File("0000000982-01")));
             ASSERT_TRUE(wxFileName::Mkdir(ad.File(mine.Name())));
             ASSERT_TRUE(WriteFileBytes(ad.File(mine.Name() + "/new.indd"), "planted"));
             ASSERT_TRUE(WriteFileBytes(ad.File("0000000982-01_1/0000000982-01\\..\\..\\" + mine.Name() + "\\new.indd"),
                                        "planted"));
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const UsersOwnFiles mine(c.mine);
        CRevertAd ad;
        ad.adNumber = "0000000982-01";
        ad.adId = "982";
        ad.adFolder = dir.Path();
        ASSERT_TRUE(wxFileName::Mkdir(dir.File("0000000982-01_1")));
        ASSERT_TRUE(WriteFileBytes(dir.File("0000000982-01_1/0000000982-01.indd"), "saved"));
        c.plant(dir, mine);
        std::vector<Written> writes;
        std::vector<CHistoryRow> shown;
        m_prompt->Clear();
        for (const wxString& version : ListVersionFolders(ad.adFolder, ad.adNumber))
            RevertToVersion(ad, version, Recording(writes, shown));
        mine.ExpectUntouched(dir.Path());
        for (const RecordedPrompt& told : m_prompt->Shown())
            EXPECT_EQ(told.message.Find("Operation could not be completed"), wxNOT_FOUND) << told.message;
    }
}
