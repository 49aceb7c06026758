#pragma once
/// The process-wide values of the session layer: what start-up loads once
/// after the login (see StartupLoaders.h). Loaded on the UI thread, read
/// afterwards from every thread: each value is read whole (atomics, or
/// copies under a lock). The session reset puts them back.
#include "Common/Base/CGuardedValue.h"

#include <wx/string.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

/// ID and NAME of every maintenance scenario, in parallel.
extern CGuardedValue<std::vector<wxString>> MaintenanceScenarioIds;
extern CGuardedValue<std::vector<wxString>> MaintenanceScenarioNames;
/// "PrefsAppSorwickSettingsEnable" is exactly "1".
extern std::atomic<bool> SorwickSettingsEnabled;

/// Days a password stays valid, as stored ("0": never expires).
extern CGuardedValue<wxString> PasswordInterval;
extern CGuardedValue<wxString> MinPasswordLength;
/// The stored value reads "TRUE" in any letter case.
extern std::atomic<bool> PasswordDigitRequired;
extern std::atomic<bool> MixedCasePasswordRequired;
/// The user's password is older than the interval allows.
extern std::atomic<bool> MustChangePassword;

/// The production method that marks an ad camera-ready: -2 until loaded,
/// -3 when the setting has no row.
extern std::atomic<int32_t> CameraReadyProdMethodId;

/// Id and Name of every business-area type, by id.
extern CGuardedValue<std::vector<wxString>> BusinessAreaTypeIds;
extern CGuardedValue<std::vector<wxString>> BusinessAreaTypeNames;

/// Production-action name to its id text.
class CProdActionIds
{
public:
    void Set(const wxString& name, const wxString& id);
    /// False, with `id` untouched, for a name that isn't loaded.
    bool Find(const wxString& name, wxString& id) const;
    void Clear();
    size_t Size() const;

private:
    mutable std::mutex m_lock;
    std::map<wxString, wxString> m_ids;
};
extern CProdActionIds ProdActionIds;
