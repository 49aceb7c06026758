#include "src/shell/ui/CMainPropertySheet.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/DialogCommon/ToolkitSizes.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Base/CommandIds.h"
#include "src/lists/AdReference.h"
#include "src/shell/ShellRules.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "Common/DialogCommon/ImageLoading.h"
#include "src/shell/ui/ShellPanes.h"
#include "webservice/WsSettlingCalls.h"

#include <wx/imaglist.h>
#include <wx/scrolwin.h>

namespace
{
CMainPropertySheet* g_details = nullptr;
}

wxBEGIN_EVENT_TABLE(CMainPropertySheet, wxNotebook)
    EVT_NOTEBOOK_PAGE_CHANGED(KV_ID_DETAIL_NOTEBOOK, CMainPropertySheet::OnPageChanged)
wxEND_EVENT_TABLE()

CMainPropertySheet* CMainPropertySheet::Instance(wxWindow* parent)
{
    if (!g_details && parent)
        g_details = new CMainPropertySheet(parent);
    return g_details;
}

CMainPropertySheet::CMainPropertySheet(wxWindow* parent)
    : wxNotebook(parent, KV_ID_DETAIL_NOTEBOOK, wxDefaultPosition, wxDefaultSize, 0, "NoteBook")
{
    g_details = this;
    KeepPagesAtBookSize(this);
    auto* images = new wxImageList(16, 16, true);
    for (int page = 0; page < kDetailPageCount; ++page)
        images->Add(LoadProgramBitmap(DetailPageImage(page), 16));
    AssignImageList(images);
    for (int page = 0; page < kDetailPageCount; ++page)
    {
        m_pages[page] = CreateDetailPage(page, this);
        wxWindow* window = m_pages[page]->GetWindow();
        // A page that scrolls shows it: what lies beyond its room is reached
        // by its scrollbars, not cut.
        if (dynamic_cast<wxScrollHelperBase*>(window))
            ShowScrollbarsWhenNeeded(window);
        AddPage(window, wxGetTranslation(DetailPageTitle(page)), false, page);
    }
    // This toolkit raises no page change while the pages are added; the flag
    // must not swallow the user's first one instead.
    m_skipNextPageChange = 0;
}

CMainPropertySheet::~CMainPropertySheet()
{
    if (CReadPrefs* prefs = CReadPrefs::Instance())
        prefs->SetLastPageSelected(GetSelection());
    g_details = nullptr;
}

IDetailPage* CMainPropertySheet::GetDetailPage(int page) const
{
    return page >= 0 && page < kDetailPageCount ? m_pages[page] : nullptr;
}

void CMainPropertySheet::OnPageChanged(wxBookCtrlEvent& event)
{
    event.Skip();
    if (event.GetEventObject() != this)
        return;
    if (m_skipNextPageChange)
    {
        m_skipNextPageChange = 0;
        return;
    }
    UpdateScheduleTabTitle(event.GetSelection());
}

void CMainPropertySheet::RetitleSchedulePage()
{
    if (const CCatalogNoteBook* catalog = CCatalogNoteBook::Instance())
        SetPageText(kDetailSchedule, ScheduleTabTitle(catalog->GetCurrentAdKind()));
}

AdReference CMainPropertySheet::NoAdOfShownList()
{
    AdReference ad;
    if (const CCatalogNoteBook* catalog = CCatalogNoteBook::Instance())
    {
        if (catalog->GetCurrentPage() == kCatalogPrintAds)
            ad.kind = kAdRefPrint;
        else if (catalog->GetCurrentPage() == kCatalogInternetAds)
            ad.kind = kAdRefInternet;
    }
    return ad;
}

void CMainPropertySheet::UpdateScheduleTabTitle(int page)
{
    CCatalogNoteBook* catalog = CCatalogNoteBook::Instance();
    if (!catalog)
        return;
    AdReference ad = NoAdOfShownList();
    const int catalogPage = catalog->GetCurrentPage();
    if (catalogPage == kCatalogPrintAds || catalogPage == kCatalogInternetAds || catalogPage == kCatalogAllAds)
    {
        IAdListView* list = catalog->ListOfPage(catalogPage);
        const std::vector<int> selected = list ? list->GetSelectedRows() : std::vector<int>();
        const int first = selected.empty() ? -1 : selected.front();
        int row = -1;
        if (!DetailRowForSelection(selected.size(), first, &row))
            return;
        if (row != -1)
            ad = list->GetAdReference(row);
    }
    RetitleSchedulePage();
    if (page == -1)
        page = GetSelection();
    if (GetDetailPage(page))
    {
        const CWebserviceErrorScope oneReport;
        LoadPage(page, ad);
    }
}

void CMainPropertySheet::LoadPage(int page, const AdReference& ad)
{
    IDetailPage* detail = GetDetailPage(page);
    if (!detail)
        return;
    ShownAd& shown = m_shown[page];
    if (shown.loaded && CWsSettlingCalls::WorkCancelled() && shown.kind == ad.kind && shown.id == ad.id &&
        shown.adNumber == ad.adNumber)
        return;
    shown = ShownAd{ad.kind, ad.id, ad.adNumber, true};
    detail->LoadAd(ad);
}
