/*
 * Keeps zones in two parallel lists, names and ids, with two maps that turn an id or a name into a
 * position in them. The position given to Insert must therefore equal the row's index in the
 * lists.
 */
#include "Common/RefData/CAoZonesTbl.h"
#include "Common/RefData/OrderedLookup.h"

const wxString* CAoZonesTbl::GetName(int32_t id) const
{
    return ItemAt(m_names, PositionOf(m_idPositions, id));
}

void CAoZonesTbl::Clear()
{
    m_idPositions.clear();
    m_namePositions.clear();
    m_names.clear();
    m_ids.clear();
}

void CAoZonesTbl::Insert(int32_t id, const wxString& name, int32_t position)
{
    m_idPositions.emplace(id, position);
    m_namePositions.emplace(name, position);
    m_names.push_back(name);
    m_ids.push_back(id);
}

int32_t CAoZonesTbl::GetIndexedId(const wxString& name) const
{
    const int32_t* id = ItemAt(m_ids, PositionOf(m_namePositions, name));
    return id ? *id : -1;
}
