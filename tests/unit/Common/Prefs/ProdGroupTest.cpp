#include "tests/unit/Common/Prefs/PrefsFixture.h"
#include "Common/Prefs/PrefsState.h"
#include "Common/RefData/CPrefsReferenceTables.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "tracelog/clog.h"

#include <cstdlib>

using P = CReadPrefs;
using G = CProdGroupPrefs;

namespace
{
CProdGroupPrefs Record(const std::vector<std::pair<G::Entry, const char*>>& values)
{
    CProdGroupPrefs record;
    for (const auto& v : values)
        record.Set(v.first, wxString::FromUTF8(v.second));
    return record;
}

// Group 7 with most of its settings, group 12 without any.
class ProdGroupTest : public PrefsTest
{
protected:
    void SetUp() override
    {
        PrefsTest::SetUp();
        m_reference->groupIds = {7, 12};
        m_reference->groupNames = {"Display", "Classified"};
        m_reference->statuses = {{5, "Ready"}, {3, "Opened"}, {4, "Closed"}, {9, "Proof Sent"}};
        ProdGroupSettingsList = {
            Record({{G::RootPath, "S:\\Anzeigen\\Büro"}, {G::PrefsCompExternalPath, "S:\\Ext"},
                    {G::AdFolderStruct, "{Root path}\\{Order}"}, {G::WorkFlow, "PDF"}, {G::Application, "InDesign"},
                    {G::Zoom, "1"}, {G::Template, "Replace"}, {G::PostScript, "Level3"}, {G::Specified, "S:\\Out"},
                    {G::SpecsPrev, "1"}, {G::IsAdFolderStruct, "0"}, {G::GroupBy, "2"}, {G::GroupByAdNumber, "1"},
                    {G::PrefsPreflightAdOnProofOutput, "1"}, {G::PrefsPreflightAdOnFinalOutput, "0"},
                    {G::IsAutoCreateFinalOutput, "1"}, {G::PrefsOpenAdStatus, "3"}, {G::PrefsCloseAdStatus, "4"},
                    {G::PrefsIsAutoChangeStatusCheck, "1"}, {G::PrefsIsOpenAdCheck, "1"}, {G::PrefsIsCloseAdCheck, "0"},
                    {G::PrefsIsCreateAdCheck, "1"}, {G::PrefsIsAutoAssignedToCheck, "0"},
                    {G::PrefsIsRestartAdCheck, "1"}, {G::IsEmbedFont, "1"}, {G::PrefsProofOP2AdFolder, "1"},
                    {G::PrefsProofFormat, "PDF"}, {G::PrefsProofStatus, "5"}, {G::PrefsProofNamingConvn, "AdNumber"},
                    {G::PrefsProofBWPath, "S:\\BW"}, {G::PrefsProofColorPath, "S:\\Col"}, {G::PrefsEProofPath, "S:\\EP"},
                    {G::PrefsFinalNamingConvn, "Order"}, {G::PrefsFinalColorPath, "S:\\Final & Co"},
                    {G::PrefsSorwickReminderOverrule, "1"}, {G::PrefsSorwickReminderPeriod, "7"},
                    {G::ProofSentStatus, "9"}, {G::ProofEditStatus, "77"}, {G::PrefsAssignToAdStatus, "5"},
                    {G::ProofApprovedWithChangeStatus, "4"}, {G::ADSCENARIOID, "-1"}}),
            CProdGroupPrefs()};
    }
};
}

TEST_F(ProdGroupTest, PluginFileIsWrittenExactly)
{
    CReadPrefs& prefs = Prefs();
    prefs.SetWebserviceUrl("http://ads01/kv.asmx");
    prefs.SetText(P::DepthUnits, "Millimeters");
    prefs.SetText(P::PrefsAppEProofURL, "http://proof");
    prefs.SetText(P::PrefsAppSupressWarnOnCreateOut, "1");
    prefs.SetText(P::PrefsAppIsRemoveLeadZero, "0");
    prefs.LoadGroupSettings(1);

    prefs.CreateXML();
    EXPECT_EQ(ReadFileBytes(PluginFile()), GoldenFile("KVPreference.xml"));
    // Afterwards the first group is current again.
    EXPECT_EQ(prefs.GetCurrentGroupIndex(), 0);
    EXPECT_EQ(prefs.GetWorkFlow(), "PDF");
}

TEST_F(ProdGroupTest, PluginFileWriterTracesItsEntryAndExit)
{
    const wxString trace = m_logs.File("KestrovanLog.log");
    g_traceLog = clog_open(trace.fn_str(), CLOG_TRACE, nullptr, 0);
    ASSERT_NE(g_traceLog, nullptr);
    Prefs().CreateXML();
    std::fclose(g_traceLog->file);
    std::free(g_traceLog);
    g_traceLog = nullptr;

    const std::string lines = ReadFileBytes(trace);
    const size_t entered = lines.find("] TRACE Function Entered : CReadPrefs::CreateXML\r");
    const size_t exited = lines.find("] TRACE Function Exited : CReadPrefs::CreateXML\r");
    ASSERT_NE(entered, std::string::npos) << lines;
    ASSERT_NE(exited, std::string::npos) << lines;
    EXPECT_LT(entered, exited);
}

TEST_F(ProdGroupTest, PluginFileWithoutGroupsOrStatuses)
{
    m_reference->groupIds.clear();
    m_reference->statuses.clear();
    Prefs().CreateXML();
    const std::string file = ReadFileBytes(PluginFile());
    EXPECT_EQ(file.find("<ProdGroup"), std::string::npos);
    EXPECT_NE(file.find("<PREF-DISABLE-ICCPROFILE></PREF-DISABLE-ICCPROFILE><ProductionStatus/><ProductionStatusId/>"
                        "</XTENSION-PREF-FILE-PREFERENCESDATA>"),
              std::string::npos);
    EXPECT_EQ(Prefs().GetCurrentGroupIndex(), -1);
}

TEST_F(ProdGroupTest, AGroupWithoutRecordIsWrittenEmpty)
{
    // The settings of group 12 could not be read: only group 7 has a record.
    ProdGroupSettingsList.resize(1);
    Prefs().CreateXML();
    const std::string file = ReadFileBytes(PluginFile());
    EXPECT_NE(file.find("<ProdGroup ID=\"12\"><PREF-FILE-ROOTPATH></PREF-FILE-ROOTPATH>"), std::string::npos);
}

TEST_F(ProdGroupTest, LoadingAGroupCopiesItsSettingsWithStatusNames)
{
    CReadPrefs& prefs = Prefs();
    ProdGroupSettingsList[0].Set(G::PrefsCreateAdStatus, "4");
    prefs.LoadGroupSettings(0);
    EXPECT_EQ(prefs.GetCurrentGroupIndex(), 0);
    EXPECT_EQ(prefs.GetPrefsCreateAdStatus(), "Closed");
    EXPECT_EQ(prefs.GetRootPath(), wxString::FromUTF8("S:\\Anzeigen\\Büro"));
    EXPECT_EQ(prefs.GetTemplateHandling(), "Replace");
    EXPECT_EQ(prefs.GetAdScenarioId(), "-1");
    EXPECT_EQ(prefs.GetProofStatus(), "Ready");
    EXPECT_EQ(prefs.GetPrefsOpenAdStatus(), "Opened");
    EXPECT_EQ(prefs.GetProofSentStatus(), "Proof Sent");
    EXPECT_EQ(prefs.GetProofEditStatus(), "None"); // unknown id
    EXPECT_EQ(prefs.GetProofApprovedStatus(), "None"); // no id
    EXPECT_EQ(prefs.GetPrefsAssignToAdStatus(), "5"); // kept as stored

    // The next group names no statuses: "None" settings fall back, the
    // other five hold nothing; none keeps the first group's status, which a
    // step of this group's ads would set.
    prefs.LoadGroupSettings(1);
    EXPECT_EQ(prefs.GetRootPath(), "");
    EXPECT_EQ(prefs.GetAdFolderStruct(), "");
    EXPECT_EQ(prefs.GetProofStatus(), "None");
    EXPECT_EQ(prefs.GetPrefsOpenAdStatus(), "");
    EXPECT_EQ(prefs.GetCloseAdStatus(), "");
    EXPECT_EQ(prefs.GetPrefsCreateAdStatus(), "");
    // Without a naming setting files are named by the ad number, as the
    // preferences page shows it.
    EXPECT_EQ(prefs.GetPrefsProofNamingConvn(), "AdNumber");
    EXPECT_EQ(prefs.GetPrefsFinalNamingConvn(), "AdNumber");
    prefs.LoadGroupSettings(0);
    EXPECT_EQ(prefs.GetPrefsFinalNamingConvn(), "Order");
}

TEST_F(ProdGroupTest, StatusSettersResolveNames)
{
    const struct
    {
        void (CReadPrefs::*set)(const wxString&);
        P::Key key;
        const char* id;
        const char* held;
    } cases[] = {
        {&CReadPrefs::SetProofStatus, P::PrefsProofStatus, "9", "Proof Sent"},
        {&CReadPrefs::SetProofStatus, P::PrefsProofStatus, "x", "None"},
        {&CReadPrefs::SetEProofSentStatus, P::EProofSentStatus, "3", "Opened"},
        {&CReadPrefs::SetAutoPickupFailAdStatus, P::PrefsAutoPickupFailAdStatus, "", "None"},
        {&CReadPrefs::SetRestartAdStatus, P::PrefsRestartAdStatus, "4", "Closed"},
        {&CReadPrefs::SetRestartAdStatus, P::PrefsRestartAdStatus, "99", ""},
        {&CReadPrefs::SetRestartAdStatus, P::PrefsRestartAdStatus, "4", "Closed"},
        {&CReadPrefs::SetRestartAdStatus, P::PrefsRestartAdStatus, "", ""},
        {&CReadPrefs::SetCreateAdStatus, P::PrefsCreateAdStatus, "5 ", "Ready"},
    };
    CReadPrefs& prefs = Prefs();
    for (const auto& c : cases)
    {
        (prefs.*c.set)(c.id);
        EXPECT_EQ(prefs.Text(c.key), c.held) << P::Info(c.key).key << " <- '" << c.id << "'";
    }
}

TEST_F(ProdGroupTest, SelectingTheCurrentGroupDoesNotReloadIt)
{
    CReadPrefs& prefs = Prefs();
    prefs.SelectProdGroup(7);
    ASSERT_EQ(prefs.GetCurrentGroupIndex(), 0);
    prefs.SetProofStatus("3");
    prefs.SelectProdGroup(7);
    EXPECT_EQ(prefs.GetProofStatus(), "Opened");

    prefs.SelectProdGroup(99); // not one of the user's groups
    EXPECT_EQ(prefs.GetCurrentGroupIndex(), 0);
    prefs.SelectProdGroupByName("classified"); // names compare exactly
    EXPECT_EQ(prefs.GetCurrentGroupIndex(), 0);
    prefs.SelectProdGroupByName("Classified");
    EXPECT_EQ(prefs.GetCurrentGroupIndex(), 1);
    prefs.SelectProdGroup(7);
    EXPECT_EQ(prefs.GetProofStatus(), "Ready");
}

TEST(ProdGroupRecord, EntriesAreNamedByTheirSettingsKeys)
{
    EXPECT_EQ(G::KeyOf(G::RootPath), "RootPath");
    EXPECT_EQ(G::KeyOf(G::PrefsSorwickReminderPeriod), "PrefsSorwickReminderPeriod");
    EXPECT_EQ(G::FindEntry("PrefsIsSrchSubfolderCheck"), G::PrefsIsSrchSubfolderCheck);
    EXPECT_EQ(G::FindEntry("rootpath"), -1);
    // Every entry but one has a store setting of the same key.
    int withoutSetting = 0;
    for (int e = 0; e < G::EntryCount; ++e)
        withoutSetting += P::FindKey(G::KeyOf(static_cast<G::Entry>(e)), P::Source::ProdGroup) < 0;
    EXPECT_EQ(withoutSetting, 1);
    EXPECT_LT(P::FindKey("ProofApprovedWithChangeStatus", P::Source::ProdGroup), 0);

    CProdGroupPrefs record;
    EXPECT_TRUE(record.AssignSetting("RootPath", "S:\\Ads"));
    EXPECT_FALSE(record.AssignSetting("ADSCENARIOID", "5")); // read from its own table
    EXPECT_FALSE(record.AssignSetting("Unknown", "x"));
    EXPECT_EQ(record.Get(G::RootPath), "S:\\Ads");
    EXPECT_EQ(record.Get(G::ADSCENARIOID), "");
}

TEST_F(PrefsTest, TheStoreReadsTheProgramsLookupTablesOnceInstalled)
{
    CReadPrefs::SetReferenceData(std::make_shared<CPrefsReferenceTables>());
    CProductionGroupTbl::Instance()->Insert(7, CNamedNumberRow{"Display", 2});
    CProductionGroupTbl::Instance()->Insert(12, CNamedNumberRow{"Classified", 1});
    for (int32_t id : {7, 12})
        CKvProdGroupUsersTbl::Instance()->AppendGroupId(id);
    CKvProdGroupUsersTbl::Instance()->BuildGroupList();
    CAoAdProdStatusTbl::Instance()->Insert(5, CProdStatusRow{"Ready"}, 0);
    CAoAdProdStatusTbl::Instance()->Insert(3, CProdStatusRow{"Opened"}, 1);
    ProdGroupSettingsList = {Record({{G::RootPath, "S:\\Classified"}, {G::PrefsProofStatus, "3"}}),
                             Record({{G::RootPath, "S:\\Display"}})};

    CReadPrefs& prefs = Prefs();
    prefs.SelectProdGroupByName("Display");
    EXPECT_EQ(prefs.GetCurrentGroupIndex(), 1);
    prefs.SelectProdGroup(12);
    EXPECT_EQ(prefs.GetRootPath(), "S:\\Classified");
    EXPECT_EQ(prefs.GetProofStatus(), "Opened");
    prefs.CreateXML();
    const std::string file = ReadFileBytes(PluginFile());
    EXPECT_NE(file.find("<ProdGroup ID=\"12\"><PREF-FILE-ROOTPATH>S:\\Classified<"), std::string::npos);
    EXPECT_NE(file.find("<ProductionStatus><Data>Ready</Data><Data>Opened</Data></ProductionStatus>"
                        "<ProductionStatusId><Data>5</Data><Data>3</Data></ProductionStatusId>"),
              std::string::npos);

    CProductionGroupTbl::Reset();
    CKvProdGroupUsersTbl::Reset();
    CAoAdProdStatusTbl::Reset();
}
