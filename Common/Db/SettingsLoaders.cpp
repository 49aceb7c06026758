#include "Common/Db/SettingsLoaders.h"
#include "Common/Prefs/PrefsState.h"

#include "Common/Text/NumberText.h"
#include "Common/Prefs/CConfig.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CProdGroupPrefs.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Text/CUtils.h"
#include "Common/Prefs/CUtilsLists.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Db/ColumnHeaders.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Db/WriteResult.h"
#include "Common/Db/InternetAdminProcedures.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/Prefs/ListColumnSets.h"

#include <wx/translation.h>

#include <algorithm>

namespace
{
using Key = CReadPrefs::Key;

const char* const kUserProgram = "161";

wxString UserIdText()
{
    wxString id;
    return LongToString(id, LoggedInUserId.load());
}

void LogQuery(const wxString& label, const wxString& sql)
{
    if (CConfig::Instance()->m_logQueries)
        KVLOG(label, sql);
}

// The value a missing setting is stored with: what the preferences hold.
wxString StoredForm(const CReadPrefs& prefs, Key key)
{
    switch (CReadPrefs::Info(key).kind)
    {
    case CReadPrefs::Kind::Integer:
        if (key == CReadPrefs::IsMaximizedWindow)
            return prefs.GetIsMaximizedWindow() ? "1" : "0";
        {
            wxString text;
            return LongToString(text, prefs.Int(key));
        }
    case CReadPrefs::Kind::Flag:
        return prefs.Flag(key) ? "1" : "0";
    case CReadPrefs::Kind::Text:
        break;
    }
    return prefs.Text(key);
}

void InsertUserSetting(const wxString& name, const wxString& value, const wxString& userId)
{
    // An insert: sent again it would add a second row. Lost, the next
    // start reads whether it is there and adds it then.
    const WriteResult r = SaveShAppSetting(name, value, kUserProgram, userId, Settle::None());
    if (!r.IsLanded())
    {
        if (!r.IsRefused())
            ShowWebserviceError();
        KVLOG("A user setting was not added", name);
    }
}

// Rewrites one stored column-layout row of the user.
void UpdateColumnRow(const wxString& header, const wxString& value)
{
    wxString statement = "UPDATE SHAPPSETTINGS SET VarValue = '";
    CReadPrefs::BuildUpdateSuffix(statement, value, header);
    // Setting the same value twice does no harm; left undone, the next
    // start upgrades it again.
    const WriteResult r = RunWrite(WriteCall::Statement(statement), Settle::SendAgain());
    if (r.IsLanded())
        return;
    KVLOG("A stored column layout was not upgraded", header);
    // The service failed it: start-up names the outage once.
    if (!AnsweredUnchanged(r))
        ShowWebserviceError();
}

// The widest column a stored layout may give (pixels).
constexpr int32_t kMaxColumnWidth = 4000;

// A stored column layout row ("1,4,120,1,#PRINT#", or the older "1,4,120")
// into the working set of its list; rows of the older form are upgraded.
void ReadColumnRow(const wxString& header, const wxString& value, std::vector<CListColumn>& print,
                   std::vector<CListColumn>& internet, size_t columnCount)
{
    wxArrayString tokens;
    SplitCommaListInto(value, tokens);
    if (tokens.empty())
        return;
    int32_t numbers[3] = {0, 0, 0};
    // A row whose numbers are not whole ("1e2", "120px") is no layout: the
    // list keeps its default columns for it, and the log names the row.
    for (size_t i = 0; i < 3 && i < tokens.size(); ++i)
        if (!ParseDbInteger(tokens[i], numbers[i]))
        {
            KVLOG("A stored column layout is no list of whole numbers; the column's default is used",
                  header + ": " + value);
            return;
        }
    const int32_t shown = numbers[0];
    const int32_t position = numbers[1];
    int32_t width = numbers[2];
    // A width no screen holds (another client's or an older version's row)
    // made the list control draw nothing at all: such a column is shown at
    // its default width, named in the log, and its row is left as stored.
    if (width < -1 || width > kMaxColumnWidth)
    {
        KVLOG("A stored column width is out of range; the column's default width is used", header + ": " + value);
        width = -1;
    }

    int32_t kind = 1;
    if (value.find("#PRINT#") != wxString::npos)
        kind = 1;
    else if (value.find("#INTERNET#") != wxString::npos)
        kind = 2;
    else
        UpdateColumnRow(header, wxString::Format("%d,%d,%d,1,#PRINT#", shown, position, numbers[2]));

    if (position < 0 || static_cast<size_t>(position) >= columnCount)
        return;
    std::vector<CListColumn>& set = kind == 2 ? internet : print;
    if (std::any_of(set.begin(), set.end(), [&](const CListColumn& c) { return c.m_header == header; }))
        return;
    CListColumn column(header, shown != 0, width, kind);
    column.m_position = position;
    column.m_stored = true;
    column.m_keepsStoredWidth = width != numbers[2];
    column.m_storedWidth = numbers[2];
    set.push_back(column);
}

// "Manuscript" and "Production Size" are print-list columns the header check
// doesn't know; without this their stored layout would be dropped at every
// start and the whole print layout rewritten.
bool IsDefaultColumn(const wxString& header)
{
    const auto same = [&](const CListColumn& c) { return c.m_header == header; };
    return std::any_of(PrintColumnSet.begin(), PrintColumnSet.end(), same) ||
           std::any_of(InternetColumnSet.begin(), InternetColumnSet.end(), same);
}

// The two icon columns of the print list always stand first and second.
void PinPrintColumn(std::vector<CListColumn>& set, size_t index, const wxString& header)
{
    if (set.size() <= index)
        return;
    const CListColumn& current = set[index];
    if (current.m_header == header && current.m_shown && current.m_width == 21)
        return;
    const auto found = std::find_if(set.begin(), set.end(), [&](const CListColumn& c) { return c.m_header == header; });
    if (found == set.end())
        return;
    const size_t f = static_cast<size_t>(found - set.begin());
    CListColumn pinned = set[f];
    CListColumn displaced = set[index];
    displaced.m_position = pinned.m_position;
    pinned.m_shown = true;
    pinned.m_width = 21;
    pinned.m_position = static_cast<int32_t>(index);
    set[f] = displaced;
    set[index] = pinned;
    UpdateColumnRow(header, BuildColumnSettingValue(pinned, static_cast<int32_t>(index)));
}
}

// Defined with the settings writers it serves, below the session layer
// whose exit writer uses it too.
void CReadPrefs::BuildUpdateSuffix(wxString& statement, const wxString& value, const wxString& key)
{
    wxString userId;
    LongToString(userId, LoggedInUserId.load());
    statement << SqlEscape(value) << "' WHERE UserID =" << userId << " AND ProgramID=" << "161"
              << " AND VarName='" << SqlEscape(key) << "'";
}

bool FetchPrefsData(const wxString& select)
{
    LogQuery("Fetch Prefs Data Query ", select);
    CReadPrefs* prefs = CReadPrefs::Instance();
    if (!prefs)
        return false;

    std::vector<wxString> names;
    std::vector<wxString> values;
    if (!RunTwoColumnQuery(select, names, values))
        return false;

    bool found[CReadPrefs::KeyCount] = {};
    const size_t columnCount = PrintColumnSet.size() + InternetColumnSet.size();
    std::vector<CListColumn> print;
    std::vector<CListColumn> internet;
    for (size_t i = 0; i < names.size(); ++i)
    {
        const wxString& name = names[i];
        const wxString value = i < values.size() ? values[i] : wxString();
        const int key = CReadPrefs::FindKey(name, CReadPrefs::Source::PerUser);
        if (key >= 0)
        {
            prefs->SetFromStored(static_cast<Key>(key), value);
            found[key] = true;
        }
        else if (name.find(".kvx") == wxString::npos && (IsKnownColumnHeader(name) || IsDefaultColumn(name)))
        {
            ReadColumnRow(name, value, print, internet, columnCount);
        }
    }

    const wxString userId = UserIdText();
    // Missing rows are added in the order of the settings table.
    for (int k = 0; k < CReadPrefs::KeyCount; ++k)
    {
        const Key key = static_cast<Key>(k);
        if (CReadPrefs::Info(key).source == CReadPrefs::Source::PerUser && !found[key])
            InsertUserSetting(CReadPrefs::Info(key).key, StoredForm(*prefs, key), userId);
    }

    if (print.size() < PrintColumnSet.size())
        ReInsertColumnPreferences(print, PrintColumnSet);
    if (internet.size() < InternetColumnSet.size())
        ReInsertColumnPreferences(internet, InternetColumnSet);
    std::stable_sort(print.begin(), print.end(), CompareColumnOrder);
    std::stable_sort(internet.begin(), internet.end(), CompareColumnOrder);
    PinPrintColumn(print, 0, wxGetTranslation("Prod Icon"));
    PinPrintColumn(print, 1, wxGetTranslation("Comments"));
    // The print list shows these two 21 wide whatever the record says and
    // writes 21 back. Said here already, the snapshot agrees with the list,
    // and an exit after no change writes no layout.
    for (CListColumn& column : print)
        if (column.m_shown && (column.m_header == wxGetTranslation("Ad Changes") ||
                               column.m_header == wxGetTranslation("Manuscript")))
            column.m_width = 21;

    PrintColumnSet = print;
    InternetColumnSet = internet;
    AssignPrintColumnIds();
    AssignInternetColumnIds();
    return true;
}

bool DeleteRows(const wxString& statement)
{
    LogQuery("Delete Rows Query ", statement);
    // Deleting named rows twice does no harm. The caller tells its own
    // failure; a service that failed it has had its box first.
    // A refusal of the service is its failure too; an answer that nothing
    // was there to delete is not.
    const WriteResult r = RunWrite(WriteCall::Statement(statement), Settle::SendAgain());
    if (!r.IsLanded() && !AnsweredUnchanged(r))
        ShowWebserviceError();
    return r.IsLanded();
}

void ReInsertColumnPreferences(std::vector<CListColumn>& working, std::vector<CListColumn>& full)
{
    if (full.empty())
        return;
    const wxString userId = UserIdText();
    wxString statement = "Delete from ShappSettings WHERE ProgramID= 161 AND UserID ='" + userId + "' AND VARNAME IN('";
    for (const CListColumn& column : full)
        statement << SqlEscape(column.m_header) << "','";
    statement.RemoveLast(2);
    statement << ")";
    if (full.front().m_kind == 2)
        statement << " and VarValue like '%#INTERNET#%' ";
    else if (full.front().m_kind == 1 && !working.empty())
        statement << " and VarValue like '%#PRINT#%' ";
    if (CConfig::Instance()->m_logQueries)
        KVLOG("Calling DeleteRows Method from ReInsertColumnPreferences method ", "");
    DeleteRows(statement);

    int32_t next = static_cast<int32_t>(working.size());
    for (size_t i = 0; i < full.size(); ++i)
    {
        CListColumn& column = full[i];
        if (!FindByNameFromEnd(column, working))
        {
            column.m_shown = true;
            column.m_width = -1;
            column.m_position = next++;
            if (!column.m_stored)
                working.push_back(column);
            column.m_stored = true;
        }
        InsertUserSetting(column.m_header, BuildColumnSettingValue(column, static_cast<int32_t>(i)), userId);
    }
}

bool LoadProdGroupSettings()
{
    ProdGroupSettingsList.clear();
    const std::vector<int32_t> groupIds = CKvProdGroupUsersTbl::Instance()->GetGroupIds();
    bool result = false;
    for (int32_t groupId : groupIds)
    {
        const wxString id = SqlInt(groupId);
        CProdGroupPrefs record;
        std::vector<wxString> names;
        std::vector<wxString> values;
        // A group whose settings can't be read keeps an empty record, so
        // that every later group's record stays at its group's position.
        if (RunTwoColumnQuery("Select VarName as COL1,VarValue as COL2 from ShappSettings WHERE ProgramID = " +
                                  wxString(kUserProgram) +
                                  " AND ID IN (SELECT ShappSettingId FROM KV_PRODGROUPSHAPPSETTINGS WHERE "
                                  "PRODUCTIONGROUPID = " + id + ")",
                              names, values))
        {
            if (!names.empty())
                result = true;
            for (size_t i = 0; i < names.size() && i < values.size(); ++i)
                record.AssignSetting(names[i], values[i]);

            std::vector<wxString> adScenarios;
            std::vector<wxString> compScenarios;
            AppendTwoColumnQuery(FillSqlTemplate("SELECT ADSCENARIOID AS COL1, COMPSCENARIOID AS COL2 FROM "
                                                 "KV_MAINTAINENCESETTINGS WHERE PRODGROUPID = ^1",
                                                 {id}),
                                 adScenarios, compScenarios);
            const bool hasScenario = !adScenarios.empty() && !compScenarios.empty();
            record.Set(CProdGroupPrefs::ADSCENARIOID, hasScenario ? adScenarios.front() : wxString("-1"));
            record.Set(CProdGroupPrefs::COMPSCENARIOID, hasScenario ? compScenarios.front() : wxString("-1"));
        }
        else
        {
            result = false;
            KVLOG("Production group settings not read, the group works with empty settings", id);
            record.Set(CProdGroupPrefs::ADSCENARIOID, "-1");
            record.Set(CProdGroupPrefs::COMPSCENARIOID, "-1");
        }
        ProdGroupSettingsList.push_back(record);
    }
    return result;
}

void LoadComponentPreferences(std::vector<CCompGroupPrefs>& list)
{
    list.clear();
    const std::vector<int32_t> groupIds = CKvProdGroupUsersTbl::Instance()->GetGroupIds();
    for (int32_t groupId : groupIds)
    {
        wxString sql = "Select S.VarName as COL1, S.VarValue as COL2, P.Id as COL3, P.Name as COL4 from "
                       "ShappSettings S, ProductionGroup P WHERE ProgramID = 162 AND S.ID IN (SELECT "
                       "ShappSettingId FROM KV_PRODGROUPSHAPPSETTINGS WHERE PRODUCTIONGROUPID = P.id) AND P.ID = ^1";
        if (IsOracleDialect)
            sql.Replace("S.VarValue", "nvl(S.VarValue,-1)");
        sql = FillSqlTemplate(sql, {SqlInt(groupId)});

        CDbSelect select;
        if (!select.Run(sql))
        {
            if (select.CallFailed())
                continue;
            return;  // an unreadable answer ends the load
        }

        CCompGroupPrefs record;
        wxString rememberedGroup;
        bool any = false;
        for (const tinyxml2::XMLElement* row = select.FirstRow(); row; row = CResultXml::NextRow(row))
        {
            const wxString name = CResultXml::Column(row, "COL1");
            const wxString value = CResultXml::RawColumn(row, "COL2") ? CResultXml::Column(row, "COL2") : "-1";
            const wxString rowGroupId = CResultXml::Column(row, "COL3");
            if (!rememberedGroup.empty() && rememberedGroup != rowGroupId)
            {
                list.push_back(record);
                record = CCompGroupPrefs();
            }
            if (name == "PrefsCompFileServPath")
                record.m_compFileServPath = value;
            else if (name == "PrefsCompFolderStruct")
                record.m_compFolderStruct = value;
            else if (name == "FileTypesName")
                record.m_fileTypesName = value;
            else if (name == "PrefsAssetType")
                record.m_assetType = value;
            else if (name == "PrefsTemplateType")
                record.m_templateType = value;
            record.m_groupName = CResultXml::Column(row, "COL4");
            record.m_groupId = rowGroupId;
            rememberedGroup = rowGroupId;
            any = true;
        }
        if (any)
            list.push_back(record);
    }
}
