#include "Common/Files/CFolderTree.h"
#include "platform/PathMap.h"
#include "tests/support/TempDir.h"
#include "tests/support/UsersOwnFiles.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
void Make(const TempDir& dir, const std::vector<std::string>& files)
{
    for (const std::string& f : files)
    {
        const wxString path = dir.File(f);
        wxFileName::Mkdir(wxFileName(path).GetPath(), 0700, wxPATH_MKDIR_FULL);
        WriteFileBytes(path, f);
    }
}
}

TEST(FolderTreeTest, RemoveTreeDeletesFilesAndWholeFolders)
{
    TempDir dir;
    Make(dir, {"tree/a.zip", "tree/.hidden", "tree/sub/b.txt", "tree/sub/deeper/c", "single.txt"});
    wxFileName::Mkdir(dir.File("tree/empty"), 0700);
    // Paths come as the program keeps them, with backslashes.
    EXPECT_TRUE(RemoveTree(dir.Path() + "\\tree"));
    EXPECT_FALSE(wxFileName::DirExists(dir.File("tree")));
    EXPECT_TRUE(RemoveTree(dir.File("single.txt")));
    EXPECT_FALSE(wxFileName::FileExists(dir.File("single.txt")));
    EXPECT_FALSE(RemoveTree(dir.File("missing")));
}

TEST(FolderTreeTest, LinksAreRemovedButNeverWhatTheyPointAt)
{
    TempDir dir;
    Make(dir, {"mine/keep.txt", "mine/sub/deep.txt", "own.txt", "tree/a.txt", "tree/sub/b.txt"});
    const auto link = [&](const char* target, const char* at) {
        ASSERT_EQ(::symlink(dir.File(target).fn_str(), dir.File(at).fn_str()), 0) << at;
    };
    link("mine", "tree/folder-link");
    link("own.txt", "tree/sub/file-link");
    link("mine", "top-link");
    link("gone", "tree/dangling");
    EXPECT_TRUE(RemoveTree(dir.Path() + "\\tree"));
    EXPECT_TRUE(RemoveTree(dir.Path() + "\\top-link"));
    struct stat st;
    EXPECT_NE(::lstat(dir.File("tree").fn_str(), &st), 0);
    EXPECT_NE(::lstat(dir.File("top-link").fn_str(), &st), 0);
    EXPECT_EQ(ReadFileBytes(dir.File("mine/keep.txt")), "mine/keep.txt");
    EXPECT_EQ(ReadFileBytes(dir.File("mine/sub/deep.txt")), "mine/sub/deep.txt");
    EXPECT_EQ(ReadFileBytes(dir.File("own.txt")), "own.txt");
}

TEST(FolderTreeTest, MoveFolderFilesMovesFilesAndKeepsWhatItCouldNotMove)
{
    TempDir dir;
    Make(dir, {"from/a.zip", "from/b.pdf", "to/b.pdf"});
    EXPECT_TRUE(MoveFolderFiles(dir.Path() + "\\from", dir.Path() + "\\to"));
    EXPECT_EQ(ReadFileBytes(dir.File("to/a.zip")), "from/a.zip");
    EXPECT_EQ(ReadFileBytes(dir.File("to/b.pdf")), "from/b.pdf");
    EXPECT_FALSE(wxFileName::DirExists(dir.File("from")));

    // A subfolder is not moved and not deleted with the source folder.
    Make(dir, {"from2/c.txt", "from2/keep/d.txt"});
    EXPECT_TRUE(MoveFolderFiles(dir.File("from2"), dir.File("to")));
    EXPECT_EQ(ReadFileBytes(dir.File("from2/keep/d.txt")), "from2/keep/d.txt");
    EXPECT_FALSE(wxFileName::FileExists(dir.File("from2/c.txt")));

    // A file whose copy fails stays where it is.
    Make(dir, {"from3/e.txt"});
    EXPECT_FALSE(MoveFolderFiles(dir.File("from3"), dir.File("no-such-folder")));
    EXPECT_TRUE(wxFileName::FileExists(dir.File("from3/e.txt")));

    wxFileName::Mkdir(dir.File("empty"), 0700);
    EXPECT_FALSE(MoveFolderFiles(dir.File("empty"), dir.File("to")));
    EXPECT_FALSE(MoveFolderFiles(dir.File("missing"), dir.File("to")));
}

TEST(FolderTreeTest, ATailOfSeparatorsOrDotsNamesTheEntryItselfNeverWhatALinkThereLeadsTo)
{
    // The system follows a link named before a trailing "/" or "/.", even
    // when told not to follow links.
    for (const char* tail : {"/", "/.", "\\", "\\.", "//", "/./", "\\.\\", "/.\\."})
    {
        SCOPED_TRACE(tail);
        TempDir dir;
        Make(dir, {"mine/keep.txt", "real/a.txt"});
        const wxString link = dir.File("link") + tail;
        ASSERT_EQ(::symlink(dir.File("mine").fn_str(), dir.File("link").fn_str()), 0);
        struct stat st;

        EXPECT_FALSE(IsRealFolder(link));
        EXPECT_TRUE(IsRealFolder(dir.File("real") + tail));

        bool replacedLink = false;
        EXPECT_TRUE(MakeRealFolder(link, replacedLink));
        EXPECT_TRUE(replacedLink);
        EXPECT_TRUE(::lstat(dir.File("link").fn_str(), &st) == 0 && S_ISDIR(st.st_mode));

        ASSERT_EQ(::rmdir(dir.File("link").fn_str()), 0);
        ASSERT_EQ(::symlink(dir.File("mine").fn_str(), dir.File("link").fn_str()), 0);
        EXPECT_TRUE(RemoveTree(link));
        EXPECT_NE(::lstat(dir.File("link").fn_str(), &st), 0);
        EXPECT_TRUE(RemoveTree(dir.File("real") + tail));
        EXPECT_FALSE(wxFileName::DirExists(dir.File("real")));

        EXPECT_EQ(ReadFileBytes(dir.File("mine/keep.txt")), "mine/keep.txt");
    }

    // ".." at the end means wherever a link before it leads; a path of
    // separators names nothing. Such paths are refused.
    TempDir dir;
    Make(dir, {"mine/keep.txt", "sub/b.txt"});
    for (const wxString& path : {dir.File("sub/.."), dir.File("sub\\..\\"), dir.File("sub/../.")})
    {
        SCOPED_TRACE(path);
        bool replacedLink = true;
        EXPECT_FALSE(IsRealFolder(path));
        EXPECT_FALSE(MakeRealFolder(path, replacedLink));
        EXPECT_FALSE(replacedLink);
        EXPECT_FALSE(RemoveTree(path));
    }
    for (const wxString& path : {wxString(), wxString("\\"), wxString("/."), wxString(".")})
    {
        bool replacedLink = false;
        EXPECT_FALSE(IsRealFolder(path)) << path;
        EXPECT_FALSE(MakeRealFolder(path, replacedLink)) << path;
    }
    EXPECT_EQ(ReadFileBytes(dir.File("mine/keep.txt")), "mine/keep.txt");
    EXPECT_EQ(ReadFileBytes(dir.File("sub/b.txt")), "sub/b.txt");
}

TEST(FolderTreeTest, OnlyARegularFileIsCopiedOutOfAFolderWithItsModeAndTimes)
{
    TempDir dir;
    TempDir into;
    Make(dir, {"mine/secret.txt", "folder/plain.txt"});
    struct timespec times[2] = {{1700000000, 0}, {1600000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.File("folder/plain.txt").fn_str(), times, 0), 0);
    // Set-id bits are no part of a copy; the permission bits are.
    ASSERT_EQ(::chmod(dir.File("folder/plain.txt").fn_str(), 04750), 0);
    ASSERT_EQ(::chmod(dir.File("mine/secret.txt").fn_str(), 0604), 0);
    ASSERT_EQ(::symlink(dir.File("mine/secret.txt").fn_str(), dir.File("folder/link.txt").fn_str()), 0);
    ASSERT_EQ(::link(dir.File("mine/secret.txt").fn_str(), dir.File("folder/hard.txt").fn_str()), 0);
    ASSERT_EQ(::mkfifo(dir.File("folder/pipe.txt").fn_str(), 0600), 0);
    ASSERT_EQ(::symlink(dir.File("mine").fn_str(), dir.File("folder-link").fn_str()), 0);

    const wxString copy = CopyRealFile(dir.Path() + "\\folder\\plain.txt", into.Path());
    EXPECT_EQ(copy, into.File("plain.txt"));
    EXPECT_EQ(ReadFileBytes(copy), "folder/plain.txt");
    struct stat st;
    ASSERT_EQ(::stat(copy.fn_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1600000000);
    EXPECT_EQ(st.st_mode & 07777, 0750u);

    // A second hard link of a file is read as the file it is.
    const wxString hard = CopyRealFile(dir.File("folder/hard.txt"), into.Path());
    EXPECT_EQ(ReadFileBytes(hard), "mine/secret.txt");
    ASSERT_EQ(::stat(hard.fn_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);

    // None of these leaves anything behind, and the pipe does not hold the call.
    for (const char* refused : {"folder/link.txt", "folder/pipe.txt", "folder-link/secret.txt", "folder/missing.txt",
                                "folder"})
        EXPECT_EQ(CopyRealFile(dir.File(refused), into.Path()), "") << refused;
    wxArrayString left;
    wxDir::GetAllFiles(into.Path(), &left, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    EXPECT_EQ(left.size(), 2u);
    EXPECT_EQ(ReadFileBytes(dir.File("mine/secret.txt")), "mine/secret.txt");

    // A private folder is the user's alone and goes with everything in it.
    wxString privatePath;
    {
        const CPrivateFolder scratch;
        privatePath = scratch.Path();
        ASSERT_FALSE(privatePath.empty());
        ASSERT_EQ(::stat(privatePath.fn_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_FALSE(CopyRealFile(dir.File("folder/plain.txt"), privatePath).empty());
    }
    EXPECT_FALSE(wxFileName::DirExists(privatePath));
}

TEST(FolderTreeTest, CopyFolderFilesCopiesVisibleFilesOverwritingTargets)
{
    TempDir dir;
    const wxString src = dir.File("src"), dst = dir.File("dst");
    ASSERT_TRUE(wxFileName::Mkdir(src + "/sub", 0755, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxFileName::Mkdir(dst));
    ASSERT_TRUE(WriteFileBytes(src + "/a.eps", "A"));
    ASSERT_TRUE(WriteFileBytes(src + "/b.pdf", "B"));
    ASSERT_TRUE(WriteFileBytes(src + "/.hidden", "H"));
    ASSERT_TRUE(WriteFileBytes(dst + "/a.eps", "old"));

    // Folders as the database holds them, mapped at the moment of copying.
    CPathMap::SetTable({{"S:\\Jobs", dir.Path()}});
    EXPECT_TRUE(CopyFolderFiles("S:\\Jobs\\src", "S:\\Jobs\\dst"));
    CPathMap::SetTable({});
    EXPECT_EQ(ReadFileBytes(dst + "/a.eps"), "A");
    EXPECT_EQ(ReadFileBytes(dst + "/b.pdf"), "B");
    EXPECT_FALSE(wxFileName::FileExists(dst + "/.hidden"));
    EXPECT_FALSE(wxFileName::DirExists(dst + "/sub"));
}

TEST(FolderTreeTest, CopyFolderFilesFailsWithoutSourceFilesOrTarget)
{
    TempDir dir;
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("empty")));
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("one")));
    ASSERT_TRUE(WriteFileBytes(dir.File("one/x.txt"), "x"));
    EXPECT_FALSE(CopyFolderFiles(dir.File("missing"), dir.Path()));
    EXPECT_FALSE(CopyFolderFiles(dir.File("empty"), dir.Path()));
    EXPECT_FALSE(CopyFolderFiles(dir.File("one"), dir.File("no-such-folder")));
    // No path is no folder, not the current one.
    EXPECT_FALSE(CopyFolderFiles("", dir.File("empty")));
    EXPECT_FALSE(CopyFolderFiles(dir.File("one"), ""));
    EXPECT_TRUE(RealFolderEntries(dir.File("empty")).empty());
}

TEST(FolderTreeTest, CopyFolderFilesNeverReadsOrWritesThroughALink)
{
    const struct
    {
        const char* what;
        std::function<void(const TempDir& share, const UsersOwnFiles& mine)> plant;
    } cases[] = {
        {"a source file that is a link",
         [](const TempDir& share, const UsersOwnFiles& mine) {
             ASSERT_EQ(::symlink(mine.File("secret.txt").fn_str(), share.File("src/logo.eps").fn_str()), 0);
         }},
        {"a target that is a link leading nowhere",
         [](const TempDir& share, const UsersOwnFiles& mine) {
             ASSERT_EQ(::symlink(mine.File("new.eps").fn_str(), share.File("dst/a.eps").fn_str()), 0);
         }},
        {"a source folder that is a link",
         [](const TempDir& share, const UsersOwnFiles& mine) {
             ASSERT_TRUE(wxFileName::Rmdir(share.File("src"), wxPATH_RMDIR_RECURSIVE));
             ASSERT_EQ(::symlink(mine.Path().fn_str(), share.File("src").fn_str()), 0);
         }},
        {"a target folder that is a link",
         [](const TempDir& share, const UsersOwnFiles& mine) {
             ASSERT_TRUE(wxFileName::Rmdir(share.File("dst")));
             ASSERT_EQ(::symlink(mine.Path().fn_str(), share.File("dst").fn_str()), 0);
         }},
        {"a listed name that climbs out",
         [](const TempDir& share, const UsersOwnFiles& mine) {
             WriteFileBytes(share.File("src/..\\..\\" + mine.Name() + "\\new.eps"), "planted");
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempDir share;
        const UsersOwnFiles mine;
        CPathMap::SetTable({{"S:\\", share.Path()}});
        ASSERT_TRUE(wxFileName::Mkdir(share.File("src")));
        ASSERT_TRUE(wxFileName::Mkdir(share.File("dst")));
        WriteFileBytes(share.File("src/a.eps"), "A");
        c.plant(share, mine);
        CopyFolderFiles("S:\\src", "S:\\dst");
        CPathMap::SetTable({});
        mine.ExpectUntouched(share.Path());
    }
}

TEST(FolderTreeTest, AFolderMoveAnswersForEveryFileNotForTheLast)
{
    TempDir dir;
    Make(dir, {"arch/Thumbs.db", "mine/12.tif", "orig/keep.txt"});
    // The archived original is a link: what it leads to is no file of the
    // folder, and the folder's move is not whole without it.
    ASSERT_EQ(::symlink(dir.File("mine/12.tif").fn_str(), dir.File("arch/12.tif").fn_str()), 0);
    std::vector<ShareBlock> left;
    EXPECT_FALSE(MoveFolderFiles(dir.File("arch"), dir.File("orig"), &left));
    EXPECT_EQ(ReadFileBytes(dir.File("orig/Thumbs.db")), "arch/Thumbs.db");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].why, ShareRefusal::Link);
    EXPECT_TRUE(left[0].at.EndsWith("12.tif")) << left[0].at;
    EXPECT_EQ(ReadFileBytes(dir.File("mine/12.tif")), "mine/12.tif");

    // Every file moved: the answer is yes, and the folder goes.
    Make(dir, {"arch2/12.tif", "arch2/Thumbs.db"});
    EXPECT_TRUE(MoveFolderFiles(dir.File("arch2"), dir.File("orig")));
    EXPECT_EQ(ReadFileBytes(dir.File("orig/12.tif")), "arch2/12.tif");
    EXPECT_FALSE(wxFileName::DirExists(dir.File("arch2")));
}
