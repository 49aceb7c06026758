// The print list's commands on an ad's files, over a temporary file server
// reached through the path mapping: proof checks, Create Final Output,
// Restart Ad, Export PDF and Locate Ad.
#include "tests/unit/src/printlist/PrintListFixture.h"
#include "Common/Db/SqlText.h"
#include "Common/Session/CUser.h"
#include "platform/PathMap.h"
#include "platform/SystemPaths.h"
#include "src/layoutapps/LayoutAppsState.h"
#include "src/layoutapps/OpenDocLists.h"
#include "src/printlist/AdFileCommands.h"
#include "src/printlist/AdFileOps.h"
#include "src/printlist/AdFoldersAndTimeLeft.h"
#include "src/printlist/AdLockAndGutter.h"
#include "src/printlist/CommandProgress.h"
#include "src/printlist/PreflightFiles.h"
#include "src/printlist/ProofDocuments.h"
#include "src/printlist/StatusSteps.h"
#include "Common/Db/WebserviceErrors.h"
#include "platform/Processes.h"
#include "tests/support/CancellingWait.h"
#include "tests/support/FakeAdLists.h"
#include "tests/support/FakeProcesses.h"
#include "tests/support/FakeShellOpen.h"
#include "tests/support/LocalPaths.h"
#include "tests/support/SparseFile.h"
#include "tests/support/UserRights.h"
#include "tests/support/UsersOwnFiles.h"

#include <unistd.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <algorithm>
#include <functional>
#include <set>

namespace
{
/// Records every step of the progress boxes as "title|position|message".
struct ProgressLog
{
    // The log belongs to the fixture and not to a box, so the steps can still be read after the
    // command has destroyed its progress box.
    std::vector<wxString> steps;
};

// Stands in for the real progress box. The factory set in SetUp makes one for each box a command
// opens, and they all write to the same log in the order of their calls.
class RecordedProgress : public ICommandProgress
{
public:
    RecordedProgress(ProgressLog& log, const wxString& title) : m_log(log), m_title(title) {}
    void Update(int position, const wxString& message) override
    {
        // The title comes first so that steps of different boxes can be told apart, as in
        // "Restarting Ad|0|Restarting Ad....".
        m_log.steps.push_back(wxString::Format("%s|%d|%s", m_title, position, message));
    }

private:
    ProgressLog& m_log;
    wxString m_title;
};

/// File operations whose move or removal of the named files (Windows paths)
/// fails, as for a file held open by another program.
class HeldFiles : public CAdFileOps
{
public:
    // For a held path the real operation is not called at all: the file stays where it is and the
    // caller gets false. Other paths go to the real file operations.
    bool Remove(const wxString& path) override { return !IsHeld(path) && CAdFileOps::Remove(path); }
    bool Move(const wxString& from, const wxString& to) override { return !IsHeld(from) && CAdFileOps::Move(from, to); }
    // Windows paths, set by the tests before the command runs. An empty text in the set holds
    // nothing, so a case without a held file can pass "".
    std::set<wxString> held;

private:
    bool IsHeld(const wxString& path) const
    {
        // Both sides are mapped to local paths before they are compared, so two spellings that map
        // to the same file match. The mapping in force at the time of the call is used, which lets
        // a test change the share between cases.
        for (const wxString& file : held)
            if (!file.empty() && LocalPathOf(file) == LocalPathOf(path))
                return true;
        return false;
    }
};

// Gives each test a temporary folder as drive M:, one production group with its folders, recorded
// progress boxes and file operations that can be made to fail. Tests plant files, load rows with
// Load and run a command, then compare folders, rows, messages and procedure calls.
class AdFileCommandsTest : public PrintListTest
{
protected:
    void SetUp() override
    {
        PrintListTest::SetUp();
        CorvexDbVersion = 240;
        // Rows made by Numbered start with status 6 and the group's final-output status is 5, so a
        // row that shows 5 proves that the command changed it.
        m_reference->statuses = {{5, "Ready"}, {6, "approved"}};
        // "M:\ads\A1" becomes the folder ads/A1 below the temporary share. A test that needs an
        // empty share per case sets a new table, which replaces this one.
        CPathMap::SetTable({{"M:\\", m_share.Path() + "/"}});
        Mkdir("M:\\ads");
        // These are the settings of group 0. The Specified folder gets the output in addition to
        // the black-and-white or the colour folder, and the proof, e-proof and archive folders are
        // those that the proof checks and Restart Ad go through.
        for (auto entry : {std::make_pair(CProdGroupPrefs::Specified, "M:\\spec"),
                           std::make_pair(CProdGroupPrefs::PrefsFinalBWPath, "M:\\bw"),
                           std::make_pair(CProdGroupPrefs::PrefsFinalColorPath, "M:\\col"),
                           std::make_pair(CProdGroupPrefs::PrefsProofBWPath, "M:\\proofbw"),
                           std::make_pair(CProdGroupPrefs::PrefsProofColorPath, "M:\\proofcol"),
                           std::make_pair(CProdGroupPrefs::PrefsEProofPath, "M:\\eproof"),
                           std::make_pair(CProdGroupPrefs::PrefsEproofArchivePath, "M:\\eproofarch"),
                           std::make_pair(CProdGroupPrefs::PrefsProofFormat, "pdf"),
                           std::make_pair(CProdGroupPrefs::PrefsProofNamingConvn, "AdNumber"),
                           std::make_pair(CProdGroupPrefs::WorkFlow, "PDF"),
                           std::make_pair(CProdGroupPrefs::PrefsCreateAdStatus, "5"),
                           std::make_pair(CProdGroupPrefs::AdPreview, "1")})
            ProdGroupSettingsList[0].Set(entry.first, entry.second);
        for (const char* folder : {"spec", "bw", "col", "proofbw", "proofcol", "eproof", "eproofarch"})
            Mkdir(wxString("M:\\") + folder);
        // The commands read the settings through CReadPrefs, so the group has to be loaded after
        // its entries were set.
        CReadPrefs::Instance()->LoadGroupSettings(0);
        // The factory, like the file operations below, is replaced for the whole process; the
        // previous one is kept so that TearDown can put it back.
        m_previousProgress = ICommandProgress::Replace(
            [this](const wxString& title) { return std::make_unique<RecordedProgress>(m_progress, title); });
        m_previousOps = CAdFileOps::Replace(m_ops);
        // By default a status change succeeds. Tests that need a failing or lost answer set
        // another one for the same procedure.
        m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"41"});
    }
    void TearDown() override
    {
        // The step set by a test may refer to that test's local variables, so it must not outlive
        // the test.
        SetRestartStatusStep(nullptr);
        CAdFileOps::Replace(m_previousOps);
        ICommandProgress::Replace(m_previousProgress);
        QuarkOpenDocs.Clear();
        InDesignOpenDocs.Clear();
        CUser::Reset();
        PrintListTest::TearDown();
    }
    /// The logged-in user (1) holds these function rights.
    void Grant(const std::vector<const char*>& rights) { GrantUserRights(*m_service, rights); }
    void SetGroup(CProdGroupPrefs::Entry entry, const wxString& value)
    {
        // Setting the entry alone would leave the settings already loaded as they were, so the
        // group is loaded again each time.
        ProdGroupSettingsList[0].Set(entry, value);
        CReadPrefs::Instance()->LoadGroupSettings(0);
    }
    void Touch(const wxString& windowsPath, const char* text = "x")
    {
        const wxString local = LocalPathOf(windowsPath);
        // The parent folders are made as well, so a test can name a file deep in the share without
        // preparing the way to it.
        wxFileName::Mkdir(wxFileName(local).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxFFile(local, "w").Write(text);
    }
    void Mkdir(const wxString& windowsPath)
    {
        wxFileName::Mkdir(LocalPathOf(windowsPath), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }
    // True for a file only; a folder of that name does not count.
    bool Has(const wxString& windowsPath) { return wxFileExists(LocalPathOf(windowsPath)); }
    wxString Read(const wxString& windowsPath)
    {
        wxString text;
        wxFFile(LocalPathOf(windowsPath)).ReadAll(&text);
        return text;
    }
    /// Every file below a folder of the share, relative and sorted, joined by blanks.
    wxString Files(const wxString& windowsFolder)
    {
        // Compared as one text, this shows missing and surplus files at once. A folder that does
        // not exist gives the same empty text as an empty one.
        const wxString local = LocalPathOf(windowsFolder);
        wxArrayString all;
        // Links to folders are followed here, so a file behind a link is listed under the link's
        // name, as in "linked/A1000.pdf".
        if (wxDirExists(local))
            wxDir::GetAllFiles(local, &all, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
        std::vector<wxString> names;
        for (const wxString& path : all)
        {
            wxFileName name(path);
            name.MakeRelativeTo(local);
            names.push_back(name.GetFullPath());
        }
        // The folder is read in the order of the file system, which is not fixed, so the names
        // must be sorted before they can be compared.
        std::sort(names.begin(), names.end());
        wxString out;
        for (const wxString& name : names)
            out << (out.empty() ? "" : " ") << name;
        return out;
    }
    // Just the message texts, in the order the boxes were shown; tests that expect no box compare
    // with an empty list.
    std::vector<wxString> Messages()
    {
        std::vector<wxString> texts;
        for (const RecordedPrompt& shown : m_prompt->Shown())
            texts.push_back(shown.message);
        return texts;
    }
    std::vector<std::string> ProcedureNames() const
    {
        std::vector<std::string> names;
        for (const CProcedureCall& call : m_service->Procedures())
            names.push_back(call.procedureName);
        return names;
    }
    // The ads share the order "O-1" unless a test names another, so one lock on that order
    // concerns all of them.
    static CPrintAdSearch Numbered(const wxString& number, int32_t id, const wxString& order = "O-1")
    {
        CPrintAdSearch row = Ad(number);
        row.m_nAdId = id;
        row.m_strOrderNumber = order;
        row.m_nStatusId = 6;
        return row;
    }

    TempDir m_share;
    ProgressLog m_progress;
    ICommandProgress::Factory m_previousProgress;
    // Shared, because the commands use it through CAdFileOps while the test still changes which
    // files are held.
    std::shared_ptr<HeldFiles> m_ops = std::make_shared<HeldFiles>();
    std::shared_ptr<CAdFileOps> m_previousOps;
    ScopedFakeAdLists m_lists;
};
}  // namespace

// ---- Proof checks --------------------------------------------------------------------------

TEST_F(AdFileCommandsTest, ProofChecksFollowTheNamingAndThePages)
{
    // The last four fields are what a case calls with and expects; the files are the whole content
    // of its share. In the case with the name part "2.1 " the file is named "_21.pdf", so both the
    // dot and the blank at the end must have been dropped.
    const struct
    {
        const char* naming;
        std::vector<const char*> files;
        // The sides come as text. With a page count of 0, sides "2" lets the check reach the file
        // _P2, while with empty sides _P2 is not looked for and the proof counts as missing.
        const char* sides;
        int32_t pages;
        const char* namePart;
        bool multiPage;
        bool eproof;
        bool found;
        const char* message;  // "" none
    } cases[] = {
        // Only the colour proof of a single file exists.
        {"AdNumber", {"M:\\proofcol\\0012345678-01.pdf"}, "", 0, "Bakery", false, false, true, ""},
        // A name part with a dot: the dotless name first, then the name as it is.
        {"CustomerName", {"M:\\proofbw\\0012345678-01_2.1.pdf"}, "", 0, "2.1", false, false, true, ""},
        {"CustomerName", {"M:\\proofbw\\0012345678-01_21.pdf"}, "", 0, "2.1 ", false, false, true, ""},
        {"CustomerName", {}, "", 0, "2.1", false, false, false, "Proof Document missing"},
        // Pages of a multi-page proof are looked for in the colour folder only.
        {"AdNumber", {"M:\\proofbw\\0012345678-01_P1.pdf"}, "", 0, "", true, false, false, "Proof Document missing"},
        {"AdNumber", {"M:\\proofcol\\0012345678-01_P2.pdf"}, "2", 0, "", true, false, true, ""},
        {"AdNumber", {"M:\\proofcol\\0012345678-01_P2.pdf"}, "", 0, "", true, false, false, "Proof Document missing"},
        // E-proofs: the archive is reported and ends the check.
        {"AdNumber", {"M:\\eproof\\0012345678-01.jpg"}, "", 0, "", false, true, true, ""},
        {"AdNumber",
         {"M:\\eproofarch\\0012345678-01.jpg", "M:\\eproof\\0012345678-01_x.jpg"},
         "", 0, "x", false, true, false, "Proof Document has been archived"},
        {"CustomerName", {"M:\\eproof\\0012345678-01_a.b.jpg"}, "", 0, "a.b", false, true, true, ""},
        {"CustomerName", {"M:\\eproofarch\\0012345678-01_a.b.jpg"}, "", 0, "a.b", false, true, false,
         "Proof Document has been archived"},
        {"AdNumber", {}, "", 0, "", false, true, false, "Proof Document missing"},
        // Sides 3, page count 0: pages 1 to 3; only page 2 is archived.
        {"AdNumber", {"M:\\eproofarch\\0012345678-01_P2.jpg"}, "3", 0, "", true, true, false,
         "Proof Document has been archived"},
        {"AdNumber", {"M:\\eproof\\0012345678-01_P3.jpg"}, "3", 0, "", true, true, true, ""},
        {"AdNumber", {"M:\\eproof\\0012345678-01_P4.jpg"}, "3", 0, "", true, true, false, "Proof Document missing"},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        // A new share for each case keeps a proof planted for one case from being found in the
        // next.
        TempDir share;
        CPathMap::SetTable({{"M:\\", share.Path() + "/"}});
        SetGroup(CProdGroupPrefs::PrefsProofNamingConvn, c.naming);
        for (const char* file : c.files)
            Touch(file);
        m_prompt->Clear();
        // Both checks take the same arguments, so one table serves the two; the flag decides which
        // is called.
        const bool found = c.eproof ? FindEProofDocument("0012345678-01", c.sides, c.pages, c.namePart, c.multiPage)
                                    : FindProofDocument("0012345678-01", c.sides, c.pages, c.namePart, c.multiPage);
        EXPECT_EQ(found, c.found) << "case " << n;
        // An empty message in the table means that no box may be shown at all, not a box with an
        // empty text.
        const std::vector<wxString> expected =
            *c.message ? std::vector<wxString>{c.message} : std::vector<wxString>{};
        EXPECT_EQ(Messages(), expected) << "case " << n;
        ++n;
    }
}

TEST_F(AdFileCommandsTest, ALinkWhereAProofOrManuscriptIsLookedForIsNamedNotMissing)
{
    // Holds files outside the share. Links on the share lead to them, and ExpectUntouched checks
    // afterwards that they are as they were.
    const UsersOwnFiles mine;
    ScopedFakeShellOpen shell;
    const struct
    {
        const char* name;
        const char* link;  // planted to the user's own file
        // The call that looks for the document at the planted path; in each case it has to give
        // false.
        std::function<bool()> road;
    } cases[] = {
        {"proof", "M:\\proofbw\\0012345678-01.pdf",
         [] { return FindProofDocument("0012345678-01", "", 0, "", false); }},
        {"proof page", "M:\\proofcol\\0012345678-01_P1.PDF",
         [] { return FindProofDocument("0012345678-01", "", 0, "", true); }},
        {"e-proof", "M:\\eproof\\0012345678-01.jpg",
         [] { return FindEProofDocument("0012345678-01", "", 0, "", false); }},
        {"manuscript", "M:\\ms\\12345678.pdf", [] { return OpenManuscript("0012345678-01"); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempDir share;
        CPathMap::SetTable({{"M:\\", share.Path() + "/"}});
        SetGroup(CProdGroupPrefs::PrefsProofNamingConvn, "AdNumber");
        // The manuscript folder is not among the settings made in SetUp. The manuscript of ad
        // 0012345678-01 is looked for as 12345678.pdf, without the leading zeros and the part
        // after the hyphen.
        SetGroup(CProdGroupPrefs::PrefsManuscriptPath, "M:\\ms");
        const wxString local = LocalPathOf(c.link);
        ASSERT_TRUE(wxFileName::Mkdir(wxFileName(local).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        ASSERT_EQ(::symlink(mine.File("secret.txt").fn_str(), local.fn_str()), 0);
        m_prompt->Clear();
        EXPECT_FALSE(c.road());
        const std::vector<wxString> shown = Messages();
        // The checks below read the first message, so the test stops here if there is none.
        ASSERT_EQ(shown.size(), 1u) << "one box";
        EXPECT_TRUE(shown[0].Contains(c.link)) << shown[0];
        EXPECT_TRUE(shown[0].Contains("link")) << shown[0];
        // Someone told that the file is missing would look for it in vain, since a file of that
        // name is there to be seen.
        EXPECT_FALSE(shown[0].Contains("missing")) << shown[0];
        mine.ExpectUntouched(share.Path());
    }
    // Checked once after the loop: none of the cases may have handed a link to the desktop to
    // open.
    EXPECT_TRUE(shell->Opened().empty());
}

// ---- Create Final Output ----------------------------------------------------------------------

TEST_F(AdFileCommandsTest, FinalOutputIsDeliveredByWorkFlowAndColour)
{
    Grant({"13"});
    // The ad folder is checked too because a delivered source loses its "_Final". In the first
    // case the work flow is PDF, so A1_Final.pdf becomes A1.pdf while A1_Final.eps is neither
    // delivered nor renamed.
    const struct
    {
        const char* workFlow;
        bool preprint;
        // Colour 0 sends an ordinary ad to the black-and-white folder, 1 and 2 send it to the
        // colour folder.
        int32_t colour;
        std::vector<const char*> sources;
        const char* delivered;   // files of the Specified folder afterwards
        const char* finalFolder;
        const char* adFolder;
    } cases[] = {
        {"PDF", false, 0, {"A1_Final.pdf", "A1_Final.eps"}, "A1.pdf", "M:\\bw", "A1.pdf A1_Final.eps"},
        {"EPS", false, 2, {"A1_Final.eps"}, "A1.eps", "M:\\col", "A1.eps"},
        {"Both", false, 1, {"A1_Final.eps", "A1_Final.pdf"}, "A1.eps A1.pdf", "M:\\col", "A1.eps A1.pdf"},
        // A preprint of two pages always goes to the colour folder.
        {"Both", true, 0, {"A1_Final_P1.eps", "A1_Final_P1.pdf", "A1_Final_P2.eps", "A1_Final_P2.pdf"},
         "A1_P1.eps A1_P1.pdf A1_P2.eps A1_P2.pdf", "M:\\col", "A1_P1.eps A1_P1.pdf A1_P2.eps A1_P2.pdf"},
        // The source found whatever the case of its extension is the one delivered.
        {"PDF", false, 0, {"A1_Final.PDF"}, "A1.pdf", "M:\\bw", "A1.pdf"},
    };
    for (const auto& c : cases)
    {
        TempDir share;
        CPathMap::SetTable({{"M:\\", share.Path() + "/"}});
        // The share is new, so the target folders that SetUp made are not in it.
        for (const char* folder : {"spec", "bw", "col"})
            Mkdir(wxString("M:\\") + folder);
        SetGroup(CProdGroupPrefs::WorkFlow, c.workFlow);
        for (const char* file : c.sources)
            Touch(wxString("M:\\ads\\A1\\") + file);
        CPrintAdSearch row = c.preprint ? Preprint("A1") : Ad("A1");
        row.m_nAdId = 1000;
        row.m_nColorId = c.colour;
        // Two pages on one side give the two names _P1 and _P2 that the preprint case plants.
        row.m_nPageCount = c.preprint ? 2 : 0;
        row.m_nSides = 1;
        Load({row});
        m_service->ClearSent();
        EXPECT_TRUE(CreateFinalOutput({0})) << c.workFlow;
        // The same files have to be in the Specified folder and in the folder chosen by colour,
        // under the name without "_Final".
        EXPECT_EQ(Files("M:\\spec"), c.delivered) << c.workFlow;
        EXPECT_EQ(Files(c.finalFolder), c.delivered) << c.workFlow;
        EXPECT_EQ(Files("M:\\ads\\A1"), c.adFolder) << c.workFlow;
        EXPECT_EQ(Rows().GetStatusId(0), 5) << c.workFlow;
        ASSERT_FALSE(m_service->Procedures().empty());
        // The status change is the last procedure of the command. Its remark is looked for among
        // all values, so the test does not depend on its position.
        const CProcedureCall call = m_service->Procedures().back();
        EXPECT_EQ(call.procedureName, "PDU_KV_CHANGESTATUS");
        EXPECT_NE(std::find(call.values.begin(), call.values.end(), "Output created from Kestrovan"),
                  call.values.end());
    }
    // The boxes are not cleared between the cases, so this covers all of them.
    EXPECT_TRUE(Messages().empty());
}

TEST_F(AdFileCommandsTest, PreflightFilesAreFoundWhateverTheCaseOfTheirExtension)
{
    SetGroup(CProdGroupPrefs::WorkFlow, "Both");
    Touch("M:\\ads\\A1\\A1.PDF");
    Touch("M:\\ads\\A1\\A1.eps");
    Touch("M:\\ads\\A1\\A1_x.pdf");
    Load({Ad("A1")});
    // A1_x.pdf is left out because its name is not just the ad number. The path keeps the capitals
    // of the file as it is on the share, and the PDF comes before the EPS although it was planted
    // first only by chance of this test's order.
    EXPECT_EQ(CollectPreflightFiles(0), (std::vector<wxString>{"M:\\ads\\A1\\A1.PDF", "M:\\ads\\A1\\A1.eps"}));
}

TEST_F(AdFileCommandsTest, APreprintDeliversEveryPageOfEverySide)
{
    Grant({"13"});
    const struct
    {
        // The number of pages delivered is the page count times the sides, where a 0 counts as 1:
        // 2 pages on 2 sides give P1 to P4, and 2 pages with 0 sides give P1 and P2.
        int32_t pageCount;
        int32_t sides;
        const char* delivered;
    } cases[] = {
        {1, 2, "P1 P2"},
        {2, 2, "P1 P2 P3 P4"},
        {2, 0, "P1 P2"},  // no sides given: one
        {0, 1, "P1"},     // no page count given: one
        {0, 0, "P1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pageCount << " pages, " << c.sides << " sides");
        TempDir share;
        CPathMap::SetTable({{"M:\\", share.Path() + "/"}});
        for (const char* folder : {"spec", "bw", "col"})
            Mkdir(wxString("M:\\") + folder);
        // Five pages are planted, more than any case needs, so a count that is too high would show
        // as an extra file.
        for (int page = 1; page <= 5; ++page)
            Touch(wxString::Format("M:\\ads\\A1\\A1_Final_P%d.pdf", page));
        CPrintAdSearch row = Preprint("A1");
        row.m_nAdId = 1000;
        row.m_nPageCount = c.pageCount;
        row.m_nSides = c.sides;
        row.m_nStatusId = 6;
        Load({row});
        EXPECT_TRUE(CreateFinalOutput({0}));
        wxString expected;
        // The short list "P1 P2" is spelled out to "A1_P1.pdf A1_P2.pdf", in the sorted form that
        // Files gives.
        for (const wxString& page : wxSplit(c.delivered, ' '))
            expected << (expected.empty() ? "" : " ") << "A1_" << page << ".pdf";
        EXPECT_EQ(Files("M:\\spec"), expected);
        // No colour is set for this row; as a preprint it goes to the colour folder all the same.
        EXPECT_EQ(Files("M:\\col"), expected);
        EXPECT_EQ(Rows().GetStatusId(0), 5);
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(AdFileCommandsTest, AnAdWithAFileNotDeliveredKeepsItsNamesAndStatus)
{
    Grant({"13"});
    SetGroup(CProdGroupPrefs::WorkFlow, "Both");
    Touch("M:\\ads\\A1\\A1_Final.pdf");
    Touch("M:\\ads\\A1\\A1_Final.eps");
    Touch("M:\\ads\\B2\\B2_Final.pdf");
    Touch("M:\\ads\\B2\\B2_Final.eps");
    // The EPS of A1 cannot be copied: a folder holds its delivered name.
    Mkdir("M:\\spec\\A1.eps");
    Load({Numbered("A1", 1000), Numbered("B2", 1001)});
    // The command still reports true, since the second ad went through although the first did not.
    EXPECT_TRUE(CreateFinalOutput({0, 1}));
    // The PDF of A1 could be copied, but its source keeps "_Final" as well: an ad is renamed as a
    // whole or not at all, so the command can be run again for it.
    EXPECT_EQ(Files("M:\\ads\\A1"), "A1_Final.eps A1_Final.pdf");
    EXPECT_EQ(Rows().GetStatusId(0), 6);
    EXPECT_EQ(Rows().GetStatusId(1), 5);
    EXPECT_EQ(Files("M:\\ads\\B2"), "B2.eps B2.pdf");
    // One call, for B2. No status may be sent for an ad with a file that was not delivered.
    EXPECT_EQ(m_service->Procedures().size(), 1u);
}

// The status's answer was lost and the ad has that status already (a
// plug-in's Create Output report, another workstation): only the output's
// own history entry would show it landed. Not found, it is told as not
// known, and the outputs keep their "_Final" names, the row its status.
// A group that names no final-output status sends "no change": the ad keeps
// its status in the database, and so does its row.
TEST_F(AdFileCommandsTest, AFinalOutputWithoutAStatusKeepsTheRowsStatus)
{
    Grant({"13"});
    Touch("M:\\ads\\A1\\A1_Final.pdf");
    SetGroup(CProdGroupPrefs::PrefsCreateAdStatus, "");
    // The general preference is emptied along with the group's setting, so that neither can supply
    // a status.
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsCreateAdStatus, "");
    Load({Numbered("A1", 1000)});
    EXPECT_TRUE(CreateFinalOutput({0}));
    ASSERT_EQ(ProcedureNames(), std::vector<std::string>{"PDU_KV_CHANGESTATUS"});
    // The second value is the status; "DBNull" leaves the one in the database alone.
    EXPECT_EQ(m_service->Procedures().back().values[1], "DBNull");
    EXPECT_EQ(Rows().GetStatusId(0), 6);
    // The text shown must fit the id that was kept: 6 is "approved" in the list set up above.
    EXPECT_EQ(Rows().GetColumnText(0, PrintAdField::Status), "approved");
}

TEST_F(AdFileCommandsTest, AFinalOutputStatusNotKnownToHaveLandedRenamesNothing)
{
    Grant({"13"});
    Touch("M:\\ads\\A1\\A1_Final.pdf");
    Load({Numbered("A1", 1000)});
    // The database already shows status 5, which is also the one to be set. Reading it back
    // therefore proves nothing about whether this change arrived.
    m_service->Answer("SELECT PRODSTATUSID AS COL FROM AOADINFO WHERE ID = 1000", ResultXml({{{"COL", "5"}}}));
    // Status 28 stands for an answer that was lost, after which the change may or may not have
    // been made.
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 28, 0, {});
    EXPECT_FALSE(CreateFinalOutput({0}));
    EXPECT_EQ(Files("M:\\ads\\A1"), "A1_Final.pdf");
    EXPECT_EQ(Rows().GetStatusId(0), 6);
    // Called once: a change that may have landed is not simply sent again.
    EXPECT_EQ(ProcedureNames(), std::vector<std::string>{"PDU_KV_CHANGESTATUS"});
    EXPECT_TRUE(m_lists->historyRows.empty());
    EXPECT_EQ(Messages(), std::vector<wxString>{"The service did not answer: whether the final output's status was "
                                                "set is not known. Look in the ad's history before doing it again."});
}

// A delivery or an export whose copy the user ended is told as ended, not
// as a file that could not be copied; the ad keeps its names and status,
// and the export begins no later file.
TEST_F(AdFileCommandsTest, ACopyTheUserEndedIsToldAsCancelled)
{
    Grant({"13"});
    Touch("M:\\ads\\A1\\A1_Final.pdf", "");
    // Makes the empty file one gigabyte long without writing its content, so that the copy is
    // still running when the wait is cancelled after 100 milliseconds.
    ASSERT_EQ(::truncate(LocalPathOf("M:\\ads\\A1\\A1_Final.pdf").fn_str(), off_t(1) << 30), 0);
    Load({Numbered("A1", 1000)});
    {
        CancellingWait wait(std::chrono::milliseconds(100));
        // The wait is in force just inside this block. It is taken out before the checks, and
        // before the object it points to is destroyed.
        const ScopedCallWait installed(&wait);
        // The command ran; what it did not deliver is in its box.
        EXPECT_TRUE(CreateFinalOutput({0}));
    }
    EXPECT_EQ(Files("M:\\ads\\A1"), "A1_Final.pdf");
    EXPECT_EQ(Rows().GetStatusId(0), 6);
    // With its only file not delivered, the ad gets no status change.
    EXPECT_TRUE(m_service->Procedures().empty());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(Messages()[0].Contains("The copy of M:\\ads\\A1\\A1_Final.pdf was cancelled.")) << Messages()[0];
    EXPECT_FALSE(Messages()[0].Contains("could not")) << Messages()[0];
}

TEST_F(AdFileCommandsTest, FinalOutputRefusals)
{
    Touch("M:\\ads\\A1\\A1_Final.pdf");
    Load({Numbered("A1", 1000)});
    // The three refusals run in this order because the messages are compared as one list below: no
    // right, nothing selected, no Specified folder.
    Grant({});
    EXPECT_FALSE(CreateFinalOutput({0}));
    Grant({"13"});
    EXPECT_FALSE(CreateFinalOutput({}));
    // An empty Specified setting would write to the root of the drive.
    SetGroup(CProdGroupPrefs::Specified, "");
    EXPECT_FALSE(CreateFinalOutput({0}));
    EXPECT_EQ(Messages(), (std::vector<wxString>{"User doesn't have sufficient Privileges to Create Final Output",
                                                 "Final Output file(s) is missing.",
                                                 "Please verify, FileServer Path settings in Preferences before "
                                                 "proceeding"}));
    // The source was there all the time, so it keeping its name shows that none of the refusals
    // came after work had begun.
    EXPECT_EQ(Files("M:\\ads\\A1"), "A1_Final.pdf");
    EXPECT_TRUE(m_service->Procedures().empty());
}

TEST_F(AdFileCommandsTest, FinalOutputTakesAHardLinkAndTellsWhatItDidNotDeliver)
{
    Grant({"13"});
    // A second name of the plug-in's file is delivered, with its bits.
    Touch("M:\\ads\\dedup\\A1.pdf", "final");
    const wxString kept = LocalPathOf("M:\\ads\\dedup\\A1.pdf");
    // These bits are compared with those of the delivered copy below, so they are set here and not
    // left to the umask.
    ASSERT_EQ(::chmod(kept.fn_str(), 0664), 0);
    Mkdir("M:\\ads\\A1");
    ASSERT_EQ(::link(kept.fn_str(), LocalPathOf("M:\\ads\\A1\\A1_Final.pdf").fn_str()), 0);
    Load({Numbered("A1", 1000)});
    EXPECT_TRUE(CreateFinalOutput({0}));
    EXPECT_EQ(Read("M:\\spec\\A1.pdf"), "final");
    struct stat st;
    ASSERT_EQ(::stat(LocalPathOf("M:\\bw\\A1.pdf").fn_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0664u);
    EXPECT_EQ(Rows().GetStatusId(0), 5);
    EXPECT_TRUE(Messages().empty());

    // A source that is a link is there, not missing: it is named as a link,
    // and the ad keeps its status.
    const UsersOwnFiles mine({"secret.txt"});
    for (const char* file : {"M:\\ads\\B2\\B2_Final.pdf", "M:\\ads\\C3\\C3_Final.pdf"})
    {
        Mkdir(wxString(file).BeforeLast('\\'));
        ASSERT_EQ(::symlink(mine.File("secret.txt").fn_str(), LocalPathOf(file).fn_str()), 0);
    }
    Load({Numbered("B2", 1001)});
    m_prompt->Clear();
    // The link is the ad's one source, so nothing is delivered and the command gives false; in the
    // "Both" case further down the EPS is delivered and it gives true.
    EXPECT_FALSE(CreateFinalOutput({0}));
    EXPECT_EQ(Messages(), std::vector<wxString>{"These final output files were not delivered:\nM:\\ads\\B2\\B2_Final.pdf "
                                                "is a link, which is not followed."});
    // With WorkFlow "Both" the PDF is found and the EPS, a link, is not delivered.
    SetGroup(CProdGroupPrefs::WorkFlow, "Both");
    Touch("M:\\ads\\C3\\C3_Final.eps");
    ASSERT_EQ(::unlink(LocalPathOf("M:\\ads\\C3\\C3_Final.pdf").fn_str()), 0);
    ASSERT_EQ(::symlink(mine.File("secret.txt").fn_str(), LocalPathOf("M:\\ads\\C3\\C3_Final.pdf").fn_str()), 0);
    Load({Numbered("C3", 1002)});
    m_prompt->Clear();
    EXPECT_TRUE(CreateFinalOutput({0}));
    EXPECT_EQ(Messages(), std::vector<wxString>{"These final output files were not delivered:\nM:\\ads\\C3\\C3_Final.pdf "
                                                "is a link, which is not followed."});
    // One delivered file of two is not enough for the new status.
    EXPECT_EQ(Rows().GetStatusId(0), 6);
    mine.ExpectUntouched(m_share.Path());
}

// ---- Restart Ad -------------------------------------------------------------------------------

TEST_F(AdFileCommandsTest, CommittedRestartRemovesFilesOutputsProofsAndVersions)
{
    int statusSteps = 0;
    // Stands in for the step that records the restart. It is counted because the restart must run
    // it once, and its true lets the removal become final.
    SetRestartStatusStep([&](int32_t row) {
        EXPECT_EQ(row, 0);
        ++statusSteps;
        return true;
    });
    // With this naming an output may carry the stripped ad number or the order number, which is
    // why "12-01" and "O-1.Eps" are taken along with "0012-01.PDF".
    SetGroup(CProdGroupPrefs::PrefsFinalNamingConvn, "BaseNumber");
    Touch("M:\\ads\\0012-01\\0012-01.indd");
    Touch("M:\\ads\\0012-01\\links\\0012-01.pdf");
    // A version folder, named after the ad with "_1" added, goes with all it holds, while
    // notes.txt in the ad folder stays.
    Touch("M:\\ads\\0012-01\\0012-01_1\\0012-01.indd");
    Touch("M:\\ads\\0012-01\\notes.txt");
    Touch("M:\\spec\\0012-01.PDF");  // the share tells the case of an extension
    Touch("M:\\spec\\12-01");  // the stripped number, without extension
    Touch("M:\\bw\\O-1.Eps");
    Touch("M:\\proofcol\\sub\\0012-01_x.pdf");
    Load({Numbered("0012-01", 1000)});
    EXPECT_EQ(RestartAd(0), RestartOutcome::Committed);
    EXPECT_EQ(statusSteps, 1);
    EXPECT_EQ(Files("M:\\ads\\0012-01"), "notes.txt");
    // The three folders must be empty, which leaves the two separators.
    EXPECT_EQ(Files("M:\\spec") + "|" + Files("M:\\bw") + "|" + Files("M:\\proofcol"), "||");
    EXPECT_TRUE(Messages().empty());
    ASSERT_FALSE(m_progress.steps.empty());
    EXPECT_EQ(m_progress.steps.front(), "Restarting Ad|0|Restarting Ad....");
    EXPECT_EQ(m_progress.steps.back(), "Restarting Ad|100|Restart Ad Completed");
}

TEST_F(AdFileCommandsTest, RestartTakesOnlyItsOwnAdsFilesAndStaysInsideItsFolders)
{
    Touch("M:\\outside\\A1000.pdf");  // under the share but reached only through links
    const wxString outsideFolder = LocalPathOf("M:\\outside");
    // One ad document to take, and beside it a file that holds the ad number but does not begin
    // with it, which must stay.
    Touch("M:\\ads\\A1000\\A1000.indd");
    Touch("M:\\ads\\A1000\\XA1000.txt");
    // The number must be followed by the end of the name, a dot or an underscore: "A1000_Harbour
    // Bakery.pdf", "A1000.jpg" and "A1000" are taken, while "A10001.pdf" and "A100099_..." belong
    // to other ads.
    for (const char* name : {"M:\\eproof\\A10001.pdf", "M:\\proofbw\\A10002.jpg",
                             "M:\\proofcol\\A100099_Harbour Bakery.pdf", "M:\\proofcol\\A1000_Harbour Bakery.pdf",
                             "M:\\eproof\\A1000.jpg", "M:\\proofbw\\A1000"})
        Touch(name);
    // Links whose names are none of the ad's are no files of the folders.
    ASSERT_EQ(symlink(outsideFolder.fn_str(), LocalPathOf("M:\\eproof\\linked").fn_str()), 0);
    ASSERT_EQ(symlink(outsideFolder.fn_str(), LocalPathOf("M:\\ads\\A1000\\links").fn_str()), 0);
    Load({Numbered("A1000", 1000)});
    EXPECT_EQ(RestartAd(0), RestartOutcome::Committed);
    // The file shown under links/ is the one in the outside folder, listed through the link; it
    // was neither removed nor was the link.
    EXPECT_EQ(Files("M:\\ads\\A1000"), "XA1000.txt links/A1000.pdf");
    EXPECT_EQ(Files("M:\\eproof"), "A10001.pdf linked/A1000.pdf");
    EXPECT_EQ(Files("M:\\proofbw"), "A10002.jpg");
    EXPECT_EQ(Files("M:\\proofcol"), "A100099_Harbour Bakery.pdf");
    EXPECT_TRUE(Has("M:\\outside\\A1000.pdf"));
}

TEST_F(AdFileCommandsTest, RevertedRestartPutsEverythingBack)
{
    const wxString open = "Ad Is Currently Open in other Application, So Restart Ad Is not possible";
    const struct
    {
        // Decides where the restart breaks off. The last case holds nothing and has no file of the
        // ad, which also ends as Reverted and with the same message.
        const char* held;  // a file whose removal fails
        std::vector<const char*> files;
    } cases[] = {
        // A failed removal in the Specified folder, then a successful one in the colour folder.
        {"M:\\spec\\A1.pdf",
         {"M:\\ads\\A1\\A1.indd", "M:\\ads\\A1\\a\\A1.pdf", "M:\\ads\\A1\\b\\A1.pdf", "M:\\ads\\A1\\A1",
          "M:\\spec\\A1.pdf", "M:\\col\\A1.eps", "M:\\eproof\\A1.jpg"}},
        // A failed removal in the ad folder ends at once.
        {"M:\\ads\\A1\\sub\\A1.indd", {"M:\\ads\\A1\\A1.eps", "M:\\ads\\A1\\sub\\A1.indd", "M:\\spec\\A1.pdf"}},
        // Nothing of the ad anywhere.
        {"", {"M:\\ads\\A1\\other.txt"}},
    };
    for (const auto& c : cases)
    {
        TempDir share;
        CPathMap::SetTable({{"M:\\", share.Path() + "/"}});
        Mkdir("M:\\ads");
        // Set before the command and replaced for each case, so a file held in one case is free
        // again in the next.
        m_ops->held = {c.held};
        int n = 0;
        for (const char* file : c.files)
            Touch(file, wxString::Format("content %d", n++).c_str());
        Load({Numbered("A1", 1000)});
        m_prompt->Clear();
        EXPECT_EQ(RestartAd(0), RestartOutcome::Reverted) << c.held;
        n = 0;
        for (const char* file : c.files)
            EXPECT_EQ(Read(file), wxString::Format("content %d", n++)) << c.held << " " << file;
        EXPECT_EQ(Messages(), std::vector<wxString>{open}) << c.held;
        // No set-aside copy is left behind.
        EXPECT_EQ(Files("M:\\").Find("Temp"), wxNOT_FOUND) << Files("M:\\");
    }
}

TEST_F(AdFileCommandsTest, ARevertedRestartPutsBackTheVeryFilesAndACommittedOneTakesHardLinks)
{
    Touch("M:\\ads\\A1\\A1.indd", "doc");
    Touch("M:\\ads\\A1\\sub\\A1.pdf", "pdf");
    Touch("M:\\col\\A1.pdf", "out");
    const wxString doc = LocalPathOf("M:\\ads\\A1\\A1.indd");
    // Unusual bits, so that a file made anew with the default ones would be noticed.
    ASSERT_EQ(::chmod(doc.fn_str(), 0660), 0);
    struct stat before;
    ASSERT_EQ(::stat(doc.fn_str(), &before), 0);
    // The output held open: the restart is reverted.
    m_ops->held = {"M:\\col\\A1.pdf"};
    Load({Numbered("A1", 1000)});
    EXPECT_EQ(RestartAd(0), RestartOutcome::Reverted);
    struct stat after;
    ASSERT_EQ(::stat(doc.fn_str(), &after), 0);
    // The same inode number means that the file itself was moved back. A copy would have the same
    // content but another inode, and would lose its other hard links.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0660u);
    EXPECT_EQ(Read("M:\\ads\\A1\\sub\\A1.pdf"), "pdf");

    // A second name of a file kept elsewhere is the ad's file all the same.
    m_ops->held.clear();
    Touch("M:\\kept\\A1.indd", "shared");
    ASSERT_EQ(::unlink(doc.fn_str()), 0);
    ASSERT_EQ(::link(LocalPathOf("M:\\kept\\A1.indd").fn_str(), doc.fn_str()), 0);
    m_prompt->Clear();
    EXPECT_EQ(RestartAd(0), RestartOutcome::Committed);
    EXPECT_EQ(Files("M:\\ads\\A1"), "");
    // Removing one name of a file leaves its other names and its content alone.
    EXPECT_EQ(Read("M:\\kept\\A1.indd"), "shared");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(AdFileCommandsTest, RestartTakesNothingWhileAnyOfTheAdCannotBeReached)
{
    int statusSteps = 0;
    SetRestartStatusStep([&](int32_t) {
        ++statusSteps;
        return true;
    });
    const wxString notPossible = "Restart Ad Is not possible, these files of the ad cannot be taken:\n";
    const struct
    {
        const char* what;
        // Puts the one obstacle of the case on the share, by linking to the user's own files.
        std::function<void(const UsersOwnFiles&)> plant;
        const char* told;
    } cases[] = {
        {"the ad folder a link",
         [](const UsersOwnFiles& mine) {
             ASSERT_EQ(::symlink(mine.Path().fn_str(), LocalPathOf("M:\\ads\\A1").fn_str()), 0);
         },
         "M:\\ads\\A1 is a link, which is not followed."},
        {"an ad file a link",
         [this](const UsersOwnFiles& mine) {
             Touch("M:\\ads\\A1\\A1.indd");
             ASSERT_EQ(::symlink(mine.File("A1.indd").fn_str(), LocalPathOf("M:\\ads\\A1\\A1.pdf").fn_str()),
                       0);
         },
         "M:\\ads\\A1\\A1.pdf is a link, which is not followed."},
        {"an output a link",
         [this](const UsersOwnFiles& mine) {
             Touch("M:\\ads\\A1\\A1.indd");
             ASSERT_EQ(::symlink(mine.File("A1.indd").fn_str(), LocalPathOf("M:\\bw\\A1.eps").fn_str()), 0);
         },
         "M:\\bw\\A1.eps is a link, which is not followed."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempDir share;
        CPathMap::SetTable({{"M:\\", share.Path() + "/"}});
        // The ad folder itself is not made here, because the first case needs that name free for
        // its link.
        for (const char* folder : {"ads", "spec", "bw", "col", "proofbw", "proofcol", "eproof"})
            Mkdir(wxString("M:\\") + folder);
        const UsersOwnFiles mine({"A1.indd"});
        // An output that could be taken without trouble. It has to stay with its content, since
        // one file out of reach stops the restart before any is removed.
        Touch("M:\\spec\\A1.pdf", "output");
        c.plant(mine);
        // Taken after the link was planted, so the comparison after the command shows any change
        // the command made.
        const wxString before = Files("M:\\");
        Load({Numbered("A1", 1000)});
        m_prompt->Clear();
        EXPECT_EQ(RestartAd(0), RestartOutcome::Refused);
        EXPECT_EQ(Messages(), std::vector<wxString>{notPossible + c.told});
        // The counter runs over all cases and must still be 0: a refused restart is not recorded.
        EXPECT_EQ(statusSteps, 0);
        EXPECT_EQ(Files("M:\\"), before);
        EXPECT_EQ(Read("M:\\spec\\A1.pdf"), "output");
        EXPECT_EQ(m_progress.steps.back(), "Restarting Ad|100|Restarting ad failed");
        mine.ExpectUntouched(share.Path());
    }
}

TEST_F(AdFileCommandsTest, AFileChangedBetweenFindingAndTakingIsNamedAndEverythingGoesBack)
{
    // A writer on the share acts after Restart found the ad's files and
    // before it takes the one named: a link put in its place, or the file gone.
    struct Swapped : CAdFileOps
    {
        // The path to act on and the file to link to; an empty linkTo leaves the place empty,
        // which makes the case of a file that is gone.
        wxString at, linkTo;
        bool Move(const wxString& from, const wxString& to) override
        {
            // The swap happens at the last moment before the real Move, after the files were
            // listed, so the earlier look at them cannot notice it.
            if (from == at)
            {
                ::unlink(LocalPathOf(at).fn_str());
                if (!linkTo.empty())
                {
                    EXPECT_EQ(::symlink(linkTo.fn_str(), LocalPathOf(at).fn_str()), 0);
                }
            }
            return CAdFileOps::Move(from, to);
        }
    };
    const wxString notPossible = "Restart Ad Is not possible, these files of the ad cannot be taken:\n";
    const char* const files[] = {"M:\\ads\\A1\\A1.indd", "M:\\ads\\A1\\A1.pdf", "M:\\spec\\A1.pdf",
                                 "M:\\col\\A1.eps"};
    const struct
    {
        const char* at;
        bool link;
        const char* told;
    } cases[] = {
        {"M:\\ads\\A1\\A1.pdf", true, "M:\\ads\\A1\\A1.pdf is a link, which is not followed."},
        {"M:\\spec\\A1.pdf", true, "M:\\spec\\A1.pdf is a link, which is not followed."},
        {"M:\\col\\A1.eps", false, "M:\\col\\A1.eps is not there."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.at);
        TempDir share;
        CPathMap::SetTable({{"M:\\", share.Path() + "/"}});
        for (const char* folder : {"ads", "spec", "bw", "col", "proofbw", "proofcol", "eproof"})
            Mkdir(wxString("M:\\") + folder);
        const UsersOwnFiles mine({"A1.indd"});
        // Each file holds its own path as content, so a file put back in the wrong place would be
        // found out.
        for (const char* file : files)
            Touch(file, file);
        const auto swapped = std::make_shared<Swapped>();
        swapped->at = c.at;
        swapped->linkTo = c.link ? mine.File("A1.indd") : wxString();
        const auto previous = CAdFileOps::Replace(swapped);
        Load({Numbered("A1", 1000)});
        m_prompt->Clear();
        EXPECT_EQ(RestartAd(0), RestartOutcome::Reverted);
        // Put back before the checks, so that a failing one cannot leave the swapping operations
        // installed.
        CAdFileOps::Replace(previous);
        EXPECT_EQ(Messages(), std::vector<wxString>{notPossible + c.told});
        for (const char* file : files)
            if (wxString(file) != c.at)
            {
                // The file that was swapped is left out: its content was gone before the command
                // took it.
                EXPECT_EQ(Read(file), file);
            }
        EXPECT_EQ(Files("M:\\").Find("Temp"), wxNOT_FOUND) << Files("M:\\");
        mine.ExpectUntouched(share.Path());
    }
}

TEST_F(AdFileCommandsTest, RestartOfAPreprintRemovesEveryPageName)
{
    CPrintAdSearch row = Preprint("P7");
    // 2 pages on 2 sides make P1 to P4, under the ad number as well as the order number. P7_P5.pdf
    // is outside that range and must stay.
    row.m_nPageCount = 2;
    row.m_nSides = 2;
    row.m_strOrderNumber = "O-7";
    Load({row});
    for (const char* name : {"P7_P1.pdf", "P7_P4.eps", "O-7_P3.pdf", "P7_P5.pdf"})
    {
        Touch(wxString("M:\\spec\\") + name);
        Touch(wxString("M:\\col\\") + name);
    }
    Touch("M:\\bw\\P7_P1.pdf");  // no page names in the black-and-white folder
    EXPECT_EQ(RestartAd(0), RestartOutcome::Committed);
    EXPECT_EQ(Files("M:\\spec"), "P7_P5.pdf");
    EXPECT_EQ(Files("M:\\col"), "P7_P5.pdf");
    EXPECT_EQ(Files("M:\\bw"), "P7_P1.pdf");
}

TEST_F(AdFileCommandsTest, RestartOfAnOpenAdTouchesNothing)
{
    Touch("M:\\ads\\A1\\A1.indd");
    Load({Numbered("A1", 1000)});
    // The ad is in the list of open documents and the program that holds it is running, so the ad
    // counts as open.
    InDesignOpenDocs.Add({"A1", ""});
    auto processes = std::make_shared<FakeProcesses>();
    processes->AddProcess(11, "InDesign.exe");
    std::shared_ptr<IProcesses> previous = IProcesses::Replace(processes);
    EXPECT_EQ(RestartAd(0), RestartOutcome::Refused);
    IProcesses::Replace(previous);
    // Nothing may be set aside or removed when the ad is open.
    EXPECT_EQ(Files("M:\\ads\\A1"), "A1.indd");
    EXPECT_EQ(Messages(),
              std::vector<wxString>{"Ad Is Currently Open in other Application, So Restart Ad Is not possible"});
    EXPECT_EQ(m_progress.steps.back(), "Restarting Ad|100|Restarting ad failed");
}

// The user's Cancel while the ad's lock is taken ends the command: nothing
// is delivered or taken, no lock stays, and no box says the database failed.
TEST_F(AdFileCommandsTest, ACancelWhileTheAdsLockIsTakenEndsTheCommandQuietly)
{
    Grant({"13"});
    const char* const clock = IsOracleDialect ? "Select SYSDATE" : "select GETDATE()";
    // The three statements mark three moments of taking the lock, and each is tried with both
    // commands.
    for (const char* during : {clock, "Insert Into KV_LockObject", "SELECT userId AS COL1"})
        for (const bool restart : {false, true})
        {
            SCOPED_TRACE(std::string(during) + (restart ? ", Restart Ad" : ", Create Final Output"));
            m_prompt->Clear();
            Touch("M:\\ads\\A1\\A1.indd");
            Touch("M:\\ads\\A1\\A1_Final.pdf");
            Load({Numbered("A1", 1000)});
            // A new one for each run, since a Cancel pressed in one run must not carry over into
            // the next.
            CancelPressedWait wait;
            m_service->whileWaited = [&](const std::string& sql) {
                // Matches by the beginning of the statement, because the rest holds values that
                // the test does not fix.
                if (sql.rfind(during, 0) == 0)
                    wait.Press();
            };
            {
                // One piece of work, as a menu command is.
                const CWebserviceErrorScope piece;
                const ScopedCallWait installed(&wait);
                if (restart)
                    EXPECT_EQ(RestartAd(0), RestartOutcome::Refused);
                else
                    EXPECT_FALSE(CreateFinalOutput({0}));
            }
            // The callback refers to the wait of this run, which ends with the loop body.
            m_service->whileWaited = nullptr;
            EXPECT_EQ(Files("M:\\ads\\A1"), "A1.indd A1_Final.pdf");
            EXPECT_EQ(Files("M:\\spec"), "");
            // A lock left behind would keep the ad closed to others after a command that did
            // nothing.
            EXPECT_TRUE(m_service->AdLocks().empty());
            for (const wxString& told : Messages())
                EXPECT_FALSE(told.Contains("database error")) << told;
        }
}

TEST_F(AdFileCommandsTest, FailedStatusStepPutsTheFilesBack)
{
    // Without its status the restart is undone, so that it can be done again.
    SetRestartStatusStep([](int32_t) { return false; });
    Touch("M:\\ads\\A1\\A1.indd");
    // The version folder is set aside with the rest, so it has to come back with its file.
    Touch("M:\\ads\\A1\\A1_1\\old.indd");
    Load({Numbered("A1", 1000)});
    // The files were already taken when the step failed, which is why this outcome differs from
    // Reverted although the files come back in both.
    EXPECT_EQ(RestartAd(0), RestartOutcome::StatusFailed);
    EXPECT_EQ(Files("M:\\ads\\A1"), "A1.indd A1_1/old.indd");
    EXPECT_EQ(Messages(), std::vector<wxString>{"Operation could not be completed due to database error"});
}

// The restart's record, refused or not known to have landed: the files go
// back and the user reads one box. A refusal is the road's word; a record
// that may still land says the files were put back, since should it land
// the ad is restarted with its old files.
TEST_F(AdFileCommandsTest, ARestartRecordNotMadeOrNotKnownPutsTheFilesBackAndSaysSoOnce)
{
    // These settings let the restart write status 5, so that the record is really sent and can
    // fail.
    SetGroup(CProdGroupPrefs::PrefsIsAutoChangeStatusCheck, "1");
    SetGroup(CProdGroupPrefs::PrefsIsRestartAdCheck, "0");
    SetGroup(CProdGroupPrefs::PrefsRestartAdStatus, "5");
    // The real step is used here in place of a stub, since the test is about how its two kinds of
    // failure reach the user.
    SetRestartStatusStep([](int32_t row) {
        CAdRowChanges changes;
        return ChangeStatusOnRestart(Rows().AdReferenceOf(row), nullptr, changes);
    });
    const struct
    {
        const char* what;
        // Refused means that an answer came and reported an error. With 28 no answer came, so the
        // message must not claim that the restart was not recorded.
        int status;
        int isError;
        const char* told;
    } cases[] = {
        {"refused", 0, 1, "Operation could not be completed due to database error"},
        {"answer lost, not in the history", 28, 0,
         "The service did not answer: whether the restart was recorded is not known. Look in the ad's history (the "
         "ad's files were put back) before doing it again."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_prompt->Clear();
        Touch("M:\\ads\\A1\\A1.indd");
        Load({Numbered("A1", 1000)});
        m_service->restartStatus = c.status;
        m_service->restartRet = c.isError ? -1 : 0;
        m_service->restartReport.isError = c.isError;
        // The service's own words are not what the user reads: the expected box has the general
        // text.
        m_service->restartReport.errorDescription = c.isError ? "The ad is in use" : "";
        {
            // Both calls inside count as one piece of work, which is what keeps a failure from
            // being told twice.
            const CWebserviceErrorScope piece;
            EXPECT_EQ(RestartAd(0), RestartOutcome::StatusFailed);
        }
        EXPECT_EQ(Files("M:\\ads\\A1"), "A1.indd");
        EXPECT_EQ(Messages(), std::vector<wxString>{c.told});
    }
}

TEST_F(AdFileCommandsTest, RestartCommandAsksFirstAndDropsTheGutterSize)
{
    Touch("M:\\ads\\A1\\A1.indd");
    Load({Numbered("A1", 1000), Numbered("A2", 1001)});
    // True only if the restart went through and handed back row 0, so a wrong row fails like a
    // refusal.
    const auto restart = [](const std::vector<int>& selected) {
        int32_t row = -1;
        return RunRestartAd(ControllerSelection(selected), row) && row == 0;
    };
    Grant({"4"});
    // Several ads, or one without content: nothing is asked.
    EXPECT_FALSE(restart({0, 1}));
    // A2 has no files on the share, so it stands for the ad without content.
    EXPECT_FALSE(restart({1}));
    EXPECT_TRUE(m_prompt->Shown().empty());
    Grant({});
    EXPECT_FALSE(restart({0}));
    Grant({"4"});
    m_prompt->Answer(wxNO);
    EXPECT_FALSE(restart({0}));
    EXPECT_TRUE(Has("M:\\ads\\A1\\A1.indd"));
    // A count of 1 says that the ad has a gutter row. It is set just before the confirmed restart,
    // the one that should delete the row.
    m_service->Answer("Select Count(*) as COL FROM KV_ADINFOASGUTTERSIZE WHERE AOADINFOID = 1000",
                      ResultXml({{{"COL", "1"}}}));
    m_prompt->Answer(wxYES);
    EXPECT_TRUE(restart({0}));
    EXPECT_FALSE(Has("M:\\ads\\A1\\A1.indd"));
    const std::vector<std::string> sent = m_service->Sent();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "DELETE FROM KV_ADINFOASGUTTERSIZE WHERE AOADINFOID = 1000"),
              sent.end());
    // The first two attempts left no box. The third gave the one about the right, and the question
    // was asked twice, for the No and for the Yes.
    EXPECT_EQ(Messages(), (std::vector<wxString>{"User doesn't have sufficient Privileges to Restart Ad",
                                                 "Are you sure you want to delete all previous Ad Contents",
                                                 "Are you sure you want to delete all previous Ad Contents"}));
}

TEST_F(AdFileCommandsTest, FinalOutputAndRestartStayOnTheirAdWhenASearchRefillsTheRowsUnderAQuestion)
{
    Grant({"4", "13"});
    for (const char* file : {"M:\\ads\\A1\\A1.indd", "M:\\ads\\A1\\A1_Final.pdf", "M:\\ads\\B2\\B2.indd",
                             "M:\\ads\\B2\\B2_Final.pdf"})
        Touch(file);
    // The order is open in the booking application: each command asks first,
    // and a search that ends while it asks delivers the two ads the other way round.
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppIsSuppressAdLock, "1");
    m_service->Answer("Select userid from lockobject where ObjectId = (Select ID from AOADORDER where AdOrderNumber = "
                      "'O-1')",
                      ResultXml({{{"USERID", "12"}}}));
    const CPrintAdSearch a1 = Numbered("A1", 1000), b2 = Numbered("B2", 1001);
    // Runs while a box is open and turns the rows round, so A1 moves from row 0 to row 1 and B2
    // takes its place. A command that kept the row number would go on with B2.
    m_prompt->WhileOpen([&] { Load({b2, a1}); });
    // One answer for the lock question of Create Final Output and two for Restart Ad, which asks
    // about the lock and about the deletion.
    for (int i = 0; i < 3; ++i)
        m_prompt->Answer(wxYES);

    Load({a1, b2});
    EXPECT_TRUE(CreateFinalOutput({0}));
    EXPECT_EQ(Files("M:\\spec"), "A1.pdf");
    // The status belongs to A1, which is now in row 1; B2 in row 0 keeps its own.
    EXPECT_EQ(Rows().GetStatusId(1), 5);
    EXPECT_EQ(Rows().GetStatusId(0), b2.m_nStatusId);

    // The first command left the rows turned round, so they are set back before row 0 can mean A1
    // again.
    Load({a1, b2});
    std::vector<int32_t> stepped;
    SetRestartStatusStep([&](int32_t row) {
        stepped.push_back(row);
        return true;
    });
    int32_t row = -1;
    RunRestartAd(ControllerSelection({0}), row);
    // The row handed back is where the ad is now, not where it was selected.
    EXPECT_EQ(row, 1);
    EXPECT_EQ(stepped, std::vector<int32_t>{1});
    EXPECT_FALSE(Has("M:\\ads\\A1\\A1.indd"));
    EXPECT_TRUE(Has("M:\\ads\\B2\\B2.indd"));
    EXPECT_EQ(m_prompt->Shown().size(), 3u);
}

TEST_F(AdFileCommandsTest, FinalOutputAndRestartStayOnTheirAdsWhenASearchRefillsTheRowsWhileTheServiceIsWaitedFor)
{
    Grant({"13"});
    for (const char* ad : {"A1", "B2", "C3"})
        Touch(wxString::Format("M:\\ads\\%s\\%s_Final.pdf", ad, ad));
    const CPrintAdSearch a1 = Numbered("A1", 1000), b2 = Numbered("B2", 1001), c3 = Numbered("C3", 1002);
    // While a lock or status of A1 is waited for, a search puts the unselected C3 where B2 was.
    const char* const during[] = {"Insert Into KV_LockObject", "SELECT COUNT(DISTINCT AdInfoID)"};
    for (const char* statement : during)
    {
        SCOPED_TRACE(statement);
        // The second round must deliver the files itself, so what the first one left in the folder
        // is removed and the sources, renamed since, are made again.
        for (const char* delivered : {"M:\\spec\\A1.pdf", "M:\\spec\\B2.pdf"})
            if (Has(delivered))
                wxRemoveFile(LocalPathOf(delivered));
        for (const char* ad : {"A1", "B2"})
            Touch(wxString::Format("M:\\ads\\%s\\%s_Final.pdf", ad, ad));
        Load({a1, b2, c3});
        bool refilled = false;
        m_service->whileWaited = [&](const std::string& sql) {
            // The rows change just once; the statement can come again for the second ad, and by
            // then the new order must stand.
            if (!refilled && sql.rfind(statement, 0) == 0)
            {
                refilled = true;
                // B2 moves from row 1 to row 0 and C3 takes row 1, so a command that still used
                // the selected rows 0 and 1 would deliver C3 and miss A1.
                Load({b2, c3, a1});
            }
        };
        // A lost status answer, settled by its entry in the history, for the second statement.
        if (std::string(statement) != "Insert Into KV_LockObject")
        {
            // Just the first status change loses its answer. The history then shows one entry,
            // which settles that the change landed, and the command goes on.
            m_service->AnswerProcedureOnce("PDU_KV_CHANGESTATUS", 28, {});
            m_service->AnswerStartingWith(statement, ResultXml({{{"COL1", "1"}, {"COL2", "77"}}}));
        }
        EXPECT_TRUE(CreateFinalOutput({0, 1}));
        m_service->whileWaited = nullptr;
        // Without this the test would pass even if the statement were never sent and the rows
        // never moved.
        ASSERT_TRUE(refilled);
        EXPECT_EQ(Files("M:\\spec"), "A1.pdf B2.pdf");
        EXPECT_TRUE(Has("M:\\ads\\C3\\C3_Final.pdf"));
        CPrintAdController& rows = Rows();
        // The rows are looked up by ad number because their places are no longer the ones loaded
        // at the start.
        EXPECT_EQ(rows.GetStatusId(rows.FindRowByAdNumberAndKind("A1", false)), 5);
        EXPECT_EQ(rows.GetStatusId(rows.FindRowByAdNumberAndKind("B2", false)), 5);
        EXPECT_EQ(rows.GetStatusId(rows.FindRowByAdNumberAndKind("C3", false)), c3.m_nStatusId);
    }

    // Restart Ad of A1, the rows refilled while its lock is waited for.
    Grant({"4", "13"});
    Touch("M:\\ads\\A1\\A1.indd");
    Touch("M:\\ads\\C3\\C3.indd");
    m_service->Answer("Select Count(*) as COL FROM KV_ADINFOASGUTTERSIZE WHERE AOADINFOID = 1000",
                      ResultXml({{{"COL", "1"}}}));
    Load({a1, b2, c3});
    bool refilled = false;
    m_service->whileWaited = [&](const std::string& sql) {
        if (!refilled && sql.rfind("Insert Into KV_LockObject", 0) == 0)
        {
            refilled = true;
            // C3 now stands in row 0, where A1 was selected, so its files and its gutter row are
            // what a stale row number would hit.
            Load({c3, a1, b2});
        }
    };
    std::vector<wxString> stepped;
    SetRestartStatusStep([&](int32_t row) {
        // The step notes the ad number found at the row it was given, which proves that the row
        // was brought up to date before the step ran.
        stepped.push_back(Rows().GetAdNumber(row));
        return true;
    });
    m_prompt->Answer(wxYES);
    int32_t row = -1;
    RunRestartAd(ControllerSelection({0}), row);
    m_service->whileWaited = nullptr;
    SetRestartStatusStep(nullptr);
    ASSERT_TRUE(refilled);
    EXPECT_EQ(stepped, std::vector<wxString>{"A1"});
    EXPECT_FALSE(Has("M:\\ads\\A1\\A1.indd"));
    EXPECT_TRUE(Has("M:\\ads\\C3\\C3.indd"));
    const std::vector<std::string> sent = m_service->Sent();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "DELETE FROM KV_ADINFOASGUTTERSIZE WHERE AOADINFOID = 1000"),
              sent.end());
    // 1002 is the id of C3: no gutter statement may name it.
    for (const std::string& sql : sent)
        EXPECT_EQ(sql.find("AOADINFOID = 1002"), std::string::npos) << sql;

    // A search that takes A1 off the list while its restart status is
    // written: A1's gutter size goes all the same, and nothing is previewed.
    Touch("M:\\ads\\A1\\A1.indd");
    Load({a1, b2, c3});
    m_service->ClearSent();
    SetRestartStatusStep([&](int32_t) {
        // A1 is gone from the list when the step returns, so there is no row left to report and
        // the command gives false, although the files were removed.
        Load({b2, c3});
        return true;
    });
    m_prompt->Answer(wxYES);
    EXPECT_FALSE(RunRestartAd(ControllerSelection({0}), row));
    SetRestartStatusStep(nullptr);
    EXPECT_FALSE(Has("M:\\ads\\A1\\A1.indd"));
    const std::vector<std::string> gone = m_service->Sent();
    EXPECT_NE(std::find(gone.begin(), gone.end(), "DELETE FROM KV_ADINFOASGUTTERSIZE WHERE AOADINFOID = 1000"),
              gone.end());
}

TEST_F(AdFileCommandsTest, OutsourcingStaysOnItsAdWhenASearchRefillsTheRowsUnderTheQuestion)
{
    // What the outsourcing dialog was opened for: ad number and row.
    struct Recorder : IOutsourcingDlg
    {
        // A pointer to the test's list, because the dialog object is made anew for each run and
        // does not last until the checks.
        std::vector<wxString>* runs;
        explicit Recorder(std::vector<wxString>* r) : runs(r) {}
        void Run(const wxString&, const wxString&, const wxString& adNumber, const wxString&, const wxString&,
                 int32_t row, int32_t) override
        {
            // Ad number and row together show whether the two still fit after the rows were
            // changed.
            runs->push_back(adNumber + wxString::Format(" %d", row));
        }
    };
    for (const char* file : {"M:\\ads\\A1\\A1.indd", "M:\\ads\\B2\\B2.indd"})
        Touch(file);
    std::vector<wxString> runs;
    IOutsourcingDlg::Factory before = IOutsourcingDlg::Replace([&runs] { return std::make_unique<Recorder>(&runs); });
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppIsSuppressAdLock, "1");
    // The order is held by another user, so each call asks first, and the rows can change while
    // that question is open.
    m_service->Answer("Select userid from lockobject where ObjectId = (Select ID from AOADORDER where AdOrderNumber = "
                      "'O-1')",
                      ResultXml({{{"USERID", "12"}}}));
    const CPrintAdSearch a1 = Numbered("A1", 1000), b2 = Numbered("B2", 1001);

    // The rows come back the other way round: the dialog is for A1, now row 1.
    Load({a1, b2});
    m_prompt->WhileOpen([&] { Load({b2, a1}); });
    m_prompt->Answer(wxYES);
    OutsourceAd(0);
    // The ad left the list meanwhile: nothing opens.
    Load({a1, b2});
    // The new rows do not contain A1 at all, so there is no row the dialog could be opened for.
    m_prompt->WhileOpen([&] { Load({b2}); });
    m_prompt->Answer(wxYES);
    OutsourceAd(0);

    // An ad whose production size the search could not read is not
    // outsourced with a size of 0.
    CPrintAdSearch unread = a1;
    // The row itself is present and the lock question is answered with Yes, so the unread width is
    // the one thing that stops the command.
    unread.m_bProducedWidthUnread = true;
    Load({unread});
    // Rows must stay as they are in this part, so the refill set above is taken out.
    m_prompt->WhileOpen(nullptr);
    m_prompt->Answer(wxYES);
    OutsourceAd(0);

    IOutsourcingDlg::Replace(before);
    EXPECT_EQ(runs, std::vector<wxString>{"A1 1"});
    // Three questions, one for each call, and the message about the size.
    ASSERT_EQ(m_prompt->Shown().size(), 4u);
    EXPECT_EQ(m_prompt->Shown().back().message,
              "The production size of ad A1 could not be read from the search's answer, so Outsource is not done. "
              "Search again, or ask your administrator to check the ad's size.");
}

// ---- Export PDF and Locate Ad ---------------------------------------------------------------------

TEST_F(AdFileCommandsTest, ExportCopiesTheAdsPdfsOnly)
{
    // Removed together with the copies when the test ends; it lies outside the share, as a folder
    // chosen by the user would.
    TempDir destination;
    Touch("M:\\ads\\A1\\A1.pdf");
    Touch("M:\\ads\\A1\\A1.v2.pdf");        // the extension begins at the first dot
    Touch("M:\\ads\\A1\\sub\\A1_low.PDF");  // capitals, in a sub-folder
    Touch("M:\\ads\\A1\\a1_other.pdf");     // the number in another case
    Touch("M:\\ads\\A1\\notes.pdf");
    Touch("M:\\ads\\archive\\A1\\A1_old.pdf");  // not searched: the ad folder had one
    Load({Numbered("A1", 1000)});
    EXPECT_TRUE(ExportPdfSelected(0, destination.Path()));
    wxArrayString copied;
    wxDir::GetAllFiles(destination.Path(), &copied);
    std::vector<wxString> names;
    for (const wxString& path : copied)
        names.push_back(wxFileName(path).GetFullName());
    // The order in which the files were found is not fixed, so the names are sorted. Capitals in
    // an extension are kept in the copy.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<wxString>{"A1.pdf", "A1_low.PDF"}));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(m_progress.steps.back(), "Exporting PDF|100|Exporting PDF sucessfull");
}

TEST_F(AdFileCommandsTest, ExportFallsBackToTheArchiveAndReportsFailures)
{
    TempDir destination;
    Load({Numbered("A1", 1000)});
    Touch("M:\\ads\\archive\\A1\\A1_old.pdf");
    EXPECT_TRUE(ExportPdfSelected(0, destination.Path()));
    EXPECT_TRUE(wxFileExists(destination.Path() + "/A1_old.pdf"));

    // A copy that fails is reported, and no success is shown.
    wxFileName::Mkdir(destination.Path() + "/A1.pdf", wxS_DIR_DEFAULT);
    Touch("M:\\ads\\A1\\A1.pdf");
    m_progress.steps.clear();
    EXPECT_TRUE(ExportPdfSelected(0, destination.Path()));  // the archive's copy went through
    EXPECT_EQ(Messages(), std::vector<wxString>{"These PDF files could not be copied:\nA1.pdf"});

    // One larger than a copy off the share may be is not written at all.
    {
        // One byte over the bound, with the beginning of a PDF. The file takes next to no disk
        // space, and it is gone again after this block.
        const SparseFile huge(std::string(LocalPathOf("M:\\ads\\A1\\A1_big.pdf").fn_str()),
                              kShareCopyBound + 1, "%PDF-");
        m_prompt->Clear();
        ExportPdfSelected(0, destination.Path());
        EXPECT_FALSE(wxFileExists(destination.Path() + "/A1_big.pdf"));
        // The two failures share one box: A1.pdf still meets the folder in its way, and the large
        // file is given with its path and the reason.
        EXPECT_EQ(Messages(), std::vector<wxString>{"These PDF files could not be copied:\nA1.pdf\nM:\\ads\\A1\\"
                                                    "A1_big.pdf is larger than 1024 MB."});
    }

    m_prompt->Clear();
    TempDir empty;
    // An empty share has neither the ad folder nor the archive, so the search ends without a file.
    CPathMap::SetTable({{"M:\\", empty.Path() + "/"}});
    EXPECT_FALSE(ExportPdfSelected(0, destination.Path()));
    EXPECT_EQ(Messages(), std::vector<wxString>{"PDF file not found"});
    EXPECT_NE(m_progress.steps.back(), "Exporting PDF|100|Exporting PDF sucessfull");
}

TEST_F(AdFileCommandsTest, LocateOpensTheDocumentFolderAsOneArgument)
{
    ScopedFakeShellOpen opener;
    // The blank and the quotation marks in the ad number would split or end an argument in a
    // command line, so this folder shows whether the path is passed on whole.
    Touch("M:\\ads\\A1 \"x\"\\A1 \"x\".indd");
    Touch("M:\\ads\\archive\\B2\\B2.qxp");
    Load({Numbered("A1 \"x\"", 1000), Numbered("B2", 1001), Numbered("C3", 1002)});
    Grant({});
    // The call without the right must open nothing, so the three folders expected below all come
    // from the loop.
    LocateAd(0);
    Grant({"9"});
    for (int32_t row : {0, 1, 2})
        LocateAd(row);
    SetGroup(CProdGroupPrefs::RootPath, "M:");  // too short: nothing
    LocateAd(0);
    const std::vector<RecordedOpen> opened = opener->Opened();
    // Six calls are made up to here counting the ones that end early, and just the three rows of
    // the loop open a folder; the list is checked for its length before it is indexed.
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].path, LocalPathOf("M:\\ads\\A1 \"x\""));
    EXPECT_EQ(opened[1].path, LocalPathOf("M:\\ads\\archive\\B2"));
    EXPECT_EQ(opened[2].path, CSystemPaths::HomeFolder());  // no document: the default place
    // The path is given by itself, with no further arguments beside it.
    EXPECT_TRUE(opened[0].args.empty());
    EXPECT_EQ(Messages(), std::vector<wxString>{"User don't have sufficient Privileges to Locate Ad"});

    // Without a file manager the user is told where the folder is on this
    // machine: its local path, not the stored Windows one.
    m_prompt->Clear();
    opener->SetCanOpen(false);
    SetGroup(CProdGroupPrefs::RootPath, "M:\\ads");
    LocateAd(1);
    const std::vector<wxString> told = Messages();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "No file manager could be started to show the ad's folder:\n" +
                           LocalPathOf("M:\\ads\\archive\\B2"));
}

// ---- No road through a link ------------------------------------------------------------------

TEST_F(AdFileCommandsTest, RestartFinalOutputAndTheAdFolderNeverGoThroughALink)
{
    Grant({"13"});
    // The results are not looked at, since the cases end in different ways; what they share is
    // that the user's own files must be as before.
    const auto restart = [] { RestartAd(0); };
    const auto deliver = [] { CreateFinalOutput({0}); };
    const auto adFolder = [] { GetAdFolder(0); };
    const struct
    {
        const char* what;
        std::vector<std::string> mine;  // the user's own files
        // Plants files and links on the share; `link(target, at)` puts a link at a Windows path.
        std::function<void(const UsersOwnFiles&, const std::function<void(const wxString&, const wxString&)>&)> plant;
        std::function<void()> run;
        // Makes the restart fail late in the first case, so that putting files back is tried on
        // the planted link too.
        const char* held = "";  // a file whose removal fails, so that the restart is reverted
    } cases[] = {
        {"restart: an output that is a link to the user's file", {"secret.txt"},
         [this](const UsersOwnFiles& mine, const auto& link) {
             Touch("M:\\ads\\A1\\A1.indd");
             Touch("M:\\col\\A1.pdf");
             link(mine.File("secret.txt"), "M:\\spec\\A1.pdf");
         },
         restart, "M:\\col\\A1.pdf"},
        {"restart: an output's set-aside name that is a link leading nowhere", {"secret.txt"},
         [this](const UsersOwnFiles& mine, const auto& link) {
             Touch("M:\\spec\\A1.pdf");
             // The target does not exist. Writing through such a link would create new.pdf among
             // the user's files, which the check at the end would notice.
             link(mine.File("new.pdf"), "M:\\spec\\A1Temp.pdf");
         },
         restart},
        {"restart: an ad file's set-aside name that is a link leading nowhere", {"secret.txt"},
         [this](const UsersOwnFiles& mine, const auto& link) {
             Touch("M:\\ads\\A1\\sub\\A1.indd");
             link(mine.File("new.indd"), "M:\\ads\\A1\\sub_A1Temp.indd");
         },
         restart},
        {"restart: an output folder that is a link", {"A1.pdf"},
         [this](const UsersOwnFiles& mine, const auto& link) {
             Touch("M:\\ads\\A1\\A1.indd");
             link(mine.Path(), "M:\\spec");
         },
         restart},
        {"restart: a proof folder that is a link", {"A1.pdf"},
         [this](const UsersOwnFiles& mine, const auto& link) {
             Touch("M:\\ads\\A1\\A1.indd");
             link(mine.Path(), "M:\\proofbw");
         },
         restart},
        {"restart: the ad folder that is a link", {"A1.indd", "sub/A1.pdf"},
         [](const UsersOwnFiles& mine, const auto& link) { link(mine.Path(), "M:\\ads\\A1"); }, restart},
        {"restart: a version folder that is a link", {"secret.txt", "sub/victim.txt"},
         [this](const UsersOwnFiles& mine, const auto& link) {
             Touch("M:\\ads\\A1\\A1.indd");
             link(mine.Path(), "M:\\ads\\A1\\A1_v1");
         },
         restart},
        {"restart: a link in a version folder", {"secret.txt", "sub/victim.txt"},
         [this](const UsersOwnFiles& mine, const auto& link) {
             Touch("M:\\ads\\A1\\A1.indd");
             Touch("M:\\ads\\A1\\A1_v2\\old.indd");
             link(mine.Path(), "M:\\ads\\A1\\A1_v2\\linked");
             link(mine.File("secret.txt"), "M:\\ads\\A1\\A1_v2\\secret.txt");
         },
         restart},
        {"restart: a version folder's name that climbs out", {"secret.txt", "sub/victim.txt"},
         [this](const UsersOwnFiles& mine, const auto&) {
             Touch("M:\\ads\\A1\\A1.indd");
             Mkdir("M:\\ads\\A1\\A1_x");
             // One folder of the ad folder, named "A1_x\..\..\..\..\<the user's folder>".
             ASSERT_TRUE(wxFileName::Mkdir(LocalPathOf("M:\\ads\\A1") + "/A1_x\\..\\..\\..\\..\\" + mine.Name()));
         },
         restart},
        {"restart: an ad file's name that climbs out", {"A1.pdf"},
         [this](const UsersOwnFiles& mine, const auto&) {
             Touch("M:\\ads\\A1\\A1.indd");
             Mkdir("M:\\ads\\A1\\A1_y");
             wxFFile(LocalPathOf("M:\\ads\\A1") + "/A1_y\\..\\..\\..\\..\\" + mine.Name() + "\\A1.pdf", "w")
                 .Write("planted");
         },
         restart},
        {"final output: a source that is a link to the user's file", {"secret.txt"},
         [](const UsersOwnFiles& mine, const auto& link) {
             link(mine.File("secret.txt"), "M:\\ads\\A1\\A1_Final.pdf");
         },
         deliver},
        {"final output: a target that is a link leading nowhere", {"secret.txt"},
         [this](const UsersOwnFiles& mine, const auto& link) {
             Touch("M:\\ads\\A1\\A1_Final.pdf");
             link(mine.File("new.pdf"), "M:\\spec\\A1.pdf");
         },
         deliver},
        {"final output: a target folder that is a link", {"secret.txt"},
         [this](const UsersOwnFiles& mine, const auto& link) {
             Touch("M:\\ads\\A1\\A1_Final.pdf");
             link(mine.Path(), "M:\\bw");
         },
         deliver},
        {"final output: the ad folder reached through a link", {"A1/A1_Final.pdf"},
         [](const UsersOwnFiles& mine, const auto& link) { link(mine.Path(), "M:\\ads"); }, deliver},
        {"ad folder: made through a link", {"secret.txt"},
         [](const UsersOwnFiles& mine, const auto& link) { link(mine.Path(), "M:\\ads"); }, adFolder},
        {"ad folder: a link leading nowhere in its place", {"secret.txt"},
         [](const UsersOwnFiles& mine, const auto& link) { link(mine.File("new"), "M:\\ads\\A1"); }, adFolder},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempDir share;
        const UsersOwnFiles mine(c.mine);
        CPathMap::SetTable({{"M:\\", share.Path() + "/"}});
        const auto link = [](const wxString& target, const wxString& at) {
            const wxString local = LocalPathOf(at);
            wxFileName::Mkdir(wxFileName(local).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            ASSERT_EQ(::symlink(target.fn_str(), local.fn_str()), 0) << at;
        };
        // Planting comes before the folders are made, because some cases put a link in the place
        // of one of them.
        c.plant(mine, link);
        for (const char* folder : {"ads", "spec", "bw", "col", "proofbw", "proofcol", "eproof", "eproofarch"})
            if (!wxFileName::Exists(LocalPathOf(wxString("M:\\") + folder), wxFILE_EXISTS_SYMLINK))
                Mkdir(wxString("M:\\") + folder);
        m_ops->held = {c.held};
        Load({Numbered("A1", 1000)});
        c.run();
        // Looks at the user's files after each case and not at the command's messages, so every
        // way through a link is caught alike.
        mine.ExpectUntouched(share.Path());
    }
    m_ops->held.clear();
}

// The ad's gutter row that could not be looked for is not known missing: no
// second row is added for the ad.
TEST_F(AdFileCommandsTest, AGutterRowNotLookedForGetsNoSecondRow)
{
    // The count itself fails, which is not the same as a count of 0.
    m_service->Fail("Select Count(*) as COL FROM KV_ADINFOASGUTTERSIZE WHERE AOADINFOID = 1000");
    // Reported as not landed, so the caller does not take the size as saved.
    EXPECT_FALSE(SetGutterSize("1000", 2).IsLanded());
    EXPECT_TRUE(m_service->Procedures().empty());
    // No update is sent either: with the count unknown, neither way of storing the size is tried.
    for (const std::string& sql : m_service->Sent())
        EXPECT_EQ(sql.find("UPDATE KV_ADINFOASGUTTERSIZE"), std::string::npos) << sql;
}
