#pragma once
/// When the preview pane starts a loader, and what becomes of a loader's
/// picture: one loader runs at a time; a request for another row meanwhile
/// asks it to stop at once, and the loader that ends delivers when it was
/// not stopped and the print list still selects its ad, or else starts one
/// for the ad selected now. UI thread only; the running flag is
/// PreviewLoaderRunning().
#include <wx/string.h>

#include <functional>

class CPreviewRequests
{
public:
    /// Starts a loader for the row; false when none started (no ad, or the
    /// thread could not be made).
    using Launch = std::function<bool(int row, const wxString& adNumber)>;
    /// Asks the running loader to stop (it ends and reports as ever).
    using Stop = std::function<void()>;

    explicit CPreviewRequests(Launch launch, Stop stop = {}) : m_launch(std::move(launch)), m_stop(std::move(stop)) {}

    /// Notes the requested row; true when no loader runs, so that the caller
    /// resets the picture and calls Start. A loader running for another row
    /// is asked to stop.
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
    Stop m_stop;
    int m_requestedRow = -1;
    /// The row the running loader loads, and whether it was asked to stop.
    int m_runningRow = -1;
    bool m_stopped = false;
};
