#pragma once
/// The logged-in user's production groups in priority order, with their
/// names and the id list "(3,7,12)" that SQL builders put after IN.
#include "Common/RefData/COrderedNameTable.h"
#include "Common/RefData/CTableSingleton.h"

#include <string>

class CKvProdGroupUsersTbl : public COrderedNameTable, public CTableSingleton<CKvProdGroupUsersTbl>
{
public:
    void Clear() override;
    /// The loader appends the user's group ids in the database's order.
    void AppendGroupId(int32_t id) { m_ids.push_back(id); }
    /// Keeps the groups the production-group table knows, orders them by
    /// priority (stable) and builds names, look-ups and the id-list text.
    void BuildGroupList();
    const std::vector<int32_t>& GetGroupIds() const { return m_ids; }
    const std::vector<wxString>& GetGroupNames() const { return m_names; }
    /// "(3,7,12)"; empty while the user has no group.
    std::string GetGroupIdList() const { return m_idListText; }
    /// The position of a group in the list; -1 when absent.
    int32_t IndexOfGroup(int32_t id) const;

private:
    std::string m_idListText;
};
