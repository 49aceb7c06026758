#include "Common/Prefs/CProdGroupPrefs.h"
#include "Common/Prefs/PrefsState.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/SettingNumbers.h"
#include "Common/Text/NameIndex.h"

#include "Common/Base/SessionState.h"

std::vector<CProdGroupPrefs> ProdGroupSettingsList;

namespace
{
// The user's groups belong to the session.
const bool g_prodGroupsReset = (RegisterSessionReset([] { ProdGroupSettingsList.clear(); }), true);

// The group settings the store keeps under the same key, in entry order.
// The store does not hold "ProofApprovedWithChangeStatus".
const int kStoreKeys[CProdGroupPrefs::EntryCount] = {
    CReadPrefs::RootPath,
    CReadPrefs::PrefsCompExternalPath,
    CReadPrefs::AdFolderStruct,
    CReadPrefs::GroupBy,
    CReadPrefs::GroupByAdNumber,
    CReadPrefs::IsEmbedFont,
    CReadPrefs::WorkFlow,
    CReadPrefs::Application,
    CReadPrefs::Zoom,
    CReadPrefs::Template,
    CReadPrefs::PostScript,
    CReadPrefs::AdPreview,
    CReadPrefs::AdPreviewPath,
    CReadPrefs::SpecsPrev,
    CReadPrefs::Specified,
    CReadPrefs::IsAdFolderStruct,
    CReadPrefs::ProofSentStatus,
    CReadPrefs::EProofSentStatus,
    CReadPrefs::ProofApprovedStatus,
    CReadPrefs::ProofDisapprovedStatus,
    -1,
    CReadPrefs::ProofEditStatus,
    CReadPrefs::PrefsOpenAdStatus,
    CReadPrefs::PrefsCloseAdStatus,
    CReadPrefs::PrefsResizeAdStatus,
    CReadPrefs::PrefsCreateAdStatus,
    CReadPrefs::PrefsRestartAdStatus,
    CReadPrefs::PrefsAutoPickupFailAdStatus,
    CReadPrefs::PrefsIsOpenAdCheck,
    CReadPrefs::PrefsIsCloseAdCheck,
    CReadPrefs::PrefsIsResizeAdCheck,
    CReadPrefs::PrefsIsCreateAdCheck,
    CReadPrefs::PrefsIsAutoAssignedToCheck,
    CReadPrefs::PrefsIsAutoChangeStatusCheck,
    CReadPrefs::PrefsIsAutoStatusAssignToCheck,
    CReadPrefs::PrefsIsRestartAdCheck,
    CReadPrefs::PrefsAssignToAdStatus,
    CReadPrefs::PrefsProofOP2AdFolder,
    CReadPrefs::PrefsProofFormat,
    CReadPrefs::PrefsProofStatus,
    CReadPrefs::PrefsProofNamingConvn,
    CReadPrefs::PrefsProofBWPath,
    CReadPrefs::PrefsProofColorPath,
    CReadPrefs::PrefsEProofPath,
    CReadPrefs::PrefsFinalNamingConvn,
    CReadPrefs::PrefsFinalBWPath,
    CReadPrefs::PrefsFinalColorPath,
    CReadPrefs::PrefsIsSrchSubfolderCheck,
    CReadPrefs::PrefsManuscriptPath,
    CReadPrefs::PrefsIsStopAutoStatusAfterCrtOpt,
    CReadPrefs::PrefsIsUseColDef,
    CReadPrefs::PrefsRoundMM,
    CReadPrefs::PrefsPreflightAdOnFinalOutput,
    CReadPrefs::PrefsPreflightAdOnProofOutput,
    CReadPrefs::PrefsIsApproveSalesRep,
    CReadPrefs::PrefsAdFolderArchivePath,
    CReadPrefs::PrefsCompOrigFolderArchPath,
    CReadPrefs::PrefsCompHighResFolderArchPath,
    CReadPrefs::PrefsCompLowResArchPath,
    CReadPrefs::PrefsEproofArchivePath,
    CReadPrefs::ADSCENARIOID,
    CReadPrefs::COMPSCENARIOID,
    CReadPrefs::PrefsImportedCompStatus,
    CReadPrefs::IsAutoCreateFinalOutput,
    CReadPrefs::SalesRepEmailFlag,
    CReadPrefs::PrefsSorwickReminderOverrule,
    CReadPrefs::PrefsSorwickReminderPeriod};
}

int CProdGroupPrefs::StoreKey(Entry entry)
{
    return kStoreKeys[entry];
}

wxString CProdGroupPrefs::KeyOf(Entry entry)
{
    const int key = kStoreKeys[entry];
    if (key < 0)
        return "ProofApprovedWithChangeStatus";
    return CReadPrefs::Info(static_cast<CReadPrefs::Key>(key)).key;
}

int CProdGroupPrefs::FindEntry(const wxString& key)
{
    static const CNameIndex index = [] {
        CNameIndex entries;
        for (int i = 0; i < EntryCount; ++i)
            entries.Add(KeyOf(static_cast<Entry>(i)), i);
        return entries;
    }();
    return index.Find(key);
}

bool CProdGroupPrefs::AssignSetting(const wxString& name, const wxString& value)
{
    const int entry = FindEntry(name);
    if (entry < 0 || entry == ADSCENARIOID || entry == COMPSCENARIOID)
        return false;
    m_values[entry] = value;
    return true;
}

int32_t ProdGroupSettingInt(const CProdGroupPrefs& group, CProdGroupPrefs::Entry entry, int32_t fallback)
{
    return ReadSettingInt(CProdGroupPrefs::KeyOf(entry), group.Get(entry), fallback);
}
