// A component's texts written with the statement the other clients send,
// in both dialects: what was typed is read back as typed.
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SpecialisedQueries.h"
#include "Common/Db/WriteResult.h"
#include "tests/support/DbServiceFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class ComponentTextsServiceTest : public DbServiceFixture
{
};
}  // namespace

// Quotes, placeholder marks and letters beyond ASCII in any of the three
// texts reach the database unchanged and change nothing else.
TEST_P(ComponentTextsServiceTest, AComponentsTextsAreStoredAsTyped)
{
    const struct
    {
        const char* name;
        const char* description;
        const char* notes;
    } cases[] = {
        {"Bob's ^2 logo", "for ^3 and ^4", "it's \"quoted\""},
        {"Zo\xC3\xAB", "caf\xC3\xA9 -- sign", "'; DELETE FROM KV_GRAPHICADLOGO; --"},
    };
    const std::string others = m_service.RunSql("SELECT COUNT(*) FROM KV_GRAPHICADLOGO")[0][0];
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(UpdateComponentTexts(wxString::FromUTF8(c.name), wxString::FromUTF8(c.description),
                                         wxString::FromUTF8(c.notes), "7002")
                        .IsLanded());
        std::vector<wxString> names, descriptions, notes;
        ASSERT_TRUE(RunThreeColumnQuery("SELECT EXTERNALNAME AS COL1, DESCRIPTION AS COL2, NOTES AS COL3 FROM "
                                        "KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID = 7002",
                                        names, descriptions, notes));
        EXPECT_EQ(names, std::vector<wxString>{wxString::FromUTF8(c.name)});
        EXPECT_EQ(descriptions, std::vector<wxString>{wxString::FromUTF8(c.description)});
        EXPECT_EQ(notes, std::vector<wxString>{wxString::FromUTF8(c.notes)});
        EXPECT_EQ(m_service.RunSql("SELECT COUNT(*) FROM KV_GRAPHICADLOGO")[0][0], others);
    }
    EXPECT_TRUE(m_prompt->Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Dialects, ComponentTextsServiceTest, ::testing::Values("oracle", "sqlserver"));
