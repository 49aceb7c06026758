// Status changes of components and the reactivation of archived ones, over a
// fake service and a share in a temporary folder.
#include "src/components/ComponentStatusChange.h"
#include "tests/support/CancellingWait.h"
#include "tests/support/ComponentShare.h"
#include "tests/support/DbTestFixture.h"
#include "tests/support/StoredStatuses.h"

#include "webservice/CWsCallContext.h"
#include "webservice/WsSettlingCalls.h"

#include <optional>
#include <unistd.h>

namespace
{
const char* const kStatus = "PDU_KV_CLCHANGESTATUS";
const std::string kAttributeReset = "Update KV_GraphicAdlogo   set AttributeId = (select ID from KV_ATTRIBUTE where "
                                    "Name = 'Default')                                                         WHERE "
                                    "GRAPHICADLOGOID IN (  12,13)";

class ComponentStatusChangeTest : public DbTestFixture
{
protected:
    void SetUp() override
    {
        DbTestFixture::SetUp();
        m_share.emplace();
        m_service->AnswerProcedure(kStatus, 0, 0, {"900"});
        m_service->AnswerWrite(kAttributeReset, 0, true);
        // What is stored is what the rows show (Row: no status, no file status).
        AnswerStoredComponentsWithoutStatus(*m_service);
    }
    void TearDown() override
    {
        m_share.reset();
        DbTestFixture::TearDown();
    }
    static CComponentRow Row(const char* id, const char* extension = "tif")
    {
        CComponentRow row;
        row.id = id;
        row.productionGroupId = "1";
        row.extension = extension;
        return row;
    }
    /// Component `id` in the archive: its original, thumbnail and preview.
    void Archive(const wxString& id, bool withOriginal = true)
    {
        if (withOriginal)
            m_share->Put("Arch/Ads/" + id + "/" + id + ".tif");
        m_share->Put("ArchLow/Ads/" + id + "/" + id + ".tif");
        m_share->Put("ArchHigh/Ads/" + id + "/" + id + ".tif");
    }
    std::vector<std::string> Writes() const
    {
        std::vector<std::string> writes;
        for (const std::string& sql : m_service->Sent())
            if (sql.rfind("Update", 0) == 0 || sql.rfind("UPDATE", 0) == 0)
                writes.push_back(sql);
        return writes;
    }

    std::optional<ComponentShare> m_share;
};
} // namespace

TEST_F(ComponentStatusChangeTest, TheAttributeIsResetOnlyAfterTheStatusWasRecorded)
{
    CComponentStatusChange change;
    change.statusId = 2;
    change.comment = "checked";
    change.actionName = "Mark Art Usable";
    EXPECT_TRUE(ApplyComponentStatusChange({"12", "13"}, {Row("12"), Row("13")}, change));
    ASSERT_EQ(1u, m_service->Procedures().size());
    EXPECT_EQ("12,13,", m_service->Procedures()[0].values[0]);
    EXPECT_EQ("2", m_service->Procedures()[0].values[1]);
    EXPECT_EQ(std::vector<std::string>{kAttributeReset}, Writes());

    m_service->ClearSent();
    m_service->AnswerProcedure(kStatus, 0, 1, {}, "refused");
    EXPECT_FALSE(ApplyComponentStatusChange({"12", "13"}, {Row("12"), Row("13")}, change));
    EXPECT_TRUE(Writes().empty());
}

TEST_F(ComponentStatusChangeTest, ReactivatedComponentsArePresentOnlyWhenTheirFilesCameBack)
{
    Archive("12");
    Archive("13", false); // its original stayed behind somewhere else
    m_service->AnswerWrite("UPDATE KV_GRAPHICADLOGO SET FILESTATUS = 0 WHERE GRAPHICADLOGOID IN (12)", 0, true);
    CComponentStatusChange change;
    change.reactivate = true;
    EXPECT_TRUE(ApplyComponentStatusChange({"12", "13"}, {Row("12"), Row("13")}, change));
    EXPECT_TRUE(m_share->Has("Comp/Ads/12/Original/12.tif"));
    EXPECT_TRUE(m_share->Has("Comp/Ads/13/LowRes/13.tif"));
    EXPECT_FALSE(m_share->Has("Arch/Ads/12/12.tif"));
    const std::vector<std::string> writes = Writes();
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ("UPDATE KV_GRAPHICADLOGO SET FILESTATUS = 0 WHERE GRAPHICADLOGOID IN (12)", writes.back());
    // What the pane asks afterwards to mark its rows.
    EXPECT_TRUE(IsComponentRestored(Row("12")));
    EXPECT_FALSE(IsComponentRestored(Row("13")));

    // A write the service refuses is a failure.
    m_service->AnswerWrite("UPDATE KV_GRAPHICADLOGO SET FILESTATUS = 0 WHERE GRAPHICADLOGOID IN (12)", 0, false);
    EXPECT_FALSE(ApplyComponentStatusChange({"12"}, {Row("12")}, change));
}

// Previews that could not be made for several reactivated components are
// told in one box for the lot, each component named; a preview made with a
// word of its own is told there too, not as one not made. So on the
// pickup's reactivation and on the status dialog's.
TEST_F(ComponentStatusChangeTest, PreviewsNotMadeOnReactivationAreToldInOneBox)
{
    for (bool statusDialog : {false, true})
    {
        SCOPED_TRACE(statusDialog ? "status dialog" : "pickup");
        m_prompt->Clear();
        for (const char* id : {"12", "15", "17"})
            Archive(id);
        // 17's original, a text, was cut to nothing: its checksum is 0.
        m_share->Put("Arch/Ads/17/17.txt", "");
        for (const char* id : {"12", "15", "17"})
            m_service->AnswerWrite(
                std::string("Update KV_GRAPHICADLOGO set fileStatus = 0 where GRAPHICADLOGOID = ") + id, 0, true);
        // The status dialog's rows of 12 and 15 name no original that came back: only 17 is present.
        m_service->AnswerWrite("UPDATE KV_GRAPHICADLOGO SET FILESTATUS = 0 WHERE GRAPHICADLOGOID IN (17)", 0, true);
        m_service->AnswerWritesStartingWith("UPDATE KV_GRAPHICADLOGO SET CHECKSUM = ");
        // 12's and 15's files are TIFFs, their rows say JPEG: no file to make a preview from.
        CComponentStatusChange change;
        change.reactivate = true;
        EXPECT_TRUE(statusDialog ? ApplyComponentStatusChange({"12", "15", "17"},
                                                              {Row("12", "jpg"), Row("15", "jpg"), Row("17", "txt")}, change)
                                 : ReactivateComponents({"12", "15", "17"}, {"1", "1", "1"}, {"1", "1", "1"},
                                                        {"jpg", "jpg", "txt"}));
        const std::vector<wxString> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].StartsWith("The previews of these components could not be made:\nComponent 12: "))
            << boxes[0];
        EXPECT_NE(boxes[0].find("\nComponent 15: "), wxString::npos) << boxes[0];
        EXPECT_TRUE(boxes[0].EndsWith("\n\nThe previews of these components were made, with a word:\nComponent 17: "
                                      "File with 0 CRC value cant be Imported"))
            << boxes[0];
    }
}

// Files a reactivation leaves in the archive are named to the user, in the
// one box of the reactivation, on the pickup's road and the status dialog's.
TEST_F(ComponentStatusChangeTest, FilesLeftInTheArchiveAreNamedInOneBox)
{
    for (bool statusDialog : {false, true})
    {
        SCOPED_TRACE(statusDialog ? "status dialog" : "pickup");
        m_prompt->Clear();
        Archive("12");
        m_share->Put("elsewhere.tif");
        // A link stands for a file but is none of the archive's: it stays.
        ASSERT_EQ(::symlink(m_share->Local("elsewhere.tif").fn_str(),
                            m_share->Local("ArchHigh/Ads/12/12-page2.tif").fn_str()),
                  0);
        m_service->AnswerWrite("Update KV_GRAPHICADLOGO set fileStatus = 0 where GRAPHICADLOGOID = 12", 0, true);
        m_service->AnswerWritesStartingWith("UPDATE KV_GRAPHICADLOGO SET CHECKSUM = ");
        CComponentStatusChange change;
        change.reactivate = true;
        EXPECT_TRUE(statusDialog ? ApplyComponentStatusChange({"12"}, {Row("12")}, change)
                                 : ReactivateComponents({"12"}, {"1"}, {"1"}, {"tif"}));
        EXPECT_TRUE(m_share->Has("Comp/Ads/12/Original/12.tif"));
        const std::vector<wxString> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].StartsWith("These files stayed in the archive:\nS:\\ArchHigh\\Ads\\12\\12-page2.tif "
                                        "is a link, which is not followed."))
            << boxes[0];
        ASSERT_EQ(::unlink(m_share->Local("ArchHigh/Ads/12/12-page2.tif").fn_str()), 0);
    }
}

TEST_F(ComponentStatusChangeTest, PrintListReactivationMovesWhatIsThereAndRecordsOnce)
{
    Archive("12");
    Archive("13", false);
    Archive("14");
    Archive("15");
    m_service->AnswerWrite("Update KV_GRAPHICADLOGO set fileStatus = 0 where GRAPHICADLOGOID = 12", 0, true);
    m_service->AnswerWrite("Update KV_GRAPHICADLOGO set fileStatus = 0 where GRAPHICADLOGOID = 15", 0, false);
    EXPECT_FALSE(ReactivateComponents({}, {"1"}, {"1"}, {"tif"}));
    // 15 could not be marked present: no success, though 12's reactivation is recorded.
    EXPECT_FALSE(ReactivateComponents({"12", "13", "14", "15"}, {"1", "1", "0", "1"}, {"1", "1", "1", "1"},
                                      {"tif", "tif", "tif", "tif"}));
    // 13 has no archived original: its status stays, its other files still move.
    EXPECT_TRUE(m_share->Has("Comp/Ads/13/LowRes/13.tif"));
    EXPECT_TRUE(m_share->Has("Comp/Ads/13/HighRes/13.tif"));
    EXPECT_TRUE(m_share->Has("Arch/Ads/14/14.tif")) << "not archived by its status: left alone";
    // 15's status could not be written: it stays archived, so do its other files.
    EXPECT_TRUE(m_share->Has("ArchLow/Ads/15/15.tif"));
    EXPECT_TRUE(m_share->Has("ArchHigh/Ads/15/15.tif"));
    std::vector<std::string> statusWrites;
    for (const std::string& sql : Writes())
        if (sql.find("fileStatus") != std::string::npos)
            statusWrites.push_back(sql);
    EXPECT_EQ((std::vector<std::string>{"Update KV_GRAPHICADLOGO set fileStatus = 0 where GRAPHICADLOGOID = 12",
                                        "Update KV_GRAPHICADLOGO set fileStatus = 0 where GRAPHICADLOGOID = 15"}),
              statusWrites);
    ASSERT_EQ(1u, m_service->Procedures().size());
    EXPECT_EQ("12,", m_service->Procedures()[0].values[0]);
    EXPECT_EQ("Component Reactivated", m_service->Procedures()[0].values[2]);
}

namespace
{
const std::string kStatusCount =
    "SELECT COUNT(*) AS COL FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID IN (12,13) AND STATUSID = 2";
const std::string kAttributeCount = "SELECT COUNT(*) AS COL FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID IN (12,13) AND "
                                    "ATTRIBUTEID = (SELECT ID FROM KV_ATTRIBUTE WHERE NAME = 'Default')";

enum StatusFate
{
    StatusAnswered,
    StatusLostAfterItRan,
    StatusLostBeforeItRan
};

/// The status procedure's answer (lost after it ran, or before) and the
/// attribute reset's first answer (lost after it ran); the count of the
/// components with status 2 follows what ran, and so does the count with
/// the reset attribute, unless another workstation set another attribute
/// after the reset ran.
class StatusFaultsBackend : public FakeWsBackend
{
public:
    StatusFate status = StatusAnswered;
    bool attributeLost = false;
    bool attributeChangedSince = false;
    /// The components' status can't be read once the procedure was sent.
    bool readBackFails = false;
    /// Another workstation gave the components the same status meanwhile.
    bool othersSetIt = false;

    int ExecuteProcedureRequest(const char* url, const CProcedureCall& call, CProcOutputList& outputs,
                                CWsErrorReport* report) override
    {
        const int answer = FakeWsBackend::ExecuteProcedureRequest(url, call, outputs, report);
        if (call.procedureName != kStatus)
            return answer;
        m_sent = true;
        m_ran = m_ran || status != StatusLostBeforeItRan;
        return status == StatusAnswered ? answer : 28;
    }
    int ExecuteSelect(const char* url, const std::string& sql, std::string& xml) override
    {
        const int answer = FakeWsBackend::ExecuteSelect(url, sql, xml);
        if (sql == kStatusCount && readBackFails && m_sent)
            return 28;
        if (sql == kStatusCount)
            xml = ResultXml({{{"COL", m_ran || (othersSetIt && m_sent) ? "2" : "0"}}});
        if (sql == kAttributeCount)
            xml = ResultXml({{{"COL", m_attributeLostOnce && !attributeChangedSince ? "2" : "0"}}});
        return answer;
    }
    int DoDatabaseWrite(const char* url, const std::string& sql, bool& updated) override
    {
        const int answer = FakeWsBackend::DoDatabaseWrite(url, sql, updated);
        if (sql != kAttributeReset || !attributeLost || m_attributeLostOnce)
            return answer;
        m_attributeLostOnce = true;
        return 28;
    }

private:
    bool m_sent = false;
    bool m_ran = false;
    bool m_attributeLostOnce = false;
};
} // namespace

// Each write of a status change refused or its answer lost: what the
// dialog hears, and how often each went out.
TEST_F(ComponentStatusChangeTest, ARefusedOrLostWriteIsToldAsWhatItIs)
{
    const struct
    {
        const char* what;
        StatusFate status;
        bool attributeDone, attributeLost, attributeChangedSince, readBackFails, othersSetIt;
        bool done;
        Landed record;
        size_t attributeSends, boxes;
    } cases[] = {
        {"the attribute reset refused: no success, but the status is there", StatusAnswered, false, false, false,
         false, false, false, Landed::Yes, 1, 0},
        {"the attribute reset's answer lost: settled by the components' attribute", StatusAnswered, true, true, false,
         false, false, true, Landed::Yes, 1, 0},
        // Sent again, the reset would put Default back over the other's attribute.
        {"the attribute reset's answer lost, another workstation's attribute since: not sent again, told",
         StatusAnswered, true, true, true, false, false, false, Landed::Yes, 1, 1},
        // The components' status cannot tell whose change it is: nothing settles it.
        {"the status's answer lost, the components show it: not known, for the dialog to tell", StatusLostAfterItRan,
         true, false, false, false, false, false, Landed::Unknown, 0, 0},
        {"the status's answer lost before it ran, another workstation set the same status: not known",
         StatusLostBeforeItRan, true, false, false, false, true, false, Landed::Unknown, 0, 0},
        {"the status's answer lost, the components don't show it: not known, for the dialog to tell",
         StatusLostBeforeItRan, true, false, false, false, false, false, Landed::Unknown, 0, 0},
        {"the status's answer lost, the components not read back: not known, for the dialog alone to tell",
         StatusLostAfterItRan, true, false, false, true, false, false, Landed::Unknown, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto service = std::make_shared<StatusFaultsBackend>();
        service->status = c.status;
        service->attributeLost = c.attributeLost;
        service->attributeChangedSince = c.attributeChangedSince;
        service->readBackFails = c.readBackFails;
        service->othersSetIt = c.othersSetIt;
        AnswerStoredComponentsWithoutStatus(*service);
        service->AnswerProcedure(kStatus, 0, 0, {"900"});
        service->AnswerWrite(kAttributeReset, 0, c.attributeDone);
        const auto previous = IWsBackend::Replace(service);
        m_prompt->Clear();
        CComponentStatusChange change;
        change.statusId = 2;
        change.actionName = "Mark Art Usable";
        WriteResult record = WriteResult::RefusedWith(std::string());
        EXPECT_EQ(c.done, ApplyComponentStatusChange({"12", "13"}, {Row("12"), Row("13")}, change, &record));
        EXPECT_EQ(c.record, record.landed);
        size_t attributeSends = 0;
        for (const std::string& sql : service->Sent())
            attributeSends += sql == kAttributeReset ? 1 : 0;
        EXPECT_EQ(1u, service->Procedures().size()) << "the status is never asked for twice";
        EXPECT_EQ(c.attributeSends, attributeSends);
        // The dialog tells what became of it, in one box; a lost answer the
        // components do not settle has had its failure box.
        EXPECT_EQ(c.boxes, m_prompt->Shown().size());
        IWsBackend::Replace(previous);
    }
}

TEST_F(ComponentStatusChangeTest, AReactivationNotRecordedIsNoSuccess)
{
    Archive("12");
    m_service->AnswerWrite("Update KV_GRAPHICADLOGO set fileStatus = 0 where GRAPHICADLOGOID = 12", 0, true);
    m_service->AnswerProcedure(kStatus, 0, 1, {}, "refused");
    EXPECT_FALSE(ReactivateComponents({"12"}, {"1"}, {"1"}, {"tif"}));
    EXPECT_TRUE(m_share->Has("Comp/Ads/12/Original/12.tif"));
}

namespace
{
/// The reactivation's record meets `fate`: answered, lost after it left, or
/// never sent.
class RecordFateBackend : public FakeWsBackend
{
public:
    enum Fate
    {
        Answered,
        Lost,
        NeverSent
    } fate = Answered;

    int ExecuteProcedureRequest(const char* url, const CProcedureCall& call, CProcOutputList& outputs,
                                CWsErrorReport* report) override
    {
        const int answer = FakeWsBackend::ExecuteProcedureRequest(url, call, outputs, report);
        if (call.procedureName != kStatus || fate == Answered)
            return answer;
        if (fate == NeverSent)
            WsNoteRequestNotSent();
        return 28;
    }
};
}  // namespace

// The record of components' coming back is told as what it came to: a lost
// answer once as "not known" (the components are back, the work goes on),
// one that never left as the outage; it is never sent twice.
TEST_F(ComponentStatusChangeTest, AReactivationsRecordIsToldAsWhatItCameTo)
{
    const struct
    {
        const char* what;
        RecordFateBackend::Fate fate;
        bool done;
        const char* box;  // the start of the one box, or none
        const char* id;
    } cases[] = {
        {"answered", RecordFateBackend::Answered, true, nullptr, "12"},
        {"lost", RecordFateBackend::Lost, true,
         "The service did not answer: whether the components' reactivation was recorded is not known.", "13"},
        {"never sent", RecordFateBackend::NeverSent, false, "Problem with Webservice", "14"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto service = std::make_shared<RecordFateBackend>();
        service->fate = c.fate;
        service->AnswerProcedure(kStatus, 0, 0, {"900"});
        service->AnswerWrite(std::string("Update KV_GRAPHICADLOGO set fileStatus = 0 where GRAPHICADLOGOID = ") + c.id,
                             0, true);
        const auto previous = IWsBackend::Replace(service);
        m_prompt->Clear();
        Archive(c.id);
        EXPECT_EQ(c.done, ReactivateComponents({c.id}, {"1"}, {"1"}, {"tif"}));
        EXPECT_EQ(1u, service->Procedures().size());
        // The previews' own box (no picture is made of these files) aside.
        std::vector<wxString> boxes;
        for (const wxString& box : Boxes())
            if (!box.StartsWith("The previews of these components"))
                boxes.push_back(box);
        if (!c.box)
            EXPECT_TRUE(boxes.empty()) << boxes.front();
        else
        {
            ASSERT_EQ(1u, boxes.size());
            EXPECT_TRUE(boxes[0].StartsWith(c.box)) << boxes[0];
        }
        IWsBackend::Replace(previous);
    }
}

namespace
{

/// A service reached as the program reaches it: once the user ended the
/// work's wait, only the calls that settle what was done still go out.
class CancelHonouringBackend : public FakeWsBackend
{
public:
    int ExecuteProcedureRequest(const char* url, const CProcedureCall& call, CProcOutputList& outputs,
                                CWsErrorReport* report) override
    {
        return Ended() ? kWsCallCancelled : FakeWsBackend::ExecuteProcedureRequest(url, call, outputs, report);
    }
    int ExecuteSelect(const char* url, const std::string& sql, std::string& xml) override
    {
        return Ended() ? kWsCallCancelled : FakeWsBackend::ExecuteSelect(url, sql, xml);
    }
    int DoDatabaseWrite(const char* url, const std::string& sql, bool& updated) override
    {
        return Ended() ? kWsCallCancelled : FakeWsBackend::DoDatabaseWrite(url, sql, updated);
    }

private:
    static bool Ended()
    {
        if (!CWsSettlingCalls::WorkCancelled() || CWsSettlingCalls::ThreadSettles())
            return false;
        WsNoteRequestNotSent();
        return true;
    }
};
}  // namespace

// A Cancel while the first component's file is read for its preview ends the
// reactivation there: the later components stay archived, files and all, and
// none of them is told as a copy the user cancelled; the component whose
// files came back is marked present all the same.
TEST_F(ComponentStatusChangeTest, ACancelInOneComponentsReadLeavesTheLaterOnesArchived)
{
    for (bool statusDialog : {false, true})
    {
        SCOPED_TRACE(statusDialog ? "status dialog" : "pickup");
        m_prompt->Clear();
        auto service = std::make_shared<CancelHonouringBackend>();
        AnswerStoredComponentsWithoutStatus(*service);
        service->AnswerProcedure(kStatus, 0, 0, {"900"});
        for (const char* id : {"12", "15", "17"})
        {
            Archive(id);
            service->AnswerWrite(
                std::string("Update KV_GRAPHICADLOGO set fileStatus = 0 where GRAPHICADLOGOID = ") + id, 0, true);
        }
        service->AnswerWrite("UPDATE KV_GRAPHICADLOGO SET FILESTATUS = 0 WHERE GRAPHICADLOGOID IN (12)", 0, true);
        const auto previous = IWsBackend::Replace(service);
        CancelAtWaitSaying wait("12.tif");
        {
            const ScopedCallWait installed(&wait);
            CComponentStatusChange change;
            change.reactivate = true;
            if (statusDialog)
                ApplyComponentStatusChange({"12", "15", "17"}, {Row("12"), Row("15"), Row("17")}, change);
            else
                ReactivateComponents({"12", "15", "17"}, {"1", "1", "1"}, {"1", "1", "1"}, {"tif", "tif", "tif"});
        }
        EXPECT_TRUE(m_share->Has("Comp/Ads/12/Original/12.tif"));
        for (const char* id : {"15", "17"})
        {
            EXPECT_TRUE(m_share->Has(wxString::Format("Arch/Ads/%s/%s.tif", id, id))) << id;
            EXPECT_TRUE(m_share->Has(wxString::Format("ArchLow/Ads/%s/%s.tif", id, id))) << id;
            EXPECT_FALSE(m_share->Has(wxString::Format("Comp/Ads/%s/Original/%s.tif", id, id))) << id;
        }
        for (const wxString& box : Boxes())
        {
            EXPECT_FALSE(box.Contains("15") || box.Contains("17")) << box;
            EXPECT_FALSE(box.Contains("Webservice") || box.Contains("database")) << box;
        }
        bool markedPresent = false;
        for (const std::string& sql : service->Sent())
        {
            // Only the read before the change names them: no write does.
            if (sql.rfind("SELECT ", 0) == 0)
                continue;
            EXPECT_EQ(sql.find("15"), std::string::npos) << sql;
            markedPresent = markedPresent || sql.find("GRAPHICADLOGOID = 12") != std::string::npos ||
                            sql.find("GRAPHICADLOGOID IN (12)") != std::string::npos;
        }
        EXPECT_TRUE(markedPresent);
        // The pickup's record of the one that came back goes as well.
        if (!statusDialog)
        {
            ASSERT_EQ(1u, service->Procedures().size());
            EXPECT_EQ("12,", service->Procedures()[0].values[0]);
        }
        IWsBackend::Replace(previous);
        // Back in the archive for the other road's turn.
        for (const char* id : {"12", "15", "17"})
            for (const char* kind : {"Original", "LowRes", "HighRes"})
                wxRemoveFile(m_share->Local(wxString::Format("Comp/Ads/%s/%s/%s.tif", id, kind, id)));
    }
}

// Properties shows the component's own status and group, whatever the lists
// hold: an id the statuses lack, or a group the user is not in, as such.
TEST(ComponentPropertiesChoices, ShowTheStoredStatusAndGroup)
{
    const std::vector<wxString> names = {"New", "Usable"};
    const std::vector<int32_t> ids = {3, 7};
    const struct
    {
        int32_t stored;
        int index;
        const char* shown;
    } statuses[] = {{7, 1, "Usable"}, {0, 2, "None"}, {-1, 2, "None"}, {99, 3, "Status 99 (not in the list)"}};
    for (const auto& c : statuses)
    {
        const CStoredChoice choice = PropertiesStatusChoices(c.stored, names, ids);
        ASSERT_EQ(choice.StoredIndex(), c.index) << c.stored;
        EXPECT_EQ(choice.Entries()[c.index].text, c.shown) << c.stored;
    }
    const std::vector<wxString> groups = {"Display", "Classified"};
    EXPECT_EQ(PropertiesGroupChoices("Classified", groups).StoredIndex(), 1);
    const CStoredChoice other = PropertiesGroupChoices("Magazines", groups);
    ASSERT_EQ(other.StoredIndex(), 2);
    EXPECT_EQ(other.Entries()[2].text, "Magazines");
}
