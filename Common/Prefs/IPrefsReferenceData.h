#pragma once
/// What the preferences read from the reference tables: the logged-in user's
/// production groups and the production statuses. The store reads the
/// program's lookup tables (CPrefsReferenceTables) unless a test installs
/// other data with CReadPrefs::SetReferenceData.
#include <wx/string.h>
#include <cstdint>
#include <vector>

class IPrefsReferenceData
{
public:
    virtual ~IPrefsReferenceData() = default;
    /// The user's production-group ids, in the order of the user's group list.
    virtual std::vector<int32_t> UserGroupIds() const = 0;
    /// Their names, position for position.
    virtual std::vector<wxString> UserGroupNames() const = 0;
    /// The name of a production status; empty for an unknown id.
    virtual wxString ProdStatusName(int32_t id) const = 0;
    /// Every production status name, in table order.
    virtual std::vector<wxString> ProdStatusNames() const = 0;
    /// The id of the production status with that name; -1 when none.
    virtual int32_t ProdStatusId(const wxString& name) const = 0;
};
