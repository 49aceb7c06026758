// The ad commands a menu offers for the page and the selection.
#include "src/shell/MenuEnabling.h"

#include "Common/Base/CommandIds.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
std::function<bool()> Yes()
{
    return [] { return true; };
}

// One print row selected on the print page, everything about it true.
KvMenuInputs OnePrintRow()
{
    KvMenuInputs in;
    in.firstSelected = 0;
    in.selectedCount = 1;
    in.page = 1;
    in.printRows = 5;
    in.pluginsEnabled = in.showPriority = in.showComplexity = true;
    for (auto* p : {&in.stationActionAllowed, &in.adContentExists, &in.adDocumentExists, &in.hasVersionFolders,
                    &in.canMarkResolved, &in.isReminderDue, &in.reminderSettings, &in.hasBleed,
                    &in.noSelectedRowOutsideGroups})
        *p = Yes();
    return in;
}

// The ad commands of the File and Actions menus.
const int kAdCommands[] = {
    KV_ID_START_AD, KV_ID_RESTART_AD, KV_ID_LOCATE_AD, KV_ID_RESIZE_AD, KV_ID_MARK_RESOLVED, KV_ID_EDIT_PICKUP,
    KV_ID_EXPORT_PDF, KV_ID_BLEED_INFO, KV_ID_MODIFY_ASSIGNED_TO, KV_ID_MODIFY_STATUS, KV_ID_ADD_COMMENT,
    KV_ID_EMAIL_AS_EPROOF, KV_ID_ASSIGN_COMPLEXITY, KV_ID_EMAIL_PROOF_TO_SALES_REP, KV_ID_OPEN_PREFLIGHT_LOG,
    KV_ID_OPEN_PREFLIGHT_FILE, KV_ID_ASSIGN_PRIORITY, KV_ID_CHANGE_PRODUCTION_METHOD, KV_ID_CREATE_FINAL_OUTPUT,
    KV_ID_EMAIL_AS_CAMERA_READY, KV_ID_EMAIL_PROOF_TO_CUSTOMER, KV_ID_SEND_REMINDER, KV_ID_DISABLE_REMINDER,
    KV_ID_CAMERA_READY_EMAIL_TO_CUSTOMER, KV_ID_OUTSOURCER, KV_ID_IMPORT_JOB_JACKET, KV_ID_MENU_VERSIONING};

std::set<int> EnabledAdCommands(const KvMenuStates& states)
{
    std::set<int> on;
    for (int id : kAdCommands)
    {
        auto it = states.enabled.find(id);
        EXPECT_NE(it, states.enabled.end()) << "untouched " << id;
        if (it != states.enabled.end() && it->second)
            on.insert(id);
    }
    return on;
}

TEST(MenuEnablingTest, AdCommandsByPageAndSelection)
{
    struct Case
    {
        const char* name;
        std::function<void(KvMenuInputs&)> change;
        std::set<int> enabled;
        const char* label;
    };
    // One print row selected enables every ad command.
    const std::set<int> allForOneRow(std::begin(kAdCommands), std::end(kAdCommands));
    const Case cases[] = {
        {"one print row", [](KvMenuInputs&) {}, allForOneRow, kOpenAdLabel},
        {"no document yet: Start Ad, no Locate",
         [](KvMenuInputs& in) { in.adDocumentExists = [] { return false; }; },
         [&] {
             auto s = allForOneRow;
             s.erase(KV_ID_LOCATE_AD);
             return s;
         }(),
         kStartAdLabel},
        {"preprint row, plug-ins off, no station",
         [](KvMenuInputs& in) {
             in.isPreprint = in.anySelectedPreprint = Yes();
             in.pluginsEnabled = false;
             in.stationActionAllowed = nullptr;
         },
         [&] {
             auto s = allForOneRow;
             for (int id : {KV_ID_START_AD, KV_ID_RESIZE_AD, KV_ID_SEND_REMINDER, KV_ID_DISABLE_REMINDER,
                            KV_ID_CREATE_FINAL_OUTPUT})
                 s.erase(id);
             return s;
         }(),
         kOpenAdLabel},
        {"all ads page: nothing", [](KvMenuInputs& in) { in.page = 0; }, {}, ""},  // label left as it was
        {"print page without selection",
         [](KvMenuInputs& in) {
             in.firstSelected = -1;
             in.selectedCount = 0;
         },
         {KV_ID_ASSIGN_COMPLEXITY, KV_ID_ASSIGN_PRIORITY},
         kStartAdLabel},
        {"two print rows, one outside the groups",
         [](KvMenuInputs& in) {
             in.selectedCount = 2;
             in.noSelectedRowOutsideGroups = nullptr;
         },
         {KV_ID_ADD_COMMENT, KV_ID_ASSIGN_PRIORITY},
         kOpenAdLabel},
        {"one row outside the groups: only Create Final Output",
         [](KvMenuInputs& in) { in.isOutsideGroups = Yes(); },
         {KV_ID_ADD_COMMENT, KV_ID_CREATE_FINAL_OUTPUT, KV_ID_EXPORT_PDF},  // File-menu items keep theirs
         kOpenAdLabel},
        {"internet page, one row",
         [](KvMenuInputs& in) {
             in.page = 2;
             in.internetSelectedCount = 1;
             in.internetFirstSelected = 0;
             in.noInternetRowOutsideGroups = in.internetAdFolderPresent = Yes();
         },
         {KV_ID_START_AD, KV_ID_LOCATE_AD, KV_ID_MODIFY_ASSIGNED_TO, KV_ID_MODIFY_STATUS, KV_ID_EMAIL_AS_EPROOF,
          KV_ID_ASSIGN_COMPLEXITY, KV_ID_EMAIL_PROOF_TO_SALES_REP, KV_ID_EMAIL_PROOF_TO_CUSTOMER,
          KV_ID_ASSIGN_PRIORITY, KV_ID_OUTSOURCER, KV_ID_IMPORT_JOB_JACKET},
         kOpenAdLabel},
        {"internet page, two rows",
         [](KvMenuInputs& in) {
             in.page = 2;
             in.internetSelectedCount = 2;
             in.internetFirstSelected = 0;
             in.noInternetRowOutsideGroups = Yes();
         },
         {KV_ID_MODIFY_ASSIGNED_TO, KV_ID_MODIFY_STATUS, KV_ID_EMAIL_AS_EPROOF, KV_ID_ASSIGN_COMPLEXITY,
          KV_ID_EMAIL_PROOF_TO_SALES_REP, KV_ID_EMAIL_PROOF_TO_CUSTOMER, KV_ID_ASSIGN_PRIORITY},
         kStartAdLabel},
        {"internet page, nothing selected",
         [](KvMenuInputs& in) {
             in.page = 2;
             in.firstSelected = -1;
             in.selectedCount = 0;
         },
         {KV_ID_EMAIL_AS_EPROOF, KV_ID_EMAIL_PROOF_TO_SALES_REP, KV_ID_EMAIL_PROOF_TO_CUSTOMER},
         kStartAdLabel},
    };
    for (const Case& c : cases)
    {
        KvMenuInputs in = OnePrintRow();
        c.change(in);
        const KvMenuStates states = MenuStatesOnOpen(in);
        EXPECT_EQ(EnabledAdCommands(states), c.enabled) << c.name;
        EXPECT_EQ(states.startAdLabel, c.label) << c.name;
    }
}

TEST(MenuEnablingTest, ReminderSubmenuKeepsItsStateWithoutOneRow)
{
    KvMenuInputs in = OnePrintRow();
    in.page = 0;
    EXPECT_TRUE(MenuStatesOnOpen(in).enabled.at(KV_ID_MENU_REMINDER));
    in.selectedCount = 2;
    EXPECT_EQ(MenuStatesOnOpen(in).enabled.count(KV_ID_MENU_REMINDER), 0u);
}

TEST(MenuEnablingTest, ReminderSettingsAskedOnlyWhenTheReminderIsDue)
{
    // Asking for the settings makes the row's group current: not for nothing.
    KvMenuInputs in = OnePrintRow();
    int asked = 0;
    in.isReminderDue = [] { return false; };
    in.reminderSettings = [&asked] { return ++asked > 0; };
    EXPECT_FALSE(MenuStatesOnOpen(in).enabled.at(KV_ID_MENU_REMINDER));
    EXPECT_EQ(asked, 0);
}
}  // namespace
