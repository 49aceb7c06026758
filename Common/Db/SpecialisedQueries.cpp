#include "Common/Text/NumberText.h"
#include "platform/AsciiCase.h"
#include "Common/Db/SpecialisedQueries.h"
#include "Common/Text/CUtils.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Db/DbRowReader.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/WriteResult.h"
#include "Common/RefData/CAoProductsTbl.h"
#include "Common/RefData/CGraphicTypeTbl.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/RefData/CUsrUsersTbl.h"

#include <wx/tokenzr.h>
#include <cwctype>
#include <string>

using tinyxml2::XMLElement;

namespace
{
const wxString kJobTypeUsers =
    "select COALESCE(u.userfname, '') + ' '  + COALESCE(u.UserMName, '') + ' ' + COALESCE(u.userlname, '') AS COL1, u.userid AS COL2 from usrusers u \t                                        \tinner join kv_ProdGroupUsers kvp on u.userid = kvp.userid \t\t\t\t                                and u.LoginDisabledFlag = 0  and JobFunctionId IN                                                 (select cast(varvalue as int) from shappsettings where varname = 'PrefsKVJobFunction')\t\t\t\t\t\t\t\t\t\t\t\tand kvp.ProductionGroupId = ";
const wxString kSpecificJobTypeUsers =
    "select COALESCE(u.userfname, '') + ' ' + COALESCE(u.UserMName, '') + ' ' + COALESCE(u.userlname, '') AS COL1, u.userid AS COL2 from usrusers u \t                                        \tinner join kv_ProdGroupUsers kvp on u.userid = kvp.userid \t\t\t\t                                and u.LoginDisabledFlag = 0  and JobFunctionId IN (^1)                                                and kvp.ProductionGroupId = ";
const wxString kAllUsers =
    "select COALESCE(u.userfname, '') + ' ' + COALESCE(u.UserMName, '') + ' ' + COALESCE(u.userlname, '')  AS COL1 , u.userid AS COL2 from usrusers u \t\t                                         inner join kv_ProdGroupUsers kvp on u.userid = kvp.userid \t\t\t\t                                 and u.LoginDisabledFlag = 0 and kvp.ProductionGroupId = ";

/// The service's date at the start of the text; anything after the day
/// (the service sends a time) is not read. Unreadable: field untouched.
void ReadDate(const XMLElement* row, const char* column, wxDateTime& field)
{
    DbRow::Date(row, column, field);
}

CComponentFileInfo ReadComponent(const XMLElement* row)
{
    CComponentFileInfo info;
    DbRow::Text(row, "C1", info.id);
    DbRow::Text(row, "C2", info.description);
    DbRow::Text(row, "C3", info.name);
    DbRow::Text(row, "C4", info.notes);
    ReadDate(row, "C5", info.dateCreated);
    ReadDate(row, "C6", info.dateLastModified);
    ReadDate(row, "C7", info.dateLastAccessed);
    info.colorContentType = DbRow::Int(row, "C8", info.colorContentType);
    info.graphicTypeId = DbRow::Int(row, "C9", -1);
    DbRow::Text(row, "C10", info.width);
    DbRow::Text(row, "C11", info.depth);
    info.creatingUserId = DbRow::Int(row, "C12", -1);
    info.lastModifyUserId = DbRow::Int(row, "C13", -1);
    info.lastAccessUserId = DbRow::Int(row, "C14", -1);
    DbRow::Text(row, "C15", info.productionGroupId);
    info.statusId = DbRow::Int(row, "C17", 0);
    info.size = DbRow::Decimal(row, "C18", 0.0) * 0.0009765625;
    info.watchFolderId = DbRow::Int(row, "C20", -1);
    info.attributeId = DbRow::Int(row, "C21", -1);
    const wxString used = DbRow::Has(row, "C22") ? DbRow::Text(row, "C22") : wxString("0");
    const wxString associations = DbRow::Has(row, "C23") ? DbRow::Text(row, "C23") : wxString("0");
    info.usedCount = DbRow::Int(row, "C22", 0);
    info.associationCount = DbRow::Int(row, "C23", 0);
    info.neverDeleteFlag = DbRow::Int(row, "C24", 0);
    if (DbRow::Has(row, "C25"))
        ArchiveStateText(info.fileStatusText, DbRow::Int(row, "C25", -1));
    ReadDate(row, "C26", info.lastEditDate);

    if (const wxString* extension = CGraphicTypeTbl::Instance()->GetName(info.graphicTypeId))
        info.extension = *extension;
    info.extensionUpper = AsciiUpper(info.extension);
    if (info.associationCount != 0)
        info.usageText = used + "/" + associations;
    int32_t groupId = 0;
    if (!info.productionGroupId.empty() && DbRow::IntText(info.productionGroupId, "C15", groupId))
        if (const wxString* group = CKvProdGroupUsersTbl::Instance()->GetName(groupId))
            info.productionGroupName = *group;
    return info;
}
}

bool RunFourValueQuery(const wxString& sql, wxString& first, wxString& second, wxString& third, wxString& fourth,
                       bool* answered)
{
    CDbSelect select;
    const bool ran = select.Run(sql);
    if (answered)
        *answered = ran;
    if (!ran)
        return false;
    for (const XMLElement* row = select.FirstRow(); row; row = CResultXml::NextRow(row))
    {
        DbRow::Text(row, "COL1", second);
        DbRow::Text(row, "COL2", first);
        // The customer id comes byte by byte, as it always has.
        if (const char* customer = DbRow::Raw(row, "COL3"))
            third = WidenBytes(customer);
        DbRow::Text(row, "COL4", fourth);
    }
    return false;
}

bool RunAdSizeQuery(const wxString& sql, std::vector<CAdSizeRow>& rows, bool* answered)
{
    CDbSelect select;
    const bool ran = select.Run(sql, DbFailure::Quiet);
    if (answered)
        *answered = ran;
    if (ran)
        for (const XMLElement* row = select.FirstRow(); row; row = CResultXml::NextRow(row))
        {
            CAdSizeRow size;
            for (int i = 0; i < 11; ++i)
                DbRow::Text(row, ("COL" + std::to_string(i + 1)).c_str(), size.col[i]);
            rows.push_back(size);
        }
    return !rows.empty();
}

bool RunPageMarginQuery(const wxString& sql, std::vector<CPageMarginRow>& rows, bool* answered)
{
    CDbSelect select;
    const bool ran = select.Run(sql, DbFailure::Quiet);
    if (answered)
        *answered = ran;
    if (ran)
        for (const XMLElement* row = select.FirstRow(); row; row = CResultXml::NextRow(row))
        {
            CPageMarginRow margins;
            for (int i = 0; i < 14; ++i)
                DbRow::Text(row, ("COL" + std::to_string(i + 1)).c_str(), margins.col[i]);
            rows.push_back(margins);
        }
    return !rows.empty();
}

bool RunAdLookupQuery(const wxString& sql, std::vector<CAdLookupRow>& rows, bool rankMode, bool isPreprint,
                      bool* answered)
{
    CDbSelect select;
    const bool ran = select.Run(sql, DbFailure::Quiet);
    if (answered)
        *answered = ran;
    if (!ran)
    {
        KVLOG("Query Failed", sql);
        return false;
    }
    // Rows of earlier lookups in the same vector are never merged away.
    const size_t firstOwn = rows.size();
    const size_t refusedBefore = DbRow::RefusedNumbers();
    int32_t current = 0;
    int32_t previous = 0;
    int32_t counted = 0;
    const CAoProductsTbl* products = CAoProductsTbl::Instance();
    for (const XMLElement* row = select.FirstRow(); row; row = CResultXml::NextRow(row))
    {
        CAdLookupRow entry;
        DbRow::Text(row, "COL1", entry.number);
        const wxString date = DbRow::Text(row, "COL2");
        entry.date = date.BeforeFirst('T');
        DbRow::Text(row, "COL3", entry.colour);
        DbRow::Text(row, "COL4", entry.accountNumber);
        DbRow::Text(row, "COL7", entry.accountId);
        DbRow::Text(row, "COL5", entry.customerName);
        DbRow::Text(row, "COL6", entry.salesRep);
        DbRow::Text(row, "COL8", entry.adId);
        if (const wxString* product = products->GetName(DbRow::Int(row, "COL9", 0)))
            entry.product = *product;
        entry.isPreprint = isPreprint;
        entry.isInternet = rankMode;

        if (rankMode)
        {
            if (DbRow::Has(row, "COL1"))
                ++counted;
            if (DbRow::Has(row, "RANK"))
            {
                previous = current;
                current = DbRow::Int(row, "RANK", 0);
            }
            if (current == previous && counted != 1 && rows.size() > firstOwn)
                rows.pop_back();
        }
        rows.push_back(entry);
    }
    if (!AcceptAnswerNumbers(refusedBefore, sql, DbFailure::Quiet))
    {
        rows.resize(firstOwn);
        if (answered)
            *answered = false;
    }
    return false;
}

WriteResult UpdateComponentTexts(wxString externalName, wxString description, wxString notes,
                                 const wxString& componentId)
{
    wxString id;
    if (!SqlCheckedInt(componentId, id))
    {
        KVLOG("Component id is not a number", componentId);
        return WriteResult::RefusedWith(std::string());
    }
    const wxString sql = FillSqlTemplate("UPDATE KV_GRAPHICADLOGO SET EXTERNALNAME = '^1', DESCRIPTION = '^2', "
                                         "NOTES = '^3' WHERE GRAPHICADLOGOID = ^4",
                                         {SqlEscape(externalName), SqlEscape(description), SqlEscape(notes), id});
    // The same texts written again do no harm.
    return RunWrite(WriteCall::Statement(sql), Settle::SendAgain());
}

int RunComponentDetailsQuery(const wxString& sql, std::vector<CComponentFileInfo>& components)
{
    CDbSelect select;
    if (!select.Run(sql))
        return -1;
    components.clear();
    const size_t refusedBefore = DbRow::RefusedNumbers();
    for (const XMLElement* row = select.FirstRow(); row; row = CResultXml::NextRow(row))
        components.push_back(ReadComponent(row));
    if (!AcceptAnswerNumbers(refusedBefore, sql))
    {
        components.clear();
        return -1;
    }
    return static_cast<int>(components.size());
}

bool RunComponentListQuery(const wxString& sql, wxString& name, wxString& description, wxString& graphicType,
                           wxString& id, wxString& productionGroup)
{
    CDbSelect select;
    if (!select.Run(sql))
        return false;
    if (const XMLElement* row = select.FirstRow())
    {
        name = DbRow::Text(row, "COL2");
        description = DbRow::Text(row, "COL3");
        graphicType = DbRow::Text(row, "COL4");
        id = DbRow::Text(row, "COL1");
        productionGroup = DbRow::Text(row, "COL5");
    }
    return true;
}

bool RunContactPersonQuery(const wxString& sql, std::vector<CContactPersonRow>& rows)
{
    CDbSelect select;
    if (!select.Run(sql))
        return false;
    for (const XMLElement* row = select.FirstRow(); row; row = CResultXml::NextRow(row))
    {
        CContactPersonRow person;
        DbRow::Text(row, "ACCOUNTID", person.accountId);
        DbRow::Text(row, "CONTACTPERSONID", person.contactPersonId);
        DbRow::Text(row, "TITLE", person.title);
        DbRow::Text(row, "FIRSTNAME", person.firstName);
        DbRow::Text(row, "MIDDLEINITIAL", person.middleInitial);
        DbRow::Text(row, "LASTNAME", person.lastName);
        DbRow::Text(row, "PHONE", person.phone);
        DbRow::Text(row, "EXT", person.extension);
        DbRow::Text(row, "CELLPHONE", person.cellPhone);
        DbRow::Text(row, "EMAIL", person.email);
        DbRow::Text(row, "SEX", person.sex);
        DbRow::Text(row, "BUSINESSAREAID", person.businessAreaId);
        if (const char* flag = DbRow::Raw(row, "PRIMARYCONTACTFLAG"))
            person.isPrimaryContact = std::strcmp(flag, "true") == 0 || std::strcmp(flag, "1") == 0;
        rows.push_back(person);
    }
    return true;
}

void GetAssignedToUserQuery(const wxString& productionGroupId, std::vector<wxString>& names,
                            std::vector<wxString>& userIds)
{
    wxString groupId;
    if (!SqlCheckedInt(productionGroupId, groupId))
    {
        KVLOG("Production group id is not a number", productionGroupId);
        return;
    }
    const CUsrUsersTbl* users = CUsrUsersTbl::Instance();
    wxString sql;
    if (users->m_bLimitByJobType && users->m_bLimitBySpecJobType)
    {
        // The list comes from a stored setting: only its numbers go into the SQL.
        std::vector<int32_t> ids;
        wxStringTokenizer pieces(SpecificJobFunctionList, ",");
        while (pieces.HasMoreTokens())
        {
            int32_t id = 0;
            if (ParseDbInteger(pieces.GetNextToken(), id))
                ids.push_back(id);
        }
        sql = FillSqlTemplate(kSpecificJobTypeUsers, {ids.empty() ? wxString("-1") : SqlIntList(ids)});
    }
    else if (users->m_bLimitByJobType)
        sql = kJobTypeUsers;
    else
        sql = kAllUsers;
    sql += groupId;
    if (IsOracleDialect)
    {
        sql.Replace("+", "||");
        // Oracle's "||" leaves a missing part out by itself.
        for (const char* part : {"u.userfname", "u.UserMName", "u.userlname"})
            sql.Replace(wxString("COALESCE(") + part + ", '')", part);
    }
    AppendTwoColumnQuery(sql, names, userIds);
}

bool GetUserJobFunctionLimit(wxString& limit)
{
    SpecificJobFunctionList.clear();
    // Read as lists: no row is an answer here, a failed call none.
    std::vector<wxString> jobFunctions;
    if (!RunListQuery("Select JobFunctionId from UsrUsers where userid = " + SqlInt(LoggedInUserId), jobFunctions))
        return false;
    int32_t jobFunctionId = 0;
    if (jobFunctions.empty() || !ParseDbInteger(jobFunctions.front(), jobFunctionId))
        return true;
    std::vector<wxString> values;
    if (!RunListQuery("Select varvalue From ShappSettings where ProgramId = 163 AND VarName = "
                      "'PrefsKVSpecificJobFunction' AND Varvalue like '" +
                          SqlInt(jobFunctionId) + "-%'",
                      values))
        return false;
    const wxString value = values.empty() ? wxString() : values.front();
    if (value.empty())
        return true;
    wxString list = value.AfterFirst('-');
    if (list.empty())
        list = "-1";
    limit = list;
    SpecificJobFunctionList = list;
    return true;
}
