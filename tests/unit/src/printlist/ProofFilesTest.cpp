// Finding an ad's proof files on disk: EPS before PDF, preprint pages, the
// fallback stem with the customer's name.
#include "Common/Graphics/CGhostscript.h"
#include "platform/MemoryRegistry.h"
#include "platform/SystemPaths.h"
#include "src/printlist/ProofFiles.h"
#include "tests/support/LocalPaths.h"
#include "tests/support/TempDir.h"
#include "tests/unit/Common/Graphics/PostScriptTestFiles.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>

#include <chrono>
#include <cstdlib>
#include <unistd.h>

namespace
{
std::vector<wxString> Find(const TempDir& dir, bool preprint, int pages, const wxString& customer = "Bloom, Inc.")
{
    return FindProofFiles(dir.Path(), "Q-982", customer, preprint, pages,
                          [](const wxString& p) { return wxFileExists(LocalPathOf(p)) ? p : wxString(); });
}

std::vector<wxString> Names(const TempDir& dir, std::vector<const char*> names)
{
    std::vector<wxString> paths;
    for (const char* name : names)
        paths.push_back(dir.Path() + "\\" + name);
    return paths;
}
}  // namespace

TEST(ProofFiles, FoundByTheNamingRules)
{
    const struct
    {
        std::vector<const char*> present;
        bool preprint;
        int pages;
        std::vector<const char*> found;
    } cases[] = {
        {{"Q-982.eps", "Q-982.pdf"}, false, 1, {"Q-982.eps"}},
        {{"Q-982.pdf"}, false, 1, {"Q-982.pdf"}},
        {{}, false, 1, {}},
        {{"Q-982_P2.eps", "Q-982_P5.eps", "Q-982_P1.pdf"}, true, 6, {"Q-982_P2.eps", "Q-982_P5.eps"}},
        {{"Q-982_P1.pdf", "Q-982_P3.pdf"}, true, 6, {"Q-982_P1.pdf", "Q-982_P3.pdf"}},
        {{"Q-982_P7.eps"}, true, 6, {}},
        {{"Q-982_Bloom, Inc.pdf"}, false, 1, {"Q-982_Bloom, Inc.pdf"}},
        {{"Q-982_Bloom, Inc_P1.eps", "Q-982.pdf"}, true, 1, {"Q-982_Bloom, Inc_P1.eps"}},
    };
    for (const auto& c : cases)
    {
        TempDir dir;
        for (const char* name : c.present)
            WriteFileBytes(dir.File(name), "%!PS");
        // The folder is local here: the mapping only turns the backslashes.
        EXPECT_EQ(Find(dir, c.preprint, c.pages), Names(dir, c.found))
            << (c.present.empty() ? "none" : c.present.front());
    }
}

TEST(ProofFiles, AnEpsProofBecomesARenderedImageAndAnUnreadableOneNone)
{
    TempDir dir, temp;
    CSystemPaths::ReplaceTempFolder(temp.Path());
    IRegistry::Replace(std::make_shared<CMemoryRegistry>());
    CGhostscript::SetStandardLocations(CGhostscript::DefaultLocations());
    wxString library;
    ASSERT_TRUE(LocateGhostscript(library)) << "Ghostscript is not installed";

    WriteFileBytes(dir.File("Q-982.eps"), BoxEps(10, 20, 110, 220));
    wxString told;
    const wxString image = ProofImageMaker()(dir.File("Q-982.eps"), told);
    EXPECT_TRUE(wxFileExists(image));
    EXPECT_EQ(ReadFileBytes(image).substr(0, 2), "\xff\xd8");
    // Neither renders nor carries a preview.
    WriteFileBytes(dir.File("bad.eps"), "not PostScript");
    EXPECT_TRUE(ProofImageMaker()(dir.File("bad.eps"), told).empty());
    EXPECT_TRUE(told.empty()) << "not a picture too large";

    CGhostscript::SetInstallation("", "");
    IRegistry::Replace(nullptr);
    CSystemPaths::ReplaceTempFolder("");
}

// A customer's proof shown in Proof Print Preview draws its page and reaches
// nothing in the user's temporary folder; a proof of a few bytes whose page
// is larger than a picture may be is not drawn.
TEST(ProofFiles, AProofReachesNothingButItsPageAndAHugePageIsNotDrawn)
{
    TempDir dir, temp, shared, elsewhere;
    CSystemPaths::ReplaceTempFolder(temp.Path());
    IRegistry::Replace(std::make_shared<CMemoryRegistry>());
    CGhostscript::SetStandardLocations(CGhostscript::DefaultLocations());
    wxString library;
    ASSERT_TRUE(LocateGhostscript(library)) << "Ghostscript is not installed";
    WriteFileBytes(elsewhere.File("bashrc"), "untouched\n");
    ASSERT_EQ(symlink(elsewhere.File("bashrc").fn_str(), shared.File("link").fn_str()), 0);
    WriteFileBytes(shared.File("kestrovan.log"), "secret\n");
    const std::string before = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    setenv("TMPDIR", shared.Path().fn_str(), 1);

    WriteFileBytes(dir.File("A1000.eps"), BoxEps(0, 0, 50, 40, ReachIntoFolder(std::string(shared.Path().fn_str()))));
    wxString told;
    const wxString image = ProofImageMaker()(dir.File("A1000.eps"), told);
    EXPECT_EQ(ReadFileBytes(image).substr(0, 2), "\xff\xd8");
    EXPECT_EQ(ReadFileBytes(elsewhere.File("bashrc")), "untouched\n");
    wxArrayString there;
    wxDir::GetAllFiles(shared.Path(), &there, "", wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(there.size(), 2u);

    WriteFileBytes(dir.File("Q-982.eps"), "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 30001 10\nshowpage\n");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(ProofImageMaker()(dir.File("Q-982.eps"), told).empty());
    EXPECT_TRUE(told.StartsWith("The picture is ")) << told;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));

    if (before.empty())
        unsetenv("TMPDIR");
    else
        setenv("TMPDIR", before.c_str(), 1);
    CGhostscript::SetInstallation("", "");
    IRegistry::Replace(nullptr);
    CSystemPaths::ReplaceTempFolder("");
}
