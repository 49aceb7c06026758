#include "src/lists/AdCommands.h"

#include "Common/Base/CommandIds.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Session/StartupLoaders.h"

#include <algorithm>
#include <map>

namespace
{
CAdCommands& Table()
{
    static CAdCommands table;
    return table;
}

// Event handlers run on the UI thread only.
int g_handlerDepth = 0;
/// The group of a row selected inside another handler, not yet made current.
int32_t g_heldRowGroup = -1;
bool g_rowGroupHeld = false;

void MakeGroupCurrent(int32_t groupId)
{
    if (CReadPrefs* prefs = CReadPrefs::Instance())
        prefs->SelectProdGroup(groupId);
}
}  // namespace

void SelectRowGroup(int32_t groupId)
{
    if (g_handlerDepth > 1)
    {
        g_heldRowGroup = groupId;
        g_rowGroupHeld = true;
        return;
    }
    g_rowGroupHeld = false;
    MakeGroupCurrent(groupId);
}

void RowGroupHandlerStarted()
{
    ++g_handlerDepth;
}

void RowGroupHandlerReturned()
{
    if (g_handlerDepth > 0)
        --g_handlerDepth;
    if (g_handlerDepth == 0 && g_rowGroupHeld)
    {
        g_rowGroupHeld = false;
        MakeGroupCurrent(g_heldRowGroup);
    }
}

const std::vector<const char*>& StartupPartsNeeded(int id)
{
    // The history rows of a status change, an open, a restart or a revert
    // carry an action id; an ad is made from its type, page type, status and
    // group folders; imports write by graphic type, attribute, status and
    // component folder.
    static const std::map<int, std::vector<const char*>> needs = {
        {KV_ID_START_AD, {"ad types", "page types", "production statuses", "production group settings",
                          "production actions"}},
        {KV_ID_RESTART_AD, {"production statuses", "production actions"}},
        {KV_ID_MODIFY_STATUS, {"production statuses", "production actions"}},
        {KV_ID_ADD_COMMENT, {"production actions"}},
        {KV_ID_MARK_RESOLVED, {"production statuses", "production actions"}},
        {KV_ID_EMAIL_AS_EPROOF, {"production statuses", "production actions"}},
        {KV_ID_RESIZE_AD, {"ad types", "production actions"}},
        {KV_ID_REVERT_TO_VERSION, {"production actions"}},
        {KV_ID_MODIFY_ASSIGNED_TO, {"user directory"}},
        {KV_ID_ASSIGN_COMPLEXITY, {"production complexities"}},
        {KV_ID_CHANGE_PRODUCTION_METHOD, {"production methods"}},
        {KV_ID_BLEED_INFO, {"page types", "preprint types"}},
        {KV_ID_EMAIL_AS_CAMERA_READY, {"camera-ready production method"}},
        {KV_ID_CAMERA_READY_EMAIL_TO_CUSTOMER, {"camera-ready production method"}},
        {KV_ID_OUTSOURCER, {"outsourcing settings", "graphic types", "attributes", "component statuses"}},
        {KV_ID_IMPORT_JOB_JACKET, {"outsourcing settings", "graphic types", "attributes", "component statuses",
                                   "component folders"}},
        {KV_ID_CREATE_FINAL_OUTPUT, {"production group settings"}},
    };
    static const std::vector<const char*> none;
    const auto found = needs.find(id);
    return found == needs.end() ? none : found->second;
}

CAdCommands& CAdCommands::Instance()
{
    return Table();
}

void CAdCommands::Reset()
{
    Table() = CAdCommands();
}

void CAdCommands::Add(const void* owner, KvAdCommand command)
{
    // Find looks from the newest entry back, so the newest wins its pages.
    m_entries.push_back({owner, std::move(command)});
}

void CAdCommands::SetSelectionRules(const void* owner, KvAdPage page, KvAdSelectionRules rules)
{
    m_selections.erase(std::remove_if(m_selections.begin(), m_selections.end(),
                                      [page](const Selection& s) { return s.page == page; }),
                       m_selections.end());
    m_selections.push_back({owner, page, std::move(rules)});
}

void CAdCommands::Remove(const void* owner)
{
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [owner](const Entry& e) { return e.owner == owner; }),
                    m_entries.end());
    m_selections.erase(std::remove_if(m_selections.begin(), m_selections.end(),
                                      [owner](const Selection& s) { return s.owner == owner; }),
                       m_selections.end());
}

const KvAdCommand* CAdCommands::Find(KvAdPage page, int id) const
{
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        if (it->command.id == id && (it->command.pages & page) != 0)
            return &it->command;
    return nullptr;
}

bool CAdCommands::Run(KvAdPage page, int id) const
{
    const KvAdCommand* command = Find(page, id);
    if (!command || !command->run)
        return false;
    if (RefuseWithoutStartupParts(StartupPartsNeeded(id)))
        return true;
    // A copy: the command may close the list that added it.
    const std::function<void()> run = command->run;
    run();
    return true;
}

std::function<bool()> CAdCommands::Rule(KvAdPage page, int id) const
{
    const KvAdCommand* command = Find(page, id);
    if (!command)
        return {};
    if (!command->enabled)
        return [] { return true; };
    return command->enabled;
}

bool CAdCommands::IsEnabled(KvAdPage page, int id) const
{
    const std::function<bool()> rule = Rule(page, id);
    return rule && rule();
}

KvAdSelectionRules CAdCommands::SelectionRules(KvAdPage page) const
{
    for (const Selection& s : m_selections)
        if (s.page == page)
            return s.rules;
    return {};
}
