// Component texts dropped on an ad: the drag text, the loop of dialogs and
// the records of a camera-ready size failure.
#include "Common/Db/WriteResult.h"
#include "Common/Base/SessionState.h"
#include "Common/Prefs/CCompGroupPrefs.h"
#include "Common/Prefs/PrefsState.h"
#include "Common/RefData/CGraphicTypeTbl.h"
#include "src/components/ComponentDrop.h"
#include "src/components/DroppedFileImport.h"
#include "src/components/ImportIntake.h"
#include "Common/Db/WebserviceErrors.h"
#include "tests/support/DbTestFixture.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filefn.h>

#include <deque>
#include <utility>

TEST(ComponentDropTest, DragTextEntriesAndFields)
{
    EXPECT_EQ((std::vector<wxString>{"a", "b"}), SplitComponentDragText("#a##b#"));
    const CDroppedComponent full = ParseComponentDragEntry("x,7006,1,Bakery logo,jpg,2,Archived");
    EXPECT_EQ("7006", full.componentId);
    EXPECT_EQ("1", full.productionGroupId);
    EXPECT_EQ("Bakery logo", full.name);
    EXPECT_EQ("jpg", full.extension);
    EXPECT_EQ(2, full.colorContent);
    EXPECT_EQ("Archived", full.fileStatus);
    const CDroppedComponent shortEntry = ParseComponentDragEntry(",7006,1");
    EXPECT_EQ("7006", shortEntry.componentId);
    EXPECT_EQ("", shortEntry.name);
    EXPECT_EQ(0, shortEntry.colorContent);
    // A colour code that is no whole number is not known (1): the colour
    // check works it out from the file instead of taking the code it begins with.
    for (const auto& [text, code] : {std::pair<const char*, int>{"4", 4}, {" 3 ", 3}, {"4x", 1}, {"3.5", 1},
                                     {"1e1", 1}, {"99999999999", 1}, {"cmyk", 1}})
        EXPECT_EQ(code, ParseComponentDragEntry(wxString(",7006,1,a,jpg,") + text + ",Active").colorContent) << text;
}

TEST(ComponentDropTest, EachAnswerDecidesWhatFollows)
{
    struct Case
    {
        const char* name;
        std::vector<int> answers;
        std::vector<wxString> asked;
        const char* associated; ///< the text Associate All received, or null
        int cameraReady;
        const char* text = "e1#e2#e3";
    };
    const Case cases[] = {
        {"OK for each", {kDropOk, kDropOk, kDropOk}, {"e1", "e2", "e3"}, nullptr, 0},
        {"Cancel, then Associate All", {kDropCancel, kDropAssociateAll}, {"e1", "e2"}, "e2#e3", 1},
        {"Cancel All stops", {kDropOk, kDropCancelAll}, {"e1", "e2"}, nullptr, 0},
        {"refused entries go on", {kDropNotShown, kDropNotShown, kDropAssociateAll}, {"e1", "e2", "e3"}, "e3", 1},
        {"Associate All at once", {kDropAssociateAll}, {"e1"}, "e1#e2#e3", 1},
        {"a cancelled entry stays out after leading and doubled #", {kDropCancel, kDropAssociateAll}, {"e1", "e2"},
         "e2#e3", 1, "#e1##e2#e3#"},
        {"any other answer keeps its entry", {3, kDropAssociateAll}, {"e1", "e2"}, "e1#e2#e3", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::deque<int> answers(c.answers.begin(), c.answers.end());
        std::vector<wxString> asked;
        wxString associated = "none";
        int cameraReadyGiven = -1;
        RunComponentDrop(
            c.text,
            [&](const wxString& entry, bool several, int& cameraReady) {
                EXPECT_TRUE(several);
                asked.push_back(entry);
                cameraReady = 1;
                const int answer = answers.front();
                answers.pop_front();
                return answer;
            },
            [&](const wxString& remaining, int cameraReady) {
                associated = remaining;
                cameraReadyGiven = cameraReady;
            });
        EXPECT_EQ(c.asked, asked);
        EXPECT_EQ(c.associated ? wxString(c.associated) : wxString("none"), associated);
        if (c.associated)
        {
            EXPECT_EQ(c.cameraReady, cameraReadyGiven);
        }
    }
    bool several = true;
    RunComponentDrop(
        "only",
        [&](const wxString&, bool many, int&) {
            several = many;
            return kDropOk;
        },
        [](const wxString&, int) {});
    EXPECT_FALSE(several);
}

namespace
{
const char* const kFailAction = "SELECT ID FROM AOPRODACTION WHERE PROGRAM = 161 AND NAME ='CameraReady fail'";
const wxString kNotRecorded = "The failed size validation could not be recorded in the history.";

class SizeFailureRecordTest : public DbTestFixture
{
protected:
    void SetUp() override
    {
        DbTestFixture::SetUp();
        m_previous = ComponentSizeToleranceCheck();
        ComponentSizeToleranceCheck() = [](CComponentFileInfo&, const wxString&, bool) { return false; };
    }
    void TearDown() override
    {
        ComponentSizeToleranceCheck() = m_previous;
        DbTestFixture::TearDown();
    }
    std::function<bool(CComponentFileInfo&, const wxString&, bool)> m_previous;
};
} // namespace

// A camera-ready drop whose size failed: both records are asked for once,
// under the action read; one that could not be written is told once.
TEST_F(SizeFailureRecordTest, ARecordNotWrittenIsToldAndNoActionIsMadeUp)
{
    const struct
    {
        const char* what;
        bool actionRead;
        int adError, componentError;  // the service's error flag
        int componentStatus;          // the component record's call: 28 its answer lost
        size_t procedures;
        std::vector<wxString> boxes;
    } cases[] = {
        {"both recorded", true, 0, 0, 0, 2, {}},
        {"the ad's record refused", true, 1, 0, 0, 2, {kNotRecorded}},
        {"the component's record refused", true, 0, 1, 0, 2, {kNotRecorded}},
        {"both refused: one box", true, 1, 1, 0, 2, {kNotRecorded}},
        {"the action could not be read: nothing recorded under another", false, 0, 0, 0, 0, {kWebserviceProblem}},
        // Only the component's history could tell: it is asked once and told not known.
        {"the component's record's answer lost: not known, not asked again", true, 0, 0, 28, 2,
         {NotKnownText("the failed size validation was recorded in the component's history",
                       "the component's history")}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto service = std::make_shared<FakeWsBackend>();
        if (c.actionRead)
            service->Answer(kFailAction, ResultXml({{{"ID", "31"}}}));
        else
            service->Fail(kFailAction);
        service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, c.adError, {"900"});
        service->AnswerProcedure("PDU_KV_CLCHANGESTATUS", c.componentStatus, c.componentError, {"901"});
        const auto previous = IWsBackend::Replace(service);
        m_prompt->Clear();
        {
            const CWebserviceErrorScope drop;  // the event the drop is, as the program runs it
            EXPECT_FALSE(CameraReadySizeFits("12", "A1", "100", false));
        }
        EXPECT_EQ(c.procedures, service->Procedures().size());
        for (const CProcedureCall& call : service->Procedures())
            EXPECT_EQ("31", call.values[4]) << call.procedureName;
        EXPECT_EQ(c.boxes, Boxes());
        IWsBackend::Replace(previous);
    }
}

namespace
{
/// The selects beginning with `failing` get no answer; everything else is
/// answered as the fake does.
class SelectFailsBackend : public FakeWsBackend
{
public:
    explicit SelectFailsBackend(std::string failing) : m_failing(std::move(failing)) {}
    int ExecuteSelect(const char* url, const std::string& sql, std::string& xml) override
    {
        if (sql.rfind(m_failing, 0) == 0)
            return 28;
        return FakeWsBackend::ExecuteSelect(url, sql, xml);
    }

private:
    std::string m_failing;
};
using DroppedFileLookTest = DbTestFixture;
} // namespace

// A dropped file whose look for an existing component, or the booked size
// of its camera-ready ad, got no answer is not imported on a guess, and no
// size failure is recorded: the failure box says why.
TEST_F(DroppedFileLookTest, AnUnansweredLookImportsNothing)
{
    const wxString path = m_dir.Path() + "/notes.txt";
    wxFFile(path, "wb").Write(wxString("the bakery's price list"));
    CGraphicTypeTbl::Instance()->Insert(6, {"txt", false});
    CCompGroupPrefs group;
    group.m_groupName = "Ads";
    group.m_groupId = "1";
    group.m_fileTypesName = "txt";
    const std::vector<CCompGroupPrefs> groups = CompGroupPrefsList;
    CompGroupPrefsList = {group};
    const struct
    {
        const char* what;
        const char* failing;
    } cases[] = {
        {"the look for a component of the file", "Select G.GRAPHICADLOGOID as COL1"},
        {"the size tolerance of the camera-ready ad", "Select VARVALUE from SHAPPSETTINGS where VARNAME='PrefsAppSize"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto service = std::make_shared<SelectFailsBackend>(c.failing);
        const auto previous = IWsBackend::Replace(service);
        m_prompt->Clear();
        CComponentImportSettings settings;
        settings.productionGroupId = "1";
        settings.productionGroupName = "Ads";
        settings.adNumbers.Add("A1");
        settings.adIds = {"100"};
        settings.isPreprintFlags = {0};
        settings.isInternetFlags = {0};
        settings.isCameraReadyFlags = {1};
        // The preview made for the import goes with it, stopped or not.
        const wxString preview = m_dir.Path() + "/preview.tmp";
        CDroppedFileOps ops;
        ops.measure = [&](const wxString&, const wxString&, int, CComponentFileInfo&, wxString& made) {
            wxFFile(preview, "wb").Write(wxString("picture"));
            made = preview;
            return ImportMeasure();
        };
        {
            const CWebserviceErrorScope drop;
            EXPECT_FALSE(ImportDroppedFile(path, true, settings, CDropTargets(), ops));
        }
        EXPECT_FALSE(wxFileExists(preview));
        for (const CProcedureCall& call : service->Procedures())
            ADD_FAILURE() << call.procedureName;
        EXPECT_EQ(std::vector<wxString>{kWebserviceProblem}, Boxes());
        IWsBackend::Replace(previous);
    }

    // A file whose picture cannot be read, or whose page is too large to
    // draw, is refused with one box naming it, before any row of it is
    // written and before it is looked up: a damaged file whose checksum
    // matches a known component is not offered for it. One whose drawing the
    // user ended, with no box.
    const struct
    {
        MeasureOutcome outcome;
        std::vector<wxString> boxes;
    } refusals[] = {
        {MeasureOutcome::Unreadable, {UnreadablePictureText("notes.txt")}},
        {MeasureOutcome::TooLarge, {"notes.txt draws larger than can be shown:\nThe picture is 30001 x 10 pixels"}},
        {MeasureOutcome::Cancelled, {}},
    };
    for (const auto& refusal : refusals)
    {
        SCOPED_TRACE(static_cast<int>(refusal.outcome));
        auto service = std::make_shared<SelectFailsBackend>("no statement fails");
        // An archived component of the same checksum.
        const std::string lookup = "Select G.GRAPHICADLOGOID as COL1";
        service->AnswerStartingWith(lookup, ResultXml({{{"COL1", "7060"}, {"COL2", "1"}, {"COL3", "6"}, {"COL4", "1"}}}));
        const auto previous = IWsBackend::Replace(service);
        m_prompt->Clear();
        CComponentImportSettings settings;
        settings.productionGroupId = "1";
        settings.productionGroupName = "Ads";
        CDroppedFileOps ops;
        ops.measure = [&](const wxString&, const wxString&, int, CComponentFileInfo&, wxString&) {
            return ImportMeasure{refusal.outcome, "The picture is 30001 x 10 pixels"};
        };
        int offered = 0;
        ops.offerDuplicate = [&](const wxString&, const wxString&, const wxString&, const wxString&,
                                 const std::vector<CAssociatedAdInfo>&) { ++offered; };
        EXPECT_FALSE(ImportDroppedFile(path, true, settings, CDropTargets(), ops));
        for (const CProcedureCall& call : service->Procedures())
            ADD_FAILURE() << call.procedureName;
        for (const std::string& sql : service->Sent())
            EXPECT_NE(sql.rfind(lookup, 0), 0u) << sql;
        EXPECT_EQ(offered, 0);
        EXPECT_EQ(refusal.boxes, Boxes());
        IWsBackend::Replace(previous);
    }
    CompGroupPrefsList = groups;
}

namespace
{
using FileDropPartsTest = DbTestFixture;
} // namespace

// Files dropped on the Components page, while a start-up part the import
// writes by did not come: refused, naming the part, before the ads are taken
// or the import dialog opens.
TEST_F(FileDropPartsTest, AMissingStartUpPartRefusesTheImportBeforeAnyDialog)
{
    int taken = 0;
    const auto previous = DropTargetsOfCatalog();
    DropTargetsOfCatalog() = [&taken](CDropTargets&) {
        ++taken;
        return DropTargetVerdict::Ready;
    };
    for (const char* part : {"graphic types", "attributes", "component statuses", "component folders"})
    {
        SCOPED_TRACE(part);
        StartupPartsMissing.Set({"production actions", part});
        m_prompt->Clear();
        CDropTargets targets;
        EXPECT_EQ(DropTargetVerdict::Refused, CollectFileDropTargets(targets));
        EXPECT_EQ(0, taken);
        EXPECT_EQ(std::vector<wxString>{"This needs the " + wxString(part) +
                                        ", which the service did not send when Kestrovan started. It can be done "
                                        "after the next start."},
                  Boxes());
    }
    StartupPartsMissing.Set({"production actions"});
    m_prompt->Clear();
    CDropTargets targets;
    EXPECT_EQ(DropTargetVerdict::Ready, CollectFileDropTargets(targets));
    EXPECT_EQ(1, taken);
    EXPECT_TRUE(Boxes().empty());
    DropTargetsOfCatalog() = previous;
}
