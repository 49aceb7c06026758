#pragma once
/// What the print-ad list asks of the main window it sits in. The main
/// window sits above the list, so the shell implements this and hands it to
/// InstallPrintAdList; a list without one (tests, benchmarks) answers as a
/// list on its own.
#include "src/lists/AdReference.h"

class IPrintListHost
{
public:
    virtual ~IPrintListHost() = default;
    /// The entry chosen in the toolbar's ad-kind choice; -1 when there is none.
    virtual int GetAdKindSelection() const = 0;
    /// A search runs (its stop tool is enabled): clicks on the list wait.
    virtual bool IsSearchRunning() const = 0;
    /// The detail pages and the preview are to show `ad`; an empty reference
    /// clears them.
    virtual void ShowAdDetails(const AdReference& ad) = 0;
    /// The shown ad's production status became `statusName`: the order
    /// information shows it in its colour while it is the page in view.
    virtual void ShowStatusInOrderInfo(const wxString& statusName) = 0;
};
