#pragma once
/// When the preview pane starts a loader, and what becomes of a loader's
/// picture: one loader runs at a time; requests made meanwhile only move the
/// requested row, and the loader that ends delivers when the print list
/// still selects its ad, or else starts one for the ad selected now. UI
/// thread only; the running flag is PreviewLoaderRunning().
#include <wx/string.h>

#include <functional>

class CPreviewRequests
{
public:
    /// Starts a loader for the row; false when none started (no ad, or the
    /// thread could not be made).
    using Launch = std::function<bool(int row, const wxString& adNumber)>;

    explicit CPreviewRequests(Launch launch) : m_launch(std::move(launch)) {}

    /// Notes the requested row; true when no loader runs, so that the caller
    /// resets the picture and calls Start.
    bool Request(int row);
    /// Starts a loader (the running flag is set first, so that no second one
    /// starts before this one's thread begins).
    bool Start(int row, const wxString& adNumber);

    enum class Outcome
    {
        Dropped,   ///< nothing was loaded (no row): no picture, no new loader
        Delivered, ///< the picture goes to the pane
        Restarted  ///< the selection moved on: a loader for it started instead
    };
    /// A loader for `adNumber` ended; the print list selects `selectedRow`
    /// (-1: none) showing `selectedAd` now.
    Outcome Finished(const wxString& adNumber, bool attempted, int selectedRow, const wxString& selectedAd);

    /// A delivered picture of `row` is shown at once only for the requested row.
    bool Shows(int row) const { return row == m_requestedRow; }
    int RequestedRow() const { return m_requestedRow; }

private:
    Launch m_launch;
    int m_requestedRow = -1;
};
