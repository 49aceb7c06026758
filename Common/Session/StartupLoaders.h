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

/// The parts start-up loads and which of them it went without. A part is
/// missing when one of its calls failed (counted while start-up defers its
/// failure box, see CWebserviceFailuresDeferred) or its loader says so, and,
/// where an empty answer leaves nothing to work from, when its last select
/// came back without a row. Without a required part that failed the program
/// cannot start; the others are named in start-up's one box, and what needs
/// them refuses (RefuseWithoutStartupPart).
class CStartupParts
{
public:
    /// Runs `load`; false, with the part noted, when it is missing.
    bool Load(const wxString& part, bool required, const std::function<bool()>& load, bool emptyIsMissing = false);
    /// Whether `part` was loaded (also true for a part never tried).
    bool Loaded(const wxString& part) const;
    /// A required part failed: start-up must end.
    bool MustStop() const;
    /// A call of a missing part failed (not only an empty answer).
    bool AnyFailed() const;
    const std::vector<wxString>& Missing() const { return m_missing; }
    /// For start-up's box: why the program ends, or what it works without.
    wxString Detail() const;

private:
    enum class Cause
    {
        Unreached,  ///< a call got no answer
        Refused,    ///< the service answered, and refused or could not be read
        Empty       ///< answered without a row
    };
    struct Gap
    {
        wxString part;
        bool required;
        Cause cause;
    };
    std::vector<wxString> m_missing;
    std::vector<Gap> m_gaps;
};

/// Whether start-up went without `part` (its name as start-up's box shows it).
bool StartupPartMissing(const wxString& part);
/// When start-up went without `part`: tells the user that what needs it
/// cannot be done until the next start, naming it, and returns true.
bool RefuseWithoutStartupPart(const wxString& part);
/// The same for the first missing one of `parts` (untranslated names): one box.
bool RefuseWithoutStartupParts(const std::vector<const char*>& parts);

/// Reference tables, the user's id and production groups with their id
/// sets, maintenance scenarios, attributes, group and outsourcing settings,
/// the Sorwick switch and the production actions. False when the user or
/// the user's groups could not be read (noted in `parts`), or when the
/// answers say the user has no production group (after the warning): the
/// program must end. What else failed is noted in `parts`.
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
