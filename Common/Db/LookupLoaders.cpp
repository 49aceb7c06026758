/*
 * Turns the answers of reference selects into entries of the singleton lookup tables. A loader
 * picks its table and statement; LoadRows runs the statement and passes the rows one by one to a
 * lambda that builds the entry and inserts it under its id. Id-and-name tables share LoadNames,
 * those with one more number share LoadNamedNumbers, and the others fill their own row type. Where
 * the schema differs between databases, the statement depends on IsOracleDialect, CorvexDbVersion
 * or a catalogue probe. LoadProdStatuses can lower CorvexDbVersion, which LoadPreprintTypes reads
 * too, so mind that when moving steps in LookupTableLoaders.
 */
#include "Common/Text/NumberText.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CPrefsReferenceTables.h"
#include "Common/Db/LookupLoaders.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Db/DbRowReader.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/UserDirectory.h"
#include "Common/RefData/LookupTables.h"

using tinyxml2::XMLElement;

namespace
{
/// Runs one loader's select and hands each row with its position to `onRow`.
template <class OnRow>
bool LoadRows(const wxString& sql, OnRow onRow)
{
    CDbSelect select;
    if (!select.Run(sql))
        return false;
    // RefusedNumbers is a running count that is not tied to one answer, so only its growth from
    // here on belongs to this select. Take it before the first row is read, or a bad number in
    // that row would go unnoticed.
    const size_t refusedBefore = DbRow::RefusedNumbers();
    int32_t position = 0;
    // Positions start at 0 and follow the order of the answer, so for the loaders that use them
    // the ORDER BY of the statement decides what is stored.
    for (const XMLElement* row = select.FirstRow(); row; row = CResultXml::NextRow(row))
        onRow(row, position++);
    // The rows have been handed over by the time this verdict falls, so false after a refused
    // number does not mean that the table is empty.
    return AcceptAnswerNumbers(refusedBefore, sql);
}

// Drops the row's position: an ORDER BY in the caller's statement reaches the table only as the
// order of the Insert calls. A row without an id goes in under key 0.
bool LoadNames(const wxString& sql, CNameTable* table, const char* idColumn, const char* nameColumn)
{
    return LoadRows(sql, [&](const XMLElement* row, int32_t) {
        table->Insert(DbRow::Int(row, idColumn, 0), DbRow::Text(row, nameColumn));
    });
}

// Works for any table whose Insert takes an id and a CNamedNumberRow. The column names are the
// aliases given in the statement, so the two must be changed together.
template <class Table>
bool LoadNamedNumbers(const wxString& sql, Table* table, const char* idColumn, const char* nameColumn,
                      const char* numberColumn, int32_t absentNumber)
{
    return LoadRows(sql, [&](const XMLElement* row, int32_t) {
        CNamedNumberRow entry;
        entry.name = DbRow::Text(row, nameColumn);
        // absentNumber serves two cases: a null numberColumn, where every row gets it, and a row
        // that has no value in the column.
        entry.number = numberColumn ? DbRow::Int(row, numberColumn, absentNumber) : absentNumber;
        table->Insert(DbRow::Int(row, idColumn, 0), entry);
    });
}

float Single(const XMLElement* row, const char* column)
{
    return static_cast<float>(DbRow::Decimal(row, column, 0.0));
}

// Undoes the factor of 100 that the page-type statements put on each margin: a stored 0.25 arrives
// as 25 and becomes 0.25 again. Use it only for columns selected with that factor.
float Hundredths(const XMLElement* row, const char* column)
{
    return static_cast<float>(DbRow::Decimal(row, column, 0.0) / 100.0);
}

/// Column widths may come with either separator; read them the same way
/// whatever the user's locale.
float AnySeparatorDecimal(const XMLElement* row, const char* column)
{
    // "12,5" and "12.5" both end as 12.5. The text is read first because the comma has to be
    // replaced before the number is parsed.
    wxString text = DbRow::Text(row, column);
    text.Replace(",", ".");
    // A NULL width is none; one that is no number refuses the answer.
    double value = 0.0;
    // An empty text skips the parser, so it is not counted as a refused number. After a failed
    // parse the value is set again, so the result does not depend on what the parser left in it.
    if (!text.empty() && !DbRow::DecimalText(text, column, value))
        value = 0.0;
    return static_cast<float>(value);
}

/// A catalogue probe finds its column only on the answer "1"; false in
/// `answered` when no answer came.
bool ProbeColumn(const wxString& oracleSql, const wxString& sqlServerSql, bool& answered)
{
    // The answer is compared as text, and an empty list or any count other than "1" means no such
    // column. Since false is also returned when no answer came, callers must look at `answered`
    // before they take false as a missing column.
    std::vector<wxString> count;
    answered = RunListQuery(IsOracleDialect ? oracleSql : sqlServerSql, count);
    return answered && !count.empty() && count.front() == "1";
}

// White space between SQL words, used in the long statements below. It always stands between two
// tokens, so its length has no effect on what a statement selects.
const wxString kTabs12 = wxString('\t', 12);
const wxString kTabs14 = wxString('\t', 14);
}

// The number kept with each ad type is its template id, 0 when the row has none.
bool LoadAdTypes()
{
    return LoadNamedNumbers("SELECT ID AS COL1, NAME AS COL2, ADTEMPLATEID AS COL3 FROM AOADTYPE",
                            CAoAdTypeTbl::Instance(), "COL1", "COL2", "COL3", 0);
}

bool LoadAdTypeDefinitions()
{
    CAoAdTypeDefinitionTbl* table = CAoAdTypeDefinitionTbl::Instance();
    return LoadRows("SELECT ID AS COL1, ADWIDTHUNITTYPE AS COL2, COLUMNDEFID AS COL3 FROM AOADTYPEDEFINITION",
                    [&](const XMLElement* row, int32_t) {
                        CAdTypeDefinitionRow entry;
                        entry.widthUnitType = DbRow::Int(row, "COL2", 0);
                        entry.columnDefId = DbRow::Int(row, "COL3", 0);
                        table->Insert(DbRow::Int(row, "COL1", 0), entry);
                    });
}

// Both widths go through AnySeparatorDecimal because they may arrive as text with a comma. The
// unit is read as a plain integer, and 0 stands for a missing one.
bool LoadColumnDefinitions()
{
    CAoColumnDefTbl* table = CAoColumnDefTbl::Instance();
    return LoadRows(
        "SELECT ID AS COL1, COLUMNWIDTH AS COL2, GUTTERWIDTH AS COL3, UNITMEASURE AS COL4 FROM AOCOLUMNDEF",
        [&](const XMLElement* row, int32_t) {
            CColumnDefRow entry;
            entry.columnWidth = AnySeparatorDecimal(row, "COL2");
            entry.gutterWidth = AnySeparatorDecimal(row, "COL3");
            entry.unitMeasure = DbRow::Int(row, "COL4", 0);
            table->Insert(DbRow::Int(row, "COL1", 0), entry);
        });
}

// The table also gets the position, which here is the rank by name regardless of case: zones
// "beta" and "Alpha" give Alpha 0 and beta 1. Changing the ORDER BY changes the stored positions.
bool LoadZones()
{
    CAoZonesTbl* table = CAoZonesTbl::Instance();
    return LoadRows("SELECT ID AS COL1 ,NAME AS COL2 FROM AOZONES ORDER BY LOWER(Name)",
                    [&](const XMLElement* row, int32_t position) {
                        table->Insert(DbRow::Int(row, "COL1", 0), DbRow::Text(row, "COL2"), position);
                    });
}

bool LoadOrderStatuses()
{
    CAoAdOrderStatusTbl* table = CAoAdOrderStatusTbl::Instance();
    return LoadRows("SELECT ID AS COL1 ,NAME AS COL2,MEANING AS COL3 FROM AOADORDERSTATUS ORDER BY LOWER(Name)",
                    [&](const XMLElement* row, int32_t position) {
                        // The meaning column is a text in some databases
                        // (letters in the demo's): one that is no number
                        // means none, as a missing one does.
                        int32_t meaning = -1;
                        // The raw text is parsed here instead of going through DbRow::Int, so a
                        // lettered meaning ends as -1 and the status is still inserted with its
                        // name and position. The second -1 covers a parse that fails after
                        // touching the variable.
                        if (!ParseDbInteger(DbRow::Raw(row, "COL3"), meaning))
                            meaning = -1;
                        table->Insert(DbRow::Int(row, "COL1", 0), meaning, DbRow::Text(row, "COL2"), position);
                    });
}

bool LoadPlacements()
{
    return LoadNames("SELECT ID as COL1,NAME as COL2 FROM AoPlacements ", CAoPlacementsTbl::Instance(), "COL1",
                     "COL2");
}

bool LoadAdPositions()
{
    return LoadNames("select ID as COL1,NAME as COL2 from AoAdPositions", CAoPositionsTbl::Instance(), "COL1",
                     "COL2");
}

bool LoadProductionComplexities()
{
    return LoadNames("SELECT Id as COL1, Name as COL2 FROM KV_PRODUCTIONCOMPLEXITY ORDER BY id",
                     CKVProductionComplexityTbl::Instance(), "COL1", "COL2");
}

bool LoadSalesTeams()
{
    return LoadNames("SELECT SalesTeamId AS COL1,TeamName AS COL2 FROM SALESTEAMNAME ORDER BY LOWER(TeamName)",
                     CSalesTeamNameTbl::Instance(), "COL1", "COL2");
}

bool LoadProducts()
{
    return LoadNames("SELECT ID AS COL1, NAME AS COL2 FROM AoProducts", CAoProductsTbl::Instance(), "COL1", "COL2");
}

// Keeps methods whose flag is known and not 1. In SQL a comparison with NULL is not true, so a
// method with a NULL flag is left out as well.
bool LoadProdMethods()
{
    return LoadNames("SELECT ID as COL1, NAME as COL2 FROM AoProdMethod where isinactiveflag <> 1",
                     CAoProdMethodTbl::Instance(), "COL1", "COL2");
}

bool LoadProductionGroups()
{
    // Oracle puts NULLs last in an ascending sort by itself, while SQL Server puts them first,
    // hence the ISNULL there. Its 99999 is the same number that is passed below for an absent
    // priority, so the stored number agrees with the sort order; change both together.
    const wxString sql = wxString("SELECT ID AS COL1, NAME AS COL2, PRIORITY AS COL3 FROM PRODUCTIONGROUP ") +
                         (IsOracleDialect ? " Order By Priority" : " ORDER BY ISNULL(Priority, 99999)");
    // A group without priority comes last, as the statement orders it.
    return LoadNamedNumbers(sql, CProductionGroupTbl::Instance(), "COL1", "COL2", "COL3", 99999);
}

bool LoadGraphicTypes()
{
    CGraphicTypeTbl* table = CGraphicTypeTbl::Instance();
    return LoadRows("Select ID as COL1 ,PCExtension as COL2 ,ISASSET as COL3 from KV_GraphicType",
                    [&](const XMLElement* row, int32_t) {
                        CGraphicTypeRow entry;
                        entry.extension = DbRow::Text(row, "COL2");
                        const char* asset = DbRow::Raw(row, "COL3");
                        // Only the exact text "1" marks an asset. The null check comes first
                        // because strcmp must not be given a null pointer for a column without a
                        // value.
                        entry.isAsset = asset && std::strcmp(asset, "1") == 0;
                        table->Insert(DbRow::Int(row, "COL1", 0), entry);
                    });
}

bool LoadEditions()
{
    return LoadNames("SELECT ID as COL1, NAME as COL2 FROM AoEditions ", CAoEditionsTbl::Instance(), "COL1", "COL2");
}

bool LoadPreprintTypes()
{
    // Databases before version 231 are asked for id and name alone. The row reader below is the
    // same for both statements: the margin columns are then simply not in the answer, and each
    // falls back to 0, as does the unit.
    const wxString sql =
        CorvexDbVersion >= 231
            ? " SELECT ID as ID, NAME as NAME, TOPADBLEEDMARGIN as TOPBLEED,BOTTOMADBLEEDMARGIN as BTMBLEED,"
              "LEFTADBLEEDMARGIN as LEFTBLEED,RIGHTADBLEEDMARGIN as RIGHTBLEED,  TOPADTRIMMARGIN as TOPTRIM,"
              "BOTTOMADTRIMMARGIN as BTMTRIM,LEFTADTRIMMARGIN as LEFTTRIM,RIGHTADTRIMMARGIN as RIGHTTRIM, "
              "UNITMEASURE as UNITMEASURE  FROM AOPREPRINTTYPES "
            : " SELECT ID as ID, NAME as NAME FROM AOPREPRINTTYPES ";
    CAoPreprintTypeTbl* table = CAoPreprintTypeTbl::Instance();
    return LoadRows(sql, [&](const XMLElement* row, int32_t) {
        CPreprintTypeRow entry;
        // The id is kept in a variable because it is needed twice, as the table key and inside the
        // row itself.
        const int32_t id = DbRow::Int(row, "ID", 0);
        entry.preprintTypeId = id;
        entry.name = DbRow::Text(row, "NAME");
        entry.topBleed = Single(row, "TOPBLEED");
        entry.bottomBleed = Single(row, "BTMBLEED");
        entry.leftBleed = Single(row, "LEFTBLEED");
        entry.rightBleed = Single(row, "RIGHTBLEED");
        entry.topTrim = Single(row, "TOPTRIM");
        entry.bottomTrim = Single(row, "BTMTRIM");
        entry.leftTrim = Single(row, "LEFTTRIM");
        entry.rightTrim = Single(row, "RIGHTTRIM");
        entry.unitMeasure = DbRow::Int(row, "UNITMEASURE", 0);
        table->Insert(id, entry);
    });
}

bool LoadColors()
{
    return LoadNamedNumbers("SELECT ID AS C1, NAME AS C2, COLORCOUNT AS C3 FROM AOCOLORS", CAoColorsTbl::Instance(),
                            "C1", "C2", "C3", 0);
}

// The table takes the same row type as the colours but has no count to read, so the null column
// name gives every entry the number 0.
bool LoadPreprintColors()
{
    return LoadNamedNumbers("SELECT ID AS C1, NAME AS C2 FROM AOPREPRINTCOLORS", CAoPreprintColorsTbl::Instance(),
                            "C1", "C2", nullptr, 0);
}

// The key is the type id of the preprint, not an id of the size row.
bool LoadPreprintSizes()
{
    CKvPreprintSizeTbl* table = CKvPreprintSizeTbl::Instance();
    return LoadRows("SELECT TYPEID AS C1, WIDTH AS C2, HEIGHT AS C3 FROM KV_PREPRINTSIZE",
                    [&](const XMLElement* row, int32_t) {
                        CPreprintSizeRow entry;
                        entry.width = DbRow::Decimal(row, "C2", 0.0);
                        entry.height = DbRow::Decimal(row, "C3", 0.0);
                        table->Insert(DbRow::Int(row, "C1", 0), entry);
                    });
}

bool LoadComponentStatuses()
{
    CKVComponentStatusTbl* table = CKVComponentStatusTbl::Instance();
    return LoadRows(
        "SELECT ID AS C1, NAME AS C2, RGBCOLOR AS C3, DESCRIPTION AS C4 FROM KV_COMPONENTSTATUS ORDER BY LOWER(NAME)",
        [&](const XMLElement* row, int32_t) {
            CComponentStatusRow entry;
            entry.name = DbRow::Text(row, "C2");
            // One colour column is split into the three parts of the row. The raw text is passed
            // on, so Colour is the one place that interprets it.
            DbRow::Colour(DbRow::Raw(row, "C3"), entry.red, entry.green, entry.blue);
            entry.description = DbRow::Text(row, "C4");
            table->Insert(DbRow::Int(row, "C1", 0), entry);
        });
}

// Sends up to three selects: the sort setting, a catalogue probe for the optional column, and the
// statuses. The first two decide how the third is worded and read, so they must both be answered
// before it is built.
bool LoadProdStatuses()
{
    // Without the order setting or the column count the table's shape is not
    // known: the statuses stay unloaded, and the version is not lowered.
    std::vector<wxString> listOrder;
    // An answer without rows is fine: the list is then empty and the statuses stay sorted by name.
    // Only a call without a usable answer ends the load.
    if (!RunListQuery("SELECT VARVALUE AS COL FROM SHAPPSETTINGS WHERE VARNAME = 'PrefsOrderStatusbyListOrder' AND "
                 "PROGRAMID = 163",
                 listOrder))
        return false;

    std::vector<int32_t> counts;
    // Both sides are compared in lower case, so the probe works whatever case the catalogue stores
    // names in. ProbeColumn is not used because the count is needed as a number further down.
    if (!RunNumberListQuery(IsOracleDialect
                       ? "SELECT COUNT(*) FROM USER_TAB_COLUMNS " + kTabs12 +
                             "WHERE lower(table_name) = 'aoadprodstatus' AND lower(column_name) = "
                             "'disallowmanualsetting'"
                       : "SELECT COUNT(*) FROM SYSCOLUMNS A INNER JOIN SYSOBJECTS B ON " + kTabs12 +
                             "A.ID = B.ID AND lower(A.NAME) = 'disallowmanualsetting' AND lower(B.NAME) = "
                             "'aoadprodstatus'",
                   counts))
        return false;
    const int32_t count = counts.empty() ? 0 : counts.front();

    // The catalogue has the last word over the recorded version: with version 240 and no such
    // column, the version becomes 232 for the whole program. The margins in LoadPreprintTypes are
    // not affected, as 232 is still above their limit of 231.
    if (count == 0 && CorvexDbVersion >= 233)
    {
        CorvexDbVersion = 232;
        KVLOG("Special case", "set Version:- 232");
    }
    // Evaluated after the correction above, so true implies that the column was found. With the
    // column present but a version below 233, it is selected and not read.
    const bool useDisallow = CorvexDbVersion >= 233;

    wxString sql = "SELECT id as COL1,name as COL2,rgbcolor as COL3,DisallowManualSetting as COL4 FROM "
                   "AoAdProdStatus Order By Lower(Name) ";
    // Replace looks for the exact text, so this string and the one in the statement must stay
    // identical, case included. If they drift apart, a database without the column gets a
    // statement that names it.
    if (count < 1)
        sql.Replace(",DisallowManualSetting as COL4", " ");
    // The setting "1" sorts by the administered order instead of the name. The text occurs once in
    // the statement, in its ORDER BY, and the row positions stored below follow from it.
    if (!listOrder.empty() && listOrder.front() == "1")
        sql.Replace("Lower(Name)", "LIST_ORDER");

    CAoAdProdStatusTbl* table = CAoAdProdStatusTbl::Instance();
    return LoadRows(sql, [&](const XMLElement* row, int32_t position) {
        CProdStatusRow entry;
        entry.name = DbRow::Text(row, "COL2");
        DbRow::Colour(DbRow::Raw(row, "COL3"), entry.red, entry.green, entry.blue);
        if (useDisallow)
        {
            const char* flag = DbRow::Raw(row, "COL4");
            // A value other than "false" and "0" sets the flag, for example "1" or "true", because
            // the column can come back in either form. A missing value leaves it unset.
            entry.disallowManualSetting = flag && std::strcmp(flag, "false") != 0 && std::strcmp(flag, "0") != 0;
        }
        table->Insert(DbRow::Int(row, "COL1", 0), entry, position);
    });
}

bool LoadOrderRoles()
{
    return LoadNames("select ID AS COL1,NAME AS COL2 from AOORDERROLES", CAoOrderRolesTbl::Instance(), "COL1",
                     "COL2");
}

bool LoadContentTypes()
{
    return LoadNames("SELECT Id as COL1, Name as COL2 FROM CFINCONTENTTYPE ORDER BY id",
                     CKV_CfIncontentTypeTbl::Instance(), "COL1", "COL2");
}

bool LoadPageTypeTables()
{
    bool answered = false;
    // The gutter is probed first because its result is needed by whichever trim variant is loaded
    // below.
    const bool hasGutter = ProbeColumn(
        "SELECT COUNT(*) FROM USER_TAB_COLUMNS WHERE TABLE_NAME = 'AOPAGETYPE' AND COLUMN_NAME = "
        "'DOUBLETRUCKPAGEGUTTER' ",
        "SELECT COUNT(*) FROM SYSCOLUMNS A INNER JOIN SYSOBJECTS B ON A.ID = B.ID AND A.NAME = "
        "'DOUBLETRUCKPAGEGUTTER' AND B.NAME = 'AOPAGETYPE' ",
        answered);
    if (!answered)
        return false;
    // Recorded before any page type is loaded, so the flag is set even when the table ends up
    // without rows.
    CAoPageTypeTbl::Instance()->m_bHasDoubleTruckGutter = hasGutter;

    // The ad-trim columns win when a database has both sets, since the bleed-trim probe is reached
    // only after this one says no.
    if (ProbeColumn("SELECT COUNT(*) FROM USER_TAB_COLUMNS WHERE TABLE_NAME = 'AOPAGETYPE' AND COLUMN_NAME = "
                    "'LEFTADTRIMMARGIN' ",
                    "SELECT COUNT(*) FROM SYSCOLUMNS A INNER JOIN SYSOBJECTS B ON A.ID = B.ID AND A.NAME = "
                    "'LEFTADTRIMMARGIN' AND B.NAME = 'AOPAGETYPE' ",
                    answered))
        return LoadPageTypes(2, hasGutter);
    // ProbeColumn returned false, which may mean "no column" or "no answer". Without this check, a
    // lost answer would lead on to the older column set.
    if (!answered)
        return false;
    if (ProbeColumn("SELECT COUNT(*) FROM USER_TAB_COLUMNS WHERE TABLE_NAME = 'AOPAGETYPE' AND COLUMN_NAME = "
                    "'LEFTBLEEDTRIMMARGIN' ",
                    "SELECT COUNT(*) FROM SYSCOLUMNS A INNER JOIN SYSOBJECTS B ON A.ID = B.ID AND A.NAME = "
                    "'LEFTBLEEDTRIMMARGIN' AND B.NAME = 'AOPAGETYPE' ",
                    answered))
        return LoadPageTypes(1, hasGutter);
    // Reached when neither trim set was found. If the last probe was answered the result is true
    // with no page types loaded; otherwise it is false.
    return answered;
}

bool LoadPageTypes(int trimColumnSet, bool hasGutterColumn)
{
    wxString sql;
    // The two statements differ only in the source of C7 to C10. Both give the same aliases in the
    // same order, so one row reader serves them; a column added to one must be added to the other.
    if (trimColumnSet == 1)
        sql = "SELECT ID AS C1, UNITMEASURE AS C2, TOPMARGIN*100 AS C3, BOTTOMMARGIN*100 AS C4, " + kTabs14 +
              "LEFTMARGIN*100 AS C5, RIGHTMARGIN*100 AS C6, TOPBLEEDTRIMMARGIN*100 AS C7, " + kTabs14 +
              "BOTTOMBLEEDTRIMMARGIN*100 AS C8, " + kTabs14 +
              "LEFTBLEEDTRIMMARGIN*100 AS C9, RIGHTBLEEDTRIMMARGIN*100 AS C10, TOPBLEEDADMARGIN*100 AS C11, " +
              kTabs14 + "BOTTOMBLEEDADMARGIN*100 AS C12, LEFTBLEEDADMARGIN*100 AS C13, RIGHTBLEEDADMARGIN*100 AS C14, " +
              kTabs14 + "DOUBLETRUCKPAGEGUTTER*100 AS C15 FROM AOPAGETYPE ";
    else
        sql = "SELECT ID AS C1, UNITMEASURE AS C2, TOPMARGIN*100 AS C3, BOTTOMMARGIN*100 AS C4, " + kTabs14 +
              "LEFTMARGIN*100 AS C5, RIGHTMARGIN*100 AS C6, TOPADTRIMMARGIN*100 AS C7, BOTTOMADTRIMMARGIN*100 AS C8, " +
              kTabs14 + "LEFTADTRIMMARGIN*100 AS C9, RIGHTADTRIMMARGIN*100 AS C10, TOPBLEEDADMARGIN*100 AS C11, " +
              kTabs14 + "BOTTOMBLEEDADMARGIN*100 AS C12, LEFTBLEEDADMARGIN*100 AS C13, RIGHTBLEEDADMARGIN*100 AS C14, " +
              kTabs14 + "DOUBLETRUCKPAGEGUTTER*100 AS C15 FROM AOPAGETYPE ";
    // Turns the last item into NULL*100, which is NULL, so C15 stays in the answer's shape and the
    // gutter reads as 0.
    if (!hasGutterColumn)
        sql.Replace("DOUBLETRUCKPAGEGUTTER", "NULL");

    CAoPageTypeTbl* table = CAoPageTypeTbl::Instance();
    return LoadRows(sql, [&](const XMLElement* row, int32_t) {
        CPageTypeRow entry;
        entry.unitCode = DbRow::Int(row, "C2", 0);
        // The order here is the order of the aliases C3 to C15: margins, trims, bleeds and the
        // gutter, each group as top, bottom, left, right. Swapping two entries would silently swap
        // two margins.
        float* fields[] = {&entry.topMargin, &entry.bottomMargin, &entry.leftMargin, &entry.rightMargin,
                           &entry.topTrim,   &entry.bottomTrim,   &entry.leftTrim,   &entry.rightTrim,
                           &entry.topBleed,  &entry.bottomBleed,  &entry.leftBleed,  &entry.rightBleed,
                           &entry.doubleTruckGutter};
        // Index 0 reads C3 and index 12 reads C15, as C1 and C2 are the id and the unit. The bound
        // must match the length of `fields`. The temporary string lives until the end of the
        // statement, so the pointer stays valid during the call.
        for (int i = 0; i < 13; ++i)
            *fields[i] = Hundredths(row, ("C" + std::to_string(i + 3)).c_str());
        table->Insert(DbRow::Int(row, "C1", 0), entry);
    });
}

const std::vector<LookupTableLoader>& LookupTableLoaders()
{
    // The users give the logged-in user's id and the production groups the
    // user's groups: without them there is no one to start for (the user
    // would be told of having no group). Without any other table the program
    // works: its lists stay empty, and what is made or written from it refuses.
    static const std::vector<LookupTableLoader> loaders = {
        {"users", true, LoadUsers},
        {"ad types", false, LoadAdTypes},
        {"ad type definitions", false, LoadAdTypeDefinitions},
        {"column definitions", false, LoadColumnDefinitions},
        {"zones", false, LoadZones},
        {"order statuses", false, LoadOrderStatuses},
        {"placements", false, LoadPlacements},
        {"ad positions", false, LoadAdPositions},
        {"production complexities", false, LoadProductionComplexities},
        {"sales teams", false, LoadSalesTeams},
        {"products", false, LoadProducts},
        {"production methods", false, LoadProdMethods},
        {"production groups", true, LoadProductionGroups},
        {"graphic types", false, LoadGraphicTypes},
        {"editions", false, LoadEditions},
        {"preprint types", false, LoadPreprintTypes},
        {"colors", false, LoadColors},
        {"preprint colors", false, LoadPreprintColors},
        {"preprint sizes", false, LoadPreprintSizes},
        {"component statuses", false, LoadComponentStatuses},
        {"production statuses", false, LoadProdStatuses},
        {"order roles", false, LoadOrderRoles},
        {"content types", false, LoadContentTypes},
        {"page types", false, LoadPageTypeTables},
    };
    // The list is built on the first call and lives until the program ends, so callers may keep
    // the reference.
    return loaders;
}

// Ignores both the results and the `required` flags. A caller that has to stop when a required
// table is missing must walk LookupTableLoaders itself.
void LoadLookupTables()
{
    for (const LookupTableLoader& loader : LookupTableLoaders())
        loader.load();
}

bool LoadUserProdGroups(const wxString& userId)
{
    wxString id;
    // `id` is joined to the statement without quotes below, so only text that passed this check
    // may get there.
    if (!SqlCheckedInt(userId, id))
    {
        KVLOG("User id is not a number", userId);
        return false;
    }
    // From now on the preferences read the user's groups and the statuses from these tables.
    if (!CReadPrefs::HasReferenceData())
        CReadPrefs::SetReferenceData(std::make_shared<CPrefsReferenceTables>());
    // The table is not emptied here, so a second call adds its groups after those of the first.
    CKvProdGroupUsersTbl* table = CKvProdGroupUsersTbl::Instance();
    return LoadRows("SELECT PRODUCTIONGROUPID AS COL FROM KV_PRODGROUPUSERS WHERE USERID =" + id,
                    [&](const XMLElement* row, int32_t) {
                        // A row without a value is skipped; read as a number it would add group 0,
                        // which the answer never named.
                        if (DbRow::Has(row, "COL"))
                            table->AppendGroupId(DbRow::Int(row, "COL", 0));
                    });
}

// Not part of the LookupTableLoaders sequence, so LoadLookupTables does not fill this table; it
// has to be called separately.
bool LoadAttributes()
{
    return LoadNames("SELECT ID AS C1, NAME AS C2 FROM KV_ATTRIBUTE", CKVAttributeTbl::Instance(), "C1", "C2");
}
