#pragma once
/// Finds a name in a fixed table of narrow names. The wide keys are built
/// once: widening every literal on every look-up took a third of start-up.
#include <wx/string.h>
#include <unordered_map>

class CNameIndex
{
public:
    /// Adds `name` for `value`; a name already there keeps its first value,
    /// as a scan in table order would find it.
    void Add(const wxString& name, int value) { m_index.emplace(name, value); }
    /// The value of `name` (exact, case counts), or -1.
    int Find(const wxString& name) const
    {
        const auto found = m_index.find(name);
        return found == m_index.end() ? -1 : found->second;
    }

private:
    std::unordered_map<wxString, int> m_index;
};
