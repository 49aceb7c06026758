#include "Common/Prefs/CReadPrefs.h"
#include "Common/Log/LogOnce.h"
#include "platform/AsciiCase.h"
#include "Common/Prefs/PrefsState.h"
#include "Common/Prefs/IPrefsReferenceData.h"
#include "Common/Text/NumberText.h"

#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CProdGroupPrefs.h"
#include "Common/Prefs/SettingNumbers.h"
#include "Common/Text/CUtils.h"
#include "Common/Prefs/CUtilsLists.h"
#include "Common/Files/UnsavedFiles.h"
#include "Common/Text/CodePage.h"
#include "Common/Text/NameIndex.h"
#include "Common/Base/Prompt.h"
#include "platform/AtomicFile.h"
#include "platform/SecretStore.h"
#include "platform/SystemPaths.h"
#include "tracelog/clog.h"

#include <tinyxml2.h>
#include <wx/filename.h>
#include <wx/translation.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <set>

namespace
{
using Key = CReadPrefs::Key;
using Source = CReadPrefs::Source;
using Kind = CReadPrefs::Kind;
using FlagRule = CReadPrefs::FlagRule;

const CReadPrefs::SettingInfo kSettings[CReadPrefs::KeyCount] = {
    {"WebserviceUrl", Source::AppFile, Kind::Text, FlagRule::OnlyOne, "", false},
    {"DsnType", Source::AppFile, Kind::Text, FlagRule::OnlyOne, "", false},
    {"DBNAME", Source::AppFile, Kind::Text, FlagRule::OnlyOne, "", false},
    {"DBUSERNAME", Source::AppFile, Kind::Text, FlagRule::OnlyOne, "", false},
    {"DBPASSWORD", Source::AppFile, Kind::Text, FlagRule::OnlyOne, "", false},
    {"KVUSERNAME", Source::AppFile, Kind::Text, FlagRule::OnlyOne, "", false},
    {"KVPASSWORD", Source::AppFile, Kind::Text, FlagRule::OnlyOne, "", false},
    {"KV-REMEMBER-PASSWORD", Source::AppFile, Kind::Text, FlagRule::OnlyOne, "", false},
    {"KV-HISTORY-COL-SETTINGS", Source::AppFile, Kind::Text, FlagRule::OnlyOne, "0,80#1,80#2,80#3,80#4,80#5,80#6,80#0,80#1,80#2,80#3,80#0,80#1,80#2,80#3,80#4,80#5,80#", false},
    {"KV-SCHEDULE-COL-SETTINGS", Source::AppFile, Kind::Text, FlagRule::OnlyOne, "0,80#1,80#2,80#3,80#4,80#5,80#6,80#7,80#8,80#", false},
    {"KV-EPROOF-COL-SETTINGS", Source::AppFile, Kind::Text, FlagRule::OnlyOne, "0,80#1,80#2,80#3,80#4,80#", false},
    {"KV-COMPONENTS-COL-SETTINGS", Source::AppFile, Kind::Text, FlagRule::OnlyOne, "0,80#1,80#2,80#3,80#4,80#5,80#6,80#7,80#8,80#0,80#1,80#2,80#3,80#4,80#5,80#6,80#7,80#8,80#", false},
    {"KV-CUSTOMER-INFO-COL-SETTINGS", Source::AppFile, Kind::Text, FlagRule::OnlyOne, "", false},
    {"KVLOGPATH", Source::AppFile, Kind::Text, FlagRule::OnlyOne, "C:\\temp\\", false},
    {"KV-INTERNET-SCHEDULE-COL-SETTINGS", Source::AppFile, Kind::Text, FlagRule::OnlyOne, "0,80#1,80#2,80#3,80#4,80#5,80#6,80#", false},
    {"USE-WINDOWS-AUTHENTICATION", Source::AppFile, Kind::Text, FlagRule::OnlyOne, "0", false},
    {"KVLOGLEVEL", Source::AppFile, Kind::Text, FlagRule::OnlyOne, "Error", true},
    {"MaxResults", Source::PerUser, Kind::Text, FlagRule::OnlyOne, "100", false},
    {"DepthUnits", Source::PerUser, Kind::Text, FlagRule::OnlyOne, "Inches", false},
    {"DecimalPos", Source::PerUser, Kind::Text, FlagRule::OnlyOne, "0", false},
    {"TodoSearchOn", Source::PerUser, Kind::Text, FlagRule::OnlyOne, "Start Date", false},
    {"ValidateCalender", Source::PerUser, Kind::Text, FlagRule::OnlyOne, "0", false},
    {"UnPublishableAds", Source::PerUser, Kind::Text, FlagRule::OnlyOne, "0", false},
    {"QuoteAds", Source::PerUser, Kind::Text, FlagRule::OnlyOne, "0", false},
    {"PreferenceLastPageSelected", Source::PerUser, Kind::Text, FlagRule::OnlyOne, "0", false},
    {"VerSashPos", Source::PerUser, Kind::Integer, FlagRule::OnlyOne, "", false},
    {"PreviewSashPos", Source::PerUser, Kind::Integer, FlagRule::OnlyOne, "", false},
    {"SearchSashPos", Source::PerUser, Kind::Integer, FlagRule::OnlyOne, "", false},
    {"LastPageSelected", Source::PerUser, Kind::Integer, FlagRule::OnlyOne, "", false},
    {"FrameXCoordinate", Source::PerUser, Kind::Integer, FlagRule::OnlyOne, "", false},
    {"FrameYCoordinate", Source::PerUser, Kind::Integer, FlagRule::OnlyOne, "", false},
    {"FrameWidth", Source::PerUser, Kind::Integer, FlagRule::OnlyOne, "", false},
    {"FrameHeight", Source::PerUser, Kind::Integer, FlagRule::OnlyOne, "", false},
    {"IsMaximizedWindow", Source::PerUser, Kind::Integer, FlagRule::OnlyOne, "1", false},
    {"SavedDefaultSearchName", Source::PerUser, Kind::Text, FlagRule::OnlyOne, "0", false},
    {"ColumnWidths", Source::PerUser, Kind::Text, FlagRule::OnlyOne, "80#80#80#80#80#80#80#80#80#80#80#80#80#80#80#80#80#80#80#80#80#80#80#", false},
    {"PrefsIsAutoRefresh", Source::PerUser, Kind::Text, FlagRule::OnlyOne, "0", false},
    {"PrefsRefreshInterval", Source::PerUser, Kind::Text, FlagRule::OnlyOne, "", false},
    {"LastHistoryTabSelected", Source::PerUser, Kind::Integer, FlagRule::OnlyOne, "", false},
    {"PrefsIsSearchPreprints", Source::PerUser, Kind::Flag, FlagRule::OnlyOne, "0", false},
    {"PrefsPreprintsBGColor", Source::PerUser, Kind::Flag, FlagRule::OnlyOne, "0", false},
    {"ShowGhostScriptErr", Source::PerUser, Kind::Flag, FlagRule::OnlyOne, "0", false},
    {"ShowLocaleErr", Source::PerUser, Kind::Flag, FlagRule::OnlyOne, "0", false},
    {"PrefsInDesignVersion", Source::PerUser, Kind::Integer, FlagRule::OnlyOne, "0", false},
    {"PrefsQuarkVersion", Source::PerUser, Kind::Integer, FlagRule::OnlyOne, "", false},
    {"QuickSearchOperator", Source::PerUser, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsOverWriteMaxSrchReslt", Source::PerUser, Kind::Flag, FlagRule::OnlyOne, "0", false},
    {"PrefsShowMaxResultMsg", Source::PerUser, Kind::Flag, FlagRule::OnlyOne, "0", false},
    {"ShowArchivedAds", Source::PerUser, Kind::Flag, FlagRule::OnlyOne, "0", false},
    {"PrefsIsSearchInternetAd", Source::PerUser, Kind::Flag, FlagRule::OnlyOne, "0", false},
    {"PrefsStandbyBGColor", Source::PerUser, Kind::Flag, FlagRule::OnlyOne, "0", false},
    {"PrefsPhotoshopVersion", Source::PerUser, Kind::Integer, FlagRule::OnlyOne, "", false},
    {"SearchOrderByOperator", Source::PerUser, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsShowExactChildAd", Source::PerUser, Kind::Flag, FlagRule::OnlyOne, "0", false},
    {"PrefsAppIsBlockRGB", Source::AppWide, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsAppIsRemoveLeadZero", Source::AppWide, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsAppIsDisableIgnorePG", Source::AppWide, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsAppIsDisablePlugins", Source::AppWide, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsAppFinalStatus", Source::AppWide, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsAppEProofURL", Source::AppWide, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsAppTimeLeftOn", Source::AppWide, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsIsGlobalMaxResultCheck", Source::AppWide, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsGlobalMaxResults", Source::AppWide, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsIsSearchOnEarliestDate", Source::AppWide, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsProofHeader1", Source::AppWide, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsProofHeader2", Source::AppWide, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsProofHeader3", Source::AppWide, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsAppSupressWarnOnCreateOut", Source::AppWide, Kind::Text, FlagRule::OnlyOne, "", false},
    {"CRPrefsIsSupportEpsFormatCheck", Source::AppWide, Kind::Text, FlagRule::OnlyOne, "", false},
    {"CRPrefsIsSupportPdfFormatCheck", Source::AppWide, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsAppShowComplexity", Source::AppWide, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsAppShowOrderTaker", Source::AppWide, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsAppShowManuScript", Source::AppWide, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsAppShowSalesTeam", Source::AppWide, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsDisableIccProfile", Source::AppWide, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsAppShowSortText", Source::AppWide, Kind::Text, FlagRule::OnlyOne, "0", false},
    {"PrefsAppShowBleed", Source::AppWide, Kind::Text, FlagRule::OnlyOne, "0", false},
    {"PrefsAppShowCustomerAlias", Source::AppWide, Kind::Text, FlagRule::OnlyOne, "0", false},
    {"PrefsAppShowExternal", Source::AppWide, Kind::Text, FlagRule::OnlyOne, "0", false},
    {"PrefsAppIsChkCRCOnPGLevel", Source::AppWide, Kind::Flag, FlagRule::UnlessZero, "0", false},
    {"PrefsAppShowTimeStatusChange", Source::AppWide, Kind::Flag, FlagRule::UnlessZero, "0", false},
    {"PrefsEnableInternetAd", Source::AppWide, Kind::Flag, FlagRule::OnlyOne, "0", false},
    {"PrefsAppProofFromUser", Source::AppWide, Kind::Text, FlagRule::OnlyOne, "0", false},
    {"PrefsEnableCustApproval", Source::AppWide, Kind::Flag, FlagRule::UnlessZero, "0", false},
    {"PrefsEnableScheduleExplosion", Source::AppWide, Kind::Flag, FlagRule::UnlessZero, "0", false},
    {"PrefsAppShowPayor", Source::AppWide, Kind::Flag, FlagRule::UnlessZero, "0", false},
    {"PrefsSearchOnAllCustomer", Source::AppWide, Kind::Flag, FlagRule::UnlessZero, "0", false},
    {"PrefsAppShowPriority", Source::AppWide, Kind::Flag, FlagRule::UnlessZero, "0", false},
    {"PrefsEmbedCustomerCredentials", Source::AppWide, Kind::Flag, FlagRule::UnlessZero, "0", false},
    {"PrefsAppUnitForEmail", Source::AppWide, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsIsPickupWChangeCheck", Source::AppWide, Kind::Text, FlagRule::OnlyOne, "0", false},
    {"PrefsIsPWCSalesRepCheck", Source::AppWide, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsIsPWCOrderTakerCheck", Source::AppWide, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsIsPWCCustomerCheck", Source::AppWide, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsAutoPickup", Source::AppWide, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsAppIsSuppressAdLock", Source::AppWide, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsAddDblTruckGutterToSize", Source::AppWide, Kind::Text, FlagRule::OnlyOne, "", false},
    {"RootPath", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"AdFolderStruct", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "{Root path}\\{Order}", false},
    {"GroupBy", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "1", false},
    {"GroupByAdNumber", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "0", false},
    {"IsEmbedFont", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "0", false},
    {"WorkFlow", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "EPS", false},
    {"ADSCENARIOID", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"COMPSCENARIOID", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"Application", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "No Default Application", false},
    {"Zoom", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "0", false},
    {"Template", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "Replace", false},
    {"PostScript", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "Level1", false},
    {"SpecsPrev", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"Specified", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"IsAdFolderStruct", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "0", false},
    {"ProofSentStatus", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"EProofSentStatus", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"ProofApprovedStatus", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"ProofDisapprovedStatus", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"ProofEditStatus", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsOpenAdStatus", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsCloseAdStatus", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsResizeAdStatus", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsCreateAdStatus", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsRestartAdStatus", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsAutoPickupFailAdStatus", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsIsOpenAdCheck", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "0", false},
    {"PrefsIsCloseAdCheck", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "0", false},
    {"PrefsIsResizeAdCheck", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "0", false},
    {"PrefsIsCreateAdCheck", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "0", false},
    {"PrefsIsAutoAssignedToCheck", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "0", false},
    {"PrefsIsAutoChangeStatusCheck", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "0", false},
    {"PrefsIsAutoStatusAssignToCheck", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsIsRestartAdCheck", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsAssignToAdStatus", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"AdPreview", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"AdPreviewPath", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsIsApproveSalesRep", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "0", false},
    {"PrefsImportedCompStatus", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "0", false},
    {"PrefsCompExternalPath", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"SalesRepEmailFlag", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsSorwickReminderOverrule", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsSorwickReminderPeriod", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsProofOP2AdFolder", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "0", false},
    {"PrefsProofFormat", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "EPS", false},
    {"PrefsProofStatus", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsProofNamingConvn", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "AdNumber", false},
    {"PrefsProofBWPath", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsProofColorPath", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsEProofPath", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsFinalNamingConvn", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "AdNumber", false},
    {"PrefsFinalBWPath", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsFinalColorPath", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsRoundMM", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsManuscriptPath", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsIsSrchSubfolderCheck", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "0", false},
    {"PrefsIsStopAutoStatusAfterCrtOpt", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "0", false},
    {"PrefsIsUseColDef", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsPreflightAdOnFinalOutput", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "0", false},
    {"PrefsPreflightAdOnProofOutput", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "0", false},
    {"PrefsAdFolderArchivePath", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsCompOrigFolderArchPath", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsCompHighResFolderArchPath", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsCompLowResArchPath", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"PrefsEproofArchivePath", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
    {"IsAutoCreateFinalOutput", Source::ProdGroup, Kind::Text, FlagRule::OnlyOne, "", false},
};

const char* const kAppFileName = "KVPreferenceApp.xml";
const char* const kAppRoot = "APP-PREF-FILE-PREFERENCESDATA";
const char* const kPluginFileName = "KVPreference.xml";
const char* const kPluginRoot = "XTENSION-PREF-FILE-PREFERENCESDATA";
// Older files carried the passwords shifted by an amount taken from this key.
const char* const kScrambleKey = "q97053750m";
// Where the passwords live in the keyring.
const char* const kLoginSecret = "KVPASSWORD";
const char* const kDbSecret = "DBPASSWORD";

// The reader looks the elements up in this order, not the file's.
const Key kReadOrder[] = {
    CReadPrefs::DBNAME, CReadPrefs::WebserviceUrl, CReadPrefs::DsnType, CReadPrefs::DBUSERNAME,
    CReadPrefs::DBPASSWORD, CReadPrefs::KVUSERNAME, CReadPrefs::KVPASSWORD,
    CReadPrefs::KV_REMEMBER_PASSWORD, CReadPrefs::KV_HISTORY_COL_SETTINGS,
    CReadPrefs::KV_SCHEDULE_COL_SETTINGS, CReadPrefs::KV_EPROOF_COL_SETTINGS,
    CReadPrefs::KV_COMPONENTS_COL_SETTINGS, CReadPrefs::KV_CUSTOMER_INFO_COL_SETTINGS,
    CReadPrefs::KVLOGPATH, CReadPrefs::KV_INTERNET_SCHEDULE_COL_SETTINGS,
    CReadPrefs::USE_WINDOWS_AUTHENTICATION, CReadPrefs::KVLOGLEVEL};
const size_t kAppElementCount = sizeof kReadOrder / sizeof kReadOrder[0];
// The history page writes one entry per column of its three lists (18); texts
// of 17 entries, which lack the fifth session column, are still read.
const size_t kHistoryEntries = 17;
const size_t kHistoryEntriesAllColumns = 18;

// One element of a group in the plug-in file: a record entry, or one of the
// two lists that join several entries, each followed by "#".
struct PluginElement
{
    const char* name;
    int entry; // -1: the status list, -2: the check-box list
};
const PluginElement kGroupElements[] = {
    {"PREF-FILE-ROOTPATH", CProdGroupPrefs::RootPath},
    {"PREF-COMP-EXTERNAL-PATH", CProdGroupPrefs::PrefsCompExternalPath},
    {"PREF-FILE-ADFOLDERSTRUCTURE", CProdGroupPrefs::AdFolderStruct},
    {"PREF-WORKFLOW-WORKFLOW", CProdGroupPrefs::WorkFlow},
    {"PREF-APPLICATION-APPLICATIONINDEX", CProdGroupPrefs::Application},
    {"PREF-APPLICATION-ZOOMINDEX", CProdGroupPrefs::Zoom},
    {"PREF-APPLICATION-TEMPLATEHANDLINGINDEX", CProdGroupPrefs::Template},
    {"PREF-CREATE-POSTSCRIPTLEVEL", CProdGroupPrefs::PostScript},
    {"PREF-STORE-SPECIFIEDPATH", CProdGroupPrefs::Specified},
    {"PREF-STORE-SPECIFIEDFOLDERPDFCHK", CProdGroupPrefs::SpecsPrev},
    {"PREF-STORE-ADFOLDEROUTPUTCHK", CProdGroupPrefs::IsAdFolderStruct},
    {"PREF-FILE-GROUPBY", CProdGroupPrefs::GroupBy},
    {"GroupByAdNumber", CProdGroupPrefs::GroupByAdNumber},
    {"PreflightOnProofOP", CProdGroupPrefs::PrefsPreflightAdOnProofOutput},
    {"PreflightOnFinalOP", CProdGroupPrefs::PrefsPreflightAdOnFinalOutput},
    {"PREF-AUTO-CREATE-FINALOUTPUT", CProdGroupPrefs::IsAutoCreateFinalOutput},
    {"CommentsComboBoxesText", -1},
    {"CommentsCheckBoxesState", -2},
    {"IsEmbededFont", CProdGroupPrefs::IsEmbedFont},
    {"PREF-PROOF-OP2ADFOLDER", CProdGroupPrefs::PrefsProofOP2AdFolder},
    {"PREF-PROOF-OUTPUTFORMAT", CProdGroupPrefs::PrefsProofFormat},
    {"PREF-PROOF-STATUS", CProdGroupPrefs::PrefsProofStatus},
    {"PREF-PROOF-NAMINGCONVENCTION", CProdGroupPrefs::PrefsProofNamingConvn},
    {"PREF-PROOF-BLACKANDWHITEPATH", CProdGroupPrefs::PrefsProofBWPath},
    {"PREF-PROOF-COLORPATH", CProdGroupPrefs::PrefsProofColorPath},
    {"PREF-PROOF-EPROOFPATH", CProdGroupPrefs::PrefsEProofPath},
    {"PREF-FINAL-NAMINGCONVENCTION", CProdGroupPrefs::PrefsFinalNamingConvn},
    {"PREF-FINAL-BLACKANDWHITEPATH", CProdGroupPrefs::PrefsFinalBWPath},
    {"PREF-FINAL-COLORPATH", CProdGroupPrefs::PrefsFinalColorPath},
    {"PREF-REMINDER-OVERRULE", CProdGroupPrefs::PrefsSorwickReminderOverrule},
    {"PREF-REMINDER-PREIOD", CProdGroupPrefs::PrefsSorwickReminderPeriod}};

const CProdGroupPrefs::Entry kStatusListEntries[] = {
    CProdGroupPrefs::PrefsOpenAdStatus, CProdGroupPrefs::PrefsCloseAdStatus,
    CProdGroupPrefs::PrefsResizeAdStatus, CProdGroupPrefs::PrefsCreateAdStatus,
    CProdGroupPrefs::PrefsRestartAdStatus};
const CProdGroupPrefs::Entry kCheckListEntries[] = {
    CProdGroupPrefs::PrefsIsAutoChangeStatusCheck, CProdGroupPrefs::PrefsIsOpenAdCheck,
    CProdGroupPrefs::PrefsIsCloseAdCheck, CProdGroupPrefs::PrefsIsResizeAdCheck,
    CProdGroupPrefs::PrefsIsCreateAdCheck, CProdGroupPrefs::PrefsIsAutoAssignedToCheck,
    CProdGroupPrefs::PrefsIsRestartAdCheck};

const std::pair<const char*, Key> kProgramElements[] = {
    {"WebserviceUrl", CReadPrefs::WebserviceUrl},
    {"PREF-VIEW-DEPTHINUNITS", CReadPrefs::DepthUnits},
    {"PREF-EPROOF-URL", CReadPrefs::PrefsAppEProofURL},
    {"PREF-SUPPRESS-WARNINGS", CReadPrefs::PrefsAppSupressWarnOnCreateOut},
    {"PREF-LEADINGZEROS", CReadPrefs::PrefsAppIsRemoveLeadZero},
    {"PREF-DISABLE-ICCPROFILE", CReadPrefs::PrefsDisableIccProfile}};

// Status settings hold a status name; these fall back to "None" for an
// unknown id, the other five keep what they had.
bool FallsBackToNone(Key key)
{
    switch (key)
    {
    case CReadPrefs::ProofSentStatus:
    case CReadPrefs::EProofSentStatus:
    case CReadPrefs::ProofApprovedStatus:
    case CReadPrefs::ProofDisapprovedStatus:
    case CReadPrefs::ProofEditStatus:
    case CReadPrefs::PrefsProofStatus:
    case CReadPrefs::PrefsAutoPickupFailAdStatus:
        return true;
    default:
        return false;
    }
}

// A group without a naming setting names its files by the ad number, as the
// preferences page shows it.
bool NamingFallsBackToDefault(Key key)
{
    return key == CReadPrefs::PrefsProofNamingConvn || key == CReadPrefs::PrefsFinalNamingConvn;
}

// What a status setting holds for a status id: the table's name for it, or,
// when the id is empty or unknown (or the table was not read), "None" for the
// settings that show it and nothing for the others. Never what the setting
// held before: that was another group's status, and a step would set it.
wxString NameOrFallback(Key key, const wxString& name)
{
    if (!name.empty())
        return name;
    return FallsBackToNone(key) ? wxString(_("None")) : wxString();
}

bool IsStatusName(Key key)
{
    switch (key)
    {
    case CReadPrefs::PrefsOpenAdStatus:
    case CReadPrefs::PrefsCloseAdStatus:
    case CReadPrefs::PrefsResizeAdStatus:
    case CReadPrefs::PrefsCreateAdStatus:
    case CReadPrefs::PrefsRestartAdStatus:
        return true;
    default:
        return FallsBackToNone(key);
    }
}

std::mutex g_instanceLock;
CReadPrefs* g_live = nullptr;
CReadPrefs* g_snapshot = nullptr;

std::mutex g_referenceLock;
std::shared_ptr<IPrefsReferenceData> g_reference;
std::function<void()> g_columnSnapshot;
// The hook belongs to the session that installed it.
const bool g_columnSnapshotReset = (RegisterSessionReset([] { CReadPrefs::SetColumnSnapshot(nullptr); }), true);

class NoReferenceData : public IPrefsReferenceData
{
public:
    std::vector<int32_t> UserGroupIds() const override { return {}; }
    std::vector<wxString> UserGroupNames() const override { return {}; }
    wxString ProdStatusName(int32_t) const override { return wxString(); }
    std::vector<wxString> ProdStatusNames() const override { return {}; }
    int32_t ProdStatusId(const wxString&) const override { return -1; }
};

std::shared_ptr<IPrefsReferenceData> ReferenceData()
{
    std::lock_guard<std::mutex> guard(g_referenceLock);
    // Before the session installs the lookup tables there is nothing to read.
    static const std::shared_ptr<IPrefsReferenceData> none = std::make_shared<NoReferenceData>();
    return g_reference ? g_reference : none;
}

std::vector<int32_t> UserGroupIds()
{
    return ReferenceData()->UserGroupIds();
}

wxString StatusNameOf(const wxString& statusId)
{
    // An id that is no whole number names no status.
    int32_t id = 0;
    return ParseDbInteger(statusId, id) ? ReferenceData()->ProdStatusName(id) : wxString();
}

bool IsFullEndpoint(const wxString& url)
{
    const wxString lower = AsciiLower(url);
    // The service is reached over TLS as well as plain HTTP.
    return (lower.StartsWith("http://") || lower.StartsWith("https://")) && lower.Contains(".asmx");
}

// Pieces of a "#"-separated list: empty pieces between two signs count, a
// trailing sign does not begin another.
size_t CountHashPieces(const wxString& text)
{
    size_t signs = 0;
    for (wxUniChar c : text)
        signs += c == '#';
    return signs + (text.EndsWith("#") ? 0 : 1);
}

std::string PrintCompact(tinyxml2::XMLDocument& doc)
{
    tinyxml2::XMLPrinter printer(nullptr, true);
    doc.Print(&printer);
    // The printer writes a control character of a setting as it is, which
    // no other reader of XML takes.
    return XmlCharactersOnly(std::string(printer.CStr(), printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0));
}

// The declaration as the plug-ins and older clients expect it, with the blank before "?>".
tinyxml2::XMLDeclaration* NewDeclaration(tinyxml2::XMLDocument& doc)
{
    return doc.NewDeclaration("xml version=\"1.0\" encoding=\"UTF-8\" ");
}

tinyxml2::XMLElement* NewTextElement(tinyxml2::XMLDocument& doc, const char* name, const wxString& text)
{
    tinyxml2::XMLElement* element = doc.NewElement(name);
    element->InsertEndChild(doc.NewText(text.utf8_str()));
    return element;
}

// What the file holds for one setting.
struct FileElement
{
    bool present = false;
    bool hasText = false;
    std::string raw;
};
using FileElements = std::array<FileElement, CReadPrefs::KeyCount>;

FileElements ElementsOf(const tinyxml2::XMLElement* root)
{
    FileElements found;
    for (Key key : kReadOrder)
    {
        const tinyxml2::XMLElement* element = root->FirstChildElement(kSettings[key].key);
        if (!element)
            continue;
        FileElement& e = found[key];
        e.present = true;
        const tinyxml2::XMLNode* child = element->FirstChild();
        const tinyxml2::XMLText* text = child ? child->ToText() : nullptr;
        e.hasText = text != nullptr;
        e.raw = text && text->Value() ? text->Value() : "";
    }
    return found;
}

// The text of an element as a damaged file holds it: its entities resolved
// where they can be, a stray "<" or "&" taken as it stands.
std::string ElementText(const std::string& raw)
{
    tinyxml2::XMLDocument fragment;
    const std::string wrapped = "<x>" + raw + "</x>";
    if (fragment.Parse(wrapped.data(), wrapped.size()) == tinyxml2::XML_SUCCESS)
    {
        const tinyxml2::XMLElement* x = fragment.FirstChildElement("x");
        const tinyxml2::XMLNode* child = x ? x->FirstChild() : nullptr;
        if (child && child->ToText() && !child->NextSibling())
            return child->Value();
    }
    std::string text = raw;
    static const std::pair<const char*, const char*> kEntities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& entity : kEntities)
        for (size_t at = 0; (at = text.find(entity.first, at)) != std::string::npos; ++at)
            text.replace(at, std::strlen(entity.first), entity.second);
    return text;
}

// The settings a file that is not well-formed XML still holds whole: after
// the root's start tag, each known element whose end tag follows it. A file
// cut partway loses the element it was cut in and those after it; a value
// with a stray "<" in it is taken as it stands.
FileElements ElementsOfDamagedFile(const std::string& bytes)
{
    FileElements found;
    const std::string rootTag = std::string("<") + kAppRoot + ">";
    size_t at = bytes.find(rootTag);
    if (at == std::string::npos)
        return found;
    at += rootTag.size();
    while ((at = bytes.find('<', at)) != std::string::npos)
    {
        size_t end = at + 1;
        while (end < bytes.size() && (std::isalnum(static_cast<unsigned char>(bytes[end])) || bytes[end] == '-' ||
                                      bytes[end] == '_'))
            ++end;
        const std::string name = bytes.substr(at + 1, end - at - 1);
        const auto known = std::find_if(std::begin(kReadOrder), std::end(kReadOrder),
                                        [&](Key key) { return name == kSettings[key].key; });
        if (name.empty() || known == std::end(kReadOrder))
        {
            at = end;
            continue;
        }
        FileElement& e = found[*known];
        if (bytes.compare(end, 2, "/>") == 0)
        {
            e = FileElement{true, false, ""};
            at = end + 2;
            continue;
        }
        if (bytes.compare(end, 1, ">") != 0)
        {
            at = end;
            continue;
        }
        const std::string close = "</" + name + ">";
        const size_t closing = bytes.find(close, end + 1);
        if (closing == std::string::npos)
            break;
        const std::string raw = bytes.substr(end + 1, closing - end - 1);
        e = FileElement{true, !raw.empty(), ElementText(raw)};
        at = closing + close.size();
    }
    return found;
}

// The name beside `path` under which a damaged file is kept: the first of
// "NAME.damaged.xml", "NAME.damaged-2.xml", ... that is free. Made new,
// never over an earlier copy, never through a link. Empty when no copy
// could be made.
wxString KeepDamagedCopy(const wxString& path, const std::string& bytes)
{
    const wxFileName file(path);
    for (int n = 1; n < 1000; ++n)
    {
        const wxString copy = file.GetPathWithSep() + file.GetName() + ".damaged" +
                              (n == 1 ? wxString() : wxString::Format("-%d", n)) + "." + file.GetExt();
        int error = 0;
        if (CreateLocalFile(copy, bytes, &error))
            return copy;
        if (error != EEXIST)
            return wxString();
    }
    return wxString();
}

// The damaged files kept this run, so that a second read of the same file
// (a fresh store, a snapshot) neither copies it again nor is told again.
struct KeptDamage
{
    std::string bytes;
    wxString copy;
    bool told = false;
};
std::mutex g_damageLock;
std::map<wxString, KeptDamage> g_keptDamage;


enum class FileRead { Missing, NotPlain, Unreadable, Ok };

// Settings and column layouts: a file far larger was not written by us.
const size_t kPrefFileLimit = 16 * 1024 * 1024;

FileRead ReadWholeFile(const wxString& path, std::string& bytes)
{
    // Only a plain file is read (a link to one too): a pipe standing at the
    // name would hold the start for good.
    int openError = 0;
    if (!ReadLocalPlainFile(path, kPrefFileLimit + 1, bytes, &openError, FileLinks::Followed))
    {
        if (openError == ENOENT || openError == ENOTDIR)
            return FileRead::Missing;
        return openError == 0 ? FileRead::NotPlain : FileRead::Unreadable;
    }
    return bytes.size() > kPrefFileLimit ? FileRead::Unreadable : FileRead::Ok;
}
}

// ---- Life -----------------------------------------------------------------

CReadPrefs::CReadPrefs()
{
    for (int k = 0; k < KeyCount; ++k)
    {
        const SettingInfo& info = kSettings[k];
        m_values[k] = info.translated ? wxString(wxGetTranslation(info.defaultText)) : wxString(info.defaultText);
    }
    ReadAppPrefFile();
}

CReadPrefs::~CReadPrefs() = default;

CReadPrefs* CReadPrefs::Instance()
{
    // The user's settings belong to the session.
    static const bool resetRegistered = (RegisterSessionReset(&CReadPrefs::Reset), true);
    (void)resetRegistered;
    std::lock_guard<std::mutex> guard(g_instanceLock);
    if (!g_live)
        g_live = new (std::nothrow) CReadPrefs();
    return g_live;
}

CReadPrefs* CReadPrefs::Snapshot()
{
    std::lock_guard<std::mutex> guard(g_instanceLock);
    return g_snapshot;
}

void CReadPrefs::TakeSnapshot()
{
    CReadPrefs* live = Instance();
    if (!live || Snapshot())
        return;
    std::unique_ptr<CReadPrefs> snapshot(new (std::nothrow) CReadPrefs());
    if (!snapshot)
        return;

    static const Key texts[] = {ValidateCalender, UnPublishableAds, QuoteAds, PreferenceLastPageSelected,
                                DepthUnits, DecimalPos, TodoSearchOn, QuickSearchOperator,
                                SearchOrderByOperator, MaxResults, ColumnWidths, PrefsIsAutoRefresh,
                                PrefsRefreshInterval};
    static const Key integers[] = {LastPageSelected, PreviewSashPos, SearchSashPos, VerSashPos,
                                   FrameXCoordinate, FrameYCoordinate, FrameWidth, FrameHeight,
                                   LastHistoryTabSelected, PrefsInDesignVersion, PrefsQuarkVersion,
                                   PrefsPhotoshopVersion};
    static const Key flags[] = {PrefsIsSearchPreprints, PrefsIsSearchInternetAd, PrefsPreprintsBGColor,
                                ShowGhostScriptErr, ShowLocaleErr, ShowArchivedAds,
                                PrefsOverWriteMaxSrchReslt, PrefsShowMaxResultMsg, PrefsShowExactChildAd,
                                PrefsStandbyBGColor};
    for (Key k : texts)
        snapshot->SetText(k, live->Text(k));
    for (Key k : integers)
        snapshot->SetInt(k, live->Int(k));
    snapshot->SetIsMaximizedWindow(live->GetIsMaximizedWindow());
    for (Key k : flags)
        snapshot->SetFlag(k, live->Flag(k));

    {
        std::lock_guard<std::mutex> guard(g_instanceLock);
        if (g_snapshot)
            return;
        g_snapshot = snapshot.release();
    }
    std::function<void()> copyColumnLists;
    {
        std::lock_guard<std::mutex> guard(g_referenceLock);
        copyColumnLists = g_columnSnapshot;
    }
    if (copyColumnLists)
        copyColumnLists();
}

void CReadPrefs::Reset()
{
    std::lock_guard<std::mutex> guard(g_instanceLock);
    delete g_snapshot;
    g_snapshot = nullptr;
    delete g_live;
    g_live = nullptr;
}

bool CReadPrefs::HasReferenceData()
{
    std::lock_guard<std::mutex> guard(g_referenceLock);
    return g_reference != nullptr;
}

void CReadPrefs::SetReferenceData(std::shared_ptr<IPrefsReferenceData> data)
{
    std::lock_guard<std::mutex> guard(g_referenceLock);
    g_reference = std::move(data);
}

void CReadPrefs::SetColumnSnapshot(std::function<void()> copyColumnLists)
{
    std::lock_guard<std::mutex> guard(g_referenceLock);
    g_columnSnapshot = std::move(copyColumnLists);
}

// ---- The table of settings --------------------------------------------------

const CReadPrefs::SettingInfo& CReadPrefs::Info(Key key)
{
    return kSettings[key];
}

int CReadPrefs::FindKey(const wxString& name, Source source)
{
    static const auto indexes = [] {
        std::array<CNameIndex, 4> bySource;
        for (int k = 0; k < KeyCount; ++k)
            bySource[static_cast<size_t>(kSettings[k].source)].Add(kSettings[k].key, k);
        return bySource;
    }();
    return indexes[static_cast<size_t>(source)].Find(name);
}

wxString CReadPrefs::Text(Key key) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_values[key];
}

void CReadPrefs::SetText(Key key, const wxString& value)
{
    std::lock_guard<std::mutex> guard(m_lock);
    SetValueLocked(key, value);
}

void CReadPrefs::SetValueLocked(Key key, const wxString& value)
{
    m_values[key] = value;
    // Another value than the one used in place of a stored text is a change:
    // from now on it is what the file gets.
    KeptFileText& kept = m_keptFileTexts[key];
    if (kept.kept && value != kept.used)
        kept = KeptFileText();
    if (key == WebserviceUrl)
        m_isFullServiceEndpoint = IsFullEndpoint(value);
}

int32_t ReadSettingInt(const wxString& name, const wxString& text, int32_t fallback)
{
    int32_t value = 0;
    if (text.empty())
        return fallback;
    if (ParseDbInteger(text, value))
        return value;
    if (FirstTimeThisRun("setting\n" + name + "\n" + text))
        KVLOG(wxString::Format("The setting %s is no whole number; its default is used", name), text);
    return fallback;
}

int32_t CReadPrefs::Int(Key key) const
{
    const wxString text = Text(key);
    if (text.empty())
        return 0;
    const SettingInfo& info = Info(key);
    int32_t fallback = 0;
    ParseDbInteger(wxString(info.defaultText), fallback);
    return ReadSettingInt(info.key, text, fallback);
}

void CReadPrefs::SetInt(Key key, int32_t value)
{
    wxString text;
    SetText(key, LongToString(text, value));
}

bool CReadPrefs::Flag(Key key) const
{
    return Text(key) == "1";
}

void CReadPrefs::SetFlag(Key key, bool value)
{
    SetText(key, value ? "1" : "0");
}

void CReadPrefs::SetFromStored(Key key, const wxString& value)
{
    const SettingInfo& info = kSettings[key];
    switch (info.kind)
    {
    case Kind::Text:
        SetText(key, value);
        break;
    case Kind::Integer:
    {
        int32_t number = 0;
        if (!ParseDbInteger(value, number))
        {
            // A stored text that is no whole number is no value: the setting
            // takes its default, as a missing row gives.
            if (!value.empty() && FirstTimeThisRun(wxString("stored setting\n") + info.key + "\n" + value))
                KVLOG(wxString::Format("The stored setting %s is no whole number; its default is used", info.key),
                      value);
            SetText(key, info.defaultText);
        }
        else if (key == IsMaximizedWindow)
            SetIsMaximizedWindow(number != 0);
        else
            SetInt(key, number);
        break;
    }
    case Kind::Flag:
        SetFlag(key, info.rule == FlagRule::OnlyOne ? value == "1" : value != "0");
        break;
    }
}

void CReadPrefs::SetWebserviceUrl(const wxString& url)
{
    SetText(WebserviceUrl, url);
}

wxString CReadPrefs::GetFinalStatus() const
{
    const wxString id = GetPrefsAppFinalStatus();
    return id.empty() ? wxString() : StatusNameOf(id);
}

wxString CReadPrefs::GetGlobalMaxResults() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const wxString& limit = m_values[PrefsGlobalMaxResults];
    return m_values[PrefsIsGlobalMaxResultCheck] != "0" && !limit.empty() ? limit : wxString();
}

void CReadPrefs::UpdateSelectedVersions() const
{
    // An index at the end of what an int holds names no version: it stays
    // the largest rather than wrap round to a small or negative one.
    const int32_t inDesign = Int(PrefsInDesignVersion);
    SelectedInDesignVersion.Set(inDesign > INT32_MAX - 2 ? INT32_MAX : inDesign + 2);
    const int32_t quark = Int(PrefsQuarkVersion);
    SelectedQuarkVersion.Set(quark >= 0 && quark <= 3 ? quark + 6 : 6);
}

// ---- Application preference file --------------------------------------------

wxString CReadPrefs::AppPrefFilePath()
{
    return CSystemPaths::UserConfigFolder() + "/" + kAppFileName;
}

bool CReadPrefs::ReadAppPrefFile()
{
    const wxString path = AppPrefFilePath();
    std::string bytes;
    switch (ReadWholeFile(path, bytes))
    {
    case FileRead::Missing:
        KVLOG("Preference file not found, defaults in use", path);
        return false;
    case FileRead::NotPlain:
        KVLOG("Preference file is not a plain file, defaults in use", path);
        return false;
    case FileRead::Unreadable:
        KVLOG("Preference file could not be read, defaults in use", path);
        return false;
    case FileRead::Ok:
        break;
    }

    const FileTextEncoding encoding = XmlFileEncoding(bytes);
    tinyxml2::XMLDocument doc;
    const bool parsed = doc.Parse(bytes.data(), bytes.size()) == tinyxml2::XML_SUCCESS;
    const tinyxml2::XMLElement* root = parsed ? doc.FirstChildElement(kAppRoot) : nullptr;
    FileElements found;
    if (root)
        found = ElementsOf(root);
    else if (bytes.find_first_not_of(" \t\r\n") == std::string::npos)
    {
        // Nothing in it to keep or to read.
        KVLOG("Preference file is empty, defaults in use", path);
        return false;
    }
    else
    {
        const wxString why = parsed ? wxString("no ") + kAppRoot + " element"
                                    : wxString::FromUTF8(doc.ErrorStr());
        NoteDamagedAppFile(path, bytes, why);
        found = ElementsOfDamagedFile(bytes);
    }

    // Everything is taken from the document first and applied at once, so
    // that no reader ever sees half of a file.
    std::vector<std::pair<Key, wxString>> values;
    // Texts the file holds that are not taken: their defaults are used, and
    // the file keeps them as they are until the user changes the setting.
    std::vector<std::pair<Key, wxString>> notTaken;
    bool complete = root != nullptr;
    bool stopped = false;
    bool emptyLoginPassword = false;
    bool emptyDbPassword = false;
    wxString legacyLoginPassword;
    wxString legacyDbPassword;
    for (Key key : kReadOrder)
    {
        const char* name = kSettings[key].key;
        const FileElement& element = found[key];
        // Passwords are never kept in the file: the keyring holds them.
        const bool secret = key == KVPASSWORD || key == DBPASSWORD;
        if (!element.present)
        {
            // A damaged file gives what it holds whole; a sound one stops at
            // its first missing element.
            if (!root || stopped)
                continue;
            if (FirstTimeThisRun(path + "\nno element\n" + name))
                KVLOG("Preference file is incomplete, later settings keep their defaults and the file keeps their "
                      "texts",
                      path + ": no " + name + " element");
            complete = false;
            stopped = true;
            continue;
        }
        if (stopped)
        {
            if (!secret)
                notTaken.emplace_back(key, element.hasText ? FromFileText(element.raw, encoding) : wxString());
            continue;
        }
        if (!element.hasText)
        {
            emptyLoginPassword |= key == KVPASSWORD;
            emptyDbPassword |= key == DBPASSWORD;
            if (!secret)
                notTaken.emplace_back(key, wxString());
            continue;
        }
        const std::string& raw = element.raw;
        if (key == KVPASSWORD || key == DBPASSWORD)
        {
            // A password written by an older client, in its code page:
            // decoded once here, moved to the keyring below and left out of
            // the file from now on.
            const wxString password = FromSystemCodePage(UnscramblePassword(raw, kScrambleKey));
            (key == KVPASSWORD ? legacyLoginPassword : legacyDbPassword) = password;
            values.emplace_back(key, password);
            continue;
        }
        const wxString value = FromFileText(raw, encoding);
        if (key == KV_HISTORY_COL_SETTINGS && CountHashPieces(value) != kHistoryEntries &&
            CountHashPieces(value) != kHistoryEntriesAllColumns)
        {
            if (FirstTimeThisRun(path + "\n" + name + "\n" + value))
                KVLOG(wxString::Format("The preference file's %s has %zu entries, not %zu or %zu; its default is used "
                                       "and the file keeps it as stored",
                                       name, CountHashPieces(value), kHistoryEntries, kHistoryEntriesAllColumns),
                      path + ": " + value);
            notTaken.emplace_back(key, value);
            continue;
        }
        values.emplace_back(key, value);
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_keptFileTexts.fill(KeptFileText());
        for (const auto& value : values)
            SetValueLocked(value.first, value.second);
        for (const auto& text : notTaken)
            m_keptFileTexts[text.first] = KeptFileText{true, text.second, m_values[text.first]};
    }

    auto store = CSecretStore::Instance();
    const auto moveToKeyring = [&](const char* secretKey, const wxString& password) {
        if (store->Store(secretKey, password))
            KVLOG("A password of the preference file was moved to the keyring", secretKey);
        else
            KVLOG("A password of the preference file could not be moved to the keyring and is "
                            "dropped from the file",
                            secretKey);
    };
    if (!legacyLoginPassword.empty())
        moveToKeyring(kLoginSecret, legacyLoginPassword);
    else if (emptyLoginPassword && IsPasswordRemembered())
    {
        wxString password;
        if (store->Load(kLoginSecret, password))
            SetText(KVPASSWORD, password);
    }
    if (!legacyDbPassword.empty())
        moveToKeyring(kDbSecret, legacyDbPassword);
    else if (emptyDbPassword)
    {
        wxString password;
        if (store->Load(kDbSecret, password))
            SetText(DBPASSWORD, password);
    }
    return complete;
}

namespace
{
/// Every write of a preference file: the old file stays whole when the new
/// one cannot be made, and the user hears of it once, by the file's name and
/// the cause; the settings stay as changed for the next write. One placed as
/// a link (an administrator's shared file) stays a link: the file it names
/// is replaced, or the user hears why it could not be.
void SavePreferenceFile(const wxString& path, const std::string& bytes, const char* logText)
{
    wxString error;
    const bool landed = CAtomicFile::WriteIfChanged(path, bytes, &error, FileLinks::Followed);
    SettingsFileWritten(path, landed, error, logText,
                        _("The preferences could not be saved in %s, so changes made now are lost "
                          "when the program ends: %s"));
}
}  // namespace

void CReadPrefs::WriteAppPrefFile()
{
    // What the file gets: a text the read did not take stays as stored
    // while the setting holds the value used in its place.
    std::array<wxString, KeyCount> texts;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (int k = 0; k < KeyCount; ++k)
        {
            const KeptFileText& kept = m_keptFileTexts[k];
            texts[k] = kept.kept && m_values[k] == kept.used ? kept.stored : m_values[k];
        }
    }
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLElement* root = doc.NewElement(kAppRoot);
    for (int k = 0; k < KeyCount; ++k)
    {
        if (kSettings[k].source != Source::AppFile)
            continue;
        const Key key = static_cast<Key>(k);
        // Passwords stay out of the file; the keyring keeps them.
        const bool secret = key == KVPASSWORD || key == DBPASSWORD;
        root->InsertEndChild(NewTextElement(doc, kSettings[k].key, secret ? wxString() : texts[k]));
    }
    doc.InsertEndChild(NewDeclaration(doc));
    doc.InsertEndChild(root);

    const wxString path = AppPrefFilePath();
    if (m_keepDamagedFile)
        KVLOG("Preference file is left as it stands: it is damaged and no copy of it could be made", path);
    else
        SavePreferenceFile(path, PrintCompact(doc), "Preference file could not be written");
    KeepSecrets();
}

void CReadPrefs::NoteDamagedAppFile(const wxString& path, const std::string& bytes, const wxString& why)
{
    wxString copy;
    {
        std::lock_guard<std::mutex> guard(g_damageLock);
        KeptDamage& kept = g_keptDamage[path];
        if (kept.bytes != bytes || kept.copy.empty())
        {
            const bool same = kept.bytes == bytes;
            kept = KeptDamage{bytes, KeepDamagedCopy(path, bytes), same && kept.told};
        }
        copy = kept.copy;
    }
    if (copy.empty())
    {
        KVLOG("Preference file is damaged and no copy of it could be made; it is left as it stands and what "
              "could be read is in use",
              path + ": " + why);
        m_keepDamagedFile = true;
    }
    else
        KVLOG("Preference file is damaged; it is kept as " + copy + " and what could be read is in use",
              path + ": " + why);
}

wxString CReadPrefs::TakeDamageReport()
{
    const wxString path = AppPrefFilePath();
    wxString copy;
    {
        // Told once a run, whichever store read the file.
        std::lock_guard<std::mutex> guard(g_damageLock);
        const auto kept = g_keptDamage.find(path);
        if (kept == g_keptDamage.end() || kept->second.told)
            return wxString();
        kept->second.told = true;
        copy = kept->second.copy;
    }
    if (copy.empty())
        return wxString::Format(_("The preference file %s is damaged and could not be read whole, and no copy of it "
                                  "could be made. The settings that could be read are in use; the file is left as it "
                                  "stands, and changes to these settings are not saved to it."),
                                path);
    return wxString::Format(_("The preference file %s was damaged and could not be read whole. The settings that "
                              "could be read are in use; the others have their defaults.\n\nThe damaged file is "
                              "kept as %s."),
                            path, copy);
}

void CReadPrefs::KeepSecrets()
{
    wxString loginPassword, remember, dbPassword;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        loginPassword = m_values[KVPASSWORD];
        remember = m_values[KV_REMEMBER_PASSWORD];
        dbPassword = m_values[DBPASSWORD];
    }
    auto store = CSecretStore::Instance();
    if (RemembersPassword(remember) && !loginPassword.empty())
    {
        if (!store->Store(kLoginSecret, loginPassword))
            KVLOG("The remembered password could not be kept in the keyring", "");
    }
    else
        store->Erase(kLoginSecret);
    if (!dbPassword.empty() && !store->Store(kDbSecret, dbPassword))
        KVLOG("The database password could not be kept in the keyring", "");
}

bool CReadPrefs::CanRememberPassword()
{
    return CSecretStore::Instance()->IsAvailable();
}

bool CReadPrefs::RememberLoginPassword(const wxString& password, bool remember)
{
    bool kept = true;
    if (remember && !CanRememberPassword())
    {
        ShowMessage(_("The password can't be remembered because no keyring is available on this desktop. "
                      "Please enter it at each login."),
                    _("Warning"), wxOK | wxICON_WARNING);
        remember = false;
        kept = false;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    SetValueLocked(KVPASSWORD, remember ? password : wxString());
    // The flag as another version stored it stays while it says the same.
    const wxString& flag = m_values[KV_REMEMBER_PASSWORD];
    if (flag.empty() || RemembersPassword(flag) != remember)
        SetValueLocked(KV_REMEMBER_PASSWORD, remember ? "true" : "false");
    return kept;
}

bool CReadPrefs::RemembersPassword(const wxString& flag)
{
    return AsciiLower(flag) == "true" || flag == "1";
}

// ---- Current production group -----------------------------------------------

int32_t CReadPrefs::GetCurrentGroupIndex() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_currentGroupIndex;
}

void CReadPrefs::SetStatusName(Key key, const wxString& statusId)
{
    // The status table is asked before the lock is taken.
    const wxString name = StatusNameOf(statusId);
    std::lock_guard<std::mutex> guard(m_lock);
    m_values[key] = NameOrFallback(key, name);
}

void CReadPrefs::LoadGroupSettings(int32_t index)
{
    // A position without a record (its group could not be read) counts as a
    // group without settings rather than reading past the list.
    const CProdGroupPrefs record = index >= 0 && static_cast<size_t>(index) < ProdGroupSettingsList.size()
                                       ? ProdGroupSettingsList[index]
                                       : CProdGroupPrefs();
    const auto keyOf = [](int e) { return CProdGroupPrefs::StoreKey(static_cast<CProdGroupPrefs::Entry>(e)); };
    std::array<wxString, CProdGroupPrefs::EntryCount> names;
    for (int e = 0; e < CProdGroupPrefs::EntryCount; ++e)
    {
        if (keyOf(e) >= 0 && IsStatusName(static_cast<Key>(keyOf(e))))
            names[e] = StatusNameOf(record.Get(static_cast<CProdGroupPrefs::Entry>(e)));
    }
    std::lock_guard<std::mutex> guard(m_lock);
    m_currentGroupIndex = index;
    for (int e = 0; e < CProdGroupPrefs::EntryCount; ++e)
    {
        if (keyOf(e) < 0)
            continue;
        const Key key = static_cast<Key>(keyOf(e));
        if (!IsStatusName(key))
        {
            m_values[key] = record.Get(static_cast<CProdGroupPrefs::Entry>(e));
            if (m_values[key].empty() && NamingFallsBackToDefault(key))
                m_values[key] = Info(key).defaultText;
        }
        else
            m_values[key] = NameOrFallback(key, names[e]);
    }
}

namespace
{
template <class T>
int32_t PositionOf(const std::vector<T>& list, const T& wanted)
{
    const auto it = std::find(list.begin(), list.end(), wanted);
    return it == list.end() ? -1 : static_cast<int32_t>(it - list.begin());
}
}

void CReadPrefs::SelectGroupAt(int32_t position)
{
    // An unknown group changes nothing; the current one is not reloaded.
    if (position >= 0 && position != GetCurrentGroupIndex())
        LoadGroupSettings(position);
}

void CReadPrefs::SelectProdGroup(int32_t groupId)
{
    SelectGroupAt(PositionOf(UserGroupIds(), groupId));
}

void CReadPrefs::SelectProdGroupByName(const wxString& groupName)
{
    SelectGroupAt(PositionOf(ReferenceData()->UserGroupNames(), groupName));
}

CProdGroupKeeper::CProdGroupKeeper()
    : m_index(CReadPrefs::Instance() ? CReadPrefs::Instance()->GetCurrentGroupIndex() : -1)
{
}

CProdGroupKeeper::~CProdGroupKeeper()
{
    CReadPrefs* prefs = CReadPrefs::Instance();
    if (prefs && m_index >= 0 && prefs->GetCurrentGroupIndex() != m_index)
        prefs->LoadGroupSettings(m_index);
}

// ---- Plug-in preference file ------------------------------------------------

wxString CReadPrefs::PluginPrefFilePath()
{
    return CSystemPaths::UserConfigFolder() + "/" + kPluginFileName;
}

void CReadPrefs::CreateXML()
{
    clog_log(g_traceLog, CLOG_TRACE, "Function Entered : %s", "CReadPrefs::CreateXML");
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLElement* root = doc.NewElement(kPluginRoot);
    const std::vector<int32_t> ids = UserGroupIds();
    for (size_t i = 0; i < ids.size(); ++i)
    {
        wxString idText;
        LongToString(idText, ids[i]);
        LoadGroupSettings(static_cast<int32_t>(i));
        const CProdGroupPrefs record =
            i < ProdGroupSettingsList.size() ? ProdGroupSettingsList[i] : CProdGroupPrefs();

        tinyxml2::XMLElement* group = doc.NewElement("ProdGroup");
        group->SetAttribute("ID", idText.utf8_str());
        for (const PluginElement& element : kGroupElements)
        {
            wxString value;
            if (element.entry == -1)
                for (CProdGroupPrefs::Entry e : kStatusListEntries)
                    value << record.Get(e) << "#";
            else if (element.entry == -2)
                for (CProdGroupPrefs::Entry e : kCheckListEntries)
                    value << record.Get(e) << "#";
            else
                value = record.Get(static_cast<CProdGroupPrefs::Entry>(element.entry));
            group->InsertEndChild(NewTextElement(doc, element.name, value));
        }
        root->InsertEndChild(group);
    }

    for (const auto& element : kProgramElements)
        root->InsertEndChild(NewTextElement(doc, element.first, Text(element.second)));

    auto ref = ReferenceData();
    const std::vector<wxString> statuses = ref->ProdStatusNames();
    tinyxml2::XMLElement* statusNames = doc.NewElement("ProductionStatus");
    for (const wxString& name : statuses)
        statusNames->InsertEndChild(NewTextElement(doc, "Data", name));
    root->InsertEndChild(statusNames);
    tinyxml2::XMLElement* statusIds = doc.NewElement("ProductionStatusId");
    for (const wxString& name : statuses)
    {
        wxString idText;
        statusIds->InsertEndChild(NewTextElement(doc, "Data", LongToString(idText, ref->ProdStatusId(name))));
    }
    root->InsertEndChild(statusIds);

    doc.InsertEndChild(NewDeclaration(doc));
    doc.InsertEndChild(root);
    SavePreferenceFile(PluginPrefFilePath(), PrintCompact(doc), "Plug-in preference file could not be written");

    if (!ids.empty())
        LoadGroupSettings(0);
    clog_log(g_traceLog, CLOG_TRACE, "Function Exited : %s", "CReadPrefs::CreateXML");
}

// ---- Password scrambling of older files -------------------------------------

namespace
{
unsigned ScrambleShift(const std::string& key)
{
    const size_t length = key.size();
    const int8_t lengthLessTwo = static_cast<int8_t>(length - 2);
    return static_cast<unsigned>(lengthLessTwo * static_cast<int>(length / 2)) & 0xFFu;
}

std::string ShiftBytes(const std::string& data, unsigned shift)
{
    std::string out(data);
    for (char& c : out)
        c = static_cast<char>((static_cast<unsigned char>(c) + shift) & 0xFFu);
    return out;
}
}

std::string ScramblePassword(const std::string& data, const std::string& key)
{
    return ShiftBytes(data, ScrambleShift(key));
}

std::string UnscramblePassword(const std::string& data, const std::string& key)
{
    return ShiftBytes(data, (256u - ScrambleShift(key)) & 0xFFu);
}
