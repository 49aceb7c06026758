// Component texts dropped on an ad: the drag text and the loop of dialogs.
#include "src/components/ComponentDrop.h"

#include <gtest/gtest.h>

#include <deque>

TEST(ComponentDropTest, DragTextEntriesAndFields)
{
    EXPECT_EQ((std::vector<wxString>{"a", "b"}), SplitComponentDragText("#a##b#"));
    const CDroppedComponent full = ParseComponentDragEntry("x,7006,1,Bakery logo,jpg,2,Archived");
    EXPECT_EQ("7006", full.componentId);
    EXPECT_EQ("1", full.productionGroupId);
    EXPECT_EQ("Bakery logo", full.name);
    EXPECT_EQ("jpg", full.extension);
    EXPECT_EQ(2, full.colorContent);
    EXPECT_EQ("Archived", full.fileStatus);
    const CDroppedComponent shortEntry = ParseComponentDragEntry(",7006,1");
    EXPECT_EQ("7006", shortEntry.componentId);
    EXPECT_EQ("", shortEntry.name);
    EXPECT_EQ(0, shortEntry.colorContent);
}

TEST(ComponentDropTest, EachAnswerDecidesWhatFollows)
{
    struct Case
    {
        const char* name;
        std::vector<int> answers;
        std::vector<wxString> asked;
        const char* associated; ///< the text Associate All received, or null
        int cameraReady;
    };
    const Case cases[] = {
        {"OK for each", {kDropOk, kDropOk, kDropOk}, {"e1", "e2", "e3"}, nullptr, 0},
        {"Cancel, then Associate All", {kDropCancel, kDropAssociateAll}, {"e1", "e2"}, "e2#e3", 1},
        {"Cancel All stops", {kDropOk, kDropCancelAll}, {"e1", "e2"}, nullptr, 0},
        {"refused entries go on", {kDropNotShown, kDropNotShown, kDropAssociateAll}, {"e1", "e2", "e3"}, "e3", 1},
        {"Associate All at once", {kDropAssociateAll}, {"e1"}, "e1#e2#e3", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::deque<int> answers(c.answers.begin(), c.answers.end());
        std::vector<wxString> asked;
        wxString associated = "none";
        int cameraReadyGiven = -1;
        RunComponentDrop(
            "e1#e2#e3",
            [&](const wxString& entry, bool several, int& cameraReady) {
                EXPECT_TRUE(several);
                asked.push_back(entry);
                cameraReady = 1;
                const int answer = answers.front();
                answers.pop_front();
                return answer;
            },
            [&](const wxString& remaining, int cameraReady) {
                associated = remaining;
                cameraReadyGiven = cameraReady;
            });
        EXPECT_EQ(c.asked, asked);
        EXPECT_EQ(c.associated ? wxString(c.associated) : wxString("none"), associated);
        if (c.associated)
        {
            EXPECT_EQ(c.cameraReady, cameraReadyGiven);
        }
    }
    bool several = true;
    RunComponentDrop(
        "only",
        [&](const wxString&, bool many, int&) {
            several = many;
            return kDropOk;
        },
        [](const wxString&, int) {});
    EXPECT_FALSE(several);
}
