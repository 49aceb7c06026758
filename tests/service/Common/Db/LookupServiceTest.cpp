// Every loader against the local test service, in both dialects: what the
// caches hold afterwards is compared with the seeded rows read from the
// service's database directly.
#include "Common/Db/DbRowReader.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/DbText.h"
#include "Common/Db/LookupLoaders.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/StartupTables.h"
#include "Common/Db/UserDirectory.h"
#include "Common/RefData/LookupTables.h"
#include "tests/support/DbServiceFixture.h"
#include "tests/support/SendOnce.h"

#include <gtest/gtest.h>

namespace
{
using Lines = std::vector<wxString>;

/// What the client reads back of a stored text: the service keeps one
/// character per byte the client sent, and sends those bytes back.
wxString ClientText(const std::string& stored)
{
    const std::string bytes = wxString::FromUTF8(stored).ToStdString(wxConvISO8859_1);
    return DecodeDbText(bytes.c_str());
}

wxString Number(double value)
{
    return wxString::FromCDouble(value);
}

/// Each row of a direct query as one line; numbers as the client reads them.
Lines Expected(TestServiceProcess& service, const std::string& sql, const std::string& kinds)
{
    Lines lines;
    for (const auto& row : service.RunSql(sql))
    {
        wxString line;
        for (size_t i = 0; i < row.size() && i < kinds.size(); ++i)
        {
            if (i)
                line += "|";
            switch (kinds[i])
            {
            case 'i': {
                int32_t value = 0;
                line += ParseDbInteger(row[i].c_str(), value) ? Number(value) : wxString("no number");
                break;
            }
            case 'd': {
                double value = 0;
                line += ParseDbDecimal(row[i].c_str(), value) ? Number(static_cast<float>(value))
                                                              : wxString("no number");
                break;
            }
            case 'c': {
                int32_t r = 0, g = 0, b = 0;
                DbRow::Colour(row[i].c_str(), r, g, b);
                line += wxString::Format("%d,%d,%d", r, g, b);
                break;
            }
            default: line += ClientText(row[i]);
            }
        }
        lines.push_back(line);
    }
    return lines;
}

Lines NameLines(const CNameTable& table)
{
    Lines lines;
    for (const auto& [id, name] : table.Rows())
        lines.push_back(Number(id) + "|" + name);
    return lines;
}

class LookupServiceTest : public DbServiceFixture
{
};
}

TEST_P(LookupServiceTest, EveryLoaderFillsItsTableWithTheSeededRows)
{
    LoadLookupTables();
    LoadUsers();
    LoadUserProdGroups("1");
    CKvProdGroupUsersTbl::Instance()->BuildGroupList();
    const std::vector<int32_t> groups = CKvProdGroupUsersTbl::Instance()->GetGroupIds();
    LoadProdGroupAdTypes(groups);
    LoadProdGroupPlacements(groups);
    LoadProdGroupProdMethods(groups);
    LoadProdGroupProducts(groups);
    LoadProdGroupAdPositions(groups);
    LoadAttributes();
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsEnableInternetAd, "1");
    ReloadStartupTables();

    for (const auto& entry : m_service.RequestLog())
        EXPECT_EQ(entry.outcome, "ok") << entry.text;
    EXPECT_TRUE(m_prompt->Shown().empty());

    struct NameCase
    {
        const char* sql;
        const CNameTable* table;
    };
    const NameCase names[] = {
        {"SELECT ID, NAME FROM AOEDITIONS ORDER BY ID", CAoEditionsTbl::Instance()},
        {"SELECT ID, NAME FROM AOPLACEMENTS ORDER BY ID", CAoPlacementsTbl::Instance()},
        {"SELECT ID, NAME FROM AOADPOSITIONS ORDER BY ID", CAoPositionsTbl::Instance()},
        {"SELECT ID, NAME FROM AOPRODUCTS ORDER BY ID", CAoProductsTbl::Instance()},
        {"SELECT ID, NAME FROM AOPRODMETHOD WHERE ISINACTIVEFLAG <> 1 ORDER BY ID", CAoProdMethodTbl::Instance()},
        {"SELECT ID, NAME FROM AOORDERROLES ORDER BY ID", CAoOrderRolesTbl::Instance()},
        {"SELECT ID, NAME FROM CFINCONTENTTYPE ORDER BY ID", CKV_CfIncontentTypeTbl::Instance()},
        {"SELECT ID, NAME FROM KV_PRODUCTIONCOMPLEXITY ORDER BY ID", CKVProductionComplexityTbl::Instance()},
        {"SELECT SALESTEAMID, TEAMNAME FROM SALESTEAMNAME ORDER BY SALESTEAMID", CSalesTeamNameTbl::Instance()},
        {"SELECT ID, NAME FROM KV_ATTRIBUTE ORDER BY ID", CKVAttributeTbl::Instance()},
        {"SELECT ID, NAME FROM CFINCAMPAIGNCATEGORY ORDER BY ID", CFinCampaignCategoryTbl::Instance()},
        {"SELECT ID, NAME FROM CFINCAMPAIGNTYPE ORDER BY ID", CFinCampaignTypeTbl::Instance()},
        {"SELECT ID, NAME FROM CFINPAGE ORDER BY ID", CFinPageTbl::Instance()},
        {"SELECT ID, NAME FROM CFINSECTION ORDER BY ID", CFinSectionTbl::Instance()},
    };
    for (const NameCase& c : names)
    {
        const Lines expected = Expected(m_service, c.sql, "it");
        EXPECT_FALSE(expected.empty()) << c.sql;
        EXPECT_EQ(NameLines(*c.table), expected) << c.sql;
    }

    auto named = [](const auto& table) {
        Lines lines;
        for (const auto& [id, row] : table.Rows())
            lines.push_back(Number(id) + "|" + row.name + "|" + Number(row.number));
        return lines;
    };
    EXPECT_EQ(named(*CAoAdTypeTbl::Instance()), Expected(m_service, "SELECT ID, NAME, ADTEMPLATEID FROM AOADTYPE ORDER BY ID", "iti"));
    EXPECT_EQ(named(*CAoColorsTbl::Instance()), Expected(m_service, "SELECT ID, NAME, COLORCOUNT FROM AOCOLORS ORDER BY ID", "iti"));
    EXPECT_EQ(named(*CProductionGroupTbl::Instance()),
              Expected(m_service, "SELECT ID, NAME, IFNULL(PRIORITY, 99999) FROM PRODUCTIONGROUP ORDER BY ID", "iti"));

    Lines definitions;
    for (const auto& [id, row] : CAoAdTypeDefinitionTbl::Instance()->Rows())
        definitions.push_back(Number(id) + "|" + Number(row.widthUnitType) + "|" + Number(row.columnDefId));
    EXPECT_EQ(definitions,
              Expected(m_service, "SELECT ID, ADWIDTHUNITTYPE, COLUMNDEFID FROM AOADTYPEDEFINITION ORDER BY ID", "iii"));

    Lines columns;
    for (const auto& [id, row] : CAoColumnDefTbl::Instance()->Rows())
        columns.push_back(Number(id) + "|" + Number(row.columnWidth) + "|" + Number(row.gutterWidth) + "|" +
                          Number(row.unitMeasure));
    EXPECT_EQ(columns, Expected(m_service, "SELECT ID, COLUMNWIDTH, GUTTERWIDTH, UNITMEASURE FROM AOCOLUMNDEF ORDER BY ID",
                                "iddi"));

    Lines graphics;
    for (const auto& [id, row] : CGraphicTypeTbl::Instance()->Rows())
        graphics.push_back(Number(id) + "|" + row.extension + "|" + Number(row.isAsset ? 1 : 0));
    EXPECT_EQ(graphics, Expected(m_service, "SELECT ID, PCEXTENSION, ISASSET FROM KV_GRAPHICTYPE ORDER BY ID", "iti"));

    Lines preprints;
    for (const auto& [id, row] : CAoPreprintTypeTbl::Instance()->Rows())
        preprints.push_back(Number(id) + "|" + row.name + "|" + Number(row.unitMeasure));
    EXPECT_EQ(preprints, Expected(m_service, "SELECT ID, NAME, UNITMEASURE FROM AOPREPRINTTYPES ORDER BY ID", "iti"));

    Lines sizes;
    for (const auto& [id, row] : CKvPreprintSizeTbl::Instance()->Rows())
        sizes.push_back(Number(id) + "|" + Number(static_cast<float>(row.width)) + "|" +
                        Number(static_cast<float>(row.height)));
    EXPECT_EQ(sizes, Expected(m_service, "SELECT TYPEID, WIDTH, HEIGHT FROM KV_PREPRINTSIZE ORDER BY TYPEID", "idd"));

    Lines componentStatuses;
    for (const auto& [id, row] : CKVComponentStatusTbl::Instance()->Rows())
        componentStatuses.push_back(Number(id) + "|" + row.name + "|" +
                                    wxString::Format("%d,%d,%d", row.red, row.green, row.blue) + "|" + row.description);
    EXPECT_EQ(componentStatuses,
              Expected(m_service, "SELECT ID, NAME, RGBCOLOR, DESCRIPTION FROM KV_COMPONENTSTATUS ORDER BY ID", "itct"));

    Lines units;
    for (const auto& [id, row] : CFinUnitTypeTbl::Instance()->Rows())
        units.push_back(Number(id) + "|" + row.name + "|" + Number(row.width) + "|" + Number(row.height));
    EXPECT_EQ(units, Expected(m_service, "SELECT ID, NAME, WIDTH, HEIGHT FROM CFINUNITTYPE ORDER BY ID", "itii"));

    // The ordered tables keep the order of their statements.
    EXPECT_EQ(CAoZonesTbl::Instance()->GetNames(),
              Expected(m_service, "SELECT NAME FROM AOZONES ORDER BY LOWER(NAME)", "t"));
    std::vector<wxString> statusNames;
    std::vector<int32_t> statusIds;
    CAoAdOrderStatusTbl::Instance()->GetNamesAndIds(statusNames, statusIds);
    EXPECT_EQ(statusNames, Expected(m_service, "SELECT NAME FROM AOADORDERSTATUS ORDER BY LOWER(NAME)", "t"));
    Lines prodStatuses;
    for (const CProdStatusRow& row : CAoAdProdStatusTbl::Instance()->GetAllStatusRows())
        prodStatuses.push_back(row.name + "|" + wxString::Format("%d,%d,%d", row.red, row.green, row.blue) + "|" +
                               Number(row.disallowManualSetting));
    EXPECT_EQ(prodStatuses, Expected(m_service,
                                     "SELECT NAME, RGBCOLOR, DISALLOWMANUALSETTING FROM AOADPRODSTATUS ORDER BY "
                                     "LOWER(NAME)",
                                     "tci"));
    EXPECT_LT(CAoAdProdStatusTbl::Instance()->GetManualStatusNames().size(), prodStatuses.size());
    EXPECT_EQ(CorvexDbVersion.load(), 240);

    const CPageTypeRow* page = CAoPageTypeTbl::Instance()->Find(1);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(CAoPageTypeTbl::Instance()->m_bHasDoubleTruckGutter);
    EXPECT_EQ(Lines({Number(page->unitCode) + "|" + Number(page->topMargin) + "|" + Number(page->leftTrim) + "|" +
                     Number(page->rightBleed) + "|" + Number(page->doubleTruckGutter)}),
              Expected(m_service,
                       "SELECT UNITMEASURE, TOPMARGIN, LEFTADTRIMMARGIN, RIGHTBLEEDADMARGIN, DOUBLETRUCKPAGEGUTTER "
                       "FROM AOPAGETYPE WHERE ID = 1",
                       "idddd"));

    // Users and the logged-in user's groups with their links.
    Lines users;
    for (const auto& [id, row] : CUsrUsersTbl::Instance()->Rows())
        users.push_back(Number(id) + "|" + row.loginName + "|" + CUsrUsersTbl::Instance()->GetFullName(id) + "|" +
                        Number(row.jobFunctionId) + "|" + row.emailAddress + "|" + Number(row.loginDisabled));
    Lines expectedUsers;
    for (const auto& row : m_service.RunSql("SELECT USERID, LOGINNAME, USERFNAME, IFNULL(USERMNAME, ''), USERLNAME, "
                                            "IFNULL(JOBFUNCTIONID, -99), IFNULL(EMAILADDRESS, ''), LOGINDISABLEDFLAG "
                                            "FROM USRUSERS ORDER BY USERID"))
        expectedUsers.push_back(row[0] + "|" + ClientText(row[1]) + "|" + ClientText(row[2]) + " " +
                                (row[3].empty() ? wxString() : ClientText(row[3]) + " ") + ClientText(row[4]) + "|" +
                                row[5] + "|" + ClientText(row[6]) + "|" + row[7]);
    EXPECT_EQ(users, expectedUsers);

    Lines expectedGroups;
    for (const auto& row : m_service.RunSql("SELECT G.ID FROM PRODUCTIONGROUP G JOIN KV_PRODGROUPUSERS U ON "
                                            "U.PRODUCTIONGROUPID = G.ID WHERE U.USERID = 1 ORDER BY G.PRIORITY, G.ID"))
        expectedGroups.push_back(row[0]);
    Lines groupLines;
    for (int32_t id : groups)
        groupLines.push_back(Number(id));
    EXPECT_EQ(groupLines, expectedGroups);

    struct GroupCase
    {
        const char* table;
        const char* column;
        const CProdGroupIdTable* cache;
    };
    const GroupCase links[] = {
        {"KV_PRODGROUPADTYPE", "ADTYPEID", CKvProdGroupAdTypeTbl::Instance()},
        {"KV_PRODGROUPPLACEMENT", "PLACEMENTID", CKvProdGroupPlacementTbl::Instance()},
        {"KV_PRODGROUPPRODMETHOD", "PRODMETHODID", CKvProdGroupProdMethodTbl::Instance()},
        {"KV_PRODGROUPPRODUCT", "PRODUCTID", CKvProdGroupProductTbl::Instance()},
        {"KV_PRODGROUPADPOSITION", "ADPOSITIONID", CKvProdGroupAdPositionTbl::Instance()},
        {"KV_PRODGROUPCAMPAIGNTYPE", "CAMPAIGNTYPEID", CKvProdGroupCampaignTypeTbl::Instance()},
        {"KV_PRODGROUPUNITTYPE", "INTERNETUNITID", CKvProdGroupInternetUnitTbl::Instance()},
    };
    for (const GroupCase& c : links)
        for (int32_t group : groups)
        {
            Lines cached;
            if (const std::vector<int32_t>* ids = c.cache->Find(group))
                for (int32_t id : *ids)
                    cached.push_back(Number(id));
            const Lines expected = Expected(m_service,
                                            std::string("SELECT ") + c.column + " FROM " + c.table +
                                                " WHERE PRODUCTIONGROUPID = " + std::to_string(group) + " ORDER BY ROWID",
                                            "i");
            EXPECT_EQ(cached, expected) << c.table << " " << group;
        }
}

TEST_P(LookupServiceTest, RunnersReadAndWriteThroughTheService)
{
    wxString owner = "nobody";
    EXPECT_EQ(GetLockOwner("no such order", owner), LockState::Unlocked);
    EXPECT_TRUE(SendStatementOnce("UPDATE AOZONES SET NAME = 'O''Neil' WHERE ID = 1"));
    std::vector<wxString> names;
    ASSERT_TRUE(RunListQuery("SELECT NAME AS COL FROM AOZONES WHERE ID = 1", names));
    EXPECT_EQ(names, std::vector<wxString>{"O'Neil"});
    // Quotes, an ampersand and letters beyond ASCII survive a write and a select.
    const wxString text = wxString::FromUTF8("M\xC3\xBCller & S\xC3\xB6hne 'A'");
    EXPECT_TRUE(SendStatementOnce("UPDATE AOZONES SET NAME = " + SqlQuote(text) + " WHERE ID = 1"));
    ASSERT_TRUE(RunListQuery("SELECT NAME AS COL FROM AOZONES WHERE ID = 1", names));
    EXPECT_EQ(names, std::vector<wxString>{text});

    m_service.InjectFault("WS_ExecuteSelect", TestServiceProcess::FaultMode::Truncate, 1);
    EXPECT_FALSE(RunListQuery("SELECT NAME AS COL FROM AOZONES", names));
    m_service.InjectFault("WS_ExecuteSelect", TestServiceProcess::FaultMode::Http500, 1);
    EXPECT_EQ(GetLockOwner("A1", owner), LockState::Unknown);
    EXPECT_EQ(m_prompt->Shown().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(BothDialects, LookupServiceTest, ::testing::Values("oracle", "sqlserver"));
