#pragma once
/// One production group's settings as stored in the database: 67 texts, each
/// named by the settings key it is read from. Status settings hold status ids.
#include <wx/string.h>
#include <array>
#include <vector>

class CProdGroupPrefs
{
public:
    enum Entry
    {
        RootPath, PrefsCompExternalPath, AdFolderStruct, GroupBy, GroupByAdNumber, IsEmbedFont,
        WorkFlow, Application, Zoom, Template, PostScript, AdPreview, AdPreviewPath, SpecsPrev,
        Specified, IsAdFolderStruct, ProofSentStatus, EProofSentStatus, ProofApprovedStatus,
        ProofDisapprovedStatus, ProofApprovedWithChangeStatus, ProofEditStatus, PrefsOpenAdStatus,
        PrefsCloseAdStatus, PrefsResizeAdStatus, PrefsCreateAdStatus, PrefsRestartAdStatus,
        PrefsAutoPickupFailAdStatus, PrefsIsOpenAdCheck, PrefsIsCloseAdCheck, PrefsIsResizeAdCheck,
        PrefsIsCreateAdCheck, PrefsIsAutoAssignedToCheck, PrefsIsAutoChangeStatusCheck,
        PrefsIsAutoStatusAssignToCheck, PrefsIsRestartAdCheck, PrefsAssignToAdStatus,
        PrefsProofOP2AdFolder, PrefsProofFormat, PrefsProofStatus, PrefsProofNamingConvn,
        PrefsProofBWPath, PrefsProofColorPath, PrefsEProofPath, PrefsFinalNamingConvn,
        PrefsFinalBWPath, PrefsFinalColorPath, PrefsIsSrchSubfolderCheck, PrefsManuscriptPath,
        PrefsIsStopAutoStatusAfterCrtOpt, PrefsIsUseColDef, PrefsRoundMM,
        PrefsPreflightAdOnFinalOutput, PrefsPreflightAdOnProofOutput, PrefsIsApproveSalesRep,
        PrefsAdFolderArchivePath, PrefsCompOrigFolderArchPath, PrefsCompHighResFolderArchPath,
        PrefsCompLowResArchPath, PrefsEproofArchivePath, ADSCENARIOID, COMPSCENARIOID,
        PrefsImportedCompStatus, IsAutoCreateFinalOutput, SalesRepEmailFlag,
        PrefsSorwickReminderOverrule, PrefsSorwickReminderPeriod,
        EntryCount
    };

    /// The settings key of an entry.
    static wxString KeyOf(Entry entry);
    /// The store setting (CReadPrefs::Key) of an entry; -1 for the one entry
    /// the store does not hold.
    static int StoreKey(Entry entry);
    /// The entry whose key is `key` (exact, case-sensitive), or -1.
    static int FindEntry(const wxString& key);

    const wxString& Get(Entry entry) const { return m_values[entry]; }
    void Set(Entry entry, const wxString& value) { m_values[entry] = value; }

    /// Takes one settings row of the group: sets the entry named `name` and
    /// returns true; the two scenario ids, which come from another table, and
    /// unknown names are ignored.
    bool AssignSetting(const wxString& name, const wxString& value);

private:
    std::array<wxString, EntryCount> m_values;
};

