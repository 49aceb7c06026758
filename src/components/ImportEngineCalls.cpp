#include "src/components/ImportEngineCalls.h"

// Until the import engine is in, nothing is stored: every call fails.
bool ImportDialogComponent(CComponentFileInfo&, const CImportAssocData&, int&, bool, const wxString&,
                           const wxString&, wxString&)
{
    return false;
}

bool AssociateExistingComponent(const wxString&, const wxString&, const wxString&, bool, const wxString&, wxString&)
{
    return false;
}

bool AssociateExistingInternet(const wxString&, const wxString&, bool, const wxString&)
{
    return false;
}

void CopyExistingToGroup(const wxString&, const wxString&, const wxString&, const std::vector<CAssociatedAdInfo>&,
                         uint32_t, wxString&, wxString&)
{
}

bool ComponentSizeFits(CComponentFileInfo&, const wxString&, bool)
{
    return true;
}
