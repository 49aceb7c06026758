#pragma once
/// What the program loads once after the login and the database-version
/// check, before the main frame exists: the user's id and groups with the
/// reference tables, the password policy, the camera-ready production
/// method, the business-area types and the production actions.
///
/// Loaded on the UI thread, read afterwards from every thread: each value is
/// read whole (atomics, or copies under a lock).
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

/// Reference tables, the user's id and production groups with their id
/// sets, maintenance scenarios, attributes, group and outsourcing settings,
/// the Sorwick switch and the production actions. False when the user has no
/// production group (after the warning): the program must end.
bool LoadLoginData();
/// False when no policy setting came back (also after a failed call): start-up
/// must end; the caller tells the user with ReportMissingPasswordPolicy.
bool LoadPasswordPolicy();
/// Shows why start-up ends without a password policy, under "Login Error".
void ReportMissingPasswordPolicy();
void LoadCameraReadyIdentification();
void LoadBusinessAreaTypes();
/// Always true.
bool LoadProdActions();
/// The id of a loaded production action; 0 for a name not loaded or an id
/// that is not a number. Only reads.
int32_t GetProdActionId(const wxString& actionName);
