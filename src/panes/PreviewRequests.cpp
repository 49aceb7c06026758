#include "src/panes/PreviewRequests.h"
#include "src/panes/PanesState.h"

bool CPreviewRequests::Request(int row)
{
    m_requestedRow = row;
    if (!PreviewLoaderRunning())
        return true;
    // A drawing of a row no longer shown is waited for by nobody: it ends at
    // once, and its end starts the loader of the row shown now.
    if (row != m_runningRow && !m_stopped)
    {
        m_stopped = true;
        if (m_stop)
            m_stop();
    }
    return false;
}

bool CPreviewRequests::Start(int row, const wxString& adNumber)
{
    PreviewLoaderRunning() = true;
    m_runningRow = row;
    m_stopped = false;
    if (m_launch && m_launch(row, adNumber))
        return true;
    PreviewLoaderRunning() = false;
    return false;
}

CPreviewRequests::Outcome CPreviewRequests::Finished(const wxString& adNumber, bool attempted, int selectedRow,
                                                     const wxString& selectedAd)
{
    PreviewLoaderRunning() = false;
    const bool stopped = m_stopped;
    m_stopped = false;
    if (!attempted)
        return Outcome::Dropped;
    // A stopped loader's picture is not whole, even for the ad selected again.
    if (stopped || selectedAd != adNumber)
    {
        Start(selectedRow, selectedAd);
        return Outcome::Restarted;
    }
    return Outcome::Delivered;
}
