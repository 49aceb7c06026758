#pragma once
/// Every command and window id of the program, in one place, so that two
/// windows never answer one id by accident. The values are fixed: event
/// tables, posted commands and saved layouts rely on them.

enum KvCommandId
{
    // Posted between threads and windows.
    KV_ID_LISTS_REFILL = 3333,        ///< the search worker's results are ready for the lists
    KV_ID_SEARCH_FINISHED = 3334,     ///< the search worker ended (cancelled, empty or not)
    KV_ID_PREVIEW_READY = 3335,       ///< the preview loader has a picture for the preview pane
    KV_ID_IMPORT_COMPONENT = 4444,    ///< a plug-in asks the print-ad list to import components
    KV_ID_EPROOF_MAIL = 5555,         ///< a plug-in asks the print-ad list for an e-proof mail
    KV_ID_COLUMN_MOVED = 6100,        ///< a list column was dragged to a new place
    KV_ID_COMPONENT_IMPORT_DONE = 7777,    ///< the component import dialog to the components pane
    KV_ID_COMPONENT_ASSOCIATE_DONE = 8888, ///< the association dialog to the components pane

    // Menu "File".
    KV_ID_EXIT = 5006,
    KV_ID_PRINT_ADS = 5010,
    KV_ID_ABOUT = 5013,
    KV_ID_PREFERENCES = 5019,
    KV_ID_MENU_PRINT = 10053,         ///< submenus "Print" and "Print Proof" share it
    KV_ID_START_AD = 10054,
    KV_ID_RESTART_AD = 10055,
    KV_ID_LOCATE_AD = 10056,
    KV_ID_RESIZE_AD = 10057,
    KV_ID_MENU_EXPORT = 10058,
    KV_ID_EXPORT_HTML = 10059,
    KV_ID_EXPORT_CSV = 10060,
    KV_ID_PAGE_SETUP = 10062,
    KV_ID_PRINT_PREVIEW = 10063,
    KV_ID_PRINT_PROOF = 10079,
    KV_ID_PROOF_PRINT_PREVIEW = 10080,
    KV_ID_MARK_RESOLVED = 10081,
    KV_ID_EDIT_PICKUP = 10082,
    KV_ID_EXPORT_PDF = 10083,
    KV_ID_LOG_PATH = 10089,
    KV_ID_BLEED_INFO = 10095,
    KV_ID_CHANGE_PASSWORD = 10101,

    // Menu "View".
    KV_ID_SHOW_ORDER_INFO = 10064,
    KV_ID_SHOW_HISTORY = 10065,
    KV_ID_SHOW_SCHEDULE = 10066,
    KV_ID_SHOW_PROOFING = 10067,
    KV_ID_SHOW_COMPONENTS = 10068,
    KV_ID_SHOW_SEARCH = 10069,
    KV_ID_SHOW_ADVANCED_SEARCH = 10070,
    KV_ID_SELECT_ALL_ADS = 10071,
    KV_ID_REFRESH_SELECTED = 10072,
    KV_ID_REFRESH_ALL = 10073,
    KV_ID_SHOW_CUSTOMER_INFO = 10111,

    // Menu "Actions".
    KV_ID_MODIFY_ASSIGNED_TO = 10074,
    KV_ID_MODIFY_STATUS = 10075,
    KV_ID_ADD_COMMENT = 10076,
    KV_ID_EMAIL_AS_EPROOF = 10077,
    KV_ID_ASSIGN_COMPLEXITY = 10078,
    KV_ID_EMAIL_PROOF_TO_SALES_REP = 10084,
    KV_ID_OPEN_PREFLIGHT_LOG = 10085,
    KV_ID_OPEN_PREFLIGHT_FILE = 10086,
    KV_ID_MENU_PREFLIGHT = 10087,
    KV_ID_ASSIGN_PRIORITY = 10096,
    KV_ID_CHANGE_PRODUCTION_METHOD = 10097,
    KV_ID_CREATE_FINAL_OUTPUT = 10098,
    KV_ID_EMAIL_AS_CAMERA_READY = 10099,
    KV_ID_EMAIL_PROOF_TO_CUSTOMER = 10102,
    KV_ID_MENU_REMINDER = 10103,
    KV_ID_SEND_REMINDER = 10104,
    KV_ID_DISABLE_REMINDER = 10105,
    KV_ID_CAMERA_READY_EMAIL_TO_CUSTOMER = 10106,
    KV_ID_OUTSOURCER = 10107,
    KV_ID_IMPORT_JOB_JACKET = 10108,
    KV_ID_MENU_VERSIONING = 10109,
    KV_ID_REVERT_TO_VERSION = 10110,

    // The main toolbar and its controls.
    KV_ID_TOOLBAR = 10001,
    KV_ID_TOOL_STOP_SEARCH = 10002,
    KV_ID_SEARCH_BY = 10003,
    KV_ID_AD_KIND = 10004,
    KV_ID_TOOL_REMOVE_FILTER = 10005,
    KV_ID_QUICK_SEARCH_TEXT = 10006,
    KV_ID_TOOL_START_AD = 10007,
    KV_ID_TOOL_QUICK_SEARCH = 10008,
    KV_ID_TOOL_PREFERENCES = 10009,
    KV_ID_TOOL_AD_PREVIEW = 10010,
    KV_ID_TOOL_PRINT = 10014,
    KV_ID_TOOLBAR_SPACER = 10020,
    KV_ID_PROD_GROUP_LABEL = 10021,
    KV_ID_PROD_GROUP = 10022,
    KV_ID_TOOL_MODIFY_ASSIGNED_TO = 10090,
    KV_ID_TOOL_MODIFY_STATUS = 10091,
    KV_ID_TOOL_ADD_COMMENT = 10092,
    KV_ID_TOOL_ASSIGN_COMPLEXITY = 10093,
    KV_ID_TOOL_EMAIL_AS_EPROOF = 10094,
    KV_ID_TOOL_EMAIL_AS_CAMERA_READY = 10100,
    KV_ID_SEARCH_LABEL = 5105,

    // Notebooks and the status bar.
    KV_ID_CATALOG_NOTEBOOK = 100,
    KV_ID_DETAIL_NOTEBOOK = 101,
    KV_ID_SERVICE_BUTTON_FIRST = 1,   ///< service dots 1 to 8
    KV_ID_SERVICE_BUTTON_LAST = 8,
    KV_ID_REFRESH_SERVICE_STATUS = 11,
};
