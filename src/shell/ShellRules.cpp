#include "src/shell/ShellRules.h"

#include "Common/Log/CLogWriter.h"

#include <algorithm>

#include <wx/intl.h>

int QuickSearchLengthLimit(const wxString& searchBy, int current)
{
    if (searchBy == _("Ad Number"))
        return 13;
    if (searchBy == _("All Customers") || searchBy == _("Customer No."))
        return 25;
    return current;
}

bool ShouldWarnMoreRecords(long largestFetchCount, const wxString& effectiveMaxResults, bool showMaxResultMsg,
                           bool printListConstructing, bool autoRefreshing)
{
    return wxString::Format("%ld", largestFetchCount) == effectiveMaxResults && showMaxResultMsg &&
           !printListConstructing && !autoRefreshing;
}

KvCloseAction DecideClose(bool searchRunning, bool documentsOpen)
{
    if (searchRunning)
        return KvCloseAction::Ignore;
    return documentsOpen ? KvCloseAction::Ask : KvCloseAction::Close;
}

int PageForResults(unsigned listStateBits)
{
    switch (listStateBits & 3u)
    {
    case 1u:
        return kCatalogPrintAds;
    case 2u:
        return kCatalogInternetAds;
    default:
        return kCatalogAllAds;
    }
}

int AdKindOfPage(int page, int selectedAllAdsRows, long storedKindOfSelectedRow)
{
    switch (page)
    {
    case kCatalogPrintAds:
        return kAdKindPrint;
    case kCatalogInternetAds:
        return kAdKindInternet;
    case kCatalogAllAds:
        if (selectedAllAdsRows != 1)
            return kAdKindNone;
        if (storedKindOfSelectedRow == 0 || storedKindOfSelectedRow == 1)
            return kAdKindPrint;
        if (storedKindOfSelectedRow == 2)
            return kAdKindInternet;
        return kAdKindNone;
    default:
        return kAdKindNone;
    }
}

bool DetailRowForSelection(size_t selectedCount, int firstSelected, int* row)
{
    if (selectedCount > 1)
        return false;
    *row = selectedCount == 0 ? -1 : firstSelected;
    return true;
}

wxString ScheduleTabTitle(int adKind)
{
    return adKind == kAdKindInternet ? _("Flights") : _("Schedule Explosion");
}

namespace
{
const char* const kDetailTitles[kDetailPageCount] = {
    "Order Info", "History", "Schedule Explosion", "Proofing",
    "Components", "Search", "Advanced Search", "Customer Info"};
const char* const kDetailImages[kDetailPageCount] = {
    "orderInfo.gif", "history.gif", "scheduledExplosion.gif", "proofing.gif",
    "components.gif", "search.gif", "advancedSearch.gif", "custInfo.gif"};
const char* const kServiceNames[kServiceCount] = {
    "Camera Ready Service", "Kestrovan Setup Service ", "Kestrovan Ad Change Service ",
    "Quenmark Watch Service ", "Kestrovan Purging Service", "Preflight Service",
    "Reminder Service", "JobJacket Service"};
}  // namespace

const char* DetailPageTitle(int page)
{
    return page >= 0 && page < kDetailPageCount ? kDetailTitles[page] : "";
}

const char* DetailPageImage(int page)
{
    return page >= 0 && page < kDetailPageCount ? kDetailImages[page] : "";
}

const int kStatusFieldWidths[kStatusFieldCount] = {-1, 140, 60, 150};

const char* ServiceName(int button)
{
    return button >= 1 && button <= kServiceCount ? kServiceNames[button - 1] : "";
}

wxString ServiceTooltip(int button, int state, const wxString& host)
{
    wxString tip = wxGetTranslation(ServiceName(button));
    if (state == kServiceRunning)
        tip << " " << _("Running on : ") << host;
    else
        tip << " " << _("Stopped");
    return tip;
}

KvDotLayout ServiceDotLayout(int fieldX, int* fieldWidth, int buttonWidth)
{
    constexpr int kGap = 4;
    const int stated = (*fieldWidth - 7 * buttonWidth) / 2 + fieldX - 24;
    const int statedEnd = stated + (kServiceCount - 1) * (buttonWidth + kGap) + buttonWidth;
    if (stated >= fieldX && statedEnd <= fieldX + *fieldWidth)
        return {stated, buttonWidth + kGap};
    const int spare = *fieldWidth - kServiceCount * buttonWidth;
    if (spare < 0)
        *fieldWidth = kServiceCount * buttonWidth;
    const int gap = std::max(0, std::min(kGap, spare / (kServiceCount + 1)));
    const int used = kServiceCount * buttonWidth + (kServiceCount - 1) * gap;
    return {fieldX + (*fieldWidth - used) / 2, buttonWidth + gap};
}

int StatusFieldWidthFor(int statedWidth, int textWidth, int margins)
{
    return std::max(statedWidth, textWidth + margins);
}

wxString AdCountText(long count)
{
    return wxString::Format("%ld", count) + (count == 1 ? " Ad" : " Ads");
}

bool AdCountOfPage(int page, long printRows, long internetRows, long* count)
{
    switch (page)
    {
    case kCatalogPrintAds:
        *count = printRows;
        return true;
    case kCatalogInternetAds:
        *count = internetRows;
        return true;
    case kCatalogAllAds:
        *count = printRows + internetRows;
        return true;
    default:
        return false;
    }
}

int SashToRestore(int stored, int initial)
{
    // Positions count from either end of the window; none lies this far.
    constexpr int kFarthest = 65536;
    if (stored < -kFarthest || stored > kFarthest)
    {
        KVLOG("A stored sash position is out of range; the initial one is used", wxString::Format("%d", stored));
        return initial;
    }
    return stored != 0 ? stored : initial;
}

int SashWithinLeastSizes(int wanted, int length, int sashSize, int least1, int least2)
{
    if (length <= 0)
        return wanted;
    const int position = wanted < 0 ? length + wanted : wanted == 0 ? length / 2 : wanted;
    const int last = length - sashSize - std::max(least2, 0);
    return std::max(std::max(least1, 0), std::min(position, last));
}
