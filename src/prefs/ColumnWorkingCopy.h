#pragma once
/// The "Columns" page's copy of one result list's column layout: the user
/// checks, moves and resets columns here, and only applying puts the copy
/// back into the shared layout. The print list's first two columns stay
/// shown and in place.
#include "Common/Prefs/CListColumn.h"

#include <vector>

class CColumnWorkingCopy
{
public:
    /// `internet`: the internet-ad list's copy (no fixed columns).
    explicit CColumnWorkingCopy(bool internet) : m_internet(internet) {}

    bool IsInternet() const { return m_internet; }
    /// Columns that can be neither hidden nor moved.
    int FixedCount() const { return m_internet ? 0 : 2; }

    std::vector<CListColumn>& Columns() { return m_columns; }
    const std::vector<CListColumn>& Columns() const { return m_columns; }
    void CopyFrom(const std::vector<CListColumn>& shared) { m_columns = shared; }

    /// Enabled states of "Move Up" and "Move Down".
    struct Buttons
    {
        bool up = false;
        bool down = false;
        bool operator==(const Buttons& other) const { return up == other.up && down == other.down; }
    };
    /// The buttons for the selected item `s`.
    Buttons ButtonsForSelection(int s) const;
    /// Moves the record at `s` one up (down); `buttons` becomes what the
    /// buttons show afterwards (kept where the move says nothing).
    void MoveUp(int s, Buttons& buttons);
    void MoveDown(int s, Buttons& buttons);

    /// Whether a toggle of item `t` is taken: false for a fixed print column,
    /// which is checked again at once.
    bool TakesToggle(int t) const { return t >= FixedCount(); }
    /// The check marks of the list, position by position.
    void StoreChecks(const std::vector<bool>& checked);

    /// The list's built-in default columns.
    void Reset();
    /// Whether any position differs in its shown flag or header from
    /// `shared`. Positions beyond the shorter of the two are not compared:
    /// a shorter shared layout does not make them differ.
    bool HasChanged(const std::vector<CListColumn>& shared) const;

private:
    bool m_internet;
    std::vector<CListColumn> m_columns;
};
