#pragma once
/// Zones (AOZONES) in the order the database lists them.
#include "Common/RefData/COrderedNameTable.h"
#include "Common/RefData/CTableSingleton.h"

class CAoZonesTbl : public COrderedNameTable, public CTableSingleton<CAoZonesTbl>
{
public:
    /// Records one loaded row; `position` is its index in the load order.
    void Insert(int32_t id, const wxString& name, int32_t position) { Add(id, name, position); }
    const std::vector<wxString>& GetNames() const { return m_names; }
    const std::vector<int32_t>& GetIds() const { return m_ids; }
};
