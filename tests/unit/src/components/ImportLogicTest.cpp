// The component-import dialog's decisions without a window: intake of a
// file, preview fitting, ad-number look-ups in both dialects, the
// association state and the Import button's chain of checks and writes.
#include "Common/Base/SessionState.h"
#include "Common/Db/PrintAdFields.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Files/ShareFiles.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "Common/RefData/CGraphicTypeTbl.h"
#include "platform/AtomicFile.h"
#include "src/components/AdNumberLookup.h"
#include "src/components/AdvAssocModel.h"
#include "src/components/DroppedFileImport.h"
#include "src/components/ImportAdContext.h"
#include "src/components/ImportAssociations.h"
#include "src/components/ImportIntake.h"
#include "src/components/ImportSave.h"
#include "platform/PathMap.h"
#include "tests/support/CancellingWait.h"
#include "tests/support/FakeWsBackend.h"
#include "tests/support/ShareNameCases.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPrompt.h"
#include "tests/unit/Common/Graphics/PsdTestFile.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/ffile.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <set>

namespace
{
struct ImportLogicTest : ::testing::Test
{
    void SetUp() override
    {
        ResetSessionState();
        CGraphicTypeTbl::Instance()->Insert(1, {"pdf", false});
        CGraphicTypeTbl::Instance()->Insert(2, {"jpg", false});
        CGraphicTypeTbl::Instance()->Insert(3, {"zip", true});
        CGraphicTypeTbl::Instance()->Insert(4, {"tif", false});
    }
    void TearDown() override { ResetSessionState(); }

    TempDir dir;
    ScopedTestPrompt prompt;
};

// Each byte of a name outside letters, digits and "._-" as a web address
// writes it.
std::string WebEscaped(const std::string& name)
{
    std::string escaped;
    for (const unsigned char c : name)
        if (std::isalnum(c) || c == '.' || c == '_' || c == '-')
            escaped += static_cast<char>(c);
        else
        {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            escaped += hex;
        }
    return escaped;
}

CIntakeGroupRules Rules(bool assetOk, bool typeOk)
{
    CIntakeGroupRules rules;
    rules.isAssetType = [assetOk](const wxString&, int32_t) { return assetOk; };
    rules.takesFileType = [typeOk](const wxString&, const wxString&) { return typeOk; };
    return rules;
}
} // namespace

TEST_F(ImportLogicTest, ExtensionsAreStoredInOneForm)
{
    const struct
    {
        const char* path;
        const char* extension;
    } cases[] = {{"/a/Logo.JPEG", "jpg"}, {"/a/scan.TIFF", "tif"}, {"/a/copy.Text", "txt"},
                 {"/a/b.Pdf", "pdf"},     {"/a/noext", ""},        {"/a/x.tif", "tif"}};
    for (const auto& c : cases)
        EXPECT_EQ(NormaliseImportExtension(c.path), c.extension) << c.path;
}

TEST_F(ImportLogicTest, IntakeRefusesMissingEmptyAndUnwantedFiles)
{
    WriteFileBytes(dir.File("empty.pdf"), "");
    WriteFileBytes(dir.File("art.pdf"), "%PDF-1.4 some bytes");
    WriteFileBytes(dir.File("bundle.zip"), "PK zipped");
    WriteFileBytes(dir.File("odd.xyz"), "unknown type");

    EXPECT_EQ(CheckImportFile(CImportSource(dir.File("missing.pdf")), "3", Rules(true, true)).verdict,
              IntakeVerdict::Missing);
    EXPECT_EQ(CheckImportFile(CImportSource(dir.Path()), "3", Rules(true, true)).verdict, IntakeVerdict::Missing);
    EXPECT_TRUE(prompt->Shown().empty());

    EXPECT_EQ(CheckImportFile(CImportSource(dir.File("empty.pdf")), "3", Rules(true, true)).verdict,
              IntakeVerdict::ZeroChecksum);
    ASSERT_EQ(prompt->Shown().size(), 1u);
    EXPECT_EQ(prompt->Shown()[0].message, "File with 0 CRC value cant be Imported");
    prompt->Clear();

    // A non-asset type the group doesn't list, an asset type it doesn't take.
    EXPECT_EQ(CheckImportFile(CImportSource(dir.File("art.pdf")), "3", Rules(true, false)).verdict,
              IntakeVerdict::RefusedType);
    EXPECT_EQ(CheckImportFile(CImportSource(dir.File("bundle.zip")), "3", Rules(false, true)).verdict,
              IntakeVerdict::RefusedType);
    ASSERT_EQ(prompt->Shown().size(), 2u);
    EXPECT_EQ(prompt->Shown()[0].message, "File with this extension cannot be Imported in Kestrovan.");
    prompt->Clear();

    const CIntakeResult accepted = CheckImportFile(CImportSource(dir.File("art.pdf")), "3", Rules(false, true));
    EXPECT_EQ(accepted.verdict, IntakeVerdict::Accepted);
    EXPECT_EQ(accepted.graphicTypeId, 1);
    EXPECT_NE(accepted.crc, 0u);
    // A type the table doesn't know passes here (Import refuses it).
    const CIntakeResult unknown = CheckImportFile(CImportSource(dir.File("odd.xyz")), "3", Rules(false, false));
    EXPECT_EQ(unknown.verdict, IntakeVerdict::Accepted);
    EXPECT_EQ(unknown.graphicTypeId, -1);
    EXPECT_TRUE(prompt->Shown().empty());
}

// Names from the desktop come in whole: one a path would split, that is not
// UTF-8 or that the share's rule refuses (a line break, a turn of the reading
// order, a part file's name, blanks only) is refused by name, shown as read,
// whatever Unicode form it is in; a gone file is told apart from a refused
// one, and a long name is cut to what the Name field holds rather than left
// out.
TEST_F(ImportLogicTest, NamesThatComeInAreTakenWhole)
{
    const std::string folder(dir.Path().fn_str());
    const std::string long70 = std::string(66, 'n') + ".pdf";
    const std::string long255 = std::string(251, 'm') + ".pdf";
    struct Case
    {
        std::string bytes; // the name on disk; empty: not written
        std::string asked; // the name asked for, when not the one on disk
        wxString copyName; // empty: no copy
        bool gone;
        wxString extension;
    } cases[] = {
        {"back\\slash.pdf", "", "", false, ""},
        {"", "gone.pdf", "", true, ""},
        {long70, "", wxString(long70), false, "pdf"},
        {long255, "", wxString(long255), false, "pdf"},
        {"caf\xe9 cr\xe8me.pdf", "", "", false, ""},
        // A Windows file server would drop the trailing dot: refused as it stands.
        {"dot.pdf.", "", "", false, ""},
        {"...", "", "", false, ""},
        // By the share's one rule for names from outside.
        {"bad\nname.pdf", "", "", false, ""},
        {"tab\tname.pdf", "", "", false, ""},
        {"logo\xE2\x80\xAEgpj.pdf", "", "", false, ""},
        {".kvpart-logo.pdf", "", "", false, ""},
        {"   ", "", "", false, ""},
        {"Mu\xCC\x88ller.pdf", "", wxString::FromUTF8("Mu\xCC\x88ller.pdf"), false, "pdf"},
    };
    for (const Case& c : cases)
    {
        const std::string onDisk = folder + "/" + (c.bytes.empty() ? c.asked : c.bytes);
        if (!c.bytes.empty())
        {
            FILE* file = std::fopen(onDisk.c_str(), "wb");
            ASSERT_NE(file, nullptr) << c.bytes;
            std::fputs("%PDF-1.4 bytes", file);
            std::fclose(file);
        }
        // As the desktop hands a name over: bytes that are not UTF-8 as stand-ins.
        const wxString path(onDisk.c_str(), wxMBConvUTF8(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA));
        const CImportSource source(path);
        SCOPED_TRACE(c.bytes + c.asked);
        EXPECT_EQ(source.Gone(), c.gone);
        if (c.copyName.empty())
        {
            EXPECT_TRUE(source.Path().empty());
            // A refused file is named in its refusal; a gone one is the caller's to name.
            if (!c.gone)
            {
                EXPECT_TRUE(source.Refusal().StartsWith(dir.Path() + "/" + ReadableName(path.AfterLast('/')) +
                                                        " was not imported: "))
                    << source.Refusal();
            }
            continue;
        }
        EXPECT_TRUE(source.Refusal().empty()) << source.Refusal();
        EXPECT_EQ(source.Path().AfterLast('/'), c.copyName);
        EXPECT_TRUE(wxFileExists(source.Path()));
        EXPECT_EQ(NormaliseImportExtension(source.Path()), c.extension);
        const wxString name = ImportComponentName(wxFileName(source.Path()).GetName());
        EXPECT_EQ(name, c.copyName.BeforeLast('.').Left(64));
        EXPECT_LE(name.length(), 64u);
    }
    EXPECT_TRUE(ImportGoneText("/x/gone.pdf").StartsWith("/x/gone.pdf"));
}

// The share's one rule for names holds on every road a file comes in by:
// dropped or chosen on the desktop, requested by a plug-in from the share, or
// named by a web address (refused before anything is fetched). The refusal
// names the file as the user gave it, with the rule's reason, once.
TEST_F(ImportLogicTest, EveryRoadRefusesANameTheShareCannotHold)
{
    TempDir share;
    CPathMap::SetTable({{"S:", share.Path()}});
    for (const ShareNameCase& c : RefusedShareNames())
    {
        SCOPED_TRACE(c.name);
        const wxString name = wxString::FromUTF8(c.name);
        for (const wxString& folder : {dir.Path() + "/", share.Path() + "/"})
        {
            FILE* file = std::fopen((folder + name).fn_str(), "wb");
            ASSERT_NE(file, nullptr);
            std::fputs("%PDF-1.4 bytes", file);
            std::fclose(file);
        }
        // Dropped or chosen on the desktop; requested from the share.
        for (const wxString& path : {dir.Path() + "/" + name, "S:\\" + name})
        {
            const CImportSource source(path);
            EXPECT_TRUE(source.Path().empty()) << path;
            EXPECT_NE(source.Refusal().Find(" was not imported: its name"), wxNOT_FOUND) << source.Refusal();
            EXPECT_NE(source.Refusal().Find(c.why), wxNOT_FOUND) << source.Refusal();
        }
        // Named by a web address: nothing is asked of any server.
        const wxString url = "http://127.0.0.1:9/art/" + wxString::FromUTF8(WebEscaped(c.name));
        wxString local;
        prompt->Clear();
        EXPECT_EQ(DownloadImportFile(url, local), WebImport::Failed);
        EXPECT_TRUE(local.empty());
        ASSERT_EQ(prompt->Shown().size(), 1u);
        EXPECT_NE(prompt->Shown()[0].message.Find(c.why), wxNOT_FOUND) << prompt->Shown()[0].message;
        // With the address's name, a file fetched is refused by the same rule.
        const CImportSource fetched(dir.Path() + "/" + name, url);
        EXPECT_TRUE(fetched.Path().empty());
        EXPECT_NE(fetched.Refusal().Find(c.why), wxNOT_FOUND) << fetched.Refusal();
        wxRemoveFile(dir.Path() + "/" + name);
        wxRemoveFile(share.Path() + "/" + name);
    }
    CPathMap::SetTable({});
}

// A folder of the desktop's path whose name holds a "\\" is that folder,
// not two: the file in it is taken, never one at the path a split would name.
TEST_F(ImportLogicTest, DesktopFolderNamedWithABackslashIsOneFolder)
{
    const auto write = [](const wxString& path, const char* text) {
        ASSERT_TRUE(wxFileName::Mkdir(wxFileName(path).GetPath(), 0777, wxPATH_MKDIR_FULL)) << path;
        FILE* file = std::fopen(path.fn_str(), "wb");
        ASSERT_NE(file, nullptr) << path;
        std::fputs(text, file);
        std::fclose(file);
    };
    write(dir.Path() + "/a\\b/logo.pdf", "%PDF-1.4 the one asked for");
    write(dir.Path() + "/a/b/logo.pdf", "%PDF-1.4 another");
    const CImportSource source(dir.Path() + "/a\\b/logo.pdf");
    ASSERT_TRUE(source.Refusal().empty()) << source.Refusal();
    ASSERT_FALSE(source.Path().empty());
    wxString copied;
    ASSERT_TRUE(wxFFile(source.Path(), "rb").ReadAll(&copied));
    EXPECT_EQ(copied, "%PDF-1.4 the one asked for");

    // Alone in its folder, it is found there too, not told as gone.
    ASSERT_TRUE(wxFileName::Rmdir(dir.Path() + "/a", wxPATH_RMDIR_RECURSIVE));
    const CImportSource alone(dir.Path() + "/a\\b/logo.pdf");
    EXPECT_FALSE(alone.Gone());
    EXPECT_FALSE(alone.Path().empty());
}

TEST_F(ImportLogicTest, RgbPolicyAsksRefusesOrAllows)
{
    EXPECT_TRUE(RgbPolicyAllows(3, "0", "a.jpg"));
    EXPECT_TRUE(RgbPolicyAllows(4, "2", "a.jpg"));
    EXPECT_TRUE(prompt->Shown().empty());

    prompt->Answer(wxNO);
    EXPECT_FALSE(RgbPolicyAllows(3, "1", "a.jpg"));
    prompt->Answer(wxYES);
    EXPECT_TRUE(RgbPolicyAllows(3, "1", "a.jpg"));
    EXPECT_FALSE(RgbPolicyAllows(3, "2", "photo.jpg"));
    ASSERT_EQ(prompt->Shown().size(), 3u);
    EXPECT_EQ(prompt->Shown()[0].message, "Image Content : RGB Data \nDo you want to import ?");
    EXPECT_EQ(prompt->Shown()[2].message, "Import failed due to RGB data in file : photo.jpg");
}

TEST_F(ImportLogicTest, KnownChecksumIsHandledByModeAndScope)
{
    const struct
    {
        int mode;
        bool perGroup, inGroup, anywhere;
        DuplicateAction action;
    } cases[] = {
        {kImportModeAdImport, true, true, true, DuplicateAction::AssociateInGroup},
        {kImportModeAdImport, true, false, true, DuplicateAction::CopyToGroup},
        {kImportModeAdImport, true, false, false, DuplicateAction::None},
        {kImportModeDrop, true, true, true, DuplicateAction::Offer},
        // Checked per group, a twin in another group doesn't count for a drop.
        {kImportModeDrop, true, false, true, DuplicateAction::None},
        {kImportModeDrop, false, false, true, DuplicateAction::Offer},
        {kImportModeAdImport, false, false, true, DuplicateAction::Offer},
        {kImportModeDrop, false, false, false, DuplicateAction::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecideDuplicate(c.mode, c.perGroup, c.inGroup, c.anywhere), c.action)
            << c.mode << c.perGroup << c.inGroup << c.anywhere;
}

TEST_F(ImportLogicTest, PreviewIsFittedAndCentred)
{
    const struct
    {
        int w, h, fw, fh, dx, dy;
    } cases[] = {{540, 160, 270, 80, 0, 40},
                 {100, 50, 100, 50, 85, 55},
                 {270, 160, 270, 160, 0, 0},
                 {300, 800, 60, 160, 105, 0},
                 {0, 0, 0, 0, 135, 80}};
    for (const auto& c : cases)
    {
        const CPreviewFit fit = FitPreview(c.w, c.h);
        EXPECT_EQ(fit.width, c.fw) << c.w << "x" << c.h;
        EXPECT_EQ(fit.height, c.fh) << c.w << "x" << c.h;
        EXPECT_EQ(fit.dx, c.dx) << c.w << "x" << c.h;
        EXPECT_EQ(fit.dy, c.dy) << c.w << "x" << c.h;
    }
}

// ---- Ad-number look-ups ---------------------------------------------------------------

namespace
{
/// Records each statement; answers the one whose text holds `answerWhen`.
struct LookupRecorder
{
    std::vector<wxString> sent;
    wxString answerWhen;
    std::vector<wxString> row;

    CAdLookupContext Context(bool oracle, bool internet)
    {
        CAdLookupContext context;
        context.groupIdList = "(3,7)";
        context.oracle = oracle;
        context.internetAllowed = internet;
        context.query = [this](const wxString& sql, const std::vector<const char*>& names,
                               std::vector<std::vector<wxString>>& columns) {
            sent.push_back(sql);
            columns.assign(names.size(), {});
            if (!answerWhen.empty() && sql.Contains(answerWhen))
                for (size_t i = 0; i < names.size() && i < row.size(); ++i)
                    columns[i].push_back(row[i]);
            return true;
        };
        return context;
    }
};
} // namespace

TEST_F(ImportLogicTest, ImportLookupRunsPrintPreprintInternetInOrder)
{
    for (bool oracle : {true, false})
    {
        LookupRecorder rec;
        CAdLookupHit hit = LookUpImportAdNumber("2010-77", rec.Context(oracle, true));
        EXPECT_FALSE(hit.found);
        ASSERT_EQ(rec.sent.size(), 3u);
        EXPECT_TRUE(rec.sent[0].Contains("FROM AOADINFO A") && rec.sent[0].Contains("IN ('2010-77')"));
        EXPECT_TRUE(rec.sent[0].Contains("ASSIGNEDPRODUCTIONGROUP IN (3,7)"));
        EXPECT_TRUE(rec.sent[1].Contains("FROM AOPREPRINTINFO A") && rec.sent[1].Contains("IN ('2010-77')"));
        EXPECT_TRUE(rec.sent[2].Contains("A.CAMPAIGNNUMBER IN ('2010-77')"));
        EXPECT_FALSE(rec.sent[2].Contains("AU.ID = "));
        EXPECT_EQ(rec.sent[2].Contains("To_Char(AU.ID)"), oracle);
        EXPECT_EQ(rec.sent[2].Contains("CAST(AU.ID AS VARCHAR)"), !oracle);

        // Two "-": only the internet look-up, for campaign 2010-77, unit 5.
        LookupRecorder unit;
        unit.answerWhen = "AOINCAMPAIGN";
        unit.row = {"4600", "2010-77-5"};
        hit = LookUpImportAdNumber("2010-77-5", unit.Context(oracle, true));
        ASSERT_EQ(unit.sent.size(), 1u);
        EXPECT_TRUE(unit.sent[0].Contains("IN ('2010-77')"));
        EXPECT_TRUE(unit.sent[0].EndsWith("AND AU.ID = 5"));
        EXPECT_TRUE(hit.found && hit.internet);
        EXPECT_EQ(hit.id, "4600");
        EXPECT_EQ(hit.number, "2010-77-5");
    }

    // No "-": no campaign part, the whole text is the unit.
    LookupRecorder none;
    LookUpImportAdNumber("77", none.Context(true, true));
    ASSERT_EQ(none.sent.size(), 3u);
    EXPECT_TRUE(none.sent[2].Contains("IN ('')") && none.sent[2].EndsWith("AND AU.ID = 77"));

    // Without the internet right the third look-up never runs; a print hit stops at once.
    LookupRecorder print;
    print.answerWhen = "AOADINFO";
    print.row = {"11", "0001234567-01", "Blue"};
    const CAdLookupHit hit = LookUpImportAdNumber("0001234567-01", print.Context(true, false));
    EXPECT_EQ(print.sent.size(), 1u);
    EXPECT_TRUE(hit.found && !hit.preprint && !hit.internet);
    EXPECT_EQ(hit.colour, "Blue");
}

TEST_F(ImportLogicTest, TypedQuotesAndNonNumericUnitsNeverReachSql)
{
    LookupRecorder rec;
    LookUpImportAdNumber("O'Brien-01", rec.Context(true, true));
    ASSERT_EQ(rec.sent.size(), 3u);
    EXPECT_TRUE(rec.sent[0].Contains("IN ('O''Brien-01')"));
    EXPECT_TRUE(rec.sent[2].Contains("IN ('O''Brien-01')"));

    // A unit part that is not a number is not found, and nothing is sent for it.
    LookupRecorder unit;
    EXPECT_FALSE(LookUpImportAdNumber("C1-01-5 OR 1=1", unit.Context(true, true)).found);
    EXPECT_TRUE(unit.sent.empty());
}

TEST_F(ImportLogicTest, AssociationDialogPadsTypedNumbers)
{
    const struct
    {
        const char* typed;
        const char* printIn; // empty: no print statement
        const char* internetIn;
        const char* unitFilter;
    } cases[] = {
        {"1234567", "IN ('1234567-01','0001234567-01')", "IN ('0001234567-01')", ""},
        {"0001234567-01", "IN ('0001234567-01')", "IN ('0001234567-01')", ""},
        {"12345678901", "IN ('12345678901-01','12345678901-01')", "IN ('12345678901-01')", ""},
        {"C123-01-456", "", "IN ('C123-01','000000C123-01')", "AND AU.ID = 456"},
        {"C123-01", "IN ('C123-01','000000C123-01')", "IN ('000000C123-01')", ""},
    };
    for (const auto& c : cases)
    {
        LookupRecorder rec;
        bool invalid = false;
        ResolveAssociationAdNumber(c.typed, rec.Context(false, true), invalid);
        EXPECT_TRUE(invalid) << c.typed;
        const wxString internet = rec.sent.back();
        if (*c.printIn)
        {
            ASSERT_EQ(rec.sent.size(), 3u) << c.typed;
            EXPECT_TRUE(rec.sent[0].Contains(c.printIn)) << rec.sent[0];
            EXPECT_TRUE(rec.sent[1].Contains(c.printIn)) << rec.sent[1];
        }
        else
            EXPECT_EQ(rec.sent.size(), 1u) << c.typed;
        EXPECT_TRUE(internet.Contains(wxString("A.CAMPAIGNNUMBER ") + c.internetIn)) << internet;
        if (*c.unitFilter)
            EXPECT_TRUE(internet.EndsWith(c.unitFilter)) << internet;
        else
            EXPECT_FALSE(internet.Contains("AU.ID = ")) << internet;
    }

    // A preprint found second; without the internet right nothing is reported.
    LookupRecorder pre;
    pre.answerWhen = "AOPREPRINTINFO";
    pre.row = {"55", "PP-01"};
    bool invalid = true;
    CAdLookupHit hit = ResolveAssociationAdNumber("PP", pre.Context(true, false), invalid);
    EXPECT_TRUE(hit.found && hit.preprint);
    EXPECT_FALSE(invalid);
    LookupRecorder quiet;
    hit = ResolveAssociationAdNumber("PP", quiet.Context(true, false), invalid);
    EXPECT_FALSE(hit.found);
    EXPECT_FALSE(invalid);
}

// ---- Association state ----------------------------------------------------------------

namespace
{
CAssociatedAdInfo Ad(const wxString& number, bool preprint = false, bool internet = false, bool cameraReady = false)
{
    CAssociatedAdInfo ad;
    ad.adNumber = number;
    ad.adId = "id" + number;
    ad.colorText = internet ? wxString() : wxString("Black");
    ad.isPreprint = preprint;
    ad.isInternet = internet;
    ad.isCameraReady = cameraReady;
    return ad;
}
} // namespace

TEST_F(ImportLogicTest, ParallelListsFollowTheListAndRecordTakesThem)
{
    CImportAssocData data;
    data.assocAds = {Ad("A1"), Ad("P1", true), Ad("C1-01-5", true, true, true)};
    data.assocCustomerIds.Add("900");
    data.selectedCustomerId = "900";
    EXPECT_FALSE(data.AddSelectedCustomer());
    data.selectedCustomerId = "901";
    EXPECT_TRUE(data.AddSelectedCustomer());
    EXPECT_FALSE(data.AddSelectedCustomer());

    data.SetCameraReadyFor("a1", true); // case matters: nothing changes
    data.SetCameraReadyFor("A1", true);
    data.RebuildParallelLists();
    EXPECT_EQ(data.assocAdNumbers.size(), 3u);
    EXPECT_EQ(data.assocIsPreprint, (std::vector<int32_t>{0, 1, 0})); // internet entries are never preprints
    EXPECT_EQ(data.assocIsInternet, (std::vector<int32_t>{0, 0, 1}));
    EXPECT_EQ(data.assocIsCameraReady, (std::vector<int32_t>{1, 0, 1}));

    CImportFieldValues fields;
    fields.name = "Logo";
    fields.description = "Shop logo";
    fields.productionGroupId = "3";
    fields.productionGroupName = "Display";
    fields.neverDelete = true;
    const CComponentImportSettings record = BuildSharedImportRecord(data, fields);
    EXPECT_EQ(record.name, "Logo");
    EXPECT_EQ(record.description, "Shop logo");
    EXPECT_EQ(record.statusId, -1);
    EXPECT_EQ(record.neverDeleteFlag, 1);
    EXPECT_EQ(record.adNumbers.size(), 3u);
    EXPECT_EQ(record.adIds[1], "idP1");
    EXPECT_EQ(record.customerAccountIds.size(), 2u);
}

// ---- The Import button ----------------------------------------------------------------

namespace
{
/// Ops that succeed everywhere and write their calls into `log`.
struct SaveFixture
{
    std::vector<wxString> log;
    bool folderExists = true;
    bool sizeOk = true;
    bool typeOk = true;
    bool knownInGroup = false;
    bool importOk = true;
    bool adRecorded = true;
    bool componentRecorded = true;
    int importError = kImportDone;
    CAdLookupHit typedHit;
    bool typedHasCameraReady = false;
    /// Ads with a camera-ready component of another workstation (never "501").
    std::set<wxString> takenByOthers;
    std::vector<wxString> looks;  ///< camera-ready looks, with the component left out
    std::function<void()> importHook;  ///< runs while the import writes
    CImportAssocData importedWith;

    CSaveImportOps Ops()
    {
        CSaveImportOps ops;
        ops.groupId = [](const wxString&) { return wxString("3"); };
        ops.findInGroup = [this](uint32_t, const wxString&, wxString& id) {
            id = "77";
            return knownInGroup ? ChecksumLookup::Found : ChecksumLookup::None;
        };
        ops.selectGroup = [this](const wxString& name) { log.push_back("select " + name); };
        ops.graphicType = [](const wxString&, bool& asset) {
            asset = false;
            return 1;
        };
        ops.typeAllowed = [this](const wxString&, const wxString&, int32_t, bool, const wxString&) { return typeOk; };
        ops.templateAttribute = [](const wxString&, int32_t) { return -1; };
        ops.lookUpAdNumber = [this](const wxString&) { return typedHit; };
        ops.hasCameraReady = [this](const wxString& number, int, int, const wxString& leaveOut) {
            looks.push_back(number + (leaveOut.empty() ? "" : " but " + leaveOut));
            if (number == "TYPED" && typedHasCameraReady)
                return CameraReadyLookup::Attached;
            return takenByOthers.count(number) ? CameraReadyLookup::Attached : CameraReadyLookup::None;
        };
        ops.fileServerFolderExists = [this](const wxString&) { return folderExists; };
        ops.measure = [](CComponentFileInfo& r) {
            r.width = "100";
            r.depth = "50";
        };
        ops.sizeWithinTolerance = [this](const CComponentFileInfo&, const wxString&, bool) { return sizeOk; };
        ops.cameraReadyFailAction = []() { return 12; };
        ops.recordAdHistory = [this](const wxString& adId, int32_t action, int32_t) {
            log.push_back(wxString::Format("ad history %s %d", adId, action));
            return adRecorded;
        };
        ops.importFiles = [this](CComponentFileInfo& record, const CImportAssocData& data, int& errorKind, bool,
                                 const wxString&, const wxString&, wxString& path, CChecksumLook&) {
            log.push_back("import " + record.name + " notes[" + record.notes + "]");
            importedWith = data;
            if (importHook)
                importHook();
            errorKind = importError;
            record.id = "501";
            path = "S:\\Comp\\501.pdf";
            return importOk;
        };
        ops.recordComponentHistory = [this](const wxString& id, const wxString& adNumber, int32_t action, int32_t) {
            log.push_back(wxString::Format("component history %s %s %d", id, adNumber, action));
            return componentRecorded;
        };
        return ops;
    }
};

CSaveImportInput Input()
{
    CSaveImportInput input;
    input.groupName = "Display";
    input.name = "Logo";
    input.extension = "pdf";
    input.crc = 1234;
    return input;
}
} // namespace

TEST_F(ImportLogicTest, ImportRefusalsLeaveTheDialogOpen)
{
    const struct
    {
        const char* what;
        std::function<void(SaveFixture&, CSaveImportInput&, CImportAssocData&)> arrange;
        const char* message; // empty: stops silently
        bool listsEmptied;
    } cases[] = {
        {"41 ads",
         [](SaveFixture&, CSaveImportInput&, CImportAssocData& d) {
             for (int i = 0; i < 41; ++i)
                 d.assocAds.push_back(Ad(wxString::Format("N%d", i)));
         },
         "Max 40 Ad can be associated to component at a time", false},
        {"no group", [](SaveFixture&, CSaveImportInput& in, CImportAssocData&) { in.groupName.clear(); }, "", false},
        {"type", [](SaveFixture& f, CSaveImportInput&, CImportAssocData&) { f.typeOk = false; },
         "File with this extension cannot be Imported in Kestrovan.", false},
        {"typed unknown", [](SaveFixture&, CSaveImportInput& in, CImportAssocData&) { in.typedAdNumber = "TYPED"; },
         "Entered AdNumber is not valid", false},
        {"typed camera ready taken",
         [](SaveFixture& f, CSaveImportInput& in, CImportAssocData& d) {
             in.typedAdNumber = "TYPED";
             in.cameraReadyChecked = true;
             d.cameraReadyFormat = true;
             f.typedHit.found = true;
             f.typedHit.number = "TYPED";
             f.typedHasCameraReady = true;
         },
         "Entered AdNumber has already camera ready component associated with it", false},
        {"folder", [](SaveFixture& f, CSaveImportInput&, CImportAssocData&) { f.folderExists = false; },
         "Either file server path for selected production group doesn't exist or blank", false},
        {"name", [](SaveFixture&, CSaveImportInput& in, CImportAssocData&) { in.name.clear(); },
         "Name Field cannot be blank", true},
        {"copy", [](SaveFixture& f, CSaveImportInput&, CImportAssocData&) {
             f.importOk = false;
             f.importError = kImportCopyFailed;
         },
         "Import operation failed ! File Copy Error, please check server security !", false},
        // A full disk is told as one, naming the folder and the cause.
        {"copy on a full disk", [](SaveFixture& f, CSaveImportInput&, CImportAssocData&) {
             f.importOk = false;
             f.importError = kImportCopyFailed;
             f.importHook = [] { NoteWriteFailure({"S:\\Comp\\Ads\\77\\LowRes", ENOSPC}); };
         },
         "Import operation failed ! File Copy Error, please check server security !\nThere is no room left in "
         "S:\\Comp\\Ads\\77\\LowRes (No space left on device).", false},
        {"rollback", [](SaveFixture& f, CSaveImportInput&, CImportAssocData&) {
             f.importOk = false;
             f.importError = kImportRowLeftBehind;
         },
         "Please contact DBA", false},
        {"other failure", [](SaveFixture& f, CSaveImportInput&, CImportAssocData&) { f.importOk = false; }, "",
         false},
    };
    for (const auto& c : cases)
    {
        SaveFixture f;
        CSaveImportInput input = Input();
        CImportAssocData data;
        data.assocAds = {Ad("A1")};
        c.arrange(f, input, data);
        prompt->Clear();
        const CSaveImportResult result = RunSaveImport(input, data, f.Ops());
        EXPECT_EQ(result.outcome, SaveImportOutcome::Stopped) << c.what;
        const auto shown = prompt->Shown();
        if (*c.message)
        {
            ASSERT_EQ(shown.size(), 1u) << c.what;
            EXPECT_EQ(shown[0].message, c.message) << c.what;
        }
        else
            EXPECT_TRUE(shown.empty()) << c.what;
        EXPECT_EQ(data.assocAds.empty(), c.listsEmptied) << c.what;
    }
}

TEST_F(ImportLogicTest, FortyAssociationsAndLongNotesPass)
{
    SaveFixture f;
    CSaveImportInput input = Input();
    input.notes = wxString(129, 'n');
    CImportAssocData data;
    for (int i = 0; i < 40; ++i)
        data.assocAds.push_back(Ad(wxString::Format("N%d", i)));
    prompt->Answer(wxOK);
    const CSaveImportResult result = RunSaveImport(input, data, f.Ops());
    EXPECT_EQ(result.outcome, SaveImportOutcome::Imported);
    EXPECT_EQ(input.notes.length(), 128u);
    EXPECT_EQ(f.importedWith.assocAdNumbers.size(), 40u);

    // Cancel at the question drops the associations; 128 characters ask nothing.
    SaveFixture g;
    CSaveImportInput refused = Input();
    refused.notes = wxString(129, 'n');
    CImportAssocData list;
    list.assocAds = {Ad("A1")};
    prompt->Clear();
    prompt->Answer(wxCANCEL);
    EXPECT_EQ(RunSaveImport(refused, list, g.Ops()).outcome, SaveImportOutcome::Stopped);
    EXPECT_TRUE(list.assocAds.empty());
    SaveFixture h;
    CSaveImportInput exact = Input();
    exact.notes = wxString(128, 'n');
    prompt->Clear();
    EXPECT_EQ(RunSaveImport(exact, list, h.Ops()).outcome, SaveImportOutcome::Imported);
    EXPECT_TRUE(prompt->Shown().empty());
    // Empty notes are stored as one space.
    SaveFixture k;
    CSaveImportInput blank = Input();
    RunSaveImport(blank, list, k.Ops());
    EXPECT_EQ(k.log.back(), "import Logo notes[ ]");
}

TEST_F(ImportLogicTest, KnownChecksumInTheGroupClosesWithoutWriting)
{
    SaveFixture f;
    f.knownInGroup = true;
    CSaveImportInput input = Input();
    input.checkCrcPerGroup = true;
    CImportAssocData data;
    const CSaveImportResult result = RunSaveImport(input, data, f.Ops());
    EXPECT_EQ(result.outcome, SaveImportOutcome::KnownInGroup);
    EXPECT_EQ(result.componentId, "77");
    EXPECT_TRUE(f.log.empty());
}

TEST_F(ImportLogicTest, FailedCameraReadySizeIsRecordedAroundTheImport)
{
    SaveFixture f;
    f.sizeOk = false;
    CSaveImportInput input = Input();
    CImportAssocData data;
    data.assocAds = {Ad("A1"), Ad("A2", false, false, true), Ad("C1-01-5", false, true, true)};
    const CSaveImportResult result = RunSaveImport(input, data, f.Ops());
    ASSERT_EQ(result.outcome, SaveImportOutcome::Imported);
    EXPECT_EQ(result.componentId, "501");
    EXPECT_EQ(result.importedPath, "S:\\Comp\\501.pdf");
    const std::vector<wxString> expected = {"select Display", "ad history idA2 12", "import Logo notes[ ]",
                                            "component history 501 A2 12"};
    EXPECT_EQ(f.log, expected);
    // The import goes without the mark for that ad; the list keeps it for a later try.
    EXPECT_EQ(f.importedWith.assocIsCameraReady, (std::vector<int32_t>{0, 0, 1}));
    EXPECT_TRUE(data.assocAds[1].isCameraReady);
}

// A size failure whose record was not written is told once; the component
// is imported all the same, and no record is asked for twice.
TEST_F(ImportLogicTest, ASizeFailureNotRecordedIsToldOnce)
{
    const struct
    {
        const char* what;
        bool adRecorded, componentRecorded;
    } cases[] = {
        {"the ads' record refused", false, true},
        {"the component's record refused", true, false},
        {"both refused", false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        prompt->Clear();
        SaveFixture f;
        f.sizeOk = false;
        f.adRecorded = c.adRecorded;
        f.componentRecorded = c.componentRecorded;
        CSaveImportInput input = Input();
        CImportAssocData data;
        data.assocAds = {Ad("A1"), Ad("A2", false, false, true), Ad("A3", false, false, true)};
        EXPECT_EQ(RunSaveImport(input, data, f.Ops()).outcome, SaveImportOutcome::Imported);
        EXPECT_EQ(f.log, (std::vector<wxString>{"select Display", "ad history idA2 12", "ad history idA3 12",
                                                "import Logo notes[ ]", "component history 501 A2 12",
                                                "component history 501 A3 12"}));
        ASSERT_EQ(prompt->Shown().size(), 1u);
        EXPECT_EQ(prompt->Shown()[0].message, "The failed size validation could not be recorded in the history.");
    }
}

// A read the Import button decides on that got no answer stops it before
// anything is written: no "not found", no "none there" on a missing answer.
TEST_F(ImportLogicTest, AnUnansweredReadStopsTheImportBeforeAnyWrite)
{
    enum Read
    {
        KnownInGroup,
        TypedNumber,
        TypedCameraReady,
        FirstCameraReady,
        BookedSize
    };
    const struct
    {
        const char* what;
        Read read;
    } cases[] = {
        {"the look for the file in the group", KnownInGroup},
        {"the typed ad number's look-up", TypedNumber},
        {"the typed ad's camera-ready look", TypedCameraReady},
        {"the first ad's camera-ready look", FirstCameraReady},
        // After another ad's true misfit: no record of that one either.
        {"a camera-ready ad's booked size", BookedSize},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        prompt->Clear();
        SaveFixture f;
        f.typedHit.found = true;
        f.typedHit.number = "TYPED";
        f.typedHit.id = "88";
        CSaveImportOps ops = f.Ops();
        const auto unanswered = [] {
            ShowWebserviceError();
            return false;
        };
        if (c.read == KnownInGroup)
            ops.findInGroup = [unanswered](uint32_t, const wxString&, wxString&) {
                unanswered();
                return ChecksumLookup::Failed;
            };
        else if (c.read == TypedNumber)
            ops.lookUpAdNumber = [unanswered](const wxString&) {
                unanswered();
                return CAdLookupHit();
            };
        else if (c.read == BookedSize)
            ops.sizeWithinTolerance = [unanswered](const CComponentFileInfo&, const wxString& adId, bool) {
                return adId != "idA1" && unanswered();
            };
        else
            ops.hasCameraReady = [unanswered, c](const wxString& number, int, int, const wxString&) {
                if ((number == "TYPED") != (c.read == TypedCameraReady))
                    return CameraReadyLookup::None;
                unanswered();
                return CameraReadyLookup::Failed;
            };
        CSaveImportInput input = Input();
        input.checkCrcPerGroup = true;
        input.typedAdNumber = c.read == FirstCameraReady || c.read == BookedSize ? "" : "TYPED";
        input.cameraReadyChecked = true;
        CImportAssocData data;
        data.cameraReadyFormat = true;
        data.assocAds = {Ad("A1", false, false, true)};
        if (c.read == BookedSize)
            data.assocAds.push_back(Ad("A2", false, false, true));
        EXPECT_EQ(RunSaveImport(input, data, ops).outcome, SaveImportOutcome::Stopped);
        for (const wxString& step : f.log)
            EXPECT_TRUE(step.StartsWith("select")) << step;
        for (const RecordedPrompt& box : prompt->Shown())
            EXPECT_EQ(box.message, "Problem with Webservice, Please contact your network administrator");
    }
}

TEST_F(ImportLogicTest, TypedAdNumberJoinsTheImportOnly)
{
    SaveFixture f;
    f.typedHit.found = true;
    f.typedHit.number = "TYPED";
    f.typedHit.id = "88";
    f.typedHit.preprint = true;
    CSaveImportInput input = Input();
    input.typedAdNumber = "TYPED";
    input.cameraReadyChecked = true;
    CImportAssocData data;
    data.cameraReadyFormat = true;
    data.assocAds = {Ad("A1")};
    ASSERT_EQ(RunSaveImport(input, data, f.Ops()).outcome, SaveImportOutcome::Imported);
    ASSERT_EQ(f.importedWith.assocAdNumbers.size(), 2u);
    EXPECT_EQ(f.importedWith.assocAdIds[1], "88");
    EXPECT_EQ(f.importedWith.assocIsPreprint[1], 1);
    EXPECT_EQ(f.importedWith.assocIsCameraReady[1], 1);
    EXPECT_EQ(data.assocAds.size(), 1u);
}

// Two workstations associate camera-ready components with the same ad: the
// one whose look finds the other's refuses like a typed number, on any entry,
// and the one whose look came first hears of it after its import.
TEST_F(ImportLogicTest, ASecondCameraReadyComponentIsRefusedOrTold)
{
    const struct
    {
        const char* what;
        std::function<void(SaveFixture&)> arrange;
        SaveImportOutcome outcome;
        std::vector<wxString> looks;
        const char* message;
    } cases[] = {
        {"found on the second entry before the import",
         [](SaveFixture& f) { f.takenByOthers = {"A2"}; }, SaveImportOutcome::Stopped, {"A1", "A2"},
         "Ad A2 has already camera ready component associated with it"},
        {"associated by the other while this one imports",
         [](SaveFixture& f) { f.importHook = [&f] { f.takenByOthers = {"A2"}; }; },
         SaveImportOutcome::Imported, {"A1", "A2", "A1 but 501", "A2 but 501"},
         "Another camera ready component was associated with A2 at the same time: the ad now has two"},
        {"nobody else", [](SaveFixture&) {}, SaveImportOutcome::Imported, {"A1", "A2", "A1 but 501", "A2 but 501"},
         ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        prompt->Clear();
        SaveFixture f;
        c.arrange(f);
        CSaveImportInput input = Input();
        CImportAssocData data;
        data.assocAds = {Ad("A1", false, false, true), Ad("A2", false, false, true), Ad("A3")};
        EXPECT_EQ(RunSaveImport(input, data, f.Ops()).outcome, c.outcome);
        EXPECT_EQ(f.looks, c.looks);
        std::vector<wxString> boxes;
        for (const RecordedPrompt& box : prompt->Shown())
            boxes.push_back(box.message);
        EXPECT_EQ(boxes, c.message[0] ? std::vector<wxString>{c.message} : std::vector<wxString>{});
        if (c.outcome == SaveImportOutcome::Stopped)
        {
            EXPECT_EQ(f.log, std::vector<wxString>{"select Display"});
        }
    }
}

// ---- The association dialog's working copy ------------------------------------------

namespace
{
/// Print ad "TAKEN" has a camera-ready component (another one than "9");
/// internet unit "C1-01-5" has component "9" as its camera-ready one.
/// Nothing about a number starting "UNREAD", nor about component "7", can be read.
CCameraReadyLookups Counters()
{
    const auto answer = [](bool attached) { return attached ? CameraReadyLookup::Attached : CameraReadyLookup::None; };
    CCameraReadyLookups counters;
    counters.byNumber = [answer](const wxString& number, int, const wxString&) {
        return number.StartsWith("UNREAD") ? CameraReadyLookup::Failed : answer(number == "TAKEN");
    };
    counters.components = [answer](const wxString& number, int, int internet, const wxString& componentId) {
        if (number.StartsWith("UNREAD") || componentId == "7")
            return CameraReadyLookup::Failed;
        if (number == "TAKEN")
            return CameraReadyLookup::Attached;
        return answer(internet && number == "C1-01-5" && (componentId.empty() || componentId == "9"));
    };
    return counters;
}
} // namespace

TEST_F(ImportLogicTest, AssociationTreeKeepsPlacedEntriesAndWritesBackInTreeOrder)
{
    CImportAssocData data;
    CAssociatedAdInfo placed = Ad("B2");
    placed.isUsed = true;
    data.assocAds = {Ad("Z9", false, false, true), placed, Ad("TAKEN", false, false, true)};
    data.assocCustomerIds.Add("160");

    CAdvAssocModel model(Counters());
    EXPECT_TRUE(model.Load(data));
    ASSERT_EQ(model.ads.size(), 3u);
    EXPECT_EQ(model.ads[0].label, "B2");
    EXPECT_EQ(model.ads[1].label, "TAKEN");
    EXPECT_EQ(model.ads[1].cameraReady, 0) << "another component is already camera-ready there";
    EXPECT_EQ(model.ads[2].cameraReady, 1);

    // Same label in any case and the same kind is a duplicate; a preprint of that number is not.
    EXPECT_TRUE(model.IsAdEntryPresent("b2", 0, 0));
    EXPECT_FALSE(model.IsAdEntryPresent("b2", 1, 0));
    EXPECT_FALSE(model.IsAdEntryPresent("b2", 0, 1));
    EXPECT_FALSE(model.RemoveAd(0)) << "a placed entry stays";
    EXPECT_TRUE(model.RemoveAd(1));
    CAssocAdEntry unit;
    unit.label = "C1-01-5";
    unit.internet = 1;
    unit.adId = "4600";
    model.AppendAdNode(unit);
    model.AppendCustomer("170");

    // Cancel writes nothing: the caller's data is untouched until WriteBackAssociations.
    EXPECT_EQ(data.assocAds.size(), 3u);
    model.WriteBackAssociations(data);
    ASSERT_EQ(data.assocAds.size(), 3u);
    EXPECT_EQ(data.assocAdNumbers[0], "B2");
    EXPECT_EQ(data.assocAdNumbers[1], "C1-01-5");
    EXPECT_TRUE(data.assocAds[0].isUsed);
    EXPECT_TRUE(data.assocAds[1].isInternet);
    EXPECT_EQ(data.assocIsInternet, (std::vector<int32_t>{0, 1, 0}));
    EXPECT_EQ(data.assocCustomerIds.size(), 2u);

    // An entry whose ad could not be looked at is not shown with its flag
    // kept or dropped on a guess: the dialog does not open.
    data.assocAds.push_back(Ad("UNREAD", false, false, true));
    CAdvAssocModel unread(Counters());
    EXPECT_FALSE(unread.Load(data));
    EXPECT_TRUE(unread.ads.empty());
}

TEST_F(ImportLogicTest, CameraReadyBoxFollowsTheStoredMarks)
{
    CAdvAssocModel model(Counters());
    model.cameraReadyAllowed = true;
    CAssocAdEntry marked;
    marked.label = "A1";
    marked.cameraReady = 1;
    CAssocAdEntry taken;
    taken.label = "TAKEN";
    CAssocAdEntry free;
    free.label = "FREE";
    CAssocAdEntry unit;
    unit.label = "C1-01-5";
    unit.internet = 1;
    CAssocAdEntry unread;
    unread.label = "UNREAD";
    CAssocAdEntry unreadUnit = unit;
    unreadUnit.label = "UNREAD-01-5";
    const struct
    {
        const char* what;
        CAssocAdEntry entry;
        bool allowed;
        const char* componentId;
        bool checked, enabled;
    } cases[] = {
        {"marked here", marked, true, "", true, true},
        {"marked, format without the check", marked, false, "", true, false},
        {"another component is camera-ready", taken, true, "", true, false},
        {"free ad", free, true, "", false, true},
        {"free ad, format without the check", free, false, "", false, false},
        {"unit with a camera-ready component, new file", unit, true, "", true, false},
        {"unit whose camera-ready component is this one", unit, true, "9", true, true},
        {"unit whose camera-ready component is another", unit, true, "8", true, false},
        // What could not be read is neither shown taken nor offered.
        {"ad not read", unread, true, "", false, false},
        {"unit not read", unreadUnit, true, "", false, false},
        {"unit's own component not read", unit, true, "7", false, false},
    };
    for (const auto& c : cases)
    {
        model.cameraReadyAllowed = c.allowed;
        model.componentId = c.componentId;
        const CAdvAssocModel::BoxState box = model.CameraReadyBox(c.entry);
        EXPECT_EQ(box.checked, c.checked) << c.what;
        EXPECT_EQ(box.enabled, c.enabled) << c.what;
    }
}

TEST_F(ImportLogicTest, EditModeShowsTheMarksStoredForTheComponent)
{
    // Component 9 is stored as camera-ready for print ad A1 and unit C1-01-5,
    // and linked without the mark to preprint A1; each kind answers only its own select.
    std::vector<wxString> sent;
    CCameraReadyLookups lookups = Counters();
    lookups.states = [&](const wxString& sql, const std::vector<const char*>& names,
                         std::vector<std::vector<wxString>>& columns) {
        sent.push_back(sql);
        if (sql.Contains("FROM KV_GRAPHICASINTERNETADINFO"))
            columns = {{"1"}, {"C1-01"}, {"5"}};
        else if (sql.Contains("FROM AOPREPRINTINFO"))
            columns = {{"0"}, {"A1"}};
        else
            columns = {{"1"}, {"A1"}};
        return columns.size() == names.size();
    };
    CImportAssocData data;
    data.componentId = "9";
    // The flags the import dialog holds do not count in edit mode.
    data.assocAds = {Ad("A1"), Ad("A1", true, false, true), Ad("C1-01-5", false, true), Ad("O'Neil", false, false, true)};

    CAdvAssocModel model(lookups);
    model.editMode = true;
    EXPECT_TRUE(model.Load(data));
    ASSERT_EQ(sent.size(), 3u) << "one select per kind";
    EXPECT_TRUE(sent[0].Contains("IN( 'A1','O''Neil') AND GA.GraphicAdLogoId = 9")) << sent[0];
    EXPECT_TRUE(sent[2].Contains("IN ('C1-01') AND KV.GRAPHICADLOGOID = 9")) << sent[2];
    ASSERT_EQ(model.ads.size(), 4u);
    const struct
    {
        const char* label;
        int preprint, internet, cameraReady;
    } expected[] = {{"A1", 0, 0, 1}, {"A1", 1, 0, 0}, {"C1-01-5", 0, 1, 1}, {"O'Neil", 0, 0, 0}};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(model.ads[i].label, expected[i].label);
        EXPECT_EQ(model.ads[i].preprint, expected[i].preprint) << i;
        EXPECT_EQ(model.ads[i].cameraReady, expected[i].cameraReady) << expected[i].label << " " << i;
    }

    // A mark that is no whole number, of any kind, is a broken answer: no
    // marks are shown cleared or set, and the dialog is not opened on them.
    for (const char* kind : {"from AOADINFO", "FROM AOPREPRINTINFO", "FROM KV_GRAPHICASINTERNETADINFO"})
        for (const char* mark : {"1x", "1e0", " 1 1"})
        {
            SCOPED_TRACE(std::string(kind) + " " + mark);
            CCameraReadyLookups broken = lookups;
            broken.states = [&](const wxString& sql, const std::vector<const char*>& names,
                                std::vector<std::vector<wxString>>& columns) {
                const wxString shown = sql.Contains(kind) ? wxString(mark) : wxString("1");
                columns = {{shown}, {"A1"}};
                if (names.size() == 3)
                    columns = {{shown}, {"C1-01"}, {"5"}};
                return true;
            };
            CAdvAssocModel unread(broken);
            unread.editMode = true;
            EXPECT_FALSE(unread.Load(data));
            EXPECT_TRUE(unread.cameraReadyStates.empty());
        }

    // Removed and added again, an entry gets its stored mark back; outside edit mode it starts unmarked.
    ASSERT_TRUE(model.RemoveAd(2));
    CAssocAdEntry unit;
    unit.label = "C1-01-5";
    unit.internet = 1;
    size_t at = model.AppendAdNode(unit);
    EXPECT_EQ(model.ads[at].cameraReady, 1);
    model.editMode = false;
    unit.cameraReady = 1;
    at = model.AppendAdNode(unit);
    EXPECT_EQ(model.ads[at].cameraReady, 0);

    // A component not stored yet has nothing to read.
    sent.clear();
    data.componentId.clear();
    model.editMode = true;
    model.Load(data);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(model.ads[0].cameraReady, 0);

    // Marks of one kind that could not be read are not "none stored": no
    // entry is shown cleared, for the dialog's OK to write back.
    data.componentId = "9";
    for (const char* unread : {"FROM AOADINFO A", "FROM AOPREPRINTINFO A", "FROM KV_GRAPHICASINTERNETADINFO"})
    {
        SCOPED_TRACE(unread);
        lookups.states = [unread](const wxString& sql, const std::vector<const char*>& names,
                                  std::vector<std::vector<wxString>>& columns) {
            columns.assign(names.size(), {});
            return !sql.Upper().Contains(unread);
        };
        CAdvAssocModel failed(lookups);
        failed.editMode = true;
        EXPECT_FALSE(failed.Load(data));
        EXPECT_TRUE(failed.ads.empty());
        EXPECT_TRUE(failed.cameraReadyStates.empty());
    }
}

TEST_F(ImportLogicTest, FilesAfterImportAllTakeTheirAdsFromTheSelectedRows)
{
    // The remembered settings name one ad; three rows are selected now.
    CComponentImportSettings settings;
    settings.adNumbers.Add("OLD");
    settings.adIds = {"1"};
    settings.isPreprintFlags = {0};
    CDropTargets current;
    current.ads = {Ad("A1"), Ad("P1", true), Ad("A2")};
    for (const CAssociatedAdInfo& ad : current.ads)
        current.adNumbers.Add(ad.adNumber);
    current.customerAccountIds.Add("160");
    current.customerAccountIds.Add("");
    current.customerAccountIds.Add("160");
    TakeSelectedAds(settings, current);
    ASSERT_EQ(settings.adNumbers.size(), 3u);
    EXPECT_EQ(settings.adNumbers[2], "A2");
    EXPECT_EQ(settings.adIds, (std::vector<wxString>{"idA1", "idP1", "idA2"}));
    EXPECT_EQ(settings.isPreprintFlags, (std::vector<int32_t>{0, 1, 0}));
    EXPECT_EQ(settings.isCameraReadyFlags, (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(settings.colorTexts.size(), 3u);
    EXPECT_EQ(settings.customerAccountIds.size(), 1u);
}

TEST_F(ImportLogicTest, ADropWhoseCustomerCannotBeLookedUpIsRefused)
{
    // Two print rows of group 1; the second one's customer gets no answer:
    // the drop stops, told by the failure box alone, rather than importing
    // without that customer's link.
    CProductionGroupTbl::Instance()->Insert(1, {"Display Ads", 1});
    CKvProdGroupUsersTbl::Instance()->AppendGroupId(1);
    CKvProdGroupUsersTbl::Instance()->BuildGroupList();
    const auto service = std::make_shared<FakeWsBackend>();
    for (const char* customer : {"Harbour Bakery", "Quayside Florist"})
        service->Answer(std::string("SELECT ACCOUNTID as COL FROM CUSTOMER where NAME1  = '") + customer + "'",
                        ResultXml({{{"COL", "100"}}}));
    const auto previous = IWsBackend::Replace(service);
    const auto row = [](const char* id, const char* customer) {
        AdReference ad;
        ad.kind = kAdRefPrint;
        ad.print.fields = {{static_cast<int>(PrintAdField::AdNumber), wxString("A") + id},
                           {static_cast<int>(PrintAdField::Customer), customer},
                           {static_cast<int>(PrintAdField::ProdGroupId), "1"},
                           {static_cast<int>(PrintAdField::AdId), id}};
        return ad;
    };
    const std::vector<AdReference> selected = {row("1000", "Harbour Bakery"), row("1001", "Quayside Florist")};
    CDropTargets answered;
    EXPECT_EQ(CollectPrintDropTargets(selected, answered), DropTargetVerdict::Ready);
    service->Fail("SELECT ACCOUNTID as COL FROM CUSTOMER where NAME1  = 'Quayside Florist'");
    CDropTargets unanswered;
    EXPECT_EQ(CollectPrintDropTargets(selected, unanswered), DropTargetVerdict::Refused);
    IWsBackend::Replace(previous);
    std::vector<wxString> boxes;
    for (const RecordedPrompt& box : prompt->Shown())
        boxes.push_back(box.message);
    EXPECT_EQ(boxes, std::vector<wxString>{"Problem with Webservice, Please contact your network administrator"});
}

// A picture's file is judged by its structure however far it was decoded:
// one cut short is unreadable also where nothing of it is decoded (an asset
// type's file); a whole one whose reader failed is unreadable only as a PNG
// or JPEG; kinds that are no pictures are never judged.
// A group id past the 32-bit range names no group: cut down, "4294967297"
// would import into group 1. The selected rows' group and the plug-in's ad
// context are read whole or refused with the failure box.
TEST_F(ImportLogicTest, AGroupIdThatIsNoWholeNumberNamesNoGroup)
{
    CProductionGroupTbl::Instance()->Insert(1, {"Display Ads", 1});
    CKvProdGroupUsersTbl::Instance()->AppendGroupId(1);
    CKvProdGroupUsersTbl::Instance()->BuildGroupList();
    const auto service = std::make_shared<FakeWsBackend>();
    service->AnswerStartingWith("SELECT ACCOUNTID as COL FROM CUSTOMER", ResultXml({{{"COL", "100"}}}));
    const auto previous = IWsBackend::Replace(service);
    const auto boxes = [&] {
        std::vector<wxString> shown;
        for (const RecordedPrompt& box : prompt->Shown())
            shown.push_back(box.message);
        prompt->Clear();
        return shown;
    };
    const std::vector<wxString> oneBox = {"Problem with Webservice, Please contact your network administrator"};
    for (const char* group : {"1", "4294967297", "1x", "1.0"})
    {
        SCOPED_TRACE(group);
        AdReference ad;
        ad.kind = kAdRefPrint;
        ad.print.fields = {{static_cast<int>(PrintAdField::AdNumber), "A1000"},
                           {static_cast<int>(PrintAdField::Customer), "Harbour Bakery"},
                           {static_cast<int>(PrintAdField::ProdGroupId), group},
                           {static_cast<int>(PrintAdField::AdId), "1000"}};
        CDropTargets targets;
        const bool whole = wxString(group) == "1";
        EXPECT_EQ(CollectPrintDropTargets({ad}, targets),
                  whole ? DropTargetVerdict::Ready : DropTargetVerdict::Refused);
        EXPECT_EQ(boxes(), whole ? std::vector<wxString>() : oneBox);

        service->answerBy = [group](const std::string& sql, std::string& xml) {
            xml = ResultXml({{{"COL1", "1000"}, {"COL2", group}, {"COL3", "100"}, {"COL4", "2"}}});
            return sql.rfind("select A.id as COL1", 0) == 0;
        };
        const ImportAdContext context = LoadImportAdContext("A1000", false);
        EXPECT_EQ(context.read, whole);
        EXPECT_EQ(context.prodGroupId, whole ? "1" : "");
        EXPECT_EQ(boxes(), whole ? std::vector<wxString>() : oneBox);
    }
    IWsBackend::Replace(previous);
}

TEST_F(ImportLogicTest, APictureIsJudgedByItsStructureHoweverFarItWasDecoded)
{
    // A 1 x 1 PNG, whole in its chunks.
    const auto be32 = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    const auto chunk = [&](const char* type, const std::string& data) {
        return be32(uint32_t(data.size())) + type + data + std::string(4, '\0');
    };
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) +
                            chunk("IHDR", be32(1) + be32(1) + std::string("\x08\x02\0\0\0", 5)) +
                            chunk("IDAT", "xx") + chunk("IEND", "");
    // A Photoshop document whose header claims no channels is none; one of
    // a compression not drawn is whole.
    PsdTestFile zip;
    zip.planes = PsdTestFile::Flat({1, 2, 3}, 4);
    zip.compression = 2;
    PsdTestFile rgb;
    rgb.planes = PsdTestFile::Flat({1, 2, 3}, 4);
    const std::string noChannels = rgb.Bytes().replace(12, 2, std::string(2, '\0'));
    const struct
    {
        const char* name;
        std::string bytes;
        PictureDecode decode;
        bool unreadable;
    } cases[] = {
        {"whole.png", png, PictureDecode::NotTried, false},
        {"whole.png", png, PictureDecode::Decoded, false},
        {"whole.png", png, PictureDecode::Failed, true},
        {"cut.png", png.substr(0, png.size() - 6), PictureDecode::NotTried, true},
        {"cut.png", png.substr(0, png.size() - 6), PictureDecode::Decoded, true},
        {"zeros.jpg", std::string(4096, '\0'), PictureDecode::NotTried, true},
        {"a png named.tif", png, PictureDecode::Failed, false},
        {"zeros.gif", std::string(64, '\0'), PictureDecode::NotTried, true},
        {"zeros.pdf", std::string(64, '\0'), PictureDecode::NotTried, false},
        {"no channels.psd", noChannels, PictureDecode::Failed, true},
        {"zip.psd", zip.Bytes(), PictureDecode::Failed, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFileBytes(dir.File(c.name), c.bytes));
        EXPECT_EQ(ImportPictureUnreadable(dir.File(c.name), NormaliseImportExtension(c.name), c.decode), c.unreadable);
    }
}

// The user's Cancel in the wait of a file's colour scan or its picture's
// walk ends its intake as a Cancel: the Cancelled verdict, no box, and no
// "damaged or cut short" for a whole picture.
TEST_F(ImportLogicTest, AReadTheUserEndedIsACancelNotADamagedFile)
{
    WriteFileBytes(dir.File("art.eps"), "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n");
    WriteFileBytes(dir.File("whole.jpg"), std::string("\xFF\xD8\xFF\xC0\x00\x0B\x08\x00\x01\x00\x01\x01\x01\x11\x00"
                                                      "\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00\x12\xFF\xD9",
                                                      28));
    const CImportSource eps(dir.File("art.eps"));
    ASSERT_FALSE(eps.Path().empty());
    {
        CancellingWait wait(std::chrono::milliseconds(0));
        const ScopedCallWait installed(&wait);
        EXPECT_EQ(CheckImportFile(eps, "3", Rules(true, true)).verdict, IntakeVerdict::Cancelled);
    }
    {
        CancellingWait wait(std::chrono::milliseconds(0));
        const ScopedCallWait installed(&wait);
        EXPECT_TRUE(ImportPictureUnreadable(dir.File("whole.jpg"), "jpg", PictureDecode::NotTried));
        EXPECT_TRUE(ShareCancelled()) << "told apart from a damaged file";
    }
    EXPECT_TRUE(prompt->Shown().empty());
    // Without a Cancel both are read whole.
    EXPECT_FALSE(ImportPictureUnreadable(dir.File("whole.jpg"), "jpg", PictureDecode::NotTried));
    EXPECT_EQ(CheckImportFile(eps, "3", Rules(true, true)).verdict, IntakeVerdict::Accepted);
}
