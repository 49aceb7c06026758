#include "Common/Base/SessionState.h"
#include "Common/Graphics/CGhostscript.h"
#include "Common/Graphics/CPdfScan.h"
#include "Common/Graphics/PictureBounds.h"
#include "platform/ChildProcess.h"
#include "platform/MemoryRegistry.h"
#include "platform/SystemPaths.h"
#include "tests/support/DecimalCommaLocale.h"
#include "tests/support/SparseFile.h"
#include "tests/support/TempDir.h"
#include "tests/unit/Common/Graphics/JpegTestFiles.h"
#include "tests/unit/Common/Graphics/PostScriptTestFiles.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
using Clock = std::chrono::steady_clock;
// Far above what ending a run takes, far below the run's own time-out.
constexpr auto kEndsWithin = std::chrono::seconds(20);

// An environment variable set for one test.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const wxString& value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
        {
            m_had = true;
            m_old = old;
        }
        setenv(name, value.fn_str(), 1);
    }
    ~ScopedEnv()
    {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had = false;
    std::string m_old;
};

class ScopedChildWait
{
public:
    explicit ScopedChildWait(IChildWait* wait) : m_previous(CChildProcess::ReplaceThreadWait(wait)) {}
    ~ScopedChildWait() { CChildProcess::ReplaceThreadWait(m_previous); }

private:
    IChildWait* m_previous;
};

// The user's Cancel, a moment after the child started; or a wait that
// only notes that it runs.
class TestWait : public IChildWait
{
public:
    explicit TestWait(std::chrono::milliseconds cancelAfter) : m_cancelAfter(cancelAfter) {}
    bool MayStart() override { return mayStart; }
    bool ChildRunning(std::chrono::milliseconds waited) override
    {
        running = true;
        return waited < m_cancelAfter;
    }
    void ChildOver() override { over = true; }

    bool mayStart = true;
    std::atomic<bool> running{false};
    bool over = false;

private:
    std::chrono::milliseconds m_cancelAfter;
};

bool WaitFor(const std::function<bool()>& condition, std::chrono::seconds limit)
{
    const auto until = Clock::now() + limit;
    while (!condition())
    {
        if (Clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// No child of this process is left, running or unreaped.
bool NoChildLeft()
{
    errno = 0;
    return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

// A process whose parent is `parent`, or 0.
pid_t ChildOf(pid_t parent)
{
    DIR* proc = opendir("/proc");
    pid_t found = 0;
    while (dirent* entry = proc ? readdir(proc) : nullptr)
    {
        const pid_t pid = std::atoi(entry->d_name);
        if (pid <= 0)
            continue;
        // A process may end while it is read: the read then throws.
        std::string text;
        try
        {
            std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
            text.assign(std::istreambuf_iterator<char>(stat), std::istreambuf_iterator<char>());
        }
        catch (const std::exception&)
        {
            continue;
        }
        const size_t end = text.rfind(')');
        if (end == std::string::npos)
            continue;
        std::istringstream rest(text.substr(end + 2));
        char state = 0;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent)
        {
            found = pid;
            break;
        }
    }
    if (proc)
        closedir(proc);
    return found;
}

std::string ReadAll(const wxString& path)
{
    std::ifstream in(path.fn_str(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const char* const kEndlessEps = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n{ } loop\n";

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
                                               "-dLastPage=3", "-dNoUserUnit", "-dFIXEDRESOLUTION",
                                               "--permit-file-read=/ads/ad.pdf",
                                               "--permit-file-write=/tmp/CL1", "-f/ads/ad.pdf"};
    EXPECT_EQ(pdf, expected);
    EXPECT_EQ(CGhostscript::RenderArguments("/ads/logo.EPS", "/tmp/CL1", 1)[5], "-dEPSCrop");
    EXPECT_EQ(CGhostscript::RenderArguments("/ads/eps", "/tmp/CL1", 1)[5], "-dUseCropBox");
    // A "%" in the output name is not a page-number format.
    EXPECT_EQ(CGhostscript::RenderArguments("-x.pdf", "/t%d/CL1", 1)[6], "-sOutputFile=/t%%d/CL1");
    EXPECT_EQ(CGhostscript::RenderArguments("-x.pdf", "/t/CL1", 1).back(), "-f-x.pdf");
    // A name its permission patterns would read as a pattern is permitted nothing.
    const std::vector<std::string> pattern = CGhostscript::RenderArguments("/ads/a*.pdf", "/tmp/CL1", 1);
    EXPECT_EQ(std::count_if(pattern.begin(), pattern.end(),
                            [](const std::string& a) { return a.rfind("--permit-file-read", 0) == 0; }),
              0);
    EXPECT_EQ(CGhostscript::BoundingBoxArguments("/usr/bin/gs", "/ads/a b.eps"),
              (std::vector<std::string>{"/usr/bin/gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox",
                                        "--permit-file-read=/ads/a b.eps", "-f/ads/a b.eps"}));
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
        double width, height;
    };
    const std::string eps = "%!PS-Adobe-3.0 EPSF-3.0\n";
    const std::vector<Case> cases = {
        {BoxEps(10, 20, 110, 220), true, 100, 200},
        {"%!PS-Adobe-3.0 EPSF-3.0\r\n%%BoundingBox: -5 -5 95 45\r\n", true, 100, 50},
        // The trailer's box stands for one that says "(atend)".
        {eps + "%%BoundingBox: (atend)\n", false, 0, 0},
        {eps + "%%BoundingBox: (atend)\n%%Page: 1 1\nshowpage\n%%Trailer\n%%BoundingBox: 0 0 300 400\n%%EOF\n", true,
         300, 400},
        {eps + "%%BoundingBox:  (atend) \n" + std::string(2 << 20, '%') + "\n%%Trailer\n%%BoundingBox: 1 2 3 4\n", true,
         2, 2},
        {eps + "%%BoundingBox: 1 2 3\n", false, 0, 0},
        {"%!PS\nshowpage\n", false, 0, 0},
        // Numbers of any size are the size they say, for the size checks to
        // judge; none is wrapped or cut.
        {eps + "%%BoundingBox: 0 0 99999999999999999999 10\n", true, 1e20, 10},
        {eps + "%%BoundingBox: -2147483648 0 2147483647 10\n", true, 4294967295.0, 10},
        {eps + "%%BoundingBox: 0 -2000000000 10 2000000000\n", true, 10, 4e9},
        {eps + "%%BoundingBox: 0 0 612.5 792\n", true, 612.5, 792},
        // A number is read whole or the box is none.
        {eps + "%%BoundingBox: 0 0 1e3 792\n", true, 1000, 792},
        {eps + "%%BoundingBox: 0 0 612x 792\n", false, 0, 0},
        {eps + "%%BoundingBox: 0 0 612 792 5\n", false, 0, 0},
        {eps + "%%BoundingBox: 0 0 1e999 792\n", false, 0, 0},
        // A NUL in a number is part of it, not its end.
        {eps + "%%BoundingBox: 0 0 612" + std::string(1, '\0') + "x 792\n", false, 0, 0},
        {eps + "%%BoundingBox: 0 0 612 792" + std::string(1, '\0') + "\n", false, 0, 0},
        // Blanks are spaces or tabs.
        {eps + "%%BoundingBox:\t0 0 612 792\n", true, 612, 792},
        {eps + "%%BoundingBox: 0\t0\t612 \t792\n", true, 612, 792},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text.substr(0, 200));
        double width = -7, height = -7;
        EXPECT_EQ(ReadEpsBoundingBox(Write("a.eps", c.text), height, width), c.ok);
        if (c.ok)
        {
            EXPECT_EQ(width, c.width);
            EXPECT_EQ(height, c.height);
        }
    }
    // A box past any picture's size is refused by its size, not taken for none.
    double declaredWidth = 0, declaredHeight = 0;
    EXPECT_TRUE(DeclaredPageSize(Write("wide.eps", eps + "%%BoundingBox: 0 0 99999999999 10\n"), declaredWidth,
                                 declaredHeight));
    EXPECT_EQ(declaredWidth, 99999999999.0);
    EXPECT_EQ(WholePoints(612.5), "612");
    EXPECT_EQ(WholePoints(-0.5), "-0");
    double width, height;
    EXPECT_FALSE(ReadEpsBoundingBox(m_dir.File("missing.eps"), height, width));

    // Read up to the comment, not whole: one in a file larger than a scan
    // may read is found, and so is one across the reader's blocks.
    {
        const SparseFile huge(std::string(m_dir.File("huge.eps").fn_str()), kMaxScanBytes + 4096,
                              BoxEps(0, 0, 300, 400));
        ASSERT_TRUE(ReadEpsBoundingBox(m_dir.File("huge.eps"), height, width));
        EXPECT_EQ(width, 300);
        EXPECT_EQ(height, 400);
    }
    for (const size_t before : {(size_t(1) << 20) - 6, (size_t(1) << 20) - 20})
    {
        const std::string text = "%!PS-Adobe-3.0 EPSF-3.0\n%" + std::string(before - 25, 'x') +
                                 "\n%%BoundingBox: 0 0 612 792\n";
        ASSERT_TRUE(ReadEpsBoundingBox(Write("edge.eps", text), height, width)) << before;
        EXPECT_EQ(width, 612);
        EXPECT_EQ(height, 792);
    }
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

// A file from outside tries what -dSAFER leaves open in the user's temporary
// folder and search path: writing through a link planted there, copying what
// another program left there, making a file there. Each road (the page drawn
// by the library, the box measured by the program) draws or measures as
// before and touches none of it.
TEST_F(GhostscriptTest, ARunReachesNothingButItsInputAndOutput)
{
    TempDir shared, elsewhere;
    const wxString victim = elsewhere.File("bashrc");
    ASSERT_TRUE(WriteFileBytes(victim, "untouched\n"));
    ASSERT_EQ(symlink(victim.fn_str(), shared.File("link").fn_str()), 0);
    ASSERT_TRUE(WriteFileBytes(shared.File("kestrovan.log"), "secret\n"));
    const ScopedEnv tmpdir("TMPDIR", shared.Path());
    const ScopedEnv gsLib("GS_LIB", shared.Path());
    const std::string attempts = ReachIntoFolder(std::string(shared.Path().fn_str()));
    const wxString eps = Write("A1000.eps", BoxEps(0, 0, 50, 40, attempts));

    wxString jpeg;
    ASSERT_TRUE(RenderPageToJpeg(eps, jpeg, 1));
    const JpegInfo info = ReadTestJpeg(jpeg.ToStdString());
    EXPECT_EQ(info.width, 50);
    EXPECT_EQ(info.height, 40);
    wxString width, height;
    GetBoundingBoxWithGhostscript(eps, width, height);
    // The measured box of the marks may round one point outwards.
    long w = 0, h = 0;
    EXPECT_TRUE(width.ToLong(&w) && height.ToLong(&h)) << width << " " << height;
    EXPECT_NEAR(w, 50, 1);
    EXPECT_NEAR(h, 40, 1);

    EXPECT_EQ(ReadAll(victim), "untouched\n");
    wxArrayString there;
    wxDir::GetAllFiles(shared.Path(), &there, "", wxDIR_FILES | wxDIR_HIDDEN);
    there.Sort();
    EXPECT_EQ(there.size(), 2u) << (there.empty() ? wxString() : there[there.size() - 1]);
    // Only the page is left of the run in the program's temporary folder.
    wxArrayString left;
    wxDir::GetAllFiles(m_temp.Path(), &left, "", wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    EXPECT_EQ(left.size(), 1u);
    wxDir temp(m_temp.Path());
    wxString folder;
    EXPECT_FALSE(temp.GetFirst(&folder, "kvgs-*", wxDIR_DIRS | wxDIR_HIDDEN)) << folder;
}

// The interpreter takes the name of the file it is given as a pattern of
// what it may read: a file named with "*" or "?" reads nothing beside it on
// either road (this one stops drawing, and draws another box, when it can).
TEST_F(GhostscriptTest, AFileNamedLikeAPatternReadsNothingBesideIt)
{
    TempDir shared;
    ASSERT_TRUE(WriteFileBytes(shared.File("ad-x.eps"), "secret\n"));
    const std::string at = std::string(shared.Path().fn_str()) + "/";
    const std::string tryRead = "/read { (" + at + "ad-x.eps) (r) file 10 string readstring pop pop } def\n"
                                "{ read } stopped not { 0 0 1 setrgbcolor 0 0 20 20 rectfill quit } if\n";
    for (const char* name : {"ad*.eps", "a?-x.eps", "*"})
    {
        SCOPED_TRACE(name);
        const wxString eps = shared.File(name);
        ASSERT_TRUE(WriteFileBytes(eps, BoxEps(0, 0, 50, 40, tryRead)));
        wxString jpeg;
        EXPECT_TRUE(RenderPageToJpeg(eps, jpeg, 1));
        wxString width, height;
        GetBoundingBoxWithGhostscript(eps, width, height);
        long w = 0;
        EXPECT_TRUE(width.ToLong(&w)) << width;
        EXPECT_NEAR(w, 50, 1);
    }
}

// A file that never ends: the user's Cancel ends the run at once on either
// road, and a wait already cancelled starts none.
TEST_F(GhostscriptTest, ACancelledWaitEndsTheRunAtOnce)
{
    CGhostscript::SetTimeoutMs(120000);
    const wxString endless = Write("endless.eps", kEndlessEps);
    struct Road
    {
        const char* name;
        std::function<bool()> run;
    };
    const std::vector<Road> roads = {
        {"page", [&] { wxString jpeg; return RenderPageToJpeg(endless, jpeg, 1); }},
        {"box",
         [&] {
             wxString width, height;
             GetBoundingBoxWithGhostscript(endless, width, height);
             return width != "-1";
         }},
    };
    for (const Road& road : roads)
    {
        SCOPED_TRACE(road.name);
        TestWait wait(std::chrono::milliseconds(300));
        const ScopedChildWait scope(&wait);
        const auto start = Clock::now();
        EXPECT_FALSE(road.run());
        EXPECT_LT(Clock::now() - start, kEndsWithin);
        EXPECT_TRUE(wait.over);
        EXPECT_TRUE(NoChildLeft());

        TestWait refused(std::chrono::milliseconds(300));
        refused.mayStart = false;
        const ScopedChildWait refusedScope(&refused);
        EXPECT_FALSE(road.run());
        EXPECT_FALSE(refused.running);
    }
}

// A quitting program ends a run another thread waits for, at once (the
// measuring program's road here: the child of a sanitized program with
// threads starts a program at once; both roads share the wait).
TEST_F(GhostscriptTest, AQuitEndsARunOnAnyThread)
{
    CGhostscript::SetTimeoutMs(120000);
    const wxString endless = Write("endless.eps", kEndlessEps);
    TestWait wait(std::chrono::hours(1));
    bool drawn = true;
    std::thread worker([&] {
        const ScopedChildWait scope(&wait);
        wxString width, height;
        GetBoundingBoxWithGhostscript(endless, width, height);
        drawn = width != "-1";
    });
    const bool started = WaitFor([&] { return wait.running.load(); }, std::chrono::seconds(30));
    const auto start = Clock::now();
    CChildProcess::AbandonChildren();
    worker.join();
    CChildProcess::ResumeChildren();
    EXPECT_TRUE(started);
    EXPECT_LT(Clock::now() - start, kEndsWithin);
    EXPECT_FALSE(drawn);
    EXPECT_TRUE(NoChildLeft());
}

// A quit is over for the next session: its preview loader draws again (a
// program started anew in one process, as the windowed tests start it).
TEST_F(GhostscriptTest, ANewSessionRunsChildrenOnAnyThreadAgain)
{
    CChildProcess::AbandonChildren();
    ResetSessionState();
    int code = -1;
    std::thread([&] { code = CChildProcess::RunForked([] { return 7; }, 30000); }).join();
    CChildProcess::ResumeChildren();
    EXPECT_EQ(code, 7);
}

// A program killed while a page is drawn leaves no interpreter running.
TEST_F(GhostscriptTest, AKilledProgramLeavesNoRunBehind)
{
    CGhostscript::SetTimeoutMs(120000);
    const wxString endless = Write("endless.eps", kEndlessEps);
    // Orphans come to this process, which can then see how they end.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0)
    {
        wxString jpeg;
        RenderPageToJpeg(endless, jpeg, 1);
        _exit(0);
    }
    pid_t run = 0;
    EXPECT_TRUE(WaitFor([&] { return (run = ChildOf(program)) > 0; }, std::chrono::seconds(30)));
    kill(program, SIGKILL);
    waitpid(program, nullptr, 0);
    int status = 0;
    const bool ended = run > 0 && WaitFor([&] { return waitpid(run, &status, WNOHANG) == run; }, kEndsWithin);
    if (run > 0 && !ended)
    {
        kill(run, SIGKILL);
        waitpid(run, nullptr, 0);
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(NoChildLeft());
}

// A page larger than a picture may be is not drawn, however small its file.
TEST_F(GhostscriptTest, APageLargerThanAPictureIsNotDrawn)
{
    CGhostscript::SetTimeoutMs(60000);
    struct Case
    {
        const char* name;
        int width, height;
    };
    for (const Case& c : {Case{"a side too long", 30001, 10}, Case{"too many pixels", 15000, 15000}})
    {
        SCOPED_TRACE(c.name);
        const wxString eps = Write("bomb.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 " +
                                                   std::to_string(c.width) + " " + std::to_string(c.height) +
                                                   "\nshowpage\n");
        const auto start = Clock::now();
        wxString jpeg, told;
        EXPECT_FALSE(RenderPageToJpeg(eps, jpeg, 1, &told));
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(20));
        EXPECT_EQ(told, PictureTooLargeText(uint64_t(c.width), uint64_t(c.height), uint64_t(c.width) * c.height));
    }
    wxString jpeg;
    EXPECT_TRUE(RenderPageToJpeg(Write("wide.eps", BoxEps(0, 0, 30000, 10)), jpeg, 1));
}

namespace
{
// A one-page PDF: the page tree node and the page get `pages` and `page`
// in their dictionaries; `more` are the texts of objects 4, 5, ...
std::string OnePagePdf(const std::string& pages, const std::string& page, const std::vector<std::string>& more = {})
{
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                        "<< /Type /Pages /Kids [3 0 R] /Count 1 " + pages + " >>",
                                        "<< /Type /Page /Parent 2 0 R " + page + " >>"};
    objects.insert(objects.end(), more.begin(), more.end());
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i)
    {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets)
    {
        char line[24];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    return pdf + "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
}
}  // namespace

// However a PDF declares its page (corners in either order, the
// box in an object of its own or in the page tree above the page), one larger
// than a picture may be is not drawn; the same page at a size that may is.
TEST_F(GhostscriptTest, APageDeclaredInAnyWayLargerThanAPictureIsNotDrawn)
{
    CGhostscript::SetTimeoutMs(60000);
    struct Case
    {
        const char* name;
        std::function<std::string(const std::string& box)> file;
    };
    const std::vector<Case> cases = {
        {"corners swapped", [](const std::string& b) { return OnePagePdf("", "/MediaBox [" + b + "]"); }},
        {"in the page tree", [](const std::string& b) { return OnePagePdf("/MediaBox [" + b + "]", ""); }},
        {"in an object", [](const std::string& b) { return OnePagePdf("", "/MediaBox 4 0 R", {"[" + b + "]"}); }},
        // The largest box the file names, one large object naming itself
        // 200,000 times: each is read once, or the file took hours.
        {"named many times",
         [](const std::string& b) {
             std::string named;
             for (int i = 0; i < 200000; ++i)
                 named += "/MediaBox 4 0 R ";
             return OnePagePdf("", "", {named + "[" + b + "]"});
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        wxString jpeg;
        EXPECT_FALSE(RenderPageToJpeg(Write("huge.pdf", c.file("40000 10 0 0")), jpeg, 1));
        EXPECT_TRUE(RenderPageToJpeg(Write("fine.pdf", c.file("400 10 0 0")), jpeg, 1));
    }
}

// A file that draws larger than it declares (an EPS asking for another page
// size or resolution, a PDF page scaled by its user unit) is drawn at the
// size it declares, quickly, into a page only the user can read.
TEST_F(GhostscriptTest, ADrawingLargerThanItDeclaresIsDrawnAtItsDeclaredSize)
{
    CGhostscript::SetTimeoutMs(60000);
    const std::string eps = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 100\n";
    struct Case
    {
        const char* name;
        wxString file;
        int width, height;
    };
    const std::vector<Case> cases = {
        {"page size", Write("size.eps", eps + "<< /PageSize [20000 20000] >> setpagedevice\n0 0 moveto 50 50 lineto stroke showpage\n"),
         100, 100},
        {"resolution", Write("dpi.eps", eps + "<< /HWResolution [3000 3000] >> setpagedevice\n0 0 moveto 50 50 lineto stroke showpage\n"),
         100, 100},
        {"user unit", Write("unit.pdf", OnePagePdf("", "/MediaBox [0 0 100 50] /UserUnit 300")), 100, 50},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto start = Clock::now();
        wxString jpeg, told;
        ASSERT_TRUE(RenderPageToJpeg(c.file, jpeg, 1, &told));
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(20));
        const JpegInfo info = ReadTestJpeg(jpeg.ToStdString());
        ASSERT_TRUE(info.ok);
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        struct stat made;
        ASSERT_EQ(stat(jpeg.fn_str(), &made), 0);
        EXPECT_EQ(made.st_mode & 07777, 0600u);
        EXPECT_EQ(told, "");
        wxRemoveFile(jpeg);
    }
}

// The interpreter's run is bounded in memory and in the size of what it
// writes: a drawing that grows without end meets them instead of the user's
// memory and disk.
TEST_F(GhostscriptTest, ARunIsBoundedInMemoryAndFileSize)
{
    CGhostscript::SetTimeoutMs(120000);
    const wxString endless = Write("endless.eps", kEndlessEps);
    std::atomic<bool> cancel{false};
    class CancelWhenAsked : public IChildWait
    {
    public:
        explicit CancelWhenAsked(const std::atomic<bool>& cancel) : m_cancel(cancel) {}
        bool MayStart() override { return true; }
        bool ChildRunning(std::chrono::milliseconds) override { return !m_cancel; }
        void ChildOver() override {}

    private:
        const std::atomic<bool>& m_cancel;
    } wait(cancel);
    std::thread worker([&] {
        const ScopedChildWait scope(&wait);
        wxString jpeg;
        RenderPageToJpeg(endless, jpeg, 1);
    });
    pid_t run = 0;
    EXPECT_TRUE(WaitFor([&] { return (run = ChildOf(getpid())) > 0; }, std::chrono::seconds(30)));
    // The soft limits of the run, as the kernel holds them once the child
    // has set them.
    std::string memory, fileSize;
    WaitFor(
        [&] {
            memory.clear();
            fileSize.clear();
            std::istringstream limits(ReadAll(wxString::Format("/proc/%d/limits", int(run))));
            for (std::string line; std::getline(limits, line);)
            {
                std::istringstream fields(line.substr(std::min<size_t>(line.size(), 26)));
                if (line.rfind("Max address space", 0) == 0)
                    fields >> memory;
                else if (line.rfind("Max file size", 0) == 0)
                    fields >> fileSize;
            }
            return !memory.empty() && memory != "unlimited" && !fileSize.empty() && fileSize != "unlimited";
        },
        std::chrono::seconds(10));
    cancel = true;
    worker.join();
    EXPECT_NE(memory, "");
    EXPECT_NE(memory, "unlimited");
    ASSERT_NE(fileSize, "");
    ASSERT_NE(fileSize, "unlimited");
    EXPECT_LE(std::stoull(fileSize), uint64_t(256) * 1024 * 1024);
    EXPECT_TRUE(NoChildLeft());
}

// The renderer runs in a copy of the program: it reads and writes its numbers
// in the locale its own environment names, not in the user's language (a
// decimal comma left its text undrawn).
TEST_F(GhostscriptTest, TheRenderersCopyTakesTheLocaleOfItsOwnEnvironment)
{
    TempDir locales;
    if (!UseDecimalCommaLocale(locales.Path()))
        GTEST_SKIP() << "no decimal-comma locale is installed or can be built here";
    CChildOptions options;
    options.ownEnvironment = true;
    options.environment = {"PATH=/usr/bin:/bin", "LC_ALL=C"};
    const int point = CChildProcess::RunForked([] { return int(std::localeconv()->decimal_point[0]); }, 30000, options);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(point, '.');
}
