// Links between components and ads: the colour rule, the batch limits, the
// values each write sends, and bringing a component's links into line.
#include "Common/Db/WriteResult.h"
#include "Common/Prefs/CCompGroupPrefs.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/PrefsState.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "Common/Session/CUser.h"
#include "src/components/ComponentActions.h"
#include "src/components/ComponentAssociations.h"
#include "tests/support/ComponentShare.h"
#include "tests/support/DbTestFixture.h"

#include <optional>

namespace
{
// Both the canned answers and the filter in Calls use this name, so they must agree.
const char* const kLinks = "PDU_KV_MANAGEASSOCIATIONUSAGE";
using Values = std::vector<std::string>;

// Drives the association functions against a fake service and checks three things: the values sent
// to the link procedure, the boxes shown to the user and the returned result. Values are checked
// by position: 0 components, 1 targets, 2 camera-ready flags, 3 preprint flags, 6 mode, 10
// customers, 14 units.
class ComponentAssociationsTest : public DbTestFixture
{
protected:
    void SetUp() override
    {
        DbTestFixture::SetUp();
        m_share.emplace();
        // The standing answer is one "1", which the code under test takes as a write that worked.
        // Tests that need a failure replace it.
        m_service->AnswerProcedure(kLinks, 0, 0, {"1"});
        // Component 77 is a PDF (a type with the colour check).
        m_service->Answer("SELECT GR.PCEXTENSION AS COL1, KV.GRAPHICADLOGOID AS COL2 FROM KV_GRAPHICTYPE GR INNER "
                          "JOIN KV_GRAPHICADLOGO KV ON GR.ID = KV.GRAPHICTYPE AND KV.GRAPHICADLOGOID IN (77)",
                          ResultXml({{{"COL1", "pdf"}, {"COL2", "77"}}}));
    }
    void TearDown() override
    {
        // Drops the user that GrantInternetAds may have loaded, so the right to internet ads does
        // not reach the next test.
        CUser::Reset();
        m_share.reset();
        DbTestFixture::TearDown();
    }
    // The canned count and the preference have to be in place before the reset, because the user
    // is loaded again by the Instance call after it.
    void GrantInternetAds()
    {
        m_service->Answer("SELECT COUNT(*) AS COL FROM KV_USER_AD_ACCESS WHERE ACCESSINTERNETAD = 1 AND USERID = 1",
                          ResultXml({{{"COL", "1"}}}));
        CReadPrefs::Instance()->SetText(CReadPrefs::PrefsEnableInternetAd, "1");
        CUser::Reset();
        ASSERT_TRUE(CUser::Instance("1")->CanAccessInternetAds());
    }
    // Gives the values of the link procedure's calls in the order they were sent; calls to other
    // procedures are left out, so the sizes checked in the tests count link writes alone.
    std::vector<Values> Calls() const
    {
        std::vector<Values> calls;
        for (const CProcedureCall& call : m_service->Procedures())
            if (call.procedureName == kLinks)
                calls.push_back(call.values);
        return calls;
    }
    /// Print targets "A0", "A1" ... with ids 100, 101 ...
    bool WritePrint(size_t count, const wxString& colour = "Black", int code = 4)
    {
        // The lists run parallel: entry i of ids, numbers, colours and flags describes the same
        // target. With count 2 the ids are 100 and 101, the numbers A0 and A1.
        std::vector<wxString> ids, numbers;
        for (size_t i = 0; i < count; ++i)
        {
            ids.push_back(wxString::Format("%zu", 100 + i));
            numbers.push_back(wxString::Format("A%zu", i));
        }
        return WriteComponentAssociations(ids, std::vector<int>(count, 0), std::vector<int>(count, 0), {"77"},
                                          std::vector<wxString>(count, colour), std::vector<int>(count, 0), numbers,
                                          true, "C9,", code, true, 1);
    }

    // Describes a link as the dialog showed it. UpdateComponentAssociations compares such entries
    // with the wanted lists to find out what the user changed.
    static CAssociatedAdInfo PrintAd(const char* id, const char* number, bool preprint)
    {
        CAssociatedAdInfo ad;
        ad.adId = id;
        ad.adNumber = number;
        ad.isPreprint = preprint;
        return ad;
    }

    // Optional, so that it can be created after the base set-up and destroyed before the base
    // tear-down.
    std::optional<ComponentShare> m_share;
};
} // namespace

TEST_F(ComponentAssociationsTest, ColourQuestionFollowsTheAdKindAndTheCode)
{
    // The rows come in contrasts: a preprint with "1" passes with code 3 and asks with 2; a print
    // ad with "0" asks with 4 and passes with 2; "Black" passes with 4 and 6 but asks with 5.
    const struct
    {
        bool preprint;
        const char* colour;
        int code;
        bool asked;
    } cases[] = {
        {true, "1", 3, false}, {true, "1", 2, true},  {false, "0", 4, true},  {false, "0", 2, false},
        {false, "", -2, true}, {false, "Black", 5, true}, {false, "Black", 4, false}, {false, "Black", 6, false},
    };
    for (const auto& c : cases)
    {
        m_prompt->Clear();
        // With No as the prepared answer, a question makes the function return false. The result
        // true therefore means that nothing was asked.
        m_prompt->Answer(wxNO);
        const bool goOn = ConfirmComponentColourMatch(c.colour, c.preprint, "77", "A1", c.code);
        EXPECT_EQ(c.asked, !m_prompt->Shown().empty()) << c.preprint << c.colour << c.code;
        EXPECT_EQ(!c.asked, goOn);
    }
    m_prompt->Clear();
    m_prompt->Answer(wxNO);
    // Print, "0" and code 4 is one of the asking rows above, so there is a message to compare.
    ConfirmComponentColourMatch("0", false, "77", "A1", 4);
    EXPECT_EQ("Color space of component (ID : 77) does not match with Ads color (A1).\n Do you want to continue?",
              m_prompt->Shown().at(0).message);
}

TEST_F(ComponentAssociationsTest, WriteSendsTheFifteenValuesAndSkipsRefusedColours)
{
    // Needed for P1: a preprint with "1" and code 2 raises the question, and No would not keep it.
    m_prompt->Answer(wxYES);
    std::vector<wxString> ids = {"100", "300", "101"};
    EXPECT_TRUE(WriteComponentAssociations(ids, {0, 1, 0}, {1, 0, 0}, {"77"}, {"0", "1", "0"}, {0, 0, 0},
                                           {"A1", "P1", "A2"}, true, "C9,C10,", 2, true, 1));
    const std::vector<Values> calls = Calls();
    // Three targets travel in one call. Each list ends in a comma, and the component id is
    // repeated once per target, hence "77,77,77,".
    ASSERT_EQ(1u, calls.size());
    ASSERT_EQ(15u, calls[0].size());
    // Preprint P1 with a grey file was asked and kept (Yes); A1 and A2 fit.
    const Values expected = {"77,77,77,", "100,300,101,", "1,0,0,", "0,1,0,", calls[0][4], calls[0][5], "0", "0",
                             "77", "0", "C9,C10,", "1", "1", "1", "DBNull"};
    // Values 4 and 5 are copied from the call itself, so this comparison does not fix them. The
    // last value is DBNull because no internet unit is among the targets.
    EXPECT_EQ(expected, calls[0]);
}

TEST_F(ComponentAssociationsTest, BatchLimitsAreInclusive)
{
    // 40 is the last count accepted. 500 still gets the message about 40, while 501 gets the other
    // one, so the larger limit takes precedence when both are exceeded.
    const struct
    {
        size_t targets;
        bool written;
        const char* message;
    } cases[] = {
        {40, true, nullptr},
        {41, false, "Max 40 Ad can be associated to component at a time"},
        {500, false, "Max 40 Ad can be associated to component at a time"},
        {501, false, "Can not associate more than 500 Ads in one time "},
    };
    for (const auto& c : cases)
    {
        m_prompt->Clear();
        // WritePrint uses "Black" with code 4, a pair that asks no colour question, so a box here
        // can only come from the limits.
        EXPECT_EQ(c.written, WritePrint(c.targets)) << c.targets;
        if (c.message)
            EXPECT_EQ(std::vector<wxString>{c.message}, Boxes()) << c.targets;
        else
            EXPECT_TRUE(Boxes().empty());
    }
}

TEST_F(ComponentAssociationsTest, InternetLinksAreWrittenBeforeThePrintLimitRefuses)
{
    GrantInternetAds();
    // 501 print targets, one over the limit, followed by a single internet ad. The lists must stay
    // equally long, 502 entries each; kind 1 marks the internet ad.
    std::vector<wxString> ids(501, "100"), numbers(501, "A1"), colours(501, "Black");
    std::vector<int> zeros(501, 0), kinds(501, 0);
    ids.push_back("4600");
    numbers.push_back("W-4600-12");
    colours.push_back("");
    zeros.push_back(0);
    kinds.push_back(1);
    // False reports the refused print part, although the internet link has been sent by then. A
    // caller cannot read false as "nothing was written".
    EXPECT_FALSE(WriteComponentAssociations(ids, zeros, zeros, {"77"}, colours, kinds, numbers, true, "", 4, true, 0));
    const std::vector<Values> calls = Calls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ("4600,", calls[0][1]);
    EXPECT_EQ("1", calls[0][6]);    // mode 1: new internet links
    EXPECT_EQ("12,", calls[0][14]); // the unit after the last "-"
}

TEST_F(ComponentAssociationsTest, AnEmptyWantedListRemovesEveryPrintLinkShown)
{
    // With the right granted, the missing unit write below cannot be put down to a lack of access.
    GrantInternetAds();
    // Shown: print ad 100 and preprint 300. Link 105, made by another
    // workstation after the dialog opened, was never shown: it stays.
    EXPECT_TRUE(UpdateComponentAssociations({}, {}, {"C9"}, "77", {}, {}, {}, {}, 1, false, 0,
                                            {PrintAd("100", "A0", false), PrintAd("300", "P1", true)}));
    const std::vector<Values> calls = Calls();
    ASSERT_EQ(2u, calls.size()); // no unit shown, none wanted: no unit link is written
    // Both shown links go in one removal call, the component id repeated for each. The flags 0 and
    // 1 tell the print ad from the preprint; the comparison covers the first four values.
    EXPECT_EQ((Values{"77,77,", "100,300,", "0,0,", "0,1,"}), Values(calls[0].begin(), calls[0].begin() + 4));
    // Mode 1 goes with the removal; the customers follow in a call of their own.
    EXPECT_EQ("1", calls[0][6]);
    EXPECT_EQ("C9,", calls[1][10]); // the customers still reach the procedure
}

TEST_F(ComponentAssociationsTest, KeepingPrintLinksStillSendsCustomersAndValue14)
{
    EXPECT_TRUE(
        UpdateComponentAssociations({"A1"}, {0}, {"C9", "C10"}, "77", {1}, {"100"}, {"Black"}, {0}, 1, true, 0, {}));
    const std::vector<Values> calls = Calls();
    ASSERT_EQ(1u, calls.size());
    // A1 is wanted and missing from the empty shown list, yet no link is sent for it: the argument
    // after the 1 is true here and false in the other saves. The call remains for the customers'
    // sake.
    EXPECT_EQ("DBNull", calls[0][0]);
    EXPECT_EQ("C9,C10,", calls[0][10]);
    // Index 13 is the fourteenth value, counted from one.
    EXPECT_EQ("1", calls[0][13]);
}

TEST_F(ComponentAssociationsTest, SyncKeepsLinkedAdsAndCorrectsTheirCameraReadyFlag)
{
    // Typed numbers reach SQL quoted, their quotes doubled.
    const std::string unwanted =
        "select ADINFOID AS COL from KV_GRAPHICASADINFO where AdInfoId not in (select ID from AOADINFO where AdNumber "
        "in ('A1','O''B')) and IsPrePrint = 0 and GraphicAdLogoId = 77";
    const std::string linked =
        "select I.AdNumber as COL1, G.ISCAMERAREADY as COL2 from KV_GRAPHICASADINFO G JOIN AOADINFO I on G.AdInfoId = "
        "I.ID where I.AdNumber in ('A1','O''B') and G.IsPrePrint = 0 and G.GraphicAdLogoId = 77";
    // Ad 105 is linked but not among the typed numbers, so the sync has to remove it.
    m_service->Answer(unwanted, ResultXml({{{"COL", "105"}}}));
    // The stored flags decide who is corrected: A1 has 0 and is to have 0, so no write is due; O'B
    // has 1 and the wish is 3.
    m_service->Answer(linked, ResultXml({{{"COL1", "A1"}, {"COL2", "0"}}, {{"COL1", "O'B"}, {"COL2", "1"}}}));
    const std::vector<wxString> found = SyncPrintAdAssociations({"A1", "O'B"}, {0, 0}, "77", {0, 3});
    // The result names the typed ads that are linked already.
    EXPECT_EQ((std::vector<wxString>{"A1", "O'B"}), found);
    const std::vector<Values> calls = Calls();
    // The removal is sent first, with mode 1 and ad ids; the flag correction follows with mode 3
    // and ad numbers.
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ((Values{"77,", "105,", "0,", "0,"}), Values(calls[0].begin(), calls[0].begin() + 4));
    EXPECT_EQ("1", calls[0][6]);
    // Only O'B changes: by ad number, flag 1 for any non-zero wish.
    EXPECT_EQ((Values{"77,", "O'B,", "1,", "0,"}), Values(calls[1].begin(), calls[1].begin() + 4));
    EXPECT_EQ("3", calls[1][6]);
}

TEST_F(ComponentAssociationsTest, OneAdLinkAndTheComponentsOriginalPath)
{
    // The component's group is looked up in the table, and its folder, Classified, becomes part of
    // the path expected below.
    m_service->Answer("select AssignedProductionGroup from KV_GraphicAdLogo where GraphicAdLogoId = 77",
                      ResultXml({{{"COL", "2"}}}));
    // The path is an output argument. A start value that no path could equal shows whether the
    // call has written to it.
    wxString path = "unset";
    EXPECT_TRUE(AssociateComponentWithAd("300", "77", "1", true, "1", path, false, wxString()));
    // The component id serves twice, as folder name and as file name.
    EXPECT_EQ("S:\\Comp\\Classified\\77\\Original\\77.pdf", path);
    EXPECT_EQ("0,", Calls().at(0)[2]); // not camera ready
    EXPECT_EQ("1,", Calls().at(0)[3]); // a preprint

    // Without a component id there is no component group to look up, and the path starts in the
    // Ads folder instead.
    EXPECT_TRUE(AssociateComponentWithAd("300", "", "1", false, "", path, false, wxString()));
    EXPECT_TRUE(path.StartsWith("S:\\Comp\\Ads\\")) << path;

    // A group whose name is no folder name gives no path outside the
    // group's folders: the link is written, the user told.
    int32_t groupId = 8;
    // The first name means the parent folder; the other two contain a separator, one of each kind.
    for (const char* hostile : {"..", "Ads/../Classified", "a\\b"})
    {
        SCOPED_TRACE(hostile);
        m_prompt->Clear();
        // Each name gets an id of its own, 9, 10 and 11, so the groups inserted in earlier rounds
        // do not collide with it.
        ++groupId;
        CProductionGroupTbl::Instance()->Insert(groupId, {hostile, groupId});
        // The group has to be in the user's list as well as in the table, and the list is rebuilt
        // after the id is added.
        CKvProdGroupUsersTbl::Instance()->AppendGroupId(groupId);
        CKvProdGroupUsersTbl::Instance()->BuildGroupList();
        CCompGroupPrefs record;
        record.m_groupName = hostile;
        record.m_groupId = wxString::Format("%d", groupId);
        record.m_compFileServPath = "S:\\Comp";
        // The group name stands as a path part of its own here, so ".." would turn into
        // S:\Comp\..\78.
        record.m_compFolderStruct = "{Root path}\\{Production Group}\\{Id}";
        CompGroupPrefsList.push_back(record);
        m_service->Answer("select AssignedProductionGroup from KV_GraphicAdLogo where GraphicAdLogoId = 78",
                          ResultXml({{{"COL", record.m_groupId.ToStdString()}}}));
        path = "unset";
        // False covers the whole operation: the link itself was written, as the last call shows,
        // but no path could be given.
        EXPECT_FALSE(AssociateComponentWithAd("300", "78", "1", false, "1", path, false, wxString()));
        EXPECT_EQ("unset", path);
        EXPECT_EQ(std::vector<wxString>{wxString::Format("Component 78 is linked with the ad, but its production "
                                                         "group's name \"%s\" is no folder name: where its file is "
                                                         "stored is not known.",
                                                         hostile)},
                  Boxes());
        EXPECT_EQ("78,", Calls().back()[0]);
        // The list is global, so the record must go before the next round and the next test.
        CompGroupPrefsList.pop_back();
    }

    m_prompt->Clear();
    // Differs from the answer in SetUp by the empty last list. Without the "1" the write counts as
    // failed: the path stays as it was and the user gets the database error.
    m_service->AnswerProcedure(kLinks, 0, 0, {});
    path = "unset";
    EXPECT_FALSE(AssociateComponentWithAd("300", "77", "1", false, "1", path, false, wxString()));
    EXPECT_EQ("unset", path);
    EXPECT_EQ(std::vector<wxString>{"Operation could not be completed due to database error"}, Boxes());
}

// The save writes only what the user changed against the list shown (A1,
// print ad 100, not camera-ready; P1, preprint 300): what another
// workstation linked or unlinked meanwhile is neither read nor touched. A
// write that failed ends the save with one box, and nothing after it is sent.
TEST_F(ComponentAssociationsTest, TheSaveWritesOnlyThePrintLinksTheUserChanged)
{
    const char* const refusedBox = "Operation could not be completed due to database error";
    // Built with the function that makes such texts, so the test pins the two phrases passed in
    // and not the surrounding wording.
    const wxString lostBox = NotKnownText("the links of component 77 were changed", "the component's associations");
    // Written leaves the standing answer in place, Refused gives an empty result, and Lost gives
    // code 28, after which it is not known whether the write took place.
    enum Answer { Written, Refused, Lost };
    // The wanted lists are compared with the same two shown links in each case. Modes: 1 removes,
    // 3 corrects the camera-ready flag, 0 adds. A save that succeeds ends with a mode 0 call,
    // whose target is DBNull when there is nothing to add. Example: with A1 gone and A2 new,
    // "100," is sent with mode 1, then "101," with mode 0.
    const struct
    {
        const char* what;
        std::vector<wxString> numbers, ids;
        std::vector<int> preprint, cameraReady;
        Answer firstAnswer;  // the first write's
        // Also shows where a failed save stops: after a refused removal the list holds "1" alone,
        // though A2 was still to be added.
        std::vector<std::string> modes;  // the writes sent, by mode
        std::vector<std::string> targets;
        bool done;
        wxString box;  ///< empty: none
    } cases[] = {
        {"unchanged: only the customers", {"A1", "P1"}, {"100", "300"}, {0, 1}, {0, 0}, Written, {"0"}, {"DBNull"},
         true, ""},
        {"A1 removed, A2 added", {"P1", "A2"}, {"300", "101"}, {1, 0}, {0, 0}, Written, {"1", "0"}, {"100,", "101,"},
         true, ""},
        {"A1 made camera-ready: by number, on the link that is there", {"A1", "P1"}, {"100", "300"}, {0, 1}, {1, 0},
         Written, {"3", "0"}, {"A1,", "DBNull"}, true, ""},
        {"a preprint of the same id as a print ad is another link", {"A1", "P2"}, {"100", "100"}, {0, 1}, {0, 0},
         Written, {"1", "0"}, {"300,", "100,"}, true, ""},
        {"the removal refused: nothing added", {"P1", "A2"}, {"300", "101"}, {1, 0}, {0, 0}, Refused, {"1"},
         {"100,"}, false, refusedBox},
        {"the camera-ready correction refused", {"A1", "P1"}, {"100", "300"}, {0, 1}, {1, 0}, Refused, {"3"},
         {"A1,"}, false, refusedBox},
        {"the new link refused", {"A1", "P1", "A2"}, {"100", "300", "101"}, {0, 1, 0}, {0, 0, 0}, Refused, {"0"},
         {"101,"}, false, refusedBox},
        {"the new link's answer lost", {"A1", "P1", "A2"}, {"100", "300", "101"}, {0, 1, 0}, {0, 0, 0}, Lost, {"0"},
         {"101,"}, false, lostBox},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new service per case keeps the recorded calls apart, so the lists below start empty.
        auto service = std::make_shared<FakeWsBackend>();
        service->AnswerProcedure(kLinks, 0, 0, {"1"});
        if (c.firstAnswer == Refused)
            service->AnswerProcedureOnce(kLinks, 0, {});
        else if (c.firstAnswer == Lost)
            service->AnswerProcedureOnce(kLinks, 28, {});
        // The replaced service is kept and put back at the end of the round; otherwise later code
        // would go on talking to this case's service.
        const auto previous = IWsBackend::Replace(service);
        m_prompt->Clear();
        // The colour and kind lists are sized after the ids, since the lists run parallel. No
        // customers are passed.
        EXPECT_EQ(c.done, UpdateComponentAssociations(c.numbers, c.preprint, {}, "77", c.cameraReady, c.ids,
                                                      std::vector<wxString>(c.ids.size(), "0"),
                                                      std::vector<int>(c.ids.size(), 0), 1, false, 0,
                                                      {PrintAd("100", "A1", false), PrintAd("300", "P1", true)}));
        std::vector<std::string> modes, targets;
        for (const CProcedureCall& call : service->Procedures())
        {
            modes.push_back(call.values[6]);
            targets.push_back(call.values[1]);
        }
        // Comparing whole lists checks order and number too, so an extra write after a failure
        // would show up here.
        EXPECT_EQ(c.modes, modes);
        EXPECT_EQ(c.targets, targets);
        if (!c.box.empty())
            EXPECT_EQ(std::vector<wxString>{c.box}, Boxes());
        else
            EXPECT_TRUE(Boxes().empty());
        // The table is asked only about the links about to be added (one
        // there already keeps its mark), never compared as a whole.
        for (const std::string& sql : service->Sent())
            if (sql.find("KV_GRAPHICASADINFO") != std::string::npos)
            {
                // The statement must name both the component and a list of ad ids; a query for the
                // component's complete set of links would fail this check.
                EXPECT_NE(std::string::npos, sql.find("GRAPHICADLOGOID = 77 AND ADINFOID IN (")) << sql;
            }
        IWsBackend::Replace(previous);
    }
}

TEST_F(ComponentAssociationsTest, ACameraReadyCopyLooksForNoComponentByAChecksumThatIsNoWholeNumber)
{
    // The checksum is written unsigned: a minus would wrap to another one
    // ("-18446744073709551615" to 1), and one past 32 bits is none either.
    CComponentRow row;
    // The component belongs to group 1 and the ad to group 2.
    row.id = "7";
    row.productionGroupId = "1";
    CCameraReadyAd ad;
    ad.adId = "9001";
    ad.productionGroupId = "2";
    ad.adNumber = "Q-982";
    // Cut to 32 bits, -4294967295 and 4294967297 both become 1, another component's possible
    // checksum. "+5" and "5x" would pass as 5 with a lenient reader, and 0 is refused as well.
    for (const char* checksum : {"-18446744073709551615", "-4294967295", "4294967297", "+5", "5x", "0"})
    {
        m_service->Answer("SELECT CHECKSUM AS COL FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID = 7",
                          ResultXml({{{"COL", checksum}}}));
        // Statements of the previous round are dropped, so the search below looks at this
        // checksum's statements alone.
        m_service->ClearSent();
        m_prompt->Clear();
        // An unreadable checksum ends the processing with one box, before a search for a matching
        // component is sent.
        EXPECT_FALSE(AutoProcessCameraReady(row, ad)) << checksum;
        EXPECT_EQ(Boxes(), std::vector<wxString>{"The checksum of the component could not be read."}) << checksum;
        // The statement that reads the checksum contains "CHECKSUM AS", not "CHECKSUM =", so it
        // does not trip this check; a search by value would.
        for (const std::string& sql : m_service->Sent())
            EXPECT_EQ(sql.find("CHECKSUM ="), std::string::npos) << checksum << ": " << sql;
    }
}
