#pragma once
/// The notebook of detail panes beside the catalog: order information,
/// history, schedule, proofing, components, the two search panels and the
/// customer information. Only the visible page is loaded, for the single
/// selected ad of the current catalog page.
#include "Common/Base/CSingleton.h"

#include <wx/notebook.h>
#include <wx/string.h>

#include <cstdint>

class IDetailPage;
struct AdReference;

class CMainPropertySheet : public wxNotebook, public CSingleton
{
public:
    static CMainPropertySheet* Instance(wxWindow* parent = nullptr);
    /// Stores the current page as LastPageSelected.
    ~CMainPropertySheet() override;

    /// Re-titles the schedule page ("Flights" for internet ads) and loads
    /// page `page` (-1: the current one) for the current catalog selection.
    void UpdateScheduleTabTitle(int page);
    /// Re-titles the schedule page only, for the current ad kind.
    void RetitleSchedulePage();
    IDetailPage* GetDetailPage(int page) const;
    /// Loads page `page` for `ad`. Within a piece of work whose wait the user
    /// ended, a page that shows that ad already keeps what it shows: its
    /// reads would fail at once and leave "could not be read" in its place.
    void LoadPage(int page, const AdReference& ad);
    /// No ad, of the kind of the catalog page on show (none for All Ads),
    /// so that a page emptied for an empty list shows that list's captions.
    static AdReference NoAdOfShownList();

private:
    explicit CMainPropertySheet(wxWindow* parent);
    void OnPageChanged(wxBookCtrlEvent& event);

    /// Swallows the page-changed event raised while the pages are added.
    int m_skipNextPageChange = 1;
    IDetailPage* m_pages[8] = {};
    /// The ad each page was last loaded for (kind, id and number).
    struct ShownAd
    {
        long kind = -1;
        int32_t id = 0;
        wxString adNumber;
        bool loaded = false;
    };
    ShownAd m_shown[8];

    wxDECLARE_EVENT_TABLE();
};
