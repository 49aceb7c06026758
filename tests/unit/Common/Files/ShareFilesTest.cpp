#include "Common/Files/CFolderTree.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Files/ShareHandOff.h"
#include "platform/AtomicFile.h"
#include "platform/PathMap.h"
#include "platform/SystemPaths.h"
#include "tests/support/CancellingWait.h"
#include "tests/support/FakeShellOpen.h"
#include "tests/support/LocalPaths.h"
#include "tests/support/ShareNameCases.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
// A share S: in a temporary folder, and beside it a folder of the user's own
// that nothing done on the share may read, change or remove.
class ShareFilesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CPathMap::SetTable({{"S:\\", m_share.Path()}});
        for (const char* f : {"ads/A1/A1.qxp", "ads/A1/A1_v1/old.qxp", "Comp/7001/Original/7001.jpg"})
            Put(m_share, f, f);
        for (const char* f : {"secret.txt", "sub/victim.txt", "sub/deep/x.txt"})
            Put(m_mine, f, f);
    }
    void TearDown() override { CPathMap::SetTable({}); }

    static void Put(const TempDir& dir, const std::string& file, const std::string& bytes)
    {
        const wxString path = dir.File(file);
        wxFileName::Mkdir(wxFileName(path).GetPath(), 0700, wxPATH_MKDIR_FULL);
        ASSERT_TRUE(WriteFileBytes(path, bytes));
    }
    void Link(const wxString& target, const std::string& at) const
    {
        ASSERT_EQ(::symlink(target.fn_str(), m_share.File(at).fn_str()), 0) << at;
    }
    bool Exists(const wxString& local) const
    {
        struct stat st;
        return ::lstat(local.fn_str(), &st) == 0;
    }
    // The user's folder as it was: every file there, with its bytes, and nothing new.
    void ExpectMineUntouched() const
    {
        for (const char* f : {"secret.txt", "sub/victim.txt", "sub/deep/x.txt"})
            EXPECT_EQ(ReadFileBytes(m_mine.File(f)), f) << f;
        EXPECT_EQ(RealFolderEntries(m_mine.Path()).size(), 2u);
        EXPECT_EQ(RealFolderEntries(m_mine.File("sub")).size(), 2u);
    }

    TempDir m_share;
    TempDir m_mine;
};
}  // namespace

TEST(ShareNamesTest, APlainNameIsOneEntryOfOneFolder)
{
    for (const char* plain : {"A1.qxp", ".hidden", "a..b.zip", "...", " x", "7001"})
        EXPECT_TRUE(IsPlainName(plain)) << plain;
    for (const char* refused : {"", ".", "..", "a/b", "a\\b", "..\\..\\mine\\secret.txt", "lnk\\mine", "/", "\\"})
        EXPECT_FALSE(IsPlainName(refused)) << refused;
    // The system takes a name up to its first NUL: "..", NUL, "x" would be "..".
    for (const wxString& head : {wxString(".."), wxString("a"), wxString()})
        EXPECT_FALSE(IsPlainName(head + wxUniChar(0) + "x")) << head;
}

// One rule for every name that comes from outside: a name the share holds
// as the person wrote it is taken, in either Unicode form and up to the
// system's 255 bytes; one that would read otherwise than it is (a line
// break, a control character, a turn of the reading order) or that cannot be
// a file's of its own is refused, and shown with those characters spelt out.
TEST(ShareNamesTest, ANameFromOutsideIsTakenOrRefusedByOneRule)
{
    wxString cjk85;
    for (int i = 0; i < 85; ++i)
        cjk85 += wxUniChar(0x5E97);
    ASSERT_EQ(cjk85.utf8_str().length(), 255u);
    const wxString ascii254(254, 'a');
    for (const wxString& taken : {wxString::FromUTF8("M\xC3\xBCller.jpg"), wxString::FromUTF8("Mu\xCC\x88ller.jpg"),
                                  cjk85, ascii254 + "b", wxString(" x"), wxString::FromUTF8("\xD7\xA9.jpg")})
        EXPECT_EQ(ShareNameRefusal(taken), wxString()) << taken;
    for (const std::string& taken : TakenShareNames())
        EXPECT_EQ(ShareNameRefusal(wxString::FromUTF8(taken)), wxString()) << taken;
    // What the share cannot hold, or what would show as something else.
    for (const ShareNameCase& c : RefusedShareNames())
    {
        const wxString name = wxString::FromUTF8(c.name);
        EXPECT_NE(ShareNameRefusal(name).Find(c.why), wxNOT_FOUND) << c.name << ": " << ShareNameRefusal(name);
    }
    // A character that shows as nothing is spelt out wherever the name is shown.
    EXPECT_EQ(ReadableName(wxString::FromUTF8("\xE2\x80\x8B.jpg")), "\\x200B.jpg");
    // So is a blank that is not the space: a name of one would show as nothing.
    EXPECT_EQ(ReadableName(wxString::FromUTF8("a b\xC2\xA0" "c\xE3\x80\x80")), "a b\\xA0c\\x3000");
    const struct
    {
        wxString name;
        const char* why;
        wxString shown;
    } refused[] = {
        {"bad\nname.jpg", "control", "bad\\nname.jpg"},
        {"tab\tname\x7f.jpg", "control", "tab\\tname\\x7F.jpg"},
        {wxString("next") + wxUniChar(0x85) + "line.jpg", "control", "next\\x85line.jpg"},
        {wxString("para") + wxUniChar(0x2029) + ".jpg", "control", "para\\x2029.jpg"},
        {wxString("logo") + wxUniChar(0x202E) + "gpj.eps", "control", "logo\\x202Egpj.eps"},
        {wxString("x") + wxUniChar(0x2067) + "y.jpg", "control", "x\\x2067y.jpg"},
        {".kvpart-logo.jpg", "unfinished", ".kvpart-logo.jpg"},
        {"   ", "no name", "   "},
        {"..", "no name", ".."},
        {"a\\b.jpg", "no name", "a\\b.jpg"},
        {cjk85 + "a", "256 bytes", cjk85 + "a"},
        {ascii254 + wxString::FromUTF8("\xC3\xA9"), "256 bytes", ascii254 + wxString::FromUTF8("\xC3\xA9")},
    };
    for (const auto& c : refused)
    {
        EXPECT_NE(ShareNameRefusal(c.name).Find(c.why), wxNOT_FOUND) << c.name << ": " << ShareNameRefusal(c.name);
        EXPECT_EQ(ReadableName(c.name), c.shown);
    }
}

// Names a Windows file server takes for one file have one key: those that
// differ in case or in how their accents are composed; others stay apart.
TEST(ShareNamesTest, NamesTheShareTakesForOneFileHaveOneKey)
{
    const std::pair<const char*, const char*> same[] = {
        {"Logo.jpg", "LOGO.JPG"},
        {"M\xC3\xBCller.pdf", "Mu\xCC\x88ller.pdf"},
        {"M\xC3\x9CLLER.PDF", "mu\xCC\x88ller.pdf"},
        {"S:\\Ads\\4711\\Logo.tif", "S:\\ADS\\4711\\logo.TIF"},
    };
    for (const auto& [one, other] : same)
        EXPECT_EQ(ShareNameKey(wxString::FromUTF8(one)), ShareNameKey(wxString::FromUTF8(other))) << one;
    for (const auto& [one, other] : {std::pair<const char*, const char*>{"logo.jpg", "logo.jpeg"},
                                     {"logo1.jpg", "logo2.jpg"}, {"Muller.pdf", "M\xC3\xBCller.pdf"}})
        EXPECT_NE(ShareNameKey(wxString::FromUTF8(one)), ShareNameKey(wxString::FromUTF8(other))) << one;
}

TEST_F(ShareFilesTest, ARootOrAPartThatStepsOutNamesNothingToRemove)
{
    Put(m_share, "work/victim.txt", "share victim");
    ASSERT_EQ(::symlink(m_mine.File("sub").fn_str(), m_share.File("work/link").fn_str()), 0);
    for (const wxString& path : {wxString("S:"), wxString("S:\\"), wxString("S:."), wxString("s:/"), wxString("S:\\\\."),
                                 wxString("S:\\work\\link\\..\\victim.txt"), wxString("S:\\work\\..\\work\\victim.txt"),
                                 wxString("S:\\work\\link\\.."), wxString(".."), wxString()})
    {
        SCOPED_TRACE(path);
        EXPECT_FALSE(RemoveTree(path));
        EXPECT_FALSE(ShareRemove(path));
        bool replaced = false;
        EXPECT_FALSE(MakeRealFolder(path, replaced));
    }
    EXPECT_EQ(ReadFileBytes(m_share.File("work/victim.txt")), "share victim");
    EXPECT_EQ(ReadFileBytes(m_share.File("ads/A1/A1.qxp")), "ads/A1/A1.qxp");
    ExpectMineUntouched();
    // The same spellings without the step out do reach the share's own entries.
    EXPECT_TRUE(ShareFolderExists("s:/ads"));
    EXPECT_TRUE(RemoveTree("S:\\work\\.\\victim.txt"));
    EXPECT_TRUE(RemoveTree("S:/work//link"));
    EXPECT_FALSE(Exists(m_share.File("work/link")));
    ExpectMineUntouched();
}

// Where a path starts is what its spelling says: a share ("\\host\share")
// is a root as a drive is, and its folder may be the user's link as a
// drive's may; a mapping's prefix takes whole parts of a path only. A path or
// name whose text does not become the same bytes (a NUL in it, a character
// no file name can hold) names nothing.
TEST_F(ShareFilesTest, APathStartsWhereItsSpellingSaysOrNamesNothing)
{
    TempDir drives, mapped, comp;
    CPathMap::SetDrivesRoot(drives.Path());
    CPathMap::SetTable({{"S:\\", m_share.Path()}, {"S:\\Comp", comp.Path()}});
    Put(drives, "unc/host/share/ads/x.txt", "x");
    Put(mapped, "y.txt", "y");
    ASSERT_EQ(::symlink(mapped.Path().fn_str(), drives.File("unc/host/linked").fn_str()), 0);
    const wxString nul(1, wxUniChar(0));
    wxString unwritable = "S:\\ads\\A1";
    unwritable += wxUniChar(0x110000);
    const wxAssertHandler_t asserts = wxSetAssertHandler(nullptr);  // wx asserts on that character
    const std::vector<std::pair<const char*, std::function<bool()>>> refused = {
        {"a share's root", [] { return RemoveTree("\\\\host\\share"); }},
        {"a share's root, slashed", [] { return ShareRemove("//host/share/"); }},
        {"a host", [] { return RemoveTree("\\\\host"); }},
        {"a NUL in a part", [&] { return ShareRemove("S:\\ads\\A1" + nul + "\\A1.qxp"); }},
        {"a NUL after \"..\"", [&] { return CShareFolder::Open("S:\\ads\\A1").Remove(".." + nul); }},
        {"a character no name holds", [&] { return CShareFolder::Open(unwritable).IsOpen(); }},
    };
    for (const auto& [what, step] : refused)
        EXPECT_FALSE(step()) << what;
    wxSetAssertHandler(asserts);
    EXPECT_EQ(ReadFileBytes(drives.File("unc/host/share/ads/x.txt")), "x");
    EXPECT_EQ(ReadFileBytes(m_share.File("ads/A1/A1.qxp")), "ads/A1/A1.qxp");
    EXPECT_EQ(ReadFileBytes(m_share.File("Comp/7001/Original/7001.jpg")), "Comp/7001/Original/7001.jpg");

    EXPECT_TRUE(ShareFileExists("\\\\host\\share\\ads\\x.txt"));
    EXPECT_EQ(LocalPathOf("\\\\host\\share\\ads\\x.txt"), drives.File("unc/host/share/ads/x.txt"));
    EXPECT_TRUE(ShareFileExists("\\\\host\\linked\\y.txt"));
    EXPECT_TRUE(ShareMakeFolder("S:\\Components\\7001"));
    EXPECT_TRUE(wxDirExists(m_share.File("Components/7001")));
    EXPECT_EQ(LocalPathOf("S:\\Components\\7001"), m_share.File("Components/7001"));
    EXPECT_TRUE(ShareMakeFolder("S:\\Comp\\7002"));
    EXPECT_EQ(RealFolderEntries(comp.Path()), std::vector<wxString>{"7002"});
    CPathMap::SetDrivesRoot(wxString());
    ExpectMineUntouched();
}

// Every step of the module, with a link planted in each place a share path
// can hold one: the folder, a part above it, the file itself, and the target.
TEST_F(ShareFilesTest, NoStepGoesThroughALinkAnywhereInThePath)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // at (in the share) -> in mine ("" = the folder)
        std::function<bool()> step;
    };
    const auto mine = [&](const std::string& f) { return f.empty() ? m_mine.Path() : m_mine.File(f); };
    std::string bytes;
    const std::vector<Case> cases = {
        {"read a file through a linked folder", {{"ads/L", ""}}, [&] { return ShareReadFile("S:\\ads\\L\\secret.txt", bytes); }},
        {"read a linked file", {{"ads/A1/s.txt", "secret.txt"}}, [&] { return ShareReadFile("S:\\ads\\A1\\s.txt", bytes); }},
        {"copy out of a linked folder", {{"ads/L", ""}},
         [&] { return ShareCopyFile("S:\\ads\\L\\secret.txt", "S:\\ads\\A1\\got.txt"); }},
        {"copy a linked file", {{"ads/A1/s.txt", "secret.txt"}},
         [&] { return ShareCopyFile("S:\\ads\\A1\\s.txt", "S:\\ads\\A1\\got.txt"); }},
        {"copy onto a dangling link", {{"ads/A1/new.txt", "new.txt"}},
         [&] { return ShareCopyFile("S:\\ads\\A1\\A1.qxp", "S:\\ads\\A1\\new.txt") && !Exists(mine("new.txt")); }},
        {"copy onto a link to a file", {{"ads/A1/over.txt", "secret.txt"}},
         [&] { return ShareCopyFile("S:\\ads\\A1\\A1.qxp", "S:\\ads\\A1\\over.txt") && !Exists(mine("over.txt")); }},
        {"copy into a linked folder", {{"ads/L", ""}},
         [&] { return ShareCopyFile("S:\\ads\\A1\\A1.qxp", "S:\\ads\\L\\secret.txt"); }},
        {"copy into a folder below a linked part", {{"ads/L", ""}},
         [&] { return ShareCopyFile("S:\\ads\\A1\\A1.qxp", "S:\\ads\\L\\sub\\victim.txt"); }},
        {"write into a linked folder", {{"ads/L", ""}}, [&] { return ShareWriteFile("S:\\ads\\L\\secret.txt", "x"); }},
        {"write onto a dangling link", {{"ads/A1/new.txt", "new.txt"}},
         [&] { return ShareWriteFile("S:\\ads\\A1\\new.txt", "x") && !Exists(mine("new.txt")); }},
        {"move a linked file", {{"ads/A1/s.txt", "secret.txt"}},
         [&] { return ShareMoveFile("S:\\ads\\A1\\s.txt", "S:\\ads\\A1\\moved.txt"); }},
        {"move out of a linked folder", {{"ads/L", ""}},
         [&] { return ShareMoveFile("S:\\ads\\L\\secret.txt", "S:\\ads\\A1\\moved.txt"); }},
        {"move into a linked folder", {{"ads/L", ""}},
         [&] { return ShareMoveFile("S:\\ads\\A1\\A1.qxp", "S:\\ads\\L\\secret.txt"); }},
        {"remove below a linked folder", {{"ads/L", ""}}, [&] { return RemoveTree("S:\\ads\\L\\sub"); }},
        {"remove a folder holding links", {{"ads/A1/A1_v1/l", ""}, {"ads/A1/A1_v1/f", "secret.txt"}},
         [&] { return RemoveTree("S:\\ads\\A1\\A1_v1") && !Exists(m_share.File("ads/A1/A1_v1")); }},
        {"make a folder below a linked part", {{"ads/L", ""}},
         [&] { return ShareMakeFolder("S:\\ads\\L\\made") && !Exists(mine("made")); }},
        {"open a linked folder", {{"ads/L", ""}}, [&] { return CShareFolder::Open("S:\\ads\\L").IsOpen(); }},
        {"list a linked folder", {{"ads/L", ""}}, [&] { return !RealFolderEntries("S:\\ads\\L").empty(); }},
        {"move a linked folder's files", {{"Comp/7001/Archived", ""}},
         [&] { return MoveFolderFiles("S:\\Comp\\7001\\Archived\\sub", "S:\\Comp\\7001\\Original"); }},
        {"move files into a linked folder", {{"Comp/L", "sub"}},
         [&] { return MoveFolderFiles("S:\\Comp\\7001\\Original", "S:\\Comp\\L"); }},
        {"read for a decoder", {{"ads/A1/s.txt", "secret.txt"}},
         [&] { return CShareFileReader("S:\\ads\\A1\\s.txt").IsOpen(); }},
        {"copy a local file onto a dangling link", {{"ads/A1/new.txt", "new.txt"}},
         [&] {
             return ShareCopyLocalFile(m_share.File("ads/A1/A1.qxp"), "S:\\ads\\A1\\new.txt") &&
                    !Exists(mine("new.txt"));
         }},
        {"copy a local file into a linked folder", {{"ads/L", ""}},
         [&] { return ShareCopyLocalFile(m_share.File("ads/A1/A1.qxp"), "S:\\ads\\L\\secret.txt"); }},
    };
    // Steps that are refused, and steps that act on the link itself.
    const std::vector<std::string> actOnTheLink = {"copy onto a dangling link", "copy onto a link to a file",
                                                   "write onto a dangling link", "remove a folder holding links",
                                                   "copy a local file onto a dangling link"};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (const auto& link : c.links)
            Link(mine(link.second), link.first);
        const bool done = c.step();
        const bool expected =
            std::find(actOnTheLink.begin(), actOnTheLink.end(), std::string(c.what)) != actOnTheLink.end();
        EXPECT_EQ(done, expected);
        EXPECT_NE(bytes, "secret.txt");
        ExpectMineUntouched();
        for (const auto& link : c.links)
            ::unlink(m_share.File(link.first).fn_str());
        for (const char* made : {"ads/A1/got.txt", "ads/A1/new.txt", "ads/A1/over.txt"})
            ::unlink(m_share.File(made).fn_str());
        Put(m_share, "ads/A1/A1_v1/old.qxp", "ads/A1/A1_v1/old.qxp");
    }
    // Untouched by every refused step: the share's own files.
    EXPECT_EQ(ReadFileBytes(m_share.File("ads/A1/A1.qxp")), "ads/A1/A1.qxp");
    EXPECT_EQ(ReadFileBytes(m_share.File("Comp/7001/Original/7001.jpg")), "Comp/7001/Original/7001.jpg");
}

// A local path is a share path as soon as it reaches a share's root (a
// mapped folder, a drive's or share's folder, each as its setting leads),
// whatever the spelling and whatever links of the user's own led there: below
// the root no link is followed. A local path that reaches no share is the
// user's own file, and the user's links lead where they lead.
TEST_F(ShareFilesTest, ALocalPathThatReachesAShareIsASharePath)
{
    TempDir drives, tdrive, desk, programTemp;
    // Paths in the program's own temporary folder are walked from it; these
    // folders stand for others.
    CSystemPaths::ReplaceTempFolder(programTemp.Path());
    CPathMap::SetDrivesRoot(drives.Path());
    ASSERT_EQ(::symlink(tdrive.Path().fn_str(), drives.File("T").fn_str()), 0);  // the user's setting
    Put(tdrive, "ads/ok.txt", "T's own");
    Put(m_share, "ads/ok.txt", "S's own");
    Link(m_mine.File("secret.txt"), "ads/A1/logo.jpg");
    Link(m_mine.Path(), "ads/L");
    ASSERT_EQ(::symlink(m_mine.File("secret.txt").fn_str(), tdrive.File("ads/logo.jpg").fn_str()), 0);
    // Links of the user's own: to the share, to a drive, to a file of theirs.
    ASSERT_EQ(::symlink(m_share.Path().fn_str(), desk.File("share").fn_str()), 0);
    ASSERT_EQ(::symlink(drives.File("T/ads").fn_str(), desk.File("tads").fn_str()), 0);
    ASSERT_EQ(::symlink(m_mine.File("sub/victim.txt").fn_str(), desk.File("mine.txt").fn_str()), 0);
    ASSERT_EQ(::symlink("share/ads", desk.File("relative").fn_str()), 0);

    const std::vector<std::pair<wxString, const char*>> paths = {
        {m_share.File("ads/A1/logo.jpg"), nullptr},
        {m_share.File("ads/L/secret.txt"), nullptr},
        {m_share.File("ads/A1/../L/secret.txt"), nullptr},
        {m_share.File("ads/L/../A1/A1.qxp"), nullptr},
        {desk.File("share/ads/A1/logo.jpg"), nullptr},
        {desk.File("share/ads/L/secret.txt"), nullptr},
        {desk.File("relative/L/secret.txt"), nullptr},
        {desk.File("../") + desk.Path().AfterLast('/') + "/share/ads/L/secret.txt", nullptr},
        {drives.File("T/ads/logo.jpg"), nullptr},
        {desk.File("tads/logo.jpg"), nullptr},
        {m_share.File("ads/ok.txt"), "S's own"},
        {desk.File("share/ads/ok.txt"), "S's own"},
        {desk.File("relative/ok.txt"), "S's own"},
        {desk.File("tads/ok.txt"), "T's own"},
        {drives.File("T/ads/ok.txt"), "T's own"},
        {desk.File("mine.txt"), "sub/victim.txt"},
        {m_mine.File("sub/deep/../victim.txt"), "sub/victim.txt"},
    };
    for (const auto& [path, expected] : paths)
    {
        SCOPED_TRACE(path);
        std::string bytes;
        EXPECT_EQ(ShareReadFile(path, bytes), expected != nullptr);
        EXPECT_EQ(bytes, expected ? expected : "");
        EXPECT_EQ(CShareFileReader(path).IsOpen(), expected != nullptr);
        EXPECT_EQ(ShareCopyLocalFile(path, "S:\\ads\\A1\\got.txt"), expected != nullptr);
        EXPECT_EQ(ReadFileBytes(m_share.File("ads/A1/got.txt")), expected ? expected : "");
        ::unlink(m_share.File("ads/A1/got.txt").fn_str());
        EXPECT_EQ(CopyRealFile(path, desk.Path()).empty(), expected == nullptr);
    }
    // Writes in either spelling act on the link itself, never through it.
    EXPECT_TRUE(ShareWriteFile(desk.File("share/ads/A1/logo.jpg"), "new"));
    EXPECT_TRUE(ShareWriteFile(drives.File("T/ads/logo.jpg"), "new"));
    EXPECT_FALSE(ShareWriteFile(desk.File("share/ads/L/secret.txt"), "new"));
    EXPECT_FALSE(ShareMakeFolder(m_share.File("ads/L/made")));
    CPathMap::SetDrivesRoot(wxString());
    CSystemPaths::ReplaceTempFolder(wxString());
    ExpectMineUntouched();
}

// Another program (the desktop's opener, the file manager, a layout
// application) follows whatever it is handed: a path reaches it only when no
// link stands below its root. What is simply not there is handed over.
TEST_F(ShareFilesTest, APathGoesToAnotherProgramOnlyWithoutALinkBelowItsRoot)
{
    Link(m_mine.File("secret.txt"), "ads/A1/logo.jpg");
    Link(m_mine.Path(), "ads/L");
    Link(m_mine.File("gone.txt"), "ads/A1/dangling.jpg");
    const std::vector<std::pair<wxString, wxString>> handed = {
        {"S:\\ads\\A1\\A1.qxp", m_share.File("ads/A1/A1.qxp")},
        {"S:\\ads\\A1\\", m_share.File("ads/A1/")},
        {"S:\\ads\\A1\\new.psd", m_share.File("ads/A1/new.psd")},
        {"S:\\ads\\B2\\B2.qxp", m_share.File("ads/B2/B2.qxp")},
        {"S:\\", m_share.Path()},
        {m_share.File("ads/A1/A1.qxp"), m_share.File("ads/A1/A1.qxp")},
        {"S:\\ads\\A1\\logo.jpg", ""},
        {"S:\\ads\\A1\\dangling.jpg", ""},
        {"S:\\ads\\L", ""},
        {"S:\\ads\\L\\secret.txt", ""},
        {"S:\\ads\\L\\missing\\x.txt", ""},
        {"S:\\ads\\A1\\..\\L\\secret.txt", ""},
        {m_share.File("ads/L/secret.txt"), ""},
    };
    ScopedFakeShellOpen opener;
    for (const auto& [path, local] : handed)
    {
        const size_t before = opener->Opened().size();
        EXPECT_EQ(OpenHandOff(ShareHandOffPath(path)), !local.empty()) << path;
        ASSERT_EQ(opener->Opened().size(), before + (local.empty() ? 0 : 1)) << path;
        if (!local.empty())
        {
            EXPECT_EQ(opener->Opened().back().path, local) << path;
        }
    }
    EXPECT_EQ(ShareHandOffRefusal("S:\\ads\\L"),
              "S:\\ads\\L is not opened: a link stands at it or on the way to it (or a part \"..\"), and such a link "
              "is not followed.");
}

// A viewer only reads: it is handed a copy of its own, in a folder of the
// user's own, which no one can swap for a link before the viewer opens it.
TEST_F(ShareFilesTest, AViewerGetsAPrivateCopyAndNothingBehindALink)
{
    Put(m_share, "ads/A1/report.pdf", "manuscript");
    Link(m_mine.File("secret.txt"), "ads/A1/logo.jpg");
    Link(m_mine.Path(), "ads/L");
    ScopedFakeShellOpen opener;
    ASSERT_TRUE(OpenHandOff(ShareViewCopy("S:\\ads\\A1\\report.pdf")));
    ASSERT_EQ(opener->Opened().size(), 1u);
    const wxString copy = opener->Opened()[0].path;
    EXPECT_TRUE(copy.EndsWith("/report.pdf")) << copy;
    EXPECT_FALSE(copy.StartsWith(m_share.Path())) << copy;
    EXPECT_EQ(ReadFileBytes(copy), "manuscript");
    struct stat folder;
    ASSERT_EQ(::lstat(wxFileName(copy).GetPath().fn_str(), &folder), 0);
    EXPECT_TRUE(S_ISDIR(folder.st_mode));
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    for (const char* refused : {"S:\\ads\\A1\\logo.jpg", "S:\\ads\\L\\secret.txt", "S:\\ads\\A1\\missing.pdf",
                                "S:\\ads\\A1"})
        EXPECT_TRUE(ShareViewCopy(refused).IsRefused()) << refused;
    EXPECT_EQ(opener->Opened().size(), 1u);
    wxFileName::Rmdir(wxFileName(copy).GetPath(), wxPATH_RMDIR_RECURSIVE);
}

// The copies stay while a viewer may hold them; a later start removes the
// old ones it made, and nothing else that stands in the temporary folder.
TEST_F(ShareFilesTest, AStartRemovesTheOldViewCopiesAndNothingElse)
{
    struct TempFolder : TempDir
    {
        TempFolder() { CSystemPaths::ReplaceTempFolder(Path()); }
        ~TempFolder() { CSystemPaths::ReplaceTempFolder(wxString()); }
    } temp;
    Put(m_share, "ads/A1/report.pdf", "manuscript");
    ScopedFakeShellOpen opener;
    ASSERT_TRUE(OpenHandOff(ShareViewCopy("S:\\ads\\A1\\report.pdf")));
    ASSERT_TRUE(OpenHandOff(ShareViewCopy("S:\\ads\\A1\\report.pdf")));
    ASSERT_EQ(opener->Opened().size(), 2u);
    const wxString oldCopy = wxFileName(opener->Opened()[0].path).GetPath();
    const wxString newCopy = wxFileName(opener->Opened()[1].path).GetPath();
    // Two days old: what an earlier run left; the same age for each planted entry.
    const auto age = [](const wxString& path) {
        const timespec twoDaysAgo{::time(nullptr) - 2 * 24 * 60 * 60, 0};
        const timespec times[2] = {twoDaysAgo, twoDaysAgo};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.fn_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
    };
    age(oldCopy);
    // A link under the pattern, to a folder of the user's; a folder others may
    // enter and names off the pattern, each holding a file.
    ASSERT_EQ(::symlink(m_mine.File("sub").fn_str(), temp.File("kestrovan-view-Ab12Cd").fn_str()), 0);
    age(temp.File("kestrovan-view-Ab12Cd"));
    for (const char* other : {"kestrovan-view-Open01", "kestrovan-view-abc", "kestrovan-view-abc.de", "kestrovan-viewer"})
    {
        ASSERT_EQ(::mkdir(temp.File(other).fn_str(), 0700), 0) << other;
        ASSERT_TRUE(WriteFileBytes(temp.File(other) + "/kept.txt", other));
        age(temp.File(other));
    }
    ASSERT_EQ(::chmod(temp.File("kestrovan-view-Open01").fn_str(), 0755), 0);

    EXPECT_EQ(RemoveOldViewCopies(), 1);
    EXPECT_FALSE(Exists(oldCopy));
    EXPECT_EQ(ReadFileBytes(newCopy + "/report.pdf"), "manuscript");
    EXPECT_TRUE(Exists(temp.File("kestrovan-view-Ab12Cd")));
    for (const char* other : {"kestrovan-view-Open01", "kestrovan-view-abc", "kestrovan-view-abc.de", "kestrovan-viewer"})
        EXPECT_EQ(ReadFileBytes(temp.File(other) + "/kept.txt"), other) << other;
    ExpectMineUntouched();
    EXPECT_EQ(RemoveOldViewCopies(), 0);
}

TEST_F(ShareFilesTest, AFolderListsPlainNamesOnlyAndCopiesAndMovesWithinTheShare)
{
    Put(m_share, "ads/A1/..\\..\\mine\\secret.txt", "odd");
    Put(m_share, "ads/A1/lnk\\mine", "odd");
    const CShareFolder folder = CShareFolder::Open("S:\\ads\\A1\\");
    ASSERT_TRUE(folder.IsOpen());
    std::vector<wxString> names = folder.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<wxString>{"A1.qxp", "A1_v1"}));
    EXPECT_EQ(folder.FileNames(), std::vector<wxString>{"A1.qxp"});

    // A copy is a new file of the target's name, whole or not there at all.
    EXPECT_TRUE(ShareCopyFile("S:\\ads\\A1\\A1.qxp", "S:\\ads\\A1\\A1_v1\\A1.qxp", true));
    EXPECT_EQ(ReadFileBytes(m_share.File("ads/A1/A1_v1/A1.qxp")), "ads/A1/A1.qxp");
    EXPECT_FALSE(ShareCopyFile("S:\\ads\\A1\\missing.qxp", "S:\\ads\\A1\\A1_v1\\m.qxp"));
    EXPECT_FALSE(ShareCopyFile("S:\\ads\\A1\\A1.qxp", "S:\\ads\\nowhere\\A1.qxp"));
    EXPECT_EQ(CShareFolder::Open("S:\\ads\\A1\\A1_v1").Names().size(), 2u);

    EXPECT_TRUE(ShareMoveFile("S:\\ads\\A1\\A1_v1\\old.qxp", "S:\\ads\\A1\\old.qxp"));
    EXPECT_EQ(ReadFileBytes(m_share.File("ads/A1/old.qxp")), "ads/A1/A1_v1/old.qxp");
    EXPECT_TRUE(ShareWriteFile("S:\\ads\\A1\\old.qxp", "new"));
    std::string bytes;
    EXPECT_TRUE(ShareReadFile("S:\\ads\\A1\\old.qxp", bytes));
    EXPECT_EQ(bytes, "new");
    // A file from outside the share comes in whole, with the bits asked for.
    ASSERT_TRUE(WriteFileBytes(m_mine.File("in.txt"), "local"));
    const mode_t mask = ::umask(022);
    EXPECT_TRUE(ShareCopyLocalFile(m_mine.File("in.txt"), "S:\\ads\\A1\\in.txt", 0666));
    ::umask(mask);
    EXPECT_EQ(ReadFileBytes(m_share.File("ads/A1/in.txt")), "local");
    struct stat st;
    ASSERT_EQ(::stat(m_share.File("ads/A1/in.txt").fn_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666u);
    EXPECT_FALSE(ShareCopyLocalFile(m_mine.File("missing.txt"), "S:\\ads\\A1\\m.txt"));
    EXPECT_FALSE(ShareCopyLocalFile(m_mine.Path(), "S:\\ads\\A1\\m.txt"));
    EXPECT_EQ(ShareKind("S:\\ads\\A1\\m.txt"), ShareEntry::None);

    const CShareFileReader reader("S:\\ads\\A1\\old.qxp");
    ASSERT_TRUE(reader.IsOpen());
    EXPECT_EQ(ReadFileBytes(reader.Name()), "new");
}

TEST_F(ShareFilesTest, AHardLinkedFileIsReadCopiedAndMovedWithItsPermissionBits)
{
    // A share de-duplicated with hard links: two names of one file.
    ASSERT_EQ(::chmod(m_share.File("ads/A1/A1.qxp").fn_str(), 04664), 0);
    ASSERT_EQ(::link(m_share.File("ads/A1/A1.qxp").fn_str(), m_share.File("ads/A1/A1_v1/A1.qxp").fn_str()), 0);
    std::string bytes;
    EXPECT_TRUE(ShareReadFile("S:\\ads\\A1\\A1_v1\\A1.qxp", bytes));
    EXPECT_EQ(bytes, "ads/A1/A1.qxp");
    EXPECT_TRUE(CShareFileReader("S:\\ads\\A1\\A1_v1\\A1.qxp").IsOpen());

    // The copy is a file of its own with the source's bits, set-id left out.
    EXPECT_TRUE(ShareCopyFile("S:\\ads\\A1\\A1_v1\\A1.qxp", "S:\\Comp\\A1.qxp"));
    struct stat st;
    ASSERT_EQ(::stat(m_share.File("Comp/A1.qxp").fn_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(st.st_nlink, 1u);
    EXPECT_EQ(ReadFileBytes(m_share.File("Comp/A1.qxp")), "ads/A1/A1.qxp");

    // A move renames the name it was given; the other name stays the file's.
    EXPECT_TRUE(ShareMoveFile("S:\\ads\\A1\\A1_v1\\A1.qxp", "S:\\ads\\A1\\moved.qxp"));
    EXPECT_FALSE(Exists(m_share.File("ads/A1/A1_v1/A1.qxp")));
    EXPECT_EQ(ReadFileBytes(m_share.File("ads/A1/moved.qxp")), "ads/A1/A1.qxp");
    EXPECT_EQ(ReadFileBytes(m_share.File("ads/A1/A1.qxp")), "ads/A1/A1.qxp");
    ExpectMineUntouched();
}

TEST_F(ShareFilesTest, ANameWhoseBytesAreNotUtf8IsItsOwnNotItsTwin)
{
    // "café.tif" in Latin-1 beside its UTF-8 twin: the program reads names
    // as their bytes (a byte that is no UTF-8 as a stand-in character), so
    // each is listed and read as itself; read by the text of its characters
    // the first would reach the second.
    const std::string latin = "caf\xE9.tif", twin = "caf\xC3\xA9.tif";
    const std::string folder = std::string(m_share.File("ads/A1").fn_str());
    for (const auto& [name, bytes] : {std::make_pair(latin, "latin"), std::make_pair(twin, "twin")})
    {
        const int fd = ::open((folder + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << name;
        ASSERT_EQ(::write(fd, bytes, std::strlen(bytes)), static_cast<ssize_t>(std::strlen(bytes)));
        ::close(fd);
    }
    const CShareFolder opened = CShareFolder::Open("S:\\ads\\A1");
    std::vector<wxString> passedOver;
    std::vector<wxString> names = opened.Names(&passedOver);
    EXPECT_TRUE(passedOver.empty());
    const wxString latinName = CSystemPaths::FromSystemBytes(latin.c_str());
    const wxString twinName = wxString::FromUTF8(twin.c_str());
    ASSERT_NE(latinName, twinName);
    EXPECT_EQ(std::count(names.begin(), names.end(), latinName), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), twinName), 1);
    std::string bytes;
    EXPECT_TRUE(opened.Read(latinName, bytes));
    EXPECT_EQ(bytes, "latin");
    EXPECT_TRUE(opened.Read(twinName, bytes));
    EXPECT_EQ(bytes, "twin");
}

TEST_F(ShareFilesTest, ABlockNamesThePartThatStoppedTheStep)
{
    Link(m_mine.Path(), "linked");
    Link(m_mine.File("secret.txt"), "ads/A1/secret.txt");
    Link(m_mine.File("secret.txt"), "ads/A1/A1.qxp\nRestart Ad Completed.");
    const struct
    {
        const char* path;
        ShareEntry wanted;
        uint64_t bound;
        ShareRefusal why;
        const char* text;
    } cases[] = {
        {"S:\\ads\\A1\\A1.qxp", ShareEntry::File, kShareNoBound, ShareRefusal::None, ""},
        {"S:\\ads\\A1", ShareEntry::Folder, kShareNoBound, ShareRefusal::None, ""},
        {"S:\\linked\\secret.txt", ShareEntry::File, kShareNoBound, ShareRefusal::Link,
         "S:\\linked is a link, which is not followed."},
        {"S:\\linked", ShareEntry::Folder, kShareNoBound, ShareRefusal::Link,
         "S:\\linked is a link, which is not followed."},
        {"S:\\ads\\A1\\secret.txt", ShareEntry::File, kShareNoBound, ShareRefusal::Link,
         "S:\\ads\\A1\\secret.txt is a link, which is not followed."},
        {"S:\\ads\\B2\\B2.qxp", ShareEntry::File, kShareNoBound, ShareRefusal::Missing, "S:\\ads\\B2 is not there."},
        {"S:\\ads\\A1\\A1_v1", ShareEntry::File, kShareNoBound, ShareRefusal::NotAFile,
         "S:\\ads\\A1\\A1_v1 is not a file."},
        {"S:\\ads\\A1\\A1.qxp\\x", ShareEntry::File, kShareNoBound, ShareRefusal::NotAFolder,
         "S:\\ads\\A1\\A1.qxp is not a folder."},
        {"S:\\ads\\A1\\A1.qxp", ShareEntry::File, 4, ShareRefusal::TooLarge, "S:\\ads\\A1\\A1.qxp is larger than 0 MB."},
        // A name's line break stays on its line.
        {"S:\\ads\\A1\\A1.qxp\nRestart Ad Completed.", ShareEntry::File, kShareNoBound, ShareRefusal::Link,
         "S:\\ads\\A1\\A1.qxp\\nRestart Ad Completed. is a link, which is not followed."},
        {"S:\\ads\\..\\A1.qxp", ShareEntry::File, kShareNoBound, ShareRefusal::NotPlain,
         "The name S:\\ads\\..\\A1.qxp is not one plain name and is passed over."},
    };
    for (const auto& c : cases)
    {
        const ShareBlock block = ShareBlockOf(c.path, c.wanted, c.bound);
        EXPECT_EQ(block.why, c.why) << c.path;
        EXPECT_EQ(block.Text(), c.text) << c.path;
    }
    // A share path spelt locally names the part as it is spelt.
    const ShareBlock local = ShareBlockOf(m_share.File("linked/secret.txt"), ShareEntry::File);
    EXPECT_EQ(local.why, ShareRefusal::Link);
    EXPECT_EQ(local.Text(), m_share.File("linked") + " is a link, which is not followed.");
    ExpectMineUntouched();
}

TEST_F(ShareFilesTest, AWalkScopeTakesEachFolderOnceAndNeverALinkPutInItsPlace)
{
    const auto openDescriptors = [] {
        return RealFolderEntries("/proc/self/fd").size();
    };
    for (int i = 0; i < 200; ++i)
        Put(m_share, "Comp/" + std::to_string(i) + "/LowRes/p.jpg", std::to_string(i));
    const size_t before = openDescriptors();
    {
        const CShareWalkScope scope;
        std::string bytes;
        for (int i = 0; i < 200; ++i)
        {
            ASSERT_TRUE(ShareReadFile("S:\\Comp\\" + std::to_string(i) + "\\LowRes\\p.jpg", bytes)) << i;
            EXPECT_EQ(bytes, std::to_string(i));
        }
        // A long fill holds a few folders, not one for each file it reached.
        EXPECT_LT(openDescriptors(), before + 20);

        // The store swapped for a link meanwhile: the walks go on in the
        // folder that was opened, never where the link leads.
        ASSERT_EQ(::rename(m_share.File("Comp").fn_str(), m_share.File("Moved").fn_str()), 0);
        Put(m_mine, "7/LowRes/p.jpg", "mine");
        Link(m_mine.Path(), "Comp");
        ASSERT_TRUE(ShareReadFile("S:\\Comp\\199\\LowRes\\p.jpg", bytes));
        EXPECT_EQ(bytes, "199");
        EXPECT_NE(bytes, "mine");
    }
    EXPECT_EQ(openDescriptors(), before);
    std::string bytes;
    EXPECT_FALSE(ShareReadFile("S:\\Comp\\199\\LowRes\\p.jpg", bytes));
}

namespace
{
// The window's wait as the user sees it: what it says it waits on, and a
// Cancel pressed once it has shown for `after`.
class SubjectWait : public CancellingWait
{
public:
    explicit SubjectWait(std::chrono::milliseconds after) : CancellingWait(after) {}
    bool Waiting(std::chrono::milliseconds waited) override
    {
        if (subject.empty())
            subject = wxString::FromUTF8(CWaitSubject::Current().c_str());
        return CancellingWait::Waiting(waited);
    }
    wxString subject;
};
}  // namespace

// A file near the bound read on the window's thread shows what is read and
// ends at Cancel: no copy, no part file, no checksum, and what failed is
// told as cancelled; the rest of the work reads nothing more.
TEST_F(ShareFilesTest, ALongReadShowsItsFileAndEndsAtCancelLeavingNothing)
{
    Put(m_share, "Comp/big.pdf", "");
    ASSERT_EQ(::truncate(m_share.File("Comp/big.pdf").fn_str(), off_t(kShareCopyBound)), 0);
    Put(m_share, "ads/small.txt", "small");
    Put(m_share, "out/keep.txt", "keep");
    const struct
    {
        const char* road;
        const char* says;
        std::function<bool()> run;
    } roads[] = {
        {"copy on the share", "Copying S:\\Comp\\big.pdf...",
         [] { return ShareCopyFile("S:\\Comp\\big.pdf", "S:\\out\\big.pdf", false, kShareCopyBound); }},
        {"copy of a local file", "Copying ",
         [this] { return ShareCopyLocalFile(m_share.File("Comp/big.pdf"), "S:\\out\\big.pdf"); }},
        {"copy of a folder's files", "Copying S:\\Comp\\big.pdf...",
         [] { return CopyFolderFiles("S:\\Comp", "S:\\out"); }},
        {"checksum", "Checking ", [this] { return ComputeFileCrc32(m_share.File("Comp/big.pdf")).has_value(); }},
        {"read", "Reading S:\\Comp\\big.pdf...",
         [] {
             std::string bytes;
             return ShareReadFile("S:\\Comp\\big.pdf", bytes, kShareCopyBound);
         }},
    };
    for (const auto& road : roads)
    {
        SubjectWait wait(std::chrono::milliseconds(100));
        const ScopedCallWait installed(&wait);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(road.run()) << road.road;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << road.road;
        EXPECT_TRUE(wait.subject.StartsWith(road.says)) << road.road << ": " << wait.subject;
        EXPECT_TRUE(ShareCancelled()) << road.road;
        EXPECT_EQ(ShareCopyBlock("S:\\Comp\\big.pdf").Text(), "The copy of S:\\Comp\\big.pdf was cancelled.");
        // Only what was there before: no part file, nothing of the copy.
        EXPECT_EQ(CShareFolder::Open("S:\\out").Names(), std::vector<wxString>{"keep.txt"}) << road.road;
        // The next step of the work reads nothing, small as it is.
        const int asked = wait.asked;
        EXPECT_FALSE(ComputeFileCrc32(m_share.File("ads/small.txt"))) << road.road;
        EXPECT_EQ(wait.asked, asked) << road.road;
    }
    // Without a Cancel the same read goes on to its end, and a failure is
    // told as what stood in its way.
    CancellingWait patient(std::chrono::hours(1));
    const ScopedCallWait installed(&patient);
    EXPECT_TRUE(ComputeFileCrc32(m_share.File("ads/small.txt")));
    EXPECT_FALSE(ShareCancelled());
    EXPECT_EQ(ShareCopyBlock("S:\\Comp\\big.pdf", kShareCopyBound - 1).why, ShareRefusal::TooLarge);
}

// An archive on another file system than the live folders: each file's move
// is a copy, held to the bound of any copy off the share and ended by the
// user's Cancel, after which no further file is begun. What stays behind is
// named, and no part file is left on either side.
TEST_F(ShareFilesTest, AMoveAcrossFileSystemsIsABoundedCopyEndedByCancel)
{
    char pattern[] = "/dev/shm/kvmove-XXXXXX";
    if (!::mkdtemp(pattern))
        GTEST_SKIP() << "no folder on a second file system";
    const wxString other = pattern;
    struct stat here, there;
    if (::stat(m_share.Path().fn_str(), &here) != 0 || ::stat(pattern, &there) != 0 || here.st_dev == there.st_dev)
    {
        ShareRemove(other);
        GTEST_SKIP() << "/dev/shm is on the file system of the temporary folder";
    }
    CPathMap::SetTable({{"S:\\", m_share.Path()}, {"T:\\", other}});
    const auto put = [&](const char* name, const std::string& bytes, uint64_t size) {
        const wxString path = other + "/arch/" + name;
        wxFileName::Mkdir(other + "/arch", 0700, wxPATH_MKDIR_FULL);
        ASSERT_TRUE(WriteFileBytes(path, bytes));
        if (size)
        {
            ASSERT_EQ(::truncate(path.fn_str(), off_t(size)), 0);
        }
    };
    Put(m_share, "orig/keep.txt", "keep");
    const auto names = [](const wxString& folder) {
        std::vector<wxString> all = CShareFolder::Open(folder).Names();
        std::sort(all.begin(), all.end());
        return all;
    };

    // Larger than the bound: left where it is, named, nothing written for it.
    put("12.tif", "12", 0);
    put("big.tif", "", kShareCopyBound + 1);
    std::vector<ShareBlock> left;
    EXPECT_FALSE(MoveFolderFiles("T:\\arch", "S:\\orig", &left));
    EXPECT_EQ(names("S:\\orig"), (std::vector<wxString>{"12.tif", "keep.txt"}));
    EXPECT_EQ(names("T:\\arch"), std::vector<wxString>{"big.tif"});
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].Text(), "T:\\arch\\big.tif is larger than 1024 MB.");

    // Within the bound, ended by the user: the copy and the files after it.
    ASSERT_EQ(::truncate((other + "/arch/big.tif").fn_str(), off_t(kShareCopyBound)), 0);
    for (const char* name : {"13.tif", "14.tif", "15.tif"})
        put(name, name, 0);
    {
        SubjectWait wait(std::chrono::milliseconds(100));
        const ScopedCallWait installed(&wait);
        const auto start = std::chrono::steady_clock::now();
        left.clear();
        EXPECT_FALSE(MoveFolderFiles("T:\\arch", "S:\\orig", &left));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
        EXPECT_TRUE(wait.subject.StartsWith("Copying T:\\arch\\")) << wait.subject;
    }
    // Every file still in the archive, and only those, is named as cancelled.
    std::vector<wxString> stayed;
    for (const ShareBlock& block : left)
    {
        EXPECT_EQ(block.why, ShareRefusal::Cancelled) << block.Text();
        stayed.push_back(block.at.AfterLast('\\'));
    }
    std::sort(stayed.begin(), stayed.end());
    EXPECT_EQ(names("T:\\arch"), stayed);
    EXPECT_NE(std::find(stayed.begin(), stayed.end(), "big.tif"), stayed.end());
    for (const wxString& name : names("S:\\orig"))
        EXPECT_TRUE(name.EndsWith(".tif") || name == "keep.txt") << "a part stayed: " << name;
    CPathMap::SetTable({{"S:\\", m_share.Path()}});
    ShareRemove(other);
}

// Another workstation at the same archive while a move across file systems
// copies a file: one it moved away meanwhile has come back whole by this
// copy and is moved; one it put in the file's place is another file, which
// stays in the archive and is named there.
TEST_F(ShareFilesTest, AMoveAcrossFileSystemsRemovesOnlyTheFileItCopied)
{
    char pattern[] = "/dev/shm/kvmove-XXXXXX";
    if (!::mkdtemp(pattern))
        GTEST_SKIP() << "no folder on a second file system";
    const wxString other = pattern;
    struct stat here, there;
    if (::stat(m_share.Path().fn_str(), &here) != 0 || ::stat(pattern, &there) != 0 || here.st_dev == there.st_dev)
    {
        ShareRemove(other);
        GTEST_SKIP() << "/dev/shm is on the file system of the temporary folder";
    }
    CPathMap::SetTable({{"S:\\", m_share.Path()}, {"T:\\", other}});
    const wxString archived = other + "/arch/12.tif";
    // Acts once, when the copy's wait is first asked: the file is open then.
    class Meanwhile : public CancellingWait
    {
    public:
        explicit Meanwhile(std::function<void()> act) : CancellingWait(std::chrono::hours(1)), m_act(std::move(act)) {}
        bool Waiting(std::chrono::milliseconds waited) override
        {
            if (m_act)
                std::exchange(m_act, nullptr)();
            return CancellingWait::Waiting(waited);
        }

    private:
        std::function<void()> m_act;
    };
    const struct
    {
        const char* what;
        std::function<void()> meanwhile;
        bool moved;
        const char* archiveHolds; // "" nothing
    } cases[] = {
        {"moved away by another", [&] { ::unlink(archived.fn_str()); }, true, ""},
        {"replaced by another",
         [&] {
             ::unlink(archived.fn_str());
             WriteFileBytes(archived, "another");
         },
         false, "another"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(wxFileName::Mkdir(other + "/arch", 0700, wxPATH_MKDIR_FULL));
        ASSERT_TRUE(WriteFileBytes(archived, "archived"));
        Put(m_share, "orig/keep.txt", "keep");
        std::vector<ShareBlock> left;
        {
            Meanwhile wait(c.meanwhile);
            const ScopedCallWait installed(&wait);
            EXPECT_EQ(MoveFolderFiles("T:\\arch", "S:\\orig", &left), c.moved);
        }
        EXPECT_EQ(ReadFileBytes(m_share.File("orig/12.tif")), "archived");
        EXPECT_EQ(wxFileName::FileExists(archived) ? ReadFileBytes(archived) : std::string(), c.archiveHolds);
        if (c.moved)
            EXPECT_TRUE(left.empty()) << left[0].Text();
        else
        {
            ASSERT_EQ(left.size(), 1u);
            EXPECT_EQ(left[0].at, "T:\\arch\\12.tif");
        }
        ShareRemove(other + "/arch");
        ShareRemove(m_share.File("orig"));
    }
    CPathMap::SetTable({{"S:\\", m_share.Path()}});
    ShareRemove(other);
}
