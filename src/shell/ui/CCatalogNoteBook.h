#pragma once
/// The search results: a notebook of three lists, "All Ads", "Print Ads" and
/// "Internet Ads". Its current page decides what most commands of the main
/// window work on; it keeps the ad count and the detail notebook in step with
/// the page and turns to the page of the new results after a search.
#include "Common/Base/CSingleton.h"

#include <wx/panel.h>

class wxBookCtrlEvent;
class wxImageList;
class wxNotebook;
class IAdListView;

class CCatalogNoteBook : public wxPanel, public CSingleton
{
public:
    /// Creates the panel with `parent` on the first call; later calls return it
    /// (null before the first call and after it was destroyed).
    static CCatalogNoteBook* Instance(wxWindow* parent = nullptr);
    ~CCatalogNoteBook() override;

    /// 0 print ad, 2 internet ad, -1 none or undecidable (see AdKindOfPage).
    int GetCurrentAdKind() const;
    /// Selects a page (the page-changed handling follows).
    void SetSelection(int page);
    /// After a search: turns to the page the list-state bits name and clears them.
    void SelectPageForResults();

    /// 0 all ads, 1 print ads, 2 internet ads; -1 before the first page change.
    int GetCurrentPage() const { return m_currentPage; }
    IAdListView* GetPrintPage() const { return m_printPage; }
    IAdListView* GetInternetPage() const { return m_internetPage; }
    IAdListView* GetAllAdsPage() const { return m_allAdsPage; }
    /// The list of a page: print for 1, internet for 2, all ads otherwise.
    IAdListView* ListOfPage(int page) const;
    wxNotebook* GetNotebook() const { return m_notebook; }

private:
    explicit CCatalogNoteBook(wxWindow* parent);
    void CreateControls();
    void OnPageChanged(wxBookCtrlEvent& event);
    void PageChanged(int page);

    IAdListView* m_printPage = nullptr;
    IAdListView* m_internetPage = nullptr;
    IAdListView* m_allAdsPage = nullptr;
    int m_currentPage = -1;
    wxNotebook* m_notebook = nullptr;

    wxDECLARE_EVENT_TABLE();
};
