#include "Common/Session/LoginState.h"

#include "Common/Base/SessionState.h"

CGuardedValue<std::vector<wxString>> MaintenanceScenarioIds;
CGuardedValue<std::vector<wxString>> MaintenanceScenarioNames;
std::atomic<bool> SorwickSettingsEnabled{false};
CGuardedValue<wxString> PasswordInterval;
CGuardedValue<wxString> MinPasswordLength;
std::atomic<bool> PasswordDigitRequired{false};
std::atomic<bool> MixedCasePasswordRequired{false};
std::atomic<bool> MustChangePassword{false};
std::atomic<int32_t> CameraReadyProdMethodId{-2};
CGuardedValue<std::vector<wxString>> BusinessAreaTypeIds;
CGuardedValue<std::vector<wxString>> BusinessAreaTypeNames;
CProdActionIds ProdActionIds;

namespace
{
const bool g_reset = [] {
    RegisterSessionReset([] {
        MaintenanceScenarioIds.Set({});
        MaintenanceScenarioNames.Set({});
        SorwickSettingsEnabled = false;
        PasswordInterval.Set(wxString());
        MinPasswordLength.Set(wxString());
        PasswordDigitRequired = false;
        MixedCasePasswordRequired = false;
        MustChangePassword = false;
        CameraReadyProdMethodId = -2;
        BusinessAreaTypeIds.Set({});
        BusinessAreaTypeNames.Set({});
        ProdActionIds.Clear();
    });
    return true;
}();
}  // namespace

void CProdActionIds::Set(const wxString& name, const wxString& id)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_ids[name] = id;
}

bool CProdActionIds::Find(const wxString& name, wxString& id) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_ids.find(name);
    if (it == m_ids.end())
        return false;
    id = it->second;
    return true;
}

void CProdActionIds::Clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_ids.clear();
}

size_t CProdActionIds::Size() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_ids.size();
}
