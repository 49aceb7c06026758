#include "Common/Text/NumberText.h"
#include "Common/Db/StartupTables.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Db/DbRowReader.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/SqlText.h"
#include "Common/RefData/LookupTables.h"

using tinyxml2::XMLElement;

namespace
{
void ReadGroupIds(const CResultXml& xml, int32_t groupId, CProdGroupIdTable& table)
{
    std::vector<int32_t> ids;
    for (const XMLElement* row = xml.FirstRow(); row; row = CResultXml::NextRow(row))
        if (DbRow::Has(row, "COL"))
            ids.push_back(DbRow::Int(row, "COL", 0));
    if (!ids.empty())
        table.InsertIdList(groupId, ids);
}

void ReadUnitTypes(const CResultXml& xml)
{
    CFinUnitTypeTbl* table = CFinUnitTypeTbl::Instance();
    for (const XMLElement* row = xml.FirstRow(); row; row = CResultXml::NextRow(row))
    {
        CFinUnitTypeRow unit;
        DbRow::Text(row, "COL2", unit.name);
        unit.width = DbRow::Int(row, "COL3", 0);
        unit.height = DbRow::Int(row, "COL4", 0);
        table->Insert(DbRow::Int(row, "COL1", 0), unit);
    }
}

void ReadNamedRows(const CResultXml& xml, CNameTable& table)
{
    for (const XMLElement* row = xml.FirstRow(); row; row = CResultXml::NextRow(row))
        table.Insert(DbRow::Int(row, "COL1", 0), DbRow::Text(row, "COL2"));
}

bool LoadGroupIds(const wxString& sql, const std::vector<int32_t>& groupIds, CProdGroupIdTable& table)
{
    const size_t count = groupIds.size();
    for (size_t i = 0; i < count; ++i)
    {
        CDbSelect select;
        if (select.Run(sql + SqlInt(groupIds[i])))
        {
            const size_t refusedBefore = DbRow::RefusedNumbers();
            CProdGroupIdTable read;
            ReadGroupIds(select.Result(), groupIds[i], read);
            if (AcceptAnswerNumbers(refusedBefore, sql))
                ReadGroupIds(select.Result(), groupIds[i], table);
        }
    }
    return false;
}

bool LoadNamed(const wxString& sql, CNameTable& table)
{
    CDbSelect select;
    if (select.Run(sql))
    {
        const size_t refusedBefore = DbRow::RefusedNumbers();
        CNameTable read;
        ReadNamedRows(select.Result(), read);
        if (AcceptAnswerNumbers(refusedBefore, sql))
            ReadNamedRows(select.Result(), table);
    }
    return false;
}
}

bool LoadProdGroupAdTypes(const std::vector<int32_t>& groupIds)
{
    return LoadGroupIds("SELECT AdTypeId as COL from KV_PRODGROUPADTYPE WHERE PRODUCTIONGROUPID = ", groupIds,
                        *CKvProdGroupAdTypeTbl::Instance());
}

bool LoadProdGroupProdMethods(const std::vector<int32_t>& groupIds)
{
    return LoadGroupIds("Select ProdMethodId as COL from KV_PRODGROUPPRODMETHOD WHERE PRODUCTIONGROUPID = ",
                        groupIds, *CKvProdGroupProdMethodTbl::Instance());
}

bool LoadProdGroupProducts(const std::vector<int32_t>& groupIds)
{
    return LoadGroupIds("Select ProductId as COL from KV_PRODGROUPPRODUCT WHERE PRODUCTIONGROUPID = ", groupIds,
                        *CKvProdGroupProductTbl::Instance());
}

bool LoadProdGroupPlacements(const std::vector<int32_t>& groupIds)
{
    return LoadGroupIds("Select PlacementId as COL from KV_PRODGROUPPLACEMENT WHERE PRODUCTIONGROUPID = ", groupIds,
                        *CKvProdGroupPlacementTbl::Instance());
}

bool LoadProdGroupAdPositions(const std::vector<int32_t>& groupIds)
{
    return LoadGroupIds("SELECT ADPOSITIONID AS COL FROM KV_PRODGROUPADPOSITION WHERE PRODUCTIONGROUPID = ",
                        groupIds, *CKvProdGroupAdPositionTbl::Instance());
}

bool LoadProdGroupCampaignTypes(const std::vector<int32_t>& groupIds)
{
    return LoadGroupIds("SELECT CAMPAIGNTYPEID AS COL FROM KV_PRODGROUPCAMPAIGNTYPE WHERE PRODUCTIONGROUPID = ",
                        groupIds, *CKvProdGroupCampaignTypeTbl::Instance());
}

bool LoadProdGroupUnitTypes(const std::vector<int32_t>& groupIds)
{
    return LoadGroupIds("SELECT INTERNETUNITID AS COL FROM KV_PRODGROUPUNITTYPE WHERE PRODUCTIONGROUPID = ", groupIds,
                        *CKvProdGroupInternetUnitTbl::Instance());
}

bool LoadInternetUnitTypes()
{
    CDbSelect select;
    if (select.Run("SELECT ID AS COL1, NAME AS COL2, WIDTH AS COL3, HEIGHT AS COL4 FROM CFINUNITTYPE"))
        ReadUnitTypes(select.Result());
    return false;
}

bool LoadInternetSections()
{
    return LoadNamed("SELECT ID AS COL1, NAME AS COL2 FROM CFINSECTION", *CFinSectionTbl::Instance());
}

bool LoadInternetPages()
{
    return LoadNamed("SELECT ID AS COL1, NAME AS COL2 FROM CFINPAGE", *CFinPageTbl::Instance());
}

bool LoadInternetCampaignTypes()
{
    return LoadNamed("SELECT ID AS COL1, NAME AS COL2 FROM CFINCAMPAIGNTYPE", *CFinCampaignTypeTbl::Instance());
}

bool LoadInternetCampaignCategories()
{
    return LoadNamed("SELECT ID AS COL1, NAME AS COL2 FROM CFINCAMPAIGNCATEGORY",
                     *CFinCampaignCategoryTbl::Instance());
}

void ReloadStartupTables()
{
    if (!IsInternetAdEnabled())
        return;
    LoadInternetCampaignCategories();
    LoadInternetCampaignTypes();
    LoadInternetPages();
    LoadInternetSections();
    LoadInternetUnitTypes();
    const std::vector<int32_t> groups = CKvProdGroupUsersTbl::Instance()->GetGroupIds();
    LoadProdGroupUnitTypes(groups);
    LoadProdGroupCampaignTypes(groups);
}

bool ParseGroupIdRows(const std::string& answer, int32_t groupId, CProdGroupIdTable& table)
{
    return ReadAnswer(answer, "ParseGroupIdRows", [&](const CResultXml& xml) { ReadGroupIds(xml, groupId, table); });
}

bool ParseInternetUnitTypeRows(const std::string& answer)
{
    return ReadAnswer(answer, "ParseInternetUnitTypeRows", ReadUnitTypes);
}

bool ParseInternetNamedRows(const std::string& answer, CNameTable& table)
{
    return ReadAnswer(answer, "ParseInternetNamedRows", [&](const CResultXml& xml) { ReadNamedRows(xml, table); });
}
