#include "src/components/ComponentQueries.h"

#include "Common/Base/SessionState.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SpecialisedQueries.h"
#include "Common/Db/SqlText.h"
#include "Common/Text/NumberText.h"
#include "src/components/ComponentsModel.h"
#include "src/dblayer/NamedSelects.h"

std::vector<CComponentRow> LoadComponents(const AdReference& ad, uint32_t campaignUnitId, bool* read)
{
    std::vector<CComponentRow> rows;
    const wxString sql = ComponentsSqlForAd(ad, campaignUnitId, IsOracleDialect);
    const bool fetched = sql.empty() || FetchComponentDetails(sql, rows);
    if (read)
        *read = fetched;
    // Rows a failed parse left half read are no list either.
    if (!fetched)
        rows.clear();
    return rows;
}

bool AnyPreflightFinished(const std::vector<wxString>& componentIds)
{
    std::vector<int32_t> ids;
    for (const wxString& id : componentIds)
    {
        int32_t value = 0;
        if (!ParseDbInteger(id, value))
            return false;
        ids.push_back(value);
    }
    if (ids.empty())
        return false;
    wxString list;
    for (int32_t id : ids)
        list << (list.empty() ? "" : ",") << SqlInt(id);
    wxString count;
    RunScalarQuery(FillSqlTemplate("Select Count(*) as COL from KV_COMPPREFLIGHTDETAIL where ^1 "
                                   "and PREFLIGHTSTATUS = 4",
                                   {SqlInList("ComponentId", list, IsOracleDialect, " IN(")}),
                   count);
    return !count.empty() && count != "0";
}

std::optional<bool> ComponentStillExists(const wxString& componentId)
{
    long id = 0;
    if (!componentId.ToLong(&id))
        return false;
    std::vector<wxString> values;
    if (!RunListQuery("SELECT GRAPHICADLOGOID as COL FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID = " + SqlInt(id),
                      values))
        return std::nullopt;
    return !values.empty() && !values.front().empty();
}

bool ReadImportedComponent(const wxString& componentId, CComponentFileInfo& info)
{
    long id = 0;
    if (!componentId.ToLong(&id))
        return false;
    std::vector<CComponentFileInfo> found;
    if (RunComponentDetailsQuery(ImportedComponentSql(componentId), found) <= 0)
        return false;
    info = found.front();
    return true;
}
