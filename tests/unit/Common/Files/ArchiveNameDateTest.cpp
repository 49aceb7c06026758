#include "Common/Files/CFtpDownload.h"

#include <gtest/gtest.h>

TEST(ArchiveNameDate, EachFormIsReadOneWay)
{
    const struct
    {
        const char* name;
        long long date;
    } cases[] = {
        {"SHOP_12-03-2014.zip", 20141203},
        {"SHOP_x_01-12-2026.zip", 20260112},
        {"4711-3_1-5-2026.zip", 20260105},
        {"SHOP_02-29-2024.zip", 20240229},
        {"SHOP_12-03-2014", 20141203},
        // Fits no reading: earlier than any date.
        {"SHOP_30-11-2026.zip", -1},
        {"SHOP_02-29-2023.zip", -1},
        {"SHOP_04-31-2026.zip", -1},
        {"SHOP_2014-12-03.zip", -1},
        {"SHOP_12-03-14.zip", -1},
        {"SHOP_12-03-20145.zip", -1},
        {"SHOP_12/03/2014.zip", 20141203},
        // Dotted dates are written day first.
        {"SHOP_28.11.2026.zip", 20261128},
        {"SHOP_1.2.2026", 20260201},
        {"SHOP_11.28.2026.zip", -1},
        {"SHOP_12-03.2014.zip", -1},
        {"SHOP_Dec 3 2014.zip", -1},
        {"SHOP_12-03-2014_x.zip", -1},
        {"SHOP12-03-2014.zip", -1},
        {"SHOP_.zip", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArchiveNameDate(c.name), c.date) << c.name;
}

// The archive a download takes and the ones it renames old_ are told by one
// rule: the newest date, the last listed among equals, a name of no readable
// date the oldest of all.
TEST(ArchiveNameDate, TheNewestIsTakenAndEveryOtherIsOlder)
{
    const struct
    {
        std::vector<wxString> names;
        size_t newest;
    } cases[] = {
        {{}, wxString::npos},
        {{"SHOP_a.zip"}, 0},
        {{"SHOP_12-01-2014.zip", "SHOP_12-03-2014.zip", "SHOP_12-02-2014.zip"}, 1},
        {{"SHOP_30-11-2026.zip", "SHOP_01-12-2026.zip"}, 1},
        {{"SHOP_01-12-2026.zip", "SHOP_30-11-2026.zip"}, 0},
        {{"SHOP_a.zip", "SHOP_b.zip"}, 1},
        {{"SHOP_x_12-05-2014.zip", "SHOP_y_12-05-2014.zip", "SHOP_a.zip"}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NewestArchive(c.names), c.newest) << (c.names.empty() ? wxString() : c.names[0]);
}
