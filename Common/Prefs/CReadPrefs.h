#pragma once
/// The one place where the client keeps its settings. They come from the
/// application preference file of this workstation, the user's and the
/// application-wide settings rows of the database, and the production group
/// that is current at the moment; every other part reads them here.
///
/// Every setting is a text named after its key; integer settings hold decimal
/// text and flags hold "1" or "0". The UI thread changes per-user settings and
/// the current production group while worker threads read, so every value is
/// read and written whole under the object's lock; getters hand out copies.
#include "Common/Base/CSingleton.h"
#include "Common/Base/SessionState.h"

#include <wx/string.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class IPrefsReferenceData;

class CReadPrefs : public CSingleton
{
public:
    /// The settings, named after their keys (a "-" of a key is written "_").
    enum Key
    {
        // Application preference file, in file order.
        WebserviceUrl, DsnType, DBNAME, DBUSERNAME, DBPASSWORD, KVUSERNAME, KVPASSWORD,
        KV_REMEMBER_PASSWORD, KV_HISTORY_COL_SETTINGS, KV_SCHEDULE_COL_SETTINGS,
        KV_EPROOF_COL_SETTINGS, KV_COMPONENTS_COL_SETTINGS, KV_CUSTOMER_INFO_COL_SETTINGS,
        KVLOGPATH, KV_INTERNET_SCHEDULE_COL_SETTINGS, USE_WINDOWS_AUTHENTICATION, KVLOGLEVEL,
        // Per-user settings, in the order their rows are added for a new user.
        MaxResults, DepthUnits, DecimalPos, TodoSearchOn, ValidateCalender, UnPublishableAds, QuoteAds,
        PreferenceLastPageSelected, VerSashPos, PreviewSashPos, SearchSashPos, LastPageSelected,
        FrameXCoordinate, FrameYCoordinate, FrameWidth, FrameHeight, IsMaximizedWindow,
        SavedDefaultSearchName, ColumnWidths, PrefsIsAutoRefresh, PrefsRefreshInterval,
        LastHistoryTabSelected, PrefsIsSearchPreprints, PrefsPreprintsBGColor, ShowGhostScriptErr,
        ShowLocaleErr, PrefsInDesignVersion, PrefsQuarkVersion, QuickSearchOperator,
        PrefsOverWriteMaxSrchReslt, PrefsShowMaxResultMsg, ShowArchivedAds, PrefsIsSearchInternetAd,
        PrefsStandbyBGColor, PrefsPhotoshopVersion, SearchOrderByOperator, PrefsShowExactChildAd,
        // Application-wide settings (read only).
        PrefsAppIsBlockRGB, PrefsAppIsRemoveLeadZero, PrefsAppIsDisableIgnorePG,
        PrefsAppIsDisablePlugins, PrefsAppFinalStatus, PrefsAppEProofURL, PrefsAppTimeLeftOn,
        PrefsIsGlobalMaxResultCheck, PrefsGlobalMaxResults, PrefsIsSearchOnEarliestDate,
        PrefsProofHeader1, PrefsProofHeader2, PrefsProofHeader3, PrefsAppSupressWarnOnCreateOut,
        CRPrefsIsSupportEpsFormatCheck, CRPrefsIsSupportPdfFormatCheck, PrefsAppShowComplexity,
        PrefsAppShowOrderTaker, PrefsAppShowManuScript, PrefsAppShowSalesTeam,
        PrefsDisableIccProfile, PrefsAppShowSortText, PrefsAppShowBleed, PrefsAppShowCustomerAlias,
        PrefsAppShowExternal, PrefsAppIsChkCRCOnPGLevel, PrefsAppShowTimeStatusChange,
        PrefsEnableInternetAd, PrefsAppProofFromUser, PrefsEnableCustApproval,
        PrefsEnableScheduleExplosion, PrefsAppShowPayor, PrefsSearchOnAllCustomer,
        PrefsAppShowPriority, PrefsEmbedCustomerCredentials, PrefsAppUnitForEmail,
        PrefsIsPickupWChangeCheck, PrefsIsPWCSalesRepCheck, PrefsIsPWCOrderTakerCheck,
        PrefsIsPWCCustomerCheck, PrefsAutoPickup, PrefsAppIsSuppressAdLock,
        PrefsAddDblTruckGutterToSize,
        // The current production group.
        RootPath, AdFolderStruct, GroupBy, GroupByAdNumber, IsEmbedFont, WorkFlow, ADSCENARIOID,
        COMPSCENARIOID, Application, Zoom, Template, PostScript, SpecsPrev, Specified,
        IsAdFolderStruct, ProofSentStatus, EProofSentStatus, ProofApprovedStatus,
        ProofDisapprovedStatus, ProofEditStatus, PrefsOpenAdStatus, PrefsCloseAdStatus,
        PrefsResizeAdStatus, PrefsCreateAdStatus, PrefsRestartAdStatus,
        PrefsAutoPickupFailAdStatus, PrefsIsOpenAdCheck, PrefsIsCloseAdCheck, PrefsIsResizeAdCheck,
        PrefsIsCreateAdCheck, PrefsIsAutoAssignedToCheck, PrefsIsAutoChangeStatusCheck,
        PrefsIsAutoStatusAssignToCheck, PrefsIsRestartAdCheck, PrefsAssignToAdStatus, AdPreview,
        AdPreviewPath, PrefsIsApproveSalesRep, PrefsImportedCompStatus, PrefsCompExternalPath,
        SalesRepEmailFlag, PrefsSorwickReminderOverrule, PrefsSorwickReminderPeriod,
        PrefsProofOP2AdFolder, PrefsProofFormat, PrefsProofStatus, PrefsProofNamingConvn,
        PrefsProofBWPath, PrefsProofColorPath, PrefsEProofPath, PrefsFinalNamingConvn,
        PrefsFinalBWPath, PrefsFinalColorPath, PrefsRoundMM, PrefsManuscriptPath,
        PrefsIsSrchSubfolderCheck, PrefsIsStopAutoStatusAfterCrtOpt, PrefsIsUseColDef,
        PrefsPreflightAdOnFinalOutput, PrefsPreflightAdOnProofOutput, PrefsAdFolderArchivePath,
        PrefsCompOrigFolderArchPath, PrefsCompHighResFolderArchPath, PrefsCompLowResArchPath,
        PrefsEproofArchivePath, IsAutoCreateFinalOutput,
        KeyCount
    };

    enum class Source { AppFile, PerUser, AppWide, ProdGroup };
    enum class Kind { Text, Integer, Flag };
    /// How a stored text becomes a flag: exactly "1", or anything but "0".
    enum class FlagRule { OnlyOne, UnlessZero };

    struct SettingInfo
    {
        const char* key;
        Source source;
        Kind kind;
        FlagRule rule;
        const char* defaultText;
        bool translated;
    };

    // ---- Life -------------------------------------------------------------

    /// The live object, built on the first call from the defaults and the
    /// application preference file; null only when it could not be built.
    static CReadPrefs* Instance();
    /// Makes the snapshot of the per-user values as loaded, once.
    static void TakeSnapshot();
    /// The snapshot, or null before TakeSnapshot.
    static CReadPrefs* Snapshot();
    /// Deletes the snapshot and then the live object; the next Instance()
    /// builds a fresh one.
    static void Reset();

    /// True once a session (or a test) installed the reference data.
    static bool HasReferenceData();
    /// Replaces the reference tables the store reads (null: none until the
    /// session loads the user's settings and installs the lookup tables).
    static void SetReferenceData(std::shared_ptr<IPrefsReferenceData> data);
    /// Installs what copies the print-ad and internet-ad column lists into their
    /// snapshot copies when the snapshot is taken (the column lists live with
    /// the reference data).
    static void SetColumnSnapshot(std::function<void()> copyColumnLists);

    virtual ~CReadPrefs();

    // ---- The table of settings -------------------------------------------

    static const SettingInfo& Info(Key key);
    /// The setting of `source` whose key is `name` (exact, case-sensitive), or -1.
    static int FindKey(const wxString& name, Source source);

    /// A setting's text as held (flags "1" or "0").
    wxString Text(Key key) const;
    void SetText(Key key, const wxString& value);
    /// A setting read as a whole number (blanks around it and a sign allowed).
    /// One held as another text ("2px", "1e3", "12 34", past the range: a
    /// group's setting from the database, a plug-in's file) is no value: the
    /// setting's default is used, and the log names it once. An empty one is
    /// 0, as a setting never stored.
    int32_t Int(Key key) const;
    /// Stores the decimal text of `value`.
    void SetInt(Key key, int32_t value);
    bool Flag(Key key) const;
    void SetFlag(Key key, bool value);
    /// Takes a value as stored in a settings row: texts as they are, integers
    /// through their setters after a base-10 conversion, flags by their rule.
    void SetFromStored(Key key, const wxString& value);

    // ---- Application preference file -----------------------------------

    /// Reads the file into the settings; true when all 17 elements were found.
    /// A file that is not well-formed is kept beside it under a name that
    /// says so (a new one each time, never over an earlier copy), and the
    /// settings it still holds whole are read; TakeDamageReport tells it.
    /// A text not taken (a history layout of another length, an empty
    /// element, an element past the first missing one of a sound file) gives
    /// the default, named in the log once a run.
    bool ReadAppPrefFile();
    /// Replaces the file with the current settings, in UTF-8. A text the read
    /// did not take is written as it was stored while its setting holds the
    /// default used in its place. Passwords never
    /// go into the file: a remembered login password and the database
    /// password are kept in the desktop keyring. A damaged file of which no
    /// copy could be made is left as it stands.
    void WriteAppPrefFile();
    /// What the user is to hear of a damaged preference file read this run
    /// (which file, where its copy is); empty when there is nothing or it
    /// was taken before. Start-up shows it before the login.
    wxString TakeDamageReport();
    static wxString AppPrefFilePath();

    /// Whether a password can be remembered: a keyring answers on this desktop.
    static bool CanRememberPassword();
    /// After a successful login: keeps `password` for the next start when
    /// `remember` is set, or forgets it. Without a keyring the user is told
    /// that it can't be remembered, nothing is kept and the result is false.
    /// A stored flag that already reads as `remember` is kept as stored.
    bool RememberLoginPassword(const wxString& password, bool remember);

    // ---- Settings rows of the database ------------------------------------

    /// Start-up, once: reads the user's settings and result-list layouts
    /// (inserting a row for each setting the user has none of), takes the
    /// snapshot, then reads the application-wide settings. False when either
    /// read got no answer.
    bool LoadUserSettings();
    /// Reads the application-wide settings and works out EffectiveMaxResults;
    /// false, with nothing changed, when the read got no answer.
    bool LoadAppSettings();
    /// Exit: writes the user's settings and list layouts that changed since
    /// the snapshot. The first failed write ends it: the rest is not tried
    /// and is named in one log line; the result is false when a setting (not
    /// a layout) could not be written. Nothing is written after a start
    /// whose settings could not be read.
    bool SaveChangedUserSettings();
    /// Completes "UPDATE SHAPPSETTINGS SET VarValue = '" with the value and
    /// the condition naming the logged-in user's setting `key`; quotes in the
    /// value and the key are doubled here.
    static void BuildUpdateSuffix(wxString& statement, const wxString& value, const wxString& key);

    // ---- Plug-in preference file ---------------------------------------

    /// Writes the production settings of the user's groups and a few
    /// program-wide settings for the layout-application plug-ins. Afterwards
    /// the first of the user's groups is current.
    void CreateXML();
    static wxString PluginPrefFilePath();

    // ---- Current production group ---------------------------------------

    /// Makes the group at `index` of the user's group list current.
    void LoadGroupSettings(int32_t index);
    /// Makes the group with that id current; the current one is not reloaded.
    void SelectProdGroup(int32_t groupId);
    /// The same by the group's name (exact comparison).
    void SelectProdGroupByName(const wxString& groupName);
    /// -1 while no group has been made current.
    int32_t GetCurrentGroupIndex() const;

    /// A component's full-size, low-resolution and high-resolution archive
    /// folders: the group's archive roots, then the group's name and the
    /// two-digit folder as the group's folder pattern asks, then the id, each
    /// ending in "\". Nothing is created.
    void GetGroupFolderPath(const wxString& groupName, const wxString& componentId, wxString* fullSizePath,
                            wxString* lowResPath = nullptr, wxString* highResPath = nullptr) const;

    /// Status settings take a status id and hold its name. These seven fall
    /// back to the translated "None" for an unknown id ...
    void SetProofSentStatus(const wxString& statusId) { SetStatusName(ProofSentStatus, statusId); }
    void SetEProofSentStatus(const wxString& statusId) { SetStatusName(EProofSentStatus, statusId); }
    void SetProofApprovedStatus(const wxString& statusId) { SetStatusName(ProofApprovedStatus, statusId); }
    void SetProofDisapprovedStatus(const wxString& statusId) { SetStatusName(ProofDisapprovedStatus, statusId); }
    void SetProofEditStatus(const wxString& statusId) { SetStatusName(ProofEditStatus, statusId); }
    void SetProofStatus(const wxString& statusId) { SetStatusName(PrefsProofStatus, statusId); }
    void SetAutoPickupFailAdStatus(const wxString& statusId) { SetStatusName(PrefsAutoPickupFailAdStatus, statusId); }
    /// ... and these five hold nothing then (their steps change no status);
    /// never the name they held before, which may be another group's.
    void SetOpenAdStatus(const wxString& statusId) { SetStatusName(PrefsOpenAdStatus, statusId); }
    void SetCloseAdStatus(const wxString& statusId) { SetStatusName(PrefsCloseAdStatus, statusId); }
    void SetResizeAdStatus(const wxString& statusId) { SetStatusName(PrefsResizeAdStatus, statusId); }
    void SetCreateAdStatus(const wxString& statusId) { SetStatusName(PrefsCreateAdStatus, statusId); }
    void SetRestartAdStatus(const wxString& statusId) { SetStatusName(PrefsRestartAdStatus, statusId); }

    // ---- Run-time values -------------------------------------------------

    /// The service URL names a full endpoint: lower-cased, it starts with
    /// "http://" or "https://" and contains ".asmx".
    bool IsFullServiceEndpoint() const { return m_isFullServiceEndpoint; }
    /// Sets SelectedInDesignVersion and SelectedQuarkVersion from the versions held.
    void UpdateSelectedVersions() const;

    // ---- Accessors -------------------------------------------------------
    // Settings without an accessor of their own are read and written with
    // Text, Int or Flag and their key.

    void SetWebserviceUrl(const wxString& url);
    /// Written by the application shell at login and dialect decision.
    void SetDsnType(const wxString& value) { SetText(DsnType, value); }
    void SetKVUSERNAME(const wxString& value) { SetText(KVUSERNAME, value); }

    wxString GetWebserviceUrl() const { return Text(WebserviceUrl); }
    wxString GetDbName() const { return Text(DBNAME); }
    wxString GetDbUserName() const { return Text(DBUSERNAME); }
    wxString GetDbPassword() const { return Text(DBPASSWORD); }
    wxString GetLoginName() const { return Text(KVUSERNAME); }
    wxString GetStoredPassword() const { return Text(KVPASSWORD); }
    wxString GetRememberPassword() const { return Text(KV_REMEMBER_PASSWORD); }
    /// Whether the stored flag asks for the password to be remembered: "true"
    /// in any letter case or "1", as this and older versions wrote it.
    bool IsPasswordRemembered() const { return RemembersPassword(Text(KV_REMEMBER_PASSWORD)); }
    static bool RemembersPassword(const wxString& flag);
    wxString GetHistoryColSettings() const { return Text(KV_HISTORY_COL_SETTINGS); }
    wxString GetScheduleColSettings() const { return Text(KV_SCHEDULE_COL_SETTINGS); }
    wxString GetEProofColSettings() const { return Text(KV_EPROOF_COL_SETTINGS); }
    wxString GetComponentsColSettings() const { return Text(KV_COMPONENTS_COL_SETTINGS); }
    wxString GetCustomerInfoColSettings() const { return Text(KV_CUSTOMER_INFO_COL_SETTINGS); }
    wxString GetLogPath() const { return Text(KVLOGPATH); }
    wxString GetInternetScheduleColSettings() const { return Text(KV_INTERNET_SCHEDULE_COL_SETTINGS); }
    wxString GetLogLevel() const { return Text(KVLOGLEVEL); }

    wxString GetMaxResults() const { return Text(MaxResults); }
    wxString GetDepthUnits() const { return Text(DepthUnits); }
    wxString GetDecimalPos() const { return Text(DecimalPos); }
    wxString GetTodoSearchOn() const { return Text(TodoSearchOn); }
    wxString GetValidateCalender() const { return Text(ValidateCalender); }
    wxString GetUnPublishableAds() const { return Text(UnPublishableAds); }
    wxString GetQuoteAds() const { return Text(QuoteAds); }
    wxString GetPreferenceLastPageSelected() const { return Text(PreferenceLastPageSelected); }
    int32_t GetVerSashPos() const { return Int(VerSashPos); }
    void SetVerSashPos(int32_t value) { SetInt(VerSashPos, value); }
    int32_t GetPreviewSashPos() const { return Int(PreviewSashPos); }
    void SetPreviewSashPos(int32_t value) { SetInt(PreviewSashPos, value); }
    int32_t GetSearchSashPos() const { return Int(SearchSashPos); }
    void SetSearchSashPos(int32_t value) { SetInt(SearchSashPos, value); }
    int32_t GetLastPageSelected() const { return Int(LastPageSelected); }
    void SetLastPageSelected(int32_t value) { SetInt(LastPageSelected, value); }
    int32_t GetFrameXCoordinate() const { return Int(FrameXCoordinate); }
    void SetFrameXCoordinate(int32_t value) { SetInt(FrameXCoordinate, value); }
    int32_t GetFrameYCoordinate() const { return Int(FrameYCoordinate); }
    void SetFrameYCoordinate(int32_t value) { SetInt(FrameYCoordinate, value); }
    int32_t GetFrameWidth() const { return Int(FrameWidth); }
    void SetFrameWidth(int32_t value) { SetInt(FrameWidth, value); }
    int32_t GetFrameHeight() const { return Int(FrameHeight); }
    void SetFrameHeight(int32_t value) { SetInt(FrameHeight, value); }
    wxString GetSavedDefaultSearchName() const { return Text(SavedDefaultSearchName); }
    wxString GetColumnWidths() const { return Text(ColumnWidths); }
    wxString GetPrefsIsAutoRefresh() const { return Text(PrefsIsAutoRefresh); }
    wxString GetPrefsRefreshInterval() const { return Text(PrefsRefreshInterval); }
    int32_t GetLastHistoryTabSelected() const { return Int(LastHistoryTabSelected); }
    void SetLastHistoryTabSelected(int32_t value) { SetInt(LastHistoryTabSelected, value); }
    int32_t GetInDesignVersion() const { return Int(PrefsInDesignVersion); }
    void SetInDesignVersion(int32_t value) { SetInt(PrefsInDesignVersion, value); }
    int32_t GetQuarkVersion() const { return Int(PrefsQuarkVersion); }
    void SetQuarkVersion(int32_t value) { SetInt(PrefsQuarkVersion, value); }
    int32_t GetPhotoshopVersion() const { return Int(PrefsPhotoshopVersion); }
    void SetPhotoshopVersion(int32_t value) { SetInt(PrefsPhotoshopVersion, value); }
    wxString GetQuickSearchOperator() const { return Text(QuickSearchOperator); }
    wxString GetSearchOrderByOperator() const { return Text(SearchOrderByOperator); }
    bool GetIsMaximizedWindow() const { return Int(IsMaximizedWindow) != 0; }
    void SetIsMaximizedWindow(bool value) { SetText(IsMaximizedWindow, value ? "1" : "0"); }

    /// PrefsGlobalMaxResults when PrefsIsGlobalMaxResultCheck is not "0" and
    /// the limit is not empty; the empty text otherwise.
    wxString GetGlobalMaxResults() const;

    wxString GetPrefsAppIsBlockRGB() const { return Text(PrefsAppIsBlockRGB); }
    wxString GetPrefsAppIsRemoveLeadZero() const { return Text(PrefsAppIsRemoveLeadZero); }
    wxString GetPrefsAppIsDisableIgnorePG() const { return Text(PrefsAppIsDisableIgnorePG); }
    wxString GetPrefsAppIsDisablePlugins() const { return Text(PrefsAppIsDisablePlugins); }
    wxString GetPrefsAppFinalStatus() const { return Text(PrefsAppFinalStatus); }
    /// The name of the final production status, whose id the application-wide
    /// PrefsAppFinalStatus holds; empty when it is not set or names no status.
    /// The same for every production group.
    wxString GetFinalStatus() const;
    wxString GetPrefsAppEProofURL() const { return Text(PrefsAppEProofURL); }
    wxString GetPrefsAppTimeLeftOn() const { return Text(PrefsAppTimeLeftOn); }
    wxString GetPrefsProofHeader1() const { return Text(PrefsProofHeader1); }
    wxString GetPrefsProofHeader2() const { return Text(PrefsProofHeader2); }
    wxString GetPrefsProofHeader3() const { return Text(PrefsProofHeader3); }
    wxString GetPrefsAppSupressWarnOnCreateOut() const { return Text(PrefsAppSupressWarnOnCreateOut); }
    bool IsShowComplexityOn() const { return IsOn(PrefsAppShowComplexity); }
    bool IsShowOrderTakerOn() const { return IsOn(PrefsAppShowOrderTaker); }
    bool IsShowSalesTeamOn() const { return IsOn(PrefsAppShowSalesTeam); }
    bool IsShowBleedOn() const { return IsOn(PrefsAppShowBleed); }
    wxString GetPrefsAppProofFromUser() const { return Text(PrefsAppProofFromUser); }
    wxString GetUnitForEmail() const { return Text(PrefsAppUnitForEmail); }
    bool IsSuppressAdLockOn() const { return IsExactlyOne(PrefsAppIsSuppressAdLock); }
    bool IsAddDblTruckGutterOn() const { return IsExactlyOne(PrefsAddDblTruckGutterToSize); }

    wxString GetRootPath() const { return Text(RootPath); }
    wxString GetAdFolderStruct() const { return Text(AdFolderStruct); }
    wxString GetGroupBy() const { return Text(GroupBy); }
    wxString GetGroupByAdNumber() const { return Text(GroupByAdNumber); }
    wxString GetIsEmbedFont() const { return Text(IsEmbedFont); }
    wxString GetWorkFlow() const { return Text(WorkFlow); }
    wxString GetAdScenarioId() const { return Text(ADSCENARIOID); }
    wxString GetCompScenarioId() const { return Text(COMPSCENARIOID); }
    wxString GetApplication() const { return Text(Application); }
    wxString GetZoom() const { return Text(Zoom); }
    wxString GetTemplateHandling() const { return Text(Template); }
    wxString GetPostScriptLevel() const { return Text(PostScript); }
    wxString GetSpecsPrev() const { return Text(SpecsPrev); }
    wxString GetSpecifiedPath() const { return Text(Specified); }
    wxString GetOutputToAdFolder() const { return Text(IsAdFolderStruct); }
    wxString GetProofSentStatus() const { return Text(ProofSentStatus); }
    wxString GetProofApprovedStatus() const { return Text(ProofApprovedStatus); }
    wxString GetProofDisapprovedStatus() const { return Text(ProofDisapprovedStatus); }
    wxString GetProofEditStatus() const { return Text(ProofEditStatus); }
    wxString GetPrefsOpenAdStatus() const { return Text(PrefsOpenAdStatus); }
    wxString GetCloseAdStatus() const { return Text(PrefsCloseAdStatus); }
    wxString GetPrefsResizeAdStatus() const { return Text(PrefsResizeAdStatus); }
    wxString GetPrefsCreateAdStatus() const { return Text(PrefsCreateAdStatus); }
    wxString GetPrefsRestartAdStatus() const { return Text(PrefsRestartAdStatus); }
    wxString GetPrefsAutoPickupFailAdStatus() const { return Text(PrefsAutoPickupFailAdStatus); }
    wxString GetPrefsIsOpenAdCheck() const { return Text(PrefsIsOpenAdCheck); }
    wxString GetIsCloseAdStatusChk() const { return Text(PrefsIsCloseAdCheck); }
    wxString GetPrefsIsResizeAdCheck() const { return Text(PrefsIsResizeAdCheck); }
    wxString GetPrefsIsCreateAdCheck() const { return Text(PrefsIsCreateAdCheck); }
    wxString GetAssignOnStartAd() const { return Text(PrefsIsAutoAssignedToCheck); }
    wxString GetIsAutoStatusAssignChk() const { return Text(PrefsIsAutoChangeStatusCheck); }
    wxString GetPrefsIsAutoStatusAssignToCheck() const { return Text(PrefsIsAutoStatusAssignToCheck); }
    wxString GetPrefsIsRestartAdCheck() const { return Text(PrefsIsRestartAdCheck); }
    wxString GetPrefsAssignToAdStatus() const { return Text(PrefsAssignToAdStatus); }
    wxString GetGroupFlag() const { return Text(AdPreview); }
    wxString GetPreviewPath() const { return Text(AdPreviewPath); }
    wxString GetPrefsIsApproveSalesRep() const { return Text(PrefsIsApproveSalesRep); }
    wxString GetPrefsImportedCompStatus() const { return Text(PrefsImportedCompStatus); }
    wxString GetSalesRepEmailFlag() const { return Text(SalesRepEmailFlag); }
    wxString GetReminderOverrule() const { return Text(PrefsSorwickReminderOverrule); }
    wxString GetReminderPeriod() const { return Text(PrefsSorwickReminderPeriod); }
    wxString GetProofOutputToAdFolder() const { return Text(PrefsProofOP2AdFolder); }
    wxString GetPrefsProofFormat() const { return Text(PrefsProofFormat); }
    wxString GetProofStatus() const { return Text(PrefsProofStatus); }
    wxString GetPrefsProofNamingConvn() const { return Text(PrefsProofNamingConvn); }
    wxString GetPrefsProofBWPath() const { return Text(PrefsProofBWPath); }
    wxString GetPrefsProofColorPath() const { return Text(PrefsProofColorPath); }
    wxString GetPrefsEProofPath() const { return Text(PrefsEProofPath); }
    wxString GetPrefsFinalNamingConvn() const { return Text(PrefsFinalNamingConvn); }
    wxString GetPrefsFinalBWPath() const { return Text(PrefsFinalBWPath); }
    wxString GetPrefsFinalColorPath() const { return Text(PrefsFinalColorPath); }
    wxString GetPrefPath() const { return Text(PrefsManuscriptPath); }
    wxString GetStopAutoStatusAfterOutput() const { return Text(PrefsIsStopAutoStatusAfterCrtOpt); }
    bool IsUseColDefOn() const { return IsOn(PrefsIsUseColDef); }
    wxString GetPrefsAdFolderArchivePath() const { return Text(PrefsAdFolderArchivePath); }
    wxString GetPrefsCompOrigFolderArchPath() const { return Text(PrefsCompOrigFolderArchPath); }
    wxString GetPrefsCompHighResFolderArchPath() const { return Text(PrefsCompHighResFolderArchPath); }
    wxString GetPrefsCompLowResArchPath() const { return Text(PrefsCompLowResArchPath); }
    wxString GetPrefsEproofArchivePath() const { return Text(PrefsEproofArchivePath); }
    wxString GetIsAutoCreateFinalOutput() const { return Text(IsAutoCreateFinalOutput); }

private:
    CReadPrefs();
    CReadPrefs(const CReadPrefs&) = delete;
    CReadPrefs& operator=(const CReadPrefs&) = delete;

    bool IsOn(Key key) const { return Text(key) != "0"; }
    bool IsExactlyOne(Key key) const { return Text(key) == "1"; }
    void SetStatusName(Key key, const wxString& statusId);
    void SelectGroupAt(int32_t position);
    void KeepSecrets();
    void NoteDamagedAppFile(const wxString& path, const std::string& bytes, const wxString& why);
    /// Sets a value with m_lock held; a value other than the one used in
    /// place of a stored text ends keeping that text.
    void SetValueLocked(Key key, const wxString& value);

    /// A text of the application preference file that was not taken (out of
    /// range, empty, or past the first missing element): the file keeps it
    /// as stored while the setting still holds the value used in its place.
    struct KeptFileText
    {
        bool kept = false;
        wxString stored;
        wxString used;
    };

    // The user's settings rows were read this run, so they may be written back.
    std::atomic<bool> m_userSettingsRead{false};
    mutable std::mutex m_lock;
    std::array<wxString, KeyCount> m_values;
    std::array<KeptFileText, KeyCount> m_keptFileTexts;
    int32_t m_currentGroupIndex = -1;
    std::atomic<bool> m_isFullServiceEndpoint{false};
    // The file read was damaged and could not be copied: it is not replaced.
    std::atomic<bool> m_keepDamagedFile{false};
};

/// Keeps the current production group across work that makes another one
/// current for itself: a plug-in report, a repaint or a request may run inside
/// a command's box, and the command reads its group's settings after the box.
class CProdGroupKeeper
{
public:
    CProdGroupKeeper();
    ~CProdGroupKeeper();
    CProdGroupKeeper(const CProdGroupKeeper&) = delete;
    CProdGroupKeeper& operator=(const CProdGroupKeeper&) = delete;

private:
    int32_t m_index;
};

/// The byte shift older preference files used for their passwords; only the
/// key's length matters. Both return a text of the data's length.
std::string ScramblePassword(const std::string& data, const std::string& key);
std::string UnscramblePassword(const std::string& data, const std::string& key);
