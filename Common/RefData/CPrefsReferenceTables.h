#pragma once
/// The preferences' view of the program's lookup tables: the user's
/// production groups and the production statuses, as loaded after login.
#include "Common/Prefs/IPrefsReferenceData.h"

class CPrefsReferenceTables : public IPrefsReferenceData
{
public:
    std::vector<int32_t> UserGroupIds() const override;
    std::vector<wxString> UserGroupNames() const override;
    wxString ProdStatusName(int32_t id) const override;
    std::vector<wxString> ProdStatusNames() const override;
    int32_t ProdStatusId(const wxString& name) const override;
};
