#include "Common/Session/CUtilsDb.h"
#include "platform/PathMap.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

namespace
{
void MakeFile(const TempDir& dir, const char* name, time_t modified)
{
    const wxString path = dir.File(name);
    ASSERT_TRUE(WriteFileBytes(path, "report"));
    const wxDateTime when(modified);
    ASSERT_TRUE(wxFileName(path).SetTimes(&when, &when, nullptr));
}
}

TEST(FindPreflightResultFiles, TheNewestReportWins)
{
    struct Case { std::vector<std::pair<const char*, time_t>> files; const char* expected; };
    const Case cases[] = {
        {{{"comp_Success.log", 1000}, {"comp_Fail.pdf", 2000}}, "S:\\Comp\\comp_Fail.pdf"},
        {{{"comp_Success.log", 3000}, {"comp_Fail.pdf", 2000}}, "S:\\Comp\\comp_Success.log"},
        {{{"comp_Success.txt", 2000}, {"comp_Fail.xml", 2000}}, "S:\\Comp\\comp_Success.txt"},  // ties: success first
        {{{"comp_Success.jpg", 2000}, {"other_Fail.pdf", 3000}, {"comp_Done.pdf", 4000}}, ""},
    };
    for (const Case& c : cases)
    {
        TempDir folder;
        CPathMap::SetTable({{"S:\\Comp", folder.Path()}});
        for (const auto& file : c.files)
            MakeFile(folder, file.first, file.second);
        EXPECT_EQ(FindPreflightResultFiles("S:\\Comp\\comp"), c.expected) << c.expected;
    }
    EXPECT_EQ(FindPreflightResultFiles("S:\\Missing\\comp"), "");
    CPathMap::SetTable({});
}
