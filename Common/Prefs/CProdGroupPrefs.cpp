#include "Common/Prefs/CProdGroupPrefs.h"

#include "Common/Base/SessionState.h"

std::vector<CProdGroupPrefs> ProdGroupSettingsList;

namespace
{
// The user's groups belong to the session.
const bool g_resetRegistered = (RegisterSessionReset([] { ProdGroupSettingsList.clear(); }), true);
}

namespace
{
const char* const kKeys[CProdGroupPrefs::EntryCount] = {
    "RootPath",
    "PrefsCompExternalPath",
    "AdFolderStruct",
    "GroupBy",
    "GroupByAdNumber",
    "IsEmbedFont",
    "WorkFlow",
    "Application",
    "Zoom",
    "Template",
    "PostScript",
    "AdPreview",
    "AdPreviewPath",
    "SpecsPrev",
    "Specified",
    "IsAdFolderStruct",
    "ProofSentStatus",
    "EProofSentStatus",
    "ProofApprovedStatus",
    "ProofDisapprovedStatus",
    "ProofApprovedWithChangeStatus",
    "ProofEditStatus",
    "PrefsOpenAdStatus",
    "PrefsCloseAdStatus",
    "PrefsResizeAdStatus",
    "PrefsCreateAdStatus",
    "PrefsRestartAdStatus",
    "PrefsAutoPickupFailAdStatus",
    "PrefsIsOpenAdCheck",
    "PrefsIsCloseAdCheck",
    "PrefsIsResizeAdCheck",
    "PrefsIsCreateAdCheck",
    "PrefsIsAutoAssignedToCheck",
    "PrefsIsAutoChangeStatusCheck",
    "PrefsIsAutoStatusAssignToCheck",
    "PrefsIsRestartAdCheck",
    "PrefsAssignToAdStatus",
    "PrefsProofOP2AdFolder",
    "PrefsProofFormat",
    "PrefsProofStatus",
    "PrefsProofNamingConvn",
    "PrefsProofBWPath",
    "PrefsProofColorPath",
    "PrefsEProofPath",
    "PrefsFinalNamingConvn",
    "PrefsFinalBWPath",
    "PrefsFinalColorPath",
    "PrefsIsSrchSubfolderCheck",
    "PrefsManuscriptPath",
    "PrefsIsStopAutoStatusAfterCrtOpt",
    "PrefsIsUseColDef",
    "PrefsRoundMM",
    "PrefsPreflightAdOnFinalOutput",
    "PrefsPreflightAdOnProofOutput",
    "PrefsIsApproveSalesRep",
    "PrefsAdFolderArchivePath",
    "PrefsCompOrigFolderArchPath",
    "PrefsCompHighResFolderArchPath",
    "PrefsCompLowResArchPath",
    "PrefsEproofArchivePath",
    "ADSCENARIOID",
    "COMPSCENARIOID",
    "PrefsImportedCompStatus",
    "IsAutoCreateFinalOutput",
    "SalesRepEmailFlag",
    "PrefsSorwickReminderOverrule",
    "PrefsSorwickReminderPeriod"};
}

wxString CProdGroupPrefs::KeyOf(Entry entry)
{
    return kKeys[entry];
}

int CProdGroupPrefs::FindEntry(const wxString& key)
{
    for (int i = 0; i < EntryCount; ++i)
    {
        if (key == kKeys[i])
            return i;
    }
    return -1;
}

bool CProdGroupPrefs::AssignSetting(const wxString& name, const wxString& value)
{
    const int entry = FindEntry(name);
    if (entry < 0 || entry == ADSCENARIOID || entry == COMPSCENARIOID)
        return false;
    m_values[entry] = value;
    return true;
}
