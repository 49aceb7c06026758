#include "Common/Graphics/CGhostscript.h"
#include "platform/MemoryRegistry.h"
#include "platform/SystemPaths.h"
#include "tests/support/TempDir.h"
#include "tests/unit/Common/Graphics/JpegTestFiles.h"
#include "tests/unit/Common/Graphics/PostScriptTestFiles.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <chrono>
#include <sys/stat.h>

namespace
{
class GhostscriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CSystemPaths::ReplaceTempFolder(m_temp.Path());
        wxString library;
        IRegistry::Replace(std::make_shared<CMemoryRegistry>());
        CGhostscript::SetStandardLocations(CGhostscript::DefaultLocations());
        ASSERT_TRUE(LocateGhostscript(library)) << "Ghostscript is not installed";
    }
    void TearDown() override
    {
        CGhostscript::SetInstallation("", "");
        CGhostscript::SetStandardLocations(CGhostscript::DefaultLocations());
        IRegistry::Replace(nullptr);
        CGhostscript::SetTimeoutMs(120000);
        CSystemPaths::ReplaceTempFolder("");
    }
    wxString Write(const wxString& name, const std::string& bytes)
    {
        const wxString path = m_dir.File(name);
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return path;
    }
    // A fake installation: an empty library file and an executable "gs".
    wxString FakeInstallation(const wxString& folder, bool withProgram)
    {
        const wxString dir = m_dir.File(folder);
        wxFileName::Mkdir(dir + "/lib", 0700, wxPATH_MKDIR_FULL);
        wxFileName::Mkdir(dir + "/bin", 0700, wxPATH_MKDIR_FULL);
        WriteFileBytes(dir + "/lib/libgs.so.10", "");
        if (withProgram)
        {
            WriteFileBytes(dir + "/bin/gs", "#!/bin/sh\n");
            chmod((dir + "/bin/gs").fn_str(), 0700);
        }
        return dir + "/lib/libgs.so.10";
    }
    TempDir m_dir;
    TempDir m_temp;
};
}

TEST_F(GhostscriptTest, RendersTheCroppedEpsAndTheChosenPdfPageAtTheirSize)
{
    wxString jpeg;
    ASSERT_TRUE(RenderPageToJpeg(Write("logo.EPS", BoxEps(10, 20, 110, 220)), jpeg, 1));
    EXPECT_EQ(wxFileName(jpeg).GetPath(), m_temp.Path());
    EXPECT_TRUE(wxFileName(jpeg).GetFullName().StartsWith("CL"));
    JpegInfo info = ReadTestJpeg(jpeg.ToStdString());
    ASSERT_TRUE(info.ok);
    EXPECT_EQ(info.width, 100);
    EXPECT_EQ(info.height, 200);

    const wxString pdf = m_dir.File("ad.pdf");
    ASSERT_TRUE(WritePdfWithGhostscript(m_dir, PagesProgram({{200, 100}, {300, 150}, {120, 240}}, "DeviceRGB"), pdf));
    ASSERT_TRUE(RenderPageToJpeg(pdf, jpeg, 3));
    info = ReadTestJpeg(jpeg.ToStdString());
    ASSERT_TRUE(info.ok);
    EXPECT_EQ(info.width, 120);
    EXPECT_EQ(info.height, 240);
}

TEST_F(GhostscriptTest, FailedRenderingsClearTheNameAndLeaveNoFile)
{
    const wxString pdf = m_dir.File("one.pdf");
    ASSERT_TRUE(WritePdfWithGhostscript(m_dir, PagesProgram({{200, 100}}, "DeviceGray"), pdf));
    const wxString endless = Write("endless.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n{ } loop\n");
    const wxString garbage = Write("garbage.pdf", "%PDF-1.4\nthis is no pdf\n");

    struct Case
    {
        const char* name;
        wxString source;
        int page;
    };
    CGhostscript::SetTimeoutMs(1500);
    const std::vector<Case> cases = {
        {"page past the end", pdf, 2},
        {"no file", m_dir.File("missing.pdf"), 1},
        {"empty source name", "", 1},
        {"not a document", garbage, 1},
        {"never finishes", endless, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto start = std::chrono::steady_clock::now();
        wxString jpeg = "previous";
        EXPECT_FALSE(RenderPageToJpeg(c.source, jpeg, c.page));
        EXPECT_EQ(jpeg, "");
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    }
    wxArrayString left;
    wxDir::GetAllFiles(m_temp.Path(), &left);
    EXPECT_TRUE(left.empty()) << left.size();

    CGhostscript::SetInstallation("", "");
    wxString jpeg;
    EXPECT_FALSE(RenderPageToJpeg(pdf, jpeg, 1));
    CGhostscript::SetInstallation(FakeInstallation("broken", true), "");
    EXPECT_FALSE(RenderPageToJpeg(pdf, jpeg, 1));
    EXPECT_EQ(jpeg, "");
}

TEST_F(GhostscriptTest, ArgumentsAreSafeAndPickTheCropByExtension)
{
    const std::vector<std::string> pdf = CGhostscript::RenderArguments("/ads/ad.pdf", "/tmp/CL1", 3);
    const std::vector<std::string> expected = {"gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=jpeg",
                                               "-dUseCropBox", "-sOutputFile=/tmp/CL1", "-dFirstPage=3",
                                               "-dLastPage=3", "-f/ads/ad.pdf"};
    EXPECT_EQ(pdf, expected);
    EXPECT_EQ(CGhostscript::RenderArguments("/ads/logo.EPS", "/tmp/CL1", 1)[5], "-dEPSCrop");
    EXPECT_EQ(CGhostscript::RenderArguments("/ads/eps", "/tmp/CL1", 1)[5], "-dUseCropBox");
    // A "%" in the output name is not a page-number format.
    EXPECT_EQ(CGhostscript::RenderArguments("-x.pdf", "/t%d/CL1", 1)[6], "-sOutputFile=/t%%d/CL1");
    EXPECT_EQ(CGhostscript::RenderArguments("-x.pdf", "/t/CL1", 1)[9], "-f-x.pdf");
    EXPECT_EQ(CGhostscript::BoundingBoxArguments("/usr/bin/gs", "/ads/a b.eps"),
              (std::vector<std::string>{"/usr/bin/gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox",
                                        "-f/ads/a b.eps"}));
}

TEST_F(GhostscriptTest, BoundingBoxFromThePdfPageOrFromTheProgram)
{
    const wxString pdf = m_dir.File("letter.pdf");
    ASSERT_TRUE(WritePdfWithGhostscript(m_dir, PagesProgram({{612, 792}}, "DeviceGray"), pdf));
    const wxString program = CGhostscript::ProgramPath();
    wxString width, height;
    // The page box is read from the file; no program is needed.
    CGhostscript::SetInstallation(CGhostscript::LibraryPath(), "");
    GetBoundingBoxWithGhostscript(pdf, width, height);
    EXPECT_EQ(width, "612");
    EXPECT_EQ(height, "792");

    CGhostscript::SetInstallation(CGhostscript::LibraryPath(), program);
    GetBoundingBoxWithGhostscript(Write("box.eps", BoxEps(10, 20, 110, 220)), width, height);
    // The measured box of the marks may round one point outwards.
    long w = 0, h = 0;
    EXPECT_TRUE(width.ToLong(&w)) << width;
    EXPECT_TRUE(height.ToLong(&h)) << height;
    EXPECT_NEAR(w, 110, 1);
    EXPECT_NEAR(h, 220, 1);

    GetBoundingBoxWithGhostscript(m_dir.File("missing.eps"), width, height);
    EXPECT_EQ(width, "0");
    EXPECT_EQ(height, "0");

    CGhostscript::SetTimeoutMs(1500);
    GetBoundingBoxWithGhostscript(Write("endless.eps", "%!PS\n{ } loop\n"), width, height);
    EXPECT_EQ(width, "-1");
    EXPECT_EQ(height, "-1");
    CGhostscript::SetInstallation(CGhostscript::LibraryPath(), "");
    GetBoundingBoxWithGhostscript(Write("box.eps", BoxEps(0, 0, 5, 5)), width, height);
    EXPECT_EQ(width, "-1");
}

TEST_F(GhostscriptTest, EpsBoundingBoxComment)
{
    struct Case
    {
        std::string text;
        bool ok;
        int width, height;
    };
    const std::vector<Case> cases = {
        {BoxEps(10, 20, 110, 220), true, 100, 200},
        {"%!PS-Adobe-3.0 EPSF-3.0\r\n%%BoundingBox: -5 -5 95 45\r\n", true, 100, 50},
        {"%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: (atend)\n", false, 0, 0},
        {"%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 1 2 3\n", false, 0, 0},
        {"%!PS\nshowpage\n", false, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        int width = -7, height = -7;
        EXPECT_EQ(ReadEpsBoundingBox(Write("a.eps", c.text), height, width), c.ok);
        if (c.ok)
        {
            EXPECT_EQ(width, c.width);
            EXPECT_EQ(height, c.height);
        }
    }
    int width, height;
    EXPECT_FALSE(ReadEpsBoundingBox(m_dir.File("missing.eps"), height, width));
}

TEST_F(GhostscriptTest, LocatingPrefersTheGplKeyAndNeedsTheProgramBesideTheLibrary)
{
    auto registry = std::make_shared<CMemoryRegistry>();
    const wxString afpl = FakeInstallation("afpl", true);
    const wxString gpl = FakeInstallation("gpl", true);
    const wxString lonely = FakeInstallation("lonely", false);
    registry->WriteValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\AFPL GhostScript\\8.54", "GS_DLL", afpl);
    registry->WriteValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\GPL GhostScript\\9.05", "GS_DLL", lonely);
    registry->WriteValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\GPL GhostScript\\10.00", "GS_DLL", gpl);
    IRegistry::Replace(registry);
    CGhostscript::SetStandardLocations({});

    wxString path;
    ASSERT_TRUE(LocateGhostscript(path));
    EXPECT_EQ(path, gpl);
    EXPECT_EQ(CGhostscript::LibraryPath(), gpl);
    EXPECT_EQ(CGhostscript::ProgramPath(), m_dir.File("gpl/bin/gs"));

    // Only installations without their program, and no standard one: missing.
    auto lonelyOnly = std::make_shared<CMemoryRegistry>();
    lonelyOnly->WriteValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\GPL GhostScript\\9.05", "GS_DLL", lonely);
    IRegistry::Replace(lonelyOnly);
    path = "unchanged";
    EXPECT_FALSE(LocateGhostscript(path));
    EXPECT_EQ(path, "unchanged");

    // Without registry entries the standard locations decide.
    IRegistry::Replace(std::make_shared<CMemoryRegistry>());
    CGhostscript::SetStandardLocations({{lonely, m_dir.File("lonely/bin/gs")}, {afpl, m_dir.File("afpl/bin/gs")}});
    ASSERT_TRUE(LocateGhostscript(path));
    EXPECT_EQ(path, afpl);
}
