// A job jacket's component-folder files become components of the ad through
// the import engine; files it cannot take are logged and left.
#include "Common/Db/WriteResult.h"
#include "src/importing/JobJacketImport.h"

#include "Common/Base/SessionState.h"
#include "Common/Files/ShareFiles.h"
#include "Common/RefData/CGraphicTypeTbl.h"
#include "Common/Text/CUtils.h"
#include "tests/support/ComponentShare.h"
#include "tests/support/DbTestFixture.h"
#include "tests/support/SparseFile.h"
#include "src/importing/JobJacketPacket.h"
#include "tests/support/TiffTestFiles.h"


#include <wx/ffile.h>

#include <optional>
#include <string>

namespace
{
class PacketComponentTest : public DbTestFixture
{
protected:
    void SetUp() override
    {
        DbTestFixture::SetUp();
        m_share.emplace();
        CPathMap::SetTable({{"C:\\dblogs", m_dir.Path()}, {"S:\\", m_share->share.Path()}});
        m_service->FailUnknown(0);  // no stored component has the checksum
        m_service->AnswerProcedure("PI_KV_GRAPHICADLOGO", 0, 0, {"77"});
        m_service->AnswerProcedure("PDU_KV_MANAGEASSOCIATIONUSAGE", 0, 0, {"1"});
    }
    void TearDown() override
    {
        m_share.reset();
        DbTestFixture::TearDown();
    }
    void Import(const wxString& name, const wxString& adColour = "Full Colour")
    {
        ImportPacketComponent(CShareFolder::Open("S:\\ad\\JobJacketCompTemp"), name, "1000", "A1000", "Bakery", false,
                              adColour, 0, "1", "S:\\ad", false, nullptr);
    }
    std::vector<std::string> ProcedureNames() const
    {
        std::vector<std::string> names;
        for (const CProcedureCall& call : m_service->Procedures())
            names.push_back(call.procedureName);
        return names;
    }
    std::optional<ComponentShare> m_share;
};
}  // namespace

TEST_F(PacketComponentTest, AFileBecomesAComponentOfTheAd)
{
    m_share->Put("ad/JobJacketCompTemp/logo.text", "a demo logo");
    Import("logo.text");
    EXPECT_TRUE(m_share->Has("Comp/Ads/77/Original/77.txt"));
    const std::vector<std::string> names = ProcedureNames();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "PI_KV_GRAPHICADLOGO");
    const std::vector<std::string> row = m_service->Procedures()[0].values;
    EXPECT_TRUE(std::any_of(row.begin(), row.end(), [](const std::string& value) {
        return value.find("Component Imported via JobJacket Import request.") != std::string::npos;
    })) << ::testing::PrintToString(row);
    EXPECT_EQ(m_service->Procedures()[1].values[1], "1000,");
}

TEST_F(PacketComponentTest, FilesTheGroupCannotTakeAreLeft)
{
    m_share->Put("ad/JobJacketCompTemp/empty.pdf", "");
    m_share->Put("ad/JobJacketCompTemp/movie.mov", "frames");
    Import("empty.pdf");    // checksum 0
    Import("movie.mov");    // no graphic type
    Import("missing.tif");  // no such file
    EXPECT_TRUE(m_service->Procedures().empty());
    const std::string log = LogText();
    EXPECT_NE(log.find("File with 0 CRC value cant be Imported"), std::string::npos);
    EXPECT_NE(log.find("File with this extension cannot be Imported in Kestrovan.mov"), std::string::npos);
}

TEST_F(PacketComponentTest, TheFilesColourIsCheckedAgainstTheAdsColour)
{
    // The stored component 77 is a TIFF, a type the colour check covers.
    CompGroupPrefsList[0].m_fileTypesName = "tif";
    m_service->Answer("SELECT GR.PCEXTENSION AS COL1, KV.GRAPHICADLOGOID AS COL2 FROM KV_GRAPHICTYPE GR INNER "
                      "JOIN KV_GRAPHICADLOGO KV ON GR.ID = KV.GRAPHICTYPE AND KV.GRAPHICADLOGOID IN (77)",
                      ResultXml({{{"COL1", "tif"}, {"COL2", "77"}}}));
    const auto tiff = [this](const char* name, int photometric, int samples) {
        const wxString path = m_share->Local(wxString("ad/JobJacketCompTemp/") + name);
        return wxFileName::Mkdir(wxFileName(path).GetPath(), 0777, wxPATH_MKDIR_FULL) &&
               WriteTestTiff(std::string(path.fn_str()), photometric, samples);
    };
    ASSERT_TRUE(tiff("rgb.tif", PHOTOMETRIC_RGB, 3));
    ASSERT_TRUE(tiff("grey.tif", PHOTOMETRIC_MINISBLACK, 1));

    // A colour ad expects colour art, an ad without a colour grey art.
    const struct
    {
        const char* file;
        const char* adColour;  // the print row's colour; empty: black and white
        bool asked;
    } cases[] = {
        {"grey.tif", "", false},
        {"rgb.tif", "", true},
        {"rgb.tif", "Full Colour", false},
        {"grey.tif", "Full Colour", true},
    };
    for (const auto& c : cases)
    {
        m_prompt->Clear();
        const size_t before = m_service->Procedures().size();
        Import(c.file, c.adColour);
        ASSERT_GT(m_service->Procedures().size(), before) << c.file << " was not imported";
        const std::vector<wxString> boxes = Boxes();
        ASSERT_EQ(boxes.size(), c.asked ? 1u : 0u) << c.file << " on " << c.adColour;
        if (c.asked)
        {
            EXPECT_TRUE(boxes[0].StartsWith("Color space of component (ID : 77) does not match with Ads color (A1000)"))
                << boxes[0];
        }
    }
}

TEST_F(PacketComponentTest, AFileLargerThanAnEntryMayUnpackToIsNeverCopiedAndNotStored)
{
    // A hole of its size: copied into the user's folder it would pass the
    // limit on writes, whole it would be a gigabyte.
    m_share->Put("ad/JobJacketCompTemp/keep.txt", "x");
    const SparseFile huge(std::string(m_share->Local("ad/JobJacketCompTemp/huge.tif").fn_str()),
                          static_cast<uint64_t>(kMaxPacketEntryBytes) + 1, "II*");
    ShareBlock refused;
    EXPECT_FALSE(ImportPacketComponent(CShareFolder::Open("S:\\ad\\JobJacketCompTemp"), "huge.tif", "1000", "A1000",
                                       "Bakery", false, "Full Colour", 0, "1", "S:\\ad", false, nullptr, &refused));
    EXPECT_EQ(refused.Text(), "S:\\ad\\JobJacketCompTemp\\huge.tif is larger than 1024 MB.");
    EXPECT_TRUE(m_service->Procedures().empty());
    EXPECT_NE(LogText().find("huge.tif is larger than 1024 MB."), std::string::npos);
}

TEST_F(PacketComponentTest, AStoredComponentThatCannotBeLinkedLeavesTheFileNotDealtWith)
{
    // The file is stored already; the link of the ad to it gets no answer.
    // Print and internet ads alike: the import says so, with a box, and the
    // job jacket is kept.
    m_share->Put("ad/JobJacketCompTemp/logo.txt", "a logo stored before");
    const uint32_t crc = ComputeFileCrc32(m_share->Local("ad/JobJacketCompTemp/logo.txt")).value();
    m_share->Put("Comp/Ads/55/Original/55.txt", "a logo stored before");
    m_service->Answer("Select G.GRAPHICADLOGOID as COL1, G.AssignedProductionGroup AS COL2, G.GraphicType AS COL3, "
                      "G.FILESTATUS AS COL4 from KV_GRAPHICADLOGO G where G.CHECKSUM = " + std::to_string(crc) +
                          " ORDER BY G.GRAPHICADLOGOID",
                      ResultXml({{{"COL1", "55"}, {"COL2", "1"}, {"COL3", "3"}, {"COL4", "0"}}}));
    // One box per failure: a lost answer the link read back and did not
    // find is told "not known" alone, a refusal by the link's words.
    const wxString lostBox = NotKnownText("the links of component 55 were changed", "the component's associations");
    const char* const refusedBox = "Operation could not be completed due to database error";
    const struct
    {
        bool internet;
        bool refused;  ///< else the answer is lost
        wxString box;
    } cases[] = {
        {false, false, lostBox},
        {true, false, lostBox},
        {false, true, refusedBox},
        {true, true, refusedBox},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.internet ? "internet" : "print") + (c.refused ? ", refused" : ", lost"));
        for (const char* procedure : {"PDU_KV_MANAGEASSOCIATIONUSAGE", "PDU_KV_MANAGEINTERNETASSOC"})
            m_service->AnswerProcedure(procedure, c.refused ? 0 : 28, c.refused ? 1 : 0, {});
        m_prompt->Clear();
        EXPECT_FALSE(ImportPacketComponent(CShareFolder::Open("S:\\ad\\JobJacketCompTemp"), "logo.txt",
                                           c.internet ? "4600" : "1000", c.internet ? "C4600-4607" : "A1000", "Bakery",
                                           false, "0", 0, "1", "S:\\ad", c.internet, nullptr));
        EXPECT_EQ(Boxes(), std::vector<wxString>{c.box});
    }
}

// A checksum look that got no answer is no "not stored yet": the file is not
// stored a second time, and the job jacket is kept for another try.
TEST_F(PacketComponentTest, AChecksumLookThatGotNoAnswerStoresNothing)
{
    m_share->Put("ad/JobJacketCompTemp/logo.txt", "a logo stored before");
    const uint32_t crc = ComputeFileCrc32(m_share->Local("ad/JobJacketCompTemp/logo.txt")).value();
    m_service->Fail("Select G.GRAPHICADLOGOID as COL1, G.AssignedProductionGroup AS COL2, G.GraphicType AS COL3, "
                    "G.FILESTATUS AS COL4 from KV_GRAPHICADLOGO G where G.CHECKSUM = " +
                    std::to_string(crc) + " ORDER BY G.GRAPHICADLOGOID");
    EXPECT_FALSE(ImportPacketComponent(CShareFolder::Open("S:\\ad\\JobJacketCompTemp"), "logo.txt", "1000", "A1000",
                                       "Bakery", false, "0", 0, "1", "S:\\ad", false, nullptr));
    EXPECT_TRUE(m_service->Procedures().empty());
    EXPECT_EQ(Boxes(), std::vector<wxString>{kWebserviceProblem});
}

TEST_F(PacketComponentTest, ACustomerThatCouldNotBeLookedUpLeavesTheFileNotDealtWith)
{
    // No answer to the customer's look-up: no component is made without its
    // customer link; the box tells why, and the job jacket is kept.
    m_share->Put("ad/JobJacketCompTemp/logo.text", "a demo logo");
    m_service->Fail("SELECT ACCOUNTID as COL FROM CUSTOMER where NAME1  = 'Bakery'");
    EXPECT_FALSE(ImportPacketComponent(CShareFolder::Open("S:\\ad\\JobJacketCompTemp"), "logo.text", "1000", "A1000",
                                       "Bakery", false, "0", 0, "1", "S:\\ad", false, nullptr));
    EXPECT_TRUE(m_service->Procedures().empty());
    EXPECT_EQ(Boxes(), std::vector<wxString>{"Problem with Webservice, Please contact your network administrator"});
}

// A file whose page is too large to draw, or whose picture cannot be read,
// is dealt with as one the group cannot take, with why in the summary and
// the history; one whose drawing the user ended is not dealt with, and kept.
// None stores a row, and none is looked up: a known component of the same
// checksum is not linked with the ad in its place.
TEST_F(PacketComponentTest, ADrawingRefusedOrEndedStoresNothing)
{
    CGraphicTypeTbl::Instance()->Insert(4, {"eps", false});
    CompGroupPrefsList[0].m_fileTypesName = "eps";
    m_share->Put("ad/JobJacketCompTemp/huge.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 30001 10\n");
    // An archived component of the same checksum.
    const std::string lookup = "Select G.GRAPHICADLOGOID as COL1";
    m_service->AnswerStartingWith(lookup, ResultXml({{{"COL1", "7060"}, {"COL2", "1"}, {"COL3", "4"}, {"COL4", "1"}}}));
    const struct
    {
        MeasureOutcome outcome;
        bool dealtWith;
        const char* passedOver;
        const char* history;
    } cases[] = {
        {MeasureOutcome::TooLarge, true, "it draws larger than can be shown: The picture is 30001 x 10 pixels",
         "huge.eps draws larger than can be shown: The picture is 30001 x 10 pixels"},
        {MeasureOutcome::Unreadable, true, "its picture cannot be read (the file is damaged or cut short)",
         "huge.eps was not imported: its picture cannot be read (the file is damaged or cut short)."},
        {MeasureOutcome::Cancelled, false, "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        wxString preview, passedOver, history;
        const PacketFileMeasure measure = [&](const wxString&, const wxString&, int, CComponentFileInfo&,
                                              wxString& made) {
            // A preview left by the refused drawing goes with it.
            made = m_dir.Path() + "/left.jpg";
            wxFFile(made, "wb").Write(wxString("part"));
            preview = made;
            return ImportMeasure{c.outcome, "The picture is 30001 x 10 pixels"};
        };
        EXPECT_EQ(ImportPacketComponent(CShareFolder::Open("S:\\ad\\JobJacketCompTemp"), "huge.eps", "1000",
                                        "A1000", "Bakery", false, "Full Colour", 0, "1", "S:\\ad", false, measure,
                                        nullptr, &passedOver, &history),
                  c.dealtWith);
        EXPECT_EQ(passedOver, c.passedOver);
        EXPECT_EQ(history, c.history);
        EXPECT_FALSE(wxFileExists(preview));
        EXPECT_TRUE(ProcedureNames().empty()) << ::testing::PrintToString(ProcedureNames());
        for (const std::string& sql : m_service->Sent())
            EXPECT_NE(sql.rfind(lookup, 0), 0u) << sql;
        m_service->ClearSent();
    }
}
