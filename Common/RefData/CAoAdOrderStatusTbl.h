#pragma once
/// Booking statuses of orders (AOADORDERSTATUS) in the database's order, with
/// their meanings.
#include "Common/RefData/ACorvexTable.h"
#include "Common/RefData/CTableSingleton.h"
#include "Common/RefData/CaseInsensitiveMap.h"
#include <map>
#include <vector>

class CAoAdOrderStatusTbl : public ACorvexTable, public CTableSingleton<CAoAdOrderStatusTbl>
{
public:
    const wxString* GetName(int32_t id) const override;
    void Clear() override;

    /// Records one loaded row; `position` is its index in the load order.
    void Insert(int32_t id, int32_t meaning, const wxString& name, int32_t position);
    /// The id of the status with this name (any case, same length); -1 when none.
    int32_t GetIndexedId(const wxString& name) const;
    /// The meaning of a status; -1 when absent.
    int32_t GetMeaning(int32_t id) const;
    /// The first status (in load order) with this meaning; -1 when none.
    int32_t GetIdByMeaning(int32_t meaning) const;
    /// Replaces both vectors with the names and ids in load order.
    void GetNamesAndIds(std::vector<wxString>& names, std::vector<int32_t>& ids) const;

private:
    std::map<int32_t, int32_t> m_idPositions;
    CaseInsensitiveMap m_namePositions;
    std::map<int32_t, int32_t> m_meaningPositions;
    std::vector<int32_t> m_ids;
    std::vector<wxString> m_names;
    std::vector<int32_t> m_meanings;
};
