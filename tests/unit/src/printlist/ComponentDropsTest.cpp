// Components dropped on a print row or on the ad preview: the drop dialog's
// answers, the checks of each component, the camera-ready size check and the
// one write.
#include "tests/unit/src/printlist/PrintListFixture.h"
#include "Common/Db/SqlText.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "src/components/ComponentDrop.h"
#include "src/printlist/ComponentDrops.h"
#include "tests/support/FakePrintAdListView.h"

namespace
{
// ^1 takes the component id. The fake service finds its answer by the statement's text, so the run
// of tabs has to match what the code under test sends.
const char* const kLinkedAdsSql =
    "SELECT ADNUMBER as COL FROM AOADINFO WHERE ID IN \t\t\t\t\t\t\t\t\t\t(SELECT ADINFOID FROM KV_GRAPHICASADINFO "
    "WHERE GRAPHICADLOGOID = ^1 and ispreprint = 0 )";
// Writes() picks the association calls out by this name; the status procedures of a size misfit
// are left out there.
const char* const kAssociate = "PDU_KV_MANAGEASSOCIATIONUSAGE";

/// The box of a drop whose dragged data could not be read, naming `what`.
wxString UnreadBox(const wxString& what)
{
    return "The dragged data could not be read (" + what + "). The component was not associated.";
}

/// One drop entry of component `id` in group 3.
wxString Entry(const wxString& id, const char* status = "Active")
{
    return "Logo " + id + "," + id + ",3,f,eps,4," + status;
}

// Runs component drops against the fake service with the drop dialog and the size check replaced
// by lambdas. The dialog lambda plays back m_answers and notes what it was asked; the size lambda
// notes its arguments and returns m_sizeFits. What a drop did is then read from the procedures the
// service was sent and from the boxes shown. Row 0 is the ad Q-982 with id 9001, row 1 an ad
// outside the user's groups.
class ComponentDropsTest : public PrintListTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first: the service and the rows used below belong to it.
        PrintListTest::SetUp();
        // Group 3 has to exist and to be one of the user's, as Entry() puts its components there;
        // the list is built after the id is appended.
        CProductionGroupTbl::Instance()->Insert(3, {"Display", 1});
        CKvProdGroupUsersTbl::Instance()->AppendGroupId(3);
        CKvProdGroupUsersTbl::Instance()->BuildGroupList();
        CPrintAdSearch ad = Ad("Q-982");
        ad.m_nAdId = 9001;
        CPrintAdSearch outside = Ad("Q-983");
        outside.m_bOutsideUserGroups = true;
        Load({ad, outside});
        m_service->AnswerProcedure(kAssociate, 0, 0, {"1"});
        m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"41"});
        m_service->AnswerProcedure("PDU_KV_CLCHANGESTATUS", 0, 0, {"42"});
        // Both hooks outlive a single test, so their earlier values are kept for TearDown. One
        // test also puts the earlier size check back to run it.
        m_previousDialog = ComponentDropDialogRunner();
        m_previousSizeCheck = ComponentSizeToleranceCheck();
        // Answers as the tests use them: 0 the dialog associated the component itself, 1 this one
        // is cancelled, 2 all are cancelled, 4 associate all that remain. Another value, such as
        // 3, keeps the component and goes on to the next dialog.
        ComponentDropDialogRunner() = [this](const wxString& entry, const AdReference& ad, bool several,
                                             int& cameraReady) {
            m_asked.push_back(entry.BeforeFirst(','));
            m_several = several;
            EXPECT_EQ(ad.row, 0);
            EXPECT_EQ(ad.adNumber, "Q-982");
            // Handed back through the reference, like the dialog's "Camera Ready" tick.
            cameraReady = m_cameraReady;
            // Once the script is used up, further dialogs count as cancelled, so an unexpected one
            // writes nothing but still shows in m_asked.
            if (m_answers.empty())
                return 1;
            const int answer = m_answers.front();
            m_answers.erase(m_answers.begin());
            return answer;
        };
        ComponentSizeToleranceCheck() = [this](CComponentFileInfo& component, const wxString& adId, bool preprint) {
            // One line per check, in the order width, depth, name, ad number, ad id, preprint
            // flag: "1200 800 logo.eps Q-982 9001 0".
            m_sizeChecked.push_back(wxString::Format("%s %s %s %s %s %d", component.width, component.depth,
                                                     component.name, component.adNumber, adId, preprint));
            return m_sizeFits;
        };
    }
    void TearDown() override
    {
        // The lambdas hold this fixture's pointer, so they have to be gone before it is destroyed.
        ComponentDropDialogRunner() = m_previousDialog;
        ComponentSizeToleranceCheck() = m_previousSizeCheck;
        CKvProdGroupUsersTbl::Reset();
        CProductionGroupTbl::Reset();
        PrintListTest::TearDown();
    }
    /// The ads component `id` is linked with.
    void Linked(const wxString& id, std::vector<const char*> numbers = {})
    {
        // With no numbers the service answers with an empty result, meaning "linked with no ad".
        // That differs from a failed read, which stops a drop.
        std::vector<std::vector<std::pair<std::string, std::string>>> rows;
        for (const char* number : numbers)
            rows.push_back({{"COL", number}});
        m_service->Answer(FillSqlTemplate(kLinkedAdsSql, {id}).ToStdString(), ResultXml(rows));
    }
    static wxString Text(const std::vector<wxString>& entries)
    {
        wxString text;
        // Each entry is closed by "#", the last one too, so the text ends with a separator that
        // must not count as a further component.
        for (const wxString& entry : entries)
            text << entry << "#";
        return text;
    }
    /// The association writes: component ids, ad ids, camera-ready values,
    /// preprint flags as sent.
    std::vector<std::vector<std::string>> Writes() const
    {
        std::vector<std::vector<std::string>> writes;
        // Each of the four values is a list with a comma after every item, and the lists run in
        // parallel: "101,102," with "9001,9001," links two components to one ad. Calls of earlier
        // drops are included, so tests compare only what was added.
        for (const CProcedureCall& call : m_service->Procedures())
            if (call.procedureName == kAssociate)
                writes.push_back({call.values[0], call.values[1], call.values[2], call.values[3]});
        return writes;
    }
    /// A drop of `text` on the ad of row 0: on its row of the list, or on
    /// the ad preview while the row is the one selected.
    void Drop(bool onPreview, const wxString& text)
    {
        if (!onPreview)
            return DropComponentsOnRow(text, 0);
        FakePrintAdListView view;
        // The preview takes its ad from the list's selection, so row 0 has to be selected.
        view.selected = {0};
        Rows().SetView(&view);
        // True is expected for a refused drop as well: it tells that the preview dealt with the
        // drop, not that something was linked.
        EXPECT_TRUE(DropComponentsOnSelectedAd(text, 0, *PreviewDropPrintList(), ComponentDropDialogRunner()));
        // The view is local, so the rows must let go of its pointer before it goes out of scope.
        Rows().SetView(nullptr);
    }
    std::vector<std::string> ProcedureNames() const
    {
        std::vector<std::string> names;
        // Unlike Writes() this keeps each procedure in the order sent, which shows whether a
        // misfit was recorded before the link.
        for (const CProcedureCall& call : m_service->Procedures())
            names.push_back(call.procedureName);
        return names;
    }

    // Used up from the front, one per dialog; an answer left over means the drop ended earlier.
    std::vector<int> m_answers;
    int m_cameraReady = 0;
    std::vector<wxString> m_asked;
    // Whether the last dialog was told that the drop holds several components. It keeps its value
    // when no dialog opens.
    bool m_several = false;
    bool m_sizeFits = true;
    std::vector<wxString> m_sizeChecked;
    std::function<int(const wxString&, const AdReference&, bool, int&)> m_previousDialog;
    std::function<bool(CComponentFileInfo&, const wxString&, bool)> m_previousSizeCheck;
};
}  // namespace

// Collects what the dialogs leave over and writes it in one call. With answers {1, 4} for 101, 102
// and 103 the first is dropped, the second answer takes the rest without a third dialog, and
// "102,103," is sent. With {2, 4} the first answer ends the drop and the 4 is never used.
TEST_F(ComponentDropsTest, TheDropDialogsAnswersDecideWhatIsAssociated)
{
    for (const char* id : {"101", "102", "103"})
        Linked(id);
    const struct
    {
        const char* name;
        wxString text;
        std::vector<int> answers;
        std::vector<wxString> asked;
        bool several;
        std::vector<std::vector<std::string>> writes;
    } cases[] = {
        {"empty entries skipped", "##" + Entry("101") + "##" + Entry("102") + "#", {1, 1}, {"Logo 101", "Logo 102"},
         true, {}},
        {"one entry, the dialog associates it", Entry("101"), {0}, {"Logo 101"}, false, {}},
        {"associate all", Text({Entry("101"), Entry("102")}), {4}, {"Logo 101"}, true,
         {{"101,102,", "9001,9001,", "0,0,", "0,0,"}}},
        {"a cancelled one leaves", Text({Entry("101"), Entry("102"), Entry("103")}), {1, 4}, {"Logo 101", "Logo 102"},
         true, {{"102,103,", "9001,9001,", "0,0,", "0,0,"}}},
        {"one the dialog associated leaves", Text({Entry("101"), Entry("102")}), {0, 4}, {"Logo 101", "Logo 102"},
         true, {{"102,", "9001,", "0,", "0,"}}},
        {"any other answer keeps it", Text({Entry("101"), Entry("102")}), {3, 4}, {"Logo 101", "Logo 102"}, true,
         {{"101,102,", "9001,9001,", "0,0,", "0,0,"}}},
        {"cancel all", Text({Entry("101"), Entry("102")}), {2, 4}, {"Logo 101"}, true, {}},
        {"the same component twice, however written, is sent once", Text({Entry("101"), Entry("0101")}), {4},
         {"Logo 101"}, true, {{"101,", "9001,", "0,", "0,"}}},
    };
    for (const auto& c : cases)
    {
        m_service->ClearSent();
        m_service->AnswerProcedure(kAssociate, 0, 0, {"1"});
        // Only calls past this count belong to the case.
        const size_t before = Writes().size();
        m_answers = c.answers;
        // m_several needs no reset, as each case opens at least one dialog that sets it.
        m_asked.clear();
        DropComponentsOnRow(c.text, 0);
        EXPECT_EQ(m_asked, c.asked) << c.name;
        EXPECT_EQ(m_several, c.several) << c.name;
        const std::vector<std::vector<std::string>> writes = Writes();
        EXPECT_EQ(std::vector<std::vector<std::string>>(writes.begin() + before, writes.end()), c.writes) << c.name;
    }
    // Cancelling, skipping empty entries and merging a repeated component are all silent. "0101"
    // and "101" are the same number, so one id is sent.
    EXPECT_TRUE(Boxes().empty());
}

// A start-up part a link writes by that the service did not send refuses the
// drop, on the row as on the preview, naming the part, before any dialog.
TEST_F(ComponentDropsTest, AMissingStartUpPartRefusesTheDropBeforeAnyDialog)
{
    Linked("101");
    for (const char* part : {"graphic types", "attributes", "component statuses", "component folders"})
        for (const bool onPreview : {false, true})
        {
            SCOPED_TRACE(std::string(part) + (onPreview ? ", on the preview" : ", on the row"));
            StartupPartsMissing.Set({part});
            m_prompt->Clear();
            m_asked.clear();
            // 4 would associate at once if a dialog did open, so the empty m_asked and the
            // unchanged count prove that the refusal came first.
            m_answers = {4};
            const size_t before = Writes().size();
            Drop(onPreview, Text({Entry("101")}));
            EXPECT_TRUE(m_asked.empty());
            EXPECT_EQ(before, Writes().size());
            EXPECT_EQ(std::vector<wxString>{"This needs the " + wxString(part) +
                                            ", which the service did not send when Kestrovan started. It can be "
                                            "done after the next start."},
                      Boxes());
        }
    // The missing parts are shared state and have to be cleared. The same entry then reaches its
    // dialog, which shows that the missing part alone had refused it.
    StartupPartsMissing.Set({});
    m_answers = {4};
    Drop(false, Text({Entry("101")}));
    EXPECT_EQ(std::vector<wxString>{"Logo 101"}, m_asked);
}

TEST_F(ComponentDropsTest, NoRowOrARowOutsideTheUsersGroupsTakesNothing)
{
    // No row, the row outside the user's groups, and the index just past the two rows loaded. Each
    // is turned away without a dialog or a box.
    for (int row : {-1, 1, 2})
        DropComponentsOnRow(Entry("101"), row);
    EXPECT_TRUE(m_asked.empty());
    EXPECT_TRUE(m_prompt->Shown().empty());
}

// The limit refuses the drop as a whole: with 41 components none is written, not the first 40.
TEST_F(ComponentDropsTest, AtMostFortyComponentsAreAssociatedAtOnce)
{
    for (int count : {40, 41})
    {
        std::vector<wxString> entries;
        for (int i = 0; i < count; ++i)
        {
            entries.push_back(Entry(wxString::Format("%d", 500 + i)));
            // Each id needs its own answer about links, or the count would not be what decides.
            Linked(wxString::Format("%d", 500 + i));
        }
        // One answer is enough, as "associate all" at the first dialog covers the rest.
        m_answers = {4};
        m_prompt->Clear();
        const size_t before = Writes().size();
        DropComponentsOnRow(Text(entries), 0);
        const bool written = Writes().size() > before;
        EXPECT_EQ(written, count == 40) << count;
        if (written)
        {
            const std::string ids = Writes().back()[0];
            // Every id ends with a comma, so 40 commas are 40 ids.
            EXPECT_EQ(std::count(ids.begin(), ids.end(), ','), 40);
        }
        EXPECT_EQ(Boxes(), count == 40 ? std::vector<wxString>{}
                                          : std::vector<wxString>{"Max 40 components can be associated to Ad at a time."});
    }
}

// Calls AssociateComponent directly, with no dialog before it. An archived, purged, already linked
// or unreadable component is told and left out while the others go on. A wholly empty entry or a
// group that is not the user's ends the reading silently, keeping what was collected. A failed
// read of the links drops everything, even components that had already passed.
TEST_F(ComponentDropsTest, EachComponentIsCheckedBeforeItIsWritten)
{
    Linked("101");
    // The ad dropped on comes second, so the check has to look past the first linked number.
    Linked("102", {"Q-900", "Q-982"});
    Linked("104");
    const wxString lostBox = "Problem with Webservice, Please contact your network administrator";
    // 105 stands for a component whose links cannot be read.
    m_service->Fail(FillSqlTemplate(kLinkedAdsSql, {"105"}).ToStdString());
    const struct
    {
        const char* name;
        // The group 4294967299 is 2^32 + 3: cut to 32 bits it would become 3, the user's own
        // group, and 104 would be linked under a number the drag never gave. It is refused as
        // unreadable instead.
        std::vector<wxString> entries;
        std::vector<std::vector<std::string>> writes;
        // In the order shown. Of several unreadable entries only the first is named, so "1x" and
        // "2x" give one box.
        std::vector<wxString> boxes;
    } cases[] = {
        {"archived", {Entry("103", "Archived"), Entry("101")}, {{"101,", "9001,", "0,", "0,"}},
         {"Component is Archived.\nReactivate this component to associate it with an ad."}},
        {"archived in other case is no refusal", {Entry("101", "ARCHIVED")}, {{"101,", "9001,", "0,", "0,"}}, {}},
        {"purged", {Entry("103", "Purged"), Entry("101")}, {{"101,", "9001,", "0,", "0,"}},
         {"Component is Purged.\nIt cannot be associated with an ad."}},
        {"already associated", {Entry("102"), Entry("101")}, {{"101,", "9001,", "0,", "0,"}},
         {" Component is already associated with AD number: Q-982"}},
        // What the drag gave that is no number is told as the drag's, once.
        {"an id that is not a number", {"x,101 OR 1=1,3,f,eps,4,Active", Entry("101")},
         {{"101,", "9001,", "0,", "0,"}}, {UnreadBox("the component id \"101 OR 1=1\"")}},
        {"an id past those the database holds", {"x,99999999999,3,f,eps,4,Active", Entry("101")},
         {{"101,", "9001,", "0,", "0,"}}, {UnreadBox("the component id \"99999999999\"")}},
        {"two ids that cannot be read: one box", {"x,1x,3,f,eps", Entry("101"), "x,2x,3,f,eps"},
         {{"101,", "9001,", "0,", "0,"}}, {UnreadBox("the component id \"1x\"")}},
        {"missing fields read empty", {"x,101,3"}, {{"101,", "9001,", "0,", "0,"}}, {}},
        {"an entry naming no component", {"x,,3,f,eps,4,Active", Entry("101")}, {{"101,", "9001,", "0,", "0,"}},
         {UnreadBox("no component id")}},
        {"an empty entry ends the reading", {"x,,,,", Entry("101")}, {}, {}},
        {"a group not the user's ends the reading", {Entry("101"), "x,104,99,f,eps,4,Active", Entry("104")},
         {{"101,", "9001,", "0,", "0,"}}, {}},
        {"a group past the range is not the one its low bits name, and the others go on",
         {Entry("101"), "x,104,4294967299,f,eps,4,Active", Entry("104")},
         {{"101,104,", "9001,9001,", "0,0,", "0,0,"}}, {UnreadBox("the production group \"4294967299\"")}},
        {"a group that could not be read is told before the links are read", {"x,102,3x,f,eps,4,Active", Entry("101")},
         {{"101,", "9001,", "0,", "0,"}}, {UnreadBox("the production group \"3x\"")}},
        {"nothing collected writes nothing", {Entry("103", "Purged")}, {},
         {"Component is Purged.\nIt cannot be associated with an ad."}},
        // Links not read are no "not linked": nothing is written on a guess.
        {"links not read stop it", {Entry("101"), Entry("105"), Entry("104")}, {}, {lostBox}},
    };
    for (const auto& c : cases)
    {
        m_prompt->Clear();
        m_service->ClearSent();
        const size_t before = Writes().size();
        AssociateComponent(Text(c.entries), 0, 0);
        const std::vector<std::vector<std::string>> writes = Writes();
        EXPECT_EQ(std::vector<std::vector<std::string>>(writes.begin() + before, writes.end()), c.writes) << c.name;
        EXPECT_EQ(Boxes(), c.boxes) << c.name;
        // An id such as "101 OR 1=1" must be refused before it reaches a statement, not just
        // before the write.
        for (const std::string& sql : m_service->Sent())
            EXPECT_EQ(sql.find("OR 1=1"), std::string::npos) << sql;
    }
    // The drop dialog's own check stops the whole drop the same way.
    m_prompt->Clear();
    CDropTargetAd target;
    target.adNumber = "Q-982";
    target.adId = "9001";
    // Cancelling all, not only this component: a service that fails for one link is not asked
    // about the next.
    EXPECT_EQ(CheckDroppedComponent(ParseComponentDragEntry(Entry("105")), target), kDropCancelAll);
    EXPECT_EQ(Boxes(), std::vector<wxString>{lostBox});
    // An id no component can have, or a group that is no whole number, is
    // refused before its dialog, whose OK would write nothing: told as the
    // drag's data, not as the service's fault, once in a drop.
    m_prompt->Clear();
    {
        // While this object lives, unreadable entries share one box. Four ids and three groups are
        // refused below, yet only the first id is named.
        const CComponentDropScope drop;
        for (const char* id : {"99999999999", "-5", "10 1", "^2"})
            EXPECT_EQ(CheckDroppedComponent(ParseComponentDragEntry(wxString("x,") + id + ",3,f,eps,4,Active"), target),
                      kDropNotShown)
                << id;
        for (const char* group : {"4294967299", "3x", "3.0"})
            EXPECT_EQ(CheckDroppedComponent(ParseComponentDragEntry(wxString("x,104,") + group + ",f,eps,4,Active"),
                                            target),
                      kDropNotShown)
                << group;
    }
    EXPECT_EQ(Boxes(), std::vector<wxString>{UnreadBox("the component id \"99999999999\"")});
    // Outside such a scope each check shows a box of its own.
    m_prompt->Clear();
    EXPECT_EQ(CheckDroppedComponent(ParseComponentDragEntry("x,,3,f,eps,4,Active"), target), kDropNotShown);
    EXPECT_EQ(Boxes(), std::vector<wxString>{UnreadBox("no component id")});
    m_prompt->Clear();
    EXPECT_EQ(CheckDroppedComponent(ParseComponentDragEntry("x,104,4294967299,f,eps,4,Active"), target), kDropNotShown);
    EXPECT_EQ(Boxes(), std::vector<wxString>{UnreadBox("the production group \"4294967299\"")});
    // The dialog's OK on an entry that could not be read links nothing.
    m_prompt->Clear();
    // The count is compared over all procedures, so neither a link nor a status change may have
    // been sent.
    const size_t calls = m_service->Procedures().size();
    EXPECT_FALSE(AssociateDroppedComponent(ParseComponentDragEntry("x,104,3x,f,eps,4,Active"), target, false));
    EXPECT_EQ(m_service->Procedures().size(), calls);
    EXPECT_EQ(Boxes(), std::vector<wxString>{UnreadBox("the production group \"3x\"")});
}

// The camera-ready mark belongs to the first component only, so two components send "1,0,". If its
// size does not fit, the mark is dropped and the misfit recorded, but the components are still
// linked.
TEST_F(ComponentDropsTest, OnlyTheFirstComponentIsCameraReadyAndASizeMisfitLosesIt)
{
    Linked("101");
    Linked("102");
    // Only 101 gets a size: 102 comes second and is never compared.
    m_service->Answer("SELECT XPixelCount as COL1,YPixelCount as COL2,ExternalName as COL3 \t\t\t\t\t\t\t\t\t\t\tFROM "
                      "KV_GraphicAdLogo where GraphicAdLogoId = 101",
                      ResultXml({{{"COL1", "1200"}, {"COL2", "800"}, {"COL3", "logo.eps"}}}));
    // The id of the failure action is read from the database; the 61 has to turn up again in both
    // status calls.
    m_service->Answer("SELECT ID FROM AOPRODACTION WHERE PROGRAM = 161 AND NAME ='CameraReady fail'",
                      ResultXml({{{"COL", "61"}}}));
    AssociateComponent(Text({Entry("101"), Entry("102")}), 0, 1);
    EXPECT_EQ(m_sizeChecked, std::vector<wxString>{"1200 800 logo.eps Q-982 9001 0"});
    EXPECT_EQ(Writes().back(), (std::vector<std::string>{"101,102,", "9001,9001,", "1,0,", "0,0,"}));
    EXPECT_EQ(ProcedureNames(), std::vector<std::string>{kAssociate});

    m_sizeFits = false;
    AssociateComponent(Text({Entry("101"), Entry("102")}), 0, 1);
    // The third value is the camera-ready list; the link itself is still written.
    EXPECT_EQ(Writes().back()[2], "0,0,");
    const std::vector<CProcedureCall> calls = m_service->Procedures();
    // One call from the fitting drop and three from the misfit: the ad's status, the component's
    // status, then the link. The indexes below rely on this count.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[1].procedureName, "PDU_KV_CHANGESTATUS");
    EXPECT_EQ(calls[1].values[0], "9001,");
    EXPECT_EQ(calls[1].values[2], "CameraReady manual Import, Size Validation fail");
    EXPECT_EQ(calls[1].values[4], "61");
    EXPECT_EQ(calls[2].procedureName, "PDU_KV_CLCHANGESTATUS");
    // Only the component that was measured is recorded, not 102, which was dropped with it.
    EXPECT_EQ(calls[2].values[0], "101,");
    EXPECT_EQ(calls[2].values[2], "Size Validation fail for AdNumber:Q-982");
    EXPECT_EQ(calls[2].values[4], "61");
    EXPECT_EQ(calls[3].procedureName, kAssociate);
}

// Sends the same four components through both ways of dropping. Of 101, 103, 102 and 104 the
// archived and the linked one are told and left out, so "101,104," is written, and the mark stays
// with 101.
TEST_F(ComponentDropsTest, AssociateAllChecksEachComponentTheSameOnTheListAndOnThePreview)
{
    Linked("101");
    Linked("102", {"Q-982"});
    Linked("104");
    m_service->Answer("SELECT XPixelCount as COL1,YPixelCount as COL2,ExternalName as COL3 \t\t\t\t\t\t\t\t\t\t\tFROM "
                      "KV_GraphicAdLogo where GraphicAdLogoId = 101",
                      ResultXml({{{"COL1", "1200"}, {"COL2", "800"}, {"COL3", "logo.eps"}}}));
    m_service->Answer("SELECT ID FROM AOPRODACTION WHERE PROGRAM = 161 AND NAME ='CameraReady fail'",
                      ResultXml({{{"COL", "61"}}}));
    // An archived component and one already linked with the ad among two
    // good ones; "Associate All" with "Camera Ready" ticked on the first dialog.
    const wxString text = Text({Entry("101"), Entry("103", "Archived"), Entry("102"), Entry("104")});
    // The boxes follow the order of the entries: 103 before 102. Comparing the whole list also
    // shows that no refusal is told twice.
    const std::vector<wxString> refusals = {
        "Component is Archived.\nReactivate this component to associate it with an ad.",
        " Component is already associated with AD number: Q-982"};
    const struct
    {
        const char* name;
        bool sizeFits;
        std::vector<std::string> procedures;
        std::string cameraReady;
    } cases[] = {
        {"the size fits", true, {kAssociate}, "1,0,"},
        {"a misfit records it and links without the mark", false,
         {"PDU_KV_CHANGESTATUS", "PDU_KV_CLCHANGESTATUS", kAssociate}, "0,0,"},
    };
    for (bool onPreview : {false, true})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(onPreview ? "preview: " : "list: ") + c.name);
            m_prompt->Clear();
            m_sizeFits = c.sizeFits;
            m_sizeChecked.clear();
            // Refilled for each pass, because the dialog takes its answer out of the list.
            m_answers = {4};
            m_cameraReady = 1;
            const std::vector<CProcedureCall> before = m_service->Procedures();
            Drop(onPreview, text);
            const std::vector<CProcedureCall> all = m_service->Procedures();
            // Procedures() still holds the earlier passes, so the new calls are cut off the end.
            const std::vector<CProcedureCall> calls(all.begin() + before.size(), all.end());
            std::vector<std::string> names;
            for (const CProcedureCall& call : calls)
                names.push_back(call.procedureName);
            EXPECT_EQ(names, c.procedures);
            EXPECT_EQ(m_sizeChecked, std::vector<wxString>{"1200 800 logo.eps Q-982 9001 0"});
            // Stops here if nothing was sent, as back() of an empty list is undefined.
            ASSERT_FALSE(calls.empty());
            EXPECT_EQ((std::vector<std::string>{calls.back().values[0], calls.back().values[1], calls.back().values[2],
                                                calls.back().values[3]}),
                      (std::vector<std::string>{"101,104,", "9001,9001,", c.cameraReady, "0,0,"}));
            if (!c.sizeFits)
            {
                EXPECT_EQ(calls[0].values[0], "9001,");
                EXPECT_EQ(calls[0].values[2], "CameraReady manual Import, Size Validation fail");
                EXPECT_EQ(calls[1].values[0], "101,");
                EXPECT_EQ(calls[1].values[2], "Size Validation fail for AdNumber:Q-982");
            }
            EXPECT_EQ(Boxes(), refusals);
        }
}

// The ad is fixed when the drop starts, not looked up by row again at the write. In the first
// refill Q-990 takes row 0, so a second look-up would link to 9002; in the second the ad is gone
// from the list. Both still write 9001.
TEST_F(ComponentDropsTest, AssociateAllStaysOnItsAdWhenASearchRefillsTheRowsUnderTheDialog)
{
    Linked("101");
    Linked("102");
    // A copy, because the refill replaces the rows it came from.
    const CPrintAdSearch ad = Rows().GetRow(0);
    CPrintAdSearch other = Ad("Q-990");
    other.m_nAdId = 9002;
    const wxString text = Text({Entry("101"), Entry("102")});
    // While the first dialog is open a search brings the rows back in
    // another order, or without the ad.
    const struct
    {
        const char* name;
        std::vector<CPrintAdSearch> refill;
        std::vector<std::vector<std::string>> writes;
    } cases[] = {
        {"the ad moved to row 1", {other, ad}, {{"101,102,", "9001,9001,", "0,0,"}}},
        {"the ad left the list", {other}, {{"101,102,", "9001,9001,", "0,0,"}}},
    };
    for (bool onPreview : {false, true})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(onPreview ? "preview: " : "list: ") + c.name);
            // Each pass starts with the ad back in row 0, where the drop lands.
            Load({ad, other});
            // Kept so that the fixture's own dialog can be put back after the drop.
            const auto dialog = ComponentDropDialogRunner();
            ComponentDropDialogRunner() = [&](const wxString&, const AdReference& shown, bool, int&) {
                EXPECT_EQ(shown.adNumber, "Q-982");
                // The rows change while the drop is still waiting for the dialog's answer.
                Load(c.refill);
                return 4;
            };
            const size_t before = Writes().size();
            Drop(onPreview, text);
            ComponentDropDialogRunner() = dialog;
            std::vector<std::vector<std::string>> writes = Writes();
            writes.erase(writes.begin(), writes.begin() + before);
            // Drops the preprint flags, the fourth value, which the expected lists leave out.
            for (std::vector<std::string>& write : writes)
                write.pop_back();
            EXPECT_EQ(writes, c.writes);
        }
}

// A size that could not be read is no misfit. The component is linked without the camera-ready
// mark, and no failure is recorded against the ad or the component, whether the dialog's OK or
// "associate all" does the linking.
TEST_F(ComponentDropsTest, ABookedSizeThatCannotBeReadFailsTheCheckOfTheDialogsOkAsOfAssociateAll)
{
    // Puts the check found at set-up back in place of the lambda, so the booked size is really
    // read.
    ComponentSizeToleranceCheck() = m_previousSizeCheck;
    Linked("101");
    // Everything not answered fails, the ad's booked size among it: linked
    // without the mark, and no size failure recorded, as none was compared.
    m_service->FailUnknown(28);
    // This read succeeds, so a missing failure record cannot be blamed on the action's id.
    m_service->Answer("SELECT ID FROM AOPRODACTION WHERE PROGRAM = 161 AND NAME ='CameraReady fail'",
                      ResultXml({{{"ID", "31"}}}));
    // Associate All reads the links again just before it writes: none.
    m_service->Answer("SELECT GRAPHICADLOGOID AS COL FROM KV_GRAPHICASADINFO WHERE ADINFOID = 9001 AND ISPREPRINT = 0 "
                      "AND GRAPHICADLOGOID IN (101)",
                      ResultXml({}));
    CDropTargetAd target;
    target.adNumber = "Q-982";
    target.adId = "9001";
    for (bool dialogsOk : {true, false})
    {
        SCOPED_TRACE(dialogsOk ? "OK" : "Associate All");
        const size_t before = m_service->Procedures().size();
        // The result is true although the mark was lost: it tells that the link was written.
        if (dialogsOk)
            EXPECT_TRUE(AssociateDroppedComponent(ParseComponentDragEntry(Entry("101")), target, true));
        else
            AssociateComponent(Entry("101"), 0, 1);
        const std::vector<CProcedureCall> all = m_service->Procedures();
        // Exactly one new procedure, the link; a recorded misfit would have put two status calls
        // before it.
        ASSERT_EQ(all.size() - before, 1u);
        EXPECT_EQ(all[before].procedureName, kAssociate);
        EXPECT_EQ(all[before].values[0], "101,");
        EXPECT_EQ(all[before].values[2], "0,");
    }
}
