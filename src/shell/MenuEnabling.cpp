#include "src/shell/MenuEnabling.h"

#include "Common/Base/CommandIds.h"

#include <initializer_list>

const char* const kStartAdLabel = "Start Ad\tAlt-B";
const char* const kOpenAdLabel = "Open Ad\tAlt-B";

namespace
{
bool Ask(const std::function<bool()>& predicate)
{
    return predicate && predicate();
}

class Rules
{
public:
    explicit Rules(KvMenuStates& out) : m_out(out) {}
    void Set(std::initializer_list<int> ids, bool on)
    {
        for (int id : ids)
            m_out.enabled[id] = on;
    }
    void Set(int id, bool on) { m_out.enabled[id] = on; }
    void Label(const char* label) { m_out.startAdLabel = label; }

private:
    KvMenuStates& m_out;
};

// The five detail pages after Customer Info, which go together.
constexpr int kDetailShowIds[] = {KV_ID_SHOW_ORDER_INFO, KV_ID_SHOW_HISTORY, KV_ID_SHOW_SCHEDULE, KV_ID_SHOW_PROOFING,
                                  KV_ID_SHOW_COMPONENTS};
}  // namespace

KvMenuStates MenuStatesOnOpen(const KvMenuInputs& in)
{
    KvMenuStates out;
    Rules r(out);
    const int s = in.firstSelected;
    const int n = in.selectedCount;
    const int p = in.page;
    const int c = in.printRows;
    // Station actions are worked out once for the selection.
    const bool st = Ask(in.stationActionAllowed);

    // 1. The print selection.
    if (n > 1 || s == -1)
    {
        r.Set({KV_ID_START_AD, KV_ID_RESTART_AD, KV_ID_LOCATE_AD, KV_ID_RESIZE_AD, KV_ID_MARK_RESOLVED,
               KV_ID_EXPORT_PDF},
              false);
        r.Label(kStartAdLabel);
        r.Set({KV_ID_EMAIL_AS_EPROOF, KV_ID_EMAIL_AS_CAMERA_READY, KV_ID_EMAIL_PROOF_TO_SALES_REP,
               KV_ID_EMAIL_PROOF_TO_CUSTOMER, KV_ID_CAMERA_READY_EMAIL_TO_CUSTOMER, KV_ID_OPEN_PREFLIGHT_FILE,
               KV_ID_OPEN_PREFLIGHT_LOG, KV_ID_BLEED_INFO, KV_ID_CREATE_FINAL_OUTPUT, KV_ID_SEND_REMINDER,
               KV_ID_DISABLE_REMINDER, KV_ID_OUTSOURCER, KV_ID_IMPORT_JOB_JACKET, KV_ID_MENU_VERSIONING},
              false);
    }
    else if (c > 0)
    {
        r.Set(KV_ID_EDIT_PICKUP, true);
        r.Set(KV_ID_START_AD, in.pluginsEnabled);
        const bool content = Ask(in.adContentExists);
        r.Set({KV_ID_RESTART_AD, KV_ID_EXPORT_PDF}, content);
        const bool document = Ask(in.adDocumentExists);
        r.Set(KV_ID_LOCATE_AD, document);
        if (!document)
            r.Label(kStartAdLabel);
        r.Set(KV_ID_MENU_VERSIONING, Ask(in.hasVersionFolders));
        r.Set(KV_ID_MARK_RESOLVED, !Ask(in.isDocumentOpen) && Ask(in.canMarkResolved));
        r.Set({KV_ID_EMAIL_AS_EPROOF, KV_ID_EMAIL_AS_CAMERA_READY, KV_ID_EMAIL_PROOF_TO_SALES_REP,
               KV_ID_EMAIL_PROOF_TO_CUSTOMER, KV_ID_CAMERA_READY_EMAIL_TO_CUSTOMER, KV_ID_CHANGE_PRODUCTION_METHOD},
              true);
        r.Set(KV_ID_CREATE_FINAL_OUTPUT, st);
        r.Set(KV_ID_MENU_REMINDER, Ask(in.isReminderDue) && Ask(in.reminderSettings));
    }

    // 2. The catalog page.
    if (c > 0 && p == 1)
    {
        r.Set({KV_ID_EXPORT_HTML, KV_ID_EXPORT_CSV, KV_ID_PAGE_SETUP, KV_ID_PRINT_PREVIEW, KV_ID_PRINT_ADS,
               KV_ID_PRINT_PROOF, KV_ID_PROOF_PRINT_PREVIEW, KV_ID_SELECT_ALL_ADS, KV_ID_REFRESH_SELECTED},
              true);
        r.Set(KV_ID_ASSIGN_PRIORITY, in.showPriority);
        r.Set(KV_ID_CHANGE_PRODUCTION_METHOD, true);
        r.Set({KV_ID_SEND_REMINDER, KV_ID_DISABLE_REMINDER, KV_ID_OUTSOURCER, KV_ID_IMPORT_JOB_JACKET}, false);
        if (s == -1)
        {
            r.Set(KV_ID_SHOW_CUSTOMER_INFO, false);
            for (int id : kDetailShowIds)
                r.Set(id, false);
            r.Set({KV_ID_MODIFY_ASSIGNED_TO, KV_ID_MODIFY_STATUS, KV_ID_ADD_COMMENT, KV_ID_EMAIL_AS_EPROOF,
                   KV_ID_EMAIL_AS_CAMERA_READY},
                  false);
            r.Set(KV_ID_ASSIGN_COMPLEXITY, in.showComplexity);
            r.Set({KV_ID_EDIT_PICKUP, KV_ID_OPEN_PREFLIGHT_FILE, KV_ID_OPEN_PREFLIGHT_LOG, KV_ID_BLEED_INFO}, false);
            r.Label(kStartAdLabel);
            r.Set({KV_ID_CHANGE_PRODUCTION_METHOD, KV_ID_CREATE_FINAL_OUTPUT, KV_ID_SEND_REMINDER,
                   KV_ID_DISABLE_REMINDER, KV_ID_OUTSOURCER, KV_ID_IMPORT_JOB_JACKET, KV_ID_MENU_VERSIONING},
                  false);
        }
        else
        {
            r.Set(KV_ID_SHOW_CUSTOMER_INFO, true);
            for (int id : kDetailShowIds)
                r.Set(id, true);
            r.Set({KV_ID_MODIFY_ASSIGNED_TO, KV_ID_MODIFY_STATUS, KV_ID_ADD_COMMENT, KV_ID_OPEN_PREFLIGHT_FILE,
                   KV_ID_OPEN_PREFLIGHT_LOG},
                  true);
            r.Set(KV_ID_BLEED_INFO, Ask(in.hasBleed));
            r.Set(KV_ID_EDIT_PICKUP, true);
            r.Set(KV_ID_RESIZE_AD, n == 1 && !Ask(in.isPreprint));
            r.Set(KV_ID_ASSIGN_COMPLEXITY, in.showComplexity);
            r.Set(KV_ID_CHANGE_PRODUCTION_METHOD, true);
            const bool noPreprint = !Ask(in.anySelectedPreprint);
            r.Set({KV_ID_SEND_REMINDER, KV_ID_DISABLE_REMINDER}, noPreprint);
            r.Set({KV_ID_OUTSOURCER, KV_ID_IMPORT_JOB_JACKET}, true);
            r.Label(Ask(in.adDocumentExists) ? kOpenAdLabel : kStartAdLabel);
            r.Set(KV_ID_CREATE_FINAL_OUTPUT, st);
            r.Set(KV_ID_MENU_VERSIONING, Ask(in.hasVersionFolders));
        }
    }
    else
    {
        r.Set({KV_ID_EMAIL_PROOF_TO_SALES_REP, KV_ID_EMAIL_PROOF_TO_CUSTOMER, KV_ID_CAMERA_READY_EMAIL_TO_CUSTOMER,
               KV_ID_EMAIL_AS_EPROOF, KV_ID_EMAIL_AS_CAMERA_READY, KV_ID_EXPORT_PDF, KV_ID_PRINT_PROOF,
               KV_ID_PROOF_PRINT_PREVIEW, KV_ID_EXPORT_HTML, KV_ID_EXPORT_CSV, KV_ID_PAGE_SETUP, KV_ID_PRINT_PREVIEW,
               KV_ID_PRINT_ADS, KV_ID_SHOW_CUSTOMER_INFO, KV_ID_MODIFY_ASSIGNED_TO, KV_ID_OUTSOURCER,
               KV_ID_IMPORT_JOB_JACKET, KV_ID_MENU_VERSIONING},
              false);
        for (int id : kDetailShowIds)
            r.Set(id, false);
        if (p == 2)
        {
            r.Set({KV_ID_MODIFY_ASSIGNED_TO, KV_ID_MODIFY_STATUS, KV_ID_REFRESH_SELECTED}, true);
            r.Set(KV_ID_ASSIGN_COMPLEXITY, in.showComplexity);
            r.Set({KV_ID_OUTSOURCER, KV_ID_IMPORT_JOB_JACKET, KV_ID_EMAIL_PROOF_TO_SALES_REP,
                   KV_ID_EMAIL_PROOF_TO_CUSTOMER, KV_ID_EMAIL_AS_EPROOF},
                  true);
        }
        else
        {
            r.Set({KV_ID_MODIFY_ASSIGNED_TO, KV_ID_MODIFY_STATUS, KV_ID_REFRESH_SELECTED, KV_ID_ASSIGN_COMPLEXITY},
                  false);
        }
        r.Set({KV_ID_ADD_COMMENT, KV_ID_OPEN_PREFLIGHT_FILE, KV_ID_OPEN_PREFLIGHT_LOG, KV_ID_START_AD,
               KV_ID_RESTART_AD, KV_ID_LOCATE_AD, KV_ID_MENU_VERSIONING, KV_ID_RESIZE_AD, KV_ID_MARK_RESOLVED,
               KV_ID_EDIT_PICKUP, KV_ID_SELECT_ALL_ADS, KV_ID_BLEED_INFO, KV_ID_ASSIGN_PRIORITY,
               KV_ID_CHANGE_PRODUCTION_METHOD, KV_ID_CREATE_FINAL_OUTPUT, KV_ID_SEND_REMINDER,
               KV_ID_DISABLE_REMINDER},
              false);
    }

    // 3. Final adjustments: the first case that applies.
    if (n > 1 && p == 1)
    {
        if (!Ask(in.noSelectedRowOutsideGroups))
            r.Set({KV_ID_MODIFY_ASSIGNED_TO, KV_ID_MODIFY_STATUS, KV_ID_ASSIGN_COMPLEXITY, KV_ID_RESIZE_AD,
                   KV_ID_MARK_RESOLVED, KV_ID_EDIT_PICKUP, KV_ID_CHANGE_PRODUCTION_METHOD, KV_ID_CREATE_FINAL_OUTPUT},
                  false);
        r.Set({KV_ID_OPEN_PREFLIGHT_FILE, KV_ID_OPEN_PREFLIGHT_LOG, KV_ID_SEND_REMINDER, KV_ID_DISABLE_REMINDER,
               KV_ID_BLEED_INFO, KV_ID_OUTSOURCER, KV_ID_IMPORT_JOB_JACKET, KV_ID_MENU_VERSIONING},
              false);
    }
    else if (p == 2)
    {
        r.Set(KV_ID_MENU_VERSIONING, false);
        const int m = in.internetSelectedCount;
        const bool k = Ask(in.noInternetRowOutsideGroups);
        r.Set({KV_ID_MODIFY_STATUS, KV_ID_MODIFY_ASSIGNED_TO}, true);
        const bool folder = Ask(in.internetAdFolderPresent);
        r.Label(folder ? kOpenAdLabel : kStartAdLabel);
        r.Set(KV_ID_START_AD, m == 1 && k);
        r.Set(KV_ID_RESTART_AD, Ask(in.internetHasProofFile));
        r.Set(KV_ID_LOCATE_AD, m == 1 && k && folder);
        r.Set(KV_ID_ASSIGN_PRIORITY, k && in.showPriority);
        r.Set(KV_ID_CREATE_FINAL_OUTPUT, false);
        r.Set({KV_ID_OUTSOURCER, KV_ID_IMPORT_JOB_JACKET}, m <= 1);
        if (in.internetFirstSelected == -1)
            r.Set({KV_ID_ASSIGN_PRIORITY, KV_ID_MODIFY_ASSIGNED_TO, KV_ID_ASSIGN_COMPLEXITY, KV_ID_MODIFY_STATUS,
                   KV_ID_OUTSOURCER, KV_ID_IMPORT_JOB_JACKET},
                  false);
    }
    else if (n == 1 && p == 1)
    {
        if (s >= 0 && Ask(in.isOutsideGroups))
        {
            r.Set({KV_ID_START_AD, KV_ID_MODIFY_ASSIGNED_TO, KV_ID_MODIFY_STATUS, KV_ID_RESTART_AD, KV_ID_LOCATE_AD,
                   KV_ID_MENU_VERSIONING, KV_ID_ASSIGN_COMPLEXITY, KV_ID_EMAIL_AS_EPROOF, KV_ID_EMAIL_AS_CAMERA_READY,
                   KV_ID_RESIZE_AD, KV_ID_MARK_RESOLVED, KV_ID_EDIT_PICKUP, KV_ID_EMAIL_PROOF_TO_SALES_REP,
                   KV_ID_EMAIL_PROOF_TO_CUSTOMER, KV_ID_CAMERA_READY_EMAIL_TO_CUSTOMER, KV_ID_OPEN_PREFLIGHT_FILE,
                   KV_ID_OPEN_PREFLIGHT_LOG, KV_ID_BLEED_INFO, KV_ID_ASSIGN_PRIORITY, KV_ID_CHANGE_PRODUCTION_METHOD},
                  false);
            r.Set(KV_ID_CREATE_FINAL_OUTPUT, true);
            r.Set({KV_ID_SEND_REMINDER, KV_ID_DISABLE_REMINDER, KV_ID_OUTSOURCER, KV_ID_IMPORT_JOB_JACKET}, false);
        }
    }
    return out;
}
