/*
 * Answers the preferences' questions about user groups and production statuses by asking the
 * shared lookup tables on each call. It caches nothing and returns copies, so a result already
 * handed out does not follow a later reload. A null table instance gives an empty result, or -1
 * for an id.
 */
#include "Common/RefData/CPrefsReferenceTables.h"

#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"

std::vector<int32_t> CPrefsReferenceTables::UserGroupIds() const
{
    const CKvProdGroupUsersTbl* groups = CKvProdGroupUsersTbl::Instance();
    return groups ? groups->GetGroupIds() : std::vector<int32_t>();
}

std::vector<wxString> CPrefsReferenceTables::UserGroupNames() const
{
    const CKvProdGroupUsersTbl* groups = CKvProdGroupUsersTbl::Instance();
    return groups ? groups->GetGroupNames() : std::vector<wxString>();
}

wxString CPrefsReferenceTables::ProdStatusName(int32_t id) const
{
    const CAoAdProdStatusTbl* statuses = CAoAdProdStatusTbl::Instance();
    // A null table and a null name from GetName both end up as null here, so the caller sees an
    // empty string in either case.
    const wxString* name = statuses ? statuses->GetName(id) : nullptr;
    return name ? *name : wxString();
}

std::vector<wxString> CPrefsReferenceTables::ProdStatusNames() const
{
    const CAoAdProdStatusTbl* statuses = CAoAdProdStatusTbl::Instance();
    return statuses ? statuses->GetAllStatusNames() : std::vector<wxString>();
}

int32_t CPrefsReferenceTables::ProdStatusId(const wxString& name) const
{
    const CAoAdProdStatusTbl* statuses = CAoAdProdStatusTbl::Instance();
    return statuses ? statuses->GetIndexedId(name) : -1;
}
