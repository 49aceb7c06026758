// Preview regeneration and file facts on files made here, with a picture
// maker that records what it was asked to draw.
#include "src/components/ComponentSizeCheck.h"
#include "tests/support/ComponentShare.h"
#include "tests/support/DeclaredSizePictures.h"
#include "tests/support/DbTestFixture.h"
#include "tests/support/SparseFile.h"

#include "Common/Files/ShareFiles.h"
#include "Common/Graphics/CGhostscript.h"
#include "Common/Graphics/PictureBounds.h"
#include "platform/ChildProcess.h"
#include "platform/MemoryRegistry.h"
#include "platform/SystemPaths.h"
#include "tests/support/CancellingWait.h"
#include "tests/support/TempDir.h"
#include "tests/unit/Common/Graphics/JpegTestFiles.h"
#include "tests/unit/Common/Graphics/PsdTestFile.h"

#include <optional>
#include <string>

namespace
{
/// The file facts' write, which registers the preview.
const char* const kFactsWrite = "UPDATE KV_GRAPHICADLOGO SET CHECKSUM = ";

class ComponentPreviewTest : public DbTestFixture
{
protected:
    void SetUp() override
    {
        DbTestFixture::SetUp();
        m_share.emplace();
    }
    void TearDown() override
    {
        m_share.reset();
        DbTestFixture::TearDown();
    }
    /// Regenerates component 12 from S:\Live\Original\ (alternate S:\Alt\).
    bool Regenerate(const wxString& extension) { return Rebuild(extension) == PreviewOutcome::Made; }
    PreviewOutcome Rebuild(const wxString& extension)
    {
        m_info = CComponentFileInfo();
        m_info.id = "12";
        m_info.extension = extension;
        m_original = "S:\\Live\\Original\\";
        m_alternate = "S:\\Alt\\";
        m_high = "S:\\Live\\HighRes\\";
        m_low = "S:\\Live\\LowRes\\";
        wxFileName::Mkdir(m_share->Local("Live/HighRes"), 0777, wxPATH_MKDIR_FULL);
        wxFileName::Mkdir(m_share->Local("Live/LowRes"), 0777, wxPATH_MKDIR_FULL);
        m_share->pictures->calls.clear();
        m_service->AnswerWritesStartingWith(kFactsWrite);
        return RegenerateComponentPreview(m_info, m_original, m_alternate, m_high, m_low);
    }

    std::optional<ComponentShare> m_share;
    CComponentFileInfo m_info;
    wxString m_original, m_alternate, m_high, m_low;
};
} // namespace

TEST_F(ComponentPreviewTest, EachKindGetsItsPreviewAndThumbnail)
{
    m_share->Put("Live/Original/12.txt", std::string(1500, 'a'));
    EXPECT_TRUE(Regenerate("txt"));
    EXPECT_EQ((std::vector<wxString>{"text 1000 -> 12.jpg", "scaled 12.jpg -> 12.jpg"}), m_share->pictures->calls);
    EXPECT_EQ("12.jpg", m_info.previewFile);
    EXPECT_EQ(1000u, m_share->pictures->lastText.length()) << "only the first 1000 bytes";

    m_share->Put("Live/Original/12.tif", ComponentFileBytes("12.tif", "tiff"));
    EXPECT_TRUE(Regenerate("tif"));
    EXPECT_EQ((std::vector<wxString>{"scaled 12.tif -> 12.tif"}), m_share->pictures->calls);
    EXPECT_EQ("", m_info.previewFile);
    EXPECT_FALSE(m_share->Has("Live/HighRes/12.tif"));

}

// A component's file whose picture cannot be read (cut short, damaged, no
// picture at all) gets no preview, and its facts are not written over the
// row's: told once, naming the file. A whole one is made.
TEST_F(ComponentPreviewTest, APictureThatCannotBeReadMakesNoPreviewAndWritesNothing)
{
    const std::string jpeg = ComponentFileBytes("12.jpg", "");
    const std::string tiff = ComponentFileBytes("12.tif", "");
    const struct
    {
        const char* extension;
        std::string bytes;
        bool made;
    } cases[] = {
        {"jpg", jpeg, true},
        {"jpg", jpeg.substr(0, jpeg.size() - 2), false},
        {"jpg", std::string(4096, '\0'), false},
        {"tif", tiff, true},
        {"tif", tiff.substr(0, tiff.size() - 1), false},
        {"psd", "not a photoshop file", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.extension) + ", " + std::to_string(c.bytes.size()) + " bytes");
        const wxString name = "12." + wxString(c.extension);
        for (const char* folder : {"Live/HighRes/", "Live/LowRes/"})
            wxRemoveFile(m_share->Local(folder + name));
        m_share->Put("Live/Original/" + name, c.bytes);
        m_service->ClearSent();
        m_prompt->Clear();
        EXPECT_EQ(Regenerate(c.extension), c.made);
        if (c.made)
        {
            EXPECT_TRUE(Boxes().empty());
            continue;
        }
        EXPECT_EQ(Boxes(), std::vector<wxString>{"The component's file could not be read:\nS:\\Live\\Original\\" + name +
                                                 ": its picture is damaged or cut short."});
        EXPECT_TRUE(m_service->Sent().empty()) << m_service->Sent().front();
        EXPECT_TRUE(m_share->pictures->calls.empty());
    }
}

// A Photoshop document or a CMYK JPEG whose header declares a picture too
// large to be converted, or a PNG or RGB JPEG too large to be decoded for
// its thumbnail, is refused as a drawing is: one box naming the file and its
// size, no facts, no preview, no type picture in its place.
TEST_F(ComponentPreviewTest, APictureRefusedForItsSizeWritesNothing)
{
    TempDir temp;
    CSystemPaths::ReplaceTempFolder(temp.Path());
    PsdTestFile psd;
    psd.planes = PsdTestFile::Flat({1, 2, 3}, 4);
    std::string hugePsd = psd.Bytes();
    hugePsd.replace(14, 8, std::string("\0\0\x75\x31\0\0\0\x0a", 8));  // 30001 rows of 10
    const std::string cmykPath(temp.File("cmyk.jpg").fn_str());
    ASSERT_TRUE(WriteTestJpeg(cmykPath, 8, 8, JCS_CMYK, {0, 0, 0, 255}));
    std::string hugeJpeg = ReadFileBytes(cmykPath);
    const size_t frame = hugeJpeg.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    hugeJpeg.replace(frame + 5, 4, std::string("\x4e\x20\x4e\x20", 4));  // 20000 x 20000
    const struct
    {
        const char* extension;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"jpg", DeclaredSizeJpeg(12000, 12000),
         "S:\\Live\\Original\\12.jpg draws larger than can be shown:\nThe picture is 12000 x 12000 pixels"},
        {"png", DeclaredSizePng(10, 30001),
         "S:\\Live\\Original\\12.png draws larger than can be shown:\nThe picture is 10 x 30001 pixels"},
        {"psd", hugePsd, "S:\\Live\\Original\\12.psd draws larger than can be shown:\nThe picture is 10 x 30001 pixels"},
        {"jpg", hugeJpeg, "S:\\Live\\Original\\12.jpg draws larger than can be shown:\nThe picture is 20000 x 20000 pixels"},
        {"tif", DeclaredSizeTiffDirectoryAtEnd(12000, 12000, (17u << 20)),
         "S:\\Live\\Original\\12.tif draws larger than can be shown:\nThe picture is 12000 x 12000 pixels"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.extension);
        m_share->Put("Live/Original/12." + wxString(c.extension), c.bytes);
        m_service->ClearSent();
        m_prompt->Clear();
        EXPECT_EQ(static_cast<int>(Rebuild(c.extension)), static_cast<int>(PreviewOutcome::Told));
        const std::vector<wxString> boxes = Boxes();
        EXPECT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(!boxes.empty() && boxes[0].StartsWith(c.says)) << ::testing::PrintToString(boxes);
        EXPECT_TRUE(m_service->Sent().empty()) << m_service->Sent().front();
        EXPECT_TRUE(m_share->pictures->calls.empty()) << m_share->pictures->calls.front();
        EXPECT_EQ(m_info.previewFile, "");
        EXPECT_EQ(temp.Entries(), std::vector<wxString>{"cmyk.jpg"}) << "a conversion's file stayed";
    }
    CSystemPaths::ReplaceTempFolder("");
}

TEST_F(ComponentPreviewTest, TheFileIsTakenFromTheAlternateFolderOrNotAtAll)
{
    m_share->Put("Alt/12.tif", ComponentFileBytes("12.tif", "tiff"));
    EXPECT_TRUE(Regenerate("tif"));
    EXPECT_EQ("S:\\Alt\\12.tif", m_original);
    EXPECT_EQ("S:\\Live\\LowRes\\12.tif", m_low);

    // Neither there: under preflight only when its archive copy lies beside.
    EXPECT_FALSE(Regenerate("png"));
    EXPECT_TRUE(Boxes().empty());
    m_share->Put("Live/Original/12_Archive.png", "x");
    EXPECT_FALSE(Regenerate("png"));
    EXPECT_EQ(std::vector<wxString>{"Component is being Preflighted, preview cannot be generated."}, Boxes());
}

// A command that rebuilds a preview tells one not made, in one box.
TEST_F(ComponentPreviewTest, APreviewNotMadeIsToldOnce)
{
    const struct
    {
        const char* what;
        const char* put;  ///< the file laid down first, if any
        bool made;
        const char* box;  ///< the start of the one box; "" none
        const char* extension = "tif";
        bool huge = false;  ///< `put` laid down past the bound of a file taken in
        int facts = 0;      ///< the facts' write: 0 done, 1 answered not done, 2 not answered
    } cases[] = {
        {"made", "Live/Original/12.tif", true, ""},
        {"the file in neither folder", nullptr, false, "The component's file was not found"},
        {"under preflight", "Live/Original/12_Archive.tif", false, "Component is being Preflighted"},
        // A file there that cannot be taken makes no preview from nothing,
        // and is told once, as what it is.
        {"a picture too large to take", "Live/Original/12.tif", false, "The component's file could not be read",
         "tif", true},
        {"a JPEG too large to take", "Live/Original/12.jpg", false, "The component's file could not be read", "jpg",
         true},
        // A preview whose facts the row does not hold is not registered.
        {"the facts' write answered not done", "Live/Original/12.tif", false,
         "The component's file facts were not stored", "tif", false, 1},
        {"the facts' write not answered", "Live/Original/12.tif", false, "The service did not answer: whether", "tif",
         false, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TearDown();
        m_service = std::make_shared<FakeWsBackend>();
        SetUp();
        m_prompt->Clear();
        std::optional<SparseFile> huge;
        wxFileName::Mkdir(m_share->Local("Live/Original"), 0777, wxPATH_MKDIR_FULL);
        if (c.put && c.huge)
            huge.emplace(std::string(m_share->Local(c.put).fn_str()), kShareCopyBound + 1, "II*");
        else if (c.put)
            m_share->Put(c.put, ComponentFileBytes(c.put, "tiff"));
        wxFileName::Mkdir(m_share->Local("Live/HighRes"), 0777, wxPATH_MKDIR_FULL);
        wxFileName::Mkdir(m_share->Local("Live/LowRes"), 0777, wxPATH_MKDIR_FULL);
        if (c.facts == 0)
            m_service->AnswerWritesStartingWith(kFactsWrite);
        if (c.facts == 2)
            m_service->FailUnknown(28);
        CComponentFileInfo info;
        info.id = "12";
        info.extension = c.extension;
        wxString original = "S:\\Live\\Original\\", alternate = "S:\\Alt\\", high = "S:\\Live\\HighRes\\",
                 low = "S:\\Live\\LowRes\\";
        EXPECT_EQ(RegenerateComponentPreviewTold(info, original, alternate, high, low), c.made);
        const std::vector<wxString> boxes = Boxes();
        ASSERT_EQ(boxes.size(), *c.box ? 1u : 0u);
        if (*c.box)
        {
            EXPECT_TRUE(boxes[0].StartsWith(c.box)) << boxes[0];
        }
    }
}

TEST_F(ComponentPreviewTest, FileFactsAreWrittenOnlyForAReadableFile)
{
    m_share->Put("Live/Original/12.txt", "Tulips 5.00\r\n");
    const std::vector<std::string> before = m_service->Sent();
    EXPECT_FALSE(UpdateComponentChecksum("S:\\Live\\Original\\12.txt", "12", "txt")) << "the write is not answered";
    ASSERT_EQ(before.size() + 1, m_service->Sent().size());
    const std::string update = m_service->Sent().back();
    EXPECT_EQ(0u, update.find("UPDATE KV_GRAPHICADLOGO SET CHECKSUM = ")) << update;
    EXPECT_NE(std::string::npos, update.find("COLORCONTENTTYPE = 5 WHERE GRAPHICADLOGOID = 12")) << update;

    // A file that could not be read is told as that, not as a checksum of 0.
    m_service->ClearSent();
    EXPECT_FALSE(UpdateComponentChecksum("S:\\Live\\Original\\missing.txt", "12", "txt"));
    EXPECT_TRUE(m_service->Sent().empty());
    EXPECT_EQ(std::vector<wxString>{"The component's file could not be read:\nS:\\Live\\Original\\missing.txt"}, Boxes());
}

// An answer lost after the write ran is settled by the checksum the row
// shows, never by sending the facts again: another workstation may have
// written a newer file's facts since, and ours would put the older back.
TEST_F(ComponentPreviewTest, FileFactsWhoseAnswerWasLostAreSettledByTheRow)
{
    m_share->Put("Live/Original/12.txt", "Tulips 5.00\r\n");
    // Read after it was last changed: the reads here leave its times as they are.
    const wxDateTime changed = wxDateTime::Now() - wxTimeSpan::Hours(1);
    const wxDateTime read = wxDateTime::Now();
    wxFileName(m_share->Local("Live/Original/12.txt")).SetTimes(&read, &changed, nullptr);
    UpdateComponentChecksum("S:\\Live\\Original\\12.txt", "12", "txt");
    const std::string update = m_service->Sent().back();
    const size_t from = update.find("CHECKSUM = ") + 11;
    const std::string checksum = update.substr(from, update.find(',', from) - from);
    const std::string readBack =
        "SELECT COUNT(*) AS COL FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID IN (12) AND CHECKSUM = " + checksum;
    const struct
    {
        const char* what;
        const char* rowsShowingIt;
        bool written;
        size_t boxes;
    } cases[] = {
        {"the row has our facts", "1", true, 0},
        {"another workstation's facts since", "0", false, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto lost = std::make_shared<FirstAnswersLostBackend>(std::set<std::string>{update});
        lost->AnswerWrite(update, 0, true);
        lost->Answer(readBack, ResultXml({{{"COL", c.rowsShowingIt}}}));
        const auto previous = IWsBackend::Replace(lost);
        m_prompt->Clear();
        EXPECT_EQ(c.written, UpdateComponentChecksum("S:\\Live\\Original\\12.txt", "12", "txt"));
        EXPECT_EQ((std::vector<std::string>{update, readBack}), lost->Sent());
        EXPECT_EQ(c.boxes, m_prompt->Shown().size());
        IWsBackend::Replace(previous);
    }
}

namespace
{
// The window's wait as the user meets it: Cancel pressed once the drawing
// has run a moment ends it, and the work's later calls with it.
class CancelledDrawing : public IWsCallWait, public IChildWait
{
public:
    bool MayCall() override { return !m_cancelled; }
    bool Waiting(std::chrono::milliseconds) override { return true; }
    void WaitOver() override {}
    bool MayStart() override { return !m_cancelled; }
    bool ChildRunning(std::chrono::milliseconds waited) override
    {
        m_cancelled = waited >= std::chrono::milliseconds(300);
        return !m_cancelled;
    }
    void ChildOver() override {}

private:
    bool m_cancelled = false;
};
} // namespace

// A drawing Ghostscript refused, or one the user ended, writes nothing: no
// facts, no preview, no type picture in its place, and it is not reported
// made. Too large is told once, naming the file; a Cancel is told by no box.
// A file that asks for a far larger page than it declares is drawn at the
// size it declares.
TEST_F(ComponentPreviewTest, ADrawingRefusedOrEndedWritesNothingAndIsNotMade)
{
    TempDir temp;
    CSystemPaths::ReplaceTempFolder(temp.Path());
    IRegistry::Replace(std::make_shared<CMemoryRegistry>());
    CGhostscript::SetStandardLocations(CGhostscript::DefaultLocations());
    CGhostscript::SetTimeoutMs(120000);
    wxString library;
    ASSERT_TRUE(LocateGhostscript(library)) << "Ghostscript is not installed";
    const std::string eps = "%!PS-Adobe-3.0 EPSF-3.0\n";
    const struct
    {
        const char* what;
        std::string bytes;
        PreviewOutcome outcome;
        const char* box;  ///< the one box; "" none
    } cases[] = {
        {"declared too large", eps + "%%BoundingBox: 0 0 30001 10\nshowpage\n", PreviewOutcome::Told,
         "S:\\Live\\Original\\12.eps draws larger than can be shown:\nThe picture is 30001 x 10 pixels"},
        {"cancelled", eps + "%%BoundingBox: 0 0 10 10\n{ } loop\n", PreviewOutcome::Cancelled, ""},
        {"asks for a larger page", eps + "%%BoundingBox: 0 0 100 100\n<< /PageSize [20000 20000] >> setpagedevice\n"
                                         "0 0 moveto 50 50 lineto stroke showpage\n",
         PreviewOutcome::Made, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (const char* folder : {"Live/HighRes/12.jpg", "Live/LowRes/12.jpg"})
            wxRemoveFile(m_share->Local(folder));
        m_share->Put("Live/Original/12.eps", c.bytes);
        m_service->ClearSent();
        m_prompt->Clear();
        CancelledDrawing wait;
        const bool cancel = c.outcome == PreviewOutcome::Cancelled;
        const ScopedCallWait callScope(cancel ? &wait : nullptr);
        IChildWait* const previousChildWait = CChildProcess::ReplaceThreadWait(cancel ? &wait : nullptr);
        const auto start = std::chrono::steady_clock::now();
        const PreviewOutcome outcome = Rebuild("eps");
        CChildProcess::ReplaceThreadWait(previousChildWait);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
        EXPECT_EQ(static_cast<int>(outcome), static_cast<int>(c.outcome));
        const std::vector<wxString> boxes = Boxes();
        ASSERT_EQ(boxes.size(), *c.box ? 1u : 0u);
        if (*c.box)
        {
            EXPECT_TRUE(boxes[0].StartsWith(c.box)) << boxes[0];
        }
        if (c.outcome == PreviewOutcome::Made)
        {
            EXPECT_EQ(m_info.previewFile, "12.jpg");
            PictureSize stored;
            ASSERT_TRUE(ReadPictureFileSize(m_share->Local("Live/HighRes/12.jpg"), 65536, stored));
            EXPECT_EQ(stored.width, 100u);
            EXPECT_EQ(stored.height, 100u);
            continue;
        }
        EXPECT_TRUE(m_service->Sent().empty()) << m_service->Sent().front();
        EXPECT_TRUE(m_share->pictures->calls.empty()) << m_share->pictures->calls.front();
        EXPECT_EQ(m_info.previewFile, "");
        EXPECT_FALSE(m_share->Has("Live/HighRes/12.jpg"));
        EXPECT_FALSE(m_share->Has("Live/LowRes/12.jpg"));
    }
    CGhostscript::SetInstallation("", "");
    IRegistry::Replace(nullptr);
    CSystemPaths::ReplaceTempFolder("");
}

// A Cancel in the copy that takes the component's file from the share, or in
// the preview's copy to the share, is told by no box, as the drawing's is, and
// the preview is not reported made; the preview there before stays as it was.
TEST_F(ComponentPreviewTest, ACopyTheUserEndedIsToldByNoBox)
{
    for (const char* where : {"Copying S:", "Copying /"})
    {
        SCOPED_TRACE(where);
        m_prompt->Clear();
        m_share->Put("Live/Original/12.jpg", ComponentFileBytes("12.jpg", "new"));
        m_share->Put("Live/HighRes/12.jpg", "before");
        CancelAtWaitSaying wait(where);
        const ScopedCallWait installed(&wait);
        m_info = CComponentFileInfo();
        m_info.id = "12";
        m_info.extension = "jpg";
        m_original = "S:\\Live\\Original\\";
        m_alternate = "S:\\Alt\\";
        m_high = "S:\\Live\\HighRes\\";
        m_low = "S:\\Live\\LowRes\\";
        wxFileName::Mkdir(m_share->Local("Live/LowRes"), 0777, wxPATH_MKDIR_FULL);
        m_service->AnswerWritesStartingWith(kFactsWrite);
        m_share->pictures->calls.clear();
        EXPECT_FALSE(RegenerateComponentPreviewTold(m_info, m_original, m_alternate, m_high, m_low));
        EXPECT_TRUE(ShareCancelled());
        for (const wxString& box : Boxes())
            ADD_FAILURE() << box;
        wxString before;
        ASSERT_TRUE(wxFFile(m_share->Local("Live/HighRes/12.jpg")).ReadAll(&before));
        EXPECT_EQ(before, "before");
        EXPECT_TRUE(m_share->pictures->calls.empty()) << m_share->pictures->calls.front();
    }
}
