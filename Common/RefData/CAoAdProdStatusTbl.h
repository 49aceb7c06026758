#pragma once
/// Production statuses of ads (AOADPRODSTATUS) in the database's order, with
/// their colours; a second list holds those a user may set by hand.
#include "Common/RefData/COrderedNameTable.h"
#include "Common/RefData/CProdStatusRow.h"
#include "Common/RefData/CTableSingleton.h"

class CAoAdProdStatusTbl : public COrderedNameTable, public CTableSingleton<CAoAdProdStatusTbl>
{
public:
    void Clear() override;
    /// Records one loaded row; `position` is its index in the load order.
    void Insert(int32_t id, const CProdStatusRow& row, int32_t position);
    /// Writes the status's colour; outputs untouched when absent.
    void GetColour(int32_t id, int32_t& red, int32_t& green, int32_t& blue) const;
    const std::vector<wxString>& GetAllStatusNames() const { return m_names; }
    const std::vector<int32_t>& GetAllStatusIds() const { return m_ids; }
    const std::vector<CProdStatusRow>& GetAllStatusRows() const { return m_rows; }
    const std::vector<wxString>& GetManualStatusNames() const { return m_manualNames; }
    const std::vector<int32_t>& GetManualStatusIds() const { return m_manualIds; }

private:
    std::vector<int32_t> m_manualIds;
    std::vector<wxString> m_manualNames;
    std::vector<CProdStatusRow> m_rows;
};

/// The name of production status `id`; empty when the table is not loaded or
/// has no such status.
wxString ProdStatusName(int32_t id);
