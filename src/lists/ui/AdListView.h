#pragma once
/// What the main window needs of any of its result lists (print ads,
/// internet ads, all ads): the window, the rows and the selection, the ad a
/// row shows, and the list's refresh. The commands on ads are not here: each
/// belongs to the list view or controller that carries it, and the frame
/// calls it there by name.
#include "src/lists/AdReference.h"

#include <vector>

class wxWindow;

class IAdListView
{
public:
    virtual ~IAdListView() = default;
    virtual wxWindow* GetWindow() = 0;

    /// Rows the list shows.
    virtual int GetItemCount() const = 0;
    /// Rows the list's controller holds (the ad count of the status bar).
    virtual long GetRowCount() const { return GetItemCount(); }
    /// Selected rows, ascending.
    virtual std::vector<int> GetSelectedRows() const = 0;
    virtual void SelectRow(int row) = 0;
    /// Gives the row the focus and scrolls it into view.
    virtual void FocusRow(int row) = 0;
    /// The list's reaction to its row being selected (the print list makes it
    /// the current ad, the all-ads list selects it in its own list without
    /// turning the catalog page).
    virtual void OnRowSelected(int row) = 0;

    /// The ad that `row` shows. The all-ads list names the row of the print
    /// or internet list that shows the same ad.
    virtual AdReference GetAdReference(int row) const = 0;

    /// The list read again: the print list re-runs its last search, the
    /// internet list re-reads its selected ads.
    virtual void RefreshList() = 0;
};
