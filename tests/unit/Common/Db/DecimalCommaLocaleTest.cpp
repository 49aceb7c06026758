// Numbers from the service are read the same way under a user locale whose
// decimal separator is a comma.
#include "tests/support/DbTestFixture.h"
#include "Common/Db/DbText.h"
#include "Common/Db/LookupLoaders.h"
#include "Common/Text/NumberText.h"
#include "Common/RefData/LookupTables.h"
#include "tests/support/DecimalCommaLocale.h"

#include <clocale>
#include <cstdlib>

namespace
{
class DecimalCommaLocaleTest : public DbTestFixture
{
protected:
    void TearDown() override
    {
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
        DbTestFixture::TearDown();
    }
};
}

TEST_F(DecimalCommaLocaleTest, ServiceNumbersKeepTheirFractions)
{
    if (!UseDecimalCommaLocale(m_dir.Path()))
        GTEST_SKIP() << "no decimal-comma locale is installed or can be built here";
    ASSERT_EQ(std::strtod("2,5", nullptr), 2.5);

    double decimal = 0;
    EXPECT_TRUE(ParseDbDecimal("12.75", decimal));
    EXPECT_DOUBLE_EQ(decimal, 12.75);
    m_service->Answer("SELECT TYPEID AS C1, WIDTH AS C2, HEIGHT AS C3 FROM KV_PREPRINTSIZE",
                      ResultXml({{{"C1", "1"}, {"C2", "8.5"}, {"C3", "11.25"}}}));
    m_service->Answer("SELECT ID AS COL1, COLUMNWIDTH AS COL2, GUTTERWIDTH AS COL3, UNITMEASURE AS COL4 FROM AOCOLUMNDEF",
                      ResultXml({{{"COL1", "2"}, {"COL2", "1.5"}, {"COL3", "0,25"}, {"COL4", "1"}}}));
    LoadPreprintSizes();
    LoadColumnDefinitions();
    double height = 0, width = 0;
    CKvPreprintSizeTbl::Instance()->GetSize(1, height, width);
    EXPECT_EQ(width, 8.5);
    EXPECT_EQ(height, 11.25);
    float column = 0, gutter = 0;
    int32_t unit = 0;
    CAoColumnDefTbl::Instance()->GetColumnDef(2, column, gutter, unit);
    EXPECT_EQ(column, 1.5f);
    EXPECT_EQ(gutter, 0.25f);
}
