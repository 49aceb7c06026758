// The import engine over a fake service and a share in a temporary folder:
// what is stored for each kind of file, and what a failure at each step
// leaves behind.
#include "Common/Base/SessionState.h"
#include "Common/Files/ShareFiles.h"
#include "platform/AtomicFile.h"
#include "src/components/ComponentImport.h"
#include "tests/support/CancellingWait.h"
#include "tests/support/ComponentShare.h"
#include "tests/support/DbTestFixture.h"

#include <wx/filename.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <unistd.h>

namespace
{
const char* const kInsert = "PI_KV_GRAPHICADLOGO";
const char* const kImportLinks = "PDU_KV_MANAGEASSOCIATIONUSAGE";
// A rollback deletes the links it wrote (to its ad 100 and customer C9),
// then the row unless another's link names it, and reads back whether it went.
const std::string kDeleteAdLinks =
    "DELETE KV_GRAPHICASADINFO WHERE GRAPHICADLOGOID IN (77) AND ((ADINFOID = 100 AND ISPREPRINT = 0))";
const std::string kDeleteCustomerLinks =
    "DELETE KV_GRAPHICASCUSTOMER WHERE GRAPHICADLOGOID IN (77) AND CUSTOMERACCOUNTID IN ('C9')";
const std::string kDeleteRow =
    "DELETE FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID IN (77) AND NOT EXISTS (SELECT 1 FROM KV_GRAPHICASADINFO "
    "WHERE GRAPHICADLOGOID = 77) AND NOT EXISTS (SELECT 1 FROM KV_GRAPHICASINTERNETADINFO WHERE GRAPHICADLOGOID = 77) "
    "AND NOT EXISTS (SELECT 1 FROM KV_GRAPHICASCUSTOMER WHERE GRAPHICADLOGOID = 77)";
const std::string kPlainDeleteRow = "DELETE FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID IN (77)";
const std::string kRowLeft = "SELECT COUNT(*) AS COL FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID = 77";
/// The look after the insert for another component of the file (in any group).
const std::string kSameFile = "SELECT G.GRAPHICADLOGOID AS COL1, G.ASSIGNEDPRODUCTIONGROUP AS COL2, G.GRAPHICTYPE AS "
                              "COL3 FROM KV_GRAPHICADLOGO G WHERE G.CHECKSUM = 3000000000 ORDER BY "
                              "G.GRAPHICADLOGOID";

/// Another workstation's row of the same file came in before ours.
void AnotherCameFirst(FakeWsBackend& service)
{
    service.Answer(kSameFile, ResultXml({{{"COL1", "70"}, {"COL2", "2"}, {"COL3", "1"}}, {{"COL1", "77"}}}));
}

class ComponentImportTest : public DbTestFixture
{
protected:
    void SetUp() override
    {
        DbTestFixture::SetUp();
        m_share.emplace();
        Answer();
    }
    /// The service's answers for an import that goes through.
    void Answer()
    {
        m_service->AnswerProcedure(kInsert, 0, 0, {"77"});
        m_service->AnswerProcedure(kImportLinks, 0, 0, {"1"});
        for (const std::string& sql : {kDeleteAdLinks, kDeleteCustomerLinks, kDeleteRow})
            m_service->AnswerWrite(sql, 0, true);
        m_service->Answer(kRowLeft, ResultXml({{{"COL", "0"}}}));
    }
    /// A new service for the next case.
    void FreshService()
    {
        m_service = std::make_shared<FakeWsBackend>();
        IWsBackend::Replace(m_service);
        m_prompt->Clear();
        Answer();
    }
    void TearDown() override
    {
        m_share.reset();
        DbTestFixture::TearDown();
    }
    /// A source file outside the share.
    wxString Source(const wxString& name, const std::string& bytes = "data")
    {
        const wxString path = m_dir.Path() + "/" + name;
        wxFFile(path, "wb").Write(bytes.data(), bytes.size());
        return path;
    }
    bool Import(const wxString& source, const wxString& extension, int& outcome, bool skip = false,
                const wxString& preview = wxString())
    {
        m_record.extension = extension;
        m_record.productionGroupName = "Ads";
        m_record.productionGroupId = "1";
        m_record.colorContentType = 4;
        m_record.checksum = 3000000000u;
        return ImportComponentFiles(source, m_record, {"A1"}, {0}, {"C9"}, {0}, outcome, {"100"}, {"Black"}, {0},
                                    &skip, m_original, preview, m_look);
    }
    std::vector<std::string> Deletes() const
    {
        std::vector<std::string> deletes;
        for (const std::string& sql : m_service->Sent())
            if (sql.rfind("DELETE", 0) == 0)
                deletes.push_back(sql);
        return deletes;
    }

    std::optional<ComponentShare> m_share;
    CComponentFileInfo m_record;
    wxString m_original;
    CChecksumLook m_look;
};
} // namespace

TEST_F(ComponentImportTest, EachKindOfFileStoresItsOriginalPreviewAndThumbnail)
{
    const struct
    {
        const char* file;
        const char* extension;
        bool skip;
        std::vector<const char*> present;
        std::vector<const char*> absent;
        const char* previewFile;
    } cases[] = {
        {"logo.tif", "tif", false, {"Original/77.tif", "LowRes/77.tif"}, {"HighRes/77.tif"}, ""},
        {"note.text", "text", false, {"Original/77.text", "HighRes/77.jpg", "LowRes/77.jpg"}, {}, "77.jpg"},
        {"photo.jpg", "jpg", false, {"Original/77.jpg", "HighRes/77.jpg", "LowRes/77.jpg"}, {}, "77.jpg"},
        {"bare", "", false, {"Original/77", "LowRes/77."}, {}, ""},
        {"page.pdf", "pdf", false, {"Original/77.pdf"}, {"HighRes/77.jpg"}, "S:\\Comp\\Ads\\77\\LowRes\\77.jpg"},
        {"logo.tif", "tif", true, {"Original/77.tif"}, {"LowRes/77.tif", "HighRes/77.tif"}, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        wxFileName::Rmdir(m_share->Local("Comp/Ads"), wxPATH_RMDIR_RECURSIVE);
        m_record = CComponentFileInfo();
        int outcome = 0;
        EXPECT_TRUE(Import(Source(c.file), c.extension, outcome, c.skip));
        EXPECT_EQ(kImportDone, outcome);
        EXPECT_EQ("77", m_record.id);
        EXPECT_EQ(c.previewFile, m_record.previewFile);
        for (const char* file : c.present)
            EXPECT_TRUE(m_share->Has(wxString("Comp/Ads/77/") + file)) << file;
        for (const char* file : c.absent)
            EXPECT_FALSE(m_share->Has(wxString("Comp/Ads/77/") + file)) << file;
    }
    EXPECT_TRUE(Deletes().empty());
}

TEST_F(ComponentImportTest, AssociationsCarryTheAdsCustomersAndTheNewId)
{
    int outcome = 0;
    ASSERT_TRUE(Import(Source("logo.tif"), "tif", outcome));
    EXPECT_EQ("S:\\Comp\\Ads\\77\\Original\\77.tif", m_original);
    std::vector<std::string> values;
    for (const CProcedureCall& call : m_service->Procedures())
        if (call.procedureName == kImportLinks)
            values = call.values;
    ASSERT_EQ(15u, values.size());
    EXPECT_EQ("77,", values[0]);   // the component once per ad
    EXPECT_EQ("100,", values[1]);  // the ad's id
    EXPECT_EQ("0", values[6]);     // mode: new links
    EXPECT_EQ("77", values[8]);    // the component number
    EXPECT_EQ("C9,", values[10]);  // customers, each followed by ","
}

TEST_F(ComponentImportTest, AFailureAtEachStepRemovesWhatWasWritten)
{
    const struct
    {
        const char* name;
        std::function<void(FakeWsBackend&)> inject;
        bool missingSource;
        std::vector<std::string> deletes;
        int outcome;
        const char* box;
    } cases[] = {
        {"row insert", [](FakeWsBackend& s) { s.AnswerProcedure(kInsert, 28, 0, {}); }, false, {}, 1, nullptr},
        {"associations", [](FakeWsBackend& s) { s.AnswerProcedure(kImportLinks, 0, 0, {}); }, false,
         {kDeleteAdLinks, kDeleteCustomerLinks, kDeleteRow}, 1, nullptr},
        {"original copy", [](FakeWsBackend&) {}, true, {kDeleteAdLinks, kDeleteCustomerLinks, kDeleteRow},
         kImportCopyFailed, nullptr},
        {"link delete", [](FakeWsBackend& s) { s.AnswerWrite(kDeleteCustomerLinks, 28, false); }, true,
         {kDeleteAdLinks, kDeleteCustomerLinks}, kImportCopyFailed, "Please contact DBA"},
        {"row delete",
         [](FakeWsBackend& s) {
             s.AnswerWrite(kDeleteRow, 0, false);
             s.Answer(kRowLeft, ResultXml({{{"COL", "1"}}}));
         },
         true, {kDeleteAdLinks, kDeleteCustomerLinks, kDeleteRow}, kImportRowLeftBehind, nullptr},
        // A service that refuses the guard takes the delete as other
        // clients send it: the row goes, and the import ends as a failed copy.
        {"row delete, its guard refused",
         [](FakeWsBackend& s) {
             s.AnswerWrite(kDeleteRow, SOAP_FAULT, false);
             s.AnswerWrite(kPlainDeleteRow, 0, true);
         },
         true, {kDeleteAdLinks, kDeleteCustomerLinks, kDeleteRow, kPlainDeleteRow}, kImportCopyFailed, nullptr},
        // Ours is taken back before anything of it is stored (it has no
        // links yet), however it ends.
        {"another came first", AnotherCameFirst, false, {kDeleteRow}, kImportChecksumTaken, nullptr},
        {"another came first, row delete",
         [](FakeWsBackend& s) {
             AnotherCameFirst(s);
             s.AnswerWrite(kDeleteRow, 0, false);
             s.Answer(kRowLeft, ResultXml({{{"COL", "1"}}}));
         },
         false, {kDeleteRow}, kImportRowLeftBehind, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        FreshService();
        c.inject(*m_service);
        int outcome = 1;
        const wxString source = c.missingSource ? m_dir.Path() + "/missing.tif" : Source("logo.tif");
        EXPECT_FALSE(Import(source, "tif", outcome));
        EXPECT_EQ(c.outcome, outcome);
        EXPECT_EQ(c.deletes, Deletes());
        EXPECT_FALSE(m_share->Has("Comp/Ads/77/Original/77.tif"));
        const std::vector<wxString> boxes = Boxes();
        if (c.box)
        {
            EXPECT_NE(boxes.end(), std::find(boxes.begin(), boxes.end(), c.box));
        }
    }
    EXPECT_EQ("70", m_look.winner.id);
    EXPECT_EQ("1", m_look.winner.graphicType);

    // No answer to that look: nothing is taken back on a guess.
    FreshService();
    m_service->Fail(kSameFile);
    int outcome = 1;
    EXPECT_TRUE(Import(Source("logo.tif"), "tif", outcome));
    EXPECT_EQ(kImportDone, outcome);
    EXPECT_TRUE(Deletes().empty());
    EXPECT_EQ(1u, m_prompt->Shown().size());
}

TEST_F(ComponentImportTest, ARolledBackImportLeavesNoFilesBehind)
{
    // The supplied preview is missing: the original was copied, then removed.
    int outcome = 0;
    EXPECT_FALSE(Import(Source("page.pdf"), "pdf", outcome, false, m_dir.Path() + "/none.jpg"));
    EXPECT_EQ(kImportCopyFailed, outcome);
    EXPECT_FALSE(m_share->Has("Comp/Ads/77/Original/77.pdf"));

    // A JPEG whose preview copy fails keeps its original in the engine's own
    // step; the rollback removes it.
    m_share->Put("Comp/Ads/77/HighRes/77.jpg/blocker");
    EXPECT_FALSE(Import(Source("photo.jpg"), "jpg", outcome));
    EXPECT_EQ(kImportCopyFailed, outcome);
    EXPECT_FALSE(m_share->Has("Comp/Ads/77/Original/77.jpg"));
}

// An import whose thumbnail's read the user ended is an import cancelled, not
// one done without its thumbnail: its row and files are taken back.
TEST_F(ComponentImportTest, AThumbnailTheUserEndedCancelsTheImport)
{
    CancelAtWaitSaying wait("HighRes\\77.jpg");
    const ScopedCallWait installed(&wait);
    int outcome = 0;
    EXPECT_FALSE(Import(Source("notes.txt", "some words"), "txt", outcome));
    EXPECT_EQ(kImportCancelled, outcome);
    EXPECT_EQ((std::vector<std::string>{kDeleteAdLinks, kDeleteCustomerLinks, kDeleteRow}), Deletes());
    for (const char* file : {"Original/77.txt", "HighRes/77.jpg", "LowRes/77.jpg"})
        EXPECT_FALSE(m_share->Has(wxString("Comp/Ads/77/") + file)) << file;
}

// A thumbnail that finds no room (a full disk) leaves the component without
// it: the import fails as a failed copy and takes back its row and files,
// never one reported done with a blank picture.
TEST_F(ComponentImportTest, AThumbnailThatFindsNoRoomFailsTheImport)
{
    struct SharePictures : RecordingPictureMaker
    {
        bool SaveImageFileScaled(const wxString& target, const wxString& source, int, int) override
        {
            return ShareCopyFile(source, target);
        }
    };
    IComponentPictureMaker::Replace(std::make_shared<SharePictures>());
    const wxString lowRes = m_share->Local("Comp/Ads/77/LowRes");
    ASSERT_TRUE(wxFileName::Mkdir(lowRes, 0777, wxPATH_MKDIR_FULL));
    const CTestFolderRoom full(lowRes, 0);
    int outcome = 0;
    EXPECT_FALSE(Import(Source("logo.tif"), "tif", outcome));
    EXPECT_EQ(kImportCopyFailed, outcome);
    EXPECT_EQ((std::vector<std::string>{kDeleteAdLinks, kDeleteCustomerLinks, kDeleteRow}), Deletes());
    for (const char* file : {"Original/77.tif", "LowRes/77.tif"})
        EXPECT_FALSE(m_share->Has(wxString("Comp/Ads/77/") + file)) << file;
}

TEST_F(ComponentImportTest, ACopyIntoAnotherGroupIsANewComponentWithItsFiles)
{
    const std::string detailsSql = ComponentDetailsSql("12");
    wxString newId = "unset", path = "unset";
    m_service->Answer(detailsSql, ResultXml({}));
    CopyComponentToProductionGroup("12", "1", "2", {}, 555, newId, path, 1, m_look.winner);
    EXPECT_EQ("unset", newId);
    EXPECT_EQ("unset", path);
    EXPECT_TRUE(m_service->Procedures().empty());

    m_service->Answer(detailsSql, ResultXml({{{"C1", "12"}, {"C3", "logo"}, {"C9", "1"}, {"C15", "1"}}}));
    m_share->Put("Comp/Ads/12/Original/12.pdf");
    m_share->Put("Comp/Ads/12/LowRes/12.jpg");
    CAssociatedAdInfo ad;
    ad.adNumber = "A1";
    ad.adId = "100";
    ad.colorText = "Black";
    CopyComponentToProductionGroup("12", "1", "2", {ad}, 555, newId, path, 1, m_look.winner);
    EXPECT_EQ("77", newId);
    EXPECT_EQ("S:\\Comp\\Classified\\77\\Original\\77.pdf", path);
    EXPECT_TRUE(m_share->Has("Comp/Classified/77/LowRes/77.jpg"));
    const std::vector<CProcedureCall> calls = m_service->Procedures();
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ("2", calls[0].values[38]);   // the target group
    EXPECT_EQ("555", calls[0].values[27]); // the given checksum
    EXPECT_EQ("1,", calls[1].values[2]);   // camera ready for every ad
}

// A Cancel in the copy of the component's preview or thumbnail into the
// other group ends the copy as one of its original does: no new row (so no
// second camera-ready link for the ad), none of its files left behind, and
// told as cancelled, not as done.
TEST_F(ComponentImportTest, ACopyIntoAnotherGroupTheUserEndedLeavesNoRowNorFiles)
{
    for (const char* where : {"Original\\12.pdf", "LowRes\\12.jpg", "HighRes\\12.jpg"})
    {
        SCOPED_TRACE(where);
        FreshService();
        m_share.reset();
        m_share.emplace();
        m_service->Answer(ComponentDetailsSql("12"),
                          ResultXml({{{"C1", "12"}, {"C3", "logo"}, {"C9", "1"}, {"C15", "1"}}}));
        m_share->Put("Comp/Ads/12/Original/12.pdf");
        m_share->Put("Comp/Ads/12/LowRes/12.jpg");
        m_share->Put("Comp/Ads/12/HighRes/12.jpg");
        CAssociatedAdInfo ad;
        ad.adNumber = "A1";
        ad.adId = "100";
        wxString newId = "unset", path = "unset";
        CancelAtWaitSaying wait(where);
        const ScopedCallWait installed(&wait);
        EXPECT_EQ(static_cast<int>(ComponentCopy::Cancelled),
                  static_cast<int>(CopyComponentToProductionGroup("12", "1", "2", {ad}, 555, newId, path, 1,
                                                                  m_look.winner)));
        EXPECT_EQ("unset", newId);
        EXPECT_EQ((std::vector<std::string>{kDeleteAdLinks, kDeleteRow}), Deletes());
        for (const char* file : {"Original/77.pdf", "LowRes/77.jpg", "HighRes/77.jpg"})
            EXPECT_FALSE(m_share->Has(wxString("Comp/Classified/77/") + file)) << file;
        EXPECT_TRUE(Boxes().empty()) << Boxes().front();
    }
}

TEST_F(ComponentImportTest, ACopyIntoAnotherGroupThatFailsLeavesNoRow)
{
    const std::string detailsSql = ComponentDetailsSql("12");
    const std::vector<std::string> all = {kDeleteAdLinks, kDeleteRow};  // its ad's link, no customers
    const struct
    {
        const char* name;
        std::function<void(FakeWsBackend&, ComponentShare&)> inject;
        std::vector<std::string> deletes;
        const char* box;  // "" none
    } cases[] = {
        {"original missing", [](FakeWsBackend&, ComponentShare&) {}, all, ""},
        {"original a link",
         [this](FakeWsBackend&, ComponentShare& share) {
             ASSERT_EQ(::symlink(Source("secret.txt").fn_str(), share.Local("Comp/Ads/12/Original/12.pdf").fn_str()),
                       0);
         },
         all, ""},
        {"links not written",
         [](FakeWsBackend& s, ComponentShare& share) {
             s.AnswerProcedure(kImportLinks, 0, 0, {});
             share.Put("Comp/Ads/12/Original/12.pdf");
         },
         all, ""},
        {"row not deleted",
         [](FakeWsBackend& s, ComponentShare&) {
             s.AnswerWrite(kDeleteRow, 0, false);
             s.Answer(kRowLeft, ResultXml({{{"COL", "1"}}}));
         },
         all, "Please contact DBA"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        FreshService();
        m_share.reset();
        m_share.emplace();
        m_share->Put("Comp/Ads/12/LowRes/12.jpg");
        ASSERT_TRUE(wxFileName::Mkdir(m_share->Local("Comp/Ads/12/Original"), 0777, wxPATH_MKDIR_FULL));
        m_service->Answer(detailsSql, ResultXml({{{"C1", "12"}, {"C3", "logo"}, {"C9", "1"}, {"C15", "1"}}}));
        c.inject(*m_service, *m_share);
        wxString newId = "unset", path = "unset";
        CAssociatedAdInfo ad;
        ad.adNumber = "A1";
        ad.adId = "100";
        CopyComponentToProductionGroup("12", "1", "2", {ad}, 555, newId, path, 1, m_look.winner);
        EXPECT_EQ("unset", newId);
        EXPECT_EQ("unset", path);
        EXPECT_EQ(c.deletes, Deletes());
        EXPECT_FALSE(m_share->Has("Comp/Classified/77/LowRes/77.jpg"));
        const std::vector<wxString> boxes = Boxes();
        if (*c.box)
        {
            EXPECT_NE(boxes.end(), std::find(boxes.begin(), boxes.end(), c.box));
        }
    }
}
