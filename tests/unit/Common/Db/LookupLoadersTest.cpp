#include "tests/support/DbTestFixture.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/LookupLoaders.h"
#include "Common/RefData/LookupTables.h"

namespace
{
class LookupLoadersTest : public DbTestFixture
{
};

const std::string kTabs12(12, '\t');
const std::string kTabs14(14, '\t');

const std::string kProdStatusSetting =
    "SELECT VARVALUE AS COL FROM SHAPPSETTINGS WHERE VARNAME = 'PrefsOrderStatusbyListOrder' AND PROGRAMID = 163";
const std::string kDisallowProbeOracle = "SELECT COUNT(*) FROM USER_TAB_COLUMNS " + kTabs12 +
                                         "WHERE lower(table_name) = 'aoadprodstatus' AND lower(column_name) = "
                                         "'disallowmanualsetting'";
const std::string kDisallowProbeSqlServer = "SELECT COUNT(*) FROM SYSCOLUMNS A INNER JOIN SYSOBJECTS B ON " + kTabs12 +
                                            "A.ID = B.ID AND lower(A.NAME) = 'disallowmanualsetting' AND "
                                            "lower(B.NAME) = 'aoadprodstatus'";
const std::string kProdStatuses = "SELECT id as COL1,name as COL2,rgbcolor as COL3,DisallowManualSetting as COL4 "
                                  "FROM AoAdProdStatus Order By Lower(Name) ";

std::string OracleProbe(const std::string& column)
{
    return "SELECT COUNT(*) FROM USER_TAB_COLUMNS WHERE TABLE_NAME = 'AOPAGETYPE' AND COLUMN_NAME = '" + column + "' ";
}
std::string SqlServerProbe(const std::string& column)
{
    return "SELECT COUNT(*) FROM SYSCOLUMNS A INNER JOIN SYSOBJECTS B ON A.ID = B.ID AND A.NAME = '" + column +
           "' AND B.NAME = 'AOPAGETYPE' ";
}

const std::string kAdTrimPageTypes =
    "SELECT ID AS C1, UNITMEASURE AS C2, TOPMARGIN*100 AS C3, BOTTOMMARGIN*100 AS C4, " + kTabs14 +
    "LEFTMARGIN*100 AS C5, RIGHTMARGIN*100 AS C6, TOPADTRIMMARGIN*100 AS C7, BOTTOMADTRIMMARGIN*100 AS C8, " +
    kTabs14 + "LEFTADTRIMMARGIN*100 AS C9, RIGHTADTRIMMARGIN*100 AS C10, TOPBLEEDADMARGIN*100 AS C11, " + kTabs14 +
    "BOTTOMBLEEDADMARGIN*100 AS C12, LEFTBLEEDADMARGIN*100 AS C13, RIGHTBLEEDADMARGIN*100 AS C14, " + kTabs14 +
    "DOUBLETRUCKPAGEGUTTER*100 AS C15 FROM AOPAGETYPE ";
const std::string kBleedTrimPageTypes =
    "SELECT ID AS C1, UNITMEASURE AS C2, TOPMARGIN*100 AS C3, BOTTOMMARGIN*100 AS C4, " + kTabs14 +
    "LEFTMARGIN*100 AS C5, RIGHTMARGIN*100 AS C6, TOPBLEEDTRIMMARGIN*100 AS C7, " + kTabs14 +
    "BOTTOMBLEEDTRIMMARGIN*100 AS C8, " + kTabs14 +
    "LEFTBLEEDTRIMMARGIN*100 AS C9, RIGHTBLEEDTRIMMARGIN*100 AS C10, TOPBLEEDADMARGIN*100 AS C11, " + kTabs14 +
    "BOTTOMBLEEDADMARGIN*100 AS C12, LEFTBLEEDADMARGIN*100 AS C13, RIGHTBLEEDADMARGIN*100 AS C14, " + kTabs14 +
    "DOUBLETRUCKPAGEGUTTER*100 AS C15 FROM AOPAGETYPE ";

std::string WithoutGutter(std::string sql)
{
    const std::string column = "DOUBLETRUCKPAGEGUTTER";
    for (size_t at = sql.find(column); at != std::string::npos; at = sql.find(column))
        sql.replace(at, column.size(), "NULL");
    return sql;
}

std::vector<std::string> Sequence(bool oracle)
{
    const std::string users =
        std::string("select userid AS COL1 ,LoginName AS COL2,Userfname AS COL3,userMname AS COL4,userLname AS COL5") +
        (oracle ? ",NVL(jobfunctionid,-99) " : ",COALESCE(jobfunctionid,-99) ") +
        " AS COL6,SALESTEAMNAMEID AS COL7,BUSINESSEXTENSION AS COL8,BUSINESSTELEPHONE AS COL9,HOMETELEPHONE AS "
        "COL10,HOMEEXTENSION AS COL11,OTHERTELEPHONE AS COL12,OTHEREXTENSION AS COL13,EMAILADDRESS AS COL14 "
        ",LoginDisabledFlag as COL15, IgnoreForcedPwd as COL16 from usrusers";
    return {
        users,
        "Select VarName as COL1,VarValue as COL2 from ShappSettings WHERE ProgramID = 163 and VarName in "
        "('PrefsKVJobFunction','PrefsIsLimitByJobTypeCheck','PrefsIsLimitBySpecJobType')",
        "SELECT ID AS COL1, NAME AS COL2, ADTEMPLATEID AS COL3 FROM AOADTYPE",
        "SELECT ID AS COL1, ADWIDTHUNITTYPE AS COL2, COLUMNDEFID AS COL3 FROM AOADTYPEDEFINITION",
        "SELECT ID AS COL1, COLUMNWIDTH AS COL2, GUTTERWIDTH AS COL3, UNITMEASURE AS COL4 FROM AOCOLUMNDEF",
        "SELECT ID AS COL1 ,NAME AS COL2 FROM AOZONES ORDER BY LOWER(Name)",
        "SELECT ID AS COL1 ,NAME AS COL2,MEANING AS COL3 FROM AOADORDERSTATUS ORDER BY LOWER(Name)",
        "SELECT ID as COL1,NAME as COL2 FROM AoPlacements ",
        "select ID as COL1,NAME as COL2 from AoAdPositions",
        "SELECT Id as COL1, Name as COL2 FROM KV_PRODUCTIONCOMPLEXITY ORDER BY id",
        "SELECT SalesTeamId AS COL1,TeamName AS COL2 FROM SALESTEAMNAME ORDER BY LOWER(TeamName)",
        "SELECT ID AS COL1, NAME AS COL2 FROM AoProducts",
        "SELECT ID as COL1, NAME as COL2 FROM AoProdMethod where isinactiveflag <> 1",
        std::string("SELECT ID AS COL1, NAME AS COL2, PRIORITY AS COL3 FROM PRODUCTIONGROUP ") +
            (oracle ? " Order By Priority" : " ORDER BY ISNULL(Priority, 99999)"),
        "Select ID as COL1 ,PCExtension as COL2 ,ISASSET as COL3 from KV_GraphicType",
        "SELECT ID as COL1, NAME as COL2 FROM AoEditions ",
        " SELECT ID as ID, NAME as NAME, TOPADBLEEDMARGIN as TOPBLEED,BOTTOMADBLEEDMARGIN as BTMBLEED,"
        "LEFTADBLEEDMARGIN as LEFTBLEED,RIGHTADBLEEDMARGIN as RIGHTBLEED,  TOPADTRIMMARGIN as TOPTRIM,"
        "BOTTOMADTRIMMARGIN as BTMTRIM,LEFTADTRIMMARGIN as LEFTTRIM,RIGHTADTRIMMARGIN as RIGHTTRIM, UNITMEASURE as "
        "UNITMEASURE  FROM AOPREPRINTTYPES ",
        "SELECT ID AS C1, NAME AS C2, COLORCOUNT AS C3 FROM AOCOLORS",
        "SELECT ID AS C1, NAME AS C2 FROM AOPREPRINTCOLORS",
        "SELECT TYPEID AS C1, WIDTH AS C2, HEIGHT AS C3 FROM KV_PREPRINTSIZE",
        "SELECT ID AS C1, NAME AS C2, RGBCOLOR AS C3, DESCRIPTION AS C4 FROM KV_COMPONENTSTATUS ORDER BY LOWER(NAME)",
        kProdStatusSetting,
        oracle ? kDisallowProbeOracle : kDisallowProbeSqlServer,
        "SELECT id as COL1,name as COL2,rgbcolor as COL3  FROM AoAdProdStatus Order By Lower(Name) ",
        "select ID AS COL1,NAME AS COL2 from AOORDERROLES",
        "SELECT Id as COL1, Name as COL2 FROM CFINCONTENTTYPE ORDER BY id",
        oracle ? OracleProbe("DOUBLETRUCKPAGEGUTTER") : SqlServerProbe("DOUBLETRUCKPAGEGUTTER"),
        oracle ? OracleProbe("LEFTADTRIMMARGIN") : SqlServerProbe("LEFTADTRIMMARGIN"),
        oracle ? OracleProbe("LEFTBLEEDTRIMMARGIN") : SqlServerProbe("LEFTBLEEDTRIMMARGIN"),
    };
}
}

TEST_F(LookupLoadersTest, EveryStatementInOrderInBothDialects)
{
    for (bool oracle : {true, false})
    {
        IsOracleDialect = oracle;
        m_service->ClearSent();
        LoadLookupTables();
        EXPECT_EQ(m_service->Sent(), Sequence(oracle)) << (oracle ? "Oracle" : "SQL Server");
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(LookupLoadersTest, UnreachableServiceShowsOneBoxPerQueryAndLoadsNothing)
{
    m_service->FailUnknown(28);
    LoadLookupTables();
    // Without the order setting's or the catalogue's answer the statuses,
    // their column count and the page types are not asked for.
    EXPECT_EQ(Boxes().size(), Sequence(true).size() - 4);
    EXPECT_TRUE(CAoAdTypeTbl::Instance()->Rows().empty());
    EXPECT_FALSE(CAoPageTypeTbl::Instance()->m_bHasDoubleTruckGutter);
}

TEST_F(LookupLoadersTest, RowsReachTheirTablesWithTheirConversions)
{
    m_service->Answer("SELECT ID AS COL1, NAME AS COL2, ADTEMPLATEID AS COL3 FROM AOADTYPE",
                      ResultXml({{{"COL1", "3"}, {"COL2", "Display"}, {"COL3", "40"}},
                                 {{"COL1", "3"}, {"COL2", "Duplicate"}, {"COL3", "41"}},
                                 {{"COL1", "4"}, {"COL2", "No template"}}}));
    m_service->Answer("SELECT ID AS COL1, COLUMNWIDTH AS COL2, GUTTERWIDTH AS COL3, UNITMEASURE AS COL4 FROM AOCOLUMNDEF",
                      ResultXml({{{"COL1", "60"}, {"COL2", "12,5"}, {"COL3", "0.25"}, {"COL4", "2"}}}));
    m_service->Answer("SELECT ID AS COL1 ,NAME AS COL2,MEANING AS COL3 FROM AOADORDERSTATUS ORDER BY LOWER(Name)",
                      ResultXml({{{"COL1", "9"}, {"COL2", "Booked"}}, {{"COL1", "2"}, {"COL2", "Quote"}, {"COL3", "4"}}}));
    m_service->Answer("Select ID as COL1 ,PCExtension as COL2 ,ISASSET as COL3 from KV_GraphicType",
                      ResultXml({{{"COL1", "1"}, {"COL2", "eps"}, {"COL3", "1"}},
                                 {{"COL1", "2"}, {"COL2", "jpg"}, {"COL3", "true"}}}));
    m_service->Answer("SELECT ID AS C1, NAME AS C2, RGBCOLOR AS C3, DESCRIPTION AS C4 FROM KV_COMPONENTSTATUS ORDER BY "
                      "LOWER(NAME)",
                      ResultXml({{{"C1", "1"}, {"C2", "New"}, {"C3", "FF8000"}, {"C4", "Fresh"}},
                                 {{"C1", "2"}, {"C2", "Short"}, {"C3", "AB"}},
                                 {{"C1", "3"}, {"C2", "Empty"}, {"C3", ""}}}));
    m_service->Answer("SELECT TYPEID AS C1, WIDTH AS C2, HEIGHT AS C3 FROM KV_PREPRINTSIZE",
                      ResultXml({{{"C1", "8"}, {"C2", "8.5"}, {"C3", "11.25"}}}));
    m_service->Answer("SELECT ID AS COL1, NAME AS COL2, PRIORITY AS COL3 FROM PRODUCTIONGROUP  Order By Priority",
                      ResultXml({{{"COL1", "5"}, {"COL2", "Ads"}, {"COL3", "1"}}, {{"COL1", "6"}, {"COL2", "Late"}}}));
    LoadLookupTables();

    EXPECT_EQ(*CAoAdTypeTbl::Instance()->GetName(3), "Display");
    EXPECT_EQ(CAoAdTypeTbl::Instance()->LookupValue(3), 40);
    EXPECT_EQ(CAoAdTypeTbl::Instance()->LookupValue(4), 0);
    const CColumnDefRow* grid = CAoColumnDefTbl::Instance()->Find(60);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->columnWidth, 12.5f);
    EXPECT_EQ(grid->gutterWidth, 0.25f);
    EXPECT_EQ(CAoAdOrderStatusTbl::Instance()->GetMeaning(9), -1);
    EXPECT_EQ(CAoAdOrderStatusTbl::Instance()->GetMeaning(2), 4);
    bool asset = false;
    CGraphicTypeTbl::Instance()->GetExtension(1, asset);
    EXPECT_TRUE(asset);
    CGraphicTypeTbl::Instance()->GetExtension(2, asset);
    EXPECT_FALSE(asset);
    const auto& statuses = CKVComponentStatusTbl::Instance()->Rows();
    EXPECT_EQ(statuses.at(1).red * 1000000 + statuses.at(1).green * 1000 + statuses.at(1).blue, 255128000);
    EXPECT_EQ(statuses.at(1).description, "Fresh");
    EXPECT_EQ(statuses.at(2).red * 1000000 + statuses.at(2).green * 1000 + statuses.at(2).blue, 171000000);
    EXPECT_EQ(statuses.at(3).red + statuses.at(3).green + statuses.at(3).blue, 0);
    double height = 0, width = 0;
    CKvPreprintSizeTbl::Instance()->GetSize(8, height, width);
    EXPECT_EQ(width, 8.5);
    EXPECT_EQ(height, 11.25);
    EXPECT_EQ(CProductionGroupTbl::Instance()->Find(6)->number, 99999);
}

TEST_F(LookupLoadersTest, ZonesKeepTheirPositions)
{
    m_service->Answer("SELECT ID AS COL1 ,NAME AS COL2 FROM AOZONES ORDER BY LOWER(Name)",
                      ResultXml({{{"COL1", "20"}, {"COL2", "East"}}, {{"COL1", "10"}, {"COL2", "West"}},
                                 {{"COL1", "20"}, {"COL2", "Twice"}}}));
    LoadZones();
    EXPECT_EQ(CAoZonesTbl::Instance()->GetNames(), (std::vector<wxString>{"East", "West", "Twice"}));
    EXPECT_EQ(*CAoZonesTbl::Instance()->GetName(20), "East");
    EXPECT_EQ(CAoZonesTbl::Instance()->GetIndexedId("west"), 10);
}

TEST_F(LookupLoadersTest, PreprintTypesFollowTheDatabaseVersion)
{
    const std::string shortForm = " SELECT ID as ID, NAME as NAME FROM AOPREPRINTTYPES ";
    m_service->Answer(shortForm, ResultXml({{{"ID", "8"}, {"NAME", "Insert"}, {"TOPTRIM", "9"}}}));
    CorvexDbVersion = 230;
    LoadPreprintTypes();
    EXPECT_EQ(m_service->Sent(), std::vector<std::string>{shortForm});
    const CPreprintTypeRow* row = CAoPreprintTypeTbl::Instance()->Find(8);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->preprintTypeId, 8);
    EXPECT_EQ(row->name, "Insert");

    CAoPreprintTypeTbl::Reset();
    m_service->ClearSent();
    CorvexDbVersion = 231;
    m_service->Answer(Sequence(true)[16], ResultXml({{{"ID", "8"}, {"NAME", "Insert"}, {"TOPBLEED", "0.125"},
                                                      {"RIGHTTRIM", "0.5"}, {"UNITMEASURE", "3"}}}));
    LoadPreprintTypes();
    row = CAoPreprintTypeTbl::Instance()->Find(8);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->topBleed, 0.125f);
    EXPECT_EQ(row->rightTrim, 0.5f);
    EXPECT_EQ(row->unitMeasure, 3);
}

TEST_F(LookupLoadersTest, ProductionStatusVersionGate)
{
    struct Case
    {
        int32_t version;
        const char* count;  // null: the probe fails
        const char* listOrder;
        int32_t versionAfter;
        bool asksColumn;
        bool byListOrder;
        bool flagRead;
        bool logged;
    };
    const Case cases[] = {
        {234, "0", nullptr, 232, false, false, false, true},
        {234, nullptr, nullptr, 234, false, false, false, false},  // unknown: nothing loaded
        {234, "1", "1", 234, true, true, true, false},
        {234, "2", "1 ", 234, true, false, true, false},
        {232, "1", "true", 232, true, false, false, false},
        {200, "0", "1", 200, false, true, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.version << " " << (c.count ? c.count : "failed"));
        CAoAdProdStatusTbl::Reset();
        m_service->ClearSent();
        CorvexDbVersion = c.version;
        if (c.count)
            m_service->Answer(kDisallowProbeOracle, ResultXml({{{"COUNT", c.count}}}));
        else
            m_service->Fail(kDisallowProbeOracle);
        m_service->Answer(kProdStatusSetting, c.listOrder ? ResultXml({{{"COL", c.listOrder}}}) : ResultXml({}));
        std::string sql = kProdStatuses;
        if (!c.asksColumn)
            sql.replace(sql.find(",DisallowManualSetting as COL4"), 30, " ");
        if (c.byListOrder)
            sql.replace(sql.find("Lower(Name)"), 11, "LIST_ORDER");
        m_service->Answer(sql, ResultXml({{{"COL1", "1"}, {"COL2", "Ready"}, {"COL3", "00FF00"}, {"COL4", "0"}},
                                          {{"COL1", "2"}, {"COL2", "Killed"}, {"COL4", "1"}}}));
        const std::string logBefore = LogText();
        EXPECT_EQ(LoadProdStatuses(), c.count != nullptr);
        if (!c.count)
        {
            EXPECT_EQ(m_service->Sent().back(), kDisallowProbeOracle);
            EXPECT_EQ(CorvexDbVersion.load(), c.versionAfter);
            EXPECT_TRUE(CAoAdProdStatusTbl::Instance()->GetManualStatusNames().empty());
            continue;
        }
        EXPECT_EQ(m_service->Sent().back(), sql);
        EXPECT_EQ(CorvexDbVersion.load(), c.versionAfter);
        const size_t manual = CAoAdProdStatusTbl::Instance()->GetManualStatusNames().size();
        EXPECT_EQ(manual, c.flagRead ? 1u : 2u);
        EXPECT_EQ(LogText().size() > logBefore.size(), c.logged);
    }
    EXPECT_NE(LogText().find(" MSG: Special case\r\n"), std::string::npos);
    EXPECT_NE(LogText().find(" OptionalString: set Version:- 232\r\n"), std::string::npos);
}

TEST_F(LookupLoadersTest, PageTypeProbesChooseTheTrimColumns)
{
    struct Case
    {
        bool oracle;
        const char* gutter;
        const char* adTrim;
        const char* bleedTrim;
        std::string pageTypes;  // empty: none loaded
        bool flag;
    };
    const Case cases[] = {
        {true, "1", "1", "1", kAdTrimPageTypes, true},
        {false, "0", "1", "0", WithoutGutter(kAdTrimPageTypes), false},
        {true, "2", "0", "1", WithoutGutter(kBleedTrimPageTypes), false},
        {false, "1", "2", "1", kBleedTrimPageTypes, true},
        {true, "1", "0", "0", "", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pageTypes);
        IsOracleDialect = c.oracle;
        CAoPageTypeTbl::Reset();
        m_service->ClearSent();
        auto probe = [&](const std::string& column) {
            return c.oracle ? OracleProbe(column) : SqlServerProbe(column);
        };
        m_service->Answer(probe("DOUBLETRUCKPAGEGUTTER"), ResultXml({{{"C", c.gutter}}}));
        m_service->Answer(probe("LEFTADTRIMMARGIN"), ResultXml({{{"C", c.adTrim}}}));
        m_service->Answer(probe("LEFTBLEEDTRIMMARGIN"), ResultXml({{{"C", c.bleedTrim}}}));
        LoadPageTypeTables();
        std::vector<std::string> expected = {probe("DOUBLETRUCKPAGEGUTTER"), probe("LEFTADTRIMMARGIN")};
        if (std::string(c.adTrim) != "1")
            expected.push_back(probe("LEFTBLEEDTRIMMARGIN"));
        if (!c.pageTypes.empty())
            expected.push_back(c.pageTypes);
        EXPECT_EQ(m_service->Sent(), expected);
        EXPECT_EQ(CAoPageTypeTbl::Instance()->m_bHasDoubleTruckGutter, c.flag);
    }
}

TEST_F(LookupLoadersTest, PageTypeValuesAreHundredths)
{
    m_service->Answer(kAdTrimPageTypes, ResultXml({{{"C1", "4"}, {"C2", "1"}, {"C3", "25"}, {"C7", "150"},
                                                    {"C14", "-50"}, {"C15", "1237.5"}}}));
    LoadPageTypes(2, true);
    CBleedMarginInfo info;
    CAoPageTypeTbl::Instance()->GetPageTypeInfo(4, info);
    EXPECT_EQ(info.unitCode, 1);
    EXPECT_EQ(info.topMargin, 0.25f);
    EXPECT_EQ(info.bottomMargin, 0.0f);
    EXPECT_EQ(info.topTrim, 1.5f);
    EXPECT_EQ(info.rightBleed, -0.5f);
    EXPECT_EQ(CAoPageTypeTbl::Instance()->Find(4)->doubleTruckGutter, 12.375f);
}

TEST_F(LookupLoadersTest, UserGroupsAndAttributes)
{
    m_service->Answer("SELECT PRODUCTIONGROUPID AS COL FROM KV_PRODGROUPUSERS WHERE USERID =42",
                      ResultXml({{{"COL", "7"}}, {{"COL", ""}}, {{"COL", "3"}}}));
    LoadUserProdGroups("42");
    EXPECT_EQ(CKvProdGroupUsersTbl::Instance()->GetGroupIds(), (std::vector<int32_t>{7, 3}));

    m_service->ClearSent();
    EXPECT_FALSE(LoadUserProdGroups("42 OR 1=1"));
    EXPECT_TRUE(m_service->Sent().empty());

    m_service->Answer("SELECT ID AS C1, NAME AS C2 FROM KV_ATTRIBUTE", ResultXml({{{"C1", "1"}, {"C2", "Template"}}}));
    LoadAttributes();
    EXPECT_EQ(CKVAttributeTbl::Instance()->FindIdByName("template"), 1);
}
