// A file on the share found whatever the case of its extension: the proof
// format setting says "PDF", the outsourcer's file is "A1000.pdf".
#include "Common/Files/AnyCaseExtension.h"
#include "platform/PathMap.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <string>
#include <unistd.h>

TEST(AnyCaseExtension, TheExtensionMatchesInAnyCaseTheRestExactly)
{
    TempDir share;
    TempDir mine;
    CPathMap::SetTable({{"S:\\", share.Path()}});
    wxFileName::Mkdir(share.File("Proof"), 0700, wxPATH_MKDIR_FULL);
    for (const char* name : {"A1000.pdf", "A1001.Pdf", "A1002.PDF", "a1003.pdf", "B1.eps.pdf", "Folder.pdf.d"})
        ASSERT_TRUE(WriteFileBytes(share.File(std::string("Proof/") + name), "%PDF"));
    ASSERT_TRUE(WriteFileBytes(mine.File("Secret.pdf"), "%PDF"));
    ASSERT_EQ(::symlink(mine.File("Secret.pdf").fn_str(), share.File("Proof/Secret.PDF").fn_str()), 0);
    wxFileName::Mkdir(share.File("Proof/C1.pdf"), 0700, wxPATH_MKDIR_FULL);
    const struct
    {
        const char* asked;
        const char* found;
    } cases[] = {
        {"S:\\Proof\\A1000.PDF", "S:\\Proof\\A1000.pdf"},
        {"S:\\Proof\\A1001.PDF", "S:\\Proof\\A1001.Pdf"},
        {"S:\\Proof\\A1002.PDF", "S:\\Proof\\A1002.PDF"},  // exactly as asked
        {"S:\\Proof\\A1003.PDF", ""},                      // the name itself keeps its case
        {"S:\\Proof\\B1.EPS.PDF", ""},                     // only the last extension
        {"S:\\Proof\\B1.eps.PDF", "S:\\Proof\\B1.eps.pdf"},
        {"S:\\Proof\\Secret.pdf", ""},                     // a link is no file
        {"S:\\Proof\\C1.PDF", ""},                         // nor a folder
        {"S:\\Proof\\A1000", ""},                          // no extension, no other name
        {"S:\\Gone\\A1000.PDF", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(FindShareFileAnyExtensionCase(c.asked), c.found) << c.asked;
        EXPECT_EQ(ShareFileExistsAnyExtensionCase(c.asked), *c.found != '\0') << c.asked;
    }
    CPathMap::SetTable({});
}
