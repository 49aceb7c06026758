// The commands on internet ads over a temporary file server reached through
// the path mapping and a fake service: Restart Ad, the status rule on opening
// and restarting, the booking-order check, the lock holder, priority and the
// component-import collection.
#include "tests/unit/src/internetads/InternetAdsFixture.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/CAssociatedAdInfo.h"
#include "Common/Prefs/AdFolderPaths.h"
#include "Common/Prefs/CProdGroupPrefs.h"
#include "Common/Prefs/PrefsState.h"
#include "Common/Session/CUser.h"
#include "platform/PathMap.h"
#include "platform/SystemPaths.h"
#include "src/dblayer/HistoryEntries.h"
#include "src/internetads/IInternetAdListView.h"
#include "src/lists/AdCommands.h"
#include "src/printlist/AdFileOps.h"
#include "src/printlist/CommandProgress.h"
#include "Common/Db/StoredProcedures.h"
#include "tests/support/FakeAdLists.h"
#include "tests/support/FakeInternetAdListView.h"
#include "tests/support/FakeShellOpen.h"
#include "tests/support/LocalPaths.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserRights.h"
#include "tests/support/UsersOwnFiles.h"
#include "tests/unit/Common/Prefs/PrefsFixture.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include <functional>
#include <optional>
#include <set>

namespace
{
// Expected text of the box when one of the ad's files refuses to be moved or removed. A file that
// has vanished instead gets a different message naming its path, so the two causes stay apart.
const char* const kOpenElsewhere = "Ad Is Currently Open in other Application, So Restart Ad Is not possible";

// Records the positions a command reports and drops the texts. It writes through a reference into
// the fixture's vector, so the vector has to outlive every progress object that the factory hands
// out.
class InetProgress : public ICommandProgress
{
public:
    explicit InetProgress(std::vector<int>& steps) : m_steps(steps) {}
    void Update(int position, const wxString&) override { m_steps.push_back(position); }

private:
    std::vector<int>& m_steps;
};

/// File operations whose move or removal of the named local files fails, as
/// for a file held open by another program.
class InetHeldFiles : public CAdFileOps
{
public:
    // Both the stored names and the asked path are compared in local form, because commands pass
    // Windows paths. A held file is refused without being touched; other paths go to the real
    // operation.
    bool Remove(const wxString& path) override
    {
        return held.count(LocalPathOf(path)) ? false : CAdFileOps::Remove(path);
    }
    // Simulates two different failures. A name in the gone set is deleted first and the real move
    // then runs into a missing source, while a name in the held set is refused with the file still
    // standing.
    bool Move(const wxString& from, const wxString& to) override
    {
        // A writer on the share takes the file away after it was found.
        if (gone.count(LocalPathOf(from)))
            ::unlink(LocalPathOf(from).fn_str());
        return held.count(LocalPathOf(from)) ? false : CAdFileOps::Move(from, to);
    }
    // Local paths as LocalPathOf gives them. A Windows path put in here would match nothing and
    // the failure would not happen.
    std::set<wxString> held;
    std::set<wxString> gone;
};

// Sets up two units in production group 3: row 0 is unit 57 of campaign 4600, shown as ad
// C1001-A-57 and selected, and row 1 is unit 8 of campaign 4601, shown as C2-8. The M: drive is a
// temporary folder, and progress, file operations and the list view are fakes, so a test can run a
// command and then compare files, procedure calls, cells and prompts.
class InternetCommandsTest : public InternetAdsTest
{
protected:
    void SetUp() override
    {
        InternetAdsTest::SetUp();
        // Group ids pair by position with ProdGroupSettingsList below, so id 3 has index 0 and id
        // 4 has index 1. A later test checks the current group by that index.
        m_reference->groupIds = {3, 4};
        m_reference->groupNames = {"Web", "Other"};
        m_reference->statuses = {{5, "Ready"}, {7, "Opened"}, {98, "Missing"}};
        CReadPrefs::SetReferenceData(m_reference);
        CProdGroupPrefs group;
        group.Set(CProdGroupPrefs::RootPath, "M:\\ads");
        group.Set(CProdGroupPrefs::AdFolderStruct, "{Root path}\\{Order}");
        group.Set(CProdGroupPrefs::PrefsAdFolderArchivePath, "M:\\arch");
        group.Set(CProdGroupPrefs::Specified, "M:\\spec");
        group.Set(CProdGroupPrefs::PrefsFinalColorPath, "M:\\col");
        group.Set(CProdGroupPrefs::PrefsEProofPath, "M:\\eproof");
        group.Set(CProdGroupPrefs::PrefsProofColorPath, "M:\\proofcol");
        // Opening leads to status 7 and restarting to status 5. Row 0 starts at 5, so a test that
        // wants to see a restart change the row has to set another restart status.
        group.Set(CProdGroupPrefs::PrefsOpenAdStatus, "7");
        group.Set(CProdGroupPrefs::PrefsRestartAdStatus, "5");
        // Both groups get the same settings, so a switch of group alone changes nothing. A test
        // that needs to tell the groups apart edits the entries itself.
        ProdGroupSettingsList = {group, group};
        CPathMap::SetTable({{"M:\\", m_share.Path() + "/"}});
        // The configured roots must exist as folders, since a root that is no folder makes the
        // menu tests answer false.
        for (const char* folder : {"ads", "arch", "spec", "col", "eproof", "proofcol"})
            wxFileName::Mkdir(LocalPathOf(wxString("M:\\") + folder), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        CInternetAdSearch ad = Unit("C1001-A", 57);
        ad.m_nCampaignId = 4600;
        ad.m_nStatusId = 5;
        ad.m_strOrderNumber = "O-9";
        ad.m_strCustomerName = "Bloom";
        CInternetAdSearch second = Unit("C2", 8);
        second.m_nCampaignId = 4601;
        second.m_strOrderNumber = "O-10";
        Load({ad, second});
        Rows().SetView(&m_view);
        m_view.selected = {0};
        CReadPrefs::Instance()->SelectProdGroup(3);
        // The factory captures this fixture, so the previous one is kept and put back in TearDown.
        // Otherwise a later command would write into a destroyed vector.
        m_previousProgress = ICommandProgress::Replace(
            [this](const wxString&) { return std::make_unique<InetProgress>(m_steps); });
        m_previousOps = CAdFileOps::Replace(m_ops);
        // The two numbers are the call's status and its error flag, followed by the returned
        // values. Zero and zero is a success; later tests use status 28 for an answer that got
        // lost and flag 1 for a refusal.
        m_service->AnswerProcedure("PDU_KV_CHANGEINTERNETSTATUS", 0, 0, {"41"});
        m_service->AnswerProcedure("PDU_KV_RESTARTINTAD", 0, 0, {"42"});
        // What stood in the ad's history before its restart was recorded.
        m_service->Answer("SELECT COALESCE(MAX(ID), 0) AS COL FROM KV_INTERNETADHISTORY WHERE CAMPAIGNID IN (4600) "
                          "AND CAMPAIGNUNITID IN (57)",
                          ResultXml({{{"COL", "40"}}}));
        // The restart depends on right 4: with right 3 alone it is refused for missing privileges,
        // and with 4 alone it gets as far as the lock check.
        Grant({"3", "4", "8", "9"});
        // An engaged but empty value means the notes were read and are blank. A disengaged
        // optional would mean that the read failed, which stops the hand-over of settings.
        m_service->blobTexts = CBlobTexts{};
    }
    // Undoes the process-wide replacements while the fixture's members still exist, since the view
    // pointer and the progress factory refer to them. Settings left behind would also leak into
    // the next test.
    void TearDown() override
    {
        Rows().SetView(nullptr);
        CAdFileOps::Replace(m_previousOps);
        ICommandProgress::Replace(m_previousProgress);
        CUser::Reset();
        CPathMap::SetTable({});
        ProdGroupSettingsList.clear();
        CReadPrefs::SetReferenceData(nullptr);
        InternetAdsTest::TearDown();
    }
    void Grant(const std::vector<const char*>& rights) { GrantUserRights(*m_service, rights); }
    // Changes one setting in both groups and makes the change current.
    void SetGroup(CProdGroupPrefs::Entry entry, const wxString& value)
    {
        for (CProdGroupPrefs& group : ProdGroupSettingsList)
            group.Set(entry, value);
        // Group 4 is selected before 3, so group 3 is selected anew after the edit whichever group
        // was current, and it is the current one on return.
        CReadPrefs::Instance()->SelectProdGroup(4);
        CReadPrefs::Instance()->SelectProdGroup(3);
    }
    // Returns the live ad folder of row 0 as a Windows path ending in a backslash, so file names
    // can be appended directly. It also makes group 3 current, which matters to a test that has
    // switched groups.
    wxString AdFolder()
    {
        CReadPrefs::Instance()->SelectProdGroup(3);
        return BuildAdFolderPath("C1001-A-57", "Bloom", 3, false);
    }
    // Creates the missing parent folders and overwrites an existing file. The file object is a
    // temporary, so it is closed and its text is on disk before the command under test looks at
    // it.
    wxString Touch(const wxString& windowsPath, const char* text = "x")
    {
        const wxString local = LocalPathOf(windowsPath);
        wxFileName::Mkdir(wxFileName(local).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxFFile(local, "w").Write(text);
        return local;
    }
    wxString Read(const wxString& windowsPath)
    {
        wxString text;
        wxFFile(LocalPathOf(windowsPath)).ReadAll(&text);
        return text;
    }
    /// Every file of the share, relative and sorted, joined by blanks.
    wxString Files()
    {
        wxArrayString all;
        // Folders are searched but not listed, so an empty folder leaves no trace in the result.
        // Links to folders are followed, which is why a file behind a link shows up under the
        // link's name.
        wxDir::GetAllFiles(m_share.Path(), &all, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
        std::vector<wxString> names;
        for (const wxString& path : all)
        {
            wxFileName name(path);
            name.MakeRelativeTo(m_share.Path());
            names.push_back(name.GetFullPath());
        }
        // The order in which a directory is read is not fixed. Sorting lets two snapshots be
        // compared as plain text.
        std::sort(names.begin(), names.end());
        wxString out;
        for (const wxString& name : names)
            out << (out.empty() ? "" : " ") << name;
        return out;
    }
    // Flattens each recorded call to its name and values joined by bars, for example
    // PDU_KV_RESTARTINTAD|4600|57 and whatever follows. Tests compare the beginning with
    // rfind(text, 0), so later values may vary.
    std::vector<std::string> Procedures() const
    {
        std::vector<std::string> out;
        for (const CProcedureCall& call : m_service->Procedures())
        {
            std::string line = call.procedureName;
            for (const std::string& value : call.values)
                line += "|" + value;
            out.push_back(line);
        }
        return out;
    }

    // Shared with CReadPrefs until TearDown hands it a null pointer.
    std::shared_ptr<FakeReferenceData> m_reference = std::make_shared<FakeReferenceData>();
    FakeInternetAdListView m_view;
    TempDir m_share;
    // Positions add up over all commands of one test, because nothing clears them in between.
    std::vector<int> m_steps;
    ICommandProgress::Factory m_previousProgress;
    std::shared_ptr<InetHeldFiles> m_ops = std::make_shared<InetHeldFiles>();
    std::shared_ptr<CAdFileOps> m_previousOps;
};
}  // namespace

TEST_F(InternetCommandsTest, RestartRemovesTheAdsFilesOutputsAndProofs)
{
    const wxString folder = AdFolder();
    // The ad's name may stand at the start of a file name or after other words; both files go. The
    // third file does not carry the name and has to survive.
    Touch(folder + "C1001-A-57.psd");
    Touch(folder + "proof C1001-A-57.pdf");
    Touch(folder + "other.txt");
    // The share tells the case of an extension, the outputs' makers do not.
    Touch("M:\\spec\\C1001.PDF");
    Touch("M:\\col\\C1001-A-57.Eps");
    Touch("M:\\eproof\\C1001-A-57_Bloom.jpg");
    m_prompt->Answer(wxYES);
    EXPECT_EQ(Rows().OnRestartAd(), InternetRestartOutcome::Committed);
    EXPECT_TRUE(Files().EndsWith("other.txt")) << Files();
    // Names are joined by blanks, so a list without a blank that ends in other.txt holds exactly
    // that one file.
    EXPECT_EQ(Files().Freq(' '), 0) << Files();
    // Pins the full sequence of reported positions for a restart that goes through. Adding or
    // moving a reported step in the command changes this list.
    EXPECT_EQ(m_steps, (std::vector<int>{0, 2, 8, 15, 30, 40, 45, 50, 60, 65, 67, 70, 75, 95, 96}));
    const std::vector<std::string> calls = Procedures();
    ASSERT_EQ(calls.size(), 2u);
    // The status change goes out before the restart record. The first procedure takes lists with a
    // trailing comma, the second takes plain ids.
    EXPECT_EQ(calls[0].rfind("PDU_KV_CHANGEINTERNETSTATUS|4600,|57,", 0), 0u) << calls[0];
    EXPECT_EQ(calls[1].rfind("PDU_KV_RESTARTINTAD|4600|57", 0), 0u) << calls[1];
}

// Unit 571 begins with the digits of unit 57, so a plain prefix match would take another ad's
// files. What follows the ad's name decides: C1001-A-57_Bloom belongs to the ad, while C1001-A-571
// and C1001-A-5799_Bloom do not.
TEST_F(InternetCommandsTest, RestartTakesOnlyItsOwnAdsFilesAndStaysInsideItsFolders)
{
    const wxString folder = AdFolder();
    const wxString outside = Touch("M:\\outside\\C1001-A-57.psd");
    Touch(folder + "C1001-A-57.psd");
    Touch(folder + "C1001-A-571.psd");
    for (const char* name : {"M:\\eproof\\C1001-A-571.pdf", "M:\\eproof\\C1001-A-5799_Bloom.jpg",
                             "M:\\proofcol\\C1001-A-57_Bloom.pdf"})
        Touch(name);
    const wxString outsideFolder = wxFileName(outside).GetPath();
    // A link whose name is none of the ad's is no file of the folders.
    ASSERT_EQ(symlink(outsideFolder.fn_str(), LocalPathOf("M:\\eproof\\linked").fn_str()), 0);
    m_prompt->Answer(wxYES);
    EXPECT_EQ(Rows().OnRestartAd(), InternetRestartOutcome::Committed);
    const wxString files = Files();
    // The entry under eproof/linked is the outside file seen through the link. Both spellings must
    // still be listed, which shows that the restart did not descend through the link.
    for (const char* kept : {"C1001-A-571.psd", "eproof/C1001-A-571.pdf",
                             "eproof/C1001-A-5799_Bloom.jpg", "eproof/linked/C1001-A-57.psd", "outside/C1001-A-57.psd"})
        EXPECT_NE(files.Find(kept), wxNOT_FOUND) << kept << ": " << files;
    // The list holds files alone, so the folder's name disappears from it once its last file, the
    // ad's own proof, has been taken.
    EXPECT_EQ(files.Find("proofcol"), wxNOT_FOUND) << files;
    EXPECT_EQ(files.Find(" ads/C1001-A-57.psd"), wxNOT_FOUND) << files;
}

// Each case blocks the restart at a different stage: in the ad folder, at an output after the ad
// folder was dealt with, and at a proof. The later the failure, the more files already taken have
// to return to their places.
TEST_F(InternetCommandsTest, RestartFailuresPutEveryFileBack)
{
    struct Case
    {
        const char* what;
        const char* held;  ///< a file that cannot be moved or removed
    };
    const Case cases[] = {
        {"document held open", "C1001-A-57.psd"},
        {"an output held open after the ad folder", "M:\\spec\\C1001-A-57.pdf"},
        {"a proof held open", "M:\\proofcol\\C1001-A-57.eps"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const wxString folder = AdFolder();
        Touch(folder + "C1001-A-57.psd", "doc");
        // Two files share one name in different subfolders. Putting files back by name alone could
        // swap them or lose one, so their contents differ and are read again afterwards.
        Touch(folder + "a\\C1001-A-57.txt", "first");
        Touch(folder + "b\\C1001-A-57.txt", "second");
        Touch("M:\\spec\\C1001-A-57.pdf", "out");
        Touch("M:\\proofcol\\C1001-A-57.eps", "proof");
        const wxString before = Files();
        const auto local = [&](const char* name) {
            // Names beginning with the drive are full paths; the others are relative to the ad
            // folder.
            return LocalPathOf(wxString(name).StartsWith("M:") ? wxString(name) : folder + name);
        };
        m_ops->held = {local(c.held)};
        m_prompt->Clear();
        m_prompt->Answer(wxYES);
        EXPECT_EQ(Rows().OnRestartAd(), InternetRestartOutcome::Reverted);
        // The comparison covers the whole share, so a file left under a set-aside name such as
        // C1001-A-57Temp.psd would fail it as surely as a missing one.
        EXPECT_EQ(Files(), before);
        EXPECT_EQ(Read(folder + "a\\C1001-A-57.txt"), "first");
        EXPECT_EQ(Read(folder + "b\\C1001-A-57.txt"), "second");
        EXPECT_EQ(Read(folder + "C1001-A-57.psd"), "doc");
        // The first prompt is the question whether to restart, the second is the failure. The
        // prompt is cleared for each case, so the count stays at two.
        ASSERT_EQ(m_prompt->Shown().size(), 2u);
        EXPECT_EQ(m_prompt->Shown()[1].message, kOpenElsewhere);
        // The recorded calls are not cleared between cases, so this also holds for the earlier
        // ones: the database is not told about a restart that was taken back.
        EXPECT_TRUE(Procedures().empty());
    }
}

TEST_F(InternetCommandsTest, AFileGoneBetweenFindingAndTakingIsNamedNotTakenForHeld)
{
    const wxString folder = AdFolder();
    Touch(folder + "C1001-A-57.psd", "doc");
    Touch("M:\\spec\\C1001-A-57.pdf", "out");
    for (const wxString& path : {folder + "C1001-A-57.psd", wxString("M:\\spec\\C1001-A-57.pdf")})
    {
        SCOPED_TRACE(path);
        // Recreates the file for this pass. The first pass really deletes the document, so in the
        // second pass the ad folder has nothing to take and the restart gets as far as the output.
        Touch(path, "again");
        m_ops->gone = {LocalPathOf(path)};
        m_prompt->Clear();
        m_prompt->Answer(wxYES);
        EXPECT_EQ(Rows().OnRestartAd(), InternetRestartOutcome::Reverted);
        ASSERT_EQ(m_prompt->Shown().size(), 2u);
        // A missing file is reported with its path and does not get the message about another
        // application, because closing a program would not help the user here.
        EXPECT_EQ(m_prompt->Shown()[1].message,
                  "Restart Ad Is not possible, these files of the ad cannot be taken:\n" + path + " is not there.");
        EXPECT_TRUE(Procedures().empty());
    }
    m_ops->gone.clear();
}

TEST_F(InternetCommandsTest, RestartWithNothingOrOnlyProofsSucceeds)
{
    // An empty Specified setting would name the drive's root: its files stay.
    SetGroup(CProdGroupPrefs::Specified, "");
    Touch("M:\\C1001-A-57.pdf");
    Touch("M:\\eproof\\C1001-A-57_Bloom.jpg");
    m_prompt->Answer(wxYES);
    EXPECT_EQ(Rows().OnRestartAd(), InternetRestartOutcome::Committed);
    EXPECT_EQ(Files(), "C1001-A-57.pdf");
    // By now even the proof is gone. A restart that finds no file to take still commits.
    m_prompt->Answer(wxYES);
    EXPECT_EQ(Rows().OnRestartAd(), InternetRestartOutcome::Committed);
}

// Goes through three refusals in turn: the user says no, the user lacks the right, and somebody
// holds the ad. Prompts are not cleared in between, so each check looks at the newest one, and the
// document must still be there at the end.
TEST_F(InternetCommandsTest, RestartRefusals)
{
    Touch(AdFolder() + "C1001-A-57.psd");
    m_prompt->Answer(wxNO);
    EXPECT_EQ(Rows().OnRestartAd(), InternetRestartOutcome::Refused);
    Grant({"3"});
    EXPECT_EQ(Rows().OnRestartAd(), InternetRestartOutcome::Refused);
    EXPECT_EQ(m_prompt->Shown().back().message, "User doesn't have sufficient Privileges to Restart Ad");
    Grant({"4"});
    // A row returned for this campaign and unit is what makes the ad count as locked.
    m_service->Answer(CInternetAdController::LockHolderSql(4600, 57).ToStdString(),
                      ResultXml({{{"COL1", "Ann B Miller"}, {"COL2", "555"}, {"COL3", "2026-12-13 10:00:00"},
                                  {"COL4", "12"}, {"COL5", "Ad is Opened"}}}));
    EXPECT_EQ(Rows().OnRestartAd(), InternetRestartOutcome::Refused);
    EXPECT_EQ(m_prompt->Shown().back().message, "Ad Is Currently Locked, So Restart Ad Is not possible");
    EXPECT_TRUE(Files().Contains("C1001-A-57.psd"));
}

TEST_F(InternetCommandsTest, LockHolder)
{
    wxString name, phone, time, user, reason;
    // Without an answer row the method returns false and leaves the five texts empty, so a caller
    // can show them without a stale name.
    EXPECT_FALSE(Rows().GetInternetAdLockHolder(0, name, phone, time, user, reason));
    EXPECT_EQ(name + phone + time + user + reason, "");
    m_service->Answer(CInternetAdController::LockHolderSql(4600, 57).ToStdString(),
                      ResultXml({{{"COL1", "Ann B Miller"}, {"COL2", "555"}, {"COL3", "2026-12-13 10:00:00"},
                                  {"COL4", "12"}, {"COL5", "Ad is Opened"}}}));
    EXPECT_TRUE(Rows().GetInternetAdLockHolder(0, name, phone, time, user, reason));
    // COL4 is returned as the user and COL5 as the reason. The time is checked below just for
    // being filled, which leaves its display format open.
    EXPECT_EQ(name + "|" + phone + "|" + user + "|" + reason, "Ann B Miller|555|12|Ad is Opened");
    EXPECT_FALSE(time.empty());
    const wxString sql = CInternetAdController::LockHolderSql(4600, 57);
    // The campaign id is compared as quoted text and the unit id as a number. The blanks and tabs
    // belong to the checked text too, so reformatting the statement breaks these tests.
    EXPECT_TRUE(sql.Contains("L.CAMPAIGNUNITID = 57 AND A.ID = '4600' ")) << sql;
    EXPECT_TRUE(sql.Contains(wxString(",") + wxString('\t', 11) + "U.BUSINESSTELEPHONE")) << sql;
}

// Runs the opening rule over combinations of its three settings. There are three results: the
// configured status is sent, the user is asked, or the call goes out with DBNull and the row keeps
// its status.
TEST_F(InternetCommandsTest, StatusRuleOnOpening)
{
    struct Case
    {
        const char* what;
        const char* flag;       ///< PrefsIsOpenAdCheck
        const char* automatic;  ///< PrefsIsAutoChangeStatusCheck
        const char* status;     ///< PrefsOpenAdStatus (a status id)
        // The text holds the name of the proposed status and the occasion, joined by a bar. For
        // status 7 on opening that is Opened|Opening an Ad.
        const char* dialog;     ///< the dialog shown; empty: none
        // A null pointer and the text DBNull differ. Null means that no procedure was called,
        // which is the case when the dialog is shown and nothing is chosen; DBNull means that a
        // call was made without a new status.
        const char* sent;       ///< the status sent; null: no call
        int32_t rowStatus;
    };
    const Case cases[] = {
        {"automatic", "1", "1", "7", "", "7", 7},
        {"user picks", "1", "0", "7", "Opened|Opening an Ad", nullptr, 5},
        {"empty counts as asking", "1", "", "7", "Opened|Opening an Ad", nullptr, 5},
        {"rule off keeps the status", "0", "1", "7", "", "DBNull", 5},
        {"a status the table lacks keeps it", "1", "2", "98", "", "DBNull", 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetGroup(CProdGroupPrefs::PrefsIsOpenAdCheck, c.flag);
        SetGroup(CProdGroupPrefs::PrefsIsAutoChangeStatusCheck, c.automatic);
        SetGroup(CProdGroupPrefs::PrefsOpenAdStatus, c.status);
        Rows().SetStatusId(0, 5);
        m_view.statusDialogs.clear();
        m_service->ClearSent();
        // Recorded calls accumulate over the cases, so each case counts from its own starting
        // point.
        const size_t before = m_service->Procedures().size();
        // The second argument selects the occasion: false applies the settings for opening an ad,
        // true those for restarting it.
        EXPECT_TRUE(Rows().ApplyOpenRestartStatus(0, false));
        EXPECT_EQ(m_view.statusDialogs.empty() ? wxString() : m_view.statusDialogs.front(), c.dialog);
        const std::vector<std::string> calls = Procedures();
        if (!c.sent)
            EXPECT_EQ(calls.size(), before);
        else
        {
            ASSERT_EQ(calls.size(), before + 1);
            // The new status is the last value of the call.
            EXPECT_EQ(m_service->Procedures().back().values.back(), c.sent);
        }
        EXPECT_EQ(Rows().GetStatusId(0), c.rowStatus);
    }
}

TEST_F(InternetCommandsTest, StartAdRunsTheOpenRuleAlsoWhenNothingWasLaunched)
{
    // No ad document and the application choice cancelled: no launch.
    SetGroup(CProdGroupPrefs::PrefsIsOpenAdCheck, "1");
    SetGroup(CProdGroupPrefs::PrefsIsAutoChangeStatusCheck, "1");
    Rows().SetStatusId(0, 5);
    const size_t before = m_service->Procedures().size();
    Rows().OnStartAdLaunch();
    // Exactly one call is expected, the status change. The rule must not depend on whether an
    // application was started.
    ASSERT_EQ(m_service->Procedures().size(), before + 1);
    EXPECT_EQ(m_service->Procedures().back().procedureName, "PDU_KV_CHANGEINTERNETSTATUS");
    EXPECT_EQ(Rows().GetStatusId(0), 7);
    EXPECT_FALSE(Files().Contains("C1001-A-57.psd"));
}

TEST_F(InternetCommandsTest, StatusRuleFailureLeavesTheRow)
{
    SetGroup(CProdGroupPrefs::PrefsIsRestartAdCheck, "1");
    SetGroup(CProdGroupPrefs::PrefsIsAutoChangeStatusCheck, "1");
    // The error flag is set, so the service did answer and refused the change. A lost answer would
    // be settled by reading back instead.
    m_service->AnswerProcedure("PDU_KV_CHANGEINTERNETSTATUS", 0, 1, {"0"}, "failed");
    EXPECT_FALSE(Rows().ApplyOpenRestartStatus(0, true));
    EXPECT_EQ(Rows().GetStatusId(0), 5);
    // The restart may be recorded once its status has gone in. After a refused status no record
    // must follow.
    for (const std::string& call : Procedures())
        EXPECT_EQ(call.find("RESTARTINTAD"), std::string::npos);
}

// The restart's status went in, its record did not (or may not have): the
// row shows the status the database has, and one box tells the rest.
TEST_F(InternetCommandsTest, ARestartStatusThatWentInShowsThoughItsRecordFailed)
{
    SetGroup(CProdGroupPrefs::PrefsIsRestartAdCheck, "1");
    SetGroup(CProdGroupPrefs::PrefsIsAutoChangeStatusCheck, "1");
    // The fixture's restart status equals the row's starting status 5. With 7 the row visibly
    // changes, which is what this test checks.
    SetGroup(CProdGroupPrefs::PrefsRestartAdStatus, "7");
    const struct
    {
        const char* what;
        int status, isError;
    } cases[] = {{"record refused", 0, 1}, {"record's answer lost", 28, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Rows().SetStatusId(0, 5);
        m_view.cells.clear();
        m_prompt->Clear();
        m_service->AnswerProcedure("PDU_KV_RESTARTINTAD", c.status, c.isError, {"0"}, "failed");
        // False here means that the whole step did not succeed, although the status did. A caller
        // must not conclude from it that the row is unchanged.
        EXPECT_FALSE(Rows().ApplyOpenRestartStatus(0, true));
        EXPECT_EQ(Rows().GetStatusId(0), 7);
        // Cells are noted as row, column and text. The single entry shows that the list was
        // updated once, with the status name and not its id.
        EXPECT_EQ(m_view.cells, std::vector<wxString>{"0|Status|Opened"});
        EXPECT_EQ(m_prompt->Shown().size(), 1u);
    }
}

// A status or priority whose answer got lost is settled by reading it back
// (by this workstation's entry in the ad's history): the user hears
// only what the read-back finds, never the lost answer's failure box for a
// write that is in the database.
TEST_F(InternetCommandsTest, ALostAnswerIsToldOnlyAsTheReadBackSettlesIt)
{
    // The status is settled by its own entry in the ads' history (after the
    // newest one before the write, this user, this workstation), not by a
    // status another workstation may have set meanwhile.
    const std::string statusBack =
        "SELECT COUNT(*) AS COL1, MAX(ID) AS COL2 FROM KV_INTERNETADHISTORY WHERE CAMPAIGNID IN (4600) AND "
        "CAMPAIGNUNITID IN (57) AND "
        "ID > 40 AND USERID = " + std::to_string(LoggedInUserId) +
        " AND (ACTIONID IS NULL OR ACTIONID < 1) AND NEWPRODSTATUSID = 7" +
        std::string(OwnWorkStationCondition(WorkStationColumn::Name, false).utf8_str());
    // The priority by its own "Assign Priority" entry, not by a priority
    // another workstation may have set; the workstation as it went out.
    const std::string priorityBack =
        "SELECT COUNT(*) AS COL1, MAX(ID) AS COL2 FROM KV_INTERNETADHISTORY WHERE CAMPAIGNID IN (4600) AND "
        "CAMPAIGNUNITID IN (57) AND ID > 40 AND USERID = " + std::to_string(LoggedInUserId) +
        " AND (ACTIONID IS NULL OR ACTIONID < 1)" + std::string(OwnWorkStationCondition(WorkStationColumn::Name, true).utf8_str());
    struct Case
    {
        const char* what;
        bool priority;     ///< Assign Priority; else the status rule on opening
        const char* held;  ///< the read-back's count
        bool done;
    };
    const Case cases[] = {
        {"status in the database", false, "1", true},
        {"status not in the database", false, "0", false},
        {"priority in the database", true, "1", true},
        {"priority not in the database", true, "0", false},
    };
    SetGroup(CProdGroupPrefs::PrefsIsOpenAdCheck, "1");
    SetGroup(CProdGroupPrefs::PrefsIsAutoChangeStatusCheck, "1");
    SetGroup(CProdGroupPrefs::PrefsOpenAdStatus, "7");
    // Status 28 without an error flag or values is the lost answer: the write may or may not have
    // happened, so the command has to ask the history.
    m_service->AnswerProcedure("PDU_KV_CHANGEINTERNETSTATUS", 28, 0, {});
    m_service->AnswerProcedure("PDU_KV_UPDATEINTERNETPRIORITY", 28, 0, {});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The fixture reports 40 as the newest history entry before the write, and the read-back
        // asks for entries above it. A count of 1 with id 41 therefore proves that this write
        // arrived, while a count of 0 leaves it open.
        m_service->Answer(c.priority ? priorityBack : statusBack,
                          ResultXml({{{"COL1", c.held}, {"COL2", *c.held == '1' ? "41" : ""}}}));
        Rows().SetStatusId(0, 5);
        Rows().SetPriority(0, 0);
        m_prompt->Clear();
        if (c.priority)
        {
            m_view.chosenPriority = 7;
            // The return value is true whether or not the priority is found in the database. The
            // model tells the difference: it takes 7 when the entry exists and stays at 0
            // otherwise.
            EXPECT_TRUE(Rows().AssignPriority());
            EXPECT_EQ(Rows().Model().GetPriority(0), c.done ? 7 : 0);
        }
        else
        {
            // Unlike the priority command, the status rule reports through its return value
            // whether the change was found.
            EXPECT_EQ(Rows().ApplyOpenRestartStatus(0, false), c.done);
            EXPECT_EQ(Rows().GetStatusId(0), c.done ? 7 : 5);
        }
        if (c.done)
            EXPECT_TRUE(m_prompt->Shown().empty()) << m_prompt->Shown().front().message;
        else
        {
            // It may still land: told as not known, once, never as a failure.
            ASSERT_EQ(m_prompt->Shown().size(), 1u);
            EXPECT_TRUE(m_prompt->Shown()[0].message.StartsWith("The service did not answer"))
                << m_prompt->Shown()[0].message;
        }
    }
}

TEST_F(InternetCommandsTest, AssignPriority)
{
    m_service->AnswerProcedure("PDU_KV_UPDATEINTERNETPRIORITY", 0, 0, {"1"});
    m_view.chosenPriority = 7;
    EXPECT_TRUE(Rows().AssignPriority());
    // For a single ad the dialog receives the current priority and the ad's name. With several ads
    // selected the name is left empty, as the second part of the test shows.
    EXPECT_EQ(m_view.priorityAsked.back(), "0|C1001-A-57");
    EXPECT_EQ(Rows().Model().GetPriority(0), 7);
    EXPECT_EQ(m_view.cells.back(), "0|Priority|7");

    m_view.selected = {0, 1};
    m_view.chosenPriority = 0;
    EXPECT_TRUE(Rows().AssignPriority());
    EXPECT_EQ(m_view.priorityAsked.back(), "0|");
    // Priority 0 is shown as an empty cell, not as a zero.
    EXPECT_EQ(m_view.cells.back(), "1|Priority|");
    const CProcedureCall call = m_service->Procedures().back();
    // Campaign and unit ids travel as two lists in the order of the selection, each id followed by
    // a comma. The pairs belong together by position, so both lists must be built in the same
    // order.
    EXPECT_EQ(call.values.at(0), "4600,4601,");
    EXPECT_EQ(call.values.at(1), "57,8,");

    m_view.selected = {};
    EXPECT_FALSE(Rows().AssignPriority());

    // One ad: the History page's row holds what the procedure recorded, the
    // workstation and the text as they went out (in seven bits).
    ScopedFakeAdLists lists;
    // The host name has one letter outside seven bits and is too long. The letter becomes an
    // underscore and the name is cut to 16 characters, which gives B_ro-Rechner-Nor.
    ReplaceWorkStationHost(wxString::FromUTF8("B\xc3\xbcro-Rechner-Nord-7"));
    m_view.selected = {0};
    m_view.chosenPriority = 3;
    m_view.chosenComment = wxString::FromUTF8("f\xc3\xbcr Anna");
    EXPECT_TRUE(Rows().AssignPriority());
    ReplaceWorkStationHost("");
    const CProcedureCall one = m_service->Procedures().back();
    EXPECT_EQ(one.values.at(2), "B_ro-Rechner-Nor");
    EXPECT_EQ(one.values.at(3), "f_r Anna");
    // The fake lists came into use after the two earlier assignments, so just the third one is
    // counted.
    ASSERT_EQ(lists->insertedHistory.size(), 1u);
    EXPECT_NE(lists->insertedHistory[0].Find("|B_ro-Rechner-Nor|Assign Priority|f_r Anna|"), wxNOT_FOUND)
        << lists->insertedHistory[0];
}

TEST_F(InternetCommandsTest, ChangesStayOnTheirAdWhenASearchRefillsTheRowsUnderADialog)
{
    // The search delivers the two ads the other way round while the dialog is open.
    const CInternetAdSearch first = *Rows().GetRow(0), second = *Rows().GetRow(1);
    // Runs while a dialog of the view is open. A row index taken before the dialog then points to
    // the other ad, so a command has to find its ad again by unit.
    m_view.whileOpen = [&] { Load({second, first}); };

    m_service->AnswerProcedure("PDU_KV_UPDATEINTERNETPRIORITY", 0, 0, {"1"});
    m_view.chosenPriority = 7;
    EXPECT_TRUE(Rows().AssignPriority());
    EXPECT_EQ(m_service->Procedures().back().values.at(1), "57,");
    // Unit 57 has moved to row 1. The new priority follows it there, and the unit that took over
    // row 0 keeps its own value.
    EXPECT_EQ(Rows().Model().GetPriority(1), 7);
    EXPECT_EQ(Rows().Model().GetPriority(0), 0);
    EXPECT_EQ(m_view.cells.back(), "1|Priority|7");

    // Start Ad with the choice cancelled: the open rule still sets unit 57's status.
    Load({first, second});
    SetGroup(CProdGroupPrefs::PrefsIsOpenAdCheck, "1");
    SetGroup(CProdGroupPrefs::PrefsIsAutoChangeStatusCheck, "1");
    Rows().OnStartAdLaunch();
    EXPECT_EQ(m_service->Procedures().back().procedureName, "PDU_KV_CHANGEINTERNETSTATUS");
    EXPECT_EQ(m_service->Procedures().back().values.at(1), "57,");
    EXPECT_EQ(Rows().GetCampaignUnitId(1), 57);
    EXPECT_EQ(Rows().GetStatusId(1), 7);
    EXPECT_EQ(Rows().GetStatusId(0), second.m_nStatusId);
    EXPECT_EQ(m_view.cells.back(), "1|Status|Opened");

    // Restart Ad: the rows are refilled while the question is open.
    Load({first, second});
    // The dialog hook is removed, so in this part the rows are swapped by the restart question
    // alone.
    m_view.whileOpen = nullptr;
    m_prompt->WhileOpen([&] { Load({second, first}); });
    const wxString own = Touch(AdFolder() + "C1001-A-57.psd");
    // The other ad has a document in a folder of its own. If the restart read its ad from row 0
    // after the question, it would take this file.
    const wxString other = Touch(BuildAdFolderPath("C2-8", "", 3, false) + "C2-8.psd");
    m_prompt->Answer(wxYES);
    EXPECT_EQ(Rows().OnRestartAd(), InternetRestartOutcome::Committed);
    EXPECT_FALSE(wxFileExists(own));
    EXPECT_TRUE(wxFileExists(other));
    EXPECT_EQ(Procedures().back().rfind("PDU_KV_RESTARTINTAD|4600|57", 0), 0u) << Procedures().back();
}

TEST_F(InternetCommandsTest, CollectImportAds)
{
    std::vector<CAssociatedAdInfo> ads;
    wxArrayString numbers, customers;
    // A marker value that shows whether the call wrote to the output at all.
    wxString group = "unchanged";
    m_view.selected = {0, 1};
    EXPECT_TRUE(Rows().CollectImportAds(ads, numbers, customers, group));
    EXPECT_EQ(group, "3");
    ASSERT_EQ(ads.size(), 2u);
    // The ad number is the unit's number joined with its id, C2 and 8, whereas the ad id is the
    // campaign's.
    EXPECT_EQ(ads[1].adNumber, "C2-8");
    EXPECT_EQ(ads[1].adId, "4601");
    EXPECT_TRUE(ads[1].isInternet);

    Rows().Model().GetRow(1).m_nProdGroupId = 4;
    ads.clear();
    group = "unchanged";
    // With units of groups 3 and 4 selected the call fails and leaves the group alone, yet both
    // ads have already been added. A caller has to discard the list when it gets false.
    EXPECT_FALSE(Rows().CollectImportAds(ads, numbers, customers, group));
    EXPECT_EQ(group, "unchanged");
    EXPECT_EQ(ads.size(), 2u);
    EXPECT_EQ(m_prompt->Shown().back().message, "Cannot Import as Ads with Multiple Production Groups Selected");

    m_view.selected = {1};
    EXPECT_FALSE(Rows().CollectImportAds(ads, numbers, customers, group));
    // This call returned false as well but did write the group, so the return value alone does not
    // tell whether the output was set.
    EXPECT_EQ(group, "4");
}

TEST_F(InternetCommandsTest, MenuTestsReadTheFileServer)
{
    EXPECT_FALSE(Rows().IsAdFolderPresent());
    EXPECT_FALSE(Rows().HasProofFile());
    CReadPrefs::Instance()->SelectProdGroup(3);
    // The last argument selects the archive folder instead of the live one. A document in the
    // archive is enough for the ad folder to count as present.
    const wxString archived = BuildAdFolderPath("C1001-A-57", "Bloom", 3, true);
    Touch(archived + "C1001-A-57.psd");
    EXPECT_TRUE(Rows().IsAdFolderPresent());
    EXPECT_FALSE(Rows().HasProofFile());
    // Under this naming setting the output is looked for as C1001.pdf, without the rest of the
    // ad's number and the unit.
    SetGroup(CProdGroupPrefs::PrefsFinalNamingConvn, "OrderNumber");
    Touch("M:\\col\\C1001.pdf");
    EXPECT_TRUE(Rows().HasProofFile());
    // A root that is no folder makes both false.
    SetGroup(CProdGroupPrefs::RootPath, "M:\\none");
    EXPECT_FALSE(Rows().IsAdFolderPresent());
    // The output C1001.pdf still stands in its folder. The unusable root alone makes the answer
    // false.
    EXPECT_FALSE(Rows().HasProofFile());
}

TEST_F(InternetCommandsTest, RestartNeverGoesThroughALink)
{
    const struct
    {
        const char* what;
        std::vector<std::string> mine;  // the user's own files
        // Plants files and links on the share; `link(target, at)` puts a link at a Windows path.
        std::function<void(const UsersOwnFiles&, const std::function<void(const wxString&, const wxString&)>&)> plant;
        const char* held = "";  // a file whose removal fails, so that the restart is reverted
    } cases[] = {
        {"an output that is a link to the user's file", {"secret.txt"},
         [this](const UsersOwnFiles& mine, const auto& link) {
             // A second output whose removal fails forces the way back. Neither taking the link
             // nor restoring it may write to or remove the file it points to.
             Touch("M:\\col\\C1001-A-57.eps");
             link(mine.File("secret.txt"), "M:\\spec\\C1001-A-57.pdf");
         },
         "M:\\col\\C1001-A-57.eps"},
        {"an output's set-aside name that is a link leading nowhere", {"secret.txt"},
         [this](const UsersOwnFiles& mine, const auto& link) {
             // A file is set aside under its name with Temp before the extension. The link planted
             // there leads nowhere, so a check that follows links would call the name free, and
             // writing to it would create a file in the user's folder.
             Touch("M:\\spec\\C1001-A-57.pdf");
             link(mine.File("new.pdf"), "M:\\spec\\C1001-A-57Temp.pdf");
         }},
        {"an ad file's set-aside name that is a link leading nowhere", {"secret.txt"},
         [this](const UsersOwnFiles& mine, const auto& link) {
             Touch(AdFolder() + "C1001-A-57.psd");
             link(mine.File("new.psd"), AdFolder() + "C1001-A-57Temp.psd");
         }},
        {"the ad folder that is a link", {"C1001-A-57.psd"},
         [this](const UsersOwnFiles& mine, const auto& link) { link(mine.Path(), AdFolder().BeforeLast('\\')); }},
        {"a proof folder that is a link", {"C1001-A-57.jpg"},
         [](const UsersOwnFiles& mine, const auto& link) { link(mine.Path(), "M:\\eproof"); }},
        {"an ad file's name that climbs out", {"C1001-A-57.psd"},
         [this](const UsersOwnFiles& mine, const auto&) {
             // Creates a real folder with the name that the planted file's name begins with, so
             // the path would resolve if it were taken apart at the backslashes.
             Touch(AdFolder() + "C1001-A-57_x\\keep.txt");
             // On this platform a backslash is an ordinary character, so this is one file with a
             // long name. Read as a Windows path, the same text has several parts and climbs out
             // of the share to the user's own document.
             wxFFile(LocalPathOf(AdFolder()) + "C1001-A-57_x\\..\\..\\..\\..\\" + mine.Name() + "\\C1001-A-57.psd",
                     "w")
                 .Write("planted");
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempDir share;
        const UsersOwnFiles mine(c.mine);
        // Each case gets a fresh share, so the mapping is renewed before anything turns a Windows
        // path into a local one.
        CPathMap::SetTable({{"M:\\", share.Path() + "/"}});
        // Planting comes before the folders are made. The proof folder case needs its link to take
        // the place of the folder, which would fail with an error if the folder already existed.
        c.plant(mine, [](const wxString& target, const wxString& at) {
            const wxString local = LocalPathOf(at);
            wxFileName::Mkdir(wxFileName(local).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            ASSERT_EQ(::symlink(target.fn_str(), local.fn_str()), 0) << at;
        });
        for (const char* folder : {"ads", "arch", "spec", "col", "eproof", "proofcol"})
            wxFileName::Mkdir(LocalPathOf(wxString("M:\\") + folder), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        m_ops->held = {};
        // The local path depends on the share of this case, so it is worked out here and not in
        // the table.
        if (*c.held)
            m_ops->held.insert(LocalPathOf(c.held));
        m_prompt->Clear();
        m_prompt->Answer(wxYES);
        // The outcome is left unchecked because the cases may end differently. What they have in
        // common is that the user's files stay as they were.
        Rows().OnRestartAd();
        mine.ExpectUntouched(share.Path());
    }
    m_ops->held.clear();
}

TEST_F(InternetCommandsTest, RestartTakesNothingWhileTheAdFolderCannotBeRead)
{
    // The ad's document behind a link at its folder is not "nothing there":
    // the outputs stay and no restart status is written.
    const UsersOwnFiles mine({"C1001-A-57.psd"});
    const wxString adFolder = AdFolder().BeforeLast('\\');
    // Makes just the parent, because the ad folder itself has to be the link.
    wxFileName::Mkdir(wxFileName(LocalPathOf(adFolder)).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    ASSERT_EQ(::symlink(mine.Path().fn_str(), LocalPathOf(adFolder).fn_str()), 0);
    Touch("M:\\spec\\C1001-A-57.pdf", "out");
    m_prompt->Answer(wxYES);
    // The outcome is Refused and not Reverted: the link is noticed before any file has been taken,
    // so nothing has to be put back.
    EXPECT_EQ(Rows().OnRestartAd(), InternetRestartOutcome::Refused);
    EXPECT_EQ(m_prompt->Shown().back().message,
              "Restart Ad Is not possible, these files of the ad cannot be taken:\n" + adFolder +
                  " is a link, which is not followed.");
    EXPECT_EQ(Read("M:\\spec\\C1001-A-57.pdf"), "out");
    EXPECT_TRUE(Procedures().empty());
    mine.ExpectUntouched(LocalPathOf("M:\\"));
}

// Start Ad in Flash puts the ad's settings at the fixed name in the temporary
// folder the script reads: whatever stands there (a link another user left
// to one of this user's files) is replaced, never written through.
TEST_F(InternetCommandsTest, FlashSettingsNeverGoThroughWhatStandsAtTheirName)
{
    TempDir temp;
    CSystemPaths::ReplaceTempFolder(temp.Path());
    ScopedFakeShellOpen shell;
    const wxString own = temp.File("own.txt");
    ASSERT_TRUE(WriteFileBytes(own, "the user's own"));
    const wxString xml = temp.File("KestrovanInternetAd.xml");
    struct Case
    {
        const char* what;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"a link to a file", [&] { ASSERT_EQ(::symlink(own.fn_str(), xml.fn_str()), 0); }},
        {"a link to nothing yet", [&] { ASSERT_EQ(::symlink(temp.File("made.txt").fn_str(), xml.fn_str()), 0); }},
        {"a file of an earlier start", [&] { ASSERT_TRUE(WriteFileBytes(xml, "earlier")); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ::unlink(xml.fn_str());
        // Plants the obstacle after the result of the previous case has been removed, as symlink
        // fails on a name that exists.
        c.plant();
        m_view.launchChoice = 1;
        Rows().OnStartAdLaunch();
        EXPECT_EQ(ReadFileBytes(own), "the user's own");
        // This file would appear if the settings were written through the link that leads nowhere.
        EXPECT_FALSE(wxFileExists(temp.File("made.txt")));
        struct stat info;
        // lstat describes the entry itself. With stat, a link to a regular file would pass the
        // check below as a regular file.
        ASSERT_EQ(::lstat(xml.fn_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_NE(ReadFileBytes(xml).find("<AdNumber>C1001-A-57</AdNumber>"), std::string::npos);
    }
    CSystemPaths::ReplaceTempFolder(wxString());
}

// On a workstation of several accounts the settings document (the service's
// address, the customer's contacts) is the user's alone: with the system's
// temporary folder one every account writes to, it goes to the user's own
// folder in it, which nobody else may enter, and nothing to the shared one.
TEST_F(InternetCommandsTest, FlashSettingsAreTheUsersAloneInASharedTemporaryFolder)
{
    TempDir shared;
    // Writable for everyone with the sticky bit set, the usual mode of a system's temporary
    // folder.
    ASSERT_EQ(::chmod(shared.Path().fn_str(), 01777), 0);
    const char* before = std::getenv("TMPDIR");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = before ? before : "";
    ::setenv("TMPDIR", shared.Path().fn_str(), 1);
    // Without a replacement folder the command falls back to the system's one, which is taken from
    // TMPDIR here.
    CSystemPaths::ReplaceTempFolder(wxString());
    ScopedFakeShellOpen shell;
    m_view.launchChoice = 1;
    Rows().OnStartAdLaunch();
    // The folder name ends in the effective user id: for id 1000 it is kestrovan-temp-1000.
    const wxString own = shared.Path() + wxString::Format("/kestrovan-temp-%lu", (unsigned long)::geteuid());
    struct stat info;
    ASSERT_EQ(::lstat(own.fn_str(), &info), 0);
    // All three conditions count: a real folder and not a link, owned by this user, and with no
    // permission for anyone else. The mask also covers the set-id and sticky bits, so the mode
    // must be exactly 0700.
    EXPECT_TRUE(S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 07777) == 0700);
    EXPECT_NE(ReadFileBytes(own + "/KestrovanInternetAd.xml").find("<AdNumber>C1001-A-57</AdNumber>"),
              std::string::npos);
    // Looks for an entry of any kind, so a link or folder under that name would be noticed as
    // well.
    EXPECT_FALSE(wxFileName::Exists(shared.File("KestrovanInternetAd.xml"), wxFILE_EXISTS_ANY));
    // A variable that was not set before is removed again instead of being left empty.
    before ? ::setenv("TMPDIR", saved.c_str(), 1) : ::unsetenv("TMPDIR");
}

// A search that ends while the launch's application choice is open selects a
// unit of another group in the list: the settings handed over are the
// started unit's group's, and the list's unit's group is current afterwards.
TEST_F(InternetCommandsTest, ASelectionThatMovesUnderTheLaunchChoiceLeavesTheStartWithItsGroup)
{
    TempDir temp;
    CSystemPaths::ReplaceTempFolder(temp.Path());
    ScopedFakeShellOpen shell;
    // The groups get different work flows, so the format in the written document shows whose
    // settings were used.
    ProdGroupSettingsList[0].Set(CProdGroupPrefs::WorkFlow, "PDF");
    ProdGroupSettingsList[1].Set(CProdGroupPrefs::WorkFlow, "EPS");
    // The entries were edited directly, so group 3's settings are loaded again by index before the
    // start.
    CReadPrefs::Instance()->LoadGroupSettings(0);
    CInternetAdSearch first = *Rows().GetRow(0), other = *Rows().GetRow(1);
    other.m_nProdGroupId = 4;
    Load({first, other});
    // Acts as the row selection of a finished search, with its own pair of started and returned
    // calls. It runs nested inside the outer pair around the launch, so the handlers' bookkeeping
    // has to cope with being entered twice.
    m_view.whileOpen = [&] {
        RowGroupHandlerStarted();
        Load({other, first});
        SelectRowGroup(4);
        RowGroupHandlerReturned();
    };
    m_view.launchChoice = 1;
    RowGroupHandlerStarted();
    Rows().OnStartAdLaunch();
    RowGroupHandlerReturned();
    const std::string document = ReadFileBytes(temp.File("KestrovanInternetAd.xml"));
    EXPECT_NE(document.find("<AdNumber>C1001-A-57</AdNumber>"), std::string::npos) << document;
    EXPECT_NE(document.find("<FinalFormat>PDF</FinalFormat>"), std::string::npos) << document;
    // Index 1 is group 4. The launch works with group 3 for its own unit, but the selection made
    // meanwhile must win once both handlers have returned.
    EXPECT_EQ(CReadPrefs::Instance()->GetCurrentGroupIndex(), 1);
    CSystemPaths::ReplaceTempFolder(wxString());
}

TEST_F(InternetCommandsTest, InternetStartAdHandsOverOnlyWhatItReadOfItsOwnUnit)
{
    TempDir temp;
    CSystemPaths::ReplaceTempFolder(temp.Path());
    ScopedFakeShellOpen shell;
    const wxString xml = temp.File("KestrovanInternetAd.xml");
    CInternetAdSearch first = *Rows().GetRow(0), second = *Rows().GetRow(1);
    // The two units get different start dates, so a document mixed from both can be recognised.
    first.m_dtStart = At(2026, 3, 4);
    second.m_dtStart = At(2027, 5, 6);
    const struct
    {
        const char* name;
        bool notesRead;
        bool refilled;  ///< a search puts the other unit first while the proof addresses are read
    } cases[] = {
        {"notes not read", false, false},
        {"rows refilled while the proof addresses are read", true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Load({first, second});
        m_prompt->Clear();
        ::unlink(xml.fn_str());
        // An engaged empty value is a read that found blank notes; nullopt is a read that failed.
        m_service->blobTexts = c.notesRead ? std::optional<CBlobTexts>(CBlobTexts{}) : std::nullopt;
        bool refilled = false;
        m_service->whileWaited = [&](const std::string& sql) {
            // Fires on the first statement that mentions ADORDERNUMBER and then not again, so the
            // rows are swapped once in the middle of the hand-over.
            if (c.refilled && !refilled && sql.find("ADORDERNUMBER") != std::string::npos)
            {
                refilled = true;
                Load({second, first});
            }
        };
        m_view.launchChoice = 1;
        Rows().OnStartAdLaunch();
        // The hook refers to locals of this loop pass and must not outlive it.
        m_service->whileWaited = nullptr;
        if (!c.notesRead)
        {
            // Blank notes are not what a failed read says: nothing is handed over.
            EXPECT_FALSE(wxFileExists(xml));
            EXPECT_EQ(m_prompt->Shown().size(), 1u);
            continue;
        }
        // Guards the test itself: if the statement were reworded, the hook would not fire and the
        // checks below would pass without any swap.
        ASSERT_TRUE(refilled);
        const std::string document = ReadFileBytes(xml);
        EXPECT_NE(document.find("<AdNumber>C1001-A-57</AdNumber>"), std::string::npos) << document;
        EXPECT_NE(document.find("<StartDate>2026-03-04</StartDate>"), std::string::npos) << document;
        // The other unit's start date must not appear, which would happen if a value were read
        // from row 0 after the swap.
        EXPECT_EQ(document.find("2027-05-06"), std::string::npos) << document;
    }
    CSystemPaths::ReplaceTempFolder(wxString());
}
