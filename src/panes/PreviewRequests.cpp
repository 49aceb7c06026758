#include "src/panes/PreviewRequests.h"
#include "src/panes/PanesState.h"

bool CPreviewRequests::Request(int row)
{
    m_requestedRow = row;
    return !PreviewLoaderRunning();
}

bool CPreviewRequests::Start(int row, const wxString& adNumber)
{
    PreviewLoaderRunning() = true;
    if (m_launch && m_launch(row, adNumber))
        return true;
    PreviewLoaderRunning() = false;
    return false;
}

CPreviewRequests::Outcome CPreviewRequests::Finished(const wxString& adNumber, bool attempted, int selectedRow,
                                                     const wxString& selectedAd)
{
    PreviewLoaderRunning() = false;
    if (!attempted)
        return Outcome::Dropped;
    if (selectedAd != adNumber)
    {
        Start(selectedRow, selectedAd);
        return Outcome::Restarted;
    }
    return Outcome::Delivered;
}
