#include "src/shell/MainMenuTables.h"
#include "Common/Base/CommandIds.h"

namespace
{
using M = KvMenuEntry;

const KvMenuEntry kFileMenu[] = {
    {M::Item, KV_ID_START_AD, "Start Ad\tAlt-B", "Used for Building an Ad."},
    {M::Item, KV_ID_RESTART_AD, "Restart Ad\tAlt-R", "Used for Building an Ad."},
    {M::Item, KV_ID_LOCATE_AD, "Locate Ad\tAlt-L", "Used for Locating an Ad."},
    {M::Item, KV_ID_RESIZE_AD, "Resize Ad\tAlt-Z", "Used for Locating an Ad."},
    {M::Item, KV_ID_MARK_RESOLVED, "Mark Resolved\tAlt-K", "Mark Resolved\tAlt-K"},
    {M::Item, KV_ID_EDIT_PICKUP, "Edit Pickup \tAlt-E", "Edit Pickup \tAlt-E"},
    {M::Item, KV_ID_EXPORT_PDF, "Export PDF \tAlt-O", "Export PDF \tAlt-O"},
    {M::Item, KV_ID_LOG_PATH, "Log Path \tCtrl-L", "Log Path"},
    {M::Item, KV_ID_BLEED_INFO, "Bleed Information\tAlt-8", "Bleed Info"},
    {M::Item, KV_ID_CHANGE_PASSWORD, "Change Password\tCtrl-Alt-C", "Change Password"},
    {M::Separator, 0, "", ""},
    {M::Item, KV_ID_ABOUT, "About", "Used for showing the Application Information."},
    {M::SubmenuBegin, KV_ID_MENU_PRINT, "Print", ""},
    {M::Item, KV_ID_PAGE_SETUP, "Page Setup", "Used for setting the page settings."},
    {M::Item, KV_ID_PRINT_ADS, "Print Ads\tAlt-P", "Used for getting the print out of the search results."},
    {M::Item, KV_ID_PRINT_PREVIEW, "Preview...\tAlt-N", "Used for showing the print preview before actual printing."},
    {M::SubmenuEnd, 0, "", ""},
    {M::SubmenuBegin, KV_ID_MENU_PRINT, "Print Proof", ""},
    {M::Item, KV_ID_PRINT_PROOF, "Print Proof", "Used for getting the print out of the search results."},
    {M::Item, KV_ID_PROOF_PRINT_PREVIEW, "Proof Print Preview",
     "Used for showing the print preview before actual printing."},
    {M::SubmenuEnd, 0, "", ""},
    {M::SubmenuBegin, KV_ID_MENU_EXPORT, "Export", ""},
    {M::Item, KV_ID_EXPORT_HTML, "Export HTML", "Used for saving the search results as HTML on file server."},
    {M::Item, KV_ID_EXPORT_CSV, "Export CSV",
     "Used for saving the search results as Comma Seperated values on file server."},
    {M::SubmenuEnd, 0, "", ""},
    {M::Separator, 0, "", ""},
    {M::Item, KV_ID_EXIT, "Exit\tAlt-X", "Used for Exiting from Kestrovan."},
};

const KvMenuEntry kViewMenu[] = {
    {M::Item, KV_ID_PREFERENCES, "Preferences\tAlt-Q", "Shortcut for Preferences Dialog."},
    {M::Separator, 0, "", ""},
    {M::Item, KV_ID_SHOW_ORDER_INFO, "Order Info\tAlt-1", "Shortcut for displaying Order Info Pane.\n"},
    {M::Item, KV_ID_SHOW_HISTORY, "History\tAlt-2", "Shortcut for displaying History Pane.\n\n"},
    {M::Item, KV_ID_SHOW_SCHEDULE, "Schedule Explosion\tAlt-3", "Shortcut for displaying Schedule Explosion Pane.\n"},
    {M::Item, KV_ID_SHOW_PROOFING, "Proofing\tAlt-4", "Shortcut for displaying Schedule Explosion Pane.\n"},
    {M::Item, KV_ID_SHOW_COMPONENTS, "Components\tAlt-5", "Shortcut for displaying Schedule Explosion Pane.\n"},
    {M::Item, KV_ID_SHOW_SEARCH, "Search\tAlt-6", "Shortcut for displaying Search Pane.\n"},
    {M::Item, KV_ID_SHOW_ADVANCED_SEARCH, "Advanced Search\tAlt-7", "Shortcut for displaying Advanced Search Pane.\n"},
    {M::Item, KV_ID_SHOW_CUSTOMER_INFO, "Customer Info\tAlt-I", "Shortcut for displaying Customer Info Pane.\n"},
    {M::Separator, 0, "", ""},
    {M::Item, KV_ID_SELECT_ALL_ADS, "Select All Ads\tCtrl-A", "Selects all of the ads in catalog pane\n"},
    {M::Item, KV_ID_REFRESH_SELECTED, "Refresh Selected Ads\tF5", "Refresh the Application "},
    {M::Item, KV_ID_REFRESH_ALL, "Refresh Kestrovan\tShift-F5", "Refresh the Application "},
};

const KvMenuEntry kActionsMenu[] = {
    {M::Item, KV_ID_MODIFY_ASSIGNED_TO, "Modify AssignedTo\tAlt-A", "Shortcut for displaying Modify AssignedTo\n"},
    {M::Item, KV_ID_MODIFY_STATUS, "Modify Status\tAlt-S", "Shortcut for displaying History Pane.\n\n"},
    {M::Item, KV_ID_ADD_COMMENT, "Add Comment\tAlt-Y", "Shortcut for displaying Search Pane.\n"},
    {M::Item, KV_ID_ASSIGN_COMPLEXITY, "Assign Complexity\tAlt-D", "Shortcut for modifying complexity.\n"},
    {M::Item, KV_ID_EMAIL_AS_EPROOF, "&Email as Eproof\tAlt-M", "Shortcut for displaying Search Pane.\n"},
    {M::Item, KV_ID_EMAIL_AS_CAMERA_READY, "&Email as CameraReady\tAlt-C", "Shortcut for displaying Search Pane.\n"},
    {M::Item, KV_ID_EMAIL_PROOF_TO_SALES_REP, "Email Proof To Sales Rep\tAlt-0", "Email Proof To Sales Rep"},
    {M::Item, KV_ID_EMAIL_PROOF_TO_CUSTOMER, "Email Proof To Customer\tCtrl-Alt-M", "Email Proof To Customer"},
    {M::Item, KV_ID_CAMERA_READY_EMAIL_TO_CUSTOMER, "CameraReady Email To Customer\tCtrl-Alt-E",
     "CameraReady Email To Customer"},
    {M::Item, KV_ID_ASSIGN_PRIORITY, "Assign Priority\tAlt-9", "Assign Priority"},
    {M::Item, KV_ID_CHANGE_PRODUCTION_METHOD, "Change Production Method\tAlt-U", "Change Production Method"},
    {M::Item, KV_ID_CREATE_FINAL_OUTPUT, "Create Final Output\tAlt-T", "Create Final Output"},
    {M::Separator, 0, "", ""},
    {M::SubmenuBegin, KV_ID_MENU_PREFLIGHT, "Preflight", ""},
    {M::Item, KV_ID_OPEN_PREFLIGHT_FILE, "Open Preflight File\tAlt-H", "Opens Preflight File"},
    {M::Item, KV_ID_OPEN_PREFLIGHT_LOG, "Open Preflight Log\tAlt-G", "Opens Preflight Log"},
    {M::SubmenuEnd, 0, "", ""},
    {M::Separator, 0, "", ""},
    {M::SubmenuBegin, KV_ID_MENU_REMINDER, "Reminder Service", ""},
    {M::Item, KV_ID_SEND_REMINDER, "Send Reminder\tCtrl-Alt-R", "Send Reminder Manually"},
    {M::Item, KV_ID_DISABLE_REMINDER, "Disable Reminder\tCtrl-Alt-O", "Apply Reminder OverRule Manually"},
    {M::SubmenuEnd, 0, "", ""},
    {M::Separator, 0, "", ""},
    {M::Item, KV_ID_OUTSOURCER, "Outsourcer\tCtrl-Alt-S", "Outsourcer"},
    {M::Item, KV_ID_IMPORT_JOB_JACKET, "Import JobJacket\tCtrl-Alt-J", "Import JobJacket"},
    {M::Separator, 0, "", ""},
    {M::SubmenuBegin, KV_ID_MENU_VERSIONING, "Versioning", ""},
    {M::Item, KV_ID_REVERT_TO_VERSION, "Revert to Version", "Revert to Version"},
    {M::SubmenuEnd, 0, "", ""},
};

template <size_t N>
constexpr KvMenuTable Table(const char* title, const KvMenuEntry (&entries)[N])
{
    return KvMenuTable{title, entries, N};
}

const KvMenuTable kMenus[] = {
    Table("File", kFileMenu),
    Table("View", kViewMenu),
    Table("Actions", kActionsMenu),
};

using T = KvToolEntry;

const KvToolEntry kTools[] = {
    {T::Tool, KV_ID_TOOL_STOP_SEARCH, "Stop Search", "Stop Search", "", "StopSearch.gif", "StopSearch_Disabled.gif", -1},
    {T::Separator, 0, "", "", "", nullptr, nullptr, -1},
    {T::Tool, KV_ID_TOOL_START_AD, "Start Ad\tAlt-B", "Open Ad", "", "BuildAd.gif", "BuildAd_Disabled.gif", -1},
    {T::Tool, KV_ID_TOOL_REMOVE_FILTER, "Remove filter", "Remove Search Filter", "", "RemoveSearch.gif",
     "RemoveSearch_Disabled.gif", -1},
    {T::Tool, KV_ID_TOOL_PREFERENCES, "Preferences", "Preferences", "", "preferences.gif", "preferences_Disabled.gif", -1},
    {T::Tool, KV_ID_TOOL_AD_PREVIEW, "Preview", "Ad Preview", "", "preview.gif", "preview_Disabled.gif", -1},
    {T::Tool, KV_ID_TOOL_PRINT, "Print Ads", "Print Search Results", "", "print.gif", "print_Disabled.gif", -1},
    {T::Separator, 0, "", "", "", nullptr, nullptr, -1},
    {T::Tool, KV_ID_TOOL_MODIFY_ASSIGNED_TO, "Modify AssignedTo\tAlt-A", "Modify AssignedTo\tAlt-A", "",
     "ModifiyAssignTo.gif", "ModifiyAssignTo_Disabled.gif", -1},
    {T::Tool, KV_ID_TOOL_MODIFY_STATUS, "Modify Status\tAlt-S", "Modify Status\tAlt-S", "", "ModifiyStatus.gif",
     "ModifiyStatus_Disabled.gif", -1},
    {T::Tool, KV_ID_TOOL_ADD_COMMENT, "Add Comment\tAlt-Y", "Add Comment\tAlt-Y", "", "AddComment.gif",
     "AddComment_Disabled.gif", -1},
    {T::Tool, KV_ID_TOOL_ASSIGN_COMPLEXITY, "Assign Complexity\tAlt-D", "Assign Complexity\tAlt-D", "",
     "AssignComplexity.gif", "AssignComplexity_Disabled.gif", -1},
    {T::Tool, KV_ID_TOOL_EMAIL_AS_EPROOF, "&Email as Eproof\tAlt-M", "&Email as Eproof\tAlt-M", "", "EmailProof.gif",
     "EmailProof_Disabled.gif", -1},
    {T::Tool, KV_ID_TOOL_EMAIL_AS_CAMERA_READY, "&Email as CameraReady\tAlt-C", "&Email as CameraReady\tAlt-C", "",
     "CameraReadyEmail.png", "EmailProof_Disabled.gif", -1},
    {T::Separator, 0, "", "", "", nullptr, nullptr, -1},
    {T::Label, KV_ID_SEARCH_LABEL, "Search : ", "", "", nullptr, nullptr, -1},
    {T::Choice, KV_ID_AD_KIND,
     "Normal Ads|Child Ads|PrePrint|External Ads|External and Corvex|Internet Ads|All Ads", "", "", nullptr, nullptr,
     110},
    {T::Choice, KV_ID_SEARCH_BY, "Ad Number|All Customers|Customer No.|Order No.", "", "", nullptr, nullptr, 110},
    {T::Text, KV_ID_QUICK_SEARCH_TEXT, "", "", "", nullptr, nullptr, -1},
    {T::Tool, KV_ID_TOOL_QUICK_SEARCH, "", "Search", "Quick Search !!", "go.gif", "go_Disabled.gif", -1},
    {T::Separator, 0, "", "", "", nullptr, nullptr, -1},
    {T::Spacer, KV_ID_TOOLBAR_SPACER, "", "", "", nullptr, nullptr, -1},
    {T::Label, KV_ID_PROD_GROUP_LABEL, "Production Groups ", "", "", nullptr, nullptr, -1},
    {T::Choice, KV_ID_PROD_GROUP, "All", "", "", nullptr, nullptr, 110},
};
}  // namespace

const KvMenuTable* MainMenuTables(size_t* count)
{
    *count = sizeof(kMenus) / sizeof(kMenus[0]);
    return kMenus;
}

const KvToolEntry* MainToolbarTable(size_t* count)
{
    *count = sizeof(kTools) / sizeof(kTools[0]);
    return kTools;
}
