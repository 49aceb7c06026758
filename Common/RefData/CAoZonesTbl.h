#pragma once
/// Zones (AOZONES) in the order the database lists them.
#include "Common/RefData/ACorvexTable.h"
#include "Common/RefData/CTableSingleton.h"
#include "Common/RefData/CaseInsensitiveMap.h"
#include <map>
#include <vector>

class CAoZonesTbl : public ACorvexTable, public CTableSingleton<CAoZonesTbl>
{
public:
    const wxString* GetName(int32_t id) const override;
    void Clear() override;

    /// Records one loaded row; `position` is its index in the load order.
    void Insert(int32_t id, const wxString& name, int32_t position);
    /// The id of the zone with this name (any case, same length); -1 when none.
    int32_t GetIndexedId(const wxString& name) const;

    const std::vector<wxString>& GetNames() const { return m_names; }
    const std::vector<int32_t>& GetIds() const { return m_ids; }

private:
    std::map<int32_t, int32_t> m_idPositions;
    CaseInsensitiveMap m_namePositions;
    std::vector<wxString> m_names;
    std::vector<int32_t> m_ids;
};
