#include "Common/Files/CFolderTree.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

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
