// A job jacket's PDF, EPS and TIFF become components measured and previewed
// through the import dialog's own steps: sizes, a rendered JPEG preview for
// the PDF and the EPS, and the colour content of every type.
#include "Common/Files/ShareFiles.h"
#include "Common/Graphics/CGhostscript.h"
#include "Common/RefData/CGraphicTypeTbl.h"
#include "src/components/ComponentImport.h"
#include "src/components/ui/CImportDlg.h"
#include "src/components/ui/ComponentImportUi.h"
#include "Common/DialogCommon/ImageLoading.h"
#include "src/importing/JobJacketImport.h"
#include "src/importing/ui/StepProgressBox.h"
#include "tests/support/ComponentShare.h"
#include "tests/support/DbTestFixture.h"
#include "tests/support/DeclaredSizePictures.h"
#include "tests/support/GuiSettle.h"
#include "tests/unit/Common/Graphics/PsdTestFile.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/toplevel.h>
#include <wx/mstream.h>
#include <wx/quantize.h>

#include <cstdio>
#include <optional>

namespace
{
/// A one-page PDF of 200 x 100 points.
std::string PacketPdf()
{
    const std::string content = "0 0 1 rg 10 10 180 80 re f";
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    auto object = [&](const std::string& body) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R >>");
    object("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    const size_t xref = pdf.size();
    pdf += "xref\n0 5\n0000000000 65535 f \n";
    for (size_t offset : offsets)
    {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

/// A CMYK EPS of 120 x 60 points.
const char* const kPacketEps = "%!PS-Adobe-3.0 EPSF-3.0\n"
                               "%%BoundingBox: 10 20 130 80\n"
                               "%%CMYKProcessColor: 0 0 0 1 (Black)\n"
                               "%%EndComments\n"
                               "0 0 0 1 setcmykcolor 10 20 120 60 rectfill\n"
                               "showpage\n%%EOF\n";

class PacketComponentGuiTest : public DbTestFixture
{
protected:
    void SetUp() override
    {
        DbTestFixture::SetUp();
        wxInitAllImageHandlers();  // as the program does at its start
        m_share.emplace();
        CPathMap::SetTable({{"C:\\dblogs", m_dir.Path()}, {"S:\\", m_share->share.Path()}});
        CGraphicTypeTbl::Instance()->Insert(4, {"eps", false});
        CompGroupPrefsList[0].m_fileTypesName = "pdf,eps,tif";
        m_service->FailUnknown(0);  // no stored component has the checksum
        m_service->AnswerProcedure("PDU_KV_MANAGEASSOCIATIONUSAGE", 0, 0, {"1"});
        wxString library;
        ASSERT_TRUE(LocateGhostscript(library)) << "scripts/install-deps.sh installs Ghostscript";
    }
    void TearDown() override
    {
        m_share.reset();
        DbTestFixture::TearDown();
    }
    /// Imports one packet file as component `id`; the values of its row.
    std::vector<std::string> Import(const wxString& name, const char* id)
    {
        m_service->AnswerProcedure("PI_KV_GRAPHICADLOGO", 0, 0, {id});
        const size_t before = m_service->Procedures().size();
        ImportPacketComponent(CShareFolder::Open("S:\\ad\\JobJacketCompTemp"), name, "1000", "A1000", "Bakery",
                              false, "Full Colour", 0, "1", "S:\\ad", false, &CImportDlg::MeasureWithPreview);
        const std::vector<CProcedureCall> calls = m_service->Procedures();
        for (size_t i = before; i < calls.size(); ++i)
            if (calls[i].procedureName == "PI_KV_GRAPHICADLOGO")
                return calls[i].values;
        return {};
    }
    /// The preview JPEG stored for a component decodes as a picture.
    bool HasJpegPreview(const char* id) const
    {
        const wxString path = m_share->Local(wxString("Comp/Ads/") + id + "/HighRes/" + id + ".jpg");
        wxImage picture;
        return wxFileExists(path) && picture.LoadFile(path, wxBITMAP_TYPE_JPEG) && picture.IsOk();
    }

    std::optional<ComponentShare> m_share;
};

// Positions in the component row's values.
constexpr size_t kColourAt = 6, kWidthAt = 9, kDepthAt = 11;
}  // namespace

TEST_F(PacketComponentGuiTest, PacketFilesArriveMeasuredPreviewedAndWithTheirColours)
{
    m_share->Put("ad/JobJacketCompTemp/page.pdf", PacketPdf());
    m_share->Put("ad/JobJacketCompTemp/logo.eps", kPacketEps);
    wxImage photo(40, 30);
    photo.SetRGB(wxRect(0, 0, 40, 30), 200, 40, 40);
    ASSERT_TRUE(photo.SaveFile(m_share->Local("ad/JobJacketCompTemp/photo.tif"), wxBITMAP_TYPE_TIFF));

    const struct
    {
        const char* name;
        const char* id;
        const char* width;
        const char* depth;
        const char* colour;  // null: not checked here
        bool rendered;
    } cases[] = {
        {"page.pdf", "77", "200", "100", nullptr, true},
        {"logo.eps", "78", "120", "60", "4", true},
        {"photo.tif", "79", "40", "30", "3", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> row = Import(c.name, c.id);
        ASSERT_GT(row.size(), kDepthAt) << "no component row";
        EXPECT_EQ(row[kWidthAt], c.width);
        EXPECT_EQ(row[kDepthAt], c.depth);
        if (c.colour)
        {
            EXPECT_EQ(row[kColourAt], c.colour);
        }
        EXPECT_NE(row[kColourAt], "-2");
        if (c.rendered)
        {
            EXPECT_TRUE(HasJpegPreview(c.id));
        }
    }
    EXPECT_TRUE(m_share->Has("Comp/Ads/79/Original/79.tif"));
}

// A packet EPS whose page declares itself larger than a picture may be is
// not drawn, is no component (its EPS preview and its type's picture are no
// stand-ins), and is told in the summary and the ad's history, naming it; so
// is a Photoshop document, a PNG or a JPEG whose header declares such a
// picture (never a component of 0 x 0).
TEST_F(PacketComponentGuiTest, APageTooLargeToDrawIsRefusedWithItsSize)
{
    PsdTestFile psd;
    psd.planes = PsdTestFile::Flat({1, 2, 3}, 4);
    std::string hugePsd = psd.Bytes();
    hugePsd.replace(14, 8, std::string("\0\0\0\x0a\0\0\x75\x31", 8));  // 10 rows of 30001
    const struct
    {
        const char* name;
        std::string bytes;
        const char* size = "30001 x 10";
    } cases[] = {
        {"huge.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 30001 10\nshowpage\n"},
        {"huge.psd", hugePsd},
        {"huge.png", DeclaredSizePng(30001, 10)},
        {"huge.jpg", DeclaredSizeJpeg(12000, 12000), "12000 x 12000"},
    };
    CGraphicTypeTbl::Instance()->Insert(5, {"png", false});
    CGraphicTypeTbl::Instance()->Insert(6, {"jpg", false});
    CGraphicTypeTbl::Instance()->Insert(7, {"psd", false});
    CompGroupPrefsList[0].m_fileTypesName = "pdf,eps,tif,psd,png,jpg";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_service->ClearSent();
        m_share->Put(wxString("ad/JobJacketCompTemp/") + c.name, c.bytes);
        wxString passedOver, history;
        EXPECT_TRUE(ImportPacketComponent(CShareFolder::Open("S:\\ad\\JobJacketCompTemp"), c.name, "1000", "A1000",
                                          "Bakery", false, "Full Colour", 0, "1", "S:\\ad", false,
                                          &CImportDlg::MeasureWithPreview, nullptr, &passedOver, &history));
        for (const CProcedureCall& call : m_service->Procedures())
            EXPECT_NE(call.procedureName, "PI_KV_GRAPHICADLOGO");
        const wxString line = wxString("The picture is ") + c.size + " pixels";
        EXPECT_TRUE(passedOver.StartsWith("it draws larger than can be shown: " + line)) << passedOver;
        EXPECT_TRUE(history.StartsWith(wxString(c.name) + " draws larger than can be shown: " + line)) << history;
        for (const char* kind : {"eps", "psd", "png", "jpg"})
            EXPECT_FALSE(m_share->Has(wxString("Comp/Ads/77/Original/77.") + kind)) << kind;
    }
}

// A job jacket's components are imported under the step's progress box: an
// application-modal box of each component's own ("Import Process") would sit
// over the step's box and take its Cancel from the user.
TEST_F(PacketComponentGuiTest, AComponentImportedWithinAStepOpensNoBoxOverTheStepsCancel)
{
    const IImportProgress::Factory previous = IImportProgress::Replace(nullptr);
    InstallComponentImportUi();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Kestrovan", wxPoint(20, 20), wxSize(480, 320));
    frame->Show();
    SettleEvents();
    const auto shownTitled = [](const wxString& title) -> wxTopLevelWindow* {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* top = dynamic_cast<wxTopLevelWindow*>(window); top && top->IsShown() && top->GetTitle() == title)
                return top;
        return nullptr;
    };
    const struct
    {
        const char* name;
        const char* id;
        bool withinStep;
    } cases[] = {
        // Alone, the component's own box shows: what the check below looks for is there to be seen.
        {"alone.text", "81", false},
        {"packet.text", "82", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_share->Put(wxString("ad/JobJacketCompTemp/") + c.name, std::string("logo ") + c.name);
        std::optional<CStepProgressBox> step;
        if (c.withinStep)
        {
            step.emplace(frame, "Importing JobJacket Process", "Import");
            step->Steps()(70, "Import 70% Completed....");
        }
        int looked = 0;
        bool importBox = false;
        bool stepTakesInput = true;
        m_service->whileWaited = [&](const std::string&) {
            ++looked;
            importBox = importBox || shownTitled("Import Process");
            if (wxTopLevelWindow* box = shownTitled("Importing JobJacket Process"))
                stepTakesInput = stepTakesInput && box->IsEnabled();
        };
        EXPECT_FALSE(Import(c.name, c.id).empty());
        m_service->whileWaited = nullptr;
        EXPECT_GT(looked, 0);
        EXPECT_EQ(importBox, !c.withinStep);
        EXPECT_TRUE(stepTakesInput);
        step.reset();
        SettleEvents();
    }
    frame->Destroy();
    SettleEvents();
    IImportProgress::Replace(previous);
}

// A picture cut short, damaged or of another kind than its name says, in
// any format a component's picture is read in, becomes no component of
// 0 x 0: no row is written for it, and why is logged; the same pictures
// whole arrive measured.
TEST_F(PacketComponentGuiTest, APictureThatCannotBeReadBecomesNoComponent)
{
    CGraphicTypeTbl::Instance()->Insert(5, {"png", false});
    CGraphicTypeTbl::Instance()->Insert(6, {"jpg", false});
    CGraphicTypeTbl::Instance()->Insert(7, {"psd", false});
    CGraphicTypeTbl::Instance()->Insert(8, {"gif", false});
    CGraphicTypeTbl::Instance()->Insert(9, {"bmp", false});
    CompGroupPrefsList[0].m_fileTypesName = "pdf,eps,tif,png,jpg,psd,gif,bmp";
    wxImage photo(40, 30);
    photo.SetRGB(wxRect(0, 0, 40, 30), 200, 40, 40);
    photo.SetRGB(wxRect(0, 0, 20, 15), 10, 90, 240);
    EnsureImageHandlers();
    std::string png, jpeg, tiff, gif, bmp;
    for (auto [type, bytes] : {std::pair{wxBITMAP_TYPE_PNG, &png}, std::pair{wxBITMAP_TYPE_JPEG, &jpeg},
                               std::pair{wxBITMAP_TYPE_TIFF, &tiff}, std::pair{wxBITMAP_TYPE_GIF, &gif},
                               std::pair{wxBITMAP_TYPE_BMP, &bmp}})
    {
        wxMemoryOutputStream out;
        // The GIF writer takes a picture of a palette only.
        wxImage picture = photo;
        if (type == wxBITMAP_TYPE_GIF)
        {
            ASSERT_TRUE(wxQuantize::Quantize(photo, picture, 16));
        }
        ASSERT_TRUE(picture.SaveFile(out, type)) << type;
        bytes->resize(out.GetSize());
        out.CopyTo(&(*bytes)[0], bytes->size());
    }
    std::string damagedGif = gif;
    damagedGif[13 + ((gif[10] & 0x80) ? (3u << ((gif[10] & 7) + 1)) : 0u)] = '\x99';
    PsdTestFile psd;
    psd.width = 40;
    psd.height = 30;
    psd.planes.assign(3, std::vector<uint16_t>(40 * 30, 120));
    const std::string psdBytes = psd.Bytes();

    const struct
    {
        const char* name;
        std::string bytes;
        const char* width;  // null: no component
    } cases[] = {
        {"whole.png", png, "40"},
        {"whole.jpg", jpeg, "40"},
        {"whole.psd", psdBytes, "40"},
        {"cut.png", png.substr(0, png.size() / 2), nullptr},
        {"cut.jpg", jpeg.substr(0, jpeg.size() * 2 / 3), nullptr},
        {"cut.psd", psdBytes.substr(0, psdBytes.size() - 500), nullptr},
        {"zeros.jpg", std::string(4096, '\0'), nullptr},
        {"whole.tif", tiff, "40"},
        {"whole.gif", gif, "40"},
        {"whole.bmp", bmp, "40"},
        {"cut.tif", tiff.substr(0, tiff.size() / 2), nullptr},
        {"cut.gif", gif.substr(0, gif.size() * 2 / 3), nullptr},
        {"cut.bmp", bmp.substr(0, bmp.size() * 2 / 3), nullptr},
        // The directory's offset past the end, a block of no kind after the
        // colour table, a header of no known size.
        {"damaged.tif", tiff.substr(0, 4) + std::string("\xff\xff\xff\x00", 4) + tiff.substr(8), nullptr},
        {"damaged.gif", damagedGif, nullptr},
        {"damaged.bmp", bmp.substr(0, 14) + std::string("\x29\0\0\0", 4) + bmp.substr(18), nullptr},
    };
    int id = 90;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_share->Put(std::string("ad/JobJacketCompTemp/") + c.name, c.bytes);
        const std::vector<std::string> row = Import(c.name, std::to_string(++id).c_str());
        if (!c.width)
        {
            EXPECT_TRUE(row.empty()) << "a component row of " << (row.size() > kDepthAt ? row[kWidthAt] : "?");
            continue;
        }
        ASSERT_GT(row.size(), kDepthAt) << "no component row";
        EXPECT_EQ(row[kWidthAt], c.width);
        EXPECT_EQ(row[kDepthAt], "30");
    }
}
