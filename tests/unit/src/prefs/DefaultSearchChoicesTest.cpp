// "Set as Default Search": the entries on a given day, which one a stored
// default selects, and what OK stores.
#include "src/prefs/DefaultSearchChoices.h"

#include "Common/Base/SessionState.h"
#include "Common/Prefs/CReadPrefs.h"
#include "src/search/SavedSearch.h"
#include "tests/support/DbTestFixture.h"

#include <gtest/gtest.h>

namespace
{
const wxDateTime kFriday(5, wxDateTime::Jun, 2026);

TEST(DefaultSearchChoices, NineFixedEntriesThenTheSavedSearches)
{
    const std::vector<wxString> entries = BuildDefaultSearchChoices(kFriday, false, {"Mine.kvx", "5"});
    ASSERT_EQ(entries.size(), 11u);
    EXPECT_EQ(entries[0], "None");
    EXPECT_EQ(entries[1], "> Today           (5-Jun-2026 )");
    EXPECT_EQ(entries[2], "> Saturday      (6-Jun-2026 )");
    EXPECT_EQ(entries[3], "> Sunday         (7-Jun-2026 )");
    EXPECT_EQ(entries[6], "> Wednesday  (10-Jun-2026 )");
    EXPECT_EQ(entries[8], "> Friday           (12-Jun-2026 )");
    EXPECT_EQ(entries[9], "Mine.kvx");

    const std::vector<wxString> pub = BuildDefaultSearchChoices(wxDateTime(28, wxDateTime::Dec, 2026), true, {});
    ASSERT_EQ(pub.size(), 9u) << "no saved searches: exactly nine";
    EXPECT_EQ(pub[1], "= Today           (28-Dec-2026 )");
    EXPECT_EQ(pub[5], "= Friday           (1-Jan-2027 )");
}

TEST(DefaultSearchChoices, StoredDefaultSelectsAnEntry)
{
    const std::vector<wxString> entries = BuildDefaultSearchChoices(kFriday, false, {"Mine.kvx", "5"});
    struct Case
    {
        const char* stored;
        int selected;
        int32_t indexAfter;  // starting from 42
    } cases[] = {
        {"3", 3, 42},        // a number is an index; the stored index stays
        {"Mine.kvx", 9, 9},  // a name found
        {"5", 5, 42},        // a saved search named "5" selects entry 5
        {"Gone.kvx", 0, 0},  // a deleted search: "None"
        {"", 0, 0},
        {"40", -1, 42},      // beyond the list: no entry
    };
    for (const Case& c : cases)
    {
        int32_t index = 42;
        EXPECT_EQ(SelectStoredDefaultSearch(c.stored, entries, index), c.selected) << c.stored;
        EXPECT_EQ(index, c.indexAfter) << c.stored;
    }
    EXPECT_EQ(DefaultSearchValue(0, "None"), "0");
    EXPECT_EQ(DefaultSearchValue(4, "> Tuesday"), "4");
    EXPECT_EQ(DefaultSearchValue(9, "Mine.kvx"), "Mine.kvx");
    EXPECT_EQ(DefaultSearchValue(-1, ""), "-1");
}

class SaveDefaultSearchTest : public DbTestFixture
{
};

TEST_F(SaveDefaultSearchTest, StoresOnlyAChangeAndQuotesTheName)
{
    LoggedInUserId = 12;
    SetDefaultSearchDays(0);
    m_service->AnswerWrite("UPDATE SHAPPSETTINGS SET VarValue = 'Bob''s.kvx' WHERE UserID =12 AND ProgramID=161 AND "
                           "VarName ='SavedDefaultSearchName'",
                           0, true);
    m_service->ClearSent();
    EXPECT_FALSE(SaveDefaultSearch(0, "None"));
    EXPECT_TRUE(m_service->Sent().empty());

    EXPECT_TRUE(SaveDefaultSearch(9, "Bob's.kvx"));
    ASSERT_EQ(m_service->Sent().size(), 1u);
    EXPECT_EQ(m_service->Sent()[0], "UPDATE SHAPPSETTINGS SET VarValue = 'Bob''s.kvx' WHERE UserID =12 AND "
                                    "ProgramID=161 AND VarName ='SavedDefaultSearchName'");
    EXPECT_EQ(CReadPrefs::Instance()->GetSavedDefaultSearchName(), "Bob's.kvx");
    EXPECT_EQ(GetDefaultSearchDays(), 9);
    EXPECT_FALSE(SaveDefaultSearch(9, "Bob's.kvx")) << "the same entry again";
    EXPECT_EQ(m_service->Sent().size(), 1u);
    EXPECT_TRUE(Boxes().empty());
}
}  // namespace
