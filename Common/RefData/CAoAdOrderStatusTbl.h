#pragma once
/// Booking statuses of orders (AOADORDERSTATUS) in the database's order, with
/// their meanings.
#include "Common/RefData/COrderedNameTable.h"
#include "Common/RefData/CTableSingleton.h"

class CAoAdOrderStatusTbl : public COrderedNameTable, public CTableSingleton<CAoAdOrderStatusTbl>
{
public:
    void Clear() override;
    /// Records one loaded row; `position` is its index in the load order.
    void Insert(int32_t id, int32_t meaning, const wxString& name, int32_t position);
    /// The status's name; null when absent.
    const wxString* GetNameById(int32_t id) const { return ItemAt(m_names, PositionOf(id)); }
    /// The meaning of a status; -1 when absent.
    int32_t GetMeaning(int32_t id) const;
    /// The first status (in load order) with this meaning; -1 when none.
    int32_t GetIdByMeaning(int32_t meaning) const;

private:
    std::map<int32_t, int32_t> m_meaningPositions;
    std::vector<int32_t> m_meanings;
};
