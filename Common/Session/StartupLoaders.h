#pragma once
/// What the program loads once after the login and the database-version
/// check, before the main frame exists: the user's id and groups with the
/// reference tables, the password policy, the camera-ready production
/// method, the business-area types and the production actions.
/// The values they load are in LoginState.h.
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <vector>

/// The parts start-up loads and which of them got no answer. A part is not
/// loaded when one of its calls failed (counted while start-up defers its
/// failure box, see CWebserviceFailuresDeferred) or its loader says so.
/// Without a required part the program cannot start; the others are named
/// in start-up's one box, and the lists that show them stay empty.
class CStartupParts
{
public:
    /// Runs `load`; false, with the part noted, when it got no answer.
    bool Load(const wxString& part, bool required, const std::function<bool()>& load);
    /// Whether `part` was loaded (also true for a part never tried).
    bool Loaded(const wxString& part) const;
    /// A required part got no answer: start-up must end.
    bool MustStop() const { return !m_requiredMissing.empty(); }
    const std::vector<wxString>& Missing() const { return m_missing; }
    /// For start-up's box: why the program ends, or what it works without.
    wxString Detail() const;

private:
    std::vector<wxString> m_missing;
    std::vector<wxString> m_requiredMissing;
};

/// Reference tables, the user's id and production groups with their id
/// sets, maintenance scenarios, attributes, group and outsourcing settings,
/// the Sorwick switch and the production actions. False when a required part
/// got no answer (noted in `parts`), or when the answers say the user has
/// no production group (after the warning): the program must end.
bool LoadLoginData(CStartupParts& parts);
bool LoadLoginData();
/// False when no policy setting came back or the call failed: start-up must
/// end. After an answer without a setting the caller tells the user with
/// ReportMissingPasswordPolicy; a failed call is noted in `parts`.
bool LoadPasswordPolicy(CStartupParts& parts);
bool LoadPasswordPolicy();
/// Shows why start-up ends without a password policy, under "Login Error".
void ReportMissingPasswordPolicy();
/// False, with the id left as it was, when the setting got no answer.
bool LoadCameraReadyIdentification();
/// False when the types got no answer.
bool LoadBusinessAreaTypes();
/// False when the actions got no answer.
bool LoadProdActions();
/// The id of a loaded production action; 0 for a name not loaded or an id
/// that is not a number. Only reads.
int32_t GetProdActionId(const wxString& actionName);
