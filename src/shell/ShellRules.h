#pragma once
/// The rules of the main window that need no window: what the frame, the
/// notebooks, the status bar and the splitters decide, kept here so they can
/// be tested without a display.
#include <wx/string.h>
#include <cstddef>

// ---- Main frame -----------------------------------------------------------

/// Length limit of the quick-search text after the search-by choice changed to
/// `searchBy` (the translated label): 13 for "Ad Number", 25 for "All Customers"
/// and "Customer No.", else `current` unchanged.
int QuickSearchLengthLimit(const wxString& searchBy, int current);

/// The "more records" warning after a search: the largest fetch returned
/// exactly the effective limit, the user wants the warning, the print-ad list
/// is built and the search was not an automatic refresh.
bool ShouldWarnMoreRecords(long largestFetchCount, const wxString& effectiveMaxResults, bool showMaxResultMsg,
                           bool printListConstructing, bool autoRefreshing);

/// What a close request does.
enum class KvCloseAction
{
    Ignore,  ///< a search runs: the window stays, nothing is shown
    Ask,     ///< documents are open in a layout application: ask first
    Close
};
KvCloseAction DecideClose(bool searchRunning, bool documentsOpen);

// ---- Catalog notebook -----------------------------------------------------

enum KvCatalogPage
{
    kCatalogAllAds = 0,
    kCatalogPrintAds = 1,
    kCatalogInternetAds = 2
};

/// Ad kinds as the catalog reports them.
enum KvAdKind
{
    kAdKindNone = -1,
    kAdKindPrint = 0,
    kAdKindInternet = 2
};

/// The page that shows a search's results, from the list-state bits.
int PageForResults(unsigned listStateBits);

/// The current ad kind: page 1 print, page 2 internet; on page 0 the stored
/// kind of the single selected all-ads row (0 or 1 print, 2 internet);
/// otherwise none. `selectedAllAdsRows` < 0 means the all-ads list does not exist.
int AdKindOfPage(int page, int selectedAllAdsRows, long storedKindOfSelectedRow);

// ---- Detail notebook ------------------------------------------------------

/// The row whose details are loaded: with more than one row selected nothing
/// is loaded (false); else the first selected row, -1 when none.
bool DetailRowForSelection(size_t selectedCount, int firstSelected, int* row);

/// The third detail tab reads "Flights" for internet ads.
wxString ScheduleTabTitle(int adKind);

constexpr int kDetailPageCount = 8;
/// Untranslated tab texts and images of the detail pages, in page order.
const char* DetailPageTitle(int page);
const char* DetailPageImage(int page);

// ---- Status bar -------------------------------------------------------------

constexpr int kStatusFieldCount = 4;
/// Widths of the four fields: text, service dots, ad count, last field.
extern const int kStatusFieldWidths[kStatusFieldCount];
constexpr int kServiceCount = 8;

enum KvServiceState
{
    kServiceRunning = 0,
    kServiceStopped = 1
};

/// The untranslated name of service button 1 to 8.
const char* ServiceName(int button);
/// The tooltip of a service dot: its translated name, a blank and
/// "Running on : " with the host, or "Stopped".
wxString ServiceTooltip(int button, int state, const wxString& host);

/// Where the service dots stand in their field: the first one's x and the
/// step from one to the next. The stated place (centred, 24 pixels to the
/// left, 4 pixels apart) where all of them fit in the field; otherwise
/// centred with the room between them shrunk, down to none. `*fieldWidth`
/// grows only when they do not fit even then.
struct KvDotLayout
{
    int x0;
    int step;
};
KvDotLayout ServiceDotLayout(int fieldX, int* fieldWidth, int buttonWidth);

/// The width a fixed status field needs for `textWidth` pixels of text:
/// its stated width, or the text and the field's margins when more.
int StatusFieldWidthFor(int statedWidth, int textWidth, int margins);

/// "1 Ad", "0 Ads", "250 Ads".
wxString AdCountText(long count);
/// The ad count of a catalog page; false for a page that has none (before the
/// first page change), when the field stays as it is.
bool AdCountOfPage(int page, long printRows, long internetRows, long* count);

// ---- Splitters --------------------------------------------------------------

/// The sash position to restore: the stored one, or `initial` when none was
/// stored (0) or the stored one lies beyond any screen (named in the log).
int SashToRestore(int stored, int initial);

/// At start-up the search-pane sash is nudged 10 pixels up. The nudge is for
/// the eye only: it is not stored, so it does not add up from one run to the
/// next.
constexpr int kSearchSashStartupShift = -10;

/// Where a sash may stand in a splitter as it is now: `wanted` (counted from
/// the far edge when negative, the middle when 0, as the toolkit takes it) moved just far enough that pane 1 keeps
/// `least1` and pane 2 `least2` pixels of the splitter's `length`, less the
/// sash's `sashSize`. A position kept from a larger window is so honoured as
/// far as the window allows. When the splitter cannot hold both least sizes,
/// pane 1 keeps its own and pane 2 the rest, as the toolkit does. A splitter
/// not laid out yet (`length` 0 or less) leaves `wanted` as it is.
int SashWithinLeastSizes(int wanted, int length, int sashSize, int least1, int least2);
