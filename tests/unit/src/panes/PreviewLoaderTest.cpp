// Where the preview loader looks for an ad's picture and in which order,
// over folders made here: the decoder and the renderer are stand-ins that
// say what they were asked, and the files' contents say whether they decode
// ("JPEG"), carry a TIFF preview ("TIFF") or render ("PAGE").
#include "src/panes/PreviewFit.h"
#include "src/panes/PreviewLoader.h"
#include "Common/Prefs/CReadPrefs.h"
#include "platform/AtomicFile.h"
#include "platform/PathMap.h"
#include "platform/SystemPaths.h"
#include "tests/support/LocalPaths.h"
#include "tests/support/SparseFile.h"
#include "tests/support/StalledService.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPrompt.h"
#include "webservice/CWsCallContext.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>
#include <unistd.h>

namespace
{
class FakeDecoder : public IPreviewDecoder
{
public:
    bool LoadFile(const wxString& path, wxString& tooLarge) override
    {
        const std::string bytes = ReadFileBytes(path);
        if (bytes.rfind("HUGE", 0) == 0)
            tooLarge = "too many pixels";
        log += "load " + Name(path) + ";";
        lastSize = bytes.size();
        shown = bytes.rfind("JPEG", 0) == 0 ? Name(path) : "";
        return !shown.empty();
    }
    bool LoadEmbeddedPreview(const wxString& path, wxString&) override
    {
        log += "tiff " + Name(path) + ";";
        const bool ok = ReadFileBytes(path).find("TIFF") != std::string::npos;
        shown = ok ? Name(path) : "";
        return ok;
    }
    void LoadNoPreview() override
    {
        log += "nopreview;";
        shown = "nopreview";
    }
    void Clear() override
    {
        log += "clear;";
        shown.clear();
    }
    static std::string Name(const wxString& path)
    {
        const wxString name = wxFileName(path).GetFullName();
        // Temporary files differ in their random part only.
        for (const char* prefix : {"KVJPG", "KVEPS", "KVPDF"})
            if (name.StartsWith(prefix))
                return prefix;
        return name.ToStdString();
    }

    std::string log;
    std::string shown;
    size_t lastSize = 0;
};

class PreviewLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CPathMap::SetTable({{"S:\\", m_share.Path() + "/"}});
        CSystemPaths::ReplaceTempFolder(m_temp.Path());
    }
    void Put(const wxString& windowsPath, const std::string& bytes)
    {
        const wxString local = LocalPathOf(windowsPath);
        wxFileName::Mkdir(wxFileName(local).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        WriteFileBytes(local, bytes);
    }
    CPreviewLoader Loader()
    {
        return CPreviewLoader(
            m_decoder,
            [this](const wxString& sql, std::vector<unsigned char>& data, int32_t& count, wxString& type) {
                m_sql.push_back(sql);
                const Blob& blob = sql.Contains("EPSBlobId") ? m_eps : m_preview;
                data.assign(blob.bytes.begin(), blob.bytes.end());
                count = blob.count;
                type = blob.type;
            },
            [this](const wxString& path, wxString& jpeg, wxString& tooLarge) {
                m_decoder.log += "render " + FakeDecoder::Name(path) + ";";
                if (ReadFileBytes(path).find("HUGEPAGE") != std::string::npos)
                {
                    tooLarge = "a page of too many pixels";
                    return false;
                }
                if (ReadFileBytes(path).find("PAGE") == std::string::npos)
                    return false;
                jpeg = m_temp.File("rendered.jpg");
                return WriteFileBytes(jpeg, "JPEG page");
            });
    }
    CPreviewRequest AdFolderRequest(const wxString& adNumber, bool preprint = false, int pages = 1)
    {
        CPreviewRequest request;
        request.row = 0;
        request.adNumber = adNumber;
        request.preprint = preprint;
        request.pageCount = pages;
        request.adPreview = "1";
        request.adFolder = "S:\\ads\\";
        return request;
    }

    struct Blob
    {
        std::string bytes;
        int32_t count = 0;
        wxString type;
    };

    TempDir m_share, m_temp;
    FakeDecoder m_decoder;
    Blob m_preview, m_eps;
    std::vector<wxString> m_sql;
};
} // namespace

TEST(PreviewFitTest, NeverEnlargesShrinksInProportionAndClearsTheBottom)
{
    struct Case
    {
        int w, h, clientW, clientH, fitW, fitH;
    } cases[] = {
        {100, 50, 400, 400, 100, 45},  // smaller than the box: only 5 off the height
        {1000, 500, 205, 215, 200, 95}, // box 200 x 200, r = 5
        {100, 8, 400, 400, 100, 8},    // too low to lose 5
        {1000, 500, 3, 400, 1, 380},   // a pane narrower than its margin: a box 1 wide
    };
    for (const Case& c : cases)
    {
        const CPreviewFit fit = FitPreviewSize(c.w, c.h, c.clientW, c.clientH);
        EXPECT_EQ(fit.width, c.fitW) << c.w << "x" << c.h << " in " << c.clientW << "x" << c.clientH;
        EXPECT_EQ(fit.height, c.fitH) << c.w << "x" << c.h << " in " << c.clientW << "x" << c.clientH;
    }
}

TEST_F(PreviewLoaderTest, TheAdFolderIsSearchedInItsOrder)
{
    struct Case
    {
        const char* adNumber;
        bool preprint;
        std::map<std::string, std::string> files;
        const char* log;
        const char* shown;
        bool recorded;
    } cases[] = {
        {"A1000", false, {{"A1000.jpeg", "JPEG"}, {"A1000.eps", "TIFF"}}, "load A1000.jpeg;", "A1000.jpeg", false},
        {"A1000", false, {{"A1000.jpg", "JPEG"}, {"A1000.pdf", "PAGE"}}, "load A1000.jpg;", "A1000.jpg", false},
        // An EPS with its own TIFF preview goes before the PDF.
        {"A1000", false, {{"A1000.eps", "TIFF"}, {"A1000.pdf", "PAGE"}}, "tiff A1000.eps;", "A1000.eps", true},
        // An EPS that neither shows nor renders lets the PDF try.
        {"A1000",
         false,
         {{"A1000.eps", "junk"}, {"A1000.pdf", "PAGE"}},
         "tiff A1000.eps;render A1000.eps;render A1000.pdf;load rendered.jpg;",
         "rendered.jpg",
         true},
        {"A1000", false, {{"A1000.pdf", "junk"}}, "render A1000.pdf;nopreview;", "nopreview", false},
        // Long numbers: the first ten digits without leading zeros, then with the rest.
        {"0001234567123", false, {{"1234567123.eps", "TIFF"}}, "tiff 1234567123.eps;", "1234567123.eps", true},
        {"0001234567123", false, {{"1234567.jpg", "JPEG"}}, "load 1234567.jpg;", "1234567.jpg", true},
        {"P2000", true, {{"P2000.eps", "TIFF"}, {"P2000_P1.pdf", "PAGE"}},
         "render P2000_P1.pdf;load rendered.jpg;", "rendered.jpg", true},
        {"A1000", false, {{"B9.jpg", "JPEG"}}, "nopreview;", "nopreview", false},
        // The share tells the case of an extension, the files' makers do not.
        {"A1000", false, {{"A1000.PDF", "PAGE"}}, "render A1000.PDF;load rendered.jpg;", "rendered.jpg", true},
        {"A1000", false, {{"A1000.Jpg", "JPEG"}}, "load A1000.Jpg;", "A1000.Jpg", false},
        {"A1000", false, {{"sub\\A1000_PROOF_1.PDF", "PAGE"}}, "render A1000_PROOF_1.PDF;load rendered.jpg;",
         "rendered.jpg", true},
    };
    for (const Case& c : cases)
    {
        TempDir folder;
        CPathMap::SetTable({{"S:\\", folder.Path() + "/"}});
        for (const auto& file : c.files)
            Put("S:\\ads\\" + file.first, file.second);
        m_decoder = FakeDecoder();
        const CPreviewResult result = Loader().LoadPreview(AdFolderRequest(c.adNumber, c.preprint, 3));
        EXPECT_TRUE(result.attempted);
        EXPECT_EQ(m_decoder.log, c.log) << c.adNumber << " " << c.files.begin()->first;
        EXPECT_EQ(m_decoder.shown, c.shown) << c.adNumber << " " << c.files.begin()->first;
        EXPECT_EQ(!result.sourcePath.empty(), c.recorded) << c.adNumber << " " << c.files.begin()->first;
    }
}

TEST_F(PreviewLoaderTest, TheNewestProofAnywhereBelowTheAdFolderIsShown)
{
    Put("S:\\ads\\sub\\A1000_PROOF_2.pdf", "PAGE old");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Made later, though the folder search finds it after the older one.
    Put("S:\\ads\\zz\\A1000_PROOF_1.pdf", "PAGE new");
    Put("S:\\ads\\A1000_PROOF_9.eps", "TIFF");
    const CPreviewResult result = Loader().LoadPreview(AdFolderRequest("A1000", false, 2));
    EXPECT_EQ(m_decoder.log, "render A1000_PROOF_1.pdf;load rendered.jpg;");
    EXPECT_EQ(result.sourcePath, "S:\\ads\\zz\\A1000_PROOF_1.pdf");
    // A proof that fails to render gives the no-preview picture.
    m_decoder = FakeDecoder();
    Put("S:\\ads\\zz\\A1000_PROOF_1.pdf", "junk");
    Put("S:\\ads\\sub\\A1000_PROOF_2.pdf", "junk");
    EXPECT_EQ(Loader().LoadPreview(AdFolderRequest("A1000")).pageCount, 0);
    EXPECT_EQ(m_decoder.shown, "nopreview");
}

TEST_F(PreviewLoaderTest, ALinkOnTheWayShowsNothingOfWhatItPointsAt)
{
    TempDir mine;
    for (const char* file : {"A1000.jpg", "A1000.eps", "sub/A1000_PROOF_1.pdf"})
    {
        wxFileName::Mkdir(wxFileName(mine.File(file)).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        WriteFileBytes(mine.File(file), "JPEG TIFF PAGE mine");
    }
    struct Case
    {
        const char* what;
        const char* at;      // below the share
        const char* target;  // below the user's folder, "" for itself
        bool previewFolder;
        const char* told;  // what the pane is told was not shown
    } cases[] = {
        {"the picture a link", "ads/A1000.jpg", "A1000.jpg", false,
         "S:\\ads\\A1000.jpg is a link, which is not followed."},
        {"the EPS a link", "ads/A1000.eps", "A1000.eps", false, "S:\\ads\\A1000.eps is a link, which is not followed."},
        {"the ad folder a link", "ads", "", false, "S:\\ads is a link, which is not followed."},
        // A link whose name is no picture's is no part of the search.
        {"a folder below it a link", "ads/zz", "sub", false, ""},
        {"the preview folder's EPS a link", "prev/A1000.eps", "A1000.eps", true,
         "S:\\prev\\A1000.eps is a link, which is not followed."},
    };
    for (const Case& c : cases)
    {
        TempDir share;
        CPathMap::SetTable({{"S:\\", share.Path() + "/"}});
        wxFileName::Mkdir(share.File("ads"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxFileName::Mkdir(share.File("prev"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        ::rmdir(share.File(c.at).fn_str());
        const wxString target = *c.target ? mine.File(c.target) : mine.Path();
        ASSERT_EQ(::symlink(target.fn_str(), share.File(c.at).fn_str()), 0) << c.what;
        m_decoder = FakeDecoder();
        CPreviewRequest request = AdFolderRequest("A1000");
        if (c.previewFolder)
        {
            request.previewPath = "S:\\prev";
            request.subfolderCheck = "0";
        }
        const CPreviewResult result = Loader().LoadPreview(request);
        EXPECT_EQ(m_decoder.shown, "nopreview") << c.what;
        EXPECT_EQ(m_decoder.log.find("A1000"), std::string::npos) << c.what << ": " << m_decoder.log;
        EXPECT_EQ(result.refused, c.told) << c.what;
    }
}

// A picture or a page with more pixels than a picture may have is told in
// one line naming the file, not shown as a mere missing preview.
TEST_F(PreviewLoaderTest, APictureOfTooManyPixelsIsTold)
{
    struct Case
    {
        const char* file;
        const char* bytes;
        const char* told;
    } cases[] = {
        {"S:\\ads\\A1000.jpg", "HUGE", "S:\\ads\\A1000.jpg: too many pixels"},
        {"S:\\ads\\A1000.eps", "%!PS HUGEPAGE", "S:\\ads\\A1000.eps: a page of too many pixels"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        TempDir share;
        CPathMap::SetTable({{"S:\\", share.Path() + "/"}});
        Put(c.file, c.bytes);
        m_decoder = FakeDecoder();
        const CPreviewResult result = Loader().LoadPreview(AdFolderRequest("A1000"));
        EXPECT_EQ(result.refused, c.told) << m_decoder.log;
        EXPECT_NE(m_decoder.shown, "A1000.jpg");
    }
}

TEST_F(PreviewLoaderTest, APictureLargerThanAPaneShowsIsToldAndNeverCopied)
{
    // A hole of its size: copied whole, it would pass the limit on writes.
    wxFileName::Mkdir(m_share.File("ads"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const SparseFile huge(std::string(m_share.File("ads/A1000.jpg").fn_str()), kSharePictureBound + 1, "JPEG");
    const CPreviewResult result = Loader().LoadPreview(AdFolderRequest("A1000"));
    EXPECT_EQ(result.refused, "S:\\ads\\A1000.jpg is larger than 256 MB.");
    EXPECT_EQ(m_decoder.shown, "");
    EXPECT_EQ(m_decoder.lastSize, 0u);
    wxArrayString left;
    wxDir::GetAllFiles(m_temp.Path(), &left, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_TRUE(left.empty()) << left.size();
}

TEST_F(PreviewLoaderTest, ThePreviewFolderTakesTheAdNumberThenItsBase)
{
    struct Case
    {
        const char* adNumber;
        const char* subfolder;
        std::map<std::string, std::string> files;
        const char* log;
        int pageCount;
    } cases[] = {
        // Subfolder by the two characters before the last "-"; the base's EPS renders first.
        {"12345-01", "1", {{"45\\12345.eps", "PAGE TIFF"}}, "render 12345.eps;load rendered.jpg;", 2},
        {"12345-01", "0", {{"12345-01.eps", "TIFF"}, {"12345.eps", "PAGE"}}, "tiff 12345-01.eps;", 2},
        // The ad's own EPS that shows nothing leaves the pane blank.
        {"12345-01", "0", {{"12345-01.eps", "junk"}}, "tiff 12345-01.eps;render 12345-01.eps;clear;", 0},
        {"12345-01", "0", {{"12345.jpg", "JPEG"}}, "load 12345.jpg;", 2},
        {"777", "0", {}, "nopreview;", 0},
    };
    for (const Case& c : cases)
    {
        TempDir folder;
        CPathMap::SetTable({{"S:\\", folder.Path() + "/"}});
        for (const auto& file : c.files)
            Put("S:\\prev\\" + file.first, file.second);
        m_decoder = FakeDecoder();
        CPreviewRequest request = AdFolderRequest(c.adNumber, false, 2);
        request.previewPath = "S:\\prev";
        request.subfolderCheck = c.subfolder;
        const CPreviewResult result = Loader().LoadPreview(request);
        EXPECT_EQ(m_decoder.log, c.log) << c.adNumber;
        EXPECT_EQ(result.pageCount, c.pageCount) << c.adNumber;
    }
    EXPECT_EQ(CPreviewLoader::BuildPreviewSubfolder("0001234567", "P"), "P\\67");
    EXPECT_EQ(CPreviewLoader::BuildPreviewSubfolder("-1", "P"), "P\\");
}

TEST_F(PreviewLoaderTest, StoredPreviewsComeFromTheDatabaseForPrintAdsOnly)
{
    CPreviewRequest request = AdFolderRequest("O'Brien");
    request.adPreview = "0";
    // A JPEG blob that claims more bytes than it holds: exactly the bytes go to the file.
    m_preview = {"JPEG bytes", 100, "31"};
    Loader().LoadPreview(request);
    EXPECT_EQ(m_decoder.log, "load KVJPG;");
    EXPECT_EQ(m_decoder.lastSize, 10u);
    ASSERT_EQ(m_sql.size(), 1u);
    EXPECT_TRUE(m_sql[0].EndsWith("A.ADNUMBER = 'O''Brien'")) << m_sql[0];

    struct Case
    {
        Blob preview, eps;
        const char* log;
    } cases[] = {
        {{"JPEG", 4, "28"}, {"TIFF", 4, "2"}, ""},  // a preview of another type: nothing, no EPS
        {{"", 0, ""}, {"TIFF", 4, "2"}, "tiff KVEPS;"},
        {{"", 0, ""}, {"PAGE", 4, "28"}, "load rendered.jpg;"},
        {{"", 0, ""}, {"junk", 4, "2"}, "tiff KVEPS;nopreview;"},
        {{"", 0, ""}, {"", 0, ""}, "nopreview;"},
        {{"", 0, ""}, {"", 9, "2"}, ""},
    };
    for (const Case& c : cases)
    {
        m_decoder = FakeDecoder();
        m_preview = c.preview;
        m_eps = c.eps;
        Loader().LoadPreview(request);
        // The PDF renderer's own log line names the temporary PDF.
        wxString log = m_decoder.log;
        log.Replace("render KVPDF;", "");
        EXPECT_EQ(log, c.log) << c.preview.type << "/" << c.eps.type;
    }
    // Nothing of the loader's own stays in the temporary folder.
    wxArrayString left;
    wxDir::GetAllFiles(m_temp.Path(), &left, "KV*");
    EXPECT_TRUE(left.empty());

    // A preprint is looked for on the file server even then.
    m_decoder = FakeDecoder();
    m_sql.clear();
    Put("S:\\ads\\O'Brien_P1.pdf", "PAGE");
    request.preprint = true;
    Loader().LoadPreview(request);
    EXPECT_TRUE(m_sql.empty());
    EXPECT_EQ(m_decoder.shown, "rendered.jpg");
}

// A full temporary folder is told by the pane (the folder and the cause),
// not as a preview that is not there, whichever road wrote the picture.
TEST_F(PreviewLoaderTest, AFullTemporaryFolderIsToldAsOne)
{
    Put("S:\\ads\\A100.jpg", "JPEG picture");
    m_preview = {"JPEG bytes", 10, "31"};
    CPreviewRequest fromFolder = AdFolderRequest("A100"), stored = AdFolderRequest("A100");
    stored.adPreview = "0";
    const CTestFolderRoom full(m_temp.Path(), 0);
    for (const CPreviewRequest& request : {stored, fromFolder})
    {
        SCOPED_TRACE(request.adPreview.utf8_string());
        m_decoder = FakeDecoder();
        const CPreviewResult result = Loader().LoadPreview(request);
        EXPECT_EQ(m_decoder.shown, "");
        EXPECT_TRUE(result.refused.StartsWith("There is no room left in " + m_temp.Path())) << result.refused;
        EXPECT_TRUE(result.refused.EndsWith(" (" + wxString::FromUTF8(std::strerror(ENOSPC)) + ").")) << result.refused;
    }
}

TEST_F(PreviewLoaderTest, NoRowLoadsNothing)
{
    CPreviewRequest request;
    EXPECT_FALSE(Loader().LoadPreview(request).attempted);
    EXPECT_TRUE(m_decoder.log.empty());
}

// The pane joins its loader as the program quits: a loader held by a
// stalled service ends once the calls are abandoned, showing no box, and
// its second select is never sent.
TEST(PreviewLoaderQuitTest, AStalledStoredPreviewEndsSilentlyWhenCallsAreAbandoned)
{
    StalledService service;
    TempDir config;
    CSystemPaths::ReplaceUserConfigFolder(config.Path());
    CReadPrefs::Instance()->SetWebserviceUrl(service.Url());
    ScopedTestPrompt prompt;
    FakeDecoder decoder;
    CPreviewLoader loader(decoder);
    CPreviewRequest request;
    request.row = 0;
    request.adNumber = "A1000";
    request.adPreview = "0";

    std::thread worker([&] { loader.LoadPreview(request); });
    const int stalled = service.TakeRequest();
    AbandonWsCalls();
    worker.join();
    close(stalled);
    ResumeWsCalls();
    EXPECT_TRUE(prompt->Shown().empty());
    EXPECT_FALSE(service.Connected());
}
