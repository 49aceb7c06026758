#pragma once
/// The ids a production group is linked to (ad types, products ...), per
/// group of the user, in the database's order.
#include "Common/RefData/CRecordTable.h"

#include <algorithm>
#include <vector>

class CProdGroupIdTable : public CRecordTable<std::vector<int32_t>>
{
public:
    /// Adds the group's list unless the group already has one.
    void InsertIdList(int32_t groupId, const std::vector<int32_t>& ids) { Insert(groupId, ids); }
    /// True when every group has a list (also for no groups at all).
    bool ContainsAll(const std::vector<int32_t>& groupIds) const
    {
        return std::all_of(groupIds.begin(), groupIds.end(), [this](int32_t id) { return Find(id) != nullptr; });
    }

protected:
    /// The ids linked to any of the groups, each once and ascending, with
    /// their names from `reference`; ids the reference table lacks are left out.
    template <class Reference>
    void Union(const std::vector<int32_t>& groupIds, const Reference& reference,
               std::vector<const wxString*>& names, std::vector<int32_t>& ids) const
    {
        std::vector<int32_t> all;
        for (int32_t group : groupIds)
            if (const std::vector<int32_t>* list = Find(group))
                all.insert(all.end(), list->begin(), list->end());
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        for (int32_t id : all)
            if (const wxString* name = reference.GetName(id))
            {
                names.push_back(name);
                ids.push_back(id);
            }
    }

private:
    // Lists go in through InsertIdList only.
    using CRecordTable<std::vector<int32_t>>::Insert;
};
