/*
 * Keeps the one shared row source, which answers "no rows" until Replace installs another.
 */
#include "src/panes/PaneRows.h"
#include "Common/Base/SessionState.h"


namespace
{
std::shared_ptr<IPaneRows>& Current()
{
    static std::shared_ptr<IPaneRows> rows = std::make_shared<IPaneRows>();
    // Runs once, on the first call; a session reset then drops the installed source for a fresh
    // empty one.
    static const bool registered = (RegisterSessionReset([] { rows = std::make_shared<IPaneRows>(); }), true);
    (void)registered;
    return rows;
}
} // namespace

bool IPaneRows::GetPrintRow(int, CPrintRowFacts&) { return false; }
bool IPaneRows::GetInternetRow(int, CInternetRowFacts&) { return false; }
wxString IPaneRows::GetOutputFolder(int) { return wxString(); }
int IPaneRows::GetFirstSelectedPrintRow(wxString& adNumber)
{
    adNumber.clear();
    return -1;
}
int IPaneRows::GetCurrentAdKind() { return -1; }
int IPaneRows::GetDetailPage() { return -1; }

IPaneRows& IPaneRows::Instance()
{
    // The reference doesn't own the source: fetch it anew instead of keeping it across Replace or
    // a session reset.
    return *Current();
}

void IPaneRows::Replace(std::shared_ptr<IPaneRows> rows)
{
    Current() = rows ? std::move(rows) : std::make_shared<IPaneRows>();
}
