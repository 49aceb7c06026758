#include "src/lists/AdCommands.h"

#include <algorithm>

namespace
{
CAdCommands& Table()
{
    static CAdCommands table;
    return table;
}
}  // namespace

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
